/*
 * Runs the designer's headless commands. RunCommandLine chooses the command by the first argument
 * and hands it the remaining arguments as files. Each command handles every file, reporting
 * success on out and problems on err, and returns 0 when all files succeed, 1 when any fails and 2
 * for usage errors. An exception thrown by a command becomes a message on err and exit code 1.
 */
#include "tools/qeldesigner/cli.h"

#include <ostream>

#include "tools/qeldesigner/design_files.h"

namespace qeldesigner {

namespace {

constexpr const char* kUsage =
    "usage: qeldesigner --roundtrip FILE...\n"
    "  loads each form description and checks that it saves back byte-identical\n"
    "       qeldesigner --rewrite FILE...\n"
    "  loads each form description and saves it back in canonical order\n";

// Prints "file:line: saved text differs", then the line as it stands in the file and as it was
// saved.
void reportDifference(const std::string& file, const TextDifference& d, std::ostream& err) {
    err << file << ":" << d.line << ": saved text differs\n"
        << "  file:  " << d.expected << "\n"
        << "  saved: " << d.actual << "\n";
}

}  // namespace

int RunRoundTrip(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        err << kUsage;
        return 2;
    }
    // Failures are counted rather than returned at once, so that every file is checked and
    // reported.
    int failed = 0;
    for (const std::string& file : files) {
        const RoundTripResult result = RoundTripFile(file);
        // A load or save problem is reported in place of any difference; a file with neither is
        // reported identical.
        if (result.problem)
            err << result.problem->Describe(file) << "\n";
        else if (result.difference)
            reportDifference(file, *result.difference, err);
        else
            out << file << ": identical\n";
        // Identical() alone decides the exit code, whatever message was printed above.
        if (!result.Identical()) ++failed;
    }
    return failed == 0 ? 0 : 1;
}

int RunRewrite(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        err << kUsage;
        return 2;
    }
    int failed = 0;
    for (const std::string& file : files) {
        FileProblem problem;
        // problem is filled when reading fails; loaded is empty then.
        std::optional<LoadedForm> loaded = ReadFormFile(file, problem);
        std::optional<FileProblem> written;
        // Writing is tried only when the form was loaded; a value in written means the write
        // failed.
        if (loaded) written = WriteTextFile(file, WriteFormText(*loaded));
        if (!loaded || written) {
            // The write problem is described when the form was loaded, otherwise the read problem.
            err << (loaded ? *written : problem).Describe(file) << "\n";
            ++failed;
        } else {
            out << file << ": rewritten\n";
        }
    }
    return failed == 0 ? 0 : 1;
}

bool IsHeadlessCommand(const std::vector<std::string>& args) {
    // Uses the same tests as RunCommandLine, so the two agree on which arguments run without
    // windows.
    return !args.empty() && (args[0] == "--roundtrip" || args[0] == "--rewrite");
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (!args.empty() && args[0] == "--roundtrip")
            return RunRoundTrip(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
        if (!args.empty() && args[0] == "--rewrite")
            return RunRewrite(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
        // No arguments or an unknown first argument print the usage and give exit code 2.
        err << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "qeldesigner: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace qeldesigner
