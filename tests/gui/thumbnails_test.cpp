/*
 * Checks TThumbnails, a control that lays slides out in columns and rows of cells with a fixed
 * pitch and scrolls them through a fractional FirstThumbIx. While painting it asks the handler for
 * each visible slide's picture through OnImageRequest. Columns are refitted to the width only when
 * the control paints, so several tests paint before they read the geometry. Painting is checked by
 * capturing the control and reading pixels at cell offsets from CellX and CellY. Other tests cover
 * selection and focus by pointer, clamping of Min, Max and the setters, Assign, streaming through
 * form text and palette registration.
 */
#include "gui/thumbnails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/formfile.h"
#include "platform/core/typinfo.h"
#include "platform/testing/headless.h"
#include "tests/support/form_text.h"
#include "tests/support/output_path.h"
#include "tests/support/pixmap.h"

namespace qel::Thumbnails {
namespace {

using test::PixelAt;

using test::OutputPath;

// 300 pixels wide: two columns of cells with the default pitch of 136 (120 + 2 + 2 * 7). The
// cell of the slide in column c and row r of an unscrolled strip spans x 10 + 136 (c - 1) .. +134
// and y 12 + 136 (r - 1) .. +134.
class Strip : public ::testing::Test {
  protected:
    // With a width of 300 the strip has two columns, and with a height of 400 it paints 400 div
    // 136 + 2 = 4 rows. The teal background is told apart from the silver cover of the cells in
    // the pixel checks.
    Strip() : t(nullptr) {
        t.SetBounds(0, 0, 300, 400);
        t.SetColorBG(clTeal);
        t.Repaint();
    }
    // Column 1 starts at x 10 and column 2 at 146; rows likewise start at y 12, 148, 284.
    static int32_t CellX(int col) { return 10 + 136 * (col - 1); }
    static int32_t CellY(int row) { return 12 + 136 * (row - 1); }

    // Every request answers with a copy of picture drawn as a slide.
    void ShowPictures(int32_t w, int32_t h, TColor color) {
        // The lambda captures w, h and color by value, so it stays valid after this call; the
        // Paint below shows the new pictures at once.
        t.OnImageRequest = [=](TObject*, int32_t, TImageRequestProcessing& how, int32_t&,
                               TBitmap*& buffer) {
            buffer->SetWidth(w);
            buffer->SetHeight(h);
            buffer->GetCanvas()->GetBrush()->SetColor(color);
            buffer->GetCanvas()->FillRect(Rect(0, 0, w, h));
            how = irpShowSlide;
        };
        t.Paint();
    }

    TThumbnails t;
};

// ---- geometry ----

TEST(ThumbnailsGeometry, FirstPaintFitsTheColumnsToTheWidth) {
    // A control with no owner starts at 260 x 400 and with two columns until its first Paint.
    TThumbnails t(nullptr);
    EXPECT_EQ(t.GetWidth(), 260);
    EXPECT_EQ(t.GetHeight(), 400);
    t.SetFirstThumbIx(4);  // with the initial two columns: the row of 3 and 4, half scrolled
    EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), 3.5);
    // Paint refits the columns to the width, but the stored position stays 3.5 until it is set
    // again.
    t.Paint();
    EXPECT_EQ(t.GetColumns(), 1);  // (260 - 20 + 2) div 136
    EXPECT_EQ(t.GetRows(), 4);     // 400 div 136 + 2
    EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), 3.5);

    // With one column each slide is a row of its own, so 4 is stored as it is.
    t.SetFirstThumbIx(4);
    EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), 4.0);
    // Widening to 300 gives two columns at the next Paint, which turns 4.0 back into the row of 3
    // and 4, half scrolled.
    t.SetWidth(300);
    t.Paint();
    EXPECT_EQ(t.GetColumns(), 2);
    EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), 3.5);  // renormalised for two columns
}

