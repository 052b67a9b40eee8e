/*
 * Keeps up to kMaxColors entries in three parallel 1-based arrays of colour, name and edit flag,
 * of which the first FNumColors are shown. The combo list itself holds only the names and is
 * rebuilt by LoadColorsIntoComboList when the count or palette changes. FSelected is the chosen
 * entry, set by Click, SetSelColor and the loaders. DrawItem paints rows straight from the arrays,
 * so setters only need Refresh. MouseMove records whether the pointer is over the swatch band, and
 * DropDown then opens the colour dialog for an editable selected entry.
 */
#include "gui/colsel.h"

#include <cmath>
#include <memory>

#include "maker/qelcolors.h"
#include "platform/controls/dialogs.h"
#include "platform/core/typinfo.h"

namespace qel::Colsel {

// All 47 entries are filled although only 20 show, so a larger NumColors reveals them. The list
// stays empty until Loaded or a loader runs.
TColSel::TColSel(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetSorted(false);
    SetStyle(csOwnerDrawFixed);
    for (int32_t i = 1; i <= kMaxColors; ++i) {
        FColors[i] = Qelcolors::PredefinedColors[i - 1];
        FNames[i] = ColorToString(FColors[i]);
        FAllowEdit[i] = false;
    }
}

void TColSel::Loaded() {
    TCustomComboBox::Loaded();
    LoadColorsIntoComboList();
}

void TColSel::LoadColorsIntoComboList() {
    TStrings& items = *GetItems();
    items.BeginUpdate();
    items.Clear();
    for (int32_t i = 1; i <= FNumColors; ++i) items.Add(FNames[i]);
    items.EndUpdate();
    // List index is entry minus one.
    SetItemIndex(FSelected - 1);
}

// Copies count predefined colours from firstPosition into entries 1..count. Edit flags are kept
// and the selection returns to entry 1.
void TColSel::LoadPalette(int32_t count, int32_t firstPosition) {
    FSelected = 1;
    FNumColors = count;
    for (int32_t i = 1; i <= count; ++i) {
        FColors[i] = Qelcolors::PredefinedColors[firstPosition + i - 1];
        FNames[i] = ColorToString(FColors[i]);
    }
    LoadColorsIntoComboList();
}

void TColSel::LoadBasicVGAPalette() { LoadPalette(16, 0); }

void TColSel::LoadExtendedPalette() { LoadPalette(20, 0); }

void TColSel::LoadStandardPalette() { LoadPalette(47, 0); }

// Predefined colours 20..46 become entries 1..27.
void TColSel::LoadWindowsSystemPalette() { LoadPalette(27, 20); }

// Colours are not reloaded; a larger count shows what the arrays already hold.
void TColSel::SetNumColors(int32_t n) {
    if (n < 1 || n > kMaxColors) return;
    FNumColors = n;
    FSelected = 1;
    LoadColorsIntoComboList();
}

void TColSel::SetColorBarWidth(int32_t w) {
    if (w == FColorBarWidth || w < 0) return;
    FColorBarWidth = w;
    Refresh();
}

void TColSel::SetSelColor(TColor c) {
    const TColor rgb = ColorToRGB(c);
    int32_t found = 0;
    // The first match wins. Comparing through ColorToRGB lets a system colour match an entry of
    // equal RGB.
    for (int32_t i = 1; i <= FNumColors && !found; ++i)
        if (ColorToRGB(FColors[i]) == rgb) found = i;
    if (found) {
        FSelected = found;
        FNames[found] = ColorToString(FColors[found]);
        SetItemIndex(found - 1);
    } else {
        // The list string is not updated, but rows draw from FNames, so Refresh shows the new
        // name.
        FColors[FSelected] = c;
        FNames[FSelected] = ColorToString(rgb);
    }
    Refresh();
}

std::string TColSel::GetSelColorID() const {
    // Empty while the list has no selection, even though FSelected stays at 1 or more.
    return GetItemIndex() < 0 ? std::string() : FNames[FSelected];
}

TColor TColSel::GetArrayColor(int32_t i) const { return InUse(i) ? FColors[i] : 0; }

void TColSel::SetArrayColor(int32_t i, TColor c) {
    if (!InUse(i)) return;
    FColors[i] = c;
    FNames[i] = ColorToString(c);
    Refresh();
}

std::string TColSel::GetArrayColorName(int32_t i) const {
    return InUse(i) ? FNames[i] : std::string();
}

void TColSel::SetArrayColorName(int32_t i, const std::string& name) {
    if (!InUse(i)) return;
    FNames[i] = name;
    Refresh();
}

bool TColSel::GetArrayAllowEdit(int32_t i) const { return InUse(i) && FAllowEdit[i]; }

void TColSel::SetArrayAllowEdit(int32_t i, bool b) {
    if (!InUse(i)) return;
    FAllowEdit[i] = b;
    Refresh();
}

void TColSel::SetAllColorEditFlags() {
    FAllowEdit.Fill(true);
    Refresh();
}

void TColSel::ResetAllColorEditFlags() {
    FAllowEdit.Fill(false);
    Refresh();
}

void TColSel::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas& c = *GetCanvas();
    if (!InUse(Index + 1)) {
        c.FillRect(Rect);
        return;
    }
    const TColor color = FColors[Index + 1];
    const TColor brush = c.GetBrush()->GetColor();
    // The bar is inset 3 px left and 2 px top and bottom. The pencil needs 12 px because it spans
    // Left+5 to Left+11.
    if (FColorBarWidth > 0) {
        c.GetBrush()->SetStyle(bsSolid);
        c.GetBrush()->SetColor(color);
        c.Rectangle(Rect.Left + 3, Rect.Top + 2, Rect.Left + 3 + FColorBarWidth, Rect.Bottom - 2);
        if (FAllowEdit[Index + 1] && FColorBarWidth >= 12) DrawEditMark(c, color, Rect);
    }
    // The list's own brush is restored so the name's background is not the swatch colour.
    c.GetBrush()->SetColor(brush);
    const int32_t left = Rect.Left + FColorBarWidth + 3;
    const std::string& name = FNames[Index + 1];
    c.TextRect(qel::Rect(left, Rect.Top, Rect.Right, Rect.Bottom), left + 3,
               Rect.Top + (Rect.Bottom - Rect.Top - c.TextHeight(name)) / 2, name);
}

