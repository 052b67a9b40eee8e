/*
 * Checks a requested size and then rebuilds the row-major cell vector for it. Only the top-left
 * block that both sizes share keeps its values, and every new cell starts at 0.
 */
#include "maker/matrix.h"

#include <algorithm>
#include <new>
#include <string>

namespace qel::Matrix {

namespace {
std::string sizeText(int32_t Columns, int32_t Rows) {
    return std::to_string(Columns) + " x " + std::to_string(Rows);
}
}  // namespace

void TMatrix::CheckSize(int32_t Columns, int32_t Rows) {
    if (Columns < 0 || Rows < 0)
        throw Qelbase::EQELError("TMatrix: negative size " + sizeText(Columns, Rows));
    // The product is taken in 64 bits so that two large int32 sizes cannot overflow before the
    // comparison.
    if (int64_t{Columns} * Rows > MaxCells)
        throw Qelbase::EQELError("TMatrix: " + sizeText(Columns, Rows) + " cells exceed the limit");
}

void TMatrix::Resize(int32_t Columns, int32_t Rows) {
    CheckSize(Columns, Rows);
    if (Columns == FNrCols && Rows == FNrRows) return;
    std::vector<double> data;
    // The new vector is filled before any member changes, so a failed allocation leaves the matrix
    // as it was.
    try {
        data.assign(static_cast<size_t>(Columns) * static_cast<size_t>(Rows), 0.0);
    } catch (const std::bad_alloc&) {
        throw Qelbase::EQELError("TMatrix: not enough memory for " + sizeText(Columns, Rows) +
                                 " cells");
    }
    // Only the shared block is copied. For example, 3 x 2 resized to 2 x 4 copies 2 columns of 2
    // rows; the source is read with the old width and the target is written with Columns.
    const int32_t cols = std::min(Columns, FNrCols), rows = std::min(Rows, FNrRows);
    for (int32_t r = 1; r <= rows; ++r)
        std::copy_n(FData.begin() + static_cast<ptrdiff_t>(index(1, r)), cols,
                    data.begin() + static_cast<ptrdiff_t>(r - 1) * Columns);
    FData = std::move(data);
    FNrCols = Columns;
    FNrRows = Rows;
}

void TMatrix::Fill(double Value) { std::fill(FData.begin(), FData.end(), Value); }

}  // namespace qel::Matrix
