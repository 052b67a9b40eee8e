/*
 * Tests for the memory, view, string and file streams and for WriteFileAtomically. Each test
 * builds one stream, drives it through reads, writes, seeks and resizes, and checks the returned
 * counts, positions and bytes. File tests work inside a test::TempDir, and failure tests set a
 * size limit with test::FileSizeLimit. After each failure the test checks that the old file
 * content is unchanged and that the directory lists no extra names.
 */
#include "platform/core/streams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

// The ofstream is a temporary, so it is flushed and closed at the end of the statement, and the
// file is complete before the caller reads or changes it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(MemoryStream, ReadWriteSeekAndSize) {
    TMemoryStream m;
    m.WriteBuffer("hello", 5);
    EXPECT_EQ(m.GetSize(), 5);
    // Seeking back 2 from the end of 5 bytes gives position 3, which leaves "lo" to read.
    EXPECT_EQ(m.Seek(-2, soEnd), 3);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 2);  // short at the end
    EXPECT_EQ(std::string(buf, 2), "lo");
    EXPECT_EQ(m.Read(buf, 8), 0);
    // A seek to before the start is refused with -1 and does not move the position.
    EXPECT_EQ(m.Seek(-1, soBeginning), -1);
    EXPECT_EQ(m.GetPosition(), 5);  // a refused seek leaves the position
    // Moving the position past the end is allowed and does not grow the stream; only the write at
    // position 7 makes the size 8.
    m.SetPosition(7);
    m.WriteBuffer("!", 1);  // the gap reads as zeros
    EXPECT_EQ(m.GetSize(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.GetMemory()), 8),
              std::string("hello\0\0!", 8));
    m.SetSize(2);
    // Shrinking to 2 bytes pulls the position back from 8 to 2.
    EXPECT_EQ(m.GetPosition(), 2);
    // A negative count reads nothing and is not an error.
    EXPECT_EQ(m.Read(buf, -5), 0);
    m.SetPosition(0);
    // Only 2 bytes are available, so ReadBuffer throws EReadError, while Read would return a short
    // count.
    EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);
}

