// The report list's model: counts, column attributes, cells, row operations, Assign and the
// notifications.

#include "gui/replist.h"

#include <algorithm>
#include <new>

#include "gui/replist_internal.h"
#include "maker/filesys.h"
#include "maker/math1.h"
#include "maker/stringl.h"
#include "platform/controls/designintf.h"

namespace qel::Replist {

namespace detail {

// Reads a whole number from the 1-based position pos, after skipping blanks. A pos outside
// 1..length gives 0. For "rix3" and pos 4 the scan starts at "3". A tab at the scan position also
// gives 0.
int32_t ScanInteger(const std::string& text, int32_t pos) {
    const int32_t len = static_cast<int32_t>(text.size());
    // The range check comes first, so the text[pos - 1] reads below never go past the string. For
    // example, "rix" with pos 4 returns 0 here.
    if (pos < 1 || pos > len) return 0;
    while (pos < len && text[pos - 1] == ' ') ++pos;
    // Unlike the math scanner, column formats do not take a tab for a blank.
    return text[pos - 1] == '\t' ? 0 : Math1::ScanDecimal(text, pos);
}

// Only text is lowered, so every caller must pass word in lower case, as "rix" and "$pwd$" are.
bool ContainsNoCase(const std::string& text, const std::string& word) {
    return LowerCase(text).find(word) != std::string::npos;
}

// Computes the default a column format gives for one row. The width n is read from the fourth
// character. With row 7, "rix3" gives Math1::Decimal(7, 3) for kind i, Math1::Hex(7, 3) for h, and
// strff(7, 1, 3) for e and f. For kind s, "$pwd$8" passes 8 to Filesys::InventPassword. Any other
// kind or parameter comes back as written, so a d format returns its parameter text.
std::string ParameterValue(char kind, const std::string& parameter, int32_t row) {
    const bool number = kind == 'e' || kind == 'f' || kind == 'h' || kind == 'i';
    if (number && ContainsNoCase(parameter, "rix")) {
        const int32_t n = ScanInteger(parameter, 4);
        if (kind == 'h') return Math1::Hex(row, n);
        if (kind == 'i') return Math1::Decimal(row, n);
        return Stringl::strff(row, 1, n);
    }
    if (kind == 's' && ContainsNoCase(parameter, "$pwd$")) {
        return Filesys::InventPassword(ScanInteger(parameter, 6));
    }
    return parameter;
}

}  // namespace detail

namespace {

// Truncates to at most max bytes and returns shorter strings as they are.
std::string cut(const std::string& s, int32_t max) {
    return s.size() > static_cast<size_t>(max) ? s.substr(0, static_cast<size_t>(max)) : s;
}

}  // namespace

// Maps a tag to its XML text. Any value past xmlInvalid falls back to "invalidtag", so the table
// is never indexed out of range.
const char* RepListXmlTagText(TRepListXmlTag tag) {
    static const char* const texts[] = {"numcols",       "numrows",      "colname",
                                        "checkedcolumn", "columnformat", "cell",
                                        "comment",       "/replist",     "invalidtag"};
    return tag <= xmlInvalid ? texts[tag] : texts[xmlInvalid];
}

// Only the name differs from Column's defaults; column 3 becomes "C-3". All other attributes keep
// the struct's initial values.
TReportListView::Column TReportListView::NewColumn(int32_t col) {
    Column c;
    c.name = "C-" + IntToStr(col);
    return c;
}

// The paint lock stays closed during set-up, so no partial state is drawn, and it opens only after
// the storage is hooked. Grid row 0 becomes the header, so FNrRows is one less than the grid's row
// count.
TReportListView::TReportListView(TComponent* AOwner) : TCustomDrawGrid(AOwner) {
    FSuppressPaint = true;
    SetFixedCols(0);
    SetFixedRows(1);
    // The grid keeps its first scrollable column when the fixed column goes; without this the
    // first data column would start scrolled out of view.
    TCustomGrid::SetLeftCol(0);
    // The selection starts on grid row 1, the first data row, because row 0 is the fixed header.
    SetSelection({0, 1, 0, 1});
    FNrCols = GetColCount();
    FNrRows = GetRowCount() - 1;
    try {
        FData = std::make_unique<Dstruct::TStringArray>();
        FData->SetAllocRowsBy(10);
        FData->SetMaxLength(detail::kMaxStoredLength);
        // The storage always keeps at least one row, even when FNrRows is 0. This matches the
        // grid, which always shows one data row under the header.
        FData->Resize(FNrCols, std::max(FNrRows, 1));
        FData->Clear();
        FColumns.reserve(static_cast<size_t>(FNrCols));
        for (int32_t c = 1; c <= FNrCols; ++c) FColumns.push_back(NewColumn(c));
    } catch (const std::exception&) {
        throw EQELRepListError("Component \"" + GetName() +
                               "\": failed to initialize table editor (out of memory)");
    }
    // Hooking only after the storage is fully built keeps the set-up's own Resize and Clear from
    // raising the list's notifications.
    HookStorage(*FData);
    SetOptions({goFixedVertLine, goFixedHorzLine, goColSizing, goRowSelect, goThumbTracking});
    FSuppressPaint = false;
}

TReportListView::~TReportListView() {
    // The dialog may still be open when the list goes; it must not call back into the list.
    FEditForm = nullptr;
    FData.reset();
}

// Routes the storage's change and progress events to this list: a change calls StringsHasChanged,
// which calls Changed and then Paint. Assign calls this again on each new storage before taking it
// over.
void TReportListView::HookStorage(Dstruct::TStringArray& storage) {
    storage.OnChange = [this](TObject* sender) { StringsHasChanged(sender); };
    storage.OnPercentDone = [this](TObject* sender, int32_t p) { StringsPercDone(sender, p); };
}

// ---- counts ----

void TReportListView::ResizeColumns(int32_t count) {
    // Appends default columns numbered old + 1 to count, then lets resize drop any surplus.
    // Columns that already exist keep their attributes whether the count grows or shrinks.
    try {
        const int32_t old = static_cast<int32_t>(FColumns.size());
        FColumns.reserve(static_cast<size_t>(count));
        for (int32_t c = old + 1; c <= count; ++c) FColumns.push_back(NewColumn(c));
        FColumns.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        throw EQELRepListError("Component \"" + GetName() + "\": not enough memory on heap");
    }
}

// The count is clamped to at least 1. For 3 to 5 columns, grid columns 2 to 4 take the width the
// old last column had. When shrinking, the width loop does not run.
void TReportListView::SetNrCols(int32_t Value) {
    Value = std::max(Value, 1);
    const int32_t old = std::max(FNrCols, 1);
    const int32_t lastWidth = TCustomGrid::GetColWidths(GetColCount() - 1);
    // The storage is resized before FNrCols and the grid change. Then every column the grid may
    // draw already has storage behind it.
    FData->Resize(Value, std::max(FNrRows, 1));
    FNrCols = Value;
    SetColCount(Value);
    for (int32_t c = old - 1; c <= Value - 1; ++c) TCustomGrid::SetColWidths(c, lastWidth);
    ResizeColumns(Value);
    ChangedSetup();
}

// Value is clamped to at least 0, while b, the storage row count, is at least 1. SetNrRows(0)
// therefore leaves one blank storage row and a grid of two rows, the header plus one.
void TReportListView::SetNrRows(int32_t Value) {
    Value = std::max(Value, 0);
    const int32_t b = std::max(Value, 1);
    FData->Resize(FNrCols, b);
    // A selection below the new last row moves onto row b. For example, a selection on row 5
    // followed by SetNrRows(3) ends up on row 3.
    if (Value < GetSelection().Top) SetSelection({0, b, FNrCols - 1, b});
    FNrRows = Value;
    SetRowCount(b + 1);
    ChangedSetup();
}

// ---- column attributes ----

TNameStrType TReportListView::GetColName(int32_t Col) const {
    return ValidCol(Col) ? FColumns[Col - 1].name : TNameStrType();
}

void TReportListView::SetColName(int32_t Col, const TNameStrType& Name) {
    if (!ValidCol(Col)) return;
    // Names are cut to 50 characters. This raises Changed but not ChangedSetup, so handlers that
    // only follow set-up changes do not hear of renames.
    FColumns[Col - 1].name = cut(Name, kMaxColNameLength);
    Changed();
    Paint();
}

TColFmtString TReportListView::GetColumnFormat(int32_t Col) const {
    return ValidCol(Col) ? FColumns[Col - 1].format : TColFmtString();
}

void TReportListView::SetColumnFormat(int32_t Col, const TColFmtString& Format) {
    if (!ValidCol(Col)) return;
    FColumns[Col - 1].format = cut(Format, kMaxColFormatLength);
    Changed();
    Paint();
}

bool TReportListView::GetCheckedCol(int32_t Col) const { return CheckBoxCol(Col); }

// Every existing text becomes unchecked; empty cells stay empty.
void TReportListView::SetCheckedCol(int32_t Col, bool Value) {
    // Setting the value a column already has returns at once, so its cells are never marked or
    // stripped twice.
    if (!ValidCol(Col) || FColumns[Col - 1].checked == Value) return;
    const bool locked = FSuppressPaint;
    // The lock is closed while every cell is rewritten and then restored directly, without
    // SetSuppressPaint's repaint. The single Changed and Paint below follow.
    FSuppressPaint = true;
    FColumns[Col - 1].checked = Value;
    for (int32_t r = 1; r <= FNrRows; ++r) {
        const std::string s = FData->GetString(Col, r);
        if (s.empty()) continue;
        // Turning a column on prefixes " ", so "abc" is stored as " abc". Turning it off drops the
        // first character, so "Xabc" becomes "abc".
        FData->SetString(Col, r, Value ? " " + s : s.substr(1));
    }
    FSuppressPaint = locked;
    Changed();
    Paint();
}

TAlignment TReportListView::GetColAlignment(int32_t Col) const {
    return ValidCol(Col) ? FColumns[Col - 1].alignment : taLeftJustify;
}

void TReportListView::SetColAlignment(int32_t Col, TAlignment Value) {
    if (!ValidCol(Col) || FColumns[Col - 1].alignment == Value) return;
    FColumns[Col - 1].alignment = Value;
    Changed();
    Paint();
}

bool TReportListView::GetColumnEditable(int32_t Col) const {
    return ValidCol(Col) && FColumns[Col - 1].editable;
}

void TReportListView::SetColumnEditable(int32_t Col, bool Value) {
    // Unlike the other column setters, this one raises no Changed and does not repaint.
    if (ValidCol(Col)) FColumns[Col - 1].editable = Value;
}

bool TReportListView::GetColumnIsPwd(int32_t Col) const {
    return ValidCol(Col) && FColumns[Col - 1].password;
}

void TReportListView::SetColumnIsPwd(int32_t Col, bool Value) {
    if (!ValidCol(Col) || FColumns[Col - 1].password == Value) return;
    FColumns[Col - 1].password = Value;
    Changed();
    Paint();
}

// The search runs from the last column down, so the highest-numbered match wins. A partial search
// for an empty name returns -1, since it would otherwise match every column.
int32_t TReportListView::ColumnIndex(const std::string& Name, bool Partial) const {
    const std::string wanted = LowerCase(Name);
    if (Partial && wanted.empty()) return -1;
    for (int32_t c = FNrCols; c >= 1; --c) {
        const std::string name = LowerCase(FColumns[c - 1].name);
        if (Partial ? name.find(wanted) != std::string::npos : name == wanted) return c;
    }
    return -1;
}

// Splits the format into the "[kind]" head and what follows, then drops an optional "[width]". For
// "[i][60]rix3" this leaves kind i and parameter "rix3". For "[l]a|b|c" a choice kind returns the
// first entry, "a".
std::string TReportListView::GetCellDefaultValue(int32_t Col, int32_t Row) const {
    const std::string format = GetColumnFormat(Col);
    const size_t close = format.find(']');
    if (close == std::string::npos) return {};
    const std::string head = format.substr(0, close + 1);
    std::string rest = format.substr(close + 1);
    // A format with nothing after the kind, such as "[i]", has no default.
    if (rest.empty()) return {};
    const size_t widthEnd = rest.find(']');
    if (widthEnd != std::string::npos) rest.erase(0, widthEnd + 1);
    // A head of just "]" has no letter after the bracket, so kind becomes '\0' and the default is
    // empty.
    const char kind = head.size() > 1 ? head[1] : '\0';
    switch (kind) {
        case 'c':
        case 'l':
            return rest.substr(0, rest.find('|'));
        case 'd':
        case 'e':
        case 'f':
        case 'h':
        case 'i':
        case 's':
            return detail::ParameterValue(kind, rest, Row);
        default:
            return {};
    }
}

// ---- cells ----

std::string TReportListView::GetElem(int32_t Col, int32_t Row) const {
    const std::string s = FData->GetString(Col, Row);
    return CheckBoxCol(Col) && !s.empty() ? s.substr(1) : s;
}

int32_t TReportListView::StoredLimit(int32_t Col) const {
    return CheckBoxCol(Col) ? detail::kMaxStoredLength : kMaxCellLength;
}

// A check-box cell keeps its mark and all of a 255-character text.
void TReportListView::SetElem(int32_t Col, int32_t Row, const std::string& Value) {
    // Plain columns, including out-of-range ones, store at most kMaxCellLength characters.
    if (!CheckBoxCol(Col)) return FData->SetString(Col, Row, cut(Value, kMaxCellLength));
    const std::string s = FData->GetString(Col, Row);
    // The existing mark is kept, so stored "Xold" set to "new" becomes "Xnew". A cell that was
    // empty gets the unchecked mark " ".
    const std::string mark = s.empty() ? std::string(" ") : s.substr(0, 1);
    FData->SetString(Col, Row, cut(mark + Value, StoredLimit(Col)));
}

bool TReportListView::GetElemChecked(int32_t Col, int32_t Row) const {
    if (!CheckBoxCol(Col)) return false;
    const std::string s = FData->GetString(Col, Row);
    // Any first character other than a blank counts as checked, and an empty stored text counts as
    // unchecked.
    return !s.empty() && s[0] != ' ';
}

void TReportListView::SetElemChecked(int32_t Col, int32_t Row, bool Value) {
    if (!CheckBoxCol(Col)) return;
    std::string s = FData->GetString(Col, Row);
    const char mark = Value ? 'X' : ' ';
    // An empty cell becomes the bare mark, so a checked cell with no text is stored as "X". This
    // setter raises no OnCheckedChange.
    if (s.empty())
        s = std::string(1, mark);
    else
        s[0] = mark;
    FData->SetString(Col, Row, s);
}

int32_t TReportListView::CountCheckedElemsInCol(int32_t Col) const {
    int32_t n = 0;
    if (CheckBoxCol(Col))
        for (int32_t r = 1; r <= FNrRows; ++r) n += GetElemChecked(Col, r) ? 1 : 0;
    return n;
}

int32_t TReportListView::CountCheckedElemsInRow(int32_t Row) const {
    int32_t n = 0;
    // Non-check-box columns count as unchecked through GetElemChecked, so only check-box columns
    // add to the total.
    for (int32_t c = 1; c <= FNrCols; ++c) n += GetElemChecked(c, Row) ? 1 : 0;
    return n;
}

double TReportListView::GetAsNumber(int32_t Col, int32_t Row) const {
    return FData->GetAsNumber(Col, Row);
}

void TReportListView::Fill(const std::string& Value) {
    // The lock is closed during the fill and reopened through SetSuppressPaint, which repaints
    // once if it was open before.
    Locked([&] { FData->Fill(cut(Value, kMaxCellLength)); });
}

void TReportListView::Clear() {
    FData->Clear();
    // Every column goes back to NewColumn's defaults, losing names, formats and check boxes.
    // FNrCols and FNrRows are not changed here.
    for (int32_t c = 1; c <= FNrCols; ++c) FColumns[c - 1] = NewColumn(c);
    Paint();
}

// The new row is always last, and its number is returned.
int32_t TReportListView::AddRow() {
    SetNrRows(FNrRows + 1);
    return FNrRows;
}

int32_t TReportListView::InsertRow(int32_t Row) {
    // Every call forgets the sorted column, even one that ends up inserting nothing. A Row of 0 or
    // less is returned unchanged with no row added.
    FSortedCol = -1;
    if (Row > FNrRows) return AddRow();
    if (Row < 1) return Row;
    Locked([&] {
        FData->InsertRow(Row);
        ++FNrRows;
        // The grid row count is at least 2, the header plus one data row.
        SetRowCount(std::max(FNrRows + 1, 2));
    });
    ChangedSetup();
    return Row;
}

void TReportListView::RemoveRow(int32_t Row) {
    if (!ValidRow(Row)) return;
    // While more than one row exists, the row is really removed and ChangedSetup fires after the
    // lock reopens.
    if (FNrRows > 1) {
        Locked([&] {
            FData->RemoveRow(Row);
            --FNrRows;
            SetRowCount(std::max(FNrRows + 1, 2));
        });
        ChangedSetup();
        return;
    }
    // For the last remaining row, its cells are blanked and the count drops to 0. The storage and
    // grid keep their one row, and no ChangedSetup is raised.
    Locked([&] {
        for (int32_t c = 1; c <= FNrCols; ++c) FData->SetString(c, Row, "");
    });
    FNrRows = 0;
}

// ---- Assign ----

void TReportListView::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TReportListView*>(Source);
    // Sources that are not report lists go to the grid's own Assign. Assigning a list to itself
    // returns before any field is touched.
    if (!s) return TCustomDrawGrid::Assign(Source);
    if (s == this) return;
    AutoAdvance = s->AutoAdvance;
    FMouseX = s->FMouseX;
    FMouseY = s->FMouseY;
    // The source's event handlers are copied as well, so both lists then call the same handlers.
    OnChange = s->OnChange;
    OnChangeSetup = s->OnChangeSetup;
    OnSelectedChange = s->OnSelectedChange;
    FNrCols = s->FNrCols;
    FNrRows = s->FNrRows;
    FAnchorRow = s->FAnchorRow;
    FRowSelectMode = s->FRowSelectMode;
    SortEnabled = s->SortEnabled;
    FSortedCol = s->FSortedCol;
    FSortFlag = s->FSortFlag;
    OnCheckedChange = s->OnCheckedChange;
    OnGetEditText = s->OnGetEditText;
    OnSetEditText = s->OnSetEditText;
    FColorSelectedRow = s->FColorSelectedRow;
    FColorSelectedRowText = s->FColorSelectedRowText;
    FColorSelectedCol = s->FColorSelectedCol;
    FColorSelectedColText = s->FColorSelectedColText;
    FColorSelectedBoth = s->FColorSelectedBoth;
    FColorSelectedBothText = s->FColorSelectedBothText;
    FColorHigh = s->FColorHigh;
    FColorHighText = s->FColorHighText;
    FHighLightBold = s->FHighLightBold;
    FHighLightRow = s->FHighLightRow;
    FHighLightColumn = s->FHighLightColumn;
    FSuppressPaint = s->FSuppressPaint;
    FNextSortFlag = s->FNextSortFlag;
    FColorText = s->FColorText;
    FColorBkgdNormal = s->FColorBkgdNormal;
    FColorBkgdShaded = s->FColorBkgdShaded;
    FRowColPattern = s->FRowColPattern;
    FComment = s->FComment;

