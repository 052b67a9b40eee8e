#pragma once
// A read-only stream that inflates gzip data from another stream as it is read, so a compressed
// file of any size is read in constant memory. Concatenated members (as "cat a.gz b.gz" or
// block-compressing tools write them) read as one text.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/streams.h"

namespace qel {

class TGzipStream : public TStream {
  public:
    // Reads source from its current position; source must outlive the stream.
    explicit TGzipStream(TStream& source);
    ~TGzipStream() override;
    TGzipStream(const TGzipStream&) = delete;
    TGzipStream& operator=(const TGzipStream&) = delete;

    // Raises EReadError on damaged data and on data that ends inside a member.
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;  // raises EWriteError
    // Positions count inflated bytes. Forward only: a target ahead is reached by reading, one
    // behind the current position raises EStreamError, as does soEnd.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override;  // -1: unknown without inflating everything

    // Whether data starts with the two bytes that open every gzip member.
    static bool IsGzip(const void* data, size_t size);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qel
