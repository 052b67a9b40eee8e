// The clipboard on X: this process owns the CLIPBOARD selection while its text is on it, and
// asks the owner for the text otherwise. Texts travel as Latin-1 STRING, one byte per character.

#include <X11/Xatom.h>

#include <chrono>
#include <thread>

#include "platform/backend/x11/xlib/x11_backend.h"

namespace qel::backend {

namespace {
constexpr auto kSelectionTimeout = std::chrono::milliseconds(1000);
}

void X11Backend::SetClipboardText(const std::string& text) {
    clipboardText_ = text;
    XSetSelectionOwner(display_, clipboard_, helper_, CurrentTime);
    XFlush(display_);
}

void X11Backend::ClearClipboard() {
    clipboardText_.reset();
    if (XGetSelectionOwner(display_, clipboard_) == helper_)
        XSetSelectionOwner(display_, clipboard_, None, CurrentTime);
    XFlush(display_);
}

std::optional<std::string> X11Backend::GetClipboardText() {
    const Window owner = XGetSelectionOwner(display_, clipboard_);
    if (owner == helper_) return clipboardText_;
    if (owner == None) return std::nullopt;
    XConvertSelection(display_, clipboard_, XA_STRING, transfer_, helper_, CurrentTime);
    XFlush(display_);
    const auto deadline = std::chrono::steady_clock::now() + kSelectionTimeout;
    XEvent x;
    // Other events stay queued for the message loop.
    while (!XCheckTypedWindowEvent(display_, helper_, SelectionNotify, &x)) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (x.xselection.property == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, helper_, transfer_, 0, 1 << 24, True, AnyPropertyType, &type,
                       &format, &count, &remaining, &data);
    std::optional<std::string> text;
    if (data && format == 8) text = std::string(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

void X11Backend::AnswerSelection(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (clipboardText_ && request.target == XA_STRING) {
        XChangeProperty(display_, request.requestor, request.property, XA_STRING, 8,
                        PropModeReplace,
                        reinterpret_cast<const unsigned char*>(clipboardText_->data()),
                        static_cast<int>(clipboardText_->size()));
        reply.xselection.property = request.property;
    } else if (clipboardText_ && request.target == targets_) {
        const Atom offered[] = {targets_, XA_STRING};
        XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
        reply.xselection.property = request.property;
    }
    XSendEvent(display_, request.requestor, False, 0, &reply);
    XFlush(display_);
}

}  // namespace qel::backend
