#include "platform/controls/clipbrd.h"

#include "platform/backend/backend.h"

namespace qel {

std::string TClipboard::GetAsText() const {
    return backend::Current().GetClipboardText().value_or(std::string());
}

void TClipboard::SetAsText(const std::string& value) { backend::Current().SetClipboardText(value); }

bool TClipboard::HasFormat(uint16_t format) const {
    return format == CF_TEXT && backend::Current().GetClipboardText().has_value();
}

void TClipboard::Clear() { backend::Current().ClearClipboard(); }

TClipboard* Clipboard() {
    static auto* clipboard = new TClipboard;
    return clipboard;
}

}  // namespace qel
