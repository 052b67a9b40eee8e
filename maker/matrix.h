#pragma once
// A matrix of Doubles of the math package, addressed (column, row) from 1.

#include <cstdint>
#include <vector>

#include "maker/qelbase.h"
#include "platform/core/classes.h"

namespace qel::Matrix {

// Cells outside the matrix read 0 and are not written. A new matrix is empty (0 x 0).
class TMatrix : public TObject {
  public:
    // Larger matrices are refused by Resize with EQELError instead of exhausting memory.
    static constexpr int64_t MaxCells = int64_t{1} << 26;

    TMatrix() = default;
    TMatrix(int32_t Columns, int32_t Rows) { Resize(Columns, Rows); }

    // Keeps the values of the cells that remain; new cells are 0. Raises EQELError for a
    // negative size or more than MaxCells cells, leaving the matrix unchanged.
    void Resize(int32_t Columns, int32_t Rows);
    // Raises the EQELError of Resize when Columns x Rows is not a size a matrix may have.
    static void CheckSize(int32_t Columns, int32_t Rows);
    int32_t GetNrOfColumns() const { return FNrCols; }
    int32_t GetNrOfRows() const { return FNrRows; }

    double GetVal(int32_t Col, int32_t Row) const {
        return InRange(Col, Row) ? FData[index(Col, Row)] : 0.0;
    }
    void SetVal(int32_t Col, int32_t Row, double Value) {
        if (InRange(Col, Row)) FData[index(Col, Row)] = Value;
    }
    void Fill(double Value);
    bool InRange(int32_t Col, int32_t Row) const {
        return Col >= 1 && Col <= FNrCols && Row >= 1 && Row <= FNrRows;
    }

  private:
    size_t index(int32_t Col, int32_t Row) const {
        return static_cast<size_t>(Row - 1) * static_cast<size_t>(FNrCols) +
               static_cast<size_t>(Col - 1);
    }

    int32_t FNrCols = 0;
    int32_t FNrRows = 0;
    std::vector<double> FData;  // row by row
};

}  // namespace qel::Matrix
