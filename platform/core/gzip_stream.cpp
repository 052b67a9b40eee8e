#include "platform/core/gzip_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace qel {

namespace {

constexpr size_t kInputChunk = 64 * 1024;
constexpr unsigned char kMagic[2] = {0x1f, 0x8b};

}  // namespace

struct TGzipStream::Impl {
    explicit Impl(TStream& s) : source(s), input(kInputChunk) {
        // 16 + window bits: gzip framing only, with its checksum tested at each member's end.
        if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw EReadError("cannot start inflating");
    }
    ~Impl() { inflateEnd(&z); }

    TStream& source;
    std::vector<unsigned char> input;
    z_stream z{};
    int64_t position = 0;
    bool memberOpen = false;  // inside a member: its end must come before the data ends
    bool finished = false;

    bool refill() {
        const int64_t n = source.Read(input.data(), static_cast<int64_t>(input.size()));
        z.next_in = input.data();
        z.avail_in = static_cast<uInt>(std::max<int64_t>(n, 0));
        return z.avail_in > 0;
    }

    // Between members: another starts only with the gzip bytes; anything else (the zero
    // padding some tools add) ends the text.
    bool nextMemberStarts() {
        if (z.avail_in == 0 && !refill()) return false;
        if (z.next_in[0] != kMagic[0]) return false;
        if (z.avail_in < 2) {
            // One byte left of the chunk: keep it in front of the next one.
            input[0] = z.next_in[0];
            const int64_t n = source.Read(input.data() + 1, static_cast<int64_t>(input.size()) - 1);
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(1 + std::max<int64_t>(n, 0));
            if (z.avail_in < 2) return false;
        }
        return z.next_in[1] == kMagic[1];
    }

    // Damage met after some bytes of a read were inflated: those bytes are returned, and every
    // later read raises it.
    std::string damage;

    int64_t read(unsigned char* out, int64_t count) {
        int64_t done = 0;
        while (done < count && !finished && damage.empty()) {
            if (!memberOpen) {
                if (!nextMemberStarts()) {
                    finished = true;
                    break;
                }
                inflateReset(&z);
                memberOpen = true;
            }
            // Without input inflate may still hold output of the input before.
            if (z.avail_in == 0) refill();
            z.next_out = out + done;
            z.avail_out = static_cast<uInt>(std::min<int64_t>(count - done, 1 << 30));
            const uInt before = z.avail_out;
            const int rc = inflate(&z, Z_NO_FLUSH);
            done += before - z.avail_out;
            if (rc == Z_STREAM_END) {
                memberOpen = false;
            } else if (rc == Z_BUF_ERROR && z.avail_in == 0 && z.avail_out == before) {
                damage = "gzip data ends inside a member (the file is truncated)";
            } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
                damage = std::string("damaged gzip data: ") + (z.msg ? z.msg : "inflating failed");
            }
        }
        position += done;
        if (done == 0 && !damage.empty()) throw EReadError(damage);
        return done;
    }
};

TGzipStream::TGzipStream(TStream& source) : impl_(std::make_unique<Impl>(source)) {}
TGzipStream::~TGzipStream() = default;

bool TGzipStream::IsGzip(const void* data, size_t size) {
    return size >= 2 && std::memcmp(data, kMagic, 2) == 0;
}

int64_t TGzipStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    return impl_->read(static_cast<unsigned char*>(buffer), count);
}

int64_t TGzipStream::Write(const void*, int64_t) {
    throw EWriteError("a gzip stream is read only");
}

int64_t TGzipStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t target = 0;
    if (origin == soBeginning)
        target = offset;
    else if (origin == soCurrent)
        target = impl_->position + offset;
    else
        throw EStreamError("a gzip stream cannot seek from its end");
    if (target < 0) return -1;
    if (target < impl_->position) throw EStreamError("a gzip stream cannot seek backwards");
    unsigned char skip[16 * 1024];
    while (impl_->position < target)
        if (impl_->read(skip, std::min<int64_t>(target - impl_->position, sizeof skip)) == 0) break;
    return impl_->position;
}

int64_t TGzipStream::GetSize() { return -1; }

}  // namespace qel
