#pragma once
// Grids: cells in columns and rows, fixed (heading) columns and rows at the top and left, the
// current cell and a selected rectangle, scrolling by TopRow and LeftCol, column sizing by
// dragging a heading border, and an in-place editor.
//
// Geometry: columns and rows count from 0; every cell is followed by a grid line of
// GridLineWidth pixels (to its right and below it), so column c starts at the sum of the widths
// and lines of the columns shown before it. The fixed columns and rows always show; the others
// show from LeftCol and TopRow on. CellRect gives a cell's rectangle without its lines.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/stdctrls.h"

namespace qel {

enum TGridOption : uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateFlag : uint8_t { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;

struct TGridCoord {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Columns Left..Right and rows Top..Bottom, inclusive.
struct TGridRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

enum TGridScrollBars : uint8_t { gsNone, gsHorizontal, gsVertical, gsBoth };

class TCustomGrid;

// The editor a grid shows over its current cell.
class TInplaceEdit : public TCustomEdit {
  public:
    explicit TInplaceEdit(TCustomGrid& grid);
    // Shows the cell's text without reporting it back to the grid as an edit.
    void LoadText(const std::string& text);

  protected:
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Change() override;

  private:
    friend class TCustomGrid;
    TCustomGrid& FGrid;
    bool FLoading = false;
};

class TCustomGrid : public TCustomControl {
  public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    // The row or column index shown after i (-1: the first shown): the fixed ones, then those
    // from the first scrolled-in one on.
    static int32_t NextShown(int32_t i, int32_t fixed, int32_t first) {
        ++i;
        return i >= fixed && i < first ? first : i;
    }

    int32_t GetColCount() const { return static_cast<int32_t>(FColWidths.size()); }
    void SetColCount(int32_t value);
    int32_t GetRowCount() const { return static_cast<int32_t>(FRowHeights.size()); }
    void SetRowCount(int32_t value);
    int32_t GetFixedCols() const { return FFixedCols; }
    void SetFixedCols(int32_t value);  // kept below ColCount
    int32_t GetFixedRows() const { return FFixedRows; }
    void SetFixedRows(int32_t value);
    int32_t GetDefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int32_t value);  // every column gets it
    int32_t GetDefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int32_t value);    // every row gets it
    int32_t GetColWidths(int32_t index) const;  // 0 out of range
    void SetColWidths(int32_t index, int32_t value);
    int32_t GetRowHeights(int32_t index) const;
    void SetRowHeights(int32_t index, int32_t value);
    int32_t GetGridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int32_t value);
    TGridOptions GetOptions() const { return FOptions; }
    void SetOptions(TGridOptions value);
    TColor GetFixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    bool DefaultDrawing = true;
    TGridScrollBars ScrollBars = gsBoth;

