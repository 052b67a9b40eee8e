#include "tools/qelchem/molecule.h"

#include <memory>

#include "chem/cform.h"

namespace qelchem {

using qel::Cstruct::TCTab;

FormulaFacts DescribeFormula(const qel::Cform::TFormulaRec& rec) {
    qel::Cform::TMolForm form(nullptr);
    form.Clear();
    int32_t n = 0;
    for (int32_t i = 1; i <= rec.NumAtoms; ++i) {
        if (rec.AtCnt[i] == 0) continue;
        form.SetNumAtoms(++n);
        form.SetAtNum(n, rec.AtNum[i]);
        form.SetAtWgt(n, rec.AtWgt[i]);
        form.SetAtCnt(n, rec.AtCnt[i]);
    }
    FormulaFacts f;
    if (n == 0) return f;
    for (const char c : form.AsString(0))
        if (c != ' ') f.text += c;
    f.exactMass = form.ExactMolWgt();
    f.nominalMass = form.NominalMolWgt();
    return f;
}

qel::Cform::TFormulaRec PartsOf(const qel::Cform::TMolForm& form) {
    qel::Cform::TFormulaRec rec;
    rec.NumAtoms = form.GetNumAtoms();
    for (int32_t i = 1; i <= rec.NumAtoms; ++i) {
        rec.AtNum[i] = static_cast<uint8_t>(form.GetAtNum(i));
        rec.AtWgt[i] = static_cast<uint8_t>(form.GetAtWgt(i));
        rec.AtCnt[i] = static_cast<uint8_t>(form.GetAtCnt(i));
    }
    return rec;
}

MolFacts FactsOf(const TCTab& tab) {
    MolFacts f;
    f.atoms = tab.GetNAtoms();
    for (int i = 1; i <= f.atoms; ++i) f.bonds += tab.GetNBonds(i);
    f.bonds /= 2;  // every bond is listed at both of its atoms
    auto rings = std::make_unique<qel::Cstruct::RingListType>();
    TCTab copy(nullptr);
    copy.CopyFrom(tab);
    f.rings = copy.FindSSSR(*rings);
    f.averageWeight = tab.CalcChemMolWeight();
    qel::Cform::TFormulaRec rec;
    f.hasFormula = tab.CalcMolecularFormula(rec);
    if (!f.hasFormula) return f;
    const FormulaFacts ff = DescribeFormula(rec);
    f.formula = ff.text;
    f.exactMass = ff.exactMass;
    f.nominalMass = ff.nominalMass;
    return f;
}

}  // namespace qelchem
