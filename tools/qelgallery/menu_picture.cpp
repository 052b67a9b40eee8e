/*
 * Publishes TMenuPicture for form descriptions and draws a table editor's data-cell popup menu
 * into the form. Loaded right-clicks the chosen cell so the editor prepares the menu, and Paint
 * draws the top level with its first item highlighted and that item's submenu beside it.
 * Notification drops the editor reference when the editor is removed, and Loaded and Paint then do
 * nothing.
 */
#include "tools/qelgallery/menu_picture.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/backend/backend.h"
#include "platform/controls/menus.h"
#include "platform/controls/messages.h"
#include "platform/core/typinfo.h"

namespace qelgallery {

namespace {

constexpr int32_t kRowHeight = 20;
constexpr int32_t kTextLeft = 24;
constexpr int32_t kMinWidth = 120;

// Runs at static initialisation, so a description can create TMenuPicture by name and set these
// properties.
const bool published =
    qel::PublishClass<TMenuPicture, qel::TGraphicControl>("TMenuPicture", [](auto& p) {
        p.Publish("Font", "ParentFont", "Visible");
        p.Component("Editor", &TMenuPicture::GetEditor, &TMenuPicture::SetEditor);
        p.Prop("Cell", &TMenuPicture::Cell, &TMenuPicture::Cell).Default("");
    });

}  // namespace

void TMenuPicture::Loaded() {
    TGraphicControl::Loaded();
    // Live, the user opens the real menu; the picture would only stand in its way.
    if (qel::backend::Current().Interactive()) return SetVisible(false);
    if (!FEditor) return;
    std::istringstream in(Cell);
    int32_t col = 1, row = 1;
    in >> col >> row;
    // Cell counts data cells only: a visible row-attribute strip moves the column on by one and a
    // visible column-attribute strip moves the row, so '2 3' with both shown asks for CellRect(3,
    // 4).
    const int32_t k = FEditor->GetRowAttVis() ? 1 : 0, m = FEditor->GetColAttVis() ? 1 : 0;
    const qel::TRect r = FEditor->CellRect(col + k, row + m);
    // An empty rectangle means there is no cell to click. Otherwise the click goes to its centre;
    // a rectangle (40, 20, 100, 40) gives (70, 30).
    if (r.IsEmpty()) return;
    // Without a responder the headless menu closes again at once, set up as the user saw it.
    FEditor->Perform(qel::WM_RBUTTONDOWN, 0,
                     qel::MakeMousePos((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

int32_t TMenuPicture::PaintLevel(qel::TCanvas& c, qel::TMenuItem* level, int32_t x, int32_t y,
                                 int hot) {
    // Widest caption plus the text indent and 24 pixels, but at least 120: a 100-pixel caption
    // gives 24 + 24 + 100 = 148.
    int32_t width = kMinWidth;
    for (int i = 0; i < level->GetCount(); ++i)
        width = std::max(width, kTextLeft + 24 + c.TextWidth(level->GetItem(i)->GetCaption()));
    // Rows start one pixel inside the frame, so the 2 leaves a line above and below them.
    const int32_t height = level->GetCount() * kRowHeight + 2;
    c.GetBrush()->SetStyle(qel::bsSolid);
    c.GetBrush()->SetColor(qel::clMenu);
    c.GetPen()->SetColor(qel::clBtnShadow);
    c.Rectangle(x, y, x + width, y + height);
    for (int i = 0; i < level->GetCount(); ++i) {
        qel::TMenuItem* item = level->GetItem(i);
        const int32_t top = y + 1 + i * kRowHeight;
        c.GetBrush()->SetColor(i == hot ? qel::clHighlight : qel::clMenu);
        c.FillRect(qel::Rect(x + 1, top, x + width - 1, top + kRowHeight));
        if (item->HasBitmap()) c.Draw(x + 4, top + 2, item->GetBitmap());
        // Text goes on without background so the row's fill shows; the solid style is set back for
        // the next row.
        c.GetBrush()->SetStyle(qel::bsClear);
        // A disabled item stays grey even when highlighted.
        c.GetFont()->SetColor(!item->GetEnabled() ? qel::clGrayText
                              : i == hot          ? qel::clHighlightText
                                                  : qel::clMenuText);
        c.TextOut(x + kTextLeft, top + 3, item->GetCaption());
        if (item->GetCount() > 0) c.TextOut(x + width - 14, top + 3, ">");
        c.GetBrush()->SetStyle(qel::bsSolid);
    }
    return width;
}

void TMenuPicture::Paint() {
    if (!FEditor) return;
    qel::TCanvas& c = *GetCanvas();
    c.GetFont()->Assign(GetFont());
    qel::TMenuItem* root = FEditor->GetPopupD()->GetItems();
    const int32_t width = PaintLevel(c, root, 0, 0, 0);
    // The submenu overlaps the top level by 4 pixels, starts 4 lower and has no highlighted item
    // (-1); an empty menu has no submenu.
    if (root->GetCount() > 0) PaintLevel(c, root->GetItem(0), width - 4, 4, -1);
}

void TMenuPicture::Notification(qel::TComponent* AComponent, qel::TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == qel::opRemove && AComponent == FEditor) FEditor = nullptr;
}

}  // namespace qelgallery