    // The current cell; moving it asks SelectCell and keeps it in view.
    int32_t GetCol() const { return FCurrent.X; }
    void SetCol(int32_t value) { MoveCurrent(value, FCurrent.Y, false); }
    int32_t GetRow() const { return FCurrent.Y; }
    void SetRow(int32_t value) { MoveCurrent(FCurrent.X, value, false); }
    TGridRect GetSelection() const;
    // Sets the selection; its Left/Top corner becomes the current cell (not asked, not
    // scrolled to).
    void SetSelection(const TGridRect& value);
    int32_t GetTopRow() const { return FTopLeft.Y; }
    void SetTopRow(int32_t value);
    int32_t GetLeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int32_t value);
    // The largest TopRow and LeftCol that still fill the client area with cells.
    int32_t MaxTopRow() const;
    int32_t MaxLeftCol() const;
    // Cells that fit completely after the fixed ones.
    int32_t GetVisibleColCount() const;
    int32_t GetVisibleRowCount() const;
    // Where the shown cells (with their lines) end, within the client area.
    int32_t GetGridWidth() const;
    int32_t GetGridHeight() const;

    // The rectangle of a cell that shows; an empty rectangle for one that does not.
    TRect CellRect(int32_t ACol, int32_t ARow) const;
    // The cell at a client point; -1 for a coordinate outside the shown cells.
    TGridCoord MouseCoord(int32_t X, int32_t Y) const;
    void MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const;

    bool GetEditorMode() const { return FEditor && FEditor->GetVisible(); }
    void SetEditorMode(bool value);
    TInplaceEdit* GetInplaceEditor() const { return FEditor; }
    void InvalidateCell(int32_t ACol, int32_t ARow);

    TNotifyEvent OnTopLeftChanged;

    void Paint() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    bool WantsDialogKey(uint16_t key) const override;

  protected:
    // Draws one cell; the canvas is clipped to the cell and prepared (fixed, selected and
    // normal cells get their colours) and, with DefaultDrawing, already filled.
    virtual void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect,
                          TGridDrawState AState) = 0;
    // Whether the current cell may move to (ACol, ARow).
    virtual bool SelectCell(int32_t ACol, int32_t ARow);
    virtual std::string GetEditText(int32_t ACol, int32_t ARow);
    // The in-place editor's text after every change of it.
    virtual void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value);
    virtual bool CanEditShow() const;
    virtual void ColWidthsChanged() { Invalidate(); }
    virtual void RowHeightsChanged() { Invalidate(); }
    virtual void TopLeftChanged();
    virtual void SizeChanged(int32_t OldColCount, int32_t OldRowCount) {}

    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    // The wheel scrolls WheelScrollLines rows a notch (with Shift, or tilted: one column),
    // never past where the last row or column shows in full.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseHWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;

    // Moves the current cell to (ACol, ARow) when SelectCell agrees; extend keeps the
    // selection's anchor (range selection).
    void MoveCurrent(int32_t ACol, int32_t ARow, bool extend);
    void ShowEditor();
    void HideEditor();
    void ShowEditorChar(char ch);
    void UpdateEditor();

    friend class TInplaceEdit;

  private:
    static constexpr int32_t kSizingMargin = 2;
    int32_t ColStart(int32_t col) const;  // x of a shown column, -1 when it does not show
    int32_t RowStart(int32_t row) const;
    int32_t ColumnBorderAt(int32_t X, int32_t Y) const;
    void ScrollInView(int32_t ACol, int32_t ARow);
    void WheelScroll(int32_t rows, int32_t cols);
    void ClampTopLeft();
    void PrepareCanvas(int32_t ACol, int32_t ARow, TGridDrawState state);
    void PaintCell(TCanvas& c, int32_t col, int32_t row, const TRect& r, TGridDrawState state);

    std::vector<int32_t> FColWidths, FRowHeights;
    int32_t FFixedCols = 1, FFixedRows = 1;
    int32_t FDefaultColWidth = 64, FDefaultRowHeight = 24;
    int32_t FGridLineWidth = 1;
    TGridOptions FOptions = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                             goRangeSelect};
    TColor FFixedColor = clBtnFace;
    TGridCoord FCurrent{1, 1}, FAnchor{1, 1}, FTopLeft{1, 1};
    TInplaceEdit* FEditor = nullptr;
    bool FSelecting = false;
    int32_t FSizingCol = -1, FSizingStart = 0;
};

using TDrawCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow,
                                          const TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect)>;
using TGetEditEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, std::string& Value)>;
using TSetEditEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, const std::string& Value)>;

// A grid whose cells the application draws (OnDrawCell) and edits (OnGetEditText,
// OnSetEditText).
class TCustomDrawGrid : public TCustomGrid {
  public:
    using TCustomGrid::TCustomGrid;
    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;

  protected:
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int32_t ACol, int32_t ARow) override;
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
};

class TDrawGrid : public TCustomDrawGrid {
  public:
    using TCustomDrawGrid::TCustomDrawGrid;
};

// A grid that keeps a text per cell and draws it.
class TStringGrid : public TDrawGrid {
  public:
    using TDrawGrid::TDrawGrid;
    const std::string& GetCells(int32_t ACol, int32_t ARow) const;  // empty outside the grid
    void SetCells(int32_t ACol, int32_t ARow, const std::string& Value);

  protected:
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;

  private:
    std::vector<std::vector<std::string>> FCells;  // [row][col], grown on demand
};

}  // namespace qel
