// Form files: opening, the line of a failure, atomic saving, the round trip and its report.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/tools/qeldesigner_support.h"
#include "tools/qeldesigner/cli.h"
#include "tools/qeldesigner/design_files.h"

namespace qeldesigner {
namespace {

using namespace testing;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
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
    const std::optional<FileProblem> missing = document.Open(OutputPath("no-such-file.qfm"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->line, 0);
}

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
    EXPECT_EQ(RunCommandLine({"--rewrite", path}, out2, err2), 0) << err2.str();
    std::ostringstream out3, err3;
    EXPECT_EQ(RunCommandLine({"--roundtrip", path}, out3, err3), 0) << err3.str();

    std::ostringstream out4, err4;
    EXPECT_EQ(RunCommandLine({"--roundtrip"}, out4, err4), 2);
    EXPECT_EQ(RunCommandLine({"--bogus"}, out4, err4), 2);
}

}  // namespace
}  // namespace qeldesigner