// The stored value is the start of the row plus the offset divided by the columns. With two
// columns, 6.5 is 1.5 past row start 5, so it is stored as 5 + 0.75 = 5.75. 1000 is clamped to Max
// 100, whose row 99 100 gives 99.5, and NaN or a huge negative value ends at 1.
TEST_F(Strip, FirstThumbIxSnapsToItsRow) {
    struct Case {
        double x, stored;
    };
    for (const Case& c : {Case{4, 3.5}, Case{0, 1.0}, Case{3, 3.0}, Case{6.5, 5.75},
                          Case{1000, 99.5}, Case{NAN, 1.0}, Case{-1e300, 1.0}}) {
        t.SetFirstThumbIx(c.x);
        EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), c.stored) << c.x;
    }
}

// A change of the range leaves the scroll position alone while the slide it stands for stays in
// range, however often it comes; otherwise the position moves to the nearest slide in range.
TEST_F(Strip, RangeChangesKeepAPositionInRange) {
    struct Case {
        const char* what;
        double first;  // given to SetFirstThumbIx
        void (*change)(TThumbnails&);
        double stored;
    };
    const Case cases[] = {
        {"larger Max", 4, [](TThumbnails& s) { s.SetFMax(50); }, 3.5},
        {"Min below", 4, [](TThumbnails& s) { s.SetFMin(2); }, 3.5},
        {"Min above", 4, [](TThumbnails& s) { s.SetFMin(5); }, 5.0},
        {"Max below", 4, [](TThumbnails& s) { s.SetFMax(3); }, 3.0},
        {"Max just below", 6.5, [](TThumbnails& s) { s.SetFMax(6); }, 5.5},
        {"row start", 99, [](TThumbnails& s) { s.SetFMax(200); }, 99.0},
    };
    // Each case starts again from Min 1 and Max 100. Its change runs three times, so a repeated
    // change must leave the result alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.SetFMin(1);
        t.SetFMax(100);
        t.SetFirstThumbIx(c.first);
        for (int i = 0; i < 3; ++i) {
            c.change(t);
            EXPECT_DOUBLE_EQ(t.GetFirstThumbIx(), c.stored) << i;
        }
    }
}

TEST_F(Strip, SlidePositionsAndTheSlideUnderAPoint) {
    // Row 3 4 starts at y 12 - 68 = -56, so slide 4 sits half above the control and the row of 5
    // starts at 80.
    t.SetFirstThumbIx(4);  // 3.5: rows start at 3, half a row (68 pixels) scrolled up
    int32_t x = 0, y = 0;
    t.CalcSlidePos(5, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 136 + 2 - 68 + 10);
    t.CalcSlidePos(4, x, y);
    EXPECT_EQ(x, 146);
    EXPECT_EQ(y, 2 - 68 + 10);

    struct Case {
        double first;
        int32_t x, y, slide;
    };
    // SetFirstThumbIx(4) and (100) scroll to 3.5 and 99.5.
    for (const Case& c : {
             // A cell spans 135 pixels (10 .. 144 and 12 .. 146), so x 145 and y 147 fall in the
             // gap of one pixel between cells and give 0.
             Case{1, 10, 12, 1},    // top-left corner of the first cell
             Case{1, 144, 146, 1},  // its bottom-right corner belongs to it
             Case{1, 145, 50, 0},   // the gap between the columns
             Case{1, 146, 50, 2},   // the next column
             Case{1, 50, 147, 0},   // the gap between the rows
             Case{1, 50, 148, 3},   // the next row
             Case{1, 9, 50, 0},     // within 10 pixels of an edge
             Case{1, 291, 50, 0},   //
             Case{1, 50, 5, 0},     //
             Case{1, 50, 391, 0},   //
             Case{4, 20, 20, 3},    // scrolled: the upper half of slide 3's cell is hidden
             Case{4, 20, 90, 5},    //
             Case{100, 20, 90, 0},  // row of 101 and 102, beyond Max
             Case{100, 160, 20, 100},
         }) {
        t.SetFirstThumbIx(c.first);
        EXPECT_EQ(t.CalcSlideIndex(c.x, c.y), c.slide) << c.first << " " << c.x << "," << c.y;
    }
}

