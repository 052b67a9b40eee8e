/*
 * Test controls that turn each mouse event and paint into a text line in a shared log, so tests
 * can compare what happened with a list of strings. Probe wraps any control base class, hooks its
 * mouse handlers in the constructor and overrides Paint; the two aliases give a graphic and a
 * windowed variant.
 */
#pragma once
// Controls that record what happens to them, for the tests of the control layer.

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "tests/support/pixmap.h"

namespace qel::probes {

// A log shared by the probes of one test.
using Log = std::vector<std::string>;

// names[i] labels the flag whose value is i, so the array's order has to follow TShiftStateFlag up
// to ssDouble; set flags are joined with "+", and an empty state gives "-".
inline std::string shiftText(TShiftState s) {
    std::string t;
    const char* names[] = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle", "Double"};
    for (int i = 0; i <= ssDouble; ++i)
        if (s.Contains(static_cast<TShiftStateFlag>(i)))
            t += std::string(t.empty() ? "" : "+") + names[i];
    return t.empty() ? "-" : t;
}

inline const char* buttonText(TMouseButton b) {
    // Any button other than left or right is reported as "M".
    return b == mbLeft ? "L" : b == mbRight ? "R" : "M";
}

// Fills itself with Fill (also outside its bounds, to show the clipping) and logs every event.
template <class Base>
class Probe : public Base {
  public:
    // Name and bounds are set before the parent so that the control is placed before it joins a
    // parent; a null parent leaves it unparented.
    Probe(TComponent* owner, TWinControl* parent, const std::string& name, TRect bounds, Log* log,
          TColor fill)
        : Base(owner), Fill(fill), log_(log) {
        this->SetName(name);
        this->SetBoundsRect(bounds);
        if (parent) this->SetParent(parent);
        this->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
            add("down " + std::string(buttonText(b)) + " " + shiftText(s) + " " + xy(x, y));
        };
        this->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
            add("up " + std::string(buttonText(b)) + " " + shiftText(s) + " " + xy(x, y));
        };
        this->OnMouseMove = [this](TObject*, TShiftState s, int32_t x, int32_t y) {
            add("move " + shiftText(s) + " " + xy(x, y));
        };
        this->OnClick = [this](TObject*) { add("click"); };
        this->OnDblClick = [this](TObject*) { add("dblclick"); };
        this->OnMouseEnter = [this](TObject*) { add("enter"); };
        this->OnMouseLeave = [this](TObject*) { add("leave"); };
    }
    void Paint() override {
        add("paint");
        TCanvas* c = this->GetCanvas();
        c->GetBrush()->SetColor(Fill);
        // The fill reaches 20 pixels past every edge, so a capture shows whether painting was
        // clipped to the control.
        c->FillRect(Rect(-20, -20, this->GetWidth() + 20, this->GetHeight() + 20));
    }
    TColor Fill;

  private:
    static std::string xy(int32_t x, int32_t y) {
        return std::to_string(x) + "," + std::to_string(y);
    }
    void add(const std::string& what) {
        // A null log makes the probe record nothing; each line is prefixed with the control's name
        // so one log can serve several probes.
        if (log_) log_->push_back(this->GetName() + " " + what);
    }
    Log* log_;
};

using GraphicProbe = Probe<TGraphicControl>;
using CustomProbe = Probe<TCustomControl>;

using qel::test::PixelAt;

}  // namespace qel::probes
