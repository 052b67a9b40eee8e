#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/imagefiles/imagefiles_deflate_internal.h"

namespace qel::imagefiles {

namespace {

constexpr size_t kMinMatch = 3, kMaxMatch = 258, kMaxDistance = 32768;
constexpr uint32_t kAdlerModulus = 65521;

// A Huffman code with its extra bits, in the order deflate sends bits (first bit lowest).
struct Code {
    uint32_t bits = 0;
    int count = 0;
};

uint32_t reversed(uint32_t code, int count) {
    uint32_t r = 0;
    for (int i = 0; i < count; ++i, code >>= 1) r = r << 1 | (code & 1);
    return r;
}

// The fixed codes: one table read per literal or length, never a table built per picture.
struct FixedCodes {
    std::array<Code, 256> literal;
    std::array<Code, kMaxMatch + 1> length;  // symbol and extra bits of each length from 3
    Code end;

    FixedCodes() {
        for (uint32_t v = 0; v < 256; ++v)
            literal[v] =
                v < 144 ? Code{reversed(0x30 + v, 8), 8} : Code{reversed(0x190 + v - 144, 9), 9};
        end = symbol(256);
        static const uint16_t base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
        for (int s = 0; s < 29; ++s) {
            const int extra = s < 8 || s == 28 ? 0 : (s - 4) / 4;
            const Code code = symbol(257 + s);
            const int last = s == 28 ? kMaxMatch : base[s] + (1 << extra) - 1;
            for (int len = base[s]; len <= last; ++len)
                length[len] = {code.bits | uint32_t(len - base[s]) << code.count,
                               code.count + extra};
        }
    }

    static Code symbol(uint32_t s) {
        return s < 280 ? Code{reversed(s - 256, 7), 7} : Code{reversed(0xC0 + s - 280, 8), 8};
    }
};

// A distance's five-bit code and its extra bits (distances 1 to 32768).
Code distanceCode(size_t distance) {
    const uint32_t d = static_cast<uint32_t>(distance - 1);
    if (d < 4) return {reversed(d, 5), 5};
    const int top = std::bit_width(d) - 1;  // the highest bit; the one below picks half the range
    const int extra = top - 1;
    const uint32_t symbol = 2 * top + (d >> extra & 1);
    return {reversed(symbol, 5) | (d & ((1u << extra) - 1)) << 5, 5 + extra};
}

class BitWriter {
  public:
    explicit BitWriter(uint8_t* p) : p_(p) {}

    // count <= 32
    void put(uint32_t bits, int count) {
        acc_ |= uint64_t{bits} << count_;
        count_ += count;
        if (count_ >= 32) {
            for (int i = 0; i < 4; ++i) p_[i] = static_cast<uint8_t>(acc_ >> (8 * i));
            p_ += 4;
            acc_ >>= 32;
            count_ -= 32;
        }
    }

    // Pads the last byte with zero bits; returns the end of the data.
    uint8_t* finish() {
        for (; count_ > 0; count_ -= 8, acc_ >>= 8) *p_++ = static_cast<uint8_t>(acc_);
        count_ = 0;
        return p_;
    }