TEST(ThumbnailsGeometry, DegenerateSizesNeitherCrashNorLoop) {
    // With zero size, negative spacing and a far position, every call here must return without
    // crashing or looping.
    TThumbnails t(nullptr);
    t.SetBounds(0, 0, 0, 0);
    t.SetBaseSize(60);
    EXPECT_EQ(t.GetSlideSize(), 0);  // at most the width
    t.SetSlideDist(-5);
    t.SetSlideMargin(-5);
    EXPECT_EQ(t.GetSlideDistance(), 0);
    EXPECT_EQ(t.GetSlideMargin(), 0);
    t.Paint();
    EXPECT_EQ(t.CalcSlideIndex(0, 0), 0);
    t.SetFirstThumbIx(50);

    // A distance and margin of 500 are clamped to 100. The pitch becomes 30 + 100 + 2 * 100 = 330,
    // so one column and 25 div 330 + 2 = 2 rows ask for two pictures.
    t.SetBounds(0, 0, 30, 25);
    t.SetBaseSize(10);
    EXPECT_EQ(t.GetSlideSize(), 30);
    t.SetSlideDist(500);
    t.SetSlideMargin(500);
    EXPECT_EQ(t.GetSlideDistance(), 100);
    EXPECT_EQ(t.GetSlideMargin(), 100);
    int requests = 0;
    t.OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing&, int32_t&, TBitmap*&) {
        ++requests;
    };
    t.Paint();
    EXPECT_EQ(t.GetColumns(), 1);
    EXPECT_EQ(requests, 2);  // rows: 25 div 330 + 2
}

// ---- painting ----

TEST_F(Strip, RequestsComeColumnByColumnForTheVisibleSlidesOnly) {
    // The log records the order of events. Each picture request is followed by OnSlideRendered at
    // the cell's corner, and first and last bracket the pass.
    std::vector<std::string> log;
    t.OnFirstImageRequest = [&](TObject*) { log.push_back("first"); };
    t.OnLastImageRequest = [&](TObject*) { log.push_back("last"); };
    t.OnImageRequest = [&](TObject* sender, int32_t n, TImageRequestProcessing&, int32_t&,
                           TBitmap*&) {
        EXPECT_EQ(sender, &t);
        log.push_back(std::to_string(n));
    };
    t.OnSlideRendered = [&](TObject*, TCanvas* canvas, int32_t x, int32_t y, int32_t n) {
        EXPECT_NE(canvas, nullptr);
        log.push_back("@" + std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(x, CellX(n % 2 ? 1 : 2)) << n;
    };
    // The change of Max repaints by itself. Only three of the four rows hold slides up to 6, and
    // the slides come column by column: 1 3 5, then 2 4 6.
    t.SetFMax(6);
    const std::vector<std::string> expected = {"first",    "1",   "@10,12",  "3", "@10,148",  "5",
                                               "@10,284",  "2",   "@146,12", "4", "@146,148", "6",
                                               "@146,284", "last"};
    EXPECT_EQ(log, expected);

    // Thousands of slides: still only the visible rows are asked for.
    t.SetFMax(100000);
    t.SetFirstThumbIx(50001);
    log.clear();
    t.Paint();
    // Two brackets plus a request and a render for each of 2 columns times 4 rows: 18 entries,
    // whatever the number of slides.
    EXPECT_EQ(log.size(), 2u + 2 * 4 * 2);
    EXPECT_EQ(log[1], "50001");
}

TEST_F(Strip, EmptyCellsShowTheirNumberInAWhiteBox) {
    // The index counts from Min, so 1 is slide 2.
    t.SetSelectedSlide(1, true);  // slide 2
    auto shot = CaptureControl(t);
    shot->SaveToFile(OutputPath("thumbnails_empty.png"));
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 4, CellY(1) + 4), clSilver);
    EXPECT_EQ(PixelAt(*shot, CellX(2) + 4, CellY(1) + 4), clNavy);
    // The white number box starts lower in the cell: y +30 is inside it and +20 is still silver
    // cover.
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 12, CellY(1) + 30), clWhite);
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 12, CellY(1) + 20), clSilver);  // above the box
    int ink = 0;  // the number in the middle of the box
    for (int32_t x = CellX(1) + 55; x < CellX(1) + 80; ++x)
        for (int32_t y = CellY(1) + 57; y < CellY(1) + 78; ++y)
            ink += PixelAt(*shot, x, y) != clWhite;
    // More than five non-white pixels in the middle of the box show that a number was drawn there.
    EXPECT_GT(ink, 5);
}

