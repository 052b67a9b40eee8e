/*
 * Tests for TStrings and TStringList. They cover editing by index, the bounds checks, OnChange
 * counting, splitting and joining text, nested update blocks, Assign, and insertion into a sorted
 * list.
 */
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(Strings, EditingIndexingAndBounds) {
    TStrings s;
    int changes = 0;
    // Only changes whose sender is s itself are counted.
    s.OnChange = [&](TObject* sender) { changes += sender == &s; };
    EXPECT_EQ(s.Add("beta"), 0);
    s.Insert(0, "Alpha");
    // An index equal to the count appends the item.
    s.Insert(2, "gamma");  // at the end
    EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    // IndexOf ignores case.
    EXPECT_EQ(s.IndexOf("ALPHA"), 0);
    EXPECT_EQ(s.IndexOf("delta"), -1);
    s.Delete(1);
    s.Exchange(0, 1);
    EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"gamma", "Alpha"}));
    // Add, two Inserts, Delete and Exchange each fire one change.
    EXPECT_EQ(changes, 5);
    for (int bad : {-1, 2}) {
        EXPECT_THROW(s.Get(bad), EStringListError);
        EXPECT_THROW(s.Delete(bad), EStringListError);
    }
    // With two items, index 3 is past the end even for Insert.
    EXPECT_THROW(s.Insert(3, "x"), EStringListError);
    // The calls that throw fire no change.
    EXPECT_EQ(changes, 5);
}

TEST(Strings, TextSplitsAtAnyLineEndAndWritesCrLf) {
    TStrings s;
    s.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Every line is written with CR LF, the last one included.
    EXPECT_EQ(s.GetText(), "a\r\nb\r\nc\r\nd\r\n");
    s.SetText("x\r\n\r\n");
    // A final line end adds no empty line, so "x\r\n\r\n" gives "x" and one empty line.
    EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"x", ""}));
}

TEST(Strings, UpdatesFireOneChangeAtTheOutermostEnd) {
    TStrings s;
    int changes = 0;
    s.OnChange = [&](TObject*) { ++changes; };
    s.BeginUpdate();
    s.BeginUpdate();
    s.Add("a");
    s.Add("b");
    s.EndUpdate();
    EXPECT_EQ(changes, 0);
    s.EndUpdate();
    EXPECT_EQ(changes, 1);
    TStrings copy;
    copy.Assign(&s);
    EXPECT_EQ(copy.ToVector(), s.ToVector());
}

TEST(Strings, SortedListInsertsInPlaceKeepingEqualOnesInOrder) {
    TStringList s;
    s.Add("b");
    s.Add("a");
    // Turning sorting on reorders the existing "b" and "a".
    s.SetSorted(true);
    s.Add("B");
    s.Add("0");
    // "B" compares equal to "b" without regard to case and lands after it, because equal items
    // keep their insertion order.
    EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"0", "a", "b", "B"}));
}

}  // namespace
}  // namespace qel
