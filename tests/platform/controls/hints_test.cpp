// Hints: the pause before a hint shows, where it shows, what hides it, and which controls have
// none. The virtual clock stands in for the resting pointer.
#include "platform/controls/hints.h"

#include <gtest/gtest.h>

#include "platform/backend/inputcodes.h"
#include "platform/controls/stdctrls.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

struct Hints : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(100, 50, 300, 200);
        form.SetShowHint(true);
        first = addButton("First", 10, "Opens the first thing");
        second = addButton("Second", 60, "Opens the second thing");
        form.Show();
    }
    void TearDown() override {
        THintController::Instance().Cancel();
        Headless::Reset();
    }
    TButton* addButton(const std::string& caption, int32_t top, const std::string& hint) {
        auto* b = new TButton(&form);
        b->SetParent(&form);
        b->SetBounds(10, top, 120, 30);
        b->SetCaption(caption);
        b->SetHint(hint);
        return b;
    }
    // The text of the hint that shows, or empty.
    static std::string shownHint() {
        const THintWindow* w = THintController::Instance().ShownWindow();
        return w ? w->GetHintText() : std::string();
    }
    TForm form{nullptr};
    TButton* first = nullptr;
    TButton* second = nullptr;
};

TEST_F(Hints, ShowsAfterThePointerRestsBelowThePointerWithTheWholeText) {
    Headless::MouseMove(*first, 20, 10);
    Headless::AdvanceTime(THintController::HintPause - 50);
    EXPECT_EQ(shownHint(), "");
    // A move before the pause is over starts the rest again.
    Headless::MouseMove(*first, 24, 12);
    Headless::AdvanceTime(THintController::HintPause - 50);
    EXPECT_EQ(shownHint(), "");
    Headless::AdvanceTime(60);
    ASSERT_EQ(shownHint(), "Opens the first thing");

    const THintWindow& w = *THintController::Instance().ShownWindow();
    const TPoint pointer = first->ClientToScreen(Point(24, 12));
    EXPECT_EQ(w.GetLeft(), pointer.X);
    EXPECT_EQ(w.GetTop(), pointer.Y + THintController::HintOffsetY);
    // The window holds the text: the box shows the hint colour around it, and text is painted.
    auto shot = CaptureControl(const_cast<THintWindow&>(w));
    TCanvas& c = *shot->GetCanvas();
    EXPECT_GT(w.GetWidth(), c.TextWidth("Opens the first thing"));
    EXPECT_EQ(c.GetPixels(2, 2), ColorToRGB(clInfoBk));
    // Dark text pixels inside the border, on the right half too: the whole text was painted.
    int darkLeft = 0, darkRight = 0;
    for (int32_t y = 2; y < w.GetHeight() - 2; ++y)
        for (int32_t x = 2; x < w.GetWidth() - 2; ++x)
            if ((c.GetPixels(x, y) & 0xFF) < 0x60) ++(x < w.GetWidth() / 2 ? darkLeft : darkRight);
    EXPECT_GT(darkLeft, 20);
    EXPECT_GT(darkRight, 20);

    // Moving on the same control keeps it.
    Headless::MouseMove(*first, 40, 14);
    EXPECT_EQ(shownHint(), "Opens the first thing");
}

TEST_F(Hints, WhatHidesAHint) {
    const struct {
        const char* what;
        std::function<void(Hints&)> act;
        const char* after;  // the hint that shows once the pointer rests again where it is
    } cases[] = {
        {"a press", [](Hints& t) { Headless::MouseDown(*t.first, mbLeft, 20, 10); }, ""},
        {"a key", [](Hints& t) { Headless::KeyDown(t.form, VK_SHIFT); }, ""},
        {"the wheel", [](Hints& t) { Headless::MouseWheel(*t.first, 20, 10, -WHEEL_DELTA); }, ""},
        {"leaving the window", [](Hints& t) { Headless::MouseLeave(t.form); }, ""},
        {"another control", [](Hints& t) { Headless::MouseMove(*t.second, 20, 10); },
         "Opens the second thing"},
    };
    for (const auto& c : cases) {
        THintController::Instance().Cancel();
        Headless::MouseUp(*first, mbLeft, 20, 10);
        Headless::MouseMove(*first, 20, 10);
        Headless::AdvanceTime(THintController::HintPause);
        ASSERT_EQ(shownHint(), "Opens the first thing") << c.what;
        c.act(*this);
        EXPECT_EQ(shownHint(), "") << c.what;
        Headless::AdvanceTime(THintController::HintPause);
        EXPECT_EQ(shownHint(), c.after) << c.what;
    }
}

TEST_F(Hints, NoHintWithoutShowHintOrText) {
    const struct {
        const char* what;
        bool showHint;
        const char* hint;
    } cases[] = {
        {"ShowHint off", false, "Opens the first thing"},
        {"no text", true, ""},
    };
    for (const auto& c : cases) {
        THintController::Instance().Cancel();
        first->SetShowHint(c.showHint);
        first->SetHint(c.hint);
        Headless::MouseMove(form, 290, 190);
        Headless::MouseMove(*first, 20, 10);
        Headless::AdvanceTime(2 * THintController::HintPause);
        EXPECT_EQ(shownHint(), "") << c.what;
    }
}

TEST_F(Hints, AControlThatGoesAwayWhileItsHintWaitsShowsNothing) {
    Headless::MouseMove(*second, 20, 10);
    delete second;
    Headless::AdvanceTime(2 * THintController::HintPause);
    EXPECT_EQ(shownHint(), "");
}

}  // namespace
}  // namespace qel