TEST_F(Strip, TopAndBottomBandsCoverScrolledCells) {
    // At 3.5 the cell of 3 spans y -56 .. 78. The teal bands keep the outer 10 pixels clear, even
    // at y 5 and at y 395 in the row of 9.
    t.SetFirstThumbIx(4);  // cells of 3 and 4 start above the control
    auto shot = CaptureControl(t);
    EXPECT_EQ(PixelAt(*shot, 290, 200), clTeal);
    EXPECT_EQ(PixelAt(*shot, 50, 5), clTeal);
    EXPECT_EQ(PixelAt(*shot, 14, 12), clSilver);
    EXPECT_EQ(PixelAt(*shot, 50, 395), clTeal);
}

// The picture keeps its aspect ratio: the longer side fills the 120-pixel picture area, the
// shorter one is centred.
TEST_F(Strip, PicturesAreScaledIntoTheCellKeepingTheirShape) {
    struct Case {
        int32_t w, h;
        int32_t left, top, right, bottom;  // relative to the cell, right and bottom excluded
    };
    // A 60 x 120 picture keeps its size and is centred across: 7 + (120 - 60) / 2 = 37. A 200 x
    // 100 picture becomes 120 x 60, so it is centred down instead. Without the inner frame the
    // frame covers none of the red.
    for (const Case& c : {Case{60, 120, 37, 7, 97, 127}, Case{200, 100, 7, 37, 127, 97}}) {
        ShowPictures(c.w, c.h, clRed);
        t.SetInnerFrameStyle(Qelbase::fsNone);
        auto shot = CaptureControl(t);
        shot->SaveToFile(
            OutputPath("thumbnails_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png"));
        // The rectangle starts empty and inverted, and each red pixel widens it; adding 1 makes
        // the right and bottom sides exclusive.
        TRect red{1000, 1000, -1, -1};
        for (int32_t y = CellY(1); y <= CellY(1) + 134; ++y)
            for (int32_t x = CellX(1); x <= CellX(1) + 134; ++x) {
                if (PixelAt(*shot, x, y) != clRed) continue;
                red = {std::min(red.Left, x), std::min(red.Top, y), std::max(red.Right, x + 1),
                       std::max(red.Bottom, y + 1)};
            }
        EXPECT_EQ(red.Left - CellX(1), c.left) << c.w;
        EXPECT_EQ(red.Top - CellY(1), c.top) << c.w;
        EXPECT_EQ(red.Right - CellX(1), c.right) << c.w;
        EXPECT_EQ(red.Bottom - CellY(1), c.bottom) << c.w;
    }
}

// A plain copy to half size keeps whole pixels, so only black and white appear. Anti-aliasing
// blends neighbours into greys. Only the inner 80 x 80 of the picture is counted, so its border is
// left out.
TEST_F(Strip, AntiAliasAveragesWhereTheCopyDropsPixels) {
    // A one-pixel checkerboard of 240 x 240 shrinks to 120 x 120.
    t.OnImageRequest = [](TObject*, int32_t, TImageRequestProcessing& how, int32_t&,
                          TBitmap*& buffer) {
        buffer->SetWidth(240);
        buffer->SetHeight(240);
        for (int32_t y = 0; y < 240; ++y)
            for (int32_t x = 0; x < 240; ++x)
                buffer->GetCanvas()->SetPixel(x, y, (x + y) % 2 ? clWhite : clBlack);
        how = irpShowSlide;
    };
    auto greys = [&] {
        t.Paint();
        auto shot = CaptureControl(t);
        int n = 0;
        for (int32_t y = CellY(1) + 20; y < CellY(1) + 100; ++y)
            for (int32_t x = CellX(1) + 20; x < CellX(1) + 100; ++x) {
                const TColor p = PixelAt(*shot, x, y);
                n += p != clWhite && p != clBlack;
            }
        return n;
    };
    EXPECT_EQ(greys(), 0);
    t.SetAntiAlias(true);
    EXPECT_GT(greys(), 1000);
}

