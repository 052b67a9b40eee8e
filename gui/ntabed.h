#pragma once
// The numeric table editor: a grid that shows and edits a TDataTable (values with a name and an
// attribute byte per column and row, a state byte per cell and a comment).
//
// Grid geometry. k = 1 while the attribute column is shown (AttribRowVisible), m = 1 while the
// attribute row is shown (AttribColVisible). Grid column 0 holds the row names, grid column 1
// (k = 1) the row attributes, grid column k + c data column c; grid row 0 the column names (the
// top-left cell shows "column:row" of the current cell, or "Comment:" while the comment editor
// is open), grid row 1 (m = 1) the column attributes, grid row m + r data row r. The public
// operations count data columns and rows from 1; the grid's overrides take grid indices.
//
// Cell state byte: bit 0 no number (drawn "NAN"), bits 1..5 no valid value (drawn empty), bit 6
// mark A, bit 7 mark B. Decimal places per column: 0..8 fixed point, -1 scientific.
//
// The data-cell menu (right button on a data cell) marks and unmarks ranges, clears, copies and
// pastes blocks through an internal clipboard that all table editors of the process share,
// extracts numbers from the system clipboard's text and switches in-place editing. The header
// menu (right button on a name or attribute cell) edits the name or attribute and changes the
// precision of a column. A right click on the top-left cell opens the comment editor.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maker/datatable.h"
#include "maker/qelbase.h"
#include "platform/controls/grids.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"

namespace qel::Ntabed {

using Qelbase::EQELNTabedError;

// Cell state bits.
constexpr uint8_t csNotANumber = 1;
constexpr uint8_t csInvalidMask = 0x3F;  // bits 0..5: the cell shows no value
constexpr uint8_t csMarkA = 64;
constexpr uint8_t csMarkB = 128;

// Tables larger than this in one dimension are refused: the grid keeps a width per column and a
// height per row.
constexpr int32_t kMaxLines = 1 << 22;

// The text of value x for a column with decPlaces decimals (-1: scientific) and NumWidth
// numWidth: fixed point right-aligned in numWidth characters while L <= |x| <= U (U = 10^(8-d)
// - 10^-d with nine nines for d = 0, L = 10^-d) or x = 0; otherwise scientific in numWidth + 8
// characters with a two-digit exponent, every character "*" when the exponent needs three.
std::string NumberText(double x, int32_t decPlaces, int32_t numWidth);
// Whether NumberText writes x in fixed point.
bool NumberIsFixed(double x, int32_t decPlaces);

// A cell with no valid value, as clipboard text gives it (an empty field).
constexpr uint8_t csNoValue = 2;

// One cell found in clipboard text: Col and Row count from 0 (text column and line). State is
// 0 for a number, csNotANumber for "NAN" and csNoValue for an empty field.
struct TClipNumber {
    int32_t Col = 0;
    int32_t Row = 0;
    double Value = 0;
    uint8_t State = 0;
};

// The cells of a text as a spreadsheet or a text editor puts it on the clipboard. A line feed
// (alone or after a carriage return) starts the next row. A line with tabs is a spreadsheet's:
// every tab ends a field, and each field is a cell (an empty one or a word: no value; "NAN":
// no number), or the numbers in it. A line without tabs has numbers and "NAN" separated by
// anything else. A comma inside a number is a decimal mark; a sign or point without digits is
// skipped. Lines before the first number or NAN are not counted.
std::vector<TClipNumber> ExtractNumbers(const std::string& text);

// The internal clipboard of the table editors: one block of values shared by every editor of
// the process; it lives while any editor holds it.
struct TNTabClipboard {
    Matrix::TMatrix Block;
    bool HoldsData = false;
};

class TNTabEd : public TCustomGrid {
  public:
    explicit TNTabEd(TComponent* AOwner);
    ~TNTabEd() override;

    // ---- published properties ----
    int32_t GetNrCols() const;
    void SetNrCols(int32_t value);
    int32_t GetNrRows() const;
    void SetNrRows(int32_t value);
    bool GetRowAttVis() const { return FAttColShown >= 1; }
    void SetRowAttVis(bool value);  // the attribute column
    bool GetColAttVis() const { return FAttRowShown >= 1; }
    void SetColAttVis(bool value);  // the attribute row
    const std::string& GetComment() const;
    void SetComment(const std::string& value);  // control characters removed; OnChange
    int32_t GetNumWidth() const { return FNumWidth; }
    void SetNumWidth(int32_t value);  // 1..20, other values ignored; OnChangeSetup always
    TColor GetColorBackground() const { return FColorBackground; }
    void SetColorBackground(TColor value);
    TColor GetColorFixed() const { return FColorFixed; }
    void SetColorFixed(TColor value);
    TColor GetColorNormal() const { return FColorNormal; }
    void SetColorNormal(TColor value);
    TColor GetColorSelected() const { return FColorSelected; }
    void SetColorSelected(TColor value);
    TColor GetColorMarkedA() const { return FColorMarkedA; }
    void SetColorMarkedA(TColor value);
    TColor GetColorMarkedB() const { return FColorMarkedB; }
    void SetColorMarkedB(TColor value);
    TColor GetColorMarkedBoth() const { return FColorMarkedBoth; }
    void SetColorMarkedBoth(TColor value);
    int32_t GetDefColWidth() const { return GetDefaultColWidth(); }
    // Every column gets value, then the name column 80 and the attribute column its width.
    void SetDefColWidth(int32_t value);
    bool AutoAdvance = false;  // Enter moves one row down

