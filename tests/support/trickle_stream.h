#pragma once
// A stream for readers' tests: gives at most `step` bytes a read and fails where the damage
// starts (if set), so that records lie across a reader's chunks or a read error comes mid-text.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/streams.h"

namespace qel::test {

class TrickleStream : public TStream {
  public:
    TrickleStream(std::string text, size_t step, size_t damageAt = std::string::npos)
        : text_(std::move(text)), step_(step), damageAt_(damageAt) {}
    int64_t Read(void* buffer, int64_t count) override {
        if (pos_ >= damageAt_) throw EReadError("damaged data");
        const size_t n =
            std::min({static_cast<size_t>(count), step_, text_.size() - pos_, damageAt_ - pos_});
        std::memcpy(buffer, text_.data() + pos_, n);
        pos_ += n;
        return static_cast<int64_t>(n);
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return -1; }

  private:
    std::string text_;
    size_t step_;
    size_t damageAt_;
    size_t pos_ = 0;
};

}  // namespace qel::test
