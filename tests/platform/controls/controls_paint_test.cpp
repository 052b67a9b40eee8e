/*
 * Draws a small form of overlapping graphic probes and a panel with a child through the headless
 * backend, then reads pixels from captures and from the form's surface. The tests check z-order,
 * clipping, deferred and immediate painting, capturing one control, painting without a parent, and
 * font and colour inheritance. Before each test the Painting fixture resets the backend and
 * rebuilds the same controls. Each probe appends "<name> paint" to the shared log when it paints,
 * so tests can check both pixels and paint order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/headless.h"
#include "tests/platform/controls/probes.h"

namespace qel {
namespace {

using namespace probes;

// A 60 x 40 white form: A (red) at 10..30 x 10..30 under B (blue) at 20..40 x 20..35, and a
// panel (green) at 40..60 x 0..20 holding C (yellow) that reaches beyond the panel's edge.
struct Painting : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        form.SetBounds(0, 0, 60, 40);
        form.SetColor(clWhite);
        a = new GraphicProbe(&form, &form, "A", Rect(10, 10, 30, 30), &log, clRed);
        b = new GraphicProbe(&form, &form, "B", Rect(20, 20, 40, 35), &log, clBlue);
        panel = new CustomProbe(&form, &form, "P", Rect(40, 0, 60, 20), &log, clLime);
        // C's rect is in the panel's coordinates: 10..40 x 10..40 becomes 50..80 x 10..40 on the
        // form, and the panel clips it to 50..60 x 10..20.
        c = new GraphicProbe(&form, panel, "C", Rect(10, 10, 40, 40), &log, clYellow);
    }
    TForm form{nullptr};
    Log log;
    GraphicProbe *a, *b, *c;
    CustomProbe* panel;
};

TEST_F(Painting, SiblingsPaintInZOrderClippedToTheirBounds) {
    auto shot = CaptureControl(form);
    // Right and bottom edges are exclusive, so (30, 15) and (25, 35) are white. (29, 29) lies in
    // both A and B and shows B, the later sibling. (50, 25) would lie in C but is below the panel,
    // so it stays white.
    const struct {
        int x, y;
        TColor color;
    } expected[] = {
        {5, 5, clWhite},   {10, 10, clRed},    {29, 29, clBlue},   {19, 19, clRed},
        {30, 15, clWhite}, {25, 34, clBlue},   {25, 35, clWhite},  {39, 25, clBlue},
        {45, 5, clLime},   {50, 10, clYellow}, {59, 19, clYellow}, {50, 25, clWhite},
        {9, 9, clWhite},
    };
    for (const auto& e : expected)
        EXPECT_EQ(PixelAt(*shot, e.x, e.y), e.color) << e.x << "," << e.y;
    // Siblings paint in creation order, and the panel paints before its child.
    EXPECT_EQ(log, (Log{"A paint", "B paint", "P paint", "C paint"}));

    log.clear();
    // A now covers the overlap, while (35, 25), outside A, still shows B.
    a->BringToFront();
    shot = CaptureControl(form);
    EXPECT_EQ(PixelAt(*shot, 25, 25), clRed);
    EXPECT_EQ(PixelAt(*shot, 35, 25), clBlue);
}

TEST_F(Painting, InvalidateWaitsWhilePaintAndRepaintActAtOnce) {
    auto shot = CaptureControl(form);
    ASSERT_EQ(PixelAt(*form.GetSurface(), 15, 15), clRed);
    log.clear();

    a->Fill = clBlack;
    a->Invalidate();
    EXPECT_EQ(PixelAt(*form.GetSurface(), 15, 15), clRed) << "Invalidate paints later";
    EXPECT_TRUE(log.empty());
    // Processing messages runs the pending paint: A, then B, which overlaps A's area at 20..30 x
    // 20..30.
    Application->ProcessMessages();
    EXPECT_EQ(PixelAt(*form.GetSurface(), 15, 15), clBlack);
    // Only what lies in the invalidated area is painted again, bottom to top.
    EXPECT_EQ(log, (Log{"A paint", "B paint"}));

    log.clear();
    a->Fill = clGreen;
    a->Paint();
    EXPECT_EQ(PixelAt(*form.GetSurface(), 15, 15), clGreen) << "Paint draws at once";
    EXPECT_EQ(PixelAt(*form.GetSurface(), 35, 25), clBlue) << "and only inside its bounds";

    a->Fill = clNavy;
    // Repaint, and Invalidate followed by Update, both show the new fill before any message is
    // processed.
    a->Repaint();
    EXPECT_EQ(PixelAt(*form.GetSurface(), 15, 15), clNavy);
    a->Fill = clMaroon;
    a->Invalidate();
    a->Update();
    EXPECT_EQ(PixelAt(*form.GetSurface(), 15, 15), clMaroon);
}

TEST_F(Painting, HiddenAndMovedControlsUncoverWhatLiesBelow) {
    // This first capture paints the form, so the hide and the move below change a surface that is
    // already painted.
    CaptureControl(form);
    b->Hide();
    auto shot = CaptureControl(form);
    EXPECT_EQ(PixelAt(*shot, 25, 25), clRed);
    EXPECT_EQ(PixelAt(*shot, 35, 25), clWhite);
    // Left 0 keeps A's width of 20 and places it at 0..20, so its old area at (25, 15) shows
    // white.
    a->SetLeft(0);
    shot = CaptureControl(form);
    EXPECT_EQ(PixelAt(*shot, 25, 15), clWhite);
    EXPECT_EQ(PixelAt(*shot, 5, 15), clRed);
}

TEST_F(Painting, CaptureOfAControlIsItsPartOfTheSurface) {
    // The capture is as wide as C's bounds, 10..40 in the panel, which is 30 pixels, even though
    // only its first 10 columns lie inside the panel.
    auto shot = CaptureControl(*c);
    ASSERT_EQ(shot->GetWidth(), 30);
    EXPECT_EQ(PixelAt(*shot, 0, 0), clYellow);
    EXPECT_EQ(PixelAt(*shot, 9, 9), clYellow);
}

TEST(PaintingAlone, ControlWithoutParentPaintsOnItsOwnSurface) {
    // With no parent and no log, the probe paints onto a surface of its own, 12 x 8 from this
    // rect, so (11, 7) is its last pixel.
    GraphicProbe alone(nullptr, nullptr, "Alone", Rect(100, 100, 112, 108), nullptr, clRed);
    alone.Paint();
    TBitmap* surface = alone.GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetWidth(), 12);
    EXPECT_EQ(PixelAt(*surface, 11, 7), clRed);

    // The capture is saved to the test output directory and loaded back, which checks that size
    // and colour survive the file.
    const std::string file = std::string(QEL_TEST_OUTPUT_DIR) + "/capture_alone.png";
    CaptureControl(alone)->SaveToFile(file);
    TBitmap back;
    back.LoadFromFile(file);
    EXPECT_EQ(back.GetWidth(), 12);
    EXPECT_EQ(PixelAt(back, 5, 5), clRed);

    alone.SetWidth(20);  // the surface follows the size
    alone.Paint();
    EXPECT_EQ(PixelAt(*alone.GetSurface(), 19, 7), clRed);
}

TEST(PaintingAlone, ParentFontAndColourFollowTheParent) {
    TForm form(nullptr);
    form.GetFont()->SetName("Arial");
    // The child starts with ParentFont set, so it takes the form's font name and follows later
    // size changes.
    auto* child = new GraphicProbe(&form, &form, "Child", Rect(0, 0, 5, 5), nullptr, clRed);
    EXPECT_EQ(child->GetFont()->GetName(), "Arial");
    form.GetFont()->SetSize(14);
    EXPECT_EQ(child->GetFont()->GetSize(), 14);
    EXPECT_TRUE(child->GetParentFont());
    child->GetFont()->SetSize(9);  // an own font ends the link
    EXPECT_FALSE(child->GetParentFont());
    form.GetFont()->SetSize(20);
    EXPECT_EQ(child->GetFont()->GetSize(), 9);
    // The canvas draws with the child's own font.
    EXPECT_EQ(child->GetCanvas()->GetFont()->GetSize(), 9);

    // With ParentColor, the child reports the form's colour and follows its later changes.
    child->SetParentColor(true);
    EXPECT_EQ(child->GetColor(), form.GetColor());
    form.SetColor(clAqua);
    EXPECT_EQ(child->GetColor(), clAqua);
}

}  // namespace
}  // namespace qel
