// The table editor's marks, its two popup menus and the mouse handling that opens them.

#include <algorithm>
#include <array>

#include "gui/ntabed.h"

namespace qel::Ntabed {

namespace {

using Handler = void (TNTabEd::*)(TObject*);

// The order is the data menu's item order: caption i is item i+1, the numbering kEditItem and
// kPasteItem use; items 1 to 4 line up with the rows of kMarkHandlers and items 5 to 10 with
// kCommandHandlers.
constexpr std::array<const char*, 10> kDataCaptions = {
    "Mark as type A", "Mark as type B", "Unmark type A", "Unmark type B", "Unmark All",
    "Clear",          "Copy",           "Paste",         "Edit on/off",   "Extract from Clipboard"};
// One submenu entry per extent, in the column order of kMarkHandlers.
constexpr std::array<const char*, 4> kExtentCaptions = {"Range", "Column", "Row", "All"};
// Each prefix is joined with the 1-based extent number to name a submenu entry, so mark row 0 with
// extent 3 gives "M1It3".
constexpr std::array<const char*, 4> kSubmenuPrefixes = {"M1It", "M2It", "U1It", "U2It"};

// Items 1 to 4 of the data-cell menu: one submenu per mark command, one item per extent.
const Handler kMarkHandlers[4][4] = {
    {&TNTabEd::PopupMenuClickMarkARange, &TNTabEd::PopupMenuClickMarkAColumn,
     &TNTabEd::PopupMenuClickMarkARow, &TNTabEd::PopupMenuClickMarkAAll},
    {&TNTabEd::PopupMenuClickMarkBRange, &TNTabEd::PopupMenuClickMarkBColumn,
     &TNTabEd::PopupMenuClickMarkBRow, &TNTabEd::PopupMenuClickMarkBAll},
    {&TNTabEd::PopupMenuClickUnMarkARange, &TNTabEd::PopupMenuClickUnMarkAColumn,
     &TNTabEd::PopupMenuClickUnMarkARow, &TNTabEd::PopupMenuClickUnMarkAAll},
    {&TNTabEd::PopupMenuClickUnMarkBRange, &TNTabEd::PopupMenuClickUnMarkBColumn,
     &TNTabEd::PopupMenuClickUnMarkBRow, &TNTabEd::PopupMenuClickUnMarkBAll}};
// Items 5 to 10.
const Handler kCommandHandlers[6] = {
    &TNTabEd::PopupMenuClickUnMarkAll, &TNTabEd::PopupMenuClickClear,
    &TNTabEd::PopupMenuClickCopy,      &TNTabEd::PopupMenuClickPaste,
    &TNTabEd::PopupMenuClickEdit,      &TNTabEd::PopupMenuClickExtClip};

// Both are 1-based item numbers; callers subtract 1 before GetItem.
constexpr int kEditItem = 9;  // "Edit on/off"
constexpr int kPasteItem = 8;

// Both fit StateOp, so forEachCell and changeStates can either set or clear the given bits with
// one loop.
uint8_t orBits(uint8_t state, uint8_t bits) { return state | bits; }
// The cast keeps the inverted mask to 8 bits, since ~ works on an int.
uint8_t clearBits(uint8_t state, uint8_t bits) { return state & static_cast<uint8_t>(~bits); }

// The pictures beside "Edit on/off": a check mark to switch editing on, a cross to switch it off.
void drawGlyph(TBitmap& b, bool check) {
    b.SetWidth(16);
    b.SetHeight(16);
    TCanvas& c = *b.GetCanvas();
    c.GetBrush()->SetColor(clMenu);
    c.FillRect(Rect(0, 0, 16, 16));
    c.GetPen()->SetWidth(2);
    c.GetPen()->SetColor(check ? clGreen : clMaroon);
    if (check) {
        c.MoveTo(3, 8);
        c.LineTo(6, 12);
        c.LineTo(13, 3);
    } else {
        c.MoveTo(3, 3);
        c.LineTo(13, 13);
        c.MoveTo(13, 3);
        c.LineTo(3, 13);
    }
}

}  // namespace

// The item is owned by owner and added under parent. A null handler leaves OnClick empty, as for
// the four mark entries that only open submenus. Returning the item lets buildMenus hang submenu
// entries under it.
TMenuItem* TNTabEd::addMenuItem(TMenuItem* parent, TComponent* owner, const std::string& name,
                                const std::string& caption, Handler handler) {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    if (handler) item->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    parent->Add(item);
    return item;
}

// FPopupD and FPopupH are created here; SetPopupDMask, SetPopupHMask and the mouse handlers reach
// them through these pointers.
void TNTabEd::buildMenus() {
    FPopupD = new TPopupMenu(this);
    FPopupD->SetName("PopupDTAction");
    FPopupD->OnPopup = [this](TObject* s) { PopupMenuDLoadPopup(s); };
    // Items 1 to 4 get four extent entries each, so the mark commands run only from the submenus;
    // items 5 to 10 run their handler directly.
    for (int i = 0; i < 10; ++i) {
        const Handler h = i < 4 ? nullptr : kCommandHandlers[i - 4];
        TMenuItem* item = addMenuItem(FPopupD->GetItems(), FPopupD, "DIt" + std::to_string(i + 1),
                                      kDataCaptions[static_cast<size_t>(i)], h);
        // Bit i of FPopupDMask enables item i+1; a mask of 0x3F0, for example, enables items 5 to
        // 10. Items 1 to 4 are left as created here.
        if (i >= 4) item->SetEnabled((FPopupDMask >> i) & 1);
        if (i >= 4) continue;
        for (int j = 0; j < 4; ++j)
            addMenuItem(item, FPopupD,
                        kSubmenuPrefixes[static_cast<size_t>(i)] + std::to_string(j + 1),
                        kExtentCaptions[static_cast<size_t>(j)], kMarkHandlers[i][j]);
    }
    // The header menu has two items, whose enabled state fixedCellPress sets again before each
    // showing.
    FPopupH = new TPopupMenu(this);
    FPopupH->SetName("PopupHTAction");
    addMenuItem(FPopupH->GetItems(), FPopupH, "HIt1", "Edit Identifier",
                &TNTabEd::PopupMenuClickChangeID);
    addMenuItem(FPopupH->GetItems(), FPopupH, "HIt2", "Change Precision",
                &TNTabEd::PopupMenuClickPrecision);
}

// Unlike buildMenus, this applies bit i to every one of the ten items, the submenu parents
// included.
void TNTabEd::SetPopupDMask(int32_t Mask) {
    FPopupDMask = Mask;
    for (int i = 0; i < 10; ++i) FPopupD->GetItems()->GetItem(i)->SetEnabled((Mask >> i) & 1);
    ChangedSetup();
}

// Bits 0 and 1 cover the two header items; fixedCellPress overwrites both before it shows the
// menu.
void TNTabEd::SetPopupHMask(int32_t Mask) {
    FPopupHMask = Mask;
    for (int i = 0; i < 2; ++i) FPopupH->GetItems()->GetItem(i)->SetEnabled((Mask >> i) & 1);
    ChangedSetup();
}

void TNTabEd::PopupMenuDLoadPopup(TObject*) {
    // Paste is switched on whenever the internal clipboard holds data, whatever the mask says, and
    // is never switched off here.
    if (FClipboard->HoldsData) FPopupD->GetItems()->GetItem(kPasteItem - 1)->SetEnabled(true);
}

// ---- marks ----

bool TNTabEd::GetElemMarkedA(int32_t Col, int32_t Row) const {
    return FTable->GetCellState(Col, Row) & csMarkA;
}

bool TNTabEd::GetElemMarkedB(int32_t Col, int32_t Row) const {
    return FTable->GetCellState(Col, Row) & csMarkB;
}

// A cell outside the matrix is left alone, but the grid is still repainted and ChangedSetup still
// runs.
void TNTabEd::setMark(int32_t Col, int32_t Row, uint8_t bit, bool Value) {
    if (FTable->GetMatrix().InRange(Col, Row)) {
        const uint8_t s = FTable->GetCellState(Col, Row);
        FTable->SetCellState(Col, Row, Value ? orBits(s, bit) : clearBits(s, bit));
    }
    repaint();
    ChangedSetup();
}

void TNTabEd::SetElemMarkedA(int32_t Col, int32_t Row, bool Value) {
    setMark(Col, Row, csMarkA, Value);
}

void TNTabEd::SetElemMarkedB(int32_t Col, int32_t Row, bool Value) {
    setMark(Col, Row, csMarkB, Value);
}

// ORing the states of every cell in the row gives one byte whose mark bits tell whether any cell
// holds mark A or B; a row outside 1 to GetNrRows() counts as unmarked.
bool TNTabEd::IfRowMarked(int32_t Row) const {
    if (Row < 1 || Row > GetNrRows()) return false;
    uint8_t all = 0;
    for (int32_t c = 1; c <= GetNrCols(); ++c) all |= FTable->GetCellState(c, Row);
    return all & (csMarkA | csMarkB);
}

bool TNTabEd::IfColumnMarked(int32_t Col) const {
    if (Col < 1 || Col > GetNrCols()) return false;
    uint8_t all = 0;
    for (int32_t r = 1; r <= GetNrRows(); ++r) all |= FTable->GetCellState(Col, r);
    return all & (csMarkA | csMarkB);
}

// The bounds are inclusive table coordinates; a block with Left above Right or Top above Bottom
// changes nothing.
void TNTabEd::forEachCell(const TGridRect& block, StateOp op, uint8_t bits) {
    for (int32_t r = block.Top; r <= block.Bottom; ++r)
        for (int32_t c = block.Left; c <= block.Right; ++c)
            FTable->SetCellState(c, r, op(FTable->GetCellState(c, r), bits));
}

// Only the two mark bits are cleared; every other state bit of each cell stays.
void TNTabEd::UnMarkAllElems() {
    forEachCell(TGridRect{1, 1, GetNrCols(), GetNrRows()}, clearBits, csMarkA | csMarkB);
    ChangedSetup();
}

void TNTabEd::MarkAllElemsA() {
    forEachCell(TGridRect{1, 1, GetNrCols(), GetNrRows()}, orBits, csMarkA);
    ChangedSetup();
}

void TNTabEd::MarkAllElemsB() {
    forEachCell(TGridRect{1, 1, GetNrCols(), GetNrRows()}, orBits, csMarkB);
    ChangedSetup();
}

// The selection is shifted from grid to table coordinates by the shown attribute column and row,
// then clamped to the table. With one attribute column and row shown, grid columns 2 to 5 in a
// 3-column table give columns 1 to 3; a selection of header cells alone can give Left above Right,
// an empty block.
TGridRect TNTabEd::currentBlock() const {
    const TGridRect sel = GetSelection();
    const int32_t k = FAttColShown, m = FAttRowShown;
    return TGridRect{std::max(sel.Left - k, 1), std::max(sel.Top - m, 1),
                     std::min(sel.Right - k, GetNrCols()), std::min(sel.Bottom - m, GetNrRows())};
}

// The selection sets which columns and rows take part; the extent then widens it to whole columns,
// whole rows or the whole table.
void TNTabEd::changeStates(Extent extent, StateOp op, uint8_t bits) {
    {
        UpdateLock lock(*this);
        TGridRect block = currentBlock();
        // Column extent: the selected columns across every row.
        if (extent == Extent::Column || extent == Extent::All)
            block.Top = 1, block.Bottom = GetNrRows();
        // Row extent: the selected rows across every column; together with the Column step this
        // makes All.
        if (extent == Extent::Row || extent == Extent::All)
            block.Left = 1, block.Right = GetNrCols();
        forEachCell(block, op, bits);
    }
    // The repaint runs only after the lock's scope has closed.
    repaint();
    ChangedSetup();
}

void TNTabEd::PopupMenuClickMarkARange(TObject*) { changeStates(Extent::Range, orBits, csMarkA); }
void TNTabEd::PopupMenuClickMarkAColumn(TObject*) { changeStates(Extent::Column, orBits, csMarkA); }
void TNTabEd::PopupMenuClickMarkARow(TObject*) { changeStates(Extent::Row, orBits, csMarkA); }
void TNTabEd::PopupMenuClickMarkAAll(TObject*) { changeStates(Extent::All, orBits, csMarkA); }
void TNTabEd::PopupMenuClickMarkBRange(TObject*) { changeStates(Extent::Range, orBits, csMarkB); }
void TNTabEd::PopupMenuClickMarkBColumn(TObject*) { changeStates(Extent::Column, orBits, csMarkB); }
void TNTabEd::PopupMenuClickMarkBRow(TObject*) { changeStates(Extent::Row, orBits, csMarkB); }
void TNTabEd::PopupMenuClickMarkBAll(TObject*) { changeStates(Extent::All, orBits, csMarkB); }
void TNTabEd::PopupMenuClickUnMarkARange(TObject*) {
    changeStates(Extent::Range, clearBits, csMarkA);
}
void TNTabEd::PopupMenuClickUnMarkAColumn(TObject*) {
    changeStates(Extent::Column, clearBits, csMarkA);
}
void TNTabEd::PopupMenuClickUnMarkARow(TObject*) { changeStates(Extent::Row, clearBits, csMarkA); }
void TNTabEd::PopupMenuClickUnMarkAAll(TObject*) { changeStates(Extent::All, clearBits, csMarkA); }
void TNTabEd::PopupMenuClickUnMarkBRange(TObject*) {
    changeStates(Extent::Range, clearBits, csMarkB);
}
void TNTabEd::PopupMenuClickUnMarkBColumn(TObject*) {
    changeStates(Extent::Column, clearBits, csMarkB);
}
void TNTabEd::PopupMenuClickUnMarkBRow(TObject*) { changeStates(Extent::Row, clearBits, csMarkB); }
void TNTabEd::PopupMenuClickUnMarkBAll(TObject*) { changeStates(Extent::All, clearBits, csMarkB); }

// SetAllCellStates(0) resets every state bit, so besides both marks it also drops the not-a-number
// and invalid bits, unlike UnMarkAllElems.
void TNTabEd::PopupMenuClickUnMarkAll(TObject*) {
    FTable->SetAllCellStates(0);
    repaint();
    ChangedSetup();
}

// dataCellPress reads this same option to choose the caption and glyph of the Edit item.
void TNTabEd::PopupMenuClickEdit(TObject*) {
    TGridOptions o = GetOptions();
    if (o.Contains(goEditing))
        o.Exclude(goEditing);
    else
        o.Include(goEditing);
    SetOptions(o);
    ChangedSetup();
}

void TNTabEd::PopupMenuClickPrecision(TObject*) {
    const int32_t d = FPopupCell.X - FAttColShown;
    if (d < 1 || d > GetNrCols()) return;
    // Each call steps one place down and wraps from -1 back to 8: 8, 7, ..., 0, -1, 8. At -1
    // NumberIsFixed always fails, so the column shows exponent form.
    int32_t places = GetDecPlaces(d) - 1;
    if (places < -1) places = 8;
    SetDecPlaces(d, static_cast<int8_t>(places));
    // The menu opens again, so that the user can step on until the column looks right.
    showHeaderMenu(FPopupCell.X, FPopupCell.Y);
    ChangedSetup();
}

// ---- mouse ----

void TNTabEd::showHeaderMenu(int32_t c, int32_t r) {
    // The frame goes up before the menu shows and is released after it.
    const TRect rect = CellRect(c, r);
    frameCell(c, r);
    const TPoint at = ClientToScreen(Point(rect.Left + 20, rect.Top + 20));
    FPopupH->SetPopupComponent(this);
    FPopupH->Popup(at.X, at.Y);
    // Pending messages are processed before unframeCell, so a frameCell they cause, such as from
    // the name editor, is counted first and the frame stays until that one is undone.
    Application->ProcessMessages();
    unframeCell();
}

void TNTabEd::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    // While the comment editor is open the grid still handles the press, but only a press on the
    // top-left cell acts, closing the editor without keeping its text.
    if (FCommentOpen) {
        TCustomGrid::MouseDown(Button, Shift, X, Y);
        FPopupCell = MouseCoord(X, Y);
        if (FPopupCell == TGridCoord{0, 0}) closeCommentEditor(false);
        return;
    }
    // While the name editor is open, presses on the grid are ignored entirely, the base handler
    // included.
    if (FNameEdOpen) return;
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    // Presses outside the drawn cells are dropped after the base handler has run.
    if (!(X > 0 && X < GetGridWidth() && Y > 0 && Y < GetGridHeight())) return;
    FPopupCell = MouseCoord(X, Y);
    const int32_t c = FPopupCell.X, r = FPopupCell.Y, k = FAttColShown, m = FAttRowShown;
    if (c < 0 || r < 0) return;
    // Columns up to k and rows up to m hold names and attributes; only cells past both are data
    // cells.
    if (c > k && r > m)
        dataCellPress(Button, X, Y);
    else
        fixedCellPress(Button, c, r);
}

