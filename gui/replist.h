#pragma once
// The report list: a grid of text cells under a header row of column names. Grid row 0 is the
// header, grid row r shows data row r; grid column c shows data column c + 1. The public
// operations count columns and rows from 1. The texts live in a TStringArray that the list owns;
// around it the list keeps six attributes per column (name, format, check box, alignment,
// editability, password masking).
//
// Check-box columns store a mark character before each text: " " unchecked, anything else
// checked ("X" is written); an empty stored text is unchecked. GetElem hides the mark.
//
// Column formats read "[kind][width]parameter": kind is an optional "#" (read-only in the row
// editor) and one letter (c choice with free text, l choice from a list, d date, e/f/h/i
// numbers, s text) with its options; width is the row editor's control width; the parameter
// gives the default value ("rix"n and "$pwd$"n compute it, choice lists are separated by "|").
//
// Decisions where the interface leaves room:
// - Assign from the list itself does nothing. The storage Assign makes reports changes like the
//   constructor's; row selections stay with their rows when the source is sorted. The comment
//   (carried by the XML files) is copied with the cells.
// - Cell operations whose column is not checked for range treat a column outside
//   1..NrOfColumns as a plain column: nothing is read or written out of bounds.
// - Check-box cells keep their mark and up to 255 characters of text, so making a column a
//   check-box column keeps all of a full cell.
// - GetCellDefaultValue of a non-empty format without "]" is empty.
//
// Report-list XML files (see replist_xml.cpp for the reader and writer):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <replist qelmarker="1" id="orders">
//    <numcols>3</numcols>
//    <numrows>2</numrows>
//    <colname col="1" align="left" editable="1" password="0">Name</colname>
//    <checkedcolumn col="2"/>
//    <columnformat col="3">[i][60]rix3</columnformat>
//    <cell col="1" row="1">Smith &amp; Sons</cell>
//    <comment>free text</comment>
//   </replist>
//
// - The start tag of the list stands alone on one line with qelmarker and id="…", so that
//   CheckIfValidReplist finds it. Lists may be the root of a document or children of any root
//   element, so one document can hold several lists; a DataID picks the first list whose id is
//   equal after trimming blanks, without regard to case; an empty DataID picks the first list.
// - numcols and numrows come first (1..16384 columns and at most 2^24 cells). colname,
//   checkedcolumn, columnformat and cell address a column (and row) from 1 inside those counts;
//   cells are given in display order and only when not empty, a row without text as an empty
//   cell of column 1; a check-box column's cells carry their mark, and its checkedcolumn comes
//   before them. align is left, right or center. Elements not named here are skipped with their
//   content.
// - numrows only bounds the rows cells may address: the list gets the rows up to the last one a
//   cell addresses, stored as they are read. A file may claim 65,536 cells (rows times columns)
//   plus 64 for each of its bytes read up to that cell; a cell beyond raises EQELRepListError.
// - Texts are Windows-1252 in the list and UTF-8 in the file. The control characters that XML
//   cannot carry (0x00-0x08, 0x0B, 0x0C, 0x0E-0x1F) are written as the private-use characters
//   U+E000 + code; tab, line feed and carriage return as character references, so every byte
//   comes back unchanged. A character outside Windows-1252 reads as "?". Files may also declare
//   encoding="windows-1252" (or any encoding expat knows).
// - Names longer than 50, formats longer than 80 and cells longer than 255 characters (256 with
//   a check mark), counts
//   out of range or a second count, elements outside the counts or before them, malformed or
//   truncated XML and a missing list raise EQELRepListError with the line and column. The list
//   is read into new storage and takes it over only when everything was read: a failure leaves
//   the list as it was.
// - The writers' Boolean Standalone writes the XML declaration first, making a complete
//   document; without it only the list element is written, to go inside a document of the
//   caller's. SaveAsXMLFile writes a complete document and replaces the file only when all of it
//   was written.
// - LoadLinesFromFile(Col, Row, FileName) reads a text file of tab-separated lines into the cells
//   from (Col, Row) on, one line per row; fields right of the last column are dropped and rows
//   are added as needed. It returns the number of lines read.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "maker/dstruct.h"
#include "maker/qelbase.h"
#include "platform/controls/forms.h"
#include "platform/controls/grids.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel {
class TSpeedButton;
}

