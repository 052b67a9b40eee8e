#pragma once
// Work the message loop does after dispatching events: repaint what was invalidated, show the
// surfaces of the windows that changed, free the forms released meanwhile.

namespace qel {
void FormsIdle();
}