    const Dstruct::TStringArray& src = *s->FData;
    // New storage is built and filled completely, then takes the place of FData. The old storage
    // stays in use until the copy is done.
    auto data = std::make_unique<Dstruct::TStringArray>();
    data->SetAllocRowsBy(src.GetAllocRowsBy());
    data->SetMaxLength(src.GetMaxLength());
    data->Resize(FNrCols, std::max(FNrRows, 1));
    const int32_t rows = src.GetNrOfRows();
    for (int32_t c = 1; c <= FNrCols; ++c) {
        data->SetColAttrib(c, src.GetColAttrib(c));
        for (int32_t r = 1; r <= rows; ++r)
            data->SetString(c, src.GetSortOrder(r), src.GetString(c, r));
    }
    for (int32_t m = 1; m <= rows; ++m) data->SetSortOrder(m, src.GetSortOrder(m));
    // Attributes belong to the stored rows: copied once the order is in place, they stay with
    // the rows they marked in the source.
    for (int32_t m = 1; m <= rows; ++m) data->SetRowAttrib(m, src.GetRowAttrib(m));
    HookStorage(*data);
    FData = std::move(data);
    SetRowCount(std::max(FNrRows + 1, 2));
    SetColCount(FNrCols);
    // The vector is sized to the new count before the source's columns are copied over it whole.
    ResizeColumns(FNrCols);
    FColumns = s->FColumns;
    Paint();
}