namespace qel::Replist {

using Qelbase::EQELRepListError;

using TNameStrType = std::string;   // a column name, at most 50 characters
using TColFmtString = std::string;  // a column format, at most 80 characters

constexpr int32_t kMaxColNameLength = 50;
constexpr int32_t kMaxColFormatLength = 80;
constexpr int32_t kMaxCellLength = Dstruct::TStringArray::MaxStringLength;

enum TRepListXmlTag : uint8_t {
    xmlNumCols,
    xmlNumRows,
    xmlColName,
    xmlCheckedColumn,
    xmlColumnFormat,
    xmlCell,
    xmlComment,
    xmlEndReplist,
    xmlInvalid
};
// The tag text of each TRepListXmlTag ("numcols" … "/replist", "invalidtag").
const char* RepListXmlTagText(TRepListXmlTag tag);

using TCheckStateChangeEvent =
    std::function<void(TObject* Sender, bool State, int32_t Col, int32_t Row)>;
using TRequestEditFormatEvent =
    std::function<void(TObject* Sender, int32_t Col, int32_t Row, std::string& Format)>;
using TRenderCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow,
                                            TColor& PenColor, TColor& BrushColor, TColor& FontColor,
                                            TFontStyles& FontStyles, std::string& Text)>;

// Bit 7 of a row's or column's attribute byte marks it selected.
constexpr uint8_t kSelectedBit = 128;

class TReportListView : public TCustomDrawGrid {
  public:
    explicit TReportListView(TComponent* AOwner);
    ~TReportListView() override;

    // ---- counts and column attributes ----
    int32_t GetNrOfColumns() const { return FNrCols; }
    void SetNrCols(int32_t Value);
    int32_t GetNrOfRows() const { return FNrRows; }
    void SetNrRows(int32_t Value);

    TNameStrType GetColName(int32_t Col) const;
    void SetColName(int32_t Col, const TNameStrType& Name);
    TColFmtString GetColumnFormat(int32_t Col) const;
    void SetColumnFormat(int32_t Col, const TColFmtString& Format);
    bool GetCheckedCol(int32_t Col) const;
    void SetCheckedCol(int32_t Col, bool Value);
    TAlignment GetColAlignment(int32_t Col) const;
    void SetColAlignment(int32_t Col, TAlignment Value);
    bool GetColumnEditable(int32_t Col) const;
    void SetColumnEditable(int32_t Col, bool Value);
    bool GetColumnIsPwd(int32_t Col) const;
    void SetColumnIsPwd(int32_t Col, bool Value);
    // The highest-numbered column whose name equals Name (or contains it, with Partial), without
    // regard to case; -1 when none.
    int32_t ColumnIndex(const std::string& Name, bool Partial) const;
    std::string GetCellDefaultValue(int32_t Col, int32_t Row) const;

    // ---- cells ----
    std::string GetElem(int32_t Col, int32_t Row) const;
    void SetElem(int32_t Col, int32_t Row, const std::string& Value);
    bool GetElemChecked(int32_t Col, int32_t Row) const;
    void SetElemChecked(int32_t Col, int32_t Row, bool Value);
    int32_t CountCheckedElemsInCol(int32_t Col) const;
    int32_t CountCheckedElemsInRow(int32_t Row) const;
    double GetAsNumber(int32_t Col, int32_t Row) const;
    void Fill(const std::string& Value);
    void Clear();
    int32_t AddRow();
    int32_t InsertRow(int32_t Row);
    void RemoveRow(int32_t Row);
    // A free text kept with the list and carried by its XML files.
    const std::string& GetComment() const { return FComment; }
    void SetComment(const std::string& Value) { FComment = Value; }

    void Assign(TPersistent* Source) override;
    void AssignTo(TPersistent* Dest) override;

    // ---- notifications and the paint lock ----
    bool GetSuppressPaint() const { return FSuppressPaint; }
    void SetSuppressPaint(bool Value);
    void Changed();
    void ChangedSetup();
    void ChangedSelection();
    void CheckStateHasChanged(bool State, int32_t Col, int32_t Row);
    void StringsHasChanged(TObject* Sender);
    void StringsPercDone(TObject* Sender, int32_t Percent);

