// The calls of x11.h: the first request for the X11 backend loads its module, so programs that
// never open a window do not load Xlib at all.

#include <atomic>
#include <mutex>

#include "platform/backend/x11/x11.h"
#include "platform/backend/x11/x11_module.h"
#include "platform/core/modules.h"
#include "platform/graphics/graphics.h"

namespace qel::X11 {

namespace {

std::atomic<const ModuleCalls*> loadedCalls{nullptr};
std::string loadError;  // why the module did not load; handed out once by TakeError

const ModuleCalls* loadModule() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::string error;
        const void* calls = modules::Open(modules::PathOf(QEL_X11_MODULE), kModuleEntryName, error);
        if (!calls) loadError = "the X11 backend's module did not load: " + error;
        loadedCalls = static_cast<const ModuleCalls*>(calls);
    });
    return loadedCalls;
}

}  // namespace

bool UseX11Backend(const std::string& display) {
    const ModuleCalls* calls = loadModule();
    return calls && calls->UseX11Backend(display);
}

// The calls below need a running X11 backend, so they never load the module themselves.

std::string TakeError() {
    if (const ModuleCalls* calls = loadedCalls) return calls->TakeError();
    std::string error;
    error.swap(loadError);
    return error;
}

bool SendMouseClick(int32_t screenX, int32_t screenY, int button) {
    const ModuleCalls* calls = loadedCalls;
    return calls && calls->SendMouseClick(screenX, screenY, button);
}

bool SendMouseMove(int32_t screenX, int32_t screenY) {
    const ModuleCalls* calls = loadedCalls;
    return calls && calls->SendMouseMove(screenX, screenY);
}

bool SendText(const std::string& text) {
    const ModuleCalls* calls = loadedCalls;
    return calls && calls->SendText(text);
}

std::unique_ptr<TBitmap> ReadWindow(backend::WindowId window) {
    const ModuleCalls* calls = loadedCalls;
    return calls ? calls->ReadWindow(window) : nullptr;
}

}  // namespace qel::X11