// Only a report list can take over a report list's settings; handing over to any other class
// that this one descends from would come straight back here.
void TReportListView::AssignTo(TPersistent* Dest) {
    auto* dest = dynamic_cast<TReportListView*>(Dest);
    // A report-list destination takes this list's settings through its own Assign.
    if (dest) return dest->Assign(this);
    TCustomDrawGrid::AssignTo(Dest);
}

// ---- notifications and the paint lock ----

void TReportListView::SetSuppressPaint(bool Value) {
    // Only a real change has an effect. Opening the lock repaints once; closing it draws nothing.
    if (Value == FSuppressPaint) return;
    FSuppressPaint = Value;
    if (!Value) Paint();
}

void TReportListView::Changed() {
    // Each notifier calls its handler only when one is set, passing this list as the sender.
    if (OnChange) OnChange(this);
}

void TReportListView::ChangedSetup() {
    if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::ChangedSelection() {
    if (OnSelectedChange) OnSelectedChange(this);
}

void TReportListView::CheckStateHasChanged(bool State, int32_t Col, int32_t Row) {
    if (OnCheckedChange) OnCheckedChange(this, State, Col, Row);
}

void TReportListView::StringsHasChanged(TObject*) {
    // Every storage change both raises Changed and repaints, which is the path storage edits take
    // to the list's handlers.
    Changed();
    Paint();
}

void TReportListView::StringsPercDone(TObject*, int32_t Percent) {
    // The storage's progress percentage is passed on with the list, not the storage, as sender.
    if (OnPercentDone) OnPercentDone(this, Percent);
}

// Adds the component to the "QEL-Gui" palette.
void Register() { RegisterComponents<TReportListView>("QEL-Gui"); }

// ---- published properties ----

namespace {

using L = TReportListView;

// Published names differ from some setter names; ColorText, for example, is written through
// SetColorNormal.
void PublishOwnLook(TPublisher<L>& p) {
    p.Color("ColorText", &L::GetColorText, &L::SetColorNormal);
    p.Color("ColorBkgdNormal", &L::GetColorBkgdNormal, &L::SetRColorNormal);
    p.Color("ColorBkgdShaded", &L::GetColorBkgdShaded, &L::SetRColorShaded);
    p.Color("ColorHigh", &L::GetColorHigh, &L::SetColorHi);
    p.Color("ColorHighText", &L::GetColorHighText, &L::SetColorHiText);
    p.Color("ColorSelectedRow", &L::GetColorSelectedRow, &L::SetColorSelectedRow);
    p.Color("ColorSelectedRowText", &L::GetColorSelectedRowText, &L::SetColorSelectedRowText);
    p.Color("ColorSelectedCol", &L::GetColorSelectedCol, &L::SetColorSelectedCol);
    p.Color("ColorSelectedColText", &L::GetColorSelectedColText, &L::SetColorSelectedColText);
    p.Color("ColorSelectedBoth", &L::GetColorSelectedBoth, &L::SetColorSelectedBoth);
    p.Color("ColorSelectedBothText", &L::GetColorSelectedBothText, &L::SetColorSelectedBothText);
    p.Color("InterRowIndicatorColor", &L::GetInterRowIndicatorColor, &L::SetInterRowColor);
    p.Prop("InterRowIndicatorWidth", &L::GetInterRowIndicatorWidth, &L::SetInterRowWidth);
    p.Prop("HighLightBold", &L::GetHighLightBold, &L::SetHighLightBold);
    p.Prop("HighLightRow", &L::GetHighLightRow, &L::SetHighLightRow);
    p.Prop("HighLightColumn", &L::GetHighLightColumn, &L::SetHighLightColumn);
    p.Prop("RowColPattern", &L::GetRowColPattern, &L::SetColPattern);
}

void PublishOwnEvents(TPublisher<L>& p) {
    p.Event("OnChange", &L::OnChange);
    p.Event("OnChangeSetup", &L::OnChangeSetup);
    p.Event("OnSelectedChange", &L::OnSelectedChange);
    p.Event("OnCheckedChange", &L::OnCheckedChange);
    p.Event("OnRequestEditFormat", &L::OnRequestEditFormat);
    p.Event("OnBeforeRenderCell", &L::OnBeforeRenderCell);
    p.Event("OnPercentDone", &L::OnPercentDone);
}

// The own properties declare no default: a description always stores them.
const bool replistPublished = PublishClass<L, TCustomDrawGrid>("TReportListView", [](auto& p) {
    // Inherited grid properties and events are republished by name.
    p.Publish("Align", "Anchors", "Constraints", "BiDiMode", "ParentBiDiMode", "DragCursor",
              "DragKind", "DragMode", "Color", "Ctl3D", "ParentCtl3D", "DefaultDrawing", "Enabled",
              "FixedColor", "Font", "Options", "ParentColor", "ParentShowHint", "ParentFont",
              "PopupMenu", "ShowHint", "TabOrder", "ScrollBars", "Visible", "OnMouseDown",
              "OnMouseUp", "OnMouseMove", "OnClick", "OnDblClick", "OnDrawCell", "OnEnter",
              "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnSelectCell", "OnTopLeftChanged",
              "OnGetEditText", "OnSetEditText");
    p.Prop("TabStop", &L::GetTabStop, &L::SetTabStop).Default(true);
    // Reading a description sets the counts through SetNrCols and SetNrRows, so their clamping
    // applies to stored values as well.
    p.Prop("NrOfColumns", &L::GetNrOfColumns, &L::SetNrCols);
    p.Prop("NrOfRows", &L::GetNrOfRows, &L::SetNrRows);
    p.Prop("AutoAdvance", &L::AutoAdvance, &L::AutoAdvance);
    p.Prop("SortEnabled", &L::SortEnabled, &L::SortEnabled);
    p.Prop("RowSelectMode", &L::GetRowSelectMode, &L::SetRowSelectMode);
    p.Prop("DefaultColWidth", &L::GetDefColWidth, &L::SetDefColWidth);
    // The grid's default: a list whose rows were never set keeps its header row when read back.
    p.Prop("DefaultRowHeight", &L::GetDefRowHeight, &L::SetDefRowHeight).Default(int64_t{24});
    p.Prop("LeftCol", &L::GetLeftCol, &L::SetLeftCol);
    p.Prop("TopRow", &L::GetTopRow, &L::SetTopRow);
    PublishOwnLook(p);
    PublishOwnEvents(p);
});

}  // namespace

}  // namespace qel::Replist
