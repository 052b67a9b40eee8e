// The table editor's model and geometry: construction, the table and its hooks, names,
// attributes, decimal places, resizing, the attribute column and row, column widths, sorting and
// the exchange with other tables, and the published properties.

#include "gui/ntabed.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/designintf.h"
#include "platform/core/store.h"
#include "platform/core/typinfo.h"

namespace qel::Ntabed {

namespace {

constexpr int32_t kNameColWidth = 80;
constexpr int8_t kDefaultDecPlaces = 3;

// The clipboard lives as long as any editor holds it; the registry itself owns nothing.
std::shared_ptr<TNTabClipboard> sharedClipboard() {
    // The registry holds the clipboard only weakly. When the last editor that holds the clipboard
    // is destroyed, it is freed, lock() then returns null, and the next editor to be built creates
    // a new one.
    static std::weak_ptr<TNTabClipboard> registry;
    std::shared_ptr<TNTabClipboard> clip = registry.lock();
    if (!clip) {
        clip = std::make_shared<TNTabClipboard>();
        registry = clip;
    }
    return clip;
}

// The setters and the lookups cut names the same way. A name longer than MaxNameLength therefore
// still finds the entry stored under its cut form; shorter names pass through whole.
std::string cutName(const std::string& name) {
    return name.substr(0, Datatable::TDataTable::MaxNameLength);
}

}  // namespace

// Two fixed columns match the defaults of FAttColShown = 1 and FAttRowShown = 0: grid column 0
// holds the row names and grid column 1 holds the attributes.
TNTabEd::TNTabEd(TComponent* AOwner) : TCustomGrid(AOwner) {
    SetFixedCols(2);
    // At design time no name editor or comment memo is created, so FNameEd and FCommentMemo stay
    // nullptr there.
    if (!GetComponentState().Contains(csDesigning)) {
        FNameEd = new TEdit(this);
        FNameEd->SetVisible(false);
        FNameEd->SetParent(this);
        FNameEd->OnKeyPress = [this](TObject* s, char& key) { NameEdKeyPress(s, key); };
        FCommentMemo = new TMemo(this);
        FCommentMemo->SetVisible(false);
        FCommentMemo->SetParent(this);
        FCommentMemo->OnKeyPress = [this](TObject* s, char& key) { CommentMemoKeyPress(s, key); };
    }
    TCustomGrid::SetColWidths(1, FAttColWidth);
    TCustomGrid::SetColWidths(0, kNameColWidth);
    // A new editor starts with an empty internal clipboard, shared with every other editor.
    FClipboard = sharedClipboard();
    // Each editor shares this one clipboard object, so a block copied in one editor is also
    // emptied when another editor is built.
    FClipboard->Block = Matrix::TMatrix();
    FClipboard->HoldsData = false;
    // The own table takes the grid's size without its fixed parts: two fixed columns and one fixed
    // row. For example, a 5 × 5 grid gives a table of 3 columns and 4 rows.
    FOwnTable = std::make_unique<Datatable::TDataTable>(GetColCount() - 2, GetRowCount() - 1);
    FTable = FOwnTable.get();
    FDecPlaces.assign(static_cast<size_t>(FTable->GetNrOfColumns()), kDefaultDecPlaces);
    installHooks();
    buildMenus();
    TCustomGrid::SetFixedColor(FColorFixed);
    SetColor(FColorBackground);
    // FUpdateLock starts at 1 (see the header), which keeps repaint and Paint from drawing during
    // construction; only here does the editor become drawable.
    FUpdateLock = 0;
}

// Only an attached outside table outlives the editor, and its hooks capture this, so they are
// cleared. The own table goes with FOwnTable.
TNTabEd::~TNTabEd() {
    if (FTableAttached) {
        FTable->OnChange = nullptr;
        FTable->OnResize = nullptr;
        FTable->OnSortExchange = nullptr;
    }
}

void TNTabEd::installHooks() {
    // Each lambda replaces whatever handler the table had and captures this, which is why the
    // destructor and AssignAnotherDataMatrix clear the hooks again.
    FTable->OnChange = [this](TObject* s) { DataHasChanged(s); };
    FTable->OnResize = [this](TObject* s, int32_t oc, int32_t orr, int32_t nc, int32_t nr) {
        DataHasBeenResized(s, oc, orr, nc, nr);
    };
    FTable->OnSortExchange = [this](TObject* s, uint8_t kind, int32_t a, int32_t b, int32_t c,
                                    int32_t d) { ExchangeDuringSort(s, kind, a, b, c, d); };
}

void TNTabEd::repaint() {
    // While an UpdateLock is held, bulk operations call repaint freely; the caller repaints once
    // after the lock is released.
    if (FUpdateLock > 0 || FSuppressPaint) return;
    Repaint();
}

void TNTabEd::Paint() {
    if (FUpdateLock > 0 || FSuppressPaint) return;
    TCustomGrid::Paint();
    // The cell frame is inverted on top of the freshly painted cells only while a menu or editor
    // holds it open, as counted by FFrames.
    if (FFrames > 0) invertFrame();
}

void TNTabEd::failWith(const char* suffix) const {
    // Every size and memory error carries the component's name, for example "Component "Grid1":
    // invalid table size". The call never returns, so checkSize stops its caller.
    throw EQELNTabedError("Component \"" + GetName() + "\"" + suffix);
}

void TNTabEd::Loaded() {
    TCustomGrid::Loaded();
    // After streaming, the first data cell is taken as highlighted; it sits at grid column k + 1
    // and grid row m + 1, past the name and attribute cells.
    FLastHighlighted = {FAttColShown + 1, FAttRowShown + 1};
}

// ---- notifications and hooks ----

void TNTabEd::Changed() {
    if (OnChange) OnChange(this);
}

void TNTabEd::ChangedSetup() {
    // The selection's top-left grid cell is recorded before the event fires, so a handler that
    // calls HighLightSelCell sees the current position.
    FLastHighlighted = {GetSelection().Left, GetSelection().Top};
    if (OnChangeSetup) OnChangeSetup(this);
}

void TNTabEd::DataHasChanged(TObject*) {
    Changed();
    repaint();
}

void TNTabEd::DataHasBeenResized(TObject*, int32_t OldCols, int32_t OldRows, int32_t NewCols,
                                 int32_t NewRows) {
    // The table calls this after it has resized itself, and the grid then follows. An UpdateLock
    // held by the caller swallows the repaint on the next line.
    followResize(OldCols, OldRows, NewCols, NewRows);
    repaint();
}

void TNTabEd::ExchangeDuringSort(TObject*, uint8_t Kind, int32_t I1, int32_t I2, int32_t, int32_t) {
    const int32_t n = static_cast<int32_t>(FDecPlaces.size());
    // Only kind-1 exchanges move decimal places, and only while SortCols runs with headers. I1 and
    // I2 are 1-based data columns, and pairs outside 1..FDecPlaces.size() are ignored.
    if (Kind != 1 || !FExchangeDecPlaces || I1 < 1 || I2 < 1 || I1 > n || I2 > n) return;
    std::swap(FDecPlaces[static_cast<size_t>(I1 - 1)], FDecPlaces[static_cast<size_t>(I2 - 1)]);
}

// ---- values, names, attributes ----

double TNTabEd::GetElem(int32_t Col, int32_t Row) const { return FTable->GetElem(Col, Row); }
void TNTabEd::SetElem(int32_t Col, int32_t Row, double Value) { FTable->SetElem(Col, Row, Value); }
uint8_t TNTabEd::GetCellState(int32_t Col, int32_t Row) const {
    return FTable->GetCellState(Col, Row);
}

void TNTabEd::SetCellState(int32_t Col, int32_t Row, uint8_t State) {
    // The state byte is layout rather than data. It is stored only inside the matrix; the repaint
    // comes first, and then OnChangeSetup fires rather than OnChange.
    if (!FTable->GetMatrix().InRange(Col, Row)) return;
    FTable->SetCellState(Col, Row, State);
    repaint();
    ChangedSetup();
}

void TNTabEd::Fill(double Value) { FTable->GetMatrix().Fill(Value); }

void TNTabEd::Clear() {
    // Names are rebuilt as "C-1".."C-n" and "R-1".."R-n". None of these steps calls Changed or
    // repaint here.
    for (int32_t c = 1; c <= GetNrCols(); ++c) FTable->SetColName(c, "C-" + std::to_string(c));
    for (int32_t r = 1; r <= GetNrRows(); ++r) FTable->SetRowName(r, "R-" + std::to_string(r));
    std::fill(FDecPlaces.begin(), FDecPlaces.end(), kDefaultDecPlaces);
    FTable->SetAllCellStates(0);
    FTable->SetFComment("");
    FTable->GetMatrix().Fill(0);
}

int32_t TNTabEd::GetNrCols() const { return FTable->GetNrOfColumns(); }
int32_t TNTabEd::GetNrRows() const { return FTable->GetNrOfRows(); }

std::string TNTabEd::GetColName(int32_t Index) const {
    return Index >= 1 && Index <= GetNrCols() ? FTable->GetColName(Index) : std::string();
}

std::string TNTabEd::GetRowName(int32_t Index) const {
    return Index >= 1 && Index <= GetNrRows() ? FTable->GetRowName(Index) : std::string();
}

// An index outside 1..GetNrCols() changes nothing and fires no event.
void TNTabEd::SetColName(int32_t Index, const std::string& Name) {
    if (Index < 1 || Index > GetNrCols()) return;
    FTable->SetColName(Index, cutName(Name));
    Changed();
    repaint();
}

void TNTabEd::SetRowName(int32_t Index, const std::string& Name) {
    if (Index < 1 || Index > GetNrRows()) return;
    FTable->SetRowName(Index, cutName(Name));
    Changed();
    repaint();
}

uint8_t TNTabEd::GetColAttrib(int32_t Index) const {
    return Index >= 1 && Index <= GetNrCols() ? FTable->GetColAttrib(Index) : 0;
}

uint8_t TNTabEd::GetRowAttrib(int32_t Index) const {
    return Index >= 1 && Index <= GetNrRows() ? FTable->GetRowAttrib(Index) : 0;
}

// Unlike the name setters, the attribute setters repaint before firing OnChange.
void TNTabEd::SetColAttrib(int32_t Index, uint8_t Value) {
    if (Index < 1 || Index > GetNrCols()) return;
    FTable->SetColAttrib(Index, Value);
    repaint();
    Changed();
}

void TNTabEd::SetRowAttrib(int32_t Index, uint8_t Value) {
    if (Index < 1 || Index > GetNrRows()) return;
    FTable->SetRowAttrib(Index, Value);
    repaint();
    Changed();
}

int8_t TNTabEd::GetDecPlaces(int32_t Col) const {
    return Col >= 1 && Col <= static_cast<int32_t>(FDecPlaces.size())
               ? FDecPlaces[static_cast<size_t>(Col - 1)]
               : 0;
}

// Out-of-range values are pulled to the nearest limit: 12 becomes 8 and -5 becomes -1, which is
// scientific notation.
void TNTabEd::SetDecPlaces(int32_t Col, int8_t Value) {
    if (Col < 1 || Col > static_cast<int32_t>(FDecPlaces.size())) return;
    FDecPlaces[static_cast<size_t>(Col - 1)] = std::clamp<int8_t>(Value, -1, 8);
    repaint();
    ChangedSetup();
}

const std::string& TNTabEd::GetComment() const { return FTable->GetComment(); }

void TNTabEd::SetComment(const std::string& value) {
    // Only bytes below 32 are dropped, so "a\tb\r\n" becomes "ab". Bytes of 128 and above survive
    // through the unsigned cast. Nothing is repainted.
    std::string kept;
    for (char ch : value)
        if (static_cast<unsigned char>(ch) >= 32) kept += ch;
    FTable->SetFComment(kept);
    Changed();
}

// ---- appearance ----

void TNTabEd::SetNumWidth(int32_t value) {
    // Values outside 1..20, such as 0 or 21, are not stored, yet ChangedSetup still fires for
    // them.
    if (value >= 1 && value <= 20 && StoreChanged(FNumWidth, value)) repaint();
    ChangedSetup();
}

void TNTabEd::SetColorBackground(TColor value) {
    // The field and the grid's own colour are both set, and OnChangeSetup fires even when the
    // colour is unchanged.
    FColorBackground = value;
    SetColor(value);
    ChangedSetup();
}

void TNTabEd::SetColorFixed(TColor value) {
    FColorFixed = value;
    SetFixedColor(value);
    ChangedSetup();
}

void TNTabEd::SetColorNormal(TColor value) {
    // Each colour setter repaints only when StoreChanged reports a new value, but OnChangeSetup
    // fires on every call.
    if (StoreChanged(FColorNormal, value)) repaint();
    ChangedSetup();
}
void TNTabEd::SetColorSelected(TColor value) {
    if (StoreChanged(FColorSelected, value)) repaint();
    ChangedSetup();
}
void TNTabEd::SetColorMarkedA(TColor value) {
    if (StoreChanged(FColorMarkedA, value)) repaint();
    ChangedSetup();
}
void TNTabEd::SetColorMarkedB(TColor value) {
    if (StoreChanged(FColorMarkedB, value)) repaint();
    ChangedSetup();
}
void TNTabEd::SetColorMarkedBoth(TColor value) {
    if (StoreChanged(FColorMarkedBoth, value)) repaint();
    ChangedSetup();
}

void TNTabEd::SetSuppressPaint(bool Value) {
    // Setting the flag does nothing more, because the next repaint or Paint simply returns;
    // clearing it draws the table once.
    if (!StoreChanged(FSuppressPaint, Value)) return;
    if (!Value) repaint();
}

// ---- size and layout ----

void TNTabEd::SetNrCols(int32_t value) { Redimension(value, GetNrRows()); }
// The other dimension is kept as it is, so either property alone goes through the full Redimension
// check.
void TNTabEd::SetNrRows(int32_t value) { Redimension(GetNrCols(), value); }

void TNTabEd::checkSize(int32_t cols, int32_t rows) const {
    if (cols < 0 || rows < 0) failWith(": invalid table size");
    // The product is formed in 64 bits because two sizes near kMaxLines, 2^22 each, multiply to
    // 2^44, which would overflow int32.
    if (cols > kMaxLines || rows > kMaxLines ||
        int64_t{cols} * int64_t{rows} > Matrix::TMatrix::MaxCells)
        failWith(": not enough memory on heap");
}

void TNTabEd::Redimension(int32_t NrCols, int32_t NrRows) {
    // The size is checked before the table is touched, so an exception leaves the table, the grid
    // and the decimal places unchanged.
    checkSize(NrCols, NrRows);
    {
        UpdateLock lock(*this);
        // The lock keeps the resize hook's repaint from drawing a half-updated grid; after
        // release, ChangedSetup and one repaint follow.
        FTable->Resize(NrCols, NrRows);  // the resize hook follows with the grid
    }
    ChangedSetup();
    repaint();
}

// New columns and rows take the size of the former last ones (the default size when the grid
// had none but fixed ones).
void TNTabEd::followResize(int32_t oldCols, int32_t oldRows, int32_t newCols, int32_t newRows) {
    // The check runs again here because an attached outside table can resize itself and reach this
    // code only through its hook.
    checkSize(newCols, newRows);
    const int32_t k = FAttColShown, m = FAttRowShown;
    // The last column is measured before SetColCount moves it. For example, with k = 1 and 3 data
    // columns, grid column 4 is the last; growing to 5 columns gives grid columns 5 and 6 its
    // width. With oldCols = 0 the last grid column is a fixed one, so the default width is used.
    const int32_t lastWidth =
        oldCols > 0 ? TCustomGrid::GetColWidths(GetColCount() - 1) : GetDefaultColWidth();
    const int32_t lastHeight =
        oldRows > 0 ? GetRowHeights(GetRowCount() - 1) : GetDefaultRowHeight();
    // The grid has one name column, k attribute columns and the data columns; the row count
    // likewise has one name row, m attribute rows and the data rows.
    SetColCount(newCols + k + 1);
    SetFixedCols(k + 1);
    for (int32_t c = oldCols + 1; c <= newCols; ++c) TCustomGrid::SetColWidths(c + k, lastWidth);
    SetRowCount(newRows + m + 1);
    SetFixedRows(m + 1);
    for (int32_t r = oldRows + 1; r <= newRows; ++r) SetRowHeights(r + m, lastHeight);
    resizeDecPlaces(oldCols, newCols);
}

void TNTabEd::resizeDecPlaces(int32_t oldCols, int32_t newCols) {
    // New columns copy the former last column's decimal places, or 3 when there was none.
    // Shrinking drops entries from the end, so FDecPlaces keeps one entry per data column.
    const int8_t last = oldCols >= 1 && oldCols <= static_cast<int32_t>(FDecPlaces.size())
                            ? FDecPlaces[static_cast<size_t>(oldCols - 1)]
                            : kDefaultDecPlaces;
    try {
        FDecPlaces.resize(static_cast<size_t>(newCols), last);
    } catch (const std::bad_alloc&) {
        // A failed allocation is reported as the same EQELNTabedError as an oversized table.
        failWith(": not enough memory on heap");
    }
}

void TNTabEd::SetRowAttVis(bool value) {
    if (value == GetRowAttVis()) return;
    TGridRect sel = GetSelection();
    const int32_t left = GetLeftCol();
    {
        UpdateLock lock(*this);
        // This value is the last grid column while the attribute column is hidden, and the last
        // data column's grid index minus one while it is shown.
        const int32_t last = GetNrCols() + 1;  // the last grid column while hidden
        if (value) {
            FAttColShown = 1;
            SetColCount(GetNrCols() + 2);
            SetFixedCols(2);
            // The widths are shifted rightwards starting from the end so none is overwritten
            // before it is copied. With 3 data columns, 4 takes 3, 3 takes 2 and 2 takes 1; then
            // column 1 gets FAttColWidth, the width last stored through SetColWidths(-1, …) or 32.
            for (int32_t i = last + 1; i >= 2; --i)
                TCustomGrid::SetColWidths(i, TCustomGrid::GetColWidths(i - 1));
            TCustomGrid::SetColWidths(1, FAttColWidth);
        } else {
            SetFixedCols(1);
            FAttColShown = 0;
            // Hiding shifts the widths left in ascending order and only then drops the final grid
            // column, whose width has already moved.
            for (int32_t i = 1; i <= last - 1; ++i)
                TCustomGrid::SetColWidths(i, TCustomGrid::GetColWidths(i + 1));
            SetColCount(GetNrCols() + 1);
        }
        // The same data cells stay selected, and the same data column first in view.
        const int32_t shift = value ? 1 : -1;
        sel.Left += shift;
        sel.Right += shift;
        SetSelection(sel);
        SetLeftCol(left + shift);
    }
    ChangedSetup();
    repaint();
}

void TNTabEd::SetColAttVis(bool value) {
    if (value == GetColAttVis()) return;
    TGridRect sel = GetSelection();
    const int32_t top = GetTopRow();
    {
        UpdateLock lock(*this);
        const int32_t last = GetNrRows() + 1;
        if (value) {
            FAttRowShown = 1;
            SetRowCount(GetNrRows() + 2);
            SetFixedRows(2);
            for (int32_t i = last + 1; i >= 2; --i) SetRowHeights(i, GetRowHeights(i - 1));
            // The attribute row takes the height of the name row, as no separate height is stored
            // for it.
            SetRowHeights(1, GetRowHeights(0));
        } else {
            SetFixedRows(1);
            FAttRowShown = 0;
            for (int32_t i = 1; i <= last - 1; ++i) SetRowHeights(i, GetRowHeights(i + 1));
            SetRowCount(GetNrRows() + 1);
        }
        const int32_t shift = value ? 1 : -1;
        sel.Top += shift;
        sel.Bottom += shift;
        SetSelection(sel);
        SetTopRow(top + shift);
    }
    ChangedSetup();
    repaint();
}

int32_t TNTabEd::GetColWidths(int32_t Col) const {
    // Data column c sits at grid column c + k. With the attribute column shown, data column 1 is
    // grid column 2.
    if (Col > 0) return TCustomGrid::GetColWidths(Col + FAttColShown);
    if (Col == 0) return TCustomGrid::GetColWidths(0);
    return FAttColShown ? TCustomGrid::GetColWidths(1) : 0;
}

void TNTabEd::SetColWidths(int32_t Col, int32_t Width) {
    // A data column beyond the table, or a negative index while the attribute column is hidden,
    // changes no width. OnChangeSetup fires in every case.
    if (Col > 0 && Col <= GetNrCols()) {
        TCustomGrid::SetColWidths(Col + FAttColShown, Width);
    } else if (Col == 0) {
        TCustomGrid::SetColWidths(0, Width);
    } else if (Col < 0 && FAttColShown) {
        TCustomGrid::SetColWidths(1, Width);
        FAttColWidth = Width;
    }
    ChangedSetup();
}

void TNTabEd::SetDefColWidth(int32_t value) {
    SetDefaultColWidth(value);
    // The name column and the attribute column are set back after the default width, so only the
    // data columns take the new value.
    TCustomGrid::SetColWidths(0, kNameColWidth);
    if (FAttColShown) TCustomGrid::SetColWidths(1, FAttColWidth);
    ChangedSetup();
}

void TNTabEd::AutoColWidth(int32_t Col, bool WithNames, int32_t Extra) {
    TCanvas& c = *GetCanvas();
    // The canvas takes the grid's font so that measured widths match the drawn text.
    c.GetFont()->Assign(GetFont());
    int32_t w = 0;
    if (Col == -1) {
        // "255" is the widest attribute byte, and "999:9999" stands for the column:row text of the
        // top-left cell.
        w = c.TextWidth(WithNames ? "Attrib" : "255");
    } else if (Col == 0) {
        w = c.TextWidth("999:9999");
        for (int32_t r = 1; r <= GetNrRows(); ++r)
            w = std::max(w, c.TextWidth(FTable->GetRowName(r)));
    } else if (Col >= 1 && Col <= GetNrCols()) {
        if (WithNames) w = c.TextWidth(FTable->GetColName(Col));
        w = std::max(w, c.TextWidth(std::to_string(FTable->GetColAttrib(Col))));
        w = std::max(w, widestNumber(c, Col));
    }
    // Eight pixels of margin plus Extra are added, with a floor of 4: w = 40 with Extra 0 gives
    // 48, and w = 10 with Extra -20 gives 4.
    SetColWidths(Col, std::max(w + 8 + Extra, 4));
    FLastHighlighted = {GetSelection().Left, GetSelection().Top};
}

namespace {

// Whether a text's width is the sum of its characters' and all digits are equally wide (as in
// the usual fonts, whose figures are tabular), with a blank no wider than a digit.
bool digitsAreTabular(TCanvas& c) {
    // If any check fails, widestNumber falls back to measuring every value one by one.
    const int32_t digit = c.TextWidth("0");
    for (char ch = '1'; ch <= '9'; ++ch)
        if (c.TextWidth(std::string(1, ch)) != digit) return false;
    return c.TextWidth("0123456789") == 10 * digit && c.TextWidth(" ") <= digit &&
           c.TextWidth("-0.0") == c.TextWidth("-") + c.TextWidth(".") + 2 * digit;
}

}  // namespace

// With tabular digits the widest fixed-point text of either sign is that of the value of the
// greatest magnitude (rounding never shortens a greater number), so only those two are written
// and measured; the other values are, one by one.
int32_t TNTabEd::widestNumber(TCanvas& c, int32_t Col) const {
    const int8_t d = GetDecPlaces(Col);
    const Matrix::TMatrix& m = FTable->GetMatrix();
    // Texts are padded to FNumWidth, so the blank-versus-digit width check matters. Each value is
    // measured whatever its cell state.
    const auto width = [&](double x) { return c.TextWidth(NumberText(x, d, FNumWidth)); };
    const bool tabular = digitsAreTabular(c);
    int32_t w = 0;
    bool seen[2] = {false, false};
    double greatest[2] = {0, 0};  // positive, negative
    for (int32_t r = 1; r <= GetNrRows(); ++r) {
        const double x = m.GetVal(Col, r);
        if (!tabular || !std::isfinite(x) || !NumberIsFixed(x, d)) {
            w = std::max(w, width(x));
            continue;
        }
        // Each sign is tracked apart because the minus adds width. With 0 decimals, 5 gives "5"
        // but -1 gives "-1", which is wider despite the smaller magnitude. signbit counts -0.0 as
        // negative.
        const int sign = std::signbit(x) ? 1 : 0;
        if (!seen[sign] || std::fabs(x) > std::fabs(greatest[sign])) greatest[sign] = x;
        seen[sign] = true;
    }
    for (int sign = 0; sign < 2; ++sign)
        if (seen[sign]) w = std::max(w, width(greatest[sign]));
    return w;
}

// ---- sorting, lookup, exchange ----

void TNTabEd::SortCols(int32_t SortRow, bool Ascending, int32_t ColLo, int32_t RowLo, int32_t ColHi,
                       int32_t RowHi, bool WithHeaders) {
    {
        UpdateLock lock(*this);
        // The flag lets ExchangeDuringSort move decimal places only during this sort and only with
        // headers. It is cleared on the error path too, so later kind-1 exchanges outside a sort
        // leave them alone.
        FExchangeDecPlaces = WithHeaders;
        try {
            FTable->SortCols(SortRow, Ascending, ColLo, RowLo, ColHi, RowHi, WithHeaders);
        } catch (...) {
            FExchangeDecPlaces = false;
            throw;
        }
        FExchangeDecPlaces = false;
    }
    repaint();
}

void TNTabEd::SortRows(int32_t SortCol, bool Ascending, int32_t ColLo, int32_t RowLo, int32_t ColHi,
                       int32_t RowHi, bool WithHeaders) {
    {
        UpdateLock lock(*this);
        // Row sorts never touch decimal places, since those are held per column.
        FTable->SortRows(SortCol, Ascending, ColLo, RowLo, ColHi, RowHi, WithHeaders);
    }
    repaint();
}

int32_t TNTabEd::FindColIndex(const std::string& Name) const {
    const std::string name = cutName(Name);
    // The lookup is linear and returns the first match; 0 signals a miss because data indices
    // start at 1.
    for (int32_t c = 1; c <= GetNrCols(); ++c)
        if (FTable->GetColName(c) == name) return c;
    return 0;
}

int32_t TNTabEd::FindRowIndex(const std::string& Name) const {
    const std::string name = cutName(Name);
    for (int32_t r = 1; r <= GetNrRows(); ++r)
        if (FTable->GetRowName(r) == name) return r;
    return 0;
}

void TNTabEd::AssignAnotherDataMatrix(Datatable::TDataTable* Table) {
    // A null table or the current one is ignored, and the size is checked before anything is
    // switched.
    if (!Table || Table == FTable) return;
    checkSize(Table->GetNrOfColumns(), Table->GetNrOfRows());
    {
        UpdateLock lock(*this);
        // The old size is read from the current table so that followResize can move the grid from
        // it to the new table's size.
        const int32_t oldCols = GetNrCols(), oldRows = GetNrRows();
        if (FTableAttached) {
            FTable->OnChange = nullptr;
            FTable->OnResize = nullptr;
            FTable->OnSortExchange = nullptr;
        }
        FTable = Table;
        FTableAttached = true;
        // The own table is freed here and is never recreated, so from now on FTableAttached stays
        // true and the destructor clears the hooks.
        FOwnTable.reset();
        installHooks();
        followResize(oldCols, oldRows, Table->GetNrOfColumns(), Table->GetNrOfRows());
        // This overwrites whatever followResize copied into new columns, so every column ends with
        // 3.
        FDecPlaces.assign(FDecPlaces.size(), kDefaultDecPlaces);
    }
    ChangedSetup();
    repaint();
}

void TNTabEd::CopyContentsFrom(TNTabEd* Source) {
    if (!Source || Source == this) return;
    {
        UpdateLock lock(*this);
        // The lock keeps the hooks' repaints from drawing, but OnChange still runs through
        // DataHasChanged.
        FTable->Assign(Source->FTable);  // the hooks follow the size and fire OnChange
        // The decimal places are copied after the table so their count matches the source's column
        // count.
        FDecPlaces = Source->FDecPlaces;
    }
    repaint();
}

void TNTabEd::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TNTabEd*>(Source);
    if (!s) return TCustomGrid::Assign(Source);
    {
        UpdateLock lock(*this);
        // These colours are copied without their setters, so they fire no event. Background and
        // fixed colour go through their setters because the grid must apply them.
        FColorNormal = s->FColorNormal;
        FColorSelected = s->FColorSelected;
        FColorMarkedA = s->FColorMarkedA;
        FColorMarkedB = s->FColorMarkedB;
        FColorMarkedBoth = s->FColorMarkedBoth;
        SetColorBackground(s->FColorBackground);
        SetColorFixed(s->FColorFixed);
        FNumWidth = s->FNumWidth;
        AutoAdvance = s->AutoAdvance;
        // These setters do nothing when the visibility is already equal. Otherwise each one fires
        // OnChangeSetup, and the lock defers its repaint to the single one below.
        SetRowAttVis(s->GetRowAttVis());
        SetColAttVis(s->GetColAttVis());
        SetPopupDMask(s->FPopupDMask);
        SetPopupHMask(s->FPopupHMask);
        SetOptions(s->GetOptions());
    }
    repaint();
}

