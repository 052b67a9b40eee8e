#include "tools/qeldesigner/preview_window.h"

#include <filesystem>

#include "platform/core/formfile.h"
#include "tools/common/packages.h"

namespace qeldesigner {

std::optional<Preview> MakePreview(const DesignDocument& document, FileProblem& problem) {
    Preview preview;
    preview.bindings = std::make_unique<qel::TEventBindings>();
    // The application's handlers are not here: the events stay unbound.
    preview.bindings->AllowUnknown = true;
    preview.form = std::make_unique<qel::TForm>(nullptr);
    const std::filesystem::path file(document.FileName());
    try {
        // Relative picture and structure names resolve beside the form's file.
        std::optional<qeltools::WorkingFolder> inFolder;
        if (!file.empty()) inFolder.emplace(std::filesystem::absolute(file).parent_path());
        qel::ReadComponentText(document.FormText(), *preview.form, preview.bindings.get());
    } catch (const qel::EFormFileError& e) {
        problem = {e.Message, e.Line};
        return std::nullopt;
    } catch (const std::exception& e) {
        problem = {e.what(), 0};
        return std::nullopt;
    }
    return preview;
}

}  // namespace qeldesigner
