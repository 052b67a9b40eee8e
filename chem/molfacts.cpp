#include "chem/molfacts.h"

#include <iterator>
#include <memory>
#include <utility>

#include "chem/notation.h"

namespace qel::Crecords {

using Cstruct::TCTab;

namespace {

// In the order of FrgType.
constexpr const char* kFragmentNames[] = {
    "NSglBnd", "NCCSgl", "NDblBnd", "NCCDbl", "NTrplBnd", "NCCTrpl", "NAroBnd", "NBranch",
    "XCnt",    "COOH",   "COO",     "NO2",    "AnyCO",    "AroCl",   "AroBr",   "AnyOH",
    "PhOH",    "NH2",    "NHR",     "NR2",    "NCON",     "CN",      "CONR2",   "CHO",
    "COX",     "AnySO",  "OCH3",    "NO",     "NNH2"};
static_assert(std::size(kFragmentNames) == Cstruct::NNH2 + 1);

}  // namespace

// Plain arithmetic on the parts: no formula control is made for it, as that one repaints on
// every change.
FormulaFacts DescribeFormula(const Cform::TFormulaRec& rec, int32_t netCharge, FormulaOrder order) {
    Notation::TDescription d = Notation::Describe(rec, netCharge, order == FormulaOrder::Hill);
    return {std::move(d.Text), d.ExactMass, d.NominalMass};
}

Cform::TFormulaRec PartsOf(const Cform::TMolForm& form) {
    Cform::TFormulaRec rec;
    rec.NumAtoms = form.GetNumAtoms();
    for (int32_t i = 1; i <= rec.NumAtoms; ++i) {
        rec.AtNum[i] = static_cast<uint8_t>(form.GetAtNum(i));
        rec.AtWgt[i] = static_cast<uint8_t>(form.GetAtWgt(i));
        rec.AtCnt[i] = static_cast<uint8_t>(form.GetAtCnt(i));
    }
    return rec;
}

MolFacts FactsOf(const TCTab& tab, FormulaOrder order) {
    MolFacts f;
    f.atoms = tab.GetNAtoms();
    // Hydrogens once for the formula and the weight, which each count them again on their own.
    const TCTab::TAtomSums sums = tab.SumAtoms();
    f.bonds = sums.Bonds;
    // Kept per thread: a ring list is large, and records come by the million.
    thread_local const auto rings = std::make_unique<Cstruct::RingListType>();
    f.rings = tab.RingSet(*rings, f.ringsCut);
    f.averageWeight = tab.CalcChemMolWeight(sums.Hydrogens);
    Cform::TFormulaRec rec;
    f.hasFormula = tab.CalcMolecularFormula(rec, sums.Hydrogens);
    if (!f.hasFormula) return f;
    FormulaFacts ff = DescribeFormula(rec, sums.NetCharge, order);
    f.formula = std::move(ff.text);
    f.exactMass = ff.exactMass;
    f.nominalMass = ff.nominalMass;
    return f;
}

std::span<const char* const> FragmentNames() { return kFragmentNames; }

}  // namespace qel::Crecords
