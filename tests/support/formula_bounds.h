#pragma once
// Lower and upper formulas for a formula search, from a list of elements with count ranges.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "chem/cform.h"

namespace qel::test {

struct Bound {
    uint8_t atNum, atWgt, lower, upper;
};

inline std::pair<Cform::TFormulaRec, Cform::TFormulaRec> bounds(
    std::initializer_list<Bound> parts) {
    Cform::TFormulaRec lower, upper;
    for (const Bound& b : parts) {
        const int32_t i = ++upper.NumAtoms;
        upper.AtNum[i] = b.atNum;
        upper.AtWgt[i] = b.atWgt;
        upper.AtCnt[i] = b.upper;
        lower.AtCnt[i] = b.lower;
    }
    lower.NumAtoms = upper.NumAtoms;
    return {lower, upper};
}

}  // namespace qel::test
