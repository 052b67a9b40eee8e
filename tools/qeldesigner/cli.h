#pragma once
// The designer's command line: "--roundtrip FILE..." checks headless that each form saves back
// byte-identical, "--rewrite FILE..." saves forms back in canonical order; without arguments the
// designer's windows open (when they are built).

#include <iosfwd>
#include <string>
#include <vector>

namespace qeldesigner {

// Exit code 0 when every file round-trips; otherwise each failing file is reported on err with
// its line and first difference.
int RunRoundTrip(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

// Loads each file and saves it back in canonical order (atomically); exit code 0 when all were
// written.
int RunRewrite(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

// Whether the arguments ask for a headless command (--roundtrip, --rewrite) that RunCommandLine
// carries out without windows.
bool IsHeadlessCommand(const std::vector<std::string>& args);

// Dispatches the arguments (without the program name); never lets an exception escape.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qeldesigner
