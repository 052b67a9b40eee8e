#pragma once
// What the formula search by mass can still reach from each part onwards. The search walks the
// parts' counts like an odometer; with this plan it skips every branch whose remaining parts
// cannot complete a hit, and so visits the same hits in the same order without trying the
// combinations in between.

#include <array>
#include <cstdint>
#include <vector>

#include "chem/cform.h"

namespace qel::Cform {

using SearchCounts = PArray<int32_t, 1, MaxFormParts>;

struct SearchQuery {
    bool nominal = true;
    double target = 0.0;
    double tolerance = 0.0;
    TFormulaRec lower;
    TFormulaRec upper;
    bool nuclideMasses = false;  // exact masses of the parts' own nuclides, not the elements'

    bool operator==(const SearchQuery& other) const;
};

struct TMolForm::SearchLimits {
    bool valenceTest = false;
    bool evenElectron = false;
    bool nuclideMasses = false;
    int64_t* budget = nullptr;  // none: unbounded
};

class TMolForm::SearchPlan {
  public:
    explicit SearchPlan(const SearchQuery& query);

    const SearchQuery& Query() const { return query_; }
    int32_t Parts() const { return n_; }

    // Moves `counts` to the first hit at or after them in the search's order; soExhausted when
    // none is left before the end of the enumeration, soStopped when the budget ran out first
    // (the counts are then undefined).
    TSearchOutcome FindFrom(SearchCounts& counts, const SearchLimits& limits) const;

  private:
    // Per part; index n_ + 1 stands for "no parts left".
    template <typename T>
    using PerPart = std::array<T, MaxFormParts + 2>;

    struct Walk;
    struct Sums;  // of the parts before the current one
    bool walk(Walk& w, int32_t k, bool fromStart, const Sums& before) const;
    bool mayComplete(int32_t k, int64_t units, double exact) const;
    bool leafFits(const Walk& w, const Sums& sums) const;
    void buildReach(int64_t cap);

    SearchQuery query_;
    int32_t n_ = 0;
    bool possible_ = false;
    int64_t nominalTarget_ = -1;
    double slack_ = 0.0;
    PerPart<int32_t> lo_{}, hi_{};               // the counts each part runs through, from hi_ down
    PerPart<int64_t> unit_{};                    // whole mass units per atom
    PerPart<double> exact_{};                    // monoisotopic mass per atom
    PerPart<int64_t> electrons_{};               // atomic number
    PerPart<double> defectMin_{}, defectMax_{};  // exact minus whole units, parts k..n
    PerPart<double> ratioMin_{}, ratioMax_{};    // defect per whole unit, parts k..n
    PerPart<int64_t> valenceCoef_{}, valenceMin_{};
    int64_t cap_ = -1;                          // the highest whole-unit sum worth tracking
    std::vector<std::vector<uint64_t>> reach_;  // [k]: whole-unit sums parts k..n can make
};

}  // namespace qel::Cform
