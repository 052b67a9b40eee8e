#include <algorithm>
#include <bit>
#include <cmath>

#include "chem/cdata.h"
#include "chem/cform_search_internal.h"
#include "chem/notation.h"
#include "platform/core/rtl.h"

namespace qel::Cform {

namespace {

using Bits = std::vector<uint64_t>;

bool sameRec(const TFormulaRec& a, const TFormulaRec& b) {
    return a.NumAtoms == b.NumAtoms && a.AtNum == b.AtNum && a.AtWgt == b.AtWgt &&
           a.AtCnt == b.AtCnt;
}

// No nominal mass can equal a target outside this range, so it needs no rounding.
constexpr double kMaxNominalTarget = 1e9;

int32_t validParts(const TFormulaRec& f) {
    return f.NumAtoms >= 1 && f.NumAtoms <= MaxFormParts ? f.NumAtoms : 0;
}

bool testBit(const Bits& b, int64_t i) { return (b[size_t(i) / 64] >> (i % 64)) & 1; }

// b << shift, cut to b's size.
Bits shiftedUp(const Bits& b, int64_t shift) {
    Bits out(b.size(), 0);
    const size_t words = size_t(shift) / 64;
    const unsigned bits = unsigned(shift % 64);
    for (size_t i = words; i < b.size(); ++i) {
        out[i] = b[i - words] << bits;
        if (bits && i > words) out[i] |= b[i - words - 1] >> (64 - bits);
    }
    return out;
}

// b |= b << shift; walking down lets it work in place.
void orShifted(Bits& b, int64_t shift) {
    const size_t words = size_t(shift) / 64;
    const unsigned bits = unsigned(shift % 64);
    for (size_t i = b.size(); i-- > words;) {
        uint64_t v = b[i - words] << bits;
        if (bits && i > words) v |= b[i - words - 1] >> (64 - bits);
        b[i] |= v;
    }
}

// Some bit between lo and hi (inclusive) is set; bounds outside the set are cut to it.
bool anyInRange(const Bits& b, int64_t lo, int64_t hi) {
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, int64_t(b.size()) * 64 - 1);
    for (int64_t i = lo; i <= hi; i = (i / 64 + 1) * 64) {
        const int64_t last = std::min(hi, (i / 64) * 64 + 63);
        const unsigned from = unsigned(i % 64), to = unsigned(last % 64);
        const uint64_t mask = (~uint64_t(0) << from) & (~uint64_t(0) >> (63 - to));
        if (b[size_t(i) / 64] & mask) return true;
    }
    return false;
}

// A real bound as a whole-unit index; -1 and cap + 1 stand for everything beyond.
int64_t toIndex(double x, int64_t cap) {
    if (!(x >= 0.0)) return -1;
    if (x > double(cap) + 1.0) return cap + 1;
    return int64_t(x);
}

// Rings plus double bonds must not be negative: hydrogens and halogens count +1, nitrogens -1
// and carbons -2 against a budget of 2. Only the last part of each element takes part.
void valenceCoefficients(const TFormulaRec& f, int32_t n,
                         std::array<int64_t, MaxFormParts + 2>& coef) {
    std::array<int32_t, 256> last{};
    for (int32_t i = 1; i <= n; ++i) last[f.AtNum[i]] = i;
    const std::pair<int, int64_t> weights[] = {{6, -2}, {7, -1}, {1, 1}, {9, 1},
                                               {17, 1}, {35, 1}, {53, 1}};
    for (const auto& [element, weight] : weights)
        if (last[element]) coef[last[element]] = weight;
}

}  // namespace

bool SearchQuery::operator==(const SearchQuery& o) const {
    return nominal == o.nominal &&
           std::bit_cast<uint64_t>(target) == std::bit_cast<uint64_t>(o.target) &&
           std::bit_cast<uint64_t>(tolerance) == std::bit_cast<uint64_t>(o.tolerance) &&
           sameRec(lower, o.lower) && sameRec(upper, o.upper) && nuclideMasses == o.nuclideMasses;
}

TMolForm::SearchPlan::SearchPlan(const SearchQuery& query) : query_(query) {
    n_ = validParts(query.upper);
    int64_t unitMax = 0;
    for (int32_t i = 1; i <= n_; ++i) {
        hi_[i] = query.upper.AtCnt[i];
        // A lower count above the upper one keeps the part at its upper count.
        lo_[i] = std::min<int32_t>(query.lower.AtCnt[i], hi_[i]);
        exact_[i] = query.nuclideMasses
                        ? Notation::NuclideMass(query.upper.AtNum[i], query.upper.AtWgt[i])
                        : Cdata::ExactAtWeight(query.upper.AtNum[i]);
        electrons_[i] = query.upper.AtNum[i];
        unit_[i] = query.nominal     ? query.upper.AtWgt[i]
                   : exact_[i] > 0.0 ? std::max<int64_t>(1, std::llround(exact_[i]))
                                     : 0;
        unitMax += unit_[i] * hi_[i];
    }
    valenceCoefficients(query.upper, n_, valenceCoef_);
    for (int32_t k = n_; k >= 1; --k) {
        const double defect = query.nominal ? 0.0 : exact_[k] - double(unit_[k]);
        defectMin_[k] = defectMin_[k + 1] + std::min(defect * lo_[k], defect * hi_[k]);
        defectMax_[k] = defectMax_[k + 1] + std::max(defect * lo_[k], defect * hi_[k]);
        const double ratio = unit_[k] > 0 ? defect / double(unit_[k]) : 0.0;
        const bool first = k == n_;
        ratioMin_[k] = first ? ratio : std::min(ratioMin_[k + 1], ratio);
        ratioMax_[k] = first ? ratio : std::max(ratioMax_[k + 1], ratio);
        valenceMin_[k] =
            valenceMin_[k + 1] + std::min(valenceCoef_[k] * lo_[k], valenceCoef_[k] * hi_[k]);
    }
    if (query.nominal) {
        nominalTarget_ = std::fabs(query.target) < kMaxNominalTarget ? Round(query.target) : -1;
        possible_ = nominalTarget_ >= 0 && nominalTarget_ <= unitMax;
        if (possible_) buildReach(nominalTarget_);
    } else {
        // Float sums of up to 20 products differ from the true sum by far less than this.
        slack_ = 1e-6 + 1e-9 * std::fabs(query.target);
        possible_ = query.tolerance > 0.0 && std::isfinite(query.target);
        if (possible_) {
            const double top = query.target + query.tolerance - defectMin_[1] + slack_;
            const int64_t cap = std::min(toIndex(std::floor(top), unitMax), unitMax);
            possible_ = cap >= 0;
            if (possible_) buildReach(cap);
        }
    }
}