// A small pencil outline, white on dark swatches and black on light ones.
void TColSel::DrawEditMark(TCanvas& c, TColor color, const TRect& r) {
    const TColor rgb = ColorToRGB(color);
    const double red = GetRValue(rgb), green = GetGValue(rgb), blue = GetBValue(rgb);
    // Green weighs double. White gives 255 and pure green 180.3, both above 180, so they get a
    // black pencil; pure red gives 127.5 and a white one.
    const double brightness = std::sqrt(red * red + blue * blue + 2 * green * green) / 2;
    c.GetPen()->SetColor(brightness > 180 ? clBlack : clWhite);
    c.MoveTo(r.Left + 5, r.Top + 4);
    c.LineTo(r.Left + 5, r.Bottom - 5);
    c.LineTo(r.Left + 8, r.Bottom - 5);
    c.LineTo(r.Left + 11, r.Bottom - 8);
    c.LineTo(r.Left + 11, r.Top + 7);
    c.LineTo(r.Left + 8, r.Top + 4);
    c.LineTo(r.Left + 5, r.Top + 4);
    c.GetPen()->SetColor(clBlack);
}

void TColSel::Click() {
    // With no list selection the old entry stays selected.
    if (GetItemIndex() >= 0) FSelected = GetItemIndex() + 1;
    TCustomComboBox::Click();
}

void TColSel::DropDown() {
    const int32_t entry = GetItemIndex() + 1;
    // The dialog runs before the list drops, only when the last mouse move was over the swatches.
    if (FOverSwatch == 1 && InUse(entry) && FAllowEdit[entry]) EditSelectedColor();
    TCustomComboBox::DropDown();
}

void TColSel::EditSelectedColor() {
    auto dialog = std::make_unique<TColorDialog>(this);
    dialog->Color = FColors[FSelected];
    if (dialog->Execute()) {
        FColors[FSelected] = dialog->Color;
        FNames[FSelected] = ColorToString(ColorToRGB(dialog->Color));
    }
    dialog.reset();
    Refresh();
}

void TColSel::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    // Compared with the bar width alone, ignoring the bar's 3 px inset.
    FOverSwatch = X < FColorBarWidth ? 1 : 0;
    TCustomComboBox::MouseMove(Shift, X, Y);
}

void Register() { RegisterComponents<TColSel>("QEL-Gui"); }

namespace {

using S = TColSel;

// NumColors comes before SelColor: reading it back rebuilds the entries the colour is then
// looked up among.
const bool colSelPublished = PublishClass<S, TCustomComboBox>("TColSel", [](auto& p) {
    p.Publish("Color", "DropDownCount", "Enabled", "Font", "ParentColor", "ParentFont",
              "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible", "OnChange", "OnClick",
              "OnDropDown", "OnEnter", "OnExit");
    p.Prop("ColorBarWidth", &S::GetColorBarWidth, &S::SetColorBarWidth);
    p.Prop("NumColors", &S::GetNumColors, &S::SetNumColors);
    p.Color("SelColor", &S::GetSelColor, &S::SetSelColor);
});

}  // namespace

}  // namespace qel::Colsel
