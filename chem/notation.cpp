// Formula texts in Hill order, nuclide masses and the formula of a table.
#include "chem/notation.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "chem/cdata.h"
#include "chem/notation_table.h"

namespace qel::Notation {

namespace {

constexpr int32_t anH = 1, anC = 6;
constexpr int32_t kMaxCount = 255;

struct Part {
    int32_t atNum, mass, count;
};

// Mass number 0 (a table edited by hand) stands for the element's natural mass.
int32_t massOf(int32_t atNum, int32_t mass) { return mass == 0 ? Cdata::IntAtWeight(atNum) : mass; }

std::string partText(const Part& p) {
    const std::string symbol = Cdata::CElemSymb(p.atNum);
    const std::string times = p.count > 1 ? std::to_string(p.count) : "";
    if (p.atNum == anH && p.mass == 2) return "D" + times;
    if (p.mass == Cdata::IntAtWeight(p.atNum)) return symbol + times;
    return "[" + std::to_string(p.mass) + symbol + "]" + times;
}

std::string chargeText(int32_t charge) {
    if (charge == 0) return {};
    const std::string sign = charge > 0 ? "+" : "-";
    const int32_t size = charge > 0 ? charge : -charge;
    return size == 1 ? sign : sign + std::to_string(size);
}

// The parts that name an element and occur, mass numbers made explicit, in the formula's order.
// An element's symbol packed into a number that sorts as the symbol does ("C" < "Ca" < "Cl");
// 0 for a number without a symbol. Symbols are compared for every record, so once per element.
uint32_t symbolKey(int32_t atNum) {
    static const std::array<uint32_t, 256> keys = [] {
        std::array<uint32_t, 256> k{};
        for (int z = 1; z < 256; ++z) {
            const std::string symbol = Cdata::CElemSymb(z);
            for (size_t i = 0; i < 3; ++i)
                k[z] = k[z] << 8 | (i < symbol.size() ? static_cast<uint8_t>(symbol[i]) : 0u);
        }
        return k;
    }();
    return atNum > 0 && atNum < 256 ? keys[atNum] : 0;
}

std::vector<Part> presentParts(const Cform::TFormulaRec& f) {
    std::vector<Part> parts;
    const int32_t n = std::clamp(f.NumAtoms, 0, Cform::MaxFormParts);
    for (int32_t i = 1; i <= n; ++i)
        if (f.AtCnt[i] > 0 && symbolKey(f.AtNum[i]) != 0)
            parts.push_back({f.AtNum[i], massOf(f.AtNum[i], f.AtWgt[i]), f.AtCnt[i]});
    return parts;
}

std::string textOf(const std::vector<Part>& parts, int32_t charge) {
    std::string text;
    for (const Part& p : parts) text += partText(p);
    return text + chargeText(charge);
}

// Merged per nuclide and sorted: C and H first when carbon is present, then by symbol; within an
// element the natural mass first, then the isotopes by mass number.
std::vector<Part> hillParts(const Cform::TFormulaRec& f) {
    std::vector<Part> merged;
    for (const Part& p : presentParts(f)) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const Part& m) {
            return m.atNum == p.atNum && m.mass == p.mass;
        });
        if (same == merged.end())
            merged.push_back(p);
        else
            same->count += p.count;
    }
    const bool carbon =
        std::any_of(merged.begin(), merged.end(), [](const Part& p) { return p.atNum == anC; });
    auto key = [carbon](const Part& p) {
        const int group = !carbon ? 2 : p.atNum == anC ? 0 : p.atNum == anH ? 1 : 2;
        const bool natural = p.mass == Cdata::IntAtWeight(p.atNum);
        return std::make_tuple(group, symbolKey(p.atNum), !natural, p.mass);
    };
    std::stable_sort(merged.begin(), merged.end(),
                     [&](const Part& a, const Part& b) { return key(a) < key(b); });
    return merged;
}

}  // namespace

