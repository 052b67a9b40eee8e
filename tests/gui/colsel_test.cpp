/*
 * Checks a colour selector list whose entries, numbered from 1, each hold a colour, a name and an
 * edit flag, with list item i - 1 showing entry i. Tests work on LoadedColSel, which calls
 * Loaded() the way loading a form would, because the list stays empty until then. Headless helpers
 * drive key presses, mouse moves, clicks and dialog answers, and HeadlessReset resets that
 * platform when a test's scope ends. Checks cover palette loading, limits on counts and indices,
 * how SetSelColor picks or overwrites an entry, the colour dialog a swatch click opens, pixels of
 * the drawn rows, and a round trip through form text.
 */
#include "gui/colsel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "maker/qelcolors.h"
#include "platform/controls/dialogs.h"
#include "platform/core/formfile.h"
#include "platform/core/rtl.h"
#include "platform/core/typinfo.h"
#include "platform/testing/headless.h"
#include "tests/support/output_path.h"
#include "tests/support/pixmap.h"

namespace qel::Colsel {
namespace {

using Qelcolors::PredefinedColors;

// A selector as a form leaves it: loaded, its list filled.
struct LoadedColSel : TColSel {
    // Loaded() fills the list; a selector built without it has no items and no selected name.
    LoadedColSel() : TColSel(nullptr) { Loaded(); }
    // Closes any list a click left open before the control is destroyed.
    ~LoadedColSel() override { SetDroppedDown(false); }
};

struct HeadlessReset {
    // Runs when the scope ends, also when an ASSERT returns early.
    ~HeadlessReset() { Headless::Reset(); }
};

using test::PixelAt;

// By default there are 20 entries, taken from the first 20 of PredefinedColors and named by
// ColorToString, with entry 1 (clBlack) selected. GetSelColorID gives the selected entry's name.
TEST(ColSelEntries, NewControlAfterLoaded) {
    LoadedColSel c;
    EXPECT_EQ(c.GetStyle(), csOwnerDrawFixed);
    EXPECT_FALSE(c.GetSorted());
    EXPECT_EQ(c.GetColorBarWidth(), 30);
    EXPECT_EQ(c.GetNumColors(), 20);
    ASSERT_EQ(c.GetItems()->GetCount(), 20);
    EXPECT_EQ(c.GetItemIndex(), 0);
    EXPECT_EQ(c.GetSelColor(), clBlack);
    EXPECT_EQ(c.GetSelColorID(), "clBlack");
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(c.GetArrayColor(i), PredefinedColors[i - 1]) << i;
        EXPECT_EQ(c.GetArrayColorName(i), ColorToString(PredefinedColors[i - 1])) << i;
        EXPECT_EQ((*c.GetItems())[i - 1], ColorToString(PredefinedColors[i - 1])) << i;
        EXPECT_FALSE(c.GetArrayAllowEdit(i)) << i;
    }
    // Nothing is selected before the list is filled.
    TColSel fresh(nullptr);
    EXPECT_EQ(fresh.GetItems()->GetCount(), 0);
    EXPECT_EQ(fresh.GetSelColorID(), "");
}

// Each case gives a palette's entry count and its offset in PredefinedColors. For the system
// palette, for example, entry 1 is PredefinedColors[20]. Loading any palette resizes the list,
// moves the selection back to entry 1 from entry 6, and renames entries from their colours, but
// leaves edit flags alone. Entries past the new count read as 0.
TEST(ColSelEntries, Palettes) {
    struct Case {
        void (TColSel::*load)();
        int32_t count, firstPosition;
    };
    const Case cases[] = {{&TColSel::LoadBasicVGAPalette, 16, 0},
                          {&TColSel::LoadExtendedPalette, 20, 0},
                          {&TColSel::LoadStandardPalette, 47, 0},
                          {&TColSel::LoadWindowsSystemPalette, 27, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        LoadedColSel c;
        c.SetNumColors(47);
        c.SetArrayColorName(3, "Mine");
        c.SetArrayAllowEdit(3, true);
        c.SetSelColor(PredefinedColors[5]);
        ASSERT_EQ(c.GetItemIndex(), 5);
        (c.*k.load)();
        EXPECT_EQ(c.GetNumColors(), k.count);
        EXPECT_EQ(c.GetItems()->GetCount(), k.count);
        EXPECT_EQ(c.GetItemIndex(), 0);
        EXPECT_EQ(c.GetSelectedEntry(), 1);
        for (int i : {1, 3, k.count}) {
            const TColor want = PredefinedColors[k.firstPosition + i - 1];
            EXPECT_EQ(c.GetArrayColor(i), want) << i;
            EXPECT_EQ(c.GetArrayColorName(i), ColorToString(want)) << i;
        }
        EXPECT_TRUE(c.GetArrayAllowEdit(3));  // edit flags stay
        EXPECT_EQ(c.GetArrayColor(k.count + 1), 0);
    }
}

TEST(ColSelEntries, CountAndIndexLimits) {
    LoadedColSel c;
    c.SetSelColor(clTeal);
    // Counts outside 1..47 are ignored: the count stays 20 and clTeal stays selected at item 6,
    // which is entry 7.
    for (int32_t n : {48, 0, -1}) {
        c.SetNumColors(n);
        EXPECT_EQ(c.GetNumColors(), 20) << n;
        EXPECT_EQ(c.GetItemIndex(), 6) << n;
    }
    // Shrinking to 5 leaves entry 7 past the end, so the selection falls back to entry 1.
    c.SetNumColors(5);
    EXPECT_EQ(c.GetItems()->GetCount(), 5);
    EXPECT_EQ(c.GetSelectedEntry(), 1);

    // Entries beyond NumColors are neither read nor written.
    for (int32_t i : {0, 6, 47, 48, -3}) {
        // Index 6 is past the count of 5, and 0, 47, 48 and -3 are out of range too. All these
        // writes are dropped and the reads give 0, "" and false.
        c.SetArrayColor(i, clRed);
        c.SetArrayColorName(i, "x");
        c.SetArrayAllowEdit(i, true);
        EXPECT_EQ(c.GetArrayColor(i), 0) << i;
        EXPECT_EQ(c.GetArrayColorName(i), "") << i;
        EXPECT_FALSE(c.GetArrayAllowEdit(i)) << i;
    }
    // After growing back to 47, entry 6 shows its predefined colour and no edit flag, which shows
    // the earlier writes at 6 never landed.
    c.SetNumColors(47);
    EXPECT_EQ(c.GetArrayColor(6), PredefinedColors[5]);
    EXPECT_EQ(c.GetArrayColorName(6), ColorToString(PredefinedColors[5]));
    EXPECT_FALSE(c.GetArrayAllowEdit(6));

    c.SetAllColorEditFlags();
    EXPECT_TRUE(c.GetArrayAllowEdit(1));
    EXPECT_TRUE(c.GetArrayAllowEdit(47));
    c.ResetAllColorEditFlags();
    EXPECT_FALSE(c.GetArrayAllowEdit(47));

    // A negative width is refused and 30 stays; 0 is accepted and draws no swatch, as the drawing
    // test shows.
    c.SetColorBarWidth(-1);
    EXPECT_EQ(c.GetColorBarWidth(), 30);
    c.SetColorBarWidth(0);
    EXPECT_EQ(c.GetColorBarWidth(), 0);
}

// Picking a colour that an entry already holds selects that entry, and its name is reset from the
// colour, so "Custom" is lost.
TEST(ColSelEntries, SetSelColorSelectsOrReplaces) {
    LoadedColSel c;
    c.SetArrayColorName(5, "Custom");
    c.SetSelColor(PredefinedColors[4]);
    EXPECT_EQ(c.GetSelectedEntry(), 5);
    EXPECT_EQ(c.GetItemIndex(), 4);
    EXPECT_EQ(c.GetArrayColorName(5), ColorToString(PredefinedColors[4]));

    // Equal in RGB is enough: the button face of the classic scheme is silver (entry 9).
    ASSERT_EQ(ColorToRGB(clBtnFace), clSilver);
    c.SetSelColor(clBtnFace);
    EXPECT_EQ(c.GetSelectedEntry(), 9);
    EXPECT_EQ(c.GetSelColor(), clSilver);

    // A colour not among the entries overwrites the selected one; the selection stays.
    c.SetSelColor(0x123456);
    EXPECT_EQ(c.GetSelectedEntry(), 9);
    EXPECT_EQ(c.GetItemIndex(), 8);
    EXPECT_EQ(c.GetArrayColor(9), 0x123456);
    EXPECT_EQ(c.GetSelColorID(), "$00123456");
    // A system colour is stored as given, while its name comes from its RGB value.
    c.SetSelColor(clInfoBk);
    EXPECT_EQ(c.GetArrayColor(9), clInfoBk);
    EXPECT_EQ(c.GetArrayColorName(9), ColorToString(ColorToRGB(clInfoBk)));

    // Names given by hand last until the colour changes.
    c.SetArrayColorName(2, "Wine");
    EXPECT_EQ(c.GetArrayColorName(2), "Wine");
    c.SetSelColor(PredefinedColors[1]);
    EXPECT_EQ(c.GetSelColorID(), "clMaroon");
    c.SetArrayColorName(2, "Wine");
    EXPECT_EQ(c.GetSelColorID(), "Wine");
    c.SetArrayColor(2, clLime);
    EXPECT_EQ(c.GetArrayColorName(2), "clLime");
}

TEST(ColSelInput, KeyboardChoiceSetsTheSelectedEntry) {
    HeadlessReset reset;
    LoadedColSel c;
    int clicks = 0;
    c.OnClick = [&](TObject*) { ++clicks; };
    // Each down-arrow moves one item and fires OnClick, so two presses from entry 1 reach entry 3.
    Headless::PressKey(c, VK_DOWN);
    Headless::PressKey(c, VK_DOWN);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(c.GetSelectedEntry(), 3);
    EXPECT_EQ(c.GetSelColor(), PredefinedColors[2]);
}

TEST(ColSelInput, SwatchClickEditsAnEditableEntry) {
    struct Case {
        bool editable;
        int32_t x;
        bool confirm;
        bool dialogShown;
        TColor result;
    };
    const TColor old = PredefinedColors[2];
    // A click at x = 10 falls inside the default 30-pixel swatch, and x = 50 falls past it. A
    // dialog opens only for a click on the swatch of an editable entry. Confirming stores the
    // dialog's colour; cancelling, clicking past the swatch or using a locked entry keeps the old
    // colour.
    const Case cases[] = {{true, 10, true, true, 0x123456},
                          {true, 10, false, true, old},
                          {true, 50, true, false, old},
                          {false, 10, true, false, old}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.editable << " " << k.x << " " << k.confirm);
        HeadlessReset reset;
        LoadedColSel c;
        c.SetArrayAllowEdit(3, k.editable);
        c.SetSelColor(old);
        int dropDowns = 0;
        c.OnDropDown = [&](TObject*) { ++dropDowns; };
        std::vector<TColor> presets;
        // Records the colour the dialog opens with, sets a new colour, and returns k.confirm as
        // the dialog's result.
        Headless::SetDialogResponder([&](TCommonDialog& d) {
            auto* dialog = dynamic_cast<TColorDialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return false;
            presets.push_back(dialog->Color);
            dialog->Color = 0x123456;
            return k.confirm;
        });
        // The move sets the over-swatch state that the click then uses.
        Headless::MouseMove(c, k.x, 10);
        EXPECT_EQ(c.GetPointerOverSwatch(), k.x < 30);
        Headless::Click(c, k.x, 10);
        EXPECT_EQ(presets.size(), k.dialogShown ? 1u : 0u);
        if (!presets.empty()) {
            EXPECT_EQ(presets[0], old);
        }
        EXPECT_EQ(dropDowns, 1);  // the inherited drop-down handling follows in every case
        EXPECT_EQ(c.GetArrayColor(3), k.result);
        EXPECT_EQ(c.GetArrayColorName(3), ColorToString(k.result));
    }
}

// An editable entry gets a mark in white on a dark swatch and black on a light one. The switch
// falls between brightness 180 and 181. A locked entry shows plain swatch colour at the mark's
// pixels. A bar 11 wide gets no mark, while a bar 12 wide does. The last check reads inside the
// swatch's right end.
TEST(ColSelDraw, SwatchAndEditMark) {
    struct Case {
        TColor color;
        bool editable;
        int32_t barWidth;
        TColor markPixel;  // at (8, 10), on the mark's left stroke
    };
    const Case cases[] = {
        {clBlack, true, 30, clWhite},    {clNavy, true, 30, clWhite},
        {clYellow, true, 30, clBlack},   {clWhite, true, 30, clBlack},
        {0xB4B4B4, true, 30, clWhite},   {0xB5B5B5, true, 30, clBlack},  // brightness 180, 181
        {clYellow, false, 30, clYellow}, {clNavy, true, 11, clNavy},
        {clNavy, true, 12, clWhite},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.color << " " << k.editable << " " << k.barWidth);
        LoadedColSel c;
        c.SetArrayColor(1, k.color);
        c.SetArrayAllowEdit(1, k.editable);
        c.SetColorBarWidth(k.barWidth);
        auto shot = CaptureControl(c);
        // The closed box shows entry 1 in (3, 3, 125, 18): the swatch is (6, 5, 6 + w, 16).
        EXPECT_EQ(PixelAt(*shot, 8, 10), k.markPixel);
        EXPECT_EQ(PixelAt(*shot, 10, 13), k.markPixel);
        EXPECT_EQ(PixelAt(*shot, 6 + k.barWidth - 2, 14), k.color);
    }

