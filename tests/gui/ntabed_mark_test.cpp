/*
 * Covers the two popup menus, the mark commands and the block commands: copy, paste, clear and
 * extract from the clipboard. The data menu PopupD holds items DIt1 to DIt10, and the first four
 * have Range, Column, Row and All submenus. The header menu PopupH holds HIt1 and HIt2. Tests
 * reach items by component name through MenuItem or Choose, or call the PopupMenuClick handlers
 * directly. Mark bits csMarkA and csMarkB share the cell state with csNotANumber and other bits.
 * Mark commands report through OnChangeSetup, while commands that change values report through
 * OnChange.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/ntabed.h"
#include "platform/controls/clipbrd.h"
#include "tests/gui/ntabed_support.h"

namespace qel::Ntabed {
namespace {

using test::EditorForm;
using test::MenuItem;

// Built without a form, so this test checks only the menu structure: names, captions, enabled
// states and submenu counts.
TEST(NTabEdMenus, BothMenusAreBuiltWithNamesCaptionsAndStates) {
    TNTabEd e(nullptr);
    TPopupMenu& d = *e.GetPopupD();
    EXPECT_EQ(d.GetName(), "PopupDTAction");
    const char* captions[] = {"Mark as type A", "Mark as type B",
                              "Unmark type A",  "Unmark type B",
                              "Unmark All",     "Clear",
                              "Copy",           "Paste",
                              "Edit on/off",    "Extract from Clipboard"};
    ASSERT_EQ(d.GetItems()->GetCount(), 10);
    for (int i = 0; i < 10; ++i) {
        TMenuItem* item = d.GetItems()->GetItem(i);
        EXPECT_EQ(item->GetName(), "DIt" + std::to_string(i + 1));
        EXPECT_EQ(item->GetCaption(), captions[i]);
        // Paste stays disabled until something has been copied.
        EXPECT_EQ(item->GetEnabled(), i != 7) << captions[i];  // "Paste" starts disabled
        EXPECT_EQ(item->GetCount(), i < 4 ? 4 : 0);
    }
    const char* prefixes[] = {"M1It", "M2It", "U1It", "U2It"};
    const char* extents[] = {"Range", "Column", "Row", "All"};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            TMenuItem* sub = d.GetItems()->GetItem(i)->GetItem(j);
            EXPECT_EQ(sub->GetName(), prefixes[i] + std::to_string(j + 1));
            EXPECT_EQ(sub->GetCaption(), extents[j]);
        }
    TPopupMenu& h = *e.GetPopupH();
    EXPECT_EQ(h.GetName(), "PopupHTAction");
    ASSERT_EQ(h.GetItems()->GetCount(), 2);
    EXPECT_EQ(h.GetItems()->GetItem(0)->GetCaption(), "Edit Identifier");
    EXPECT_EQ(h.GetItems()->GetItem(1)->GetName(), "HIt2");
    EXPECT_EQ(h.GetItems()->GetItem(1)->GetCaption(), "Change Precision");

    // Bit i enables item i + 1. 0x3E0 sets bits 5 to 9, which enables items 6 to 10. In the header
    // mask, 2 sets only bit 1, so HIt2 is enabled and HIt1 is not.
    e.SetPopupDMask(0x3E0);  // items 6 to 10
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d.GetItems()->GetItem(i)->GetEnabled(), i >= 5);
    e.SetPopupHMask(2);
    EXPECT_FALSE(h.GetItems()->GetItem(0)->GetEnabled());
    EXPECT_TRUE(h.GetItems()->GetItem(1)->GetEnabled());
}

// A data cell opens PopupD, whose DIt9 caption shows the editing state and carries a bitmap.
// Header cells open PopupH, with Change Precision enabled only for column names. The corner at
// grid (1, 0) has no menu.
TEST(NTabEdMenus, RightClicksOpenTheMenuOfTheCell) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    TPopupMenu* shown = f.Choose(3, 2, "");
    ASSERT_EQ(shown, e.GetPopupD());
    TMenuItem* edit = MenuItem(shown, "DIt9");
    EXPECT_EQ(edit->GetCaption(), "Enable Editing");
    EXPECT_TRUE(edit->HasBitmap());
    f.Choose(3, 2, "DIt9");
    EXPECT_TRUE(e.GetOptions().Contains(goEditing));
    f.Choose(3, 2, "");
    EXPECT_EQ(edit->GetCaption(), "Disable Editing");

    shown = f.Choose(3, 0, "");  // a column name: both header items
    ASSERT_EQ(shown, e.GetPopupH());
    EXPECT_TRUE(MenuItem(shown, "HIt1")->GetEnabled());
    EXPECT_TRUE(MenuItem(shown, "HIt2")->GetEnabled());
    // The row-name click shows the same PopupH object, so shown still points at it.
    f.Choose(0, 2, "");  // a row name offers no precision
    EXPECT_TRUE(MenuItem(shown, "HIt1")->GetEnabled());
    EXPECT_FALSE(MenuItem(shown, "HIt2")->GetEnabled());
    EXPECT_EQ(f.Choose(1, 0, ""), nullptr);  // the fixed corner has no menu
}

// Starting from 1, each Change Precision step takes one place off. From -1 (scientific) it wraps
// to 8, giving 0, -1, 8, 7. The header menu opens again after each step, so every click opens it
// twice: the responder picks HIt2 the first time and dismisses the second.
TEST(NTabEdMenus, ChangePrecisionCyclesThroughScientific) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.SetDecPlaces(2, 1);
    int opened = 0;
    // The header menu opens again after each step; the second opening is dismissed.
    Headless::SetPopupResponder([&](TPopupMenu& m, int32_t, int32_t) -> TMenuItem* {
        return ++opened == 1 ? MenuItem(&m, "HIt2") : nullptr;
    });
    const int8_t expected[] = {0, -1, 8, 7};
    for (int8_t places : expected) {
        opened = 0;
        f.Click(3, 0, mbRight);
        EXPECT_EQ(e.GetDecPlaces(2), places);
        EXPECT_EQ(opened, 2);
    }
}

// While the header menu or name editor is open, the cell's top edge is drawn inverted (XOR
// 0xFFFFFF), and it goes back to plain afterwards. The last part checks that the reopen after
// Change Precision leaves no frame behind.
TEST(NTabEdMenus, TheHeaderCellIsFramedWhileItsMenuOrEditorIsOpen) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    const TRect cell = e.CellRect(3, 0);
    const auto edgePixel = [&] {
        // Samples a pixel on the cell's top edge, 5 pixels in, from a fresh capture each time.
        return CaptureControl(e)->GetCanvas()->GetPixels(cell.Left + 5, cell.Top);
    };
    const TColor plain = edgePixel();
    TColor during = plain;
    Headless::SetPopupResponder([&](TPopupMenu&, int32_t, int32_t) -> TMenuItem* {
        during = edgePixel();
        return nullptr;
    });
    f.Click(3, 0, mbRight);
    EXPECT_EQ(during, plain ^ 0xFFFFFF);
    EXPECT_EQ(edgePixel(), plain);

    f.Choose(3, 0, "HIt1");  // the editor keeps the frame after the menu closed
    EXPECT_EQ(edgePixel(), plain ^ 0xFFFFFF);
    Headless::TypeText(*e.GetNameEditor(), "\x1b");
    EXPECT_EQ(edgePixel(), plain);

    int opened = 0;  // "Change Precision" repaints and opens the menu again
    Headless::SetPopupResponder([&](TPopupMenu& m, int32_t, int32_t) -> TMenuItem* {
        return ++opened == 1 ? MenuItem(&m, "HIt2") : nullptr;
    });
    f.Click(3, 0, mbRight);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(edgePixel(), plain);  // no stray frame
}

// The cases share one 4 × 4 table and run in order, so each case starts from the marks left by the
// last. M2It2 marks B on all rows of columns 2 and 3. U1It3 removes A from rows 2 and 3 in every
// column, which clears the range marked before. M1It3 marks A on whole rows 2 and 3. The list
// names only the cells that are spot-checked. A total of zero is required only when the list is
// empty.
TEST(NTabEdMarks, MarkCommandsOnRangesColumnsRowsAndAll) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.Redimension(4, 4);
    f.Select(3, 2, 4, 3);  // data columns 2..3, rows 2..3
    const struct {
        const char* item;
        std::vector<std::pair<int32_t, int32_t>> marked;  // cells carrying the bit after it
        uint8_t bit;
    } cases[] = {
        {"M1It1", {{2, 2}, {3, 2}, {2, 3}, {3, 3}}, csMarkA},
        {"M2It2", {{2, 1}, {2, 4}, {3, 1}, {3, 4}, {2, 2}}, csMarkB},
        {"U1It3", {}, csMarkA},  // rows 2..3 of every column lose A: all A gone
        {"M1It3", {{1, 2}, {4, 3}}, csMarkA},
        {"U2It4", {}, csMarkB},
    };
    for (const auto& c : cases) {
        int setups = 0;
        e.OnChangeSetup = [&](TObject*) { ++setups; };
        const TPoint p = f.Centre(3, 2);
        Headless::SetPopupResponder(
            [&](TPopupMenu& m, int32_t, int32_t) -> TMenuItem* { return MenuItem(&m, c.item); });
        Headless::MouseDown(e, mbRight, p.X, p.Y);
        Headless::MouseUp(e, mbRight, p.X, p.Y);
        Headless::SetPopupResponder(nullptr);
        // The range is set again so every case acts on data columns 2 and 3, rows 2 and 3.
        f.Select(3, 2, 4, 3);
        EXPECT_EQ(setups, 1) << c.item;
        for (const auto& [col, row] : c.marked)
            EXPECT_TRUE(e.GetCellState(col, row) & c.bit) << c.item << " " << col << "," << row;
        int32_t count = 0;
        for (int32_t col = 1; col <= 4; ++col)
            for (int32_t row = 1; row <= 4; ++row) count += (e.GetCellState(col, row) & c.bit) != 0;
        if (c.marked.empty()) {
            EXPECT_EQ(count, 0) << c.item;
        }
    }
}

TEST(NTabEdMarks, MarkingAThenBAndUnmarkingAChangesTheColour) {
    EditorForm f;
    test::ProbeEditor& e = *f.editor;
    f.Select(3, 2, 3, 2);
    e.PopupMenuClickMarkARange(nullptr);
    e.PopupMenuClickMarkBRange(nullptr);
    EXPECT_EQ(e.DrawnColor(3, 2), e.GetColorMarkedBoth());
    e.PopupMenuClickUnMarkARange(nullptr);
    EXPECT_EQ(e.DrawnColor(3, 2), e.GetColorMarkedB());
}

// UnMarkAllElems clears only the mark bits, so csNotANumber and 8 survive. MarkAllElemsB reaches
// the last cell (3, 4). The Unmark All menu command zeroes the whole state.
TEST(NTabEdMarks, UnmarkAllClearsTheWholeStateUnMarkAllElemsOnlyTheMarks) {
    TNTabEd e(nullptr);
    e.SetCellState(1, 1, csNotANumber | csMarkA);
    e.SetCellState(2, 2, 8 | csMarkB);
    e.UnMarkAllElems();
    EXPECT_EQ(e.GetCellState(1, 1), csNotANumber);
    EXPECT_EQ(e.GetCellState(2, 2), 8);
    e.MarkAllElemsB();
    EXPECT_TRUE(e.GetElemMarkedB(3, 4));
    EXPECT_FALSE(e.GetElemMarkedA(3, 4));
    e.PopupMenuClickUnMarkAll(nullptr);
    EXPECT_EQ(e.GetCellState(1, 1), 0);
    EXPECT_EQ(e.GetCellState(3, 4), 0);
}

// A row or column counts as marked only when one of its cells has a mark bit, so csNotANumber
// alone does not count. Index 0 and indexes past the table answer false.
TEST(NTabEdMarks, QueriesAndSetters) {
    TNTabEd e(nullptr);
    EXPECT_FALSE(e.IfRowMarked(2));
    e.SetElemMarkedB(3, 2, true);  // the last column only
    e.SetCellState(1, 3, csNotANumber);
    const struct {
        bool (TNTabEd::*query)(int32_t) const;
        int32_t index;
        bool result;
    } cases[] = {
        {&TNTabEd::IfRowMarked, 0, false},    {&TNTabEd::IfRowMarked, 5, false},
        {&TNTabEd::IfRowMarked, 2, true},     {&TNTabEd::IfRowMarked, 3, false},
        {&TNTabEd::IfColumnMarked, 3, true},  {&TNTabEd::IfColumnMarked, 1, false},
        {&TNTabEd::IfColumnMarked, 4, false}, {&TNTabEd::IfColumnMarked, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ((e.*c.query)(c.index), c.result) << c.index;
    int setups = 0;
    e.OnChangeSetup = [&](TObject*) { ++setups; };
    // Even with an index outside the table, OnChangeSetup still fires once.
    e.SetElemMarkedA(9, 9, true);  // outside: nothing stored, but told
    EXPECT_EQ(setups, 1);
    e.SetElemMarkedB(3, 2, false);
    EXPECT_FALSE(e.IfRowMarked(2));
}

// ---- block commands ----

TEST(NTabEdBlocks, CopyAndPasteThroughTheInternalClipboard) {
    // Values c * 10 + r show where each cell came from; for example, cell (2, 3) holds 23.
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.Redimension(6, 8);
    for (int32_t c = 1; c <= 6; ++c)
        for (int32_t r = 1; r <= 8; ++r) e.SetElem(c, r, c * 10 + r);
    EXPECT_EQ(f.Choose(3, 2, ""), e.GetPopupD());
    EXPECT_FALSE(MenuItem(e.GetPopupD(), "DIt8")->GetEnabled());
    f.Select(3, 2, 4, 4);  // data (2, 2) to (3, 4): 2 columns, 3 rows
    e.PopupMenuClickCopy(nullptr);
    // Rows end with CR LF and columns are separated by tabs, including after the last row. Whole
    // values are written without decimals.
    EXPECT_EQ(Clipboard()->GetAsText(), "22\t32\r\n23\t33\r\n24\t34\r\n");
    f.Choose(3, 2, "");
    EXPECT_TRUE(MenuItem(e.GetPopupD(), "DIt8")->GetEnabled());

    int changes = 0;
    e.OnChange = [&](TObject*) { ++changes; };
    f.Select(5, 5, 5, 5);  // data (4, 5)
    // The 2 × 3 block lands at data columns 4 and 5, rows 5 to 7, leaving column 6 untouched at
    // 65. The selection becomes the pasted area, and OnChange fires once.
    e.PopupMenuClickPaste(nullptr);
    EXPECT_EQ(changes, 1);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(e.GetElem(4 + i, 5 + j), (2 + i) * 10 + 2 + j);
    EXPECT_EQ(e.GetElem(6, 5), 65.0);
    EXPECT_EQ(e.GetSelection(), (TGridRect{5, 5, 6, 7}));

    f.Select(7, 8, 7, 8);  // data (6, 8): only one cell of the block fits
    // At the last cell only the block's top-left value 22 fits. The table does not grow, and the
    // selection stays on the single cell.
    e.PopupMenuClickPaste(nullptr);
    EXPECT_EQ(e.GetElem(6, 8), 22.0);
    EXPECT_EQ(e.GetSelection(), (TGridRect{7, 8, 7, 8}));
    EXPECT_EQ(e.GetNrCols(), 6);
    EXPECT_EQ(e.GetNrRows(), 8);
}

// The data copied by a survives a's destruction because b still exists. Creating another editor
// empties the shared clipboard.
TEST(NTabEdBlocks, EditorsShareTheClipboardWhileAnyExists) {
    auto a = std::make_unique<TNTabEd>(nullptr);
    auto b = std::make_unique<TNTabEd>(nullptr);
    EXPECT_EQ(&a->GetInternalClipboard(), &b->GetInternalClipboard());
    a->SetElem(1, 1, 4.25);
    a->SetSelection(TGridRect{2, 1, 2, 1});
    a->PopupMenuClickCopy(nullptr);
    a.reset();  // the clipboard stays with b
    EXPECT_TRUE(b->GetInternalClipboard().HoldsData);
    b->SetSelection(TGridRect{3, 2, 3, 2});
    b->PopupMenuClickPaste(nullptr);
    EXPECT_EQ(b->GetElem(2, 2), 4.25);
    TNTabEd c(nullptr);  // a new editor starts the shared clipboard empty
    EXPECT_FALSE(b->GetInternalClipboard().HoldsData);
    EXPECT_EQ(&b->GetInternalClipboard(), &c.GetInternalClipboard());
}

// Clear sets the selected block to 0 and leaves cell states and the values outside the block
// unchanged.
TEST(NTabEdBlocks, ClearZeroesTheBlockAndKeepsStates) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.Fill(2.0);
    e.SetCellState(2, 2, csMarkA);
    f.Select(3, 2, 4, 3);
    int changes = 0;
    e.OnChange = [&](TObject*) { ++changes; };
    f.Choose(3, 2, "DIt6");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(e.GetElem(2, 2), 0.0);
    EXPECT_EQ(e.GetElem(3, 3), 0.0);
    EXPECT_EQ(e.GetElem(1, 2), 2.0);
    EXPECT_EQ(e.GetElem(2, 4), 2.0);
    EXPECT_EQ(e.GetCellState(2, 2), csMarkA);
}

struct ExtractCase {
    const char* name;
    std::string text;
    std::vector<TClipNumber> numbers;
};

// Col and Row are zero-based. An empty field between tabs gives an entry with value 0 and state
// csNoValue. A run of blanks separates fields only once. Blank lines after the first number add
// rows. "1e3" and ".5" parse, and lone signs and words are skipped.
TEST(NTabEdBlocks, ExtractNumbersFromClipboardText) {
    const ExtractCase cases[] = {
        {"CR LF", "1\t2\r\n3\t4\r\n", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}},
        {"LF only", "1\t2\n3\t4", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}},
        {"line feed right after a number", "5\n6\n", {{0, 0, 5}, {0, 1, 6}}},
        {"decimal commas", "1,5\t-2,25\r\n", {{0, 0, 1.5}, {1, 0, -2.25}}},
        {"an empty field between tabs", "1\t\t3", {{0, 0, 1}, {1, 0, 0, csNoValue}, {2, 0, 3}}},
        {"runs of blanks count once", "1   3", {{0, 0, 1}, {1, 0, 3}}},
        {"blank lines count", "1\n\n2", {{0, 0, 1}, {0, 2, 2}}},
        {"lines before the first number do not", "\n\nx\n7", {{0, 0, 7}}},
        {"words and lone signs are skipped", "a - 1e3 b .5", {{0, 0, 1000}, {1, 0, 0.5}}},
        {"nothing", "no numbers here", {}},
        {"empty", "", {}},
    };
    for (const ExtractCase& c : cases) {
        const std::vector<TClipNumber> got = ExtractNumbers(c.text);
        // ASSERT stops the case before the index loop could read past the shorter vector.
        ASSERT_EQ(got.size(), c.numbers.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Col, c.numbers[i].Col) << c.name << " " << i;
            EXPECT_EQ(got[i].Row, c.numbers[i].Row) << c.name << " " << i;
            EXPECT_EQ(got[i].Value, c.numbers[i].Value) << c.name << " " << i;
            EXPECT_EQ(got[i].State, c.numbers[i].State) << c.name << " " << i;
        }
    }
}

// Extraction writes from the current cell, and the selection grows to cover what was written. From
// data (3, 3) only column 3 and rows 3 and 4 remain, so 5 and 8 are stored and the rest is dropped
// without resizing. An empty clipboard raises no OnChange.
TEST(NTabEdBlocks, ExtractFromClipboardStaysInsideTheTable) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    Clipboard()->SetAsText("1\t2\r\n3\t4\r\n");
    f.Select(2, 1, 2, 1);
    int changes = 0;
    e.OnChange = [&](TObject*) { ++changes; };
    f.Choose(2, 1, "DIt10");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(e.GetElem(1, 1), 1.0);
    EXPECT_EQ(e.GetElem(2, 1), 2.0);
    EXPECT_EQ(e.GetElem(1, 2), 3.0);
    EXPECT_EQ(e.GetElem(2, 2), 4.0);
    EXPECT_EQ(e.GetSelection(), (TGridRect{2, 1, 3, 2}));

    Clipboard()->SetAsText("5 6 7\n8 9 10\n11\n12\n13\n");
    f.Select(4, 3, 4, 3);  // data (3, 3): one column and two rows are left
    e.PopupMenuClickExtClip(nullptr);
    EXPECT_EQ(e.GetElem(3, 3), 5.0);
    EXPECT_EQ(e.GetElem(3, 4), 8.0);
    EXPECT_EQ(e.GetSelection(), (TGridRect{4, 3, 4, 4}));
    EXPECT_EQ(e.GetNrCols(), 3);
    EXPECT_EQ(e.GetNrRows(), 4);

    Clipboard()->Clear();
    changes = 0;
    e.PopupMenuClickExtClip(nullptr);  // no text: nothing happens
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace qel::Ntabed
