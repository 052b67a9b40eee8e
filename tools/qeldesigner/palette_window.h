#pragma once
// The palette bar: one tab per palette page, a search field that filters by class name across
// the pages, and a bitmap button per class with its class name as hint. The arrow button at the
// start goes back to selecting; a component button stays down until the class is placed.

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/buttons.h"
#include "platform/controls/stdctrls.h"
#include "tools/qeldesigner/palette.h"

namespace qeldesigner {

class PaletteBar : public qel::TCustomControl {
  public:
    PaletteBar(qel::TComponent* owner, const PaletteModel& model);

    static constexpr int32_t kTabHeight = 22;
    static constexpr int32_t kButtonSize = 30;
    int32_t PreferredHeight() const { return kTabHeight + kButtonSize + 6; }

    void ShowPage(const std::string& page);
    const std::string& CurrentPage() const { return page_; }
    qel::TEdit& SearchField() { return *search_; }
    // The class buttons shown now, in order (the arrow button excluded).
    const std::vector<qel::TSpeedButton*>& ClassButtons() const { return buttons_; }
    qel::TSpeedButton* TabFor(const std::string& page) const;
    qel::TSpeedButton* ButtonFor(const std::string& className) const;
    // Puts every class button up and the arrow down (after a placement).
    void ReleasePick();

    // A class button or the arrow (nullptr) was clicked.
    std::function<void(qel::TComponentClass)> OnPick;
    // The pointer entered a button: its hint (the class name), for the window to show.
    std::function<void(const std::string&)> OnHint;

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void Paint() override;

  private:
    void showClasses(const std::vector<qel::TComponentClass>& classes);
    void filterChanged();
    void layout();

    const PaletteModel& model_;
    std::string page_;
    std::vector<qel::TSpeedButton*> tabs_;
    std::vector<qel::TComponentClass> shown_;
    std::vector<qel::TSpeedButton*> buttons_;
    qel::TSpeedButton* arrow_ = nullptr;
    qel::TEdit* search_ = nullptr;
};

}  // namespace qeldesigner
