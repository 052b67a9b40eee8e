/*
 * Shows InspectorRows in a panel: a selector combo box above a two-column draw grid with a scroll
 * bar beside it, plus one value editor placed over the current row's value cell. That editor is a
 * text field, a drop-down list or a "..." button. Every change goes through rows_: commit calls
 * SetValue for the path in editPath_, runDialog calls Edit, and a click on a name cell expands or
 * collapses. Each of these is followed by Refresh, which rebuilds the rows, refills the selector
 * and places the editor again. filling_ is raised while the panel itself sets its controls, so the
 * events they raise are not taken as user input.
 */
#include "tools/qeldesigner/inspector_window.h"

#include "platform/backend/inputcodes.h"

namespace qeldesigner {

using namespace qel;

namespace {
// Pixel sizes; each nesting level shifts a row's name right by kIndent.
constexpr int32_t kSelectorHeight = 22, kRowHeight = 18, kIndent = 10;
// Background of the name column for rows that are not current.
constexpr TColor kNameColor = 0x00F0F0F0;

// "Meter1: TMeter" -> "Meter1".
std::string componentNameOf(const std::string& entry) { return entry.substr(0, entry.find(':')); }
}  // namespace

InspectorPanel::InspectorPanel(TComponent* owner, DesignDocument& document)
    : TCustomControl(owner), rows_(document) {
    selector_ = new TComboBox(this);
    selector_->SetParent(this);
    selector_->SetStyle(csDropDownList);
    selector_->OnSelect = [this](TObject*) {
        // The summary entry of a multiple selection names no component.
        const int32_t firstComponent = summaryShown_ ? 1 : 0;
        // Ignores changes fillSelector makes and the summary entry; any other entry selects the
        // component named before its colon.
        if (!filling_ && selector_->GetItemIndex() >= firstComponent)
            rows_.SelectComponent(componentNameOf(selector_->GetText()));
    };
    grid_ = new TDrawGrid(this);
    grid_->SetParent(this);
    grid_->SetColCount(2);
    grid_->SetFixedCols(0);
    grid_->SetFixedRows(0);
    // Without fixed rows the first row is a property row like the others.
    grid_->SetTopRow(0);
    grid_->SetRow(0);
    grid_->SetDefaultRowHeight(kRowHeight);
    grid_->SetOptions({goVertLine, goHorzLine, goColSizing, goRowSelect});
    // All painting is done by drawCell from rows_; the grid holds no cell text of its own.
    grid_->OnDrawCell = [this](TObject*, int32_t c, int32_t r, const TRect& rect,
                               TGridDrawState s) { drawCell(c, r, rect, s); };
    grid_->OnSelectCell = [this](TObject*, int32_t, int32_t, bool&) {
        // Repaints so the name column's highlight follows the current row, except while the panel
        // moves the row itself.
        if (!filling_) grid_->Invalidate();
    };
    // A click places the editor on the newly current row.
    grid_->OnClick = [this](TObject*) { placeEditor(); };
    grid_->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
        gridMouseDown(x, y);
    };
    // Scrolling moves the editor along with its cell and keeps the scroll bar in step with the top
    // row.
    grid_->OnTopLeftChanged = [this](TObject*) {
        placeEditor();
        syncScrollBar();
    };
    scrollBar_ = new TScrollBar(this);
    scrollBar_->SetParent(this);
    scrollBar_->OnChange = [this](TObject*) {
        // Guarded so that syncScrollBar setting the position does not scroll the grid in turn.
        if (!filling_) grid_->SetTopRow(scrollBar_->GetPosition());
    };

    // The value editors are parented to the grid, so CellRect's coordinates place them directly.
    edit_ = new TEdit(grid_);
    edit_->SetParent(grid_);
    edit_->SetBorderStyle(bsNone);
    edit_->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
        // Enter commits, and the key is zeroed so nothing else handles it.
        if (key == VK_RETURN) {
            key = 0;
            commit(edit_->GetText());
        } else if (key == VK_ESCAPE) {
            key = 0;
            // Escape throws away the typed text by placing the editor again, which refills it from
            // the row's value.
            placeEditor();
        }
    };
    // What was typed counts when the field loses the focus too, not only on Enter.
    edit_->OnExit = [this](TObject*) {
        // Skipped while the field is hidden, so focus changes after placeEditor hid it commit
        // nothing.
        if (!filling_ && edit_->GetVisible()) commit(edit_->GetText());
    };
    list_ = new TComboBox(grid_);
    list_->SetParent(grid_);
    list_->OnSelect = [this](TObject*) {
        // Picking from the list commits at once.
        if (!filling_) commit(list_->GetText());
    };
    list_->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
        // Enter commits whatever text the list holds.
        if (key != VK_RETURN) return;
        key = 0;
        commit(list_->GetText());
    };
    dialog_ = new TSpeedButton(grid_);
    dialog_->SetParent(grid_);
    dialog_->SetCaption("...");
    dialog_->OnClick = [this](TObject*) { runDialog(); };
    // Fills rows, selector and grid once all children exist; sizes follow in SetBounds.
    Refresh();
}

