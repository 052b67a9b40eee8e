/*
 * Draws the palette as page tabs, a search field, a select arrow and one button per shown class.
 * Tabs use one group index, and the arrow and class buttons another. Showing a page or typing into
 * the search replaces the class buttons through showClasses, which also releases any pick. OnPick
 * gets the chosen class, or nullptr for the arrow, and OnHint gets a class's name on hover.
 */
#include "tools/qeldesigner/palette_window.h"

#include "platform/graphics/resources.h"

namespace qeldesigner {

using namespace qel;

namespace {
// Group indices for the tabs and for the arrow with the class buttons, and the search field's
// width in pixels.
constexpr int32_t kTabGroup = 1, kClassGroup = 2, kSearchWidth = 150;

// The select-mode arrow, drawn like the palette pictures.
std::unique_ptr<TBitmap> arrowGlyph() {
    // Filled with the palette pictures' ground colour so the arrow matches them.
    auto glyph = std::make_unique<TBitmap>(PaletteBitmapSize, PaletteBitmapSize);
    TCanvas& c = *glyph->GetCanvas();
    c.GetBrush()->SetColor(PaletteBitmapGround);
    c.FillRect(Rect(0, 0, PaletteBitmapSize, PaletteBitmapSize));
    c.GetBrush()->SetColor(clBlack);
    c.GetPen()->SetColor(clBlack);
    c.Polygon({Point(7, 3), Point(7, 19), Point(11, 15), Point(14, 21), Point(16, 20),
               Point(13, 14), Point(18, 14)});
    return glyph;
}
}  // namespace

PaletteBar::PaletteBar(TComponent* owner, const PaletteModel& model)
    : TCustomControl(owner), model_(model) {
    SetShowHint(true);
    for (const std::string& page : model_.Pages()) {
        auto* tab = new TSpeedButton(this);
        tab->SetParent(this);
        tab->SetCaption(page);
        tab->SetGroupIndex(kTabGroup);
        tab->SetFlat(true);
        // The page name is captured by value, so each tab shows its own page.
        tab->OnClick = [this, page](TObject*) { ShowPage(page); };
        tabs_.push_back(tab);
    }
    search_ = new TEdit(this);
    search_->SetParent(this);
    search_->SetHint("Find a component by class name");
    search_->OnChange = [this](TObject*) { filterChanged(); };
    arrow_ = new TSpeedButton(this);
    arrow_->SetParent(this);
    arrow_->SetGroupIndex(kClassGroup);
    arrow_->SetHint("Select");
    auto glyph = arrowGlyph();
    arrow_->SetGlyph(glyph.get());
    // Select mode is the starting state.
    arrow_->SetDown(true);
    arrow_->OnClick = [this](TObject*) {
        if (OnPick) OnPick(nullptr);
    };
    // With no pages only the arrow and search show.
    if (!model_.Pages().empty()) ShowPage(model_.Pages().front());
}

void PaletteBar::ShowPage(const std::string& page) {
    page_ = page;
    for (TSpeedButton* tab : tabs_) tab->SetDown(tab->GetCaption() == page);
    // The search is cleared only when it holds text, so a tab click ends a search.
    if (!search_->GetText().empty()) search_->SetText("");
    showClasses(model_.Classes(page));
}

void PaletteBar::filterChanged() {
    const std::string text = search_->GetText();
    if (text.empty()) {
        // An emptied search returns to the page shown before it.
        ShowPage(page_);
        return;
    }
    // No tab is down while search results show, since they can come from any page.
    for (TSpeedButton* tab : tabs_) tab->SetDown(false);
    showClasses(model_.Filter(text));
}

void PaletteBar::showClasses(const std::vector<TComponentClass>& classes) {
    // The class buttons are deleted and built again on each page or search change.
    for (TSpeedButton* b : buttons_) delete b;
    buttons_.clear();
    shown_ = classes;
    for (TComponentClass cls : classes) {
        auto* button = new TSpeedButton(this);
        button->SetParent(this);
        button->SetGroupIndex(kClassGroup);
        button->SetHint(cls->Name);
        button->SetFlat(true);
        auto glyph = PaletteBitmap(cls->Name);
        button->SetGlyph(glyph.get());
        button->OnClick = [this, cls](TObject*) {
            if (OnPick) OnPick(cls);
        };
        button->OnMouseEnter = [this, cls](TObject*) {
            if (OnHint) OnHint(cls->Name);
        };
        buttons_.push_back(button);
    }
    // Any pick is released, so the arrow is down after each change of shown classes.
    ReleasePick();
    layout();
}

void PaletteBar::ReleasePick() {
    for (TSpeedButton* b : buttons_) b->SetDown(false);
    arrow_->SetDown(true);
}

TSpeedButton* PaletteBar::TabFor(const std::string& page) const {
    for (TSpeedButton* tab : tabs_)
        if (tab->GetCaption() == page) return tab;
    return nullptr;
}

TSpeedButton* PaletteBar::ButtonFor(const std::string& className) const {
    // Class buttons are found by their hint, which holds the class name, without regard to case.
    for (TSpeedButton* b : buttons_)
        if (SameText(b->GetHint(), className)) return b;
    return nullptr;
}

void PaletteBar::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    layout();
}

void PaletteBar::layout() {
    if (!search_) return;
    int32_t x = 2;
    for (TSpeedButton* tab : tabs_) {
        // Each tab is its caption's width plus 16 pixels, with 2 pixels between tabs.
        const int32_t width = GetCanvas()->TextWidth(tab->GetCaption()) + 16;
        tab->SetBounds(x, 1, width, kTabHeight - 1);
        x += width + 2;
    }
    // The search sits at the right edge, but never closer than 8 pixels after the last tab.
    search_->SetBounds(std::max(x + 8, GetWidth() - kSearchWidth - 4), 1, kSearchWidth,
                       kTabHeight - 1);
    const int32_t top = kTabHeight + 3;
    arrow_->SetBounds(4, top, kButtonSize, kButtonSize);
    // Class buttons start 8 pixels right of the arrow, 1 pixel apart.
    x = 4 + kButtonSize + 8;
    for (TSpeedButton* b : buttons_) {
        b->SetBounds(x, top, kButtonSize, kButtonSize);
        x += kButtonSize + 1;
    }
}

void PaletteBar::Paint() {
    TCanvas& c = *GetCanvas();
    c.GetBrush()->SetColor(clBtnFace);
    c.FillRect(GetClientRect());
    // The line under the tabs, the page below them.
    c.GetPen()->SetColor(clBtnShadow);
    c.MoveTo(0, kTabHeight);
    c.LineTo(GetWidth(), kTabHeight);
    // A highlight line just below the shadow line finishes the separator.
    c.GetPen()->SetColor(clBtnHighlight);
    c.MoveTo(0, kTabHeight + 1);
    c.LineTo(GetWidth(), kTabHeight + 1);
}

}  // namespace qeldesigner
