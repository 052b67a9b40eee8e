#pragma once
// The X11 backend is a module of its own (platform/core/modules.h), loaded the first time a
// program asks for the X11 backend; the platform reaches it through this table only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace qel {

class TBitmap;

namespace X11 {

// The calls of x11.h as the module implements them.
struct ModuleCalls {
    bool (*UseX11Backend)(const std::string& display);
    std::string (*TakeError)();
    bool (*SendMouseClick)(int32_t screenX, int32_t screenY, int button);
    bool (*SendMouseMove)(int32_t screenX, int32_t screenY);
    bool (*SendText)(const std::string& text);
    std::unique_ptr<TBitmap> (*ReadWindow)(backend::WindowId window);
};

// The one symbol the module exports: a function without arguments returning its ModuleCalls.
inline constexpr const char* kModuleEntryName = "qel_x11_module_calls";

}  // namespace X11
}  // namespace qel
