#pragma once
// The system clipboard (text).

#include <cstdint>
#include <string>

#include "platform/core/classes.h"

namespace qel {

constexpr uint16_t CF_TEXT = 1;
constexpr uint16_t CF_BITMAP = 2;

class TClipboard : public TPersistent {
  public:
    // The text on the clipboard; empty when it holds none.
    std::string GetAsText() const;
    // Replaces whatever the clipboard held.
    void SetAsText(const std::string& value);
    bool HasFormat(uint16_t format) const;
    void Clear();
    // The platform's clipboard needs no opening; kept so that callers may bracket their use.
    void Open() {}
    void Close() {}
};

// The clipboard object, made on first use.
TClipboard* Clipboard();

}  // namespace qel