void InspectorPanel::Refresh() {
    // The current row is kept by path, since its index shifts when rows above it expand, collapse
    // or disappear.
    const std::string current = CurrentPath();
    rows_.Refresh();
    filling_ = true;
    fillSelector();
    // At least one grid row is kept even with no property rows; drawCell only fills such a row's
    // background.
    grid_->SetRowCount(std::max<int32_t>(1, static_cast<int32_t>(rows_.Rows().size())));
    filling_ = false;
    keepRowsInView();
    // When the old path is gone or there was none, the grid keeps its row index and the editor is
    // placed for whatever row is there now.
    if (current.empty() || !SelectRow(current)) placeEditor();
    syncScrollBar();
    grid_->Invalidate();
}

void InspectorPanel::fillSelector() {
    std::vector<std::string> entries = rows_.ComponentList();
    const std::string summary = rows_.SelectionSummary();
    // A multiple selection has no one entry of its own: it shows how many are selected.
    summaryShown_ = !summary.empty();
    // With three components selected the entries become "3 components", then the form and each
    // named component, and index 0 is chosen.
    if (summaryShown_) entries.insert(entries.begin(), summary);
    TStrings& items = *selector_->GetItems();
    items.Clear();
    for (const std::string& e : entries) items.Add(e);
    const auto* nameRow = rows_.Find("Name");
    // With no summary, the entry whose name matches the Name row's value is chosen, or -1 when
    // none matches.
    int32_t index = summaryShown_ ? 0 : -1;
    for (size_t i = 0; i < entries.size() && !summaryShown_; ++i)
        if (nameRow && componentNameOf(entries[i]) == nameRow->value)
            index = static_cast<int32_t>(i);
    selector_->SetItemIndex(index);
}

// Paths compare exactly here, unlike InspectorRows::Find; filling_ keeps OnSelectCell from
// repainting while the row moves.
bool InspectorPanel::SelectRow(const std::string& path) {
    const auto& rows = rows_.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].path == path) {
            filling_ = true;
            grid_->SetRow(static_cast<int32_t>(i));
            filling_ = false;
            placeEditor();
            return true;
        }
    return false;
}

std::string InspectorPanel::CurrentPath() const {
    const int32_t row = grid_->GetRow();
    const auto& rows = rows_.Rows();
    // Empty when the grid's row lies outside the rows, such as the one blank row kept when there
    // are none.
    return row >= 0 && row < static_cast<int32_t>(rows.size()) ? rows[row].path : std::string();
}

// Column 0 draws the name indented by depth, with a sign for sub-objects; column 1 draws the
// value, grey for read-only rows and blank for mixed ones.
void InspectorPanel::drawCell(int32_t col, int32_t row, const TRect& rect, TGridDrawState) {
    TCanvas& c = *grid_->GetCanvas();
    const auto& rows = rows_.Rows();
    const bool current = row == grid_->GetRow();
    c.GetBrush()->SetColor(col == 0 ? (current ? clHighlight : kNameColor) : clWindow);
    c.FillRect(rect);
    if (row >= static_cast<int32_t>(rows.size())) return;
    const InspectorRow& r = rows[row];
    c.GetFont()->SetColor(col == 0 && current ? clHighlightText : clWindowText);
    // A clear brush draws text over the filled background; solid is restored at the end.
    c.GetBrush()->SetStyle(bsClear);
    if (col == 0) {
        // Example: depth 2 puts the sign at rect.Left + 22 and the name one indent further, which
        // leaves room for the sign.
        const int32_t x = rect.Left + 2 + r.depth * kIndent;
        if (r.kind == RowKind::SubProperties) c.TextOut(x, rect.Top + 1, r.expanded ? "-" : "+");
        c.TextOut(x + kIndent, rect.Top + 1, r.name);
    } else {
        if (r.kind == RowKind::ReadOnly) c.GetFont()->SetColor(clGrayText);
        c.TextOut(rect.Left + 2, rect.Top + 1, r.mixed ? "" : r.value);
    }
    c.GetBrush()->SetStyle(bsSolid);
}

void InspectorPanel::gridMouseDown(int32_t x, int32_t y) {
    const TGridCoord cell = grid_->MouseCoord(x, y);
    const auto& rows = rows_.Rows();
    if (cell.Y < 0 || cell.Y >= static_cast<int32_t>(rows.size())) return;
    const InspectorRow& r = rows[cell.Y];
    // Only a press in the name column of a SubProperties row toggles expansion.
    if (cell.X == 0 && r.kind == RowKind::SubProperties) {
        rows_.SetExpanded(r.path, !r.expanded);
        // SetExpanded already rebuilt the rows; this Refresh brings grid row count, selector and
        // editor in line with them.
        Refresh();
    }
}