TEST_F(Strip, WhatEachProcessingDrawsAndTheMarks) {
    t.OnImageRequest = [](TObject*, int32_t n, TImageRequestProcessing& how, int32_t& mark,
                          TBitmap*&) {
        // Slide 1 gets no cell, slide 2 a frame only and slide 3 a slide drawn from the untouched,
        // empty buffer.
        how = n == 1 ? irpShowNothing : (n == 2 ? irpShowFrameOnly : irpShowSlide);
        mark = n <= 2 ? 2 : 0x109;  // a square; the low byte 9: a filled square
    };
    t.Paint();
    auto shot = CaptureControl(t);
    shot->SaveToFile(OutputPath("thumbnails_marks.png"));
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 40, CellY(1) + 40), clTeal);    // no cell
    // The mark is drawn even where no cell is: the square's outline is black over the teal
    // background.
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 6, CellY(1) + 12), clBlack);    // the square's left side
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 10, CellY(1) + 12), clTeal);    // its hollow middle
    EXPECT_EQ(PixelAt(*shot, CellX(2) + 40, CellY(1) + 40), clSilver);  // frame only: no box
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 10, CellY(2) + 12), clBlack);   // filled square
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 40, CellY(2) + 40), clSilver);  // an empty buffer
}

TEST_F(Strip, AReplacedBufferIsKeptForTheFollowingRequests) {
    // Requests come in the order 1 3 2 4. The bitmap that slide 1 puts in is therefore offered to
    // slide 3, and the null that slide 3 leaves is offered to slide 2.
    std::vector<TBitmap*> offered;
    std::vector<int32_t> widths;
    t.OnImageRequest = [&](TObject*, int32_t n, TImageRequestProcessing& how, int32_t&,
                           TBitmap*& buffer) {
        offered.push_back(buffer);
        widths.push_back(buffer ? buffer->GetWidth() : -1);
        if (n == 1) buffer = new TBitmap(30, 30);  // the control owns it from here
        if (n == 3) buffer = nullptr;
        how = irpShowSlide;
    };
    t.SetFMax(4);
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_NE(offered[1], offered[0]);
    EXPECT_EQ(widths[1], 30);
    EXPECT_EQ(offered[2], nullptr);  // slide 2, after 3 gave up the buffer
}

// ---- pointer ----

class StripMouse : public Strip {
  protected:
    // At position 5 the top row starts unscrolled, so the cell corners of CellX and CellY hold
    // slides 5 to 10. Every click is logged with its slide number, or 0 for a gap.
    void SetUp() override {
        Headless::Reset();
        t.SetFirstThumbIx(5);  // rows 5 6 / 7 8 / 9 10
        t.OnImageClick = [this](TObject*, int32_t, int32_t, int32_t n) { clicks.push_back(n); };
    }
    void TearDown() override { Headless::Reset(); }
    std::vector<int32_t> clicks;
};

TEST_F(StripMouse, ClicksSelectByTheSelectionMode) {
    struct Step {
        TSlideSelectMode mode;
        int32_t x, y;
        int32_t first, count;  // selection afterwards
    };
    // Steps run in order on one control, and each selection builds on the one before. Setting the
    // mode clears the selection only when the mode changes.
    for (const Step& s : {
             Step{ssmSingle, 50, 200, 7, 1},    // slide 7 alone
             Step{ssmSingle, 200, 60, 6, 1},    // slide 6 replaces it
             Step{ssmSingle, 145, 60, 0, 0},    // the gap: nothing selected
             Step{ssmMultiple, 50, 200, 7, 1},  // the mode change cleared it; 7 toggles on
             Step{ssmMultiple, 50, 60, 5, 2},   // 5 joins
             Step{ssmMultiple, 50, 200, 5, 1},  // 7 toggles off
             Step{ssmMultiple, 145, 60, 5, 1},  // the gap changes nothing
             Step{ssmDisabled, 50, 200, 0, 0},  // the mode change cleared it
         }) {
        t.SetSlideSelectMode(s.mode);
        Headless::Click(t, s.x, s.y);
        EXPECT_EQ(t.NumSlidesSelected(), s.count) << s.x << "," << s.y;
        if (s.count > 0) {
            EXPECT_EQ(t.FirstSelectedSlide(), s.first) << s.x << "," << s.y;
        }
    }
    // Clicks are reported whatever the mode: a gap reports 0, and the click in the disabled mode
    // still reports 7.
    EXPECT_EQ(clicks, (std::vector<int32_t>{7, 6, 0, 7, 5, 7, 0, 7}));
}

