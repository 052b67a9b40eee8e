/*
 * Holds a molecular formula as parts numbered 1..NumAtoms in FParts, each with atomic number, mass
 * number and count. The getters return 0 for an index outside 1..NumAtoms, and the setters ignore
 * out-of-range indexes and values. AsString joins the ChemElem text of the parts, CompareTo
 * balances the counts of two formulas, and the weight methods sum a per-part weight times its
 * count. Clear, ShowIt and Assign end with repaint.
 */
#include "chem/cform.h"

#include <string>

#include "chem/cdata.h"

namespace qel::Cform {

namespace {

// AtWgt and AtCnt are bytes, so the setters ignore values that would wrap.
bool isByte(int32_t v) { return v >= 0 && v <= 255; }

}  // namespace

TMolForm::TMolForm(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(GetLeft(), GetTop(), 120, 28);
    // A new control shows water.
    FParts.NumAtoms = 2;
    FParts.AtNum[1] = 1;
    FParts.AtWgt[1] = 1;
    FParts.AtCnt[1] = 2;
    FParts.AtNum[2] = 8;
    FParts.AtWgt[2] = 16;
    FParts.AtCnt[2] = 1;
}

void TMolForm::SetNumAtoms(int32_t n) {
    // Only the count changes; the parts are not cleared, so a larger count shows whatever those
    // slots hold.
    if (n >= 1 && n <= MaxFormParts) FParts.NumAtoms = n;
}

int32_t TMolForm::GetAtNum(int32_t i) const {
    return i >= 1 && i <= FParts.NumAtoms ? FParts.AtNum[i] : 0;
}

int32_t TMolForm::GetAtWgt(int32_t i) const {
    return i >= 1 && i <= FParts.NumAtoms ? FParts.AtWgt[i] : 0;
}

int32_t TMolForm::GetAtCnt(int32_t i) const {
    return i >= 1 && i <= FParts.NumAtoms ? FParts.AtCnt[i] : 0;
}

void TMolForm::SetAtNum(int32_t i, int32_t v) {
    if (i >= 1 && i <= FParts.NumAtoms && v >= 1 && v <= 103) FParts.AtNum[i] = uint8_t(v);
}

void TMolForm::SetAtWgt(int32_t i, int32_t v) {
    if (i >= 1 && i <= FParts.NumAtoms && isByte(v)) FParts.AtWgt[i] = uint8_t(v);
}

void TMolForm::SetAtCnt(int32_t i, int32_t v) {
    if (i >= 1 && i <= FParts.NumAtoms && isByte(v)) FParts.AtCnt[i] = uint8_t(v);
}

std::string TMolForm::ChemElem(int32_t AtomicNumber, int32_t MassNumber, int32_t Count,
                               uint8_t Mode) const {
    if (AtomicNumber < 1 || AtomicNumber > 103 || Count < 1) return "";
    // Hydrogen with mass number 2 is written D; with Mode 1, (6, 13, 2) gives "13C2", with any
    // other mode "C2", and a count of 1 adds no digits.
    const std::string symbol =
        AtomicNumber == 1 && MassNumber == 2 ? "D" : Cdata::CElemSymb(AtomicNumber);
    const std::string count = Count > 1 ? std::to_string(Count) : "";
    if (Mode == 1) return std::to_string(MassNumber) + symbol + count;
    return symbol + count;
}

std::string TMolForm::AsString(int32_t Mode) const {
    std::string s;
    if (FParts.NumAtoms < 1 || FParts.NumAtoms > MaxFormParts) return s;
    // With mass numbers, "12C 16O" would read back as C16 O: a count of 1 followed by another
    // part is written out ("12C1 16O") so that the text reads back to the same parts.
    size_t bareEnd = std::string::npos;
    for (int32_t i = 1; i <= FParts.NumAtoms; ++i) {
        const std::string part =
            ChemElem(FParts.AtNum[i], FParts.AtWgt[i], FParts.AtCnt[i], uint8_t(Mode));
        if (!part.empty()) {
            if (Mode == 1 && bareEnd != std::string::npos) s.insert(bareEnd, 1, '1');
            s += part;
            bareEnd = FParts.AtCnt[i] == 1 ? s.size() : std::string::npos;
        }
        // A blank follows every part, also an empty one and the last.
        s += ' ';
    }
    return s;
}

namespace {

// One (atomic number, mass number) pair with the count difference of the two formulas.
struct PairBalance {
    uint8_t AtNum;
    uint8_t AtWgt;
    int32_t Diff;
};

// Room for every part of both formulas, so no pair is ever lost.
struct Balance {
    PairBalance Entries[2 * MaxFormParts];
    int Count = 0;