    // Without a swatch the row holds only the name; an entry index beyond the entries draws an
    // empty row.
    LoadedColSel c;
    c.SetArrayColor(1, clRed);
    // With width 0 no red is drawn near the left edge. Item index -1 selects no entry, so the row
    // is one colour at x = 20 and x = 60.
    c.SetColorBarWidth(0);
    auto shot = CaptureControl(c);
    for (int x = 4; x < 12; ++x) EXPECT_NE(PixelAt(*shot, x, 10), clRed) << x;
    c.SetItemIndex(-1);
    shot = CaptureControl(c);
    EXPECT_EQ(PixelAt(*shot, 20, 10), PixelAt(*shot, 60, 10));
}

TEST(ColSelForm, NumColorsAndSelColorRoundTrip) {
    struct Case {
        int32_t numColors;
        TColor sel;
        int32_t entry;
        TColor selected;
    };
    // The button shadow equals grey in RGB, and grey (entry 8) comes first.
    for (const Case& k : {Case{16, clTeal, 7, clTeal}, Case{47, clBtnShadow, 8, clGray},
                          Case{20, 0x123456, 1, 0x123456}}) {
        SCOPED_TRACE(k.numColors);
        LoadedColSel original;
        original.SetName("ColSel1");
        original.SetNumColors(k.numColors);
        original.SetColorBarWidth(20);
        original.SetSelColor(k.sel);
        const std::string text = WriteComponentText(original);
        std::unique_ptr<TComponent> copy(CreateComponentFromText(text, nullptr));
        auto* c = dynamic_cast<TColSel*>(copy.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetNumColors(), k.numColors);
        EXPECT_EQ(c->GetColorBarWidth(), 20);
        EXPECT_EQ(c->GetSelectedEntry(), k.entry);
        EXPECT_EQ(c->GetItemIndex(), k.entry - 1);
        EXPECT_EQ(c->GetSelColor(), k.selected);
        EXPECT_EQ(c->GetItems()->GetCount(), k.numColors);
    }
    // Registering puts TColSel on the "QEL-Gui" palette.
    Register();
    const auto classes = GetPaletteClasses("QEL-Gui");
    EXPECT_NE(std::find(classes.begin(), classes.end(), ClassOf<TColSel>()), classes.end());
}

// Only the files' existence is checked. The click at x = 100, past the swatch, opens the list; the
// list is captured and then closed before the system palette loads.
TEST(ColSelPictures, WriteStates) {
    HeadlessReset reset;
    const std::string dir = test::OutputPath("");
    LoadedColSel c;
    c.LoadStandardPalette();
    c.SetAllColorEditFlags();
    c.SetSelColor(clTeal);
    CaptureControl(c)->SaveToFile(dir + "colsel_closed.png");
    c.SetDropDownCount(12);
    Headless::Click(c, 100, 10);
    ASSERT_NE(c.GetListWindow(), nullptr);
    CaptureControl(*c.GetListWindow())->SaveToFile(dir + "colsel_list.png");
    c.SetDroppedDown(false);
    c.LoadWindowsSystemPalette();
    c.SetColorBarWidth(60);
    CaptureControl(c)->SaveToFile(dir + "colsel_system_wide_swatch.png");
    for (const char* name :
         {"colsel_closed.png", "colsel_list.png", "colsel_system_wide_swatch.png"})
        EXPECT_TRUE(FileExists(dir + name)) << name;
}

}  // namespace
}  // namespace qel::Colsel
