// The platform's own dialog forms, shown when the backend does not answer a dialog itself.

#include <filesystem>

#include "platform/controls/dialogs.h"
#include "platform/controls/services.h"
#include "platform/controls/stdctrls.h"

namespace qel {

namespace {

constexpr int32_t kSwatch = 24;
constexpr int32_t kColumns = 8;

// A dialog form of the given size, centred on the screen.
void setUpDialog(TForm& form, const std::string& caption, int32_t width, int32_t height) {
    form.SetCaption(caption);
    form.SetBorderStyle(bsDialog);
    form.SetPosition(poScreenCenter);
    form.SetBounds(0, 0, width, height);
}

// OK and Cancel at the bottom right of a form of the given size.
void addButtons(TForm& form, int32_t width, int32_t height) {
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetCaption("OK");
    ok->SetBounds(width - 164, height - 33, 75, 25);
    ok->ModalResult = mrOk;
    ok->Default = true;
    auto* cancel = new TButton(&form);
    cancel->SetParent(&form);
    cancel->SetCaption("Cancel");
    cancel->SetBounds(width - 83, height - 33, 75, 25);
    cancel->ModalResult = mrCancel;
    cancel->Cancel = true;
}

TLabel* addLabel(TForm& form, const std::string& caption, int32_t x, int32_t y) {
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption(caption);
    label->SetBounds(x, y, label->GetWidth(), label->GetHeight());
    return label;
}

// An edit or combo box on the form, holding text.
template <class Control>
Control* addTextControl(TForm& form, const TRect& r, const std::string& text) {
    auto* control = new Control(&form);
    control->SetParent(&form);
    control->SetBoundsRect(r);
    control->SetText(text);
    return control;
}

TEdit* addEdit(TForm& form, const TRect& r, const std::string& text) {
    return addTextControl<TEdit>(form, r, text);
}

// The basic colours as a grid of swatches; a click picks one.
class ColorGrid : public TCustomControl {
  public:
    ColorGrid(TComponent* owner, TColor& color) : TCustomControl(owner), color_(color) {}
    static const std::vector<TColor>& Colors() {
        static const std::vector<TColor> colors = {
            clBlack,  clMaroon, clGreen,  clOlive,  clNavy,   clPurple,  clTeal,   clGray,
            clSilver, clRed,    clLime,   clYellow, clBlue,   clFuchsia, clAqua,   clWhite,
            0x8080FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF,  0x4080FF, 0xC0C0C0,
            0x000040, 0x004040, 0x004000, 0x404000, 0x400000, 0x400040,  0x004080, 0x404040,
            0x0000C0, 0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, 0xC000C0,  0x0080C0, 0x808080,
            0xC0C0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,  0xC0E0FF, 0xE0E0E0};
        return colors;
    }
    void Paint() override {
        TCanvas& c = *GetCanvas();
        const auto& colors = Colors();
        for (size_t i = 0; i < colors.size(); ++i) {
            const TRect r = Cell(static_cast<int32_t>(i));
            c.GetPen()->SetColor(colors[i] == color_ ? clHighlight : clBtnShadow);
            c.GetBrush()->SetColor(colors[i]);
            c.Rectangle(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
        }
    }

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
        const int32_t index = (Y / kSwatch) * kColumns + X / kSwatch;
        if (X >= 0 && Y >= 0 && X < kColumns * kSwatch &&
            index < static_cast<int32_t>(Colors().size())) {
            color_ = Colors()[static_cast<size_t>(index)];
            Invalidate();
            if (OnPicked) OnPicked();
        }
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }

  public:
    std::function<void()> OnPicked;

