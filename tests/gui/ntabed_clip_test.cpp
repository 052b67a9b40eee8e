// Copy puts each cell on the system clipboard as its text ("NAN", empty for no valid value, the
// value in full precision), and Extract from Clipboard reads such a block back unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/ntabed.h"
#include "platform/controls/clipbrd.h"
#include "tests/gui/ntabed_support.h"

namespace qel::Ntabed {
namespace {

using test::EditorForm;

TEST(NTabEdClipboardText, CopyWritesCellTextsAndExtractReadsTheBlockBack) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    // Source cells: 1.5 valid, a NaN cell, a no-value cell that also carries csMarkA, and 0.1.
    e.Redimension(4, 4);
    e.SetElem(1, 1, 1.5);
    e.SetElem(2, 1, 7.0);
    e.SetCellState(2, 1, csNotANumber);
    e.SetElem(1, 2, 3.0);
    e.SetCellState(1, 2, csNoValue | csMarkA);
    e.SetElem(2, 2, 0.1);
    f.Select(2, 1, 3, 2);  // data (1, 1) to (2, 2)
    e.PopupMenuClickCopy(nullptr);
    // The NaN cell copies as "NAN" and the no-value cell as an empty field; cells are separated by
    // tabs, and each row ends with CR LF.
    EXPECT_EQ(Clipboard()->GetAsText(), "1.5\tNAN\r\n\t0.1\r\n");

    f.Select(4, 3, 4, 3);  // data (3, 3): the block lands at (3..4, 3..4)
    e.SetCellState(4, 3, csNotANumber);
    e.PopupMenuClickExtClip(nullptr);
    EXPECT_EQ(e.GetElem(3, 3), 1.5);
    // Pasting sets each target cell's state from the text alone, so the no-value cell lands as
    // plain csNoValue without the source's csMarkA.
    EXPECT_EQ(e.GetCellState(3, 3), 0);
    EXPECT_EQ(e.GetCellState(4, 3), csNotANumber);
    EXPECT_EQ(e.GetCellState(3, 4), csNoValue);
    EXPECT_EQ(e.GetElem(4, 4), 0.1);
    // After the paste, the selection covers the pasted block in grid coordinates.
    EXPECT_EQ(e.GetSelection(), (TGridRect{4, 3, 5, 4}));

    f.Select(4, 3, 5, 4);
    e.PopupMenuClickCopy(nullptr);
    EXPECT_EQ(Clipboard()->GetAsText(), "1.5\tNAN\r\n\t0.1\r\n") << "the same block again";
}

TEST(NTabEdClipboardText, ANumberReadIntoANanCellMakesItValidAndKeepsItsMarks) {
    EditorForm f;
    TNTabEd& e = *f.editor;
    e.SetCellState(1, 1, csNotANumber | csMarkB);
    Clipboard()->SetAsText("2.5");
    f.Select(2, 1, 2, 1);
    e.PopupMenuClickExtClip(nullptr);
    EXPECT_EQ(e.GetElem(1, 1), 2.5);
    // Reading a number clears csNotANumber but leaves the mark bits set.
    EXPECT_EQ(e.GetCellState(1, 1), csMarkB);
}

TEST(NTabEdClipboardText, NanIsAWordOfItsOwn) {
    const struct {
        const char* text;
        std::vector<uint8_t> states;
    } cases[] = {
        {"NAN", {csNotANumber}},
        {"1 nan 2", {0, csNotANumber, 0}},
        {"banana 3", {0}},
        {"NaN\t\t4", {csNotANumber, csNoValue, 0}},
        {"header\tline\n5\tword", {0, csNoValue}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> states;
        for (const TClipNumber& n : ExtractNumbers(c.text)) states.push_back(n.State);
        EXPECT_EQ(states, c.states) << c.text;
    }
    EXPECT_TRUE(std::isnan(ExtractNumbers("nan")[0].Value));
}

}  // namespace
}  // namespace qel::Ntabed
