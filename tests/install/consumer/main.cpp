// Uses both packages through their installed headers and libraries.
#include <cstdio>

#include "chem/cform.h"
#include "chem/molpicture.h"
#include "gui/meter.h"

int main() {
    qel::Cform::TMolForm formula(nullptr);
    formula.SetMolFormula("C2H6O");
    qel::Meter::TMeter meter(nullptr);
    meter.SetValue(0.25);
    qel::Cstruct::TCTab water(nullptr);
    qel::Cstruct::CTElem oxygen;
    qel::Cstruct::ClearCTElem(oxygen);
    oxygen.AtNum = 8;
    water.AddAtom(oxygen);
    // An empty result from Png means the picture was not drawn, and the program then exits with 1.
    const bool drawn = !qel::Molpicture::StructurePicturer().Png(water, {}).empty();
    // The formula is printed with AsString(0) and its molecular weight with two decimals.
    std::printf("formula %s weight %.2f meter %.1f picture %s\n", formula.AsString(0).c_str(),
                formula.ChemMolWgt(), meter.GetValue(), drawn ? "drawn" : "missing");
    return drawn ? 0 : 1;
}