TEST_F(StripMouse, SelectedCellsShowTheSelectionColour) {
    Headless::Click(t, 50, 200);
    EXPECT_EQ(t.GetLastClickedSlide(), 7);
    auto shot = CaptureControl(t);
    // Slide 7 is column 1 of the second row. Its cell shows the selection colour, and the cell of
    // 8 beside it keeps the cover.
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 4, CellY(2) + 4), clNavy);
    EXPECT_EQ(PixelAt(*shot, CellX(2) + 4, CellY(2) + 4), clSilver);
}

TEST_F(StripMouse, DoubleClickReportsTheSlide) {
    std::vector<int32_t> doubles;
    t.OnImageDblClick = [&](TObject*, int32_t x, int32_t y, int32_t n) {
        EXPECT_EQ(x, 200);
        EXPECT_EQ(y, 200);
        doubles.push_back(n);
    };
    // Column 2 of the second row holds slide 8, and the handler gets the pointer position
    // unchanged.
    Headless::DblClick(t, 200, 200);
    EXPECT_EQ(doubles, std::vector<int32_t>{8});
}

TEST_F(StripMouse, HoverOutlinesTheSlideAndReportsFocusChanges) {
    int changes = 0;
    t.OnFocusChange = [&](TObject*) { ++changes; };
    Headless::MouseMove(t, 50, 200);
    // A move within the same cell keeps the focus, so only one change is reported.
    Headless::MouseMove(t, 60, 210);  // the same slide
    EXPECT_EQ(t.GetFocusedSlide(), 7);
    EXPECT_EQ(changes, 1);
    auto shot = CaptureControl(t);
    // The outline starts 2 pixels inside the cell and is as thick as the highlight width: one
    // pixel here, three after the next change.
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 2, CellY(2) + 50), clBlue);
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 3, CellY(2) + 50), clSilver);

    t.SetHiliteThickn(3);
    Headless::MouseMove(t, 200, 200);
    EXPECT_EQ(t.GetFocusedSlide(), 8);
    shot = CaptureControl(t);
    shot->SaveToFile(OutputPath("thumbnails_hover.png"));
    EXPECT_EQ(PixelAt(*shot, CellX(1) + 2, CellY(2) + 50), clSilver);  // painted over
    for (int32_t dx : {2, 3, 4}) EXPECT_EQ(PixelAt(*shot, CellX(2) + dx, CellY(2) + 50), clBlue);
    EXPECT_EQ(PixelAt(*shot, CellX(2) + 5, CellY(2) + 50), clSilver);

    // The gap drops the focus to 0, which is the third change: 7 to 8, then 8 to 0.
    Headless::MouseMove(t, 145, 200);  // the gap
    EXPECT_EQ(t.GetFocusedSlide(), 0);
    EXPECT_EQ(changes, 3);

    // A highlight width of 0 stops hover focus, so the focus stays 0 and no change is reported.
    t.SetHiliteThickn(0);
    Headless::MouseMove(t, 50, 200);
    EXPECT_EQ(t.GetFocusedSlide(), 0);
    EXPECT_EQ(changes, 3);
}

// ---- range and selection ----

