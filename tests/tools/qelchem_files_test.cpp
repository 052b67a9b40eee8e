// What qelchem draw and convert write to: unique picture names across the files of a run, pipes,
// devices and links as output targets, and why an input cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/qelchem_run.h"

namespace {

using qel::test::FileText;
using qel::test::TempDir;
using qelchem_test::qelchem;
using qelchem_test::writeFile;

// small.sdf has one malformed record, which is why the conversions below end with exit code 2.
const std::string kSmall = std::string(QEL_TEST_DATA_DIR) + "/qelchem/small.sdf";

// An SD record of two bonded carbons.
std::string ethane(const std::string& name) {
    return name +
           "\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
           "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "  1  2  1  0\nM  END\n$$$$\n";
}

// lstat examines a link itself rather than its target, so a replaced link or FIFO shows up as a
// change of kind.
bool isKind(const std::string& path, mode_t kind) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

TEST(QelchemDrawNames, PicturesOfSeveralFilesNeverShareAName) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    writeFile(dir.Path("a.sdf"), ethane("same") + ethane("same") + ethane("x"));
    writeFile(dir.Path("b.sdf"), ethane("same") + ethane("x"));
    // a.sdf is given twice, so the first and third operands have the same records.
    const std::string files = dir.Path("a.sdf") + " " + dir.Path("b.sdf") + " " + dir.Path("a.sdf");
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        // A fresh folder each pass keeps one pass's pictures out of the next pass's listing.
        TempDir pictures;
        const auto r = qelchem("draw --jobs " + std::string(jobs) + " " + files + " -o " +
                               pictures.Path("pics"));
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(pictures.Path("pics")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        // The first number is the operand's position, the second the record's index within it.
        // This keeps the two "same" records and the repeated a.sdf apart, and it must come out the
        // same with 1 or 2 jobs.
        EXPECT_EQ(names, (std::vector<std::string>{"1-1-same.png", "1-2-same.png", "1-3-x.png",
                                                   "2-1-same.png", "2-2-x.png", "3-1-same.png",
                                                   "3-2-same.png", "3-3-x.png"}));
    }
    TempDir one;
    EXPECT_EQ(qelchem("draw " + dir.Path("b.sdf") + " -o " + one.Path("pics")).code, 0);
    // With a single input the operand number is dropped: ethane "x" is record 2 of b.sdf.
    EXPECT_TRUE(std::filesystem::exists(one.Path("pics/2-x.png")))
        << "one file keeps the plain record index";
}

TEST(QelchemTargets, PipesAreWrittenDirectly) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    struct Case {
        std::string args, target, starts;
    } cases[] = {
        {"convert " + kSmall, "out.sdf", "ethanol\n"},
        {"convert " + kSmall, "out.ctab", "/CONTAB "},
        {"draw " + kSmall, "out.png", "\x89PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string fifo = dir.Path(c.target);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Opening a FIFO blocks until both ends are open, so the reader must run on its own
        // thread. Otherwise the qelchem run would never finish.
        auto reader = std::async(std::launch::async, [&] { return FileText(fifo); });
        const auto r = qelchem(c.args + " -o " + fifo);
        EXPECT_EQ(r.code, 2) << "the malformed record is skipped: " << r.err;
        EXPECT_EQ(reader.get().rfind(c.starts, 0), 0u);
        // The FIFO must still be a FIFO, not a regular file renamed over it.
        EXPECT_TRUE(isKind(fifo, S_IFIFO));
        EXPECT_EQ(dir.Names(), std::vector<std::string>{c.target}) << "no temporary beside it";
        // Removed so the next case's listing holds only its own target.
        std::filesystem::remove(fifo);
    }
}

TEST(QelchemTargets, DevicesAreWrittenNotReplaced) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // A device node of our own: a fault must not cost the system its /dev/null.
    if (::mknod(dir.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    // A relative link target resolves beside the link, in the temporary folder.
    ASSERT_EQ(::symlink("null", dir.Path("null.sdf").c_str()), 0);
    // Through /dev/stdout the output reaches the captured standard output of the run.
    ASSERT_EQ(::symlink("/dev/stdout", dir.Path("stdout.sdf").c_str()), 0);
    const auto null = qelchem("convert " + kSmall + " -o " + dir.Path("null.sdf"));
    EXPECT_EQ(null.code, 2) << null.err;
    // The device node stays a character device after the write.
    EXPECT_TRUE(isKind(dir.Path("null"), S_IFCHR));
    const auto out = qelchem("convert " + kSmall + " -o " + dir.Path("stdout.sdf"));
    EXPECT_EQ(out.code, 2) << out.err;
    EXPECT_EQ(out.out.rfind("ethanol\n", 0), 0u) << out.out;
    // The listing proves that no temporary file was left and no link was replaced.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"null", "null.sdf", "stdout.sdf"}));
}

TEST(QelchemTargets, LinksAreFollowedAndStay) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    ASSERT_EQ(::mkdir(dir.Path("store").c_str(), 0755), 0);
    writeFile(dir.Path("store/out.sdf"), "old");
    ASSERT_EQ(::symlink("store/out.sdf", dir.Path("out.sdf").c_str()), 0);
    // pic.png dangles at first: store/pic.png does not exist until the draw creates it through the
    // link.
    ASSERT_EQ(::symlink("store/pic.png", dir.Path("pic.png").c_str()), 0);
    EXPECT_EQ(qelchem("convert " + kSmall + " -o " + dir.Path("out.sdf")).code, 2);
    EXPECT_EQ(qelchem("draw " + kSmall + " -o " + dir.Path("pic.png")).code, 2);
    // The links survive as links, and the writes land in their targets.
    EXPECT_TRUE(isKind(dir.Path("out.sdf"), S_IFLNK));
    EXPECT_TRUE(isKind(dir.Path("pic.png"), S_IFLNK));
    // The old content "old" was replaced by the conversion.
    EXPECT_EQ(FileText(dir.Path("store/out.sdf")).rfind("ethanol\n", 0), 0u);
    EXPECT_EQ(FileText(dir.Path("store/pic.png")).rfind("\x89PNG", 0), 0u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.sdf", "pic.png", "store"}));
}

TEST(QelchemInputs, CannotOpenTellsTheSystemsReason) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    ASSERT_EQ(::mkdir(dir.Path("folder").c_str(), 0755), 0);
    struct Case {
        std::string file, reason;
    } cases[] = {
        {dir.Path("absent.sdf"), "No such file or directory"},
        {dir.Path("folder"), "Is a directory"},
        {dir.Path("absent.sdf/x.sdf"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // search takes kSmall as its query, so the file under test is the input that fails to
        // open.
        for (const std::string& command :
             std::vector<std::string>{"info ", "convert ", "search " + kSmall + " "}) {
            const auto r = qelchem(command + c.file);
            EXPECT_EQ(r.code, 1);
            // The reason is the system's error text, quoted after the file name.
            const std::string message = "qelchem: cannot open " + c.file + ": " + c.reason + "\n";
            EXPECT_NE(r.err.find(message), std::string::npos) << command << r.err;
        }
    }
}

}  // namespace
