// Form descriptions come from files: any text must give a component tree or EFormFileError.
#include <cstdint>
#include <string>

#include "platform/core/formfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qel::TEventBindings bindings;
    bindings.AllowUnknown = true;
    try {
        qel::TComponent* c = qel::CreateComponentFromText(text, nullptr, &bindings);
        qel::WriteComponentText(*c, &bindings);
        delete c;
    } catch (const qel::Exception&) {
    }
    return 0;
}