    // ---- appearance ----
    TColor GetColorText() const { return FColorText; }
    void SetColorNormal(TColor Value);
    TColor GetColorBkgdNormal() const { return FColorBkgdNormal; }
    void SetRColorNormal(TColor Value);
    TColor GetColorBkgdShaded() const { return FColorBkgdShaded; }
    void SetRColorShaded(TColor Value);
    TColor GetColorHigh() const { return FColorHigh; }
    void SetColorHi(TColor Value);
    TColor GetColorHighText() const { return FColorHighText; }
    void SetColorHiText(TColor Value);
    TColor GetColorSelectedRow() const { return FColorSelectedRow; }
    void SetColorSelectedRow(TColor Value);
    TColor GetColorSelectedRowText() const { return FColorSelectedRowText; }
    void SetColorSelectedRowText(TColor Value);
    TColor GetColorSelectedCol() const { return FColorSelectedCol; }
    void SetColorSelectedCol(TColor Value);
    TColor GetColorSelectedColText() const { return FColorSelectedColText; }
    void SetColorSelectedColText(TColor Value);
    TColor GetColorSelectedBoth() const { return FColorSelectedBoth; }
    void SetColorSelectedBoth(TColor Value);
    TColor GetColorSelectedBothText() const { return FColorSelectedBothText; }
    void SetColorSelectedBothText(TColor Value);
    TColor GetInterRowIndicatorColor() const { return FInterRowColor; }
    void SetInterRowColor(TColor Value);
    int32_t GetInterRowIndicatorWidth() const { return FInterRowWidth; }
    void SetInterRowWidth(int32_t Value);
    int32_t GetHighLightRow() const { return FHighLightRow; }
    void SetHighLightRow(int32_t Value);
    int32_t GetHighLightColumn() const { return FHighLightColumn; }
    void SetHighLightColumn(int32_t Value);
    bool GetHighLightBold() const { return FHighLightBold; }
    void SetHighLightBold(bool Value);
    int32_t GetRowColPattern() const { return FRowColPattern; }
    void SetColPattern(int32_t Value);
    int32_t GetDefColWidth() const { return GetDefaultColWidth(); }
    void SetDefColWidth(int32_t Value);
    int32_t GetDefRowHeight() const { return GetDefaultRowHeight(); }
    void SetDefRowHeight(int32_t Value);
    int32_t GetLeftCol() const { return TCustomGrid::GetLeftCol(); }
    void SetLeftCol(int32_t Value);
    int32_t GetTopRow() const { return TCustomGrid::GetTopRow(); }
    void SetTopRow(int32_t Value);
    // The inter-row line of row k lies at y = (k - TopRow + 1) * (DefaultRowHeight + 1) + 1: on
    // the border between rows k - 1 and k when the rows have the default height. 0: no line.
    int32_t GetInterRowIndi() const { return FInterRowRow; }
    void SetInterRowIndi(int32_t Row);
    int32_t GetSortedColumn() const { return FSortedCol; }
    bool GetSortFlag() const { return FSortFlag; }

    bool AutoAdvance = false;
    bool SortEnabled = true;

    // ---- selection, sorting, widths, clipboard ----
    int32_t GetRowSelectMode() const { return FRowSelectMode; }
    void SetRowSelectMode(int32_t Mode);
    bool GetRowSelect(int32_t Row) const;
    void SetRowSelect(int32_t Row, bool Value);
    bool GetColSelect(int32_t Col) const;
    void SetColSelect(int32_t Col, bool Value);
    void SelectAllRows();
    void DeselectAllRows();
    void SelectAllColumns();
    void DeselectAllColumns();
    int32_t FirstSelectedRow() const;
    int32_t FirstSelectedColumn() const;
    int32_t NumSelectedRows() const;
    int32_t NumSelectedColumns() const;
    void Sort(int32_t Col, bool Flag);
    void UnSort();
    void AutoColWidth(int32_t Col, bool WithHeader, int32_t Extra);
    void ExpandColWidth(int32_t Col, int32_t Margin);
    int32_t GetColWidths(int32_t Col) const;
    void SetColWidths(int32_t Col, int32_t Width);
    void CopyToClipBoard(int32_t ColFrom, int32_t RowFrom, int32_t ColTo, int32_t RowTo,
                         bool WithNames, bool Tabs);

    // ---- row editor ----
    int32_t EditRowEntries(int32_t Row, int32_t X, int32_t Y);
    int32_t EditRowEntries(int32_t Row, TForm* Form, int32_t X, int32_t Y);
    int32_t EditRowEntries(int32_t Row, int32_t X, int32_t Y, const std::string& Caption,
                           const std::string& OkText, const std::string& CancelText);
    int32_t EditRowEntriesIntern(int32_t Row, TForm* Form, int32_t X, int32_t Y,
                                 const std::string& Caption, const std::string& OkText,
                                 const std::string& CancelText);
    void EdRowOKClick(TObject* Sender);
    void EdRowCancelClick(TObject* Sender);
    void EdRowKeyPress(TObject* Sender, char& Key);

    // ---- XML files and text files ----
    int32_t LoadLinesFromFile(int32_t Col, int32_t Row, const std::string& FileName);
    void ReadFromXMLString(const std::string& XMLText, const std::string& DataID);
    void ReadFromXMLStream(TStream& Stream, const std::string& DataID);
    void ReadFromOpenXMLFile(TTextReader& File, const std::string& DataID);
    void LoadFromXMLFile(const std::string& FileName, const std::string& DataID);
    void WriteToOpenXMLFile(TTextWriter& File, bool Standalone, const std::string& DataID);
    void WriteToXMLStream(TStream& Stream, bool Standalone, const std::string& DataID);
    void SaveAsXMLFile(const std::string& FileName, const std::string& DataID);

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeSetup;
    TNotifyEvent OnSelectedChange;
    TCheckStateChangeEvent OnCheckedChange;
    TRequestEditFormatEvent OnRequestEditFormat;
    Qelbase::TOnPercentDoneEvent OnPercentDone;
    TRenderCellEvent OnBeforeRenderCell;