void TNTabEd::dataCellPress(TMouseButton Button, int32_t X, int32_t Y) {
    if (Button == mbRight && !GetPopupMenu()) {
        // Caption and glyph follow the current editing option: with editing on, the entry reads
        // Disable Editing beside a cross.
        TMenuItem* edit = FPopupD->GetItems()->GetItem(kEditItem - 1);
        const bool editing = GetOptions().Contains(goEditing);
        edit->SetCaption(editing ? "Disable Editing" : "Enable Editing");
        TBitmap glyph;
        drawGlyph(glyph, !editing);
        edit->SetBitmap(&glyph);
        const TPoint at = ClientToScreen(Point(X + 10, Y - 20));
        FPopupD->SetPopupComponent(this);
        FPopupD->Popup(at.X, at.Y);
    } else if (Button == mbLeft) {
        // The previous headers are redrawn first; the base handler has already moved the
        // selection, so they come out plain before the new current cell's headers are highlighted.
        if (FLastHighlighted.X > -1 || FLastHighlighted.Y > -1)
            HighLightSelCell(FLastHighlighted.X, FLastHighlighted.Y);
        FLastHighlighted = FPopupCell;
        HighLightSelCell(FPopupCell.X, FPopupCell.Y);
        redrawTopLeft();
    }
}

void TNTabEd::fixedCellPress(TMouseButton Button, int32_t c, int32_t r) {
    if (Button != mbRight) return;
    // A right press on the top-left cell opens the comment editor instead of a menu.
    if (c == 0 && r == 0) return openCommentEditor();
    // The label cells lying within both the attribute columns and the attribute rows get no menu,
    // nor does any header while a PopupMenu is assigned.
    if ((c > FAttColShown || r > FAttRowShown) && !GetPopupMenu()) {
        FPopupH->GetItems()->GetItem(0)->SetEnabled(true);
        // Change Precision acts on a column, so it is offered only on column headers.
        FPopupH->GetItems()->GetItem(1)->SetEnabled(c > FAttColShown);
        showHeaderMenu(c, r);
    }
}

}  // namespace qel::Ntabed
