#pragma once
// Form description files as the designer reads and writes them: a form is read into a new
// TForm from its file's folder (so relative picture names resolve), a failure names the line,
// and writing replaces the file completely or not at all.

#include <memory>
#include <optional>
#include <string>

#include "platform/controls/forms.h"
#include "platform/core/typinfo.h"

namespace qeldesigner {

constexpr const char* kFormExtension = ".qfm";

// Why a form could not be read or written; line is 0 when the problem is not tied to a line.
struct FileProblem {
    std::string message;
    int line = 0;
    // "path:line: message" (without the line when it is 0).
    std::string Describe(const std::string& path) const;
};

// A form read from a description, with the handler names its events were bound to.
struct LoadedForm {
    std::unique_ptr<qel::TEventBindings> bindings;
    std::unique_ptr<qel::TForm> form;  // destroyed before the bindings
};

// Reads a description whose root is a TForm, with relative file names resolved in folder
// (empty: the working folder). The components are put into design mode.
std::optional<LoadedForm> ReadFormText(const std::string& text, const std::string& folder,
                                       FileProblem& problem);
std::optional<LoadedForm> ReadFormFile(const std::string& path, FileProblem& problem);
// The file's bytes; nullopt (and the problem) when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path, FileProblem& problem);

// The canonical description: properties in the order their class publishes them, children in
// creation order.
std::string WriteFormText(const LoadedForm& form);
// Replaces path with text atomically.
std::optional<FileProblem> WriteTextFile(const std::string& path, const std::string& text);

// The first line where two texts differ (1-based), with both lines.
struct TextDifference {
    int line = 0;
    std::string expected;
    std::string actual;
};
std::optional<TextDifference> FirstDifference(const std::string& expected,
                                              const std::string& actual);

// Loads the file and writes it back to text in memory: identical when nothing differs.
struct RoundTripResult {
    std::optional<FileProblem> problem;  // the file could not be read
    std::optional<TextDifference> difference;
    bool Identical() const { return !problem && !difference; }
};
RoundTripResult RoundTripFile(const std::string& path);

}  // namespace qeldesigner