TEST_F(Strip, SelectionFollowsMinAndMax) {
    // Selections are stored by slide number, and the index counts from Min, so index 0 always
    // means the slide at Min.
    t.SetSelectedSlide(2, true);  // slide 3
    t.SetSelectedSlide(6, true);  // slide 7
    t.SetFMin(3);
    EXPECT_EQ(t.FirstSelectedSlide(), 3);
    EXPECT_TRUE(t.GetSelectedSlide(0));
    EXPECT_TRUE(t.GetSelectedSlide(4));
    // A slide that leaves the range loses its selection. Lowering Min again does not bring it
    // back, and the same holds for Max below.
    t.SetFMin(5);  // slide 3 leaves the range
    EXPECT_EQ(t.FirstSelectedSlide(), 7);
    EXPECT_EQ(t.NumSlidesSelected(), 1);
    t.SetFMin(1);
    EXPECT_TRUE(t.GetSelectedSlide(6));
    EXPECT_EQ(t.NumSlidesSelected(), 1);

    t.SetSelectedSlide(99, true);  // slide 100
    t.SetFMax(50);
    t.SetFMax(100);
    EXPECT_FALSE(t.GetSelectedSlide(99));
    EXPECT_EQ(t.NumSlidesSelected(), 1);
    t.ResetAllSelections();
    EXPECT_EQ(t.NumSlidesSelected(), 0);
    EXPECT_EQ(t.FirstSelectedSlide(), 0);  // Min - 1: none
}

TEST_F(Strip, MinAndMaxNeverCross) {
    struct Case {
        const char* what;
        int32_t min, max;  // set in this order
        int32_t storedMin, storedMax;
    };
    // The cases share one control, so each starts from the state the last one left. A Min above
    // Max raises Max, and a Max below Min lowers Min: 300 then 250 gives 250 for both. Values
    // below 1 become 1.
    for (const Case& c :
         {Case{"min above max", 200, 100, 100, 100}, Case{"min pushes max", 300, 250, 250, 250},
          Case{"below one", -5, 0, 1, 1}, Case{"plain", 10, 20, 10, 20}}) {
        t.SetFMin(c.min);
        t.SetFMax(c.max);
        EXPECT_EQ(t.GetMin(), c.storedMin) << c.what;
        EXPECT_EQ(t.GetMax(), c.storedMax) << c.what;
        // The row of the first slide may begin one before Min.
        EXPECT_GE(t.GetFirstThumbIx(), c.storedMin - 1) << c.what;
        EXPECT_LE(t.GetFirstThumbIx(), c.storedMax) << c.what;
        // Painting after each change must cope with the narrowed range.
        t.Paint();
    }
    t.SetFMin(1);
    t.SetFMax(100);
    t.SetFirstThumbIx(50);
    t.SetFMax(10);
    EXPECT_LE(t.GetFirstThumbIx(), 10);
}

