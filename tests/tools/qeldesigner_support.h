#pragma once
// Small helpers the designer's tests share: a fresh document with the packages registered, and
// the controls of a form by name.

#include <string>

#include "platform/controls/clipbrd.h"
#include "platform/testing/headless.h"
#include "tools/qeldesigner/design_commands.h"
#include "tools/qeldesigner/design_document.h"
#include "tools/qeldesigner/design_packages.h"

namespace qeldesigner::testing {

inline qel::TComponentClass ClassNamed(const std::string& name) {
    RegisterDesignPackages();
    return qel::FindClass(name);
}

// Places a control of the class at bounds on the form (an empty size: the default size).
inline qel::TControl& Place(DesignDocument& document, const std::string& className,
                            const qel::TRect& bounds) {
    const Placement placed =
        PlaceComponent(document, ClassNamed(className), document.Form(), bounds);
    if (!placed.component) throw qel::Exception("cannot place " + className + ": " + placed.error);
    return dynamic_cast<qel::TControl&>(*placed.component);
}

inline qel::TControl& ControlNamed(const DesignDocument& document, const std::string& name) {
    qel::TComponent* c = document.FindComponent(name);
    if (!c) throw qel::Exception("no component " + name);
    return dynamic_cast<qel::TControl&>(*c);
}

inline std::string OutputPath(const std::string& name) {
    return std::string(QEL_TEST_OUTPUT_DIR) + "/qeldesigner_" + name;
}

}  // namespace qeldesigner::testing