void TMolForm::SearchPlan::buildReach(int64_t cap) {
    cap_ = cap;
    const size_t words = size_t(cap) / 64 + 1;
    reach_.assign(size_t(n_) + 2, Bits());
    reach_[size_t(n_) + 1].assign(words, 0);
    reach_[size_t(n_) + 1][0] = 1;
    for (int32_t k = n_; k >= 1; --k) {
        Bits b = shiftedUp(reach_[size_t(k) + 1], unit_[k] * lo_[k]);
        // Counts lo..hi as lo plus a sum of chunks 1, 2, 4, ... and the rest.
        if (unit_[k] > 0) {
            int64_t left = hi_[k] - lo_[k];
            for (int64_t chunk = 1; left > 0; chunk *= 2) {
                const int64_t take = std::min(chunk, left);
                if (take * unit_[k] <= cap) orShifted(b, take * unit_[k]);
                left -= take;
            }
        }
        reach_[size_t(k)] = std::move(b);
    }
}

bool TMolForm::SearchPlan::mayComplete(int32_t k, int64_t units, double exact) const {
    const Bits& reach = reach_[size_t(k)];
    if (query_.nominal) {
        const int64_t need = nominalTarget_ - units;
        return need >= 0 && need <= cap_ && testBit(reach, need);
    }
    // The whole units of parts k..n plus their defect must land in the window around what is
    // left of the target; the defect lies between the parts' own extremes and within the
    // extreme defect per unit times the units.
    const double left = query_.target - exact;
    const double low = left - query_.tolerance - slack_;
    const double high = left + query_.tolerance + slack_;
    const double lowUnits = std::max(low - defectMax_[k], low / (1.0 + ratioMax_[k]));
    const double highUnits = std::min(high - defectMin_[k], high / (1.0 + ratioMin_[k]));
    return anyInRange(reach, toIndex(std::ceil(lowUnits), cap_),
                      std::min(toIndex(std::floor(highUnits), cap_), cap_));
}

struct TMolForm::SearchPlan::Sums {
    int64_t units = 0;
    double exact = 0.0;
    int64_t valence = 0;
    int64_t electrons = 0;
};

struct TMolForm::SearchPlan::Walk {
    SearchCounts& counts;
    const SearchLimits& limits;
    bool stopped = false;

    // Every count tried costs one unit of the budget.
    bool spend() {
        if (!limits.budget) return true;
        if (*limits.budget <= 0) return !(stopped = true);
        --*limits.budget;
        return true;
    }
};

bool TMolForm::SearchPlan::leafFits(const Walk& w, const Sums& s) const {
    if (w.limits.evenElectron && s.electrons % 2 != 0) return false;
    return query_.nominal ? s.units == nominalTarget_
                          : std::fabs(s.exact - query_.target) < query_.tolerance;
}

// Depth first over the parts, each counting down; until the walk leaves the starting
// combination, a part begins at its starting count instead of its upper one.
bool TMolForm::SearchPlan::walk(Walk& w, int32_t k, bool fromStart, const Sums& before) const {
    const int32_t first = fromStart ? w.counts[k] : hi_[k];
    for (int32_t v = first; v >= lo_[k]; --v) {
        if (!w.spend()) return false;
        const Sums s{before.units + unit_[k] * v,
                     before.exact + exact_[k] * v,  // summed in the order of the parts, like a hit
                     before.valence + valenceCoef_[k] * v, before.electrons + electrons_[k] * v};
        if (w.limits.valenceTest && s.valence + valenceMin_[k + 1] > 2) continue;
        if (!mayComplete(k + 1, s.units, s.exact)) continue;
        w.counts[k] = v;
        if (k == n_ ? leafFits(w, s) : walk(w, k + 1, fromStart && v == first, s)) return true;
        if (w.stopped) return false;
    }
    return false;
}

TSearchOutcome TMolForm::SearchPlan::FindFrom(SearchCounts& counts,
                                              const SearchLimits& limits) const {
    if (!possible_ || n_ == 0) return soExhausted;
    Walk w{counts, limits};
    if (walk(w, 1, true, Sums{})) return soFound;
    return w.stopped ? soStopped : soExhausted;
}

}  // namespace qel::Cform
