#pragma once
// Shared by the table editor tests: an editor on a shown form (so that the mouse and keys reach
// it and it paints), the centre of a grid cell, and probes of what a cell drew.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/ntabed.h"
#include "platform/controls/forms.h"
#include "platform/testing/headless.h"

namespace qel::Ntabed::test {

// Exposes the grid's protected cell operations.
class ProbeEditor : public TNTabEd {
  public:
    using TNTabEd::GetEditText;
    using TNTabEd::SetEditText;
    int drawnCells = 0;  // DrawCell calls so far
    using TNTabEd::TNTabEd;

    // Draws one cell as the grid would and returns the font colour it left on the canvas.
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override {
        ++drawnCells;
        TNTabEd::DrawCell(ACol, ARow, ARect, AState);
    }
    TColor DrawnColor(int32_t ACol, int32_t ARow, TGridDrawState state = {}) {
        TCanvas& c = *GetCanvas();
        c.GetFont()->Assign(GetFont());
        if (state.Contains(gdSelected)) c.GetFont()->SetColor(clHighlightText);
        DrawCell(ACol, ARow, CellRect(ACol, ARow), state);
        return c.GetFont()->GetColor();
    }
};

// A form with one editor, shown, with every responder cleared when the test ends.
struct EditorForm {
    EditorForm() : form(std::make_unique<TForm>(nullptr)) {
        form->SetBounds(0, 0, 640, 400);
        editor = new ProbeEditor(form.get());
        editor->SetName("Tab1");
        editor->SetParent(form.get());
        editor->SetBounds(0, 0, 600, 360);
        form->Show();
        Application->ProcessMessages();
    }
    ~EditorForm() {
        form.reset();
        Headless::Reset();
    }
    // The centre of grid cell (c, r).
    TPoint Centre(int32_t c, int32_t r) const {
        const TRect rect = editor->CellRect(c, r);
        return Point((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }
    void Click(int32_t c, int32_t r, TMouseButton button = mbLeft) {
        const TPoint p = Centre(c, r);
        Headless::Click(*editor, p.X, p.Y, {}, button);
    }
    // Right-clicks grid cell (c, r) and picks the menu item named item (nullptr: dismisses the
    // menu). Returns the menu that popped up, or nullptr.
    TPopupMenu* Choose(int32_t c, int32_t r, const std::string& item) {
        TPopupMenu* shown = nullptr;
        Headless::SetPopupResponder([&](TPopupMenu& m, int32_t, int32_t) -> TMenuItem* {
            shown = &m;
            return dynamic_cast<TMenuItem*>(m.FindComponent(item));
        });
        Click(c, r, mbRight);
        Headless::SetPopupResponder(nullptr);
        return shown;
    }
    // Selects grid cells (c1, r1) to (c2, r2).
    void Select(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
        editor->SetSelection(TGridRect{c1, r1, c2, r2});
    }
    std::unique_ptr<TForm> form;
    ProbeEditor* editor = nullptr;
};

inline TMenuItem* MenuItem(TPopupMenu* menu, const std::string& name) {
    return dynamic_cast<TMenuItem*>(menu->FindComponent(name));
}

}  // namespace qel::Ntabed::test
