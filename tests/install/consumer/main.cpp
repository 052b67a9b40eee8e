// Uses both packages through their installed headers and libraries.
#include <cstdio>

#include "chem/cform.h"
#include "gui/meter.h"

int main() {
    qel::Cform::TMolForm formula(nullptr);
    formula.SetMolFormula("C2H6O");
    qel::Meter::TMeter meter(nullptr);
    meter.SetValue(0.25);
    std::printf("formula %s weight %.2f meter %.1f\n", formula.AsString(0).c_str(),
                formula.ChemMolWgt(), meter.GetValue());
    return 0;
}
