#pragma once
// The colour selector: an owner-drawn drop-down list of up to 47 colours, each shown as a swatch
// and a name. Entries marked editable take a new colour from the colour dialog when the swatch
// of the selected entry is clicked.

#include <cstdint>
#include <string>

#include "platform/controls/stdctrls.h"
#include "platform/core/classes.h"
#include "platform/core/parray.h"
#include "platform/graphics/graphics.h"

namespace qel::Colsel {

inline constexpr int32_t kMaxColors = 47;

// Entries count from 1; list index i shows entry i + 1. Names are the platform's names of the
// colours (ColorToString) unless SetArrayColorName gave one; SetArrayColor, SetSelColor, the
// palettes and the colour dialog replace a given name by the platform name again. List indices
// without an entry (nothing selected, or beyond NumColors) draw as an empty row and open no
// dialog.
class TColSel : public TCustomComboBox {
  public:
    explicit TColSel(TComponent* AOwner);

    void Loaded() override;
    // Rebuilds the list from entries 1..NumColors and selects the selected entry.
    void LoadColorsIntoComboList();

    void LoadBasicVGAPalette();
    void LoadExtendedPalette();
    void LoadStandardPalette();
    void LoadWindowsSystemPalette();

    int32_t GetNumColors() const { return FNumColors; }
    void SetNumColors(int32_t n);  // ignored outside 1..47
    int32_t GetColorBarWidth() const { return FColorBarWidth; }
    void SetColorBarWidth(int32_t w);  // ignored below 0
    // The selected entry's number, 1-based.
    int32_t GetSelectedEntry() const { return FSelected; }

    TColor GetSelColor() const { return FColors[FSelected]; }
    // Selects the first entry of the same RGB value, or else puts c into the selected entry.
    void SetSelColor(TColor c);
    std::string GetSelColorID() const;

    TColor GetArrayColor(int32_t i) const;
    void SetArrayColor(int32_t i, TColor c);
    std::string GetArrayColorName(int32_t i) const;
    void SetArrayColorName(int32_t i, const std::string& name);
    bool GetArrayAllowEdit(int32_t i) const;
    void SetArrayAllowEdit(int32_t i, bool b);
    void SetAllColorEditFlags();
    void ResetAllColorEditFlags();
    // Whether the pointer was over the swatches at the last mouse move.
    bool GetPointerOverSwatch() const { return FOverSwatch != 0; }

    void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;
    void Click() override;
    void DropDown() override;

  protected:
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  private:
    bool InUse(int32_t i) const { return i >= 1 && i <= FNumColors; }
    void LoadPalette(int32_t count, int32_t firstPosition);
    void DrawEditMark(TCanvas& c, TColor color, const TRect& r);
    void EditSelectedColor();

    int32_t FColorBarWidth = 30;
    int32_t FSelected = 1;
    int32_t FNumColors = 20;
    int32_t FOverSwatch = 0;
    PArray<TColor, 1, kMaxColors> FColors{};
    PArray<std::string, 1, kMaxColors> FNames{};
    PArray<bool, 1, kMaxColors> FAllowEdit{};
};

void Register();

}  // namespace qel::Colsel