double NuclideMass(int32_t AtNum, int32_t MassNumber) {
    if (AtNum < 1 || AtNum > detail::kElementCount) return 0.0;
    if (MassNumber == 0 || MassNumber == Cdata::IntAtWeight(AtNum))
        return Cdata::ExactAtWeight(AtNum);
    const detail::NuclideRun& run = detail::kNuclideRuns[AtNum - 1];
    const int32_t k = MassNumber - run.FirstMassNumber;
    return k >= 0 && k < run.Count ? detail::kNuclideMasses[run.Offset + k] : 0.0;
}

double ExactMass(const Cform::TFormulaRec& Formula) {
    double mass = 0.0;
    for (const Part& p : presentParts(Formula)) {
        const double m = NuclideMass(p.atNum, p.mass);
        if (m == 0.0) return 0.0;
        mass += m * p.count;
    }
    return mass;
}

double AverageWeight(const Cform::TFormulaRec& Formula) {
    double weight = 0.0;
    for (const Part& p : presentParts(Formula)) {
        const bool natural = p.mass == Cdata::IntAtWeight(p.atNum);
        const double w = natural ? Cdata::ChemAtWeight(p.atNum) : NuclideMass(p.atNum, p.mass);
        if (w == 0.0) return 0.0;
        weight += w * p.count;
    }
    return weight;
}

std::string HillText(const Cform::TFormulaRec& Formula, int32_t NetCharge) {
    return textOf(hillParts(Formula), NetCharge);
}

std::string PartOrderText(const Cform::TFormulaRec& Formula, int32_t NetCharge) {
    return textOf(presentParts(Formula), NetCharge);
}

Cform::TFormulaRec InHillOrder(const Cform::TFormulaRec& Formula) {
    Cform::TFormulaRec out;
    for (const Part& p : hillParts(Formula)) {
        const int32_t i = ++out.NumAtoms;
        out.AtNum[i] = uint8_t(p.atNum);
        out.AtWgt[i] = uint8_t(std::min(p.mass, kMaxCount));
        out.AtCnt[i] = uint8_t(std::min(p.count, kMaxCount));
    }
    return out;
}

int32_t NetCharge(const Cstruct::TCTab& Tab) {
    int32_t charge = 0;
    for (int i = 1; i <= Tab.GetNAtoms(); ++i) charge += Tab.GetCharge(i);
    return charge;
}

THillFormula HillFormulaOf(const Cstruct::TCTab& Tab) {
    THillFormula h;
    Cform::TFormulaRec parts;
    h.Valid = Tab.CalcMolecularFormula(parts);
    if (!h.Valid) return h;
    h.Formula = InHillOrder(parts);
    h.NetCharge = NetCharge(Tab);
    h.Text = HillText(h.Formula, h.NetCharge);
    return h;
}

std::string AddSearchRange(Cform::TFormulaRec& Lower, Cform::TFormulaRec& Upper, int32_t AtNum,
                           int32_t MassNumber, int64_t Lo, int64_t Hi) {
    if (Lo < 0 || Hi < Lo || Hi > 255) return "counts must satisfy 0 <= lo <= hi <= 255";
    for (int32_t i = 1; i <= Upper.NumAtoms; ++i)
        if (Upper.AtNum[i] == AtNum && Upper.AtWgt[i] == MassNumber) return "element given twice";
    if (Upper.NumAtoms >= Cform::MaxFormParts)
        return "at most " + std::to_string(Cform::MaxFormParts) + " elements";
    const int32_t i = ++Upper.NumAtoms;
    Lower.NumAtoms = i;
    Lower.AtNum[i] = Upper.AtNum[i] = static_cast<uint8_t>(AtNum);
    Lower.AtWgt[i] = Upper.AtWgt[i] = static_cast<uint8_t>(MassNumber);
    Lower.AtCnt[i] = static_cast<uint8_t>(Lo);
    Upper.AtCnt[i] = static_cast<uint8_t>(Hi);
    return {};
}

}  // namespace qel::Notation
