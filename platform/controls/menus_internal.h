#pragma once
// The platform's own popup window, for backends that do not answer popups themselves.

#include "platform/controls/menus.h"

namespace qel {

// Shows the menu's items in a window at the screen point and returns the item clicked, or
// nullptr when the user clicked elsewhere or pressed Escape.
TMenuItem* RunPopupWindow(TPopupMenu& menu, int32_t x, int32_t y);

}  // namespace qel
