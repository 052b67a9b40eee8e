/*
 * Opens FreeType and fontconfig with dlopen and fills one table of function pointers per library,
 * looking each listed call up by its own name. Each accessor opens its library on first use and
 * keeps the result: a null pointer if the library or any listed call is missing.
 */
#include "platform/fonts/fonts_libraries.h"

#include <dlfcn.h>

namespace qel::fonts {

namespace {

// Opened once and never closed: faces and patterns live until the process ends.
template <class Calls, class Bind>
const Calls* open(const char* soname, Bind bind) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static Calls calls;
    return bind(library, calls) ? &calls : nullptr;
}

template <class F>
bool find(void* library, const char* name, F& call) {
    call = reinterpret_cast<F>(dlsym(library, name));
    return call != nullptr;
}

// Each listed call becomes `&& find(...)`, so the lambda's `true` chain stops at the first missing
// symbol and yields false.
#define QEL_FONTS_FIND(name) &&find(library, #name, calls.name)

}  // namespace

const FreeTypeCalls* freeType() {
    static const FreeTypeCalls* calls =
        open<FreeTypeCalls>(QEL_FREETYPE_SONAME, [](void* library, FreeTypeCalls& calls) {
            return true QEL_FREETYPE_CALLS(QEL_FONTS_FIND);
        });
    return calls;
}

const FontconfigCalls* fontconfig() {
    static const FontconfigCalls* calls =
        open<FontconfigCalls>(QEL_FONTCONFIG_SONAME, [](void* library, FontconfigCalls& calls) {
            return true QEL_FONTCONFIG_CALLS(QEL_FONTS_FIND);
        });
    return calls;
}

}  // namespace qel::fonts
