/*
 * Reads form description files into a design-mode TForm with its event bindings, writes forms back
 * to canonical text, and compares texts. ReadTextFile fetches the raw bytes, and ReadFormText
 * parses them while the working folder is the file's folder, so relative file names resolve.
 * WriteFormText produces the text again, and RoundTripFile chains these steps, with
 * FirstDifference reporting the first line where the output departs from the input. Failures come
 * back through a FileProblem out parameter or return value rather than as exceptions, and parse
 * errors keep their line number apart from the message.
 */
#include "tools/qeldesigner/design_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/formfile.h"
#include "platform/core/streams.h"
#include "tools/common/packages.h"
#include "tools/qeldesigner/design_packages.h"

namespace fs = std::filesystem;

namespace qeldesigner {

namespace {

// One line of text without its line break; empty past the end.
std::string lineAt(const std::string& text, size_t start) {
    if (start >= text.size()) return std::string();
    const size_t end = text.find('\n', start);
    // With no newline after start, npos takes the rest of the text; otherwise end - start stops
    // just before the '\n'.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The reader's messages start with "Line n: "; the problem keeps the line apart.
std::string withoutLinePrefix(const std::string& message, int line) {
    const std::string prefix = "Line " + std::to_string(line) + ": ";
    return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

}  // namespace

std::string FileProblem::Describe(const std::string& path) const {
    std::string where = path;
    if (line > 0) where += ":" + std::to_string(line);
    return where + ": " + message;
}

std::optional<LoadedForm> ReadFormText(const std::string& text, const std::string& folder,
                                       FileProblem& problem) {
    // The registration is cached in a function-local static, so only the first read pays for it,
    // and every class the text names is registered before reading.
    RegisterDesignPackages();
    LoadedForm loaded;
    loaded.bindings = std::make_unique<qel::TEventBindings>();
    // Handlers live in the application's code, which the designer has not: keep their names.
    loaded.bindings->AllowUnknown = true;
    loaded.form = std::make_unique<qel::TForm>(nullptr);
    // In design mode before reading, so components are created as a designer has them.
    loaded.form->SetDesigning(true);
    try {
        // Held across both the reading and the Update, so relative file names resolve against
        // folder while components load and first paint.
        qeltools::WorkingFolder inFolder{fs::path(folder)};
        qel::ReadComponentText(text, *loaded.form, loaded.bindings.get());
        // Painted once, as the application shows it: components that settle while painting do.
        loaded.form->Update();
    } catch (const qel::EFormFileError& e) {
        problem = {withoutLinePrefix(e.Message, e.Line), e.Line};
        return std::nullopt;
    } catch (const std::exception& e) {
        // Any other exception carries no line; 0 makes Describe leave the line out.
        problem = {e.what(), 0};
        return std::nullopt;
    }
    return loaded;
}

std::optional<std::string> ReadTextFile(const std::string& path, FileProblem& problem) {
    std::error_code ec;
    // A folder or a missing path fails here with a fixed message; passing the error code keeps
    // is_regular_file from throwing.
    if (!fs::is_regular_file(path, ec)) {
        problem = {"cannot open the file", 0};
        return std::nullopt;
    }
    // Binary mode keeps every byte, line-break characters included, which the round-trip
    // comparison depends on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        problem = {"cannot read the file", 0};
        return std::nullopt;
    }
    return bytes.str();
}

std::optional<LoadedForm> ReadFormFile(const std::string& path, FileProblem& problem) {
    const std::optional<std::string> text = ReadTextFile(path, problem);
    if (!text) return std::nullopt;
    // The file's absolute parent folder becomes the folder in which relative names in the form
    // resolve.
    return ReadFormText(*text, fs::absolute(path).parent_path().string(), problem);
}

std::string WriteFormText(const LoadedForm& form) {
    return qel::WriteComponentText(*form.form, form.bindings.get());
}

std::optional<FileProblem> WriteTextFile(const std::string& path, const std::string& text) {
    try {
        qel::WriteFileAtomically(path, text.data(), text.size());
    } catch (const std::exception& e) {
        return FileProblem{e.what(), 0};
    }
    return std::nullopt;
}

std::optional<TextDifference> FirstDifference(const std::string& expected,
                                              const std::string& actual) {
    if (expected == actual) return std::nullopt;
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    const size_t lineStart = expected.rfind('\n', i == 0 ? 0 : i - 1);
    // The i == 0 test forces start to 0 even when the text begins with '\n', which rfind at
    // position 0 would otherwise find.
    const size_t start = (lineStart == std::string::npos || i == 0) ? 0 : lineStart + 1;
    const int line =
        1 + static_cast<int>(std::count(expected.begin(), expected.begin() + start, '\n'));
    return TextDifference{line, lineAt(expected, start), lineAt(actual, start)};
}

RoundTripResult RoundTripFile(const std::string& path) {
    RoundTripResult result;
    FileProblem problem;
    const std::optional<std::string> text = ReadTextFile(path, problem);
    std::optional<LoadedForm> loaded;
    // Parsing runs only when the bytes were read; both failures leave loaded empty and share the
    // exit below, with problem set by whichever step failed.
    if (text) loaded = ReadFormText(*text, fs::absolute(path).parent_path().string(), problem);
    if (!loaded) {
        result.problem = problem;
        return result;
    }
    // The original bytes are compared with the rewritten text, so any formatting the writer would
    // change counts as a difference.
    result.difference = FirstDifference(*text, WriteFormText(*loaded));
    return result;
}

}  // namespace qeldesigner