    void Paint() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DblClick() override;

  protected:
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int32_t ACol, int32_t ARow) override;
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  private:
    friend struct ListContent;

    // The six attributes of one column.
    struct Column {
        TNameStrType name;
        TColFmtString format;
        bool checked = false;
        TAlignment alignment = taLeftJustify;
        bool editable = false;
        bool password = false;
    };
    static Column NewColumn(int32_t col);
    bool ValidCol(int32_t Col) const { return Col >= 1 && Col <= FNrCols; }
    bool ValidRow(int32_t Row) const { return Row >= 1 && Row <= FNrRows; }
    // Whether Col is a check-box column; false outside the columns.
    bool CheckBoxCol(int32_t Col) const { return ValidCol(Col) && FColumns[Col - 1].checked; }
    // The longest stored text of a column: a check mark may precede 255 characters.
    int32_t StoredLimit(int32_t Col) const;
    void HookStorage(Dstruct::TStringArray& storage);
    void ResizeColumns(int32_t count);
    template <typename T>
    void StoreSetup(T& field, T value);
    // Runs work with the paint lock closed, then restores it through SetSuppressPaint.
    template <typename F>
    void Locked(F work) {
        const bool locked = FSuppressPaint;
        SetSuppressPaint(true);
        work();
        SetSuppressPaint(locked);
    }
    void SetAllRowBits(bool value);
    void SetAllColBits(bool value);
    void SelectOnlyCurrentRow();
    void SelectRowBit(int32_t Row, bool Value);
    int32_t CurrentRow() const { return GetSelection().Top; }
    int32_t ItalicExtra();

    // drawing
    void DrawDataCell(int32_t ACol, int32_t ARow, const TRect& ARect);
    void DrawHeaderCell(int32_t ACol, const TRect& ARect);
    void DrawCheckBox(const TRect& ARect, bool checked, TColor markColor);
    void DrawSortArrow(int32_t x, int32_t y);
    TColor RowBackground(int32_t ARow) const;
    void HeaderClick(int32_t c);
    void DataClick(int32_t c, int32_t row, int32_t X, TShiftState Shift);

    // row editor
    struct EditorLayout;
    void BuildEditorRow(TForm& form, int32_t col, int32_t row, const EditorLayout& layout,
                        int32_t& widest);
    void WriteBackEditor(TForm& form, int32_t row);
    static void FreeGeneratedControls(TForm& form);

    int32_t FMouseX = 0, FMouseY = 0;
    std::vector<Column> FColumns;
    int32_t FNrCols = 0;
    int32_t FNrRows = 0;
    int32_t FAnchorRow = 1;
    int32_t FRowSelectMode = 1;
    int32_t FSortedCol = -1;
    bool FSortFlag = true;
    TColor FColorSelectedRow = 0x94BAED, FColorSelectedRowText = 0x800000;
    TColor FColorSelectedCol = 0, FColorSelectedColText = 0;
    TColor FColorSelectedBoth = 0, FColorSelectedBothText = 0;
    TColor FColorHigh = 0xCC9966, FColorHighText = 0xFFFFFF;
    bool FHighLightBold = false;
    int32_t FHighLightRow = 0, FHighLightColumn = 0;
    bool FSuppressPaint = true;
    bool FNextSortFlag = true;
    TColor FColorText = 0x002000, FColorBkgdNormal = 0xFFFFFF, FColorBkgdShaded = 0xF0E0D0;
    int32_t FRowColPattern = 1;
    int32_t FInterRowRow = 0;
    TColor FInterRowColor = 0x0000FF;
    int32_t FInterRowWidth = 3;
    TForm* FEditForm = nullptr;
    TSpeedButton* FEditCancelButton = nullptr;
    std::unique_ptr<Dstruct::TStringArray> FData;
    std::string FComment;
};

// Whether the text file (or the stream, from its position) holds a line that starts a report
// list: "<replist" and "qelmarker" with an id="…" equal to DataID (trimmed, without regard to
// case; an empty DataID accepts any). The file form lets EInOutError through when the file
// cannot be read.
bool CheckIfValidReplist(const std::string& FileName, const std::string& DataID);
bool CheckIfValidReplist(TStream& Stream, const std::string& DataID);

void Register();

}  // namespace qel::Replist
