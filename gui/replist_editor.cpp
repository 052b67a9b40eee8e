// The report list's row editor: a modal dialog generated from the column formats, with one
// label and one input control per column, on a form of its own or one the application passes.
//
// A format whose first bracket pair is empty or holds only "#" has no kind letter: the column
// gets its label and no control.

#include <algorithm>

#include "gui/numio.h"
#include "gui/replist.h"
#include "gui/replist_internal.h"
#include "maker/math1.h"
#include "maker/stringl.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/stdctrls.h"

namespace qel::Replist {

namespace {

// Every generated label and control gets a name that starts with this prefix. Write-back tells
// control kinds apart by the word that follows it, and clean-up deletes any component whose name
// contains it. Components the application placed on a passed form are left alone as long as their
// names lack it.
constexpr const char* kPrefix = "runtime_rlre_";
// Vertical pitch of one column's line in the dialog, in pixels.
constexpr int32_t kLineHeight = 25;
// Used when a format gives no width or a width below 1.
constexpr int32_t kDefaultWidth = 200;
// Background of controls whose format marks them read-only.
constexpr TColor kReadOnlyColor = 0xE0E0E0;

// A column format as the dialog reads it.
struct FieldFormat {
    std::string kind;  // without a leading "#"
    bool readOnly = false;
    int32_t width = kDefaultWidth;
    std::string parameter;
};

// Reads the format left to right: the first bracket pair gives the kind, the next bracket pair
// after it gives the width, and the rest is the parameter. For "[#i][80]rix" the kind is "i"
// (read-only), the width 80 and the parameter "rix". For plain "abc" there are no brackets, so the
// kind stays "s", the width is 200 and the whole text is the parameter.
FieldFormat parseFormat(std::string f) {
    FieldFormat ff;
    ff.kind = "s";
    const size_t open = f.find('['), close = f.find(']');
    if (open != std::string::npos && close != std::string::npos && open < close)
        ff.kind = f.substr(open + 1, close - open - 1);
    // A leading "#" sets read-only and is removed, so "[#]" leaves an empty kind.
    if (!ff.kind.empty() && ff.kind[0] == '#') {
        ff.readOnly = true;
        ff.kind.erase(0, 1);
    }
    // Only text after the kind's "]" is searched for the width pair.
    if (close != std::string::npos) f.erase(0, close + 1);
    const size_t wOpen = f.find('['), wClose = f.find(']');
    std::string widthText;
    if (wOpen != std::string::npos && wClose != std::string::npos && wOpen < wClose)
        widthText = f.substr(wOpen + 1, wClose - wOpen - 1);
    if (wClose != std::string::npos) f.erase(0, wClose + 1);
    // An empty or non-numeric width text scans as 0 and falls back to the default below.
    ff.width = detail::ScanInteger(widthText, 1);
    if (ff.width < 1) ff.width = kDefaultWidth;
    ff.parameter = f;
    return ff;
}

// The letter chooses how the number field reads input; "i" and any letter not listed read as
// integers.
Numio::TInFormat numberFormat(char kind) {
    switch (kind) {
        case 'e':
            return Numio::itDynamic;
        case 'f':
            return Numio::itFloat;
        case 'h':
            return Numio::itHex;
        default:
            return Numio::itInt;
    }
}

// The items of a choice list: every text before a "|", the last one ended by an implied "|".
void fillChoices(TComboBox& box, const std::string& parameter) {
    // The trailing bar ends the last item, so "red|green" becomes "red|green|" and yields two
    // items; text between two adjacent bars becomes an empty item.
    const std::string list = Stringl::EnsureTrailingChar('|', parameter);
    size_t start = 0;
    for (size_t bar = list.find('|'); bar != std::string::npos; bar = list.find('|', start)) {
        box.GetItems()->Add(list.substr(start, bar - start));
        start = bar + 1;
    }
}

bool hasName(const TComponent& c, const std::string& part) {
    return c.GetName().find(part) != std::string::npos;
}

// The input control of a column's kind, holding the cell (or the format's default).
TWinControl* makeInputControl(TForm& form, const FieldFormat& ff, const std::string& cell,
                              int32_t row, const std::string& number) {
    // Only the first letter of the kind picks the control; the rest of the kind is a drop-down
    // count (after ":") or a date format.
    const char kind = ff.kind.empty() ? '\0' : ff.kind[0];
    TWinControl* control = nullptr;
    if (kind == 's') {
        auto* edit = new TEdit(&form);
        edit->SetName(kPrefix + std::string("Edit") + number);
        // An empty cell shows the default the parameter computes for this row instead.
        edit->SetText(cell.empty() ? detail::ParameterValue('s', ff.parameter, row) : cell);
        control = edit;
    } else if (kind == 'e' || kind == 'f' || kind == 'h' || kind == 'i') {
        auto* field = new Numio::TNumIO(&form);
        field->SetName(kPrefix + std::string("NumIO") + number);
        // The range spans nearly the whole double range, so the field sets no bound of its own.
        field->SetRangeLow(-1.7e308);
        field->SetRangeHigh(1.7e308);
        field->SetInputFormat(numberFormat(kind));
        field->SetText(cell.empty() ? detail::ParameterValue(kind, ff.parameter, row) : cell);
        control = field;
    } else if (kind == 'c' || kind == 'l') {
        auto* box = new TComboBox(&form);
        box->SetName(kPrefix + std::string("CBox") + number);
        // "c" lets the user type any text, "l" allows only the listed items.
        box->SetStyle(kind == 'c' ? csDropDown : csDropDownList);
        fillChoices(*box, ff.parameter);
        const size_t colon = ff.kind.find(':');
        if (colon != std::string::npos) {
            // The number after the colon is the drop-down row count: for kind "l:8" the colon is
            // at index 1, and 1-based position 3 is the "8".
            box->SetDropDownCount(detail::ScanInteger(ff.kind, static_cast<int32_t>(colon) + 2));
        }
        // The free-text box shows the cell as it is; the fixed list selects the item whose text
        // equals the cell.
        if (kind == 'c')
            box->SetText(cell);
        else
            box->SetItemIndex(box->GetItems()->IndexOf(cell));
        control = box;
    } else if (kind == 'd') {
        auto* picker = new TDateTimePicker(&form);
        picker->SetName(kPrefix + std::string("DtPick") + number);
        // Everything after the "d" is the picker's format, e.g. kind "dyyyy-MM-dd" gives
        // "yyyy-MM-dd".
        picker->SetFormat(ff.kind.substr(1));
        // The cell, or else the parameter as default, is scanned with the picker's own format;
        // when both are empty the picker keeps its initial value.
        const std::string source = cell.empty() ? ff.parameter : cell;
        int32_t errPos = 0;
        if (!source.empty())
            picker->SetDateTime(Math1::ScanDateTime(source, picker->GetFormat(), 0, errPos));
        control = picker;
    }
    // Null for an empty kind or a letter not handled above; the caller then leaves the column with
    // its label only.
    return control;
}

}  // namespace

// ox and oy shift every line by X and Y on a passed form. top reserves the button strip on a
// created form. labelWidth is the shared width of the right-aligned label column.
struct TReportListView::EditorLayout {
    int32_t ox = 0, oy = 0, top = 0, labelWidth = 0;
};

// Shows a dialog of its own with default captions naming the row.
int32_t TReportListView::EditRowEntries(int32_t Row, int32_t X, int32_t Y) {
    return EditRowEntriesIntern(Row, nullptr, X, Y, "Editing Row " + IntToStr(Row), "OK", "Cancel");
}

// Puts the fields into the application's form at X, Y and adds no buttons; Enter in an editable
// field still ends the dialog with OK.
int32_t TReportListView::EditRowEntries(int32_t Row, TForm* Form, int32_t X, int32_t Y) {
    return EditRowEntriesIntern(Row, Form, X, Y, "", "", "");
}

int32_t TReportListView::EditRowEntries(int32_t Row, int32_t X, int32_t Y,
                                        const std::string& Caption, const std::string& OkText,
                                        const std::string& CancelText) {
    return EditRowEntriesIntern(Row, nullptr, X, Y, Caption, OkText, CancelText);
}

// Builds the fields, shows the form modally, writes the row back only on mrOk, then removes the
// generated controls and returns the modal result.
int32_t TReportListView::EditRowEntriesIntern(int32_t Row, TForm* Form, int32_t X, int32_t Y,
                                              const std::string& Caption, const std::string& OkText,
                                              const std::string& CancelText) {
    std::unique_ptr<TForm> created;
    EditorLayout layout;
    if (!Form) {
        // The unique_ptr destroys the created form, buttons included, when this method returns.
        created = std::make_unique<TForm>(this);
        created->SetBounds(X, Y, created->GetWidth(), created->GetHeight());
        // 45 pixels leave room for the buttons at y 4 to 33.
        layout.top = 45;
    } else {
        layout.ox = X;
        layout.oy = Y;
    }
    TForm& form = Form ? *Form : *created;
    // Lets the button and key handlers reach the form; it is cleared on every way out.
    FEditForm = &form;
    TModalResult result = mrCancel;
    try {
        TCanvas& canvas = *form.GetCanvas();
        // Label widths are measured in the form's own font.
        canvas.GetFont()->Assign(form.GetFont());
        for (int32_t i = 1; i <= FNrCols; ++i)
            layout.labelWidth = std::max(layout.labelWidth, canvas.TextWidth(GetColName(i)));
        layout.labelWidth += 8;
        int32_t widest = 0;
        // Leaves widest holding the largest format width over all columns.
        for (int32_t i = 1; i <= FNrCols; ++i) BuildEditorRow(form, i, Row, layout, widest);
        // Example: labelWidth 60 and widest 200 give w = 272. Three columns on a created form give
        // h = 3·25 + 45 + 38 = 158, and the form is 288 wide.
        const int32_t w = widest + layout.labelWidth + 12;
        const int32_t h = FNrCols * kLineHeight + layout.top + 38;
        if (created) {
            form.SetBounds(X, Y, w + 16, h);
            form.SetBorderStyle(bsDialog);
            auto* cancel = new TSpeedButton(&form);
            cancel->SetParent(&form);
            // Cancel sits at the right edge, OK 85 pixels to its left.
            cancel->SetBounds(w - 81, 4, 81, 29);
            cancel->SetCaption(CancelText);
            cancel->OnClick = [this](TObject* s) { EdRowCancelClick(s); };
            FEditCancelButton = cancel;
            auto* ok = new TSpeedButton(&form);
            ok->SetParent(&form);
            ok->SetBounds(w - 166, 4, 81, 29);
            ok->SetCaption(OkText);
            ok->OnClick = [this](TObject* s) { EdRowOKClick(s); };
        } else {
            // A passed form only grows, never shrinks.
            form.SetBounds(form.GetLeft(), form.GetTop(), std::max(form.GetWidth(), w + 16),
                           std::max(form.GetHeight(), h));
        }
        form.SetCaption(Caption);
        result = form.ShowModal();
        if (result == mrOk) WriteBackEditor(form, Row);
    } catch (...) {
        // Runs the same clean-up as the normal path so a passed form keeps no generated controls
        // and FEditForm does not point at it, then rethrows.
        FreeGeneratedControls(form);
        FEditForm = nullptr;
        FEditCancelButton = nullptr;
        throw;
    }
    FreeGeneratedControls(form);
    FEditForm = nullptr;
    FEditCancelButton = nullptr;
    return result;
}

void TReportListView::BuildEditorRow(TForm& form, int32_t col, int32_t row,
                                     const EditorLayout& layout, int32_t& widest) {
    std::string format = GetColumnFormat(col);
    // The handler may replace the format for this particular cell before it is parsed.
    if (OnRequestEditFormat) OnRequestEditFormat(this, col, row, format);
    const FieldFormat ff = parseFormat(format);
    // Counts a column's width even when it gets no control.
    widest = std::max(widest, ff.width);
    // Example: on a created form, column 3 starts at 45 + 2·25 = 95.
    const int32_t top = layout.top + (col - 1) * kLineHeight + layout.oy;
    const std::string number = IntToStr(col);

    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetName(kPrefix + std::string("Label") + number);
    label->SetAutoSize(false);
    label->SetAlignment(taRightJustify);
    label->SetBounds(layout.ox + 8, top + 3, layout.labelWidth, label->GetHeight());
    // The cut keeps the longest allowed name plus its colon.
    label->SetCaption((GetColName(col) + ":").substr(0, kMaxColNameLength + 1));
    // The tag ties label and control to their column; write-back reads it.
    label->SetTag(col);

    TWinControl* control = nullptr;
    if (CheckBoxCol(col)) {
        // The box stands for the mark; the cell's text is not the editor's to change.
        auto* box = new TCheckBox(&form);
        box->SetName(kPrefix + std::string("Check") + number);
        box->SetChecked(GetElemChecked(col, row));
        control = box;
    } else {
        control = makeInputControl(form, ff, GetElem(col, row), row, number);
    }
    // Masking applies only to edit-type controls; a null control fails the cast and is skipped.
    if (auto* edit = dynamic_cast<TCustomEdit*>(control); edit && GetColumnIsPwd(col))
        edit->SetPasswordChar('*');
    if (!control) return;
    control->SetParent(&form);
    control->SetTag(col);
    control->SetBounds(layout.labelWidth + layout.ox + 12, top, ff.width, control->GetHeight());
    // Read-only controls are disabled, greyed and get no key handler.
    if (ff.readOnly) {
        control->SetEnabled(false);
        control->SetColor(kReadOnlyColor);
        control->GetFont()->SetColor(clGray);
    } else {
        control->OnKeyPress = [this](TObject* s, char& key) { EdRowKeyPress(s, key); };
    }
}

// Copies each generated control's value into the row, choosing the kind by name and the column by
// tag. Edit, number and choice controls give their text, cut to kMaxCellLength. Check boxes give
// the mark only. Date pickers give their date formatted with their own format. Painting is held
// off for the whole batch.
void TReportListView::WriteBackEditor(TForm& form, int32_t row) {
    SetSuppressPaint(true);
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* c = form.GetComponent(i);
        const int32_t col = c->GetTag();
        if (hasName(*c, "runtime_rlre_Edit") || hasName(*c, "runtime_rlre_NumIO") ||
            hasName(*c, "runtime_rlre_CBox")) {
            if (auto* control = dynamic_cast<TControl*>(c))
                SetElem(col, row, control->GetText().substr(0, kMaxCellLength));
        } else if (hasName(*c, "runtime_rlre_Check")) {
            if (auto* box = dynamic_cast<TCheckBox*>(c))
                SetElemChecked(col, row, box->GetChecked());
        } else if (hasName(*c, "runtime_rlre_DtPick")) {
            if (auto* picker = dynamic_cast<TDateTimePicker*>(c))
                SetElem(col, row,
                        FormatDateTime(picker->GetFormat(), picker->GetDateTime())
                            .substr(0, kMaxCellLength));
        }
    }
    SetSuppressPaint(false);
}

// Walks from the end so indexes still to visit do not shift when a deleted component leaves the
// form's list.
void TReportListView::FreeGeneratedControls(TForm& form) {
    for (int i = form.ComponentCount() - 1; i >= 0; --i) {
        TComponent* c = form.GetComponent(i);
        // The OK and Cancel buttons have no prefixed name, so they stay and go with the created
        // form.
        if (c && hasName(*c, kPrefix)) delete c;
    }
}

void TReportListView::EdRowOKClick(TObject*) {
    if (FEditForm) FEditForm->SetModalResult(mrOk);
}

void TReportListView::EdRowCancelClick(TObject*) {
    if (FEditForm) FEditForm->SetModalResult(mrCancel);
}

// Enter in any editable generated control confirms the dialog; all other keys pass through
// unchanged.
void TReportListView::EdRowKeyPress(TObject*, char& Key) {
    if (Key == '\r' && FEditForm) FEditForm->SetModalResult(mrOk);
}

}  // namespace qel::Replist
