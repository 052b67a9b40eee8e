#include "tools/qelchem/molecule.h"

#include <memory>

#include "chem/cdata.h"
#include "chem/cform.h"

namespace qelchem {

using qel::Cstruct::TCTab;

namespace {

// One part without blanks; an isotope other than deuterium in brackets, "[13C]2", so that
// "13CCH4O2" cannot be misread.
std::string PartText(const qel::Cform::TMolForm& form, int32_t i) {
    const int32_t z = form.GetAtNum(i), mass = form.GetAtWgt(i), count = form.GetAtCnt(i);
    const bool deuterium = z == 1 && mass == 2;
    std::string text;
    if (mass == qel::Cdata::IntAtWeight(z) || deuterium) {
        text = form.ChemElem(z, mass, count, 0);
    } else {
        text = "[" + form.ChemElem(z, mass, 1, 1) + "]";
        if (count > 1) text += std::to_string(count);
    }
    std::erase(text, ' ');
    return text;
}

}  // namespace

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
    for (int32_t i = 1; i <= n; ++i) f.text += PartText(form, i);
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
