// Form files: opening, the line of a failure, atomic saving, the round trip and its report.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/controls/grids.h"
#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/cli.h"
#include "tools/qeldesigner/design_files.h"
#include "tools/qeldesigner/design_packages.h"

namespace qeldesigner {
namespace {

using namespace testing;

// Binary mode writes the text byte for byte, with no newline translation.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(DesignerFiles, AFileThatCannotBeReadOpensNothingAndSaysWhere) {
    const struct {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"object Form1: TForm\n  Width = 200\n  object B: TButton\n    Left = ]\n  end\nend\n", 4,
         ""},
        {"object Form1: TForm\n  Caption = 'x'\n  object G: TGauge\n  end\nend\n", 3, "TGauge"},
        {"object Form1: TForm\n  Colour = clRed\nend\n", 2, "Colour"},
        {"object Form1: TForm\n  object B: TButton\n", 3, ""},
    };
    for (const auto& c : cases) {
        const std::string path = OutputPath("bad.qfm");
        writeFile(path, c.text);
        DesignDocument document;
        Place(document, "TButton", qel::Bounds(8, 8, 0, 0));
        const std::string before = document.FormText();
        const std::optional<FileProblem> problem = document.Open(path);
        ASSERT_TRUE(problem.has_value()) << c.text;
        EXPECT_EQ(problem->line, c.line) << problem->message;
        EXPECT_NE(problem->message.find(c.words), std::string::npos) << problem->message;
        EXPECT_EQ(problem->Describe("f.qfm").rfind("f.qfm:" + std::to_string(c.line) + ": ", 0), 0u)
            << problem->Describe("f.qfm");
        EXPECT_EQ(problem->message.find("Line "), std::string::npos) << problem->message;
        EXPECT_EQ(document.FormText(), before);
        EXPECT_EQ(document.FileName(), "");
    }
    DesignDocument document;
    // A file that does not exist has no line, reported as 0.
    const std::optional<FileProblem> missing = document.Open(OutputPath("no-such-file.qfm"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->line, 0);
}

// blocked/inside makes blocked a folder that is not empty. The failed SaveAs gives a message and
// leaves the folder and its content in place. The document stays modified and without a file name,
// so a plain Save fails as well.
TEST(DesignerFiles, AFailedSaveSaysWhyAndKeepsTheModifiedFlagAndTheFileName) {
    // A folder where the file should be: nothing can replace it.
    const std::string blocked = OutputPath("blocked.qfm");
    std::filesystem::create_directories(blocked + "/inside");
    DesignDocument document;
    Place(document, "TButton", qel::Bounds(8, 8, 0, 0));
    const std::optional<FileProblem> problem = document.SaveAs(blocked);
    ASSERT_TRUE(problem.has_value());
    EXPECT_FALSE(problem->message.empty());
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(document.FileName(), "");
    EXPECT_TRUE(document.Save().has_value());  // no file name yet
}

// Lines count from 1 and equal texts give nullopt. A line that one text lacks is given as empty,
// and the comparison is case sensitive, as first against First shows.
TEST(DesignerFiles, FirstDifferenceNamesTheLineAndBothTexts) {
    const struct {
        const char* expected;
        const char* actual;
        int line;
        const char* expectedLine;
        const char* actualLine;
    } cases[] = {
        {"a\nb\nc\n", "a\nb\nc\n", 0, "", ""},       {"a\nb\nc\n", "a\nx\nc\n", 2, "b", "x"},
        {"a\nbc\n", "a\nbd\n", 2, "bc", "bd"},       {"a\n", "a\nextra\n", 2, "", "extra"},
        {"first\n", "First\n", 1, "first", "First"},
    };
    for (const auto& c : cases) {
        const std::optional<TextDifference> d = FirstDifference(c.expected, c.actual);
        if (c.line == 0) {
            EXPECT_FALSE(d.has_value());
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.expected;
        EXPECT_EQ(d->line, c.line);
        EXPECT_EQ(d->expected, c.expectedLine);
        EXPECT_EQ(d->actual, c.actualLine);
    }
}

// A fresh document, saved, gives canonical text. --roundtrip checks each file it is given and
// exits with 1 because one of them differs. The identical file is reported on out, and the other
// on err as path:line: followed by the line as found in the file.
TEST(DesignerFiles, RoundTripReportsTheFileLineAndFirstDifference) {
    // Properties out of the published order: Top comes before Left when written back.
    const std::string path = OutputPath("unordered.qfm");
    writeFile(path, "object Form1: TForm\n  Top = 4\n  Left = 3\nend\n");
    const std::string canonical = OutputPath("canonical.qfm");
    DesignDocument document;
    ASSERT_EQ(document.SaveAs(canonical), std::nullopt);

    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({"--roundtrip", canonical, path}, out, err), 1);
    EXPECT_NE(out.str().find(canonical + ": identical"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(path + ":2:"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Top = 4"), std::string::npos) << err.str();

    std::ostringstream out2, err2;
    // --rewrite writes the file back in canonical form, after which its round trip succeeds with
    // 0.
    EXPECT_EQ(RunCommandLine({"--rewrite", path}, out2, err2), 0) << err2.str();
    std::ostringstream out3, err3;
    EXPECT_EQ(RunCommandLine({"--roundtrip", path}, out3, err3), 0) << err3.str();

    // Both options count as headless even with no file, while a bare path or an empty argument
    // list does not.
    EXPECT_TRUE(IsHeadlessCommand({"--rewrite", path}));
    EXPECT_TRUE(IsHeadlessCommand({"--roundtrip"}));
    EXPECT_FALSE(IsHeadlessCommand({path}));
    EXPECT_FALSE(IsHeadlessCommand({}));
    std::ostringstream out4, err4;
    // A missing file operand or an unknown option returns 2.
    EXPECT_EQ(RunCommandLine({"--roundtrip"}, out4, err4), 2);
    EXPECT_EQ(RunCommandLine({"--bogus"}, out4, err4), 2);
}

}  // namespace
}  // namespace qeldesigner

namespace qeldesigner {
namespace {

// Reading a saved form must not change what was placed: every palette component keeps its
// rows, sizes and look through save and open. Pinned for the report list, whose row height
// setter also sizes the header row and was written even when left at the grid's default.
TEST(DesignerFiles, EveryPaletteComponentLooksTheSameAfterSaveAndOpen) {
    // The form is made large enough for a grid of six columns. Component i sits at column i % 6
    // and row i / 6 in cells of 190 by 150, each control 180 by 140, so the seventh (i = 6) starts
    // at 10, 160.
    DesignDocument document;
    document.Form().SetBounds(0, 0, 1200, 900);
    int i = 0;
    for (qel::TComponentClass cls : CreatableClasses()) {
        const Placement placed =
            PlaceComponent(document, cls, document.Form(),
                           qel::Bounds(10 + (i % 6) * 190, 10 + (i / 6) * 150, 180, 140));
        ASSERT_NE(placed.component, nullptr) << cls->Name << ": " << placed.error;
        ++i;
    }
    document.Selection().Clear();
    const std::string path = testing::OutputPath("every-component.qfm");
    ASSERT_EQ(document.SaveAs(path), std::nullopt);
    DesignDocument reopened;
    ASSERT_EQ(reopened.Open(path), std::nullopt);
    EXPECT_EQ(reopened.FormText(), document.FormText());
    // For every grid, the first three rows must keep the same heights after opening.
    for (qel::TComponent* c : document.Components()) {
        auto* grid = dynamic_cast<qel::TCustomGrid*>(c);
        if (!grid) continue;
        auto* again = dynamic_cast<qel::TCustomGrid*>(reopened.FindComponent(c->GetName()));
        ASSERT_NE(again, nullptr);
        for (int row = 0; row < grid->GetRowCount() && row < 3; ++row)
            EXPECT_EQ(again->GetRowHeights(row), grid->GetRowHeights(row)) << c->GetName() << row;
    }
    auto before = qel::CaptureControl(document.Form());
    auto after = qel::CaptureControl(reopened.Form());
    // Every 3rd pixel each way is compared; on any difference both pictures are saved to the
    // output folder for inspection.
    int differing = 0;
    for (int y = 0; y < 900; y += 3)
        for (int x = 0; x < 1200; x += 3)
            differing +=
                before->GetCanvas()->GetPixels(x, y) != after->GetCanvas()->GetPixels(x, y);
    EXPECT_EQ(differing, 0);
    if (differing) {
        before->SaveToFile(testing::OutputPath("every-component-designed.png"));
        after->SaveToFile(testing::OutputPath("every-component-opened.png"));
    }
}

}  // namespace
}  // namespace qeldesigner