// The component is registered on the "QEL-Gui" page.
void Register() { RegisterComponents<TNTabEd>("QEL-Gui"); }

// ---- published properties ----

namespace {

using E = TNTabEd;

// Registration runs during static initialisation through this constant's initialiser. Streaming
// NrOfColumns or NrOfRows goes through Redimension and so resizes the table.
const bool ntabedPublished = PublishClass<E, TCustomGrid>("TNTabEd", [](auto& p) {
    p.Publish("DefaultRowHeight", "Options", "Font", "ParentFont", "PopupMenu", "Align", "Visible",
              "OnMouseDown", "OnClick", "OnDblClick", "OnKeyDown", "OnKeyPress", "OnKeyUp");
    p.Prop("NrOfColumns", &E::GetNrCols, &E::SetNrCols);
    p.Prop("NrOfRows", &E::GetNrRows, &E::SetNrRows);
    p.Prop("AttribRowVisible", &E::GetRowAttVis, &E::SetRowAttVis);
    p.Prop("AttribColVisible", &E::GetColAttVis, &E::SetColAttVis);
    p.Prop("Comment", &E::GetComment, &E::SetComment);
    p.Prop("NumWidth", &E::GetNumWidth, &E::SetNumWidth);
    p.Color("ColorBackground", &E::GetColorBackground, &E::SetColorBackground);
    p.Color("ColorFixed", &E::GetColorFixed, &E::SetColorFixed);
    p.Color("ColorNormal", &E::GetColorNormal, &E::SetColorNormal);
    p.Color("ColorSelected", &E::GetColorSelected, &E::SetColorSelected);
    p.Color("ColorMarkedA", &E::GetColorMarkedA, &E::SetColorMarkedA);
    p.Color("ColorMarkedB", &E::GetColorMarkedB, &E::SetColorMarkedB);
    p.Color("ColorMarkedBoth", &E::GetColorMarkedBoth, &E::SetColorMarkedBoth);
    p.Prop("DefaultColWidth", &E::GetDefColWidth, &E::SetDefColWidth);
    // AutoAdvance is a plain field, so it is published by member pointer for both reading and
    // writing.
    p.Prop("AutoAdvance", &E::AutoAdvance, &E::AutoAdvance);
    p.Event("OnChange", &E::OnChange);
    p.Event("OnChangeSetup", &E::OnChangeSetup);
    p.Event("OnGetEditText", &E::OnGetEditText);
    p.Event("OnSetEditText", &E::OnSetEditText);
});

}  // namespace

}  // namespace qel::Ntabed