    void add(const TFormulaRec& f, int32_t sign) {
        for (int32_t i = 1; i <= f.NumAtoms; ++i) {
            int k = 0;
            // Parts match only on both atomic and mass number, so 12C and 13C stay separate
            // entries.
            while (k < Count && !(Entries[k].AtNum == f.AtNum[i] && Entries[k].AtWgt == f.AtWgt[i]))
                ++k;
            if (k == Count) Entries[Count++] = {f.AtNum[i], f.AtWgt[i], 0};
            Entries[k].Diff += sign * f.AtCnt[i];
        }
    }
};

}  // namespace

// -2 without data, 0 for equal counts, 1 when this formula holds at least as much of every pair
// and more of some (C2H6 against CH4), 2 when the other holds more, -1 when each has more of
// something.
int32_t TMolForm::CompareTo(const TMolForm* Other) const {
    if (!Other || FParts.NumAtoms < 1 || Other->FParts.NumAtoms < 1) return -2;
    Balance b;
    b.add(FParts, 1);
    b.add(Other->FParts, -1);
    bool anyNegative = false;
    bool anyPositive = false;
    for (int k = 0; k < b.Count; ++k) {
        anyNegative |= b.Entries[k].Diff < 0;
        anyPositive |= b.Entries[k].Diff > 0;
    }
    if (!anyNegative && !anyPositive) return 0;
    if (!anyNegative) return 1;
    if (!anyPositive) return 2;
    return -1;
}

double TMolForm::ChemMolWgt() const {
    double m = 0.0;
    // Uses the average weight of the element by atomic number and ignores AtWgt; NominalMolWgt
    // uses the stored mass numbers, giving 1*2 + 16*1 = 18 for the initial water.
    for (int32_t i = 1; i <= FParts.NumAtoms; ++i)
        m += Cdata::ChemAtWeight(FParts.AtNum[i]) * FParts.AtCnt[i];
    return m;
}

double TMolForm::ExactMolWgt() const {
    double m = 0.0;
    for (int32_t i = 1; i <= FParts.NumAtoms; ++i)
        m += Cdata::ExactAtWeight(FParts.AtNum[i]) * FParts.AtCnt[i];
    return m;
}

int32_t TMolForm::NominalMolWgt() const {
    int32_t m = 0;
    for (int32_t i = 1; i <= FParts.NumAtoms; ++i) m += FParts.AtWgt[i] * FParts.AtCnt[i];
    return m;
}

void TMolForm::Clear() {
    FFormulaText.clear();
    // A value-initialized record has NumAtoms 0, so AsString then gives "" and CompareTo gives -2.
    FParts = TFormulaRec{};
    repaint();
}

void TMolForm::ShowIt() { repaint(); }

void TMolForm::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TMolForm*>(Source);
    // A source that is not a TMolForm goes to the base class, which decides what to copy.
    if (!src) {
        TGraphicControl::Assign(Source);
        return;
    }
    FAlignment = src->FAlignment;
    FColorBkg = src->FColorBkg;
    FColorTxt = src->FColorTxt;
    FParts = src->FParts;
    FSearchCounts = src->FSearchCounts;
    FTargetMass = src->FTargetMass;
    FMassTolerance = src->FMassTolerance;
    FUseDeuterium = src->FUseDeuterium;
    FShowAsText = src->FShowAsText;
    FTransparent = src->FTransparent;
    FFormulaText = src->FFormulaText;
    FIsotopeVis = src->FIsotopeVis;
    FMinFormula = src->FMinFormula;
    FMaxFormula = src->FMaxFormula;
    repaint();
}

void TMolForm::AssignTo(TPersistent* Dest) {
    // A TMolForm destination pulls the values through its own Assign.
    if (auto* dest = dynamic_cast<TMolForm*>(Dest))
        dest->Assign(this);
    else
        TGraphicControl::AssignTo(Dest);
}

}  // namespace qel::Cform
