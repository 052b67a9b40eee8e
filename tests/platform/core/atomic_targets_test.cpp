// Atomic writes to targets that are not plain files: pipes and devices are written directly,
// links are followed; and the names of what a killed writer leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <string>

#include "platform/core/streams.h"
#include "platform/core/textfile.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

// Writes text in binary mode, so no line endings are translated.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Uses lstat, so a symbolic link is reported as a link and not as the file it points to.
bool isKind(const std::string& path, mode_t kind) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// A process id that no longer runs.
pid_t deadProcess() {
    // The child exits at once, and waitpid reaps it, so the returned id belongs to no running
    // process.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// The buffer starts zeroed and gethostname gets one byte less than its size, so the name stays
// terminated even when it is cut short.
std::string hostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own thread
// first. The pipe must still be a FIFO afterwards, with no temporary file left beside it.
TEST(AtomicTargets, APipeIsWrittenDirectlyAndStaysAPipe) {
    test::TempDir dir;
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&] { return test::FileText(fifo); });
    TTextWriter w;
    ASSERT_TRUE(w.Open(fifo));
    w.WriteLn("through the pipe");
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(reader.get(), "through the pipe\n");
    EXPECT_TRUE(isKind(fifo, S_IFIFO));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"pipe"}) << "no temporary file beside it";
}

// Making a device node needs rights the test may lack, so the test is skipped when mknod fails.
// Writing to the node must leave it a character device.
TEST(AtomicTargets, ACharacterDeviceIsWrittenDirectlyAndStaysADevice) {
    test::TempDir dir;
    const std::string null = dir.Path("null");
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    WriteFileAtomically(null, "gone", 4);
    EXPECT_TRUE(isKind(null, S_IFCHR)) << "the device node is not replaced by a file";
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"null"});
}

// The cases cover an absolute link, a relative one, a link to a link and a dangling link whose
// target the write creates. Each write puts the link's own name into the final target, and
// afterwards only the five original names remain.
TEST(AtomicTargets, LinksAreFollowedAndTheirTargetReplaced) {
    test::TempDir dir;
    ASSERT_EQ(::mkdir(dir.Path("data").c_str(), 0755), 0);
    writeText(dir.Path("data/real.txt"), "old");
    struct Case {
        std::string link, pointsTo, target;
    } cases[] = {
        {"absolute", dir.Path("data/real.txt"), "data/real.txt"},
        {"relative", "data/real.txt", "data/real.txt"},
        {"chained", "relative", "data/real.txt"},
        {"dangling", "data/made.txt", "data/made.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_EQ(::symlink(c.pointsTo.c_str(), dir.Path(c.link).c_str()), 0);
        WriteFileAtomically(dir.Path(c.link), c.link.data(), c.link.size());
        EXPECT_TRUE(isKind(dir.Path(c.link), S_IFLNK)) << "the link stays a link";
        EXPECT_EQ(test::FileText(dir.Path(c.target)), c.link);
    }
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{"absolute", "chained", "dangling", "data", "relative"}));
}

// a and b point at each other, so the write must throw EWriteError carrying the system's message
// for the loop, and a must still be a link.
TEST(AtomicTargets, ALinkLoopFailsWithTheSystemsReason) {
    test::TempDir dir;
    ASSERT_EQ(::symlink("b", dir.Path("a").c_str()), 0);
    ASSERT_EQ(::symlink("a", dir.Path("b").c_str()), 0);
    try {
        WriteFileAtomically(dir.Path("a"), "x", 1);
        ADD_FAILURE() << "written";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("Too many levels of symbolic links"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(isKind(dir.Path("a"), S_IFLNK));
}

// Host names with other characters are skipped because they are changed when written into file
// names. A name counts as abandoned only with a target, this exact host, a process id that no
// longer runs and the ".tmp" ending. A missing host, a different host, a live process or another
// ending is not abandoned.
TEST(AtomicTargets, OnlyThisMachinesTemporariesOfEndedProcessesAreAbandoned) {
    const std::string host = hostName();
    if (host.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.") !=
        std::string::npos)
        GTEST_SKIP() << "the host name is written changed into file names";
    const std::string dead = std::to_string(deadProcess());
    const std::string alive = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool abandoned;
    } cases[] = {
        {"1-x.png." + host + "." + dead + "-0.tmp", true},
        {"a.b.png." + host + "." + dead + "-17.tmp", true},
        {"1-x.png." + host + "." + alive + "-0.tmp", false},
        {"1-x.png.other-" + host + "." + dead + "-0.tmp", false},
        {"1-x.png." + host + "x." + dead + "-0.tmp", false},
        {"1-x.png." + dead + "-0.tmp", false},  // no machine named: nothing to tell
        {host + "." + dead + "-0.tmp", false},  // no target
        {"1-x.png." + host + "." + dead + "-0.txt", false},
        {"notes.tmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string target;
        EXPECT_EQ(IsAbandonedTemporary(c.name, target), c.abandoned);
        if (c.abandoned) {
            // The target is the name up to and including ".png"; for "a.b.png.<host>.<pid>-17.tmp"
            // that is "a.b.png".
            EXPECT_EQ(target, c.name.substr(0, c.name.find(".png.") + 4));
        }
    }
}

// While the writer is open, the only file in the directory is a temporary named
// "<target>.<host>.<pid>-…". Its own process still runs, so it is not abandoned. Close then leaves
// the written text at the target.
TEST(AtomicTargets, TemporariesAreNamedForTheirMachineAndProcess) {
    test::TempDir dir;
    const std::string target = dir.Path("out.txt");
    TTextWriter w;
    ASSERT_TRUE(w.Open(target));
    w.Write("x");
    ASSERT_EQ(dir.Names().size(), 1u);
    const std::string temporary = dir.Names()[0];
    EXPECT_EQ(temporary.rfind("out.txt." + hostName() + "." + std::to_string(::getpid()) + "-", 0),
              0u)
        << temporary;
    std::string named;
    EXPECT_FALSE(IsAbandonedTemporary(temporary, named)) << "its process still runs";
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(test::FileText(target), "x");
}

// The line break is set to "\r\n" before writing. After Close, further writes leave the stream
// unchanged.
TEST(TextWriterToStream, WritesTheTextIntoTheStream) {
    TStringStream text;
    TTextWriter w;
    w.Open(text);
    w.SetLineBreak("\r\n");
    w.WriteLn("first");
    w.Write("second");
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(text.GetDataString(), "first\r\nsecond");
    w.Write("after the close");
    EXPECT_EQ(text.GetDataString(), "first\r\nsecond") << "a closed writer writes nothing";
}

}  // namespace
}  // namespace qel