    // ---- values, names, attributes ----
    // Passed to the table unchecked (outside it: 0, and nothing written).
    double GetElem(int32_t Col, int32_t Row) const;
    void SetElem(int32_t Col, int32_t Row, double Value);
    uint8_t GetCellState(int32_t Col, int32_t Row) const;
    // Stores the whole state byte of a cell inside the table (ignored outside) and repaints;
    // the byte is layout, not data, so OnChangeSetup fires.
    void SetCellState(int32_t Col, int32_t Row, uint8_t State);
    // Every value becomes Value; states stay; no repaint, no event.
    void Fill(double Value);
    // Names "C-n" and "R-n", decimal places 3, states 0, comment empty, values 0; no event.
    void Clear();
    std::string GetColName(int32_t Index) const;  // empty out of range
    std::string GetRowName(int32_t Index) const;
    void SetColName(int32_t Index, const std::string& Name);  // cut to 50; OnChange
    void SetRowName(int32_t Index, const std::string& Name);
    uint8_t GetColAttrib(int32_t Index) const;  // 0 out of range
    uint8_t GetRowAttrib(int32_t Index) const;
    void SetColAttrib(int32_t Index, uint8_t Value);
    void SetRowAttrib(int32_t Index, uint8_t Value);
    int8_t GetDecPlaces(int32_t Col) const;        // 0 out of range
    void SetDecPlaces(int32_t Col, int8_t Value);  // clamped to -1..8; OnChangeSetup

    // ---- size and layout ----
    // Resizes both dimensions; new columns and rows take the width, height and decimal places
    // of the former last ones. Raises EQELNTabedError for a negative size or one beyond
    // kMaxLines or the table's cell limit, leaving everything as it was.
    void Redimension(int32_t NrCols, int32_t NrRows);
    // Fits a column (-1 attribute column, 0 name column, 1.. data columns) to its texts.
    void AutoColWidth(int32_t Col, bool WithNames, int32_t Extra);
    // Col > 0 data column, 0 the name column, < 0 the attribute column (0 while hidden).
    int32_t GetColWidths(int32_t Col) const;
    void SetColWidths(int32_t Col, int32_t Width);
    bool GetSuppressPaint() const { return FSuppressPaint; }
    void SetSuppressPaint(bool Value);  // clearing it repaints

    // ---- sorting, lookup, exchange with other tables ----
    // Sorts the columns ColLo..ColHi by their values in row SortRow (SortRows: the rows
    // RowLo..RowHi by column SortCol), stable, cells without a valid value last. Only the cells
    // of the block RowLo..RowHi (ColLo..ColHi) move, with their states; WithHeaders also moves
    // the names and attributes and, for columns, the decimal places with the columns. One
    // repaint and one OnChange at the end.
    void SortCols(int32_t SortRow, bool Ascending, int32_t ColLo, int32_t RowLo, int32_t ColHi,
                  int32_t RowHi, bool WithHeaders);
    void SortRows(int32_t SortCol, bool Ascending, int32_t ColLo, int32_t RowLo, int32_t ColHi,
                  int32_t RowHi, bool WithHeaders);
    // The first column (row) named exactly Name (compared after cutting it to 50 characters);
    // 0 when none.
    int32_t FindColIndex(const std::string& Name) const;
    int32_t FindRowIndex(const std::string& Name) const;
    // Shows an outside table instead of the own one, which is freed. The editor does not own
    // it: it must outlive the editor or be replaced first, and it serves one editor at a time.
    // The grid takes its size; every column gets 3 decimal places. nullptr is ignored. A table
    // beyond kMaxLines columns or rows is refused with EQELNTabedError, here and when it grows
    // there later (from its resize hook; the grid then keeps its size).
    void AssignAnotherDataMatrix(Datatable::TDataTable* Table);
    Datatable::TDataTable* GetDataTable() const { return FTable; }
    bool GetTableAttached() const { return FTableAttached; }
    // Takes over another editor's data: size, values, states, names, attributes, comment and
    // decimal places (not its colours or layout); OnChange.
    void CopyContentsFrom(TNTabEd* Source);
    // Takes over another editor's settings: colours, NumWidth, AutoAdvance, the attribute
    // column and row, the menu masks and the grid options (not its data); repaints.
    void Assign(TPersistent* Source) override;

