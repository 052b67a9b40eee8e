/*
 * Maps each backend window id to the object that handles its events. Register overwrites an
 * earlier entry, and Find returns nullptr for unknown ids. The map is never destroyed, so it stays
 * usable during static teardown.
 */
#include "platform/controls/wndtargets.h"

#include <map>

namespace qel::wndtargets {

namespace {
std::map<backend::WindowId, Target*>& targets() {
    static auto* map = new std::map<backend::WindowId, Target*>;
    return *map;
}
}  // namespace

void Register(backend::WindowId window, Target* target) { targets()[window] = target; }

void Unregister(backend::WindowId window) { targets().erase(window); }

Target* Find(backend::WindowId window) {
    auto it = targets().find(window);
    return it == targets().end() ? nullptr : it->second;
}

}  // namespace qel::wndtargets
