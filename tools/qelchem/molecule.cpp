#include "tools/qelchem/molecule.h"

#include <memory>

#include "chem/cdata.h"
#include "chem/cform.h"

namespace qelchem {

using qel::Cstruct::TCTab;

namespace {

// One part without blanks; an isotope other than deuterium in brackets, "[13C]2", so that
// "13CCH4O2" cannot be misread. Empty for an element outside the table.
std::string partText(int32_t z, int32_t mass, int32_t count) {
    const std::string symbol = qel::Cdata::CElemSymb(z);
    if (symbol.empty()) return {};
    const std::string times = count > 1 ? std::to_string(count) : "";
    if (z == 1 && mass == 2) return "D" + times;
    if (mass == qel::Cdata::IntAtWeight(z)) return symbol + times;
    return "[" + std::to_string(mass) + symbol + "]" + times;
}

}  // namespace

// Plain arithmetic on the parts: no formula control is made for it, as that one repaints on
// every change.
FormulaFacts DescribeFormula(const qel::Cform::TFormulaRec& rec) {
    FormulaFacts f;
    for (int32_t i = 1; i <= rec.NumAtoms; ++i) {
        const int32_t count = rec.AtCnt[i];
        if (count == 0) continue;
        f.text += partText(rec.AtNum[i], rec.AtWgt[i], count);
        f.exactMass += qel::Cdata::ExactAtWeight(rec.AtNum[i]) * count;
        f.nominalMass += rec.AtWgt[i] * count;
    }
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
    // Kept per thread: a ring list is large, and records come by the million.
    thread_local const auto rings = std::make_unique<qel::Cstruct::RingListType>();
    thread_local TCTab copy(nullptr);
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
