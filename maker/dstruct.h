#pragma once
// Data structures of the base package: a sortable grid of short strings with per-row and
// per-column attribute bytes, and a bit field.

#include <cstdint>
#include <string>
#include <vector>

#include "maker/qelbase.h"
#include "platform/core/classes.h"

namespace qel::Dstruct {

// A grid of strings of at most 255 characters, addressed (column, row) from 1. Rows are read
// and written in display order: display row r shows stored row GetSortOrder(r). Row attributes
// belong to the stored row, so a selection (bit 7) stays with its data when the rows are
// sorted. Indices outside the grid read as empty text, 0 or the display row itself and are
// ignored by the writers.
class TStringArray : public TObject {
  public:
    static constexpr int MaxStringLength = 255;
    // Larger grids are refused by Resize with EQELError instead of exhausting memory.
    static constexpr int64_t MaxCells = int64_t{1} << 26;

    TStringArray();
    TStringArray(int32_t Columns, int32_t Rows);

    int32_t GetNrOfColumns() const { return FNrCols; }
    int32_t GetNrOfRows() const { return static_cast<int32_t>(FRows.size()); }

    // Texts written from now on are cut to this many characters (MaxStringLength unless set; at
    // least 1), so that a user of the grid may keep a marker character before a full text.
    void SetMaxLength(int32_t Length);
    int32_t GetMaxLength() const { return FMaxLength; }

    // Rows are reserved in steps of this many (at least 1) when the grid grows.
    void SetAllocRowsBy(int32_t Rows);
    int32_t GetAllocRowsBy() const { return FAllocRowsBy; }

    // Keeps the texts and attributes of the cells that remain; new cells are empty, new
    // attributes 0; new rows are appended after the last display row. Raises EQELError for a
    // negative size or more than MaxCells cells, leaving the grid unchanged.
    void Resize(int32_t Columns, int32_t Rows);
    // Empties every cell, zeroes every attribute and restores the stored order.
    void Clear();
    // Every cell gets Text (cut to 255 characters); attributes and order stay.
    void Fill(const std::string& Text);

    std::string GetString(int32_t Col, int32_t Row) const;
    void SetString(int32_t Col, int32_t Row, const std::string& Text);  // cut to 255
    // The number the cell's text starts with (after blanks; "." or "," as decimal point, an
    // optional exponent); 0 when the text does not start with a number.
    double GetAsNumber(int32_t Col, int32_t Row) const;

    uint8_t GetColAttrib(int32_t Col) const;
    void SetColAttrib(int32_t Col, uint8_t Attrib);
    uint8_t GetRowAttrib(int32_t Row) const;  // Row in display order
    void SetRowAttrib(int32_t Row, uint8_t Attrib);

    // Stable sort of the display order by column Col: ascending when Ascending, else
    // descending, rows that compare equal keeping their current display order (so sorting by
    // one column and then another orders by the second, then the first). When every non-empty
    // cell of the column is a number (GetAsNumber reads all of it) the column is ordered by
    // value with empty cells lowest; otherwise by text, ignoring letter case. Col out of range
    // does nothing.
    void Sort(int32_t Col, bool Ascending);
    // Back to the stored order.
    void UnSort();
    // The stored row shown at display row Row; Row itself when out of range.
    int32_t GetSortOrder(int32_t Row) const;
    // Shows stored row Stored at display row Row; the display row that showed Stored takes
    // Row's former stored row, so the order stays a permutation. Out of range does nothing.
    void SetSortOrder(int32_t Row, int32_t Stored);

    // Inserts an empty row (attribute 0) at display row Row, which may be one past the last
    // row; the rows from there move down. Other rows do nothing.
    void InsertRow(int32_t Row);
    // Removes display row Row with its attribute; nothing when out of range.
    void RemoveRow(int32_t Row);

    // Fired once by every operation that changes texts or the number of rows or columns;
    // not by attribute or order changes.
    TNotifyEvent OnChange;
    // Progress of Sort in percent, ending with 100.
    Qelbase::TOnPercentDoneEvent OnPercentDone;

  private:
    struct StoredRow {
        std::vector<std::string> cells;
        uint8_t attrib = 0;
    };
    bool validCell(int32_t Col, int32_t Row) const;
    StoredRow& displayed(int32_t Row) { return FRows[FOrder[Row - 1]]; }
    const StoredRow& displayed(int32_t Row) const { return FRows[FOrder[Row - 1]]; }
    bool numericKeys(size_t col, std::vector<double>& keys) const;
    void orderChanged();
    void changed();
    void percentDone(int32_t Percent);

    int32_t FNrCols = 0;
    int32_t FAllocRowsBy = 1;
    int32_t FMaxLength = MaxStringLength;
    std::vector<StoredRow> FRows;   // in stored order
    std::vector<int32_t> FOrder;    // display row - 1 -> stored row - 1
    std::vector<int32_t> FShownAt;  // the inverse of FOrder
    std::vector<uint8_t> FColAttribs;
};

// Bits indexed from 0. Bits outside the field read False and are not stored.
class TBitFld : public TObject {
  public:
    TBitFld() = default;
    explicit TBitFld(int32_t Size) { SetSize(Size); }

    // Keeps the bits below the new size; new bits are False. A negative size counts as 0.
    void SetSize(int32_t Size);
    int32_t GetSize() const { return FSize; }
    void Clear();  // every bit False, the size stays
    bool GetBit(int32_t Index) const;
    void SetBit(int32_t Index, bool Value);
    int32_t FirstTrueBit() const;  // -1 when no bit is set
    int32_t CountTrueBits() const;

  private:
    int32_t FSize = 0;
    std::vector<uint64_t> FWords;
};

}  // namespace qel::Dstruct