    // ---- notifications and table hooks ----
    void Changed();
    void ChangedSetup();
    void DataHasChanged(TObject* Sender);
    void DataHasBeenResized(TObject* Sender, int32_t OldCols, int32_t OldRows, int32_t NewCols,
                            int32_t NewRows);
    void ExchangeDuringSort(TObject* Sender, uint8_t Kind, int32_t I1, int32_t I2, int32_t I3,
                            int32_t I4);
    // Redraws the name and attribute cells of grid cell (ACol, ARow) without a full repaint.
    void HighLightSelCell(int32_t ACol, int32_t ARow);
    void NameEdKeyPress(TObject* Sender, char& Key);
    void CommentMemoKeyPress(TObject* Sender, char& Key);

    // ---- marks ----
    bool GetElemMarkedA(int32_t Col, int32_t Row) const;
    bool GetElemMarkedB(int32_t Col, int32_t Row) const;
    void SetElemMarkedA(int32_t Col, int32_t Row, bool Value);
    void SetElemMarkedB(int32_t Col, int32_t Row, bool Value);
    bool IfRowMarked(int32_t Row) const;     // any cell of the row marked A or B
    bool IfColumnMarked(int32_t Col) const;  // any cell of the column marked A or B
    void UnMarkAllElems();                   // marks only; no repaint
    void MarkAllElemsA();
    void MarkAllElemsB();

    // ---- menus ----
    int32_t GetPopupDMask() const { return FPopupDMask; }
    void SetPopupDMask(int32_t Mask);  // data-cell item i enabled when bit i - 1 is set
    int32_t GetPopupHMask() const { return FPopupHMask; }
    void SetPopupHMask(int32_t Mask);
    TPopupMenu* GetPopupD() const { return FPopupD; }
    TPopupMenu* GetPopupH() const { return FPopupH; }
    // The grid cell under the mouse at the last press.
    TGridCoord GetPopupCell() const { return FPopupCell; }
    TEdit* GetNameEditor() const { return FNameEd; }
    TMemo* GetCommentEditor() const { return FCommentMemo; }
    bool GetNameEditorOpen() const { return FNameEdOpen; }
    bool GetCommentEditorOpen() const { return FCommentOpen; }
    // The clipboard shared by all editors.
    TNTabClipboard& GetInternalClipboard() const { return *FClipboard; }

    void PopupMenuDLoadPopup(TObject* Sender);
    void PopupMenuClickMarkARange(TObject* Sender);
    void PopupMenuClickMarkAColumn(TObject* Sender);
    void PopupMenuClickMarkARow(TObject* Sender);
    void PopupMenuClickMarkAAll(TObject* Sender);
    void PopupMenuClickMarkBRange(TObject* Sender);
    void PopupMenuClickMarkBColumn(TObject* Sender);
    void PopupMenuClickMarkBRow(TObject* Sender);
    void PopupMenuClickMarkBAll(TObject* Sender);
    void PopupMenuClickUnMarkARange(TObject* Sender);
    void PopupMenuClickUnMarkAColumn(TObject* Sender);
    void PopupMenuClickUnMarkARow(TObject* Sender);
    void PopupMenuClickUnMarkAAll(TObject* Sender);
    void PopupMenuClickUnMarkBRange(TObject* Sender);
    void PopupMenuClickUnMarkBColumn(TObject* Sender);
    void PopupMenuClickUnMarkBRow(TObject* Sender);
    void PopupMenuClickUnMarkBAll(TObject* Sender);
    void PopupMenuClickUnMarkAll(TObject* Sender);  // every state byte becomes 0
    void PopupMenuClickClear(TObject* Sender);
    // Copies the values of the current block (whatever the cells' states) to the internal
    // clipboard and, as tab-separated lines ending in CR LF, to the system clipboard.
    void PopupMenuClickCopy(TObject* Sender);
    // Writes the internal clipboard's block from the current cell on, clipped to the table,
    // and selects the cells written.
    void PopupMenuClickPaste(TObject* Sender);
    // Stores the numbers of the system clipboard's text (ExtractNumbers) from the current cell
    // on, clipped to the table, and selects the cells written.
    void PopupMenuClickExtClip(TObject* Sender);
    void PopupMenuClickEdit(TObject* Sender);  // toggles goEditing
    void PopupMenuClickChangeID(TObject* Sender);
    void PopupMenuClickPrecision(TObject* Sender);

    TNotifyEvent OnChange;       // the data changed
    TNotifyEvent OnChangeSetup;  // the layout or appearance changed
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;

    void Loaded() override;
    void Paint() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

  protected:
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