// Reads in place, clamps seeks to the text, refuses writes, and starts over on a new text.
TEST(ViewStream, ReadsSeeksAndResetsWithinTheText) {
    const std::string text = "abcdef";
    TViewStream s(text);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_EQ(s.Read(buf, 8), 2) << "only what is left";
    EXPECT_EQ(s.Read(buf, -1), 0);
    EXPECT_EQ(s.Seek(-1, soBeginning), -1);
    EXPECT_EQ(s.Seek(10, soBeginning), 6) << "clamped to the end";
    EXPECT_EQ(s.Seek(-2, soEnd), 4);
    EXPECT_EQ(s.Seek(1, soCurrent), 5);
    // A view stream refuses writes by returning 0 and does not throw.
    EXPECT_EQ(s.Write("x", 1), 0);
    EXPECT_EQ(s.GetSize(), 6);
    // Reset replaces the text and starts reading again from its first byte.
    s.Reset("xy");
    EXPECT_EQ(s.Read(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "xy");
}

TEST(StringStream, CopyFromTakesAllOrCount) {
    // The length argument keeps the embedded NUL, so the source is 5 bytes long.
    TStringStream src(std::string("ab\0cd", 5));
    src.SetPosition(3);
    TStringStream all;
    EXPECT_EQ(all.CopyFrom(src, 0), 5);  // 0 copies the whole source from its start
    EXPECT_EQ(all.GetDataString(), std::string("ab\0cd", 5));
    src.SetPosition(1);
    TStringStream part;
    // The copy starts at the source's current position, 1, so the 3 bytes are 'b', NUL and 'c'.
    EXPECT_EQ(part.CopyFrom(src, 3), 3);
    EXPECT_EQ(part.GetDataString(), std::string("b\0c", 3));
    // Fewer than 5 bytes remain past the source position, so a counted copy throws instead of
    // copying short.
    EXPECT_THROW(part.CopyFrom(src, 5), EReadError);
    part.SetPosition(1);
    // A write at position 1 overwrites the last two bytes and then extends the data, which gives
    // "b" + "XYZ".
    part.WriteString("XYZ");
    EXPECT_EQ(part.GetDataString(), "bXYZ");
    part.SetPosition(2);
    EXPECT_EQ(part.ReadString(10), "YZ");
    EXPECT_EQ(part.ReadString(10), "");
    EXPECT_EQ(part.ReadString(-1), "");
}

TEST(FileStream, CreateWriteReopenAndInterleave) {
    test::TempDir dir;
    const std::string name = dir.Path("data.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("0123456789", 10);
        EXPECT_EQ(f.GetSize(), 10);
        f.SetPosition(2);
        char c[3] = {};
        f.ReadBuffer(c, 3);  // reading right after writing needs the stream's care
        EXPECT_EQ(std::string(c, 3), "234");
        f.WriteBuffer("xy", 2);
        // After the read (2+3) and the 2-byte write the position is 7, which is below the new size
        // of 8, so it stays at 7.
        f.SetSize(8);
        EXPECT_EQ(f.GetPosition(), 7);
    }
    // The first five bytes are from the original, "xy" overwrote '5' and '6', and the '7' is kept
    // by truncating at 8.
    EXPECT_EQ(test::FileText(name), "01234xy7");
    TFileStream r(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(r.GetSize(), 8);
    // A file opened for reading refuses writes with a count of 0.
    EXPECT_EQ(r.Write("z", 1), 0);
    {
        TFileStream w(name, fmOpenWrite);  // does not truncate
        w.WriteBuffer("A", 1);
    }
    EXPECT_EQ(test::FileText(name), "A1234xy7");
}

TEST(FileStream, OpenFailuresNameTheFile) {
    test::TempDir dir;
    const std::string missing = dir.Path("missing.mol");
    try {
        TFileStream f(missing, fmOpenRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (const EFOpenError& e) {
        // The rfind with a start of 0 checks that the message begins with the quoted path.
        EXPECT_EQ(e.Message.rfind("Cannot open file \"" + missing + "\".", 0), 0u) << e.Message;
    }
    EXPECT_THROW(TFileStream(dir.Path(""), fmOpenRead), EFOpenError);  // a folder
    // The parent directory does not exist, so creating the file fails.
    EXPECT_THROW(TFileStream(dir.Path("no/such/dir"), fmCreate), EFOpenError);
    TMemoryStream m;
    EXPECT_THROW(m.LoadFromFile(missing), EFOpenError);
}

TEST(MemoryStream, FileRoundTripKeepsEveryByte) {
    test::TempDir dir;
    std::string bytes;
    // Because 7 is odd, i*7 cycles through all 256 byte values, NUL and line ends included.
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
    TStringStream out(bytes);
    out.SaveToFile(dir.Path("blob"));
    TMemoryStream in;
    in.LoadFromFile(dir.Path("blob"));
    EXPECT_EQ(in.GetSize(), 70000);
    EXPECT_EQ(in.GetPosition(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.GetMemory()), 70000), bytes);
    // The save leaves no extra file beside the target.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"blob"});
}

TEST(WriteFileAtomically, ReplacesAndKeepsPermissions) {
    test::TempDir dir;
    const std::string name = dir.Path("out.txt");
    writeText(name, "old");
    ::chmod(name.c_str(), 0640);
    WriteFileAtomically(name, "new", 3);
    EXPECT_EQ(test::FileText(name), "new");
    struct stat st {};
    ::stat(name.c_str(), &st);
    // Masking with 0777 keeps only the permission bits of st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.txt"});
}

TEST(WriteFileAtomically, FailureLeavesOldFileAndNoLeftovers) {
    test::TempDir dir;
    const std::string name = dir.Path("out.txt");
    writeText(name, "old");
    const std::string big(100000, 'x');
    {
        // Inside this block writes past 1000 bytes fail, so both 100000-byte writes must throw.
        test::FileSizeLimit limit(1000);
        EXPECT_THROW(WriteFileAtomically(name, big.data(), big.size()), EWriteError);
        TStringStream s(big);
        EXPECT_THROW(s.SaveToFile(name), EWriteError);
    }
    EXPECT_EQ(test::FileText(name), "old");
    ::mkdir(dir.Path("folder").c_str(), 0755);
    writeText(dir.Path("folder/inside"), "x");
    // The target is a non-empty directory, so it cannot be replaced by a file.
    EXPECT_THROW(WriteFileAtomically(dir.Path("folder"), "a", 1), EWriteError);
    EXPECT_THROW(WriteFileAtomically(dir.Path("none/x"), "a", 1), EWriteError);
    // No temporary files are left behind by any of the failed writes.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "out.txt"}));
}

TEST(WriteFileAtomically, FailuresTellTheSystemsReason) {
    test::TempDir dir;
    ::mkdir(dir.Path("folder").c_str(), 0755);
    const std::string big(100000, 'x');
    struct Case {
        std::string target;
        // RLIM_INFINITY sets no size limit for that case.
        rlim_t sizeLimit;
        std::string reason;
    } cases[] = {
        {dir.Path("out.txt"), 1000, "File too large"},
        {dir.Path("folder"), RLIM_INFINITY, "Is a directory"},
        {dir.Path("none/x"), RLIM_INFINITY, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        test::FileSizeLimit limit(c.sizeLimit);
        try {
            WriteFileAtomically(c.target, big.data(), big.size());
            ADD_FAILURE() << "written";
        } catch (const EWriteError& e) {
            // The message must contain the quoted target followed directly by the system's reason
            // text.
            EXPECT_NE(std::string(e.what()).find("\"" + c.target + "\". " + c.reason),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace qel