  private:
    uint8_t* p_;
    uint64_t acc_ = 0;
    int count_ = 0;
};

// How many of the first `limit` bytes of a and b agree, eight at a time.
size_t agreeing(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    for (; n + 8 <= limit; n += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            const uint64_t diff = x ^ y;
            if constexpr (std::endian::native == std::endian::little)
                return n + static_cast<size_t>(std::countr_zero(diff)) / 8;
            else
                return n + static_cast<size_t>(std::countl_zero(diff)) / 8;
        }
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// One fixed-code block: each byte either starts a match with the byte before it (a run), with
// the byte a row above, or is sent as it is. The longer match wins; the run, being cheaper to
// send, wins ties. Returns the end of the written data.
uint8_t* fixedBlock(const uint8_t* data, size_t size, size_t stride, uint8_t* dst) {
    static const FixedCodes codes;
    const Code run = distanceCode(1);
    const bool rowsReachable = stride >= 1 && stride <= kMaxDistance;
    const Code above = rowsReachable ? distanceCode(stride) : Code{};
    BitWriter bits(dst);
    bits.put(0b011, 3);  // last block, fixed codes
    for (size_t i = 0; i < size;) {
        const size_t limit = std::min(kMaxMatch, size - i);
        const size_t runLength =
            i >= 1 && data[i] == data[i - 1] ? agreeing(data + i, data + i - 1, limit) : 0;
        const size_t aboveLength = rowsReachable && i >= stride && data[i] == data[i - stride]
                                       ? agreeing(data + i, data + i - stride, limit)
                                       : 0;
        const bool fromAbove = aboveLength > runLength;
        const size_t length = fromAbove ? aboveLength : runLength;
        if (length < kMinMatch) {
            const Code& c = codes.literal[data[i++]];
            bits.put(c.bits, c.count);
            continue;
        }
        const Code& len = codes.length[length];
        const Code& dist = fromAbove ? above : run;
        bits.put(len.bits, len.count);
        bits.put(dist.bits, dist.count);
        i += length;
    }
    bits.put(codes.end.bits, codes.end.count);
    return bits.finish();
}

// Stored blocks, for data that the codes would make larger.
uint8_t* storedBlocks(const uint8_t* data, size_t size, uint8_t* dst) {
    constexpr size_t kMaxStored = 65535;
    do {
        const size_t n = std::min(kMaxStored, size);
        *dst++ = n == size ? 1 : 0;  // last block?, stored
        const uint8_t header[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)};
        dst = std::copy(header, header + 4, dst);
        dst = std::copy(data, data + n, dst);
        data += n;
        size -= n;
    } while (size > 0);
    return dst;
}

size_t storedSize(size_t size) { return size + 5 * std::max<size_t>(1, (size + 65534) / 65535); }

// Adler-32 as a + 65536 b with a = 1 + sum x[j] and b = n + sum (n - j) x[j] (mod 65521): eight
// bytes at a time as one word, and words of zeros, the background of most drawings, skipped.
uint32_t adler32(const uint8_t* data, size_t size) {
    constexpr size_t kChunk = size_t{1} << 20;  // keeps the 64-bit sums from overflowing
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FF, kOnes = 0x0001000100010001;
    // The top 16-bit lane of a product with these collects each lane times its byte's place.
    constexpr uint64_t kEvenPlaces = 0x0000000200040006, kOddPlaces = 0x0001000300050007;
    uint64_t a = 1, b = 0;
    while (size > 0) {
        const size_t n = std::min(kChunk, size);
        uint64_t sum = 0, weighted = 0;
        size_t j = 0;
        for (; j + 8 <= n; j += 8) {
            uint64_t w;
            std::memcpy(&w, data + j, 8);
            if (w == 0) continue;
            if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
            const uint64_t even = w & kLanes, odd = w >> 8 & kLanes;
            const uint64_t bytes = (even + odd) * kOnes >> 48;
            const uint64_t placed = (even * kEvenPlaces >> 48) + (odd * kOddPlaces >> 48);
            sum += bytes;
            weighted += (n - j) * bytes - placed;
        }
        for (; j < n; ++j) {
            sum += data[j];
            weighted += (n - j) * data[j];
        }
        b = (b + n * a + weighted) % kAdlerModulus;
        a = (a + sum) % kAdlerModulus;
        data += n;
        size -= n;
    }
    return static_cast<uint32_t>(b << 16 | a);
}

}  // namespace

void deflateRows(const uint8_t* data, size_t size, size_t stride, std::vector<uint8_t>& out) {
    const size_t start = out.size();
    const size_t fixedBound = 8 + size / 8 * 9 + size % 8 * 2;  // nine bits a byte at most
    out.resize(start + 2 + std::max(fixedBound, storedSize(size)) + 4);
    uint8_t* dst = out.data() + start;
    *dst++ = 0x78;  // deflate with a 32 KiB window
    *dst++ = 0x01;  // fastest, no dictionary; the two bytes are a multiple of 31
    uint8_t* end = fixedBlock(data, size, stride, dst);
    if (static_cast<size_t>(end - dst) > storedSize(size)) end = storedBlocks(data, size, dst);
    const uint32_t check = adler32(data, size);
    for (int i = 3; i >= 0; --i) *end++ = static_cast<uint8_t>(check >> (8 * i));
    out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace qel::imagefiles
