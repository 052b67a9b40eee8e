#pragma once
// Shared pieces of the qelchem subcommands: argument access, exit codes and the command table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qelchem {

// Exit codes: usage errors and unreadable files outrank skipped records.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitSkipped = 2;
// A search that ran out of its work limit for some record; a failure outranks it.
constexpr int kExitUndecided = 3;

// Options and operands of one subcommand, in the order given. An option is "--name" or
// "--name=value"; "-o" is the one short option. Values of options listed as taking one are the
// next argument when not given with "=".
class Args {
  public:
    // Throws UsageError on an option not in flags or valued.
    Args(const std::vector<std::string>& argv, const std::vector<std::string>& flags,
         const std::vector<std::string>& valued);
    bool Has(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    const std::vector<std::string>& Operands() const { return operands_; }

  private:
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> operands_;
};

struct UsageError {
    std::string message;
};

// The output could not be written (a full disk, a closed stream); reason is the system's.
struct OutputError {
    std::string reason;
};

// Parses a whole decimal number, or a finite real one, or throws UsageError naming the option.
int64_t ParseInteger(const std::string& text, const std::string& what);
double ParseNumber(const std::string& text, const std::string& what);

// "qelchem <version>", the answer to --version.
std::string VersionLine();

// Messages on stderr, prefixed with the program name.
void Warn(const std::string& message);

struct Command {
    const char* name;
    const char* summary;
    const char* usage;  // printed by --help
    int (*run)(const Args&);
    std::vector<std::string> flags;
    std::vector<std::string> valued;
};

const std::vector<Command>& Commands();

int RunInfo(const Args& args);
int RunSearch(const Args& args);
int RunFormula(const Args& args);
int RunFragments(const Args& args);
int RunConvert(const Args& args);
int RunDedup(const Args& args);
int RunDraw(const Args& args);
int RunElement(const Args& args);
int RunCas(const Args& args);

}  // namespace qelchem
