#pragma once
// A program run through the shell, its standard output and error kept apart.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

namespace qel::test {

struct ProgramRun {
    int code = -1;  // the exit code; -1 when the program did not exit by itself
    std::string out, err;
};

inline ProgramRun RunProgram(const std::string& commandLine) {
    // Tests may run at once in several processes and threads: the stderr file is this call's.
    static std::atomic<int> calls{0};
    const std::string errFile = std::string(QEL_TEST_OUTPUT_DIR) + "/stderr." +
                                std::to_string(::getpid()) + "-" + std::to_string(calls++);
    ProgramRun r;
    FILE* p = ::popen((commandLine + " 2>" + errFile).c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = FileText(errFile);
    std::remove(errFile.c_str());
    return r;
}

}  // namespace qel::test