  private:
    // The update lock, held while alive (released however the bulk operation ends).
    struct UpdateLock {
        explicit UpdateLock(TNTabEd& e) : ed(e) { ++ed.FUpdateLock; }
        ~UpdateLock() { --ed.FUpdateLock; }
        UpdateLock(const UpdateLock&) = delete;
        UpdateLock& operator=(const UpdateLock&) = delete;
        TNTabEd& ed;
    };
    // The table's change hook, removed while alive, so that bulk writes fire nothing per cell.
    struct ChangeHookRemoved {
        explicit ChangeHookRemoved(TNTabEd& e) : table(*e.FTable), hook(table.OnChange) {
            table.OnChange = nullptr;
        }
        ~ChangeHookRemoved() { table.OnChange = hook; }
        ChangeHookRemoved(const ChangeHookRemoved&) = delete;
        ChangeHookRemoved& operator=(const ChangeHookRemoved&) = delete;
        Datatable::TDataTable& table;
        TNotifyEvent hook;
    };
    using StateOp = uint8_t (*)(uint8_t state, uint8_t bits);
    enum class Extent : uint8_t { Range, Column, Row, All };

    using Handler = void (TNTabEd::*)(TObject*);

    void installHooks();
    void repaint();
    void checkSize(int32_t cols, int32_t rows) const;
    void followResize(int32_t oldCols, int32_t oldRows, int32_t newCols, int32_t newRows);
    void resizeDecPlaces(int32_t oldCols, int32_t newCols);
    [[noreturn]] void failWith(const char* suffix) const;
    // drawing
    std::string dataText(int32_t c, int32_t r) const;
    std::string clipText(int32_t c, int32_t r) const;
    int32_t widestNumber(TCanvas& c, int32_t Col) const;
    void drawHeaderText(TCanvas& c, const TRect& text, const std::string& s, bool highlighted);
    void drawTopLeft(TCanvas& c, const TRect& r, bool comment);
    void redrawTopLeft();
    void invertFrame();
    void frameCell(int32_t ACol, int32_t ARow);
    void unframeCell();
    // editing
    void followCursor();
    void applyNameEdit(const std::string& text);
    void openCommentEditor();
    void closeCommentEditor(bool apply);
    // marks, menus, mouse
    TMenuItem* addMenuItem(TMenuItem* parent, TComponent* owner, const std::string& name,
                           const std::string& caption, Handler handler);
    void buildMenus();
    void setMark(int32_t Col, int32_t Row, uint8_t bit, bool Value);
    void forEachCell(const TGridRect& block, StateOp op, uint8_t bits);
    TGridRect currentBlock() const;  // data indices, clipped to the table
    void changeStates(Extent extent, StateOp op, uint8_t bits);
    void showHeaderMenu(int32_t c, int32_t r);
    void dataCellPress(TMouseButton Button, int32_t X, int32_t Y);
    void fixedCellPress(TMouseButton Button, int32_t c, int32_t r);
    // block commands
    void selectFromCurrent(int32_t cols, int32_t rows);

    int32_t FAttColWidth = 32;
    int32_t FAttColShown = 1;  // k
    int32_t FAttRowShown = 0;  // m
    std::vector<int8_t> FDecPlaces;
    bool FTableAttached = false;
    int32_t FNumWidth = 1;
    bool FExchangeDecPlaces = false;
    bool FSuppressPaint = false;
    int32_t FUpdateLock = 1;  // set while the constructor runs
    TPopupMenu* FPopupD = nullptr;
    int32_t FPopupDMask = 0x7FFFFF7F;
    TPopupMenu* FPopupH = nullptr;
    int32_t FPopupHMask = 0x7FFFFFFF;
    TColor FColorBackground = clWindow;
    TColor FColorFixed = clBtnFace;
    TColor FColorNormal = 0x002000;
    TColor FColorMarkedA = 0x0000FF;
    TColor FColorMarkedB = 0xFF0000;
    TColor FColorMarkedBoth = 0xCC00BB;
    TColor FColorSelected = 0x0000FF;
    bool FNameEdOpen = false;
    TEdit* FNameEd = nullptr;
    bool FCommentOpen = false;
    TMemo* FCommentMemo = nullptr;
    TGridCoord FLastHighlighted{-1, -1};
    TGridCoord FPopupCell{-1, -1};
    TGridCoord FFramedCell{-1, -1};
    int32_t FFrames = 0;  // open menus and editors that frame FFramedCell
    std::unique_ptr<Datatable::TDataTable> FOwnTable;
    Datatable::TDataTable* FTable = nullptr;  // the own table or one attached from outside
    // The cell being edited in place and its value when the editor opened.
    TGridCoord FEditCell{-1, -1};
    double FEditOrigin = 0;
    std::shared_ptr<TNTabClipboard> FClipboard;
};

void Register();

}  // namespace qel::Ntabed