TEST_F(Strip, SettersClampAndRepaint) {
    int paints = 0;
    t.OnFirstImageRequest = [&](TObject*) { ++paints; };
    // The highlight width is clamped to 0 .. 10 and the slide size to the width of 300.
    t.SetHiliteThickn(20);
    EXPECT_EQ(t.GetFocusLinewidth(), 10);
    t.SetHiliteThickn(-1);
    EXPECT_EQ(t.GetFocusLinewidth(), 0);
    t.SetBaseSize(1000);
    EXPECT_EQ(t.GetSlideSize(), 300);
    t.SetColorScheme(Qelbase::csSystem);
    EXPECT_EQ(t.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(t.GetHighlightColor(), clBtnHighlight);
    // Each of the four changes above repainted once.
    EXPECT_EQ(paints, 4);
    // Silver is already the cover colour, and the slide size is already 300, so neither setter
    // repaints.
    t.SetColorCover(clSilver);  // unchanged
    t.SetBaseSize(300);
    EXPECT_EQ(paints, 4);
}

// ---- copying, streaming, registration ----

TEST(ThumbnailsCopy, AssignCopiesTheListedSettings) {
    TThumbnails source(nullptr), target(nullptr);
    source.SetBounds(0, 0, 300, 400);
    // The source is painted first, so it has two columns. Max is raised before Min so that Min 3
    // is kept.
    source.Paint();
    source.SetFrameStyle(Qelbase::fsSimple);
    source.SetOuterFrameStyle(Qelbase::fsNone);
    source.SetColorBG(clTeal);
    source.SetColorScheme(Qelbase::csSystem);
    source.SetFMax(40);
    source.SetFMin(3);
    source.SetFirstThumbIx(8);
    source.SetBaseSize(80);
    source.SetColorCover(clYellow);
    source.SetMarkColor(clRed);
    source.SetAntiAlias(true);
    source.SetSlideSelectMode(ssmMultiple);
    int requests = 0, rendered = 0;
    source.OnImageRequest = [&](TObject*, int32_t, TImageRequestProcessing&, int32_t&, TBitmap*&) {
        ++requests;
    };
    source.OnSlideRendered = [&](TObject*, TCanvas*, int32_t, int32_t, int32_t) { ++rendered; };
    target.SetSelectedSlide(0, true);

    // Mark colour, selection mode and OnSlideRendered are not copied, while OnImageRequest and the
    // range are. The target keeps its own selection, now counted from the copied Min.
    target.Assign(&source);
    EXPECT_EQ(target.GetFrameStyle(), Qelbase::fsSimple);
    EXPECT_EQ(target.GetOuterFrameStyle(), Qelbase::fsNone);
    EXPECT_EQ(target.GetColorBackGnd(), clTeal);
    EXPECT_EQ(target.GetShadowColor(), clBtnShadow);
    EXPECT_EQ(target.GetMin(), 3);
    EXPECT_EQ(target.GetMax(), 40);
    EXPECT_EQ(target.GetFirstThumbIx(), source.GetFirstThumbIx());
    EXPECT_EQ(target.GetSlideSize(), 80);
    EXPECT_EQ(target.GetColorCover(), clYellow);
    EXPECT_TRUE(target.GetAntiAlias());
    EXPECT_EQ(target.GetColorMark(), clBlack);
    EXPECT_EQ(target.GetSlideSelectMode(), ssmSingle);
    EXPECT_TRUE(target.GetSelectedSlide(0));  // kept, now slide 3
    EXPECT_GT(requests, 0);                   // the handler came along and the copy repainted
    EXPECT_EQ(rendered, 0);
    // The selection covers the copied range.
    target.SetSelectedSlide(37, true);
    EXPECT_TRUE(target.GetSelectedSlide(37));
}

TEST(ThumbnailsForm, EveryOwnPropertyRoundTrips) {
    const char* const changed[][2] = {
        {"SlideSelectMode", "ssmMultiple"},
        {"AntiAlias", "True"},
        {"ColorBackGnd", "clTeal"},
        {"ColorCover", "clYellow"},
        {"ColorSelected", "clMaroon"},
        {"ColorFocus", "clRed"},
        {"ColorMark", "clGreen"},
        {"ColorScheme", "csSystem"},
        {"FrameStyle", "fsEmbossed"},
        {"FocusLinewidth", "4"},
        {"InnerFrameStyle", "fsNone"},
        {"Max", "300"},
        {"Min", "150"},
        {"OuterFrameStyle", "fsSimple"},
        {"SlideSize", "90"},
        {"SlideDistance", "5"},
        {"SlideMargin", "3"},
    };
    TThumbnails original(nullptr);
    original.SetName("Strip1");
    // Each listed property is set to a value unlike its default, written out and read back into a
    // copy. The copy's text must not store the focused slide.
    const auto copy = test::RoundTripProperties(original, changed);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(WriteComponentText(*copy).find("FocusedSlide"), std::string::npos);
}

TEST(ThumbnailsForm, RangeMayComeInAnyOrder) {
    // Min 150 is read before Max while the Max is still 100. It raises Max, and the later Max 200
    // then widens the range. The position starts at Min.
    std::unique_ptr<TComponent> c(CreateComponentFromText(
        "object Strip1: TThumbnails\n  Min = 150\n  Max = 200\nend\n", nullptr));
    auto* strip = dynamic_cast<TThumbnails*>(c.get());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetMin(), 150);
    EXPECT_EQ(strip->GetMax(), 200);
    EXPECT_DOUBLE_EQ(strip->GetFirstThumbIx(), 150);
    strip->SetSelectedSlide(50, true);  // slide 200
    EXPECT_EQ(strip->FirstSelectedSlide(), 200);
}

TEST(ThumbnailsForm, RegisteredOnTheGuiPage) {
    // Register puts the class on the QEL-Gui palette page, where the loop looks for it.
    Register();
    bool found = false;
    for (TComponentClass c : GetPaletteClasses("QEL-Gui")) found |= c == ClassOf<TThumbnails>();
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace qel::Thumbnails
