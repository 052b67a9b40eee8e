#include <cmath>
#include <cstdint>

#include "chem/cdata.h"
#include "chem/cform.h"
#include "platform/core/rtl.h"

namespace qel::Cform {

namespace {

int32_t validParts(const TFormulaRec& f) {
    return f.NumAtoms >= 1 && f.NumAtoms <= MaxFormParts ? f.NumAtoms : 0;
}

// The last part of each element the valence test looks at, 0 when the element is absent.
struct ValenceParts {
    int32_t C = 0, H = 0, N = 0, F = 0, Cl = 0, Br = 0, I = 0;

    explicit ValenceParts(const TFormulaRec& f) {
        for (int32_t i = 1; i <= validParts(f); ++i) {
            switch (f.AtNum[i]) {
                case 6:
                    C = i;
                    break;
                case 1:
                    H = i;
                    break;
                case 7:
                    N = i;
                    break;
                case 9:
                    F = i;
                    break;
                case 17:
                    Cl = i;
                    break;
                case 35:
                    Br = i;
                    break;
                case 53:
                    I = i;
                    break;
                default:
                    break;
            }
        }
    }
};

// Rings plus double bonds must not be negative.
bool valenceOk(const ValenceParts& v, const PArray<int32_t, 1, MaxFormParts>& counts) {
    auto n = [&counts](int32_t part) { return part ? int64_t(counts[part]) : 0; };
    return n(v.H) + n(v.F) + n(v.Cl) + n(v.Br) + n(v.I) <= 2 * n(v.C) + n(v.N) + 2;
}

// No nominal mass can equal a target outside this range, so it needs no rounding.
constexpr double kMaxNominalTarget = 1e9;

}  // namespace

bool TMolForm::InitFindFormula(double Target, double Tolerance, const TFormulaRec& Lower,
                               const TFormulaRec& Upper) {
    FTargetMass = Target;
    FMassTolerance = Tolerance;
    FMinFormula = Lower;
    FMaxFormula = Upper;
    for (int32_t i = 1; i <= validParts(Upper); ++i) FSearchCounts[i] = Upper.AtCnt[i];
    return true;
}

bool TMolForm::FindFormulaNominalMass(bool ValenceTest) {
    return FindFormulaIntern(true, ValenceTest);
}

bool TMolForm::FindFormulaExactMass(bool ValenceTest) {
    return FindFormulaIntern(false, ValenceTest);
}

int32_t TMolForm::GetSearchCount(int32_t i) const {
    return i >= 1 && i <= MaxFormParts ? FSearchCounts[i] : 0;
}

bool TMolForm::nextCombination() {
    int32_t i = validParts(FMaxFormula);
    bool carry = true;
    while (carry && i != 0) {
        --FSearchCounts[i];
        carry = FSearchCounts[i] < FMinFormula.AtCnt[i];
        if (carry) {
            FSearchCounts[i] = FMaxFormula.AtCnt[i];
            --i;
        }
    }
    return i != 0;
}

bool TMolForm::FindFormulaIntern(bool Nominal, bool ValenceTest) {
    const int32_t n = validParts(FMaxFormula);
    const ValenceParts valence(FMaxFormula);
    // -1 can never be met: nominal masses are not negative.
    const int64_t target = std::fabs(FTargetMass) < kMaxNominalTarget ? Round(FTargetMass) : -1;
    double exact[MaxFormParts + 1] = {};
    for (int32_t i = 1; i <= n; ++i) exact[i] = Cdata::ExactAtWeight(FMaxFormula.AtNum[i]);

    bool found = false;
    bool more = n > 0;
    while (!found && more) {
        bool fits;
        if (Nominal) {
            int64_t mass = 0;
            for (int32_t i = 1; i <= n; ++i)
                mass += int64_t(FMaxFormula.AtWgt[i]) * FSearchCounts[i];
            fits = mass == target;
        } else {
            double mass = 0.0;
            for (int32_t i = 1; i <= n; ++i) mass += exact[i] * FSearchCounts[i];
            fits = std::fabs(mass - FTargetMass) < FMassTolerance;
        }
        if (fits && (!ValenceTest || valenceOk(valence, FSearchCounts))) {
            found = true;
            FParts = FMaxFormula;
            FParts.NumAtoms = n;
            for (int32_t i = 1; i <= n; ++i) FParts.AtCnt[i] = uint8_t(FSearchCounts[i] & 0xFF);
        }
        more = nextCombination();
    }
    repaint();
    return found;
}

}  // namespace qel::Cform