  private:
    static TRect Cell(int32_t i) {
        return Bounds((i % kColumns) * kSwatch, (i / kColumns) * kSwatch, kSwatch, kSwatch);
    }
    TColor& color_;
};

}  // namespace

bool TOpenDialog::ExecuteForm() {
    TForm form(nullptr);
    setUpDialog(form, Title.empty() ? "Open" : Title, 420, 130);
    addLabel(form, "File &name:", 8, 12);
    std::string preset = FileName;
    if (!InitialDir.empty() && !preset.empty() && std::filesystem::path(preset).is_relative())
        preset = (std::filesystem::path(InitialDir) / preset).string();
    TEdit* name = addEdit(form, Bounds(90, 8, 320, 21), preset.empty() ? InitialDir : preset);
    addLabel(form, "Files of &type:", 8, 44);
    auto* types = new TComboBox(&form);
    types->SetParent(&form);
    types->SetStyle(csDropDownList);
    types->SetBounds(90, 40, 320, 21);
    for (const auto& [description, mask] : FilterEntries()) types->GetItems()->Add(description);
    types->SetItemIndex(FilterIndex - 1);
    addButtons(form, 420, 130);
    name->SetFocus();
    for (;;) {
        if (form.ShowModal() != mrOk) return false;
        const std::string chosen = name->GetText();
        if (!chosen.empty() && (!Options.Contains(ofFileMustExist) || FileExists(chosen))) {
            FileName = chosen;
            FilterIndex = types->GetItemIndex() + 1;
            return true;
        }
        MessageBeep(MB_ICONEXCLAMATION);
    }
}

bool TColorDialog::ExecuteForm() {
    TColor picked = Color;
    TForm form(nullptr);
    const int32_t rows = static_cast<int32_t>(ColorGrid::Colors().size()) / kColumns;
    const int32_t width = kColumns * kSwatch + 16, height = rows * kSwatch + 90;
    setUpDialog(form, Title.empty() ? "Color" : Title, std::max(width, 180), height);
    auto* grid = new ColorGrid(&form, picked);
    grid->SetParent(&form);
    grid->SetBounds(8, 8, kColumns * kSwatch, rows * kSwatch);
    TEdit* value = addEdit(form, Bounds(8, rows * kSwatch + 16, 100, 21), ColorToString(picked));
    grid->OnPicked = [&] { value->SetText(ColorToString(picked)); };
    addButtons(form, form.GetWidth(), height);
    if (form.ShowModal() != mrOk) return false;
    try {
        Color = StringToColor(value->GetText());  // a colour typed by name or number
    } catch (const EConvertError&) {
        Color = picked;
    }
    return true;
}

namespace {
// Common family names, offered besides the font's own.
const char* const kFontFamilies[] = {
    "Arial",         "Courier New", "DejaVu Sans",     "DejaVu Sans Mono",
    "MS Sans Serif", "Tahoma",      "Times New Roman", "Verdana"};
const int32_t kFontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48};

TComboBox* addCombo(TForm& form, const TRect& r, const std::string& text) {
    return addTextControl<TComboBox>(form, r, text);
}
}  // namespace

bool TFontDialog::ExecuteForm() {
    TForm form(nullptr);
    setUpDialog(form, Title.empty() ? "Font" : Title, 360, 150);
    addLabel(form, "&Font:", 8, 12);
    TComboBox* family = addCombo(form, Bounds(60, 8, 180, 21), FFont.GetName());
    for (const char* name : kFontFamilies) family->GetItems()->Add(name);
    addLabel(form, "&Size:", 250, 12);
    TComboBox* size = addCombo(form, Bounds(290, 8, 60, 21), std::to_string(FFont.GetSize()));
    for (int32_t s : kFontSizes) size->GetItems()->Add(std::to_string(s));
    const std::pair<const char*, TFontStyle> styles[] = {{"&Bold", fsBold},
                                                         {"&Italic", fsItalic},
                                                         {"&Underline", fsUnderline},
                                                         {"S&trikeout", fsStrikeOut}};
    std::vector<std::pair<TCheckBox*, TFontStyle>> boxes;
    for (size_t i = 0; i < std::size(styles); ++i) {
        auto* box = new TCheckBox(&form);
        box->SetParent(&form);
        box->SetCaption(styles[i].first);
        box->SetBounds(8 + static_cast<int32_t>(i) * 86, 44, 84, 20);
        box->SetChecked(FFont.GetStyle().Contains(styles[i].second));
        boxes.emplace_back(box, styles[i].second);
    }
    addLabel(form, "&Color:", 8, 80);
    TEdit* color = addEdit(form, Bounds(60, 76, 120, 21), ColorToString(FFont.GetColor()));
    addButtons(form, 360, 150);
    if (form.ShowModal() != mrOk) return false;
    FFont.SetName(family->GetText());
    int32_t points = 0;
    if (TryStrToInt(size->GetText(), points) && points > 0) FFont.SetSize(points);
    TFontStyles chosen;
    for (const auto& [box, style] : boxes)
        if (box->GetChecked()) chosen = chosen + style;
    FFont.SetStyle(chosen);
    try {
        FFont.SetColor(StringToColor(color->GetText()));
    } catch (const EConvertError&) {
        // A colour that is no colour keeps the one the font had.
    }
    return true;
}

}  // namespace qel
