// Formula texts in Hill order, nuclide masses and the formula of a table.
#include "chem/notation.h"

#include <algorithm>
#include <array>

#include "chem/cdata.h"
#include "chem/notation_table.h"

namespace qel::Notation {

namespace {

constexpr int32_t anH = 1, anC = 6;
constexpr int32_t kMaxCount = 255;

struct Part {
    int32_t atNum, mass, count;
};

// At most one part per formula entry: the parts of a formula fit on the stack, and formula texts
// are made for every record of a file.
struct Parts {
    std::array<Part, Cform::MaxFormParts> items;
    int32_t size = 0;

    const Part* begin() const { return items.data(); }
    const Part* end() const { return items.data() + size; }
};

// What formula texts need of an element, once per element: they are made for every record.
struct ElementTable {
    std::array<std::string, 256> symbols;
    // The symbol packed into a number that sorts as the symbol does ("C" < "Ca" < "Cl"); 0 for
    // a number without a symbol.
    std::array<uint32_t, 256> keys{};
    std::array<int32_t, 256> naturalMass{};
    std::array<double, 256> naturalExactMass{};  // NuclideMass of the natural mass number

    ElementTable() {
        for (int z = 1; z < 256; ++z) {
            symbols[z] = Cdata::CElemSymb(z);
            naturalMass[z] = Cdata::IntAtWeight(z);
            naturalExactMass[z] = NuclideMass(z, naturalMass[z]);
            for (size_t i = 0; i < 3; ++i)
                keys[z] = keys[z] << 8 |
                          (i < symbols[z].size() ? static_cast<uint8_t>(symbols[z][i]) : 0u);
        }
    }
};

const ElementTable& elements() {
    static const ElementTable table;
    return table;
}

// A formula text built on the stack: 20 parts of at most "[255Xx]255" and a charge fit.
class FormulaText {
  public:
    void Put(char c) { buf_[size_++] = c; }
    void Put(const std::string& s) {
        s.copy(buf_ + size_, s.size());
        size_ += s.size();
    }
    // Counts and mass numbers have one to three digits: a plain loop is all they need.
    void PutNumber(uint32_t n) {
        char digits[10];
        int k = 0;
        do {
            digits[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (k > 0) Put(digits[--k]);
    }
    std::string Text() const { return std::string(buf_, size_); }

  private:
    char buf_[256];
    size_t size_ = 0;
};

void putPart(FormulaText& text, const ElementTable& table, const Part& p) {
    if (p.atNum == anH && p.mass == 2) {
        text.Put('D');
    } else if (p.mass == table.naturalMass[p.atNum]) {
        text.Put(table.symbols[p.atNum]);
    } else {
        text.Put('[');
        text.PutNumber(uint32_t(p.mass));
        text.Put(table.symbols[p.atNum]);
        text.Put(']');
    }
    if (p.count > 1) text.PutNumber(uint32_t(p.count));
}

void putCharge(FormulaText& text, int32_t charge) {
    if (charge == 0) return;
    text.Put(charge > 0 ? '+' : '-');
    const uint32_t size = charge > 0 ? uint32_t(charge) : 0u - uint32_t(charge);
    if (size != 1) text.PutNumber(size);
}

// The parts that name an element and occur, mass numbers made explicit, in the formula's order.
// Mass number 0 (a table edited by hand) stands for the element's natural mass.
Parts presentParts(const ElementTable& table, const Cform::TFormulaRec& f) {
    Parts parts;
    const int32_t n = std::clamp(f.NumAtoms, 0, Cform::MaxFormParts);
    for (int32_t i = 1; i <= n; ++i) {
        const uint8_t z = f.AtNum[i];
        if (f.AtCnt[i] == 0 || table.keys[z] == 0) continue;
        const int32_t mass = f.AtWgt[i] == 0 ? table.naturalMass[z] : f.AtWgt[i];
        parts.items[parts.size++] = {z, mass, f.AtCnt[i]};
    }
    return parts;
}

std::string textOf(const ElementTable& table, const Parts& parts, int32_t charge) {
    FormulaText text;
    for (const Part& p : parts) putPart(text, table, p);
    putCharge(text, charge);
    return text.Text();
}

double exactMassOf(const ElementTable& table, const Parts& parts) {
    double mass = 0.0;
    for (const Part& p : parts) {
        const double m = p.mass == table.naturalMass[p.atNum] ? table.naturalExactMass[p.atNum]
                                                              : NuclideMass(p.atNum, p.mass);
        if (m == 0.0) return 0.0;
        mass += m * p.count;
    }
    return mass;
}

// Merged per nuclide and sorted: C and H first when carbon is present, then by symbol; within an
// element the natural mass first, then the isotopes by mass number.
Parts hillParts(const ElementTable& table, const Parts& present) {
    Parts merged;
    bool carbon = false;
    for (const Part& p : present) {
        carbon |= p.atNum == anC;
        Part* same =
            std::find_if(merged.items.data(), merged.items.data() + merged.size,
                         [&](const Part& m) { return m.atNum == p.atNum && m.mass == p.mass; });
        if (same == merged.end())
            merged.items[merged.size++] = p;
        else
            same->count += p.count;
    }
    // Group (2 bits), symbol (24 bits), isotope flag, mass number: one number sorts as the tuple.
    auto key = [carbon, &table](const Part& p) {
        const uint64_t group = !carbon ? 2 : p.atNum == anC ? 0 : p.atNum == anH ? 1 : 2;
        const uint64_t isotope = p.mass == table.naturalMass[p.atNum] ? 0 : 1;
        return group << 42 | uint64_t{table.keys[p.atNum]} << 17 | isotope << 16 |
               static_cast<uint16_t>(p.mass);
    };
    std::array<uint64_t, Cform::MaxFormParts> keys;
    for (int32_t i = 0; i < merged.size; ++i) keys[i] = key(merged.items[i]);
    // Insertion sort: a formula has a handful of parts, and equal keys keep their order.
    for (int32_t i = 1; i < merged.size; ++i)
        for (int32_t j = i; j > 0 && keys[j] < keys[j - 1]; --j) {
            std::swap(keys[j], keys[j - 1]);
            std::swap(merged.items[j], merged.items[j - 1]);
        }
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
    const ElementTable& table = elements();
    return exactMassOf(table, presentParts(table, Formula));
}

double AverageWeight(const Cform::TFormulaRec& Formula) {
    double weight = 0.0;
    for (const Part& p : presentParts(elements(), Formula)) {
        const bool natural = p.mass == Cdata::IntAtWeight(p.atNum);
        const double w = natural ? Cdata::ChemAtWeight(p.atNum) : NuclideMass(p.atNum, p.mass);
        if (w == 0.0) return 0.0;
        weight += w * p.count;
    }
    return weight;
}

std::string HillText(const Cform::TFormulaRec& Formula, int32_t NetCharge) {
    const ElementTable& table = elements();
    return textOf(table, hillParts(table, presentParts(table, Formula)), NetCharge);
}

std::string PartOrderText(const Cform::TFormulaRec& Formula, int32_t NetCharge) {
    const ElementTable& table = elements();
    return textOf(table, presentParts(table, Formula), NetCharge);
}

TDescription Describe(const Cform::TFormulaRec& Formula, int32_t NetCharge, bool Hill) {
    const ElementTable& table = elements();
    const Parts present = presentParts(table, Formula);
    TDescription d;
    d.Text = textOf(table, Hill ? hillParts(table, present) : present, NetCharge);
    d.ExactMass = exactMassOf(table, present);
    for (const Part& p : present) d.NominalMass += p.mass * p.count;
    return d;
}

Cform::TFormulaRec InHillOrder(const Cform::TFormulaRec& Formula) {
    Cform::TFormulaRec out;
    const ElementTable& table = elements();
    for (const Part& p : hillParts(table, presentParts(table, Formula))) {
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
