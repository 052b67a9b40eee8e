#pragma once
// TMenuPicture: a gallery-side control that shows a table editor's data-cell menu as it looks
// when open, its first item pointed at and that item's submenu beside it:
//
//   object OpenMenu: TMenuPicture
//     Left = 260
//     Top = 90
//     Width = 300
//     Height = 230
//     Editor = Table1
//     Cell = '2 3'
//   end
//
// A popup menu is a window of its own, which a picture of the form does not contain; this
// control draws it into the form instead. When loaded on a backend without real windows it
// right-clicks the data cell Cell (column and row), so that the editor sets the menu up as for a
// user (the caption and picture of "Edit on/off", "Paste" by the clipboard). Shown live, where
// the real menu opens, it hides itself.

#include <string>

#include "gui/ntabed.h"
#include "platform/controls/controls.h"

namespace qelgallery {

class TMenuPicture : public qel::TGraphicControl {
  public:
    explicit TMenuPicture(qel::TComponent* AOwner) : TGraphicControl(AOwner) {}

    qel::Ntabed::TNTabEd* GetEditor() const { return FEditor; }
    void SetEditor(qel::Ntabed::TNTabEd* value) { FEditor = value; }
    std::string Cell;

    void Loaded() override;
    void Paint() override;
    void Notification(qel::TComponent* AComponent, qel::TOperation Operation) override;

  private:
    // Draws the items of one menu level at (x, y); returns the width used.
    int32_t PaintLevel(qel::TCanvas& c, qel::TMenuItem* level, int32_t x, int32_t y, int hot);
    qel::Ntabed::TNTabEd* FEditor = nullptr;
};

}  // namespace qelgallery
