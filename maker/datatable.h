#pragma once
// A table of Doubles of the math package, addressed (column, row) from 1, with a name and an
// attribute byte for every column and row, a state byte for every cell and a comment.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "maker/matrix.h"
#include "platform/core/classes.h"

namespace qel::Datatable {

// (Sender, old columns, old rows, new columns, new rows)
using TDataResizeEvent = std::function<void(TObject* Sender, int32_t OldCols, int32_t OldRows,
                                            int32_t NewCols, int32_t NewRows)>;
// (Sender, Kind, I1, I2, I3, I4): Kind 1 exchanged columns I1 and I2 within rows I3..I4,
// Kind 2 exchanged rows I1 and I2 within columns I3..I4.
using TSortExchangeEvent = std::function<void(TObject* Sender, uint8_t Kind, int32_t I1, int32_t I2,
                                              int32_t I3, int32_t I4)>;

// Indices outside the table read 0 or empty text and are ignored by the writers.
class TDataTable : public TPersistent {
  public:
    static constexpr int MaxNameLength = 50;

    TDataTable() = default;  // 0 x 0
    TDataTable(int32_t Columns, int32_t Rows) { Resize(Columns, Rows); }

    // Keeps the values, states, names and attributes of what remains; new cells are 0 with
    // state 0, new columns are named "C-" and their number, new rows "R-" and theirs, new
    // attributes are 0. Raises EQELError for a negative size or more than TMatrix::MaxCells
    // cells, leaving the table unchanged. Fires OnResize when the size changed.
    void Resize(int32_t Columns, int32_t Rows);
    int32_t GetNrOfColumns() const { return FValues.GetNrOfColumns(); }
    int32_t GetNrOfRows() const { return FValues.GetNrOfRows(); }

    double GetElem(int32_t Col, int32_t Row) const { return FValues.GetVal(Col, Row); }
    // Fires OnChange when the stored value changes.
    void SetElem(int32_t Col, int32_t Row, double Value);
    // The values themselves; writing through it fires nothing.
    Matrix::TMatrix& GetMatrix() { return FValues; }
    const Matrix::TMatrix& GetMatrix() const { return FValues; }

    // Names are cut to 50 characters.
    std::string GetColName(int32_t Col) const;
    std::string GetRowName(int32_t Row) const;
    void SetColName(int32_t Col, const std::string& Name);
    void SetRowName(int32_t Row, const std::string& Name);
    uint8_t GetColAttrib(int32_t Col) const;
    uint8_t GetRowAttrib(int32_t Row) const;
    void SetColAttrib(int32_t Col, uint8_t Attrib);
    void SetRowAttrib(int32_t Row, uint8_t Attrib);
    uint8_t GetCellState(int32_t Col, int32_t Row) const;
    void SetCellState(int32_t Col, int32_t Row, uint8_t State);
    void SetAllCellStates(uint8_t State);
    const std::string& GetComment() const { return FComment; }
    void SetFComment(const std::string& Comment) { FComment = Comment; }

    // Stable sort of the columns ColLo..ColHi by their values in row SortRow (SortRows: of
    // the rows RowLo..RowHi by column SortCol). Only the cells inside the block move, with
    // their states; WithHeaders moves the names and attributes of the sorted columns (rows)
    // too. Cells without a valid value (a state bit 0..5 set, or not a number) go last in
    // either direction. Every exchange fires OnSortExchange, the end OnChange when anything
    // moved. The block is clipped to the table; a sort key outside it does nothing.
    void SortCols(int32_t SortRow, bool Ascending, int32_t ColLo, int32_t RowLo, int32_t ColHi,
                  int32_t RowHi, bool WithHeaders);
    void SortRows(int32_t SortCol, bool Ascending, int32_t ColLo, int32_t RowLo, int32_t ColHi,
                  int32_t RowHi, bool WithHeaders);

    // Copies values, states, names, attributes and comment of another TDataTable (not its
    // hooks), firing OnResize as Resize does and then OnChange.
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;  // by SetElem, the sorts and Assign
    TDataResizeEvent OnResize;
    TSortExchangeEvent OnSortExchange;

  private:
    struct Block;
    bool validCell(int32_t Col, int32_t Row) const { return FValues.InRange(Col, Row); }
    size_t stateIndex(int32_t Col, int32_t Row) const;
    void sortLines(bool columns, int32_t key, bool ascending, const Block& block, bool headers);
    void exchange(bool columns, int32_t a, int32_t b, const Block& block, bool headers);
    void changed();

    Matrix::TMatrix FValues;
    std::vector<uint8_t> FStates;  // row by row
    std::vector<std::string> FColNames, FRowNames;
    std::vector<uint8_t> FColAttribs, FRowAttribs;
    std::string FComment;
};

}  // namespace qel::Datatable