void InspectorPanel::placeEditor() {
    // Every value editor is hidden first, so at most one shows, and editPath_ stays empty unless
    // one is placed.
    editPath_.clear();
    edit_->SetVisible(false);
    list_->SetVisible(false);
    dialog_->SetVisible(false);
    const std::string path = CurrentPath();
    const InspectorRow* row = rows_.Find(path);
    if (!row || row->kind == RowKind::ReadOnly) return;
    TRect cell = grid_->CellRect(1, grid_->GetRow());
    if (cell.IsEmpty()) return;
    // The button takes a square as high as the cell at its right edge, and the rest of the width
    // goes to the text field or list.
    if (hasDialog(*row)) {
        dialog_->SetBounds(cell.Right - cell.Height(), cell.Top, cell.Height(), cell.Height());
        dialog_->SetVisible(true);
        cell.Right -= cell.Height();
    }
    // A sub-object is edited in its own rows (and its dialog), not typed in.
    if (row->kind == RowKind::SubProperties) return;
    // filling_ keeps the list's OnSelect from committing the value set here.
    filling_ = true;
    if (row->hasValueList) {
        TStrings& items = *list_->GetItems();
        items.Clear();
        for (const std::string& v : rows_.Values(path)) items.Add(v);
        // The text is set as well as the index, so a value missing from the choices (IndexOf gives
        // -1) still shows.
        list_->SetText(row->value);
        editPath_ = path;
        list_->SetItemIndex(items.IndexOf(row->value));
        // The list reaches one pixel above and one below the cell.
        list_->SetBounds(cell.Left, cell.Top - 1, cell.Width(), cell.Height() + 2);
        list_->SetVisible(true);
    } else {
        edit_->SetText(row->value);
        editPath_ = path;
        edit_->SetBounds(cell.Left + 1, cell.Top + 1, cell.Width() - 1, cell.Height() - 1);
        edit_->SetVisible(true);
    }
    filling_ = false;
}

bool InspectorPanel::hasDialog(const InspectorRow& row) const {
    // Dialog rows always get the button; SubProperties rows get it only when the first component's
    // editor also reports paDialog, which kindOf ranks lower.
    if (row.kind == RowKind::Dialog) return true;
    // Sub-objects such as fonts expand and have a dialog besides.
    if (row.kind != RowKind::SubProperties) return false;
    const auto editor = rows_.EditorFor(row.path);
    return editor && editor->GetAttributes().Contains(paDialog);
}

void InspectorPanel::commit(const std::string& value) {
    // The row the editor was opened on: the current row may have moved on already when the
    // text field loses the focus to a click on another row.
    const std::string path = editPath_;
    if (path.empty()) return;
    const InspectorRow* row = rows_.Find(path);
    // An unchanged value on a row that is not mixed is not sent, so leaving the field does not
    // make a change; on a mixed row the same text still goes to every component.
    if (row && row->value == value && !row->mixed) return;
    // A refusal and a success both reach OnMessage.
    report(rows_.SetValue(path, value));
    Refresh();
}

void InspectorPanel::runDialog() {
    // Runs the dialog of the current row; the button only shows on rows hasDialog accepts.
    const std::string path = CurrentPath();
    if (path.empty()) return;
    report(rows_.Edit(path));
    Refresh();
}

void InspectorPanel::report(const std::optional<std::string>& problem) {
    // A success clears what an earlier refusal said.
    if (OnMessage) OnMessage(problem.value_or(""));
}

void InspectorPanel::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    layout();
}

void InspectorPanel::layout() {
    // Does nothing before the constructor has created the grid.
    if (!grid_) return;
    selector_->SetBounds(0, 0, GetWidth(), kSelectorHeight);
    const int32_t top = kSelectorHeight + 2, height = std::max(0, GetHeight() - top);
    const int32_t gridWidth = std::max(0, GetWidth() - TScrollBar::DefaultWidth);
    grid_->SetBounds(0, top, gridWidth, height);
    scrollBar_->SetBounds(gridWidth, top, TScrollBar::DefaultWidth, height);
    // Names take nine twentieths of the grid width, at least 40 pixels: a 400-pixel grid gives 180
    // for names and 216 for values.
    const int32_t nameWidth = std::max(40, gridWidth * 9 / 20);
    grid_->SetColWidths(0, nameWidth);
    grid_->SetColWidths(1, std::max(40, gridWidth - nameWidth - 4));
    grid_->SetLeftCol(0);
    keepRowsInView();
    placeEditor();
    syncScrollBar();
}

void InspectorPanel::keepRowsInView() {
    // Rows scrolled away while the grid was small come back when it has room for them.
    const int32_t lastTop = std::max(0, grid_->GetRowCount() - grid_->GetVisibleRowCount());
    if (grid_->GetTopRow() > lastTop) grid_->SetTopRow(lastTop);
}

void InspectorPanel::syncScrollBar() {
    if (!scrollBar_) return;
    // The earlier flag is restored rather than cleared, because this runs both inside and outside
    // filling.
    const bool wasFilling = filling_;
    filling_ = true;
    // The range is the row count and the page the rows in view, at least 1.
    scrollBar_->SetParams(grid_->GetRowCount(), std::max(1, grid_->GetVisibleRowCount()));
    scrollBar_->SetPosition(grid_->GetTopRow());
    filling_ = wasFilling;
}

}  // namespace qeldesigner
