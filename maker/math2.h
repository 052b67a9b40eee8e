#pragma once
// Principal-component analysis of the math package.

#include <cstdint>

#include "maker/matrix.h"

namespace qel::Math2 {

inline constexpr int32_t MaxPCAVariables = 16;

// Principal components of the block of Data formed by the columns LowCol..HighCol (the
// variables, 1 to MaxPCAVariables of them) and the rows LowRow..HighRow (the observations, at
// least 2), all of which must lie in Data and hold finite values. Mode 1 centres every column
// of the block on its mean in place, Mode 2 also scales it to unit standard deviation (a
// column without spread stays 0), any other Mode leaves Data as it is; the covariances are
// taken about the column means in every mode. The eigenvectors of the covariance matrix,
// found by Jacobi rotations, are kept for GetEigenResult until the next call, ordered by
// falling variance. Each has its largest component positive, except that the second is
// reversed when needed to make the set a rotation rather than a reflection, so projecting
// onto them never mirrors the data. False, with nothing kept and Data unchanged, when the
// block is invalid.
bool CalcPrincComp(Matrix::TMatrix& Data, int32_t LowCol, int32_t HighCol, int32_t LowRow,
                   int32_t HighRow, int32_t Mode);

// Component k of eigenvector i of the last successful CalcPrincComp (both from 1); eigenvector
// 1 has the largest variance. 0 outside the kept vectors.
double GetEigenResult(int32_t i, int32_t k);
// The variance along eigenvector i (from 1); 0 outside the kept vectors.
double GetEigenValue(int32_t i);

}  // namespace qel::Math2
