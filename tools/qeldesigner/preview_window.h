#pragma once
// Preview: the designed form read afresh from its description, outside design mode, so that it
// runs as the application would show it.

#include <memory>
#include <optional>

#include "tools/qeldesigner/design_document.h"

namespace qeldesigner {

struct Preview {
    std::unique_ptr<qel::TEventBindings> bindings;
    std::unique_ptr<qel::TForm> form;  // destroyed before the bindings
};

// The form of document as the application would create it (not shown yet); nullopt and the
// problem when its description cannot be read.
std::optional<Preview> MakePreview(const DesignDocument& document, FileProblem& problem);

}  // namespace qeldesigner
