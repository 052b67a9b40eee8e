#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/imagefiles/imagefiles_deflate_internal.h"

namespace qel::imagefiles {

namespace {

constexpr size_t kMinMatch = 3, kMaxMatch = 258, kMaxDistance = 32768;
constexpr int kLiteralSymbols = 286, kDistanceSymbols = 30, kLengthSymbols = 19;
constexpr int kEndOfBlock = 256, kMaxBits = 15, kMaxLengthBits = 7;
constexpr uint32_t kAdlerModulus = 65521;

// A code or extra bits, in the order deflate sends bits (first bit lowest).
struct Code {
    uint32_t bits = 0;
    int count = 0;
};

// The low `count` bits of code in reverse order (count <= 16).
uint32_t reversed(uint32_t code, int count) {
    static const std::array<uint8_t, 256> bytes = [] {
        std::array<uint8_t, 256> r{};
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b >> i & 1) r[b] |= static_cast<uint8_t>(0x80 >> i);
        return r;
    }();
    return (uint32_t{bytes[code & 0xFF]} << 8 | bytes[code >> 8 & 0xFF]) >> (16 - count);
}

// The canonical codes of a set of code lengths.
template <size_t N>
std::array<Code, N> canonicalCodes(const std::array<uint8_t, N>& lengths) {
    int perLength[kMaxBits + 1] = {};
    for (uint8_t l : lengths) ++perLength[l];
    perLength[0] = 0;
    uint32_t next[kMaxBits + 1] = {};
    for (int l = 1, code = 0; l <= kMaxBits; ++l) next[l] = code = (code + perLength[l - 1]) << 1;
    std::array<Code, N> codes{};
    for (size_t s = 0; s < N; ++s)
        if (lengths[s] != 0) codes[s] = {reversed(next[lengths[s]]++, lengths[s]), lengths[s]};
    return codes;
}

// Each length from 3 as its symbol (from 257) and extra bits.
struct LengthSymbols {
    std::array<uint16_t, kMaxMatch + 1> symbol{};
    std::array<Code, kMaxMatch + 1> extra{};

    LengthSymbols() {
        static const uint16_t base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
        for (int s = 0; s < 29; ++s) {
            const int count = s < 8 || s == 28 ? 0 : (s - 4) / 4;
            const int last = s == 28 ? kMaxMatch : base[s] + (1 << count) - 1;
            for (int len = base[s]; len <= last; ++len) {
                symbol[len] = static_cast<uint16_t>(257 + s);
                extra[len] = {uint32_t(len - base[s]), count};
            }
        }
    }
};

// A distance's symbol and extra bits (distances 1 to 32768).
void distanceSymbol(size_t distance, int& symbol, Code& extra) {
    const uint32_t d = static_cast<uint32_t>(distance - 1);
    if (d < 4) {
        symbol = static_cast<int>(d);
        extra = {};
        return;
    }
    const int top = std::bit_width(d) - 1;  // the highest bit; the one below picks half the range
    const int count = top - 1;
    symbol = 2 * top + static_cast<int>(d >> count & 1);
    extra = {d & ((1u << count) - 1), count};
}

// Code lengths of at most `limit` bits for the symbol counts, by Huffman's method; counts are
// halved until the longest code fits. Symbols never used get no code; at least two get one,
// which keeps every code complete.
template <size_t N>
std::array<uint8_t, N> codeLengths(std::array<uint32_t, N> counts, int limit) {
    size_t used = static_cast<size_t>(
        std::count_if(counts.begin(), counts.end(), [](uint32_t c) { return c != 0; }));
    for (size_t s = 0; s < N && used < 2; ++s)
        if (counts[s] == 0) counts[s] = 1, ++used;
    std::array<uint8_t, N> lengths{};
    for (;;) {
        // Leaves sorted by count, then the inner nodes made in order of their (rising) counts.
        std::array<uint32_t, 2 * N> weight{};
        std::array<uint16_t, 2 * N> parent{};
        std::array<uint16_t, N> leaves{};
        size_t n = 0;
        for (size_t s = 0; s < N; ++s)
            if (counts[s] != 0) leaves[n++] = static_cast<uint16_t>(s);
        std::sort(leaves.begin(), leaves.begin() + n,
                  [&](uint16_t a, uint16_t b) { return counts[a] < counts[b]; });
        for (size_t i = 0; i < n; ++i) weight[i] = counts[leaves[i]];
        size_t leaf = 0, inner = n, made = n;
        const auto smallest = [&] {
            if (leaf < n && (inner == made || weight[leaf] <= weight[inner])) return leaf++;
            return inner++;
        };
        while (made < 2 * n - 1) {
            const size_t a = smallest(), b = smallest();
            weight[made] = weight[a] + weight[b];
            parent[a] = parent[b] = static_cast<uint16_t>(made++);
        }
        std::array<uint8_t, 2 * N> depth{};
        int longest = 0;
        for (size_t i = made - 1; i-- > 0;) {
            depth[i] = static_cast<uint8_t>(depth[parent[i]] + 1);
            longest = std::max<int>(longest, depth[i]);
        }
        if (longest <= limit) {
            for (size_t i = 0; i < n; ++i) lengths[leaves[i]] = depth[i];
            return lengths;
        }
        for (uint32_t& c : counts)
            if (c != 0) c = (c + 1) / 2;
    }
}

// Two codes sent one after the other, of 32 bits together at most.
Code joined(const Code& first, const Code& second) {
    return {first.bits | second.bits << first.count, first.count + second.count};
}

class BitWriter {
  public:
    explicit BitWriter(uint8_t* p) : p_(p) {}

    // count <= 32
    void put(uint32_t bits, int count) {
        acc_ |= uint64_t{bits} << count_;
        count_ += count;
        if (count_ >= 32) {
            if constexpr (std::endian::native == std::endian::little)
                std::memcpy(p_, &acc_, 4);
            else
                for (int i = 0; i < 4; ++i) p_[i] = static_cast<uint8_t>(acc_ >> (8 * i));
            p_ += 4;
            acc_ >>= 32;
            count_ -= 32;
        }
    }
    void put(const Code& c) { put(c.bits, c.count); }
    // Two codes of 32 bits together at most.
    void put(const Code& first, const Code& second) { put(joined(first, second)); }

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

// How many of the first `limit` bytes of a and b agree, sixteen or eight at a time.
size_t agreeing(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
#if defined(__SSE2__)
    for (; n + 16 <= limit; n += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n));
        const unsigned differing =
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFF;
        if (differing != 0) return n + static_cast<size_t>(std::countr_zero(differing));
    }
#endif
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

// The data as literals and matches, with the count of each symbol. A match is kMatch | length,
// plus kFromAbove when it repeats the row above rather than the byte before.
struct Tokens {
    static constexpr uint32_t kMatch = 1u << 31, kFromAbove = 1u << 30, kLength = 0xFFFF;
    std::unique_ptr<uint32_t[]> list;
    size_t count = 0;
    std::array<uint32_t, kLiteralSymbols> literals{};
    std::array<uint32_t, kDistanceSymbols> distances{};
};

// Each byte either starts a match with the byte before it (a run), with the byte a row above, or
// is sent as it is. The longer match wins; the run, the cheaper to send, wins ties. The counts
// are kept in locals, which the stores of tokens cannot touch.
Tokens tokenize(const uint8_t* data, size_t size, size_t stride, const LengthSymbols& lengths) {
    const bool rowsReachable = stride >= 1 && stride <= kMaxDistance;
    Tokens t;
    t.list = std::make_unique_for_overwrite<uint32_t[]>(size + 1);
    uint32_t* next = t.list.get();
    std::array<uint32_t, kLiteralSymbols> literals{};
    uint32_t runs = 0, aboves = 0;
    for (size_t i = 0; i < size;) {
        const size_t limit = std::min(kMaxMatch, size - i);
        const size_t runLength =
            i >= 1 && data[i] == data[i - 1] ? agreeing(data + i, data + i - 1, limit) : 0;
        const size_t aboveLength =
            runLength < limit && rowsReachable && i >= stride && data[i] == data[i - stride]
                ? agreeing(data + i, data + i - stride, limit)
                : 0;
        const bool fromAbove = aboveLength > runLength;
        const size_t length = fromAbove ? aboveLength : runLength;
        if (length < kMinMatch) {
            ++literals[data[i]];
            *next++ = data[i++];
            continue;
        }
        ++literals[lengths.symbol[length]];
        ++(fromAbove ? aboves : runs);
        *next++ =
            Tokens::kMatch | (fromAbove ? Tokens::kFromAbove : 0) | static_cast<uint32_t>(length);
        i += length;
    }
    ++literals[kEndOfBlock];
    t.count = static_cast<size_t>(next - t.list.get());
    t.literals = literals;
    Code extra;
    int symbol;
    distanceSymbol(1, symbol, extra);
    t.distances[symbol] += runs;
    if (rowsReachable) {
        distanceSymbol(stride, symbol, extra);
        t.distances[symbol] += aboves;
    }
    return t;
}

// The extra bits that follow the symbols, the same whichever codes are used.
uint64_t extraBits(const Tokens& t) {
    uint64_t bits = 0;
    for (int s = 265; s < 285; ++s)
        bits += uint64_t{t.literals[s]} * static_cast<uint64_t>((s - 261) / 4);
    for (int s = 4; s < kDistanceSymbols; ++s)
        bits += uint64_t{t.distances[s]} * static_cast<uint64_t>(s / 2 - 1);
    return bits;
}

// The codes of one block.
struct BlockCodes {
    std::array<Code, kLiteralSymbols> literal{};
    std::array<Code, kDistanceSymbols> distance{};
};

template <size_t N>
uint64_t codedBits(const std::array<uint32_t, N>& counts, const std::array<Code, N>& codes) {
    uint64_t bits = 0;
    for (size_t s = 0; s < N; ++s)
        bits += uint64_t{counts[s]} * static_cast<uint64_t>(codes[s].count);
    return bits;
}

const BlockCodes& fixedCodes() {
    static const BlockCodes codes = [] {
        // The two literal/length symbols never sent still take their place among the codes.
        std::array<uint8_t, kLiteralSymbols + 2> literal{};
        for (int s = 0; s < kLiteralSymbols + 2; ++s)
            literal[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        std::array<uint8_t, kDistanceSymbols> distance{};
        distance.fill(5);
        BlockCodes fixed;
        const auto literalCodes = canonicalCodes(literal);
        std::copy_n(literalCodes.begin(), kLiteralSymbols, fixed.literal.begin());
        fixed.distance = canonicalCodes(distance);
        return fixed;
    }();
    return codes;
}

// The header of a block with its own codes: the code lengths, themselves run-length coded and
// sent with a code of their own.
class DynamicHeader {
  public:
    DynamicHeader(const std::array<uint8_t, kLiteralSymbols>& literal,
                  const std::array<uint8_t, kDistanceSymbols>& distance) {
        literals_ = kLiteralSymbols;
        while (literal[literals_ - 1] == 0) --literals_;
        distances_ = kDistanceSymbols;
        while (distances_ > 1 && distance[distances_ - 1] == 0) --distances_;
        std::vector<uint8_t> all(literal.begin(), literal.begin() + literals_);
        all.insert(all.end(), distance.begin(), distance.begin() + distances_);
        std::array<uint32_t, kLengthSymbols> counts{};
        for (size_t i = 0; i < all.size();) {
            const uint8_t l = all[i];
            size_t same = 1;
            while (i + same < all.size() && all[i + same] == l) ++same;
            i += same;
            if (l != 0) {  // a length is sent once before it can be repeated
                add(counts, l, {});
                for (--same; same >= 3; same -= std::min<size_t>(same, 6))
                    add(counts, 16, {uint32_t(std::min<size_t>(same, 6) - 3), 2});
            } else {
                for (; same >= 11; same -= std::min<size_t>(same, 138))
                    add(counts, 18, {uint32_t(std::min<size_t>(same, 138) - 11), 7});
                if (same >= 3) add(counts, 17, {uint32_t(same - 3), 3}), same = 0;
            }
            for (; same > 0; --same) add(counts, l, {});
        }
        lengthCodes_ = canonicalCodes(lengthLengths_ = codeLengths(counts, kMaxLengthBits));
        sent_ = kLengthSymbols;
        while (sent_ > 4 && lengthLengths_[kOrder[sent_ - 1]] == 0) --sent_;
        bits_ = 3 + 5 + 5 + 4 + 3 * static_cast<uint64_t>(sent_);
        for (const Step& s : steps_)
            bits_ += static_cast<uint64_t>(lengthCodes_[s.symbol].count + s.extra.count);
    }

    uint64_t bits() const { return bits_; }

    void write(BitWriter& out) const {
        out.put(0b101, 3);  // last block, own codes
        out.put(static_cast<uint32_t>(literals_ - 257), 5);
        out.put(static_cast<uint32_t>(distances_ - 1), 5);
        out.put(static_cast<uint32_t>(sent_ - 4), 4);
        for (int i = 0; i < sent_; ++i) out.put(lengthLengths_[kOrder[i]], 3);
        for (const Step& s : steps_) {
            out.put(lengthCodes_[s.symbol]);
            out.put(s.extra);
        }
    }

  private:
    struct Step {
        uint8_t symbol;
        Code extra;
    };
    static constexpr uint8_t kOrder[kLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                       11, 4,  12, 3, 13, 2, 14, 1, 15};

    void add(std::array<uint32_t, kLengthSymbols>& counts, uint8_t symbol, Code extra) {
        ++counts[symbol];
        steps_.push_back({symbol, extra});
    }

    int literals_ = 0, distances_ = 0, sent_ = 0;
    std::vector<Step> steps_;
    std::array<uint8_t, kLengthSymbols> lengthLengths_{};
    std::array<Code, kLengthSymbols> lengthCodes_{};
    uint64_t bits_ = 0;
};

// Takes and gives back the writer by value: kept in registers, not reloaded after each store.
BitWriter writeTokens(const Tokens& t, const BlockCodes& codes, const LengthSymbols& lengths,
                      size_t stride, BitWriter out) {
    int runSymbol, aboveSymbol = 0;
    Code runExtra, aboveExtra;
    distanceSymbol(1, runSymbol, runExtra);
    if (stride >= 1 && stride <= kMaxDistance) distanceSymbol(stride, aboveSymbol, aboveExtra);
    const Code run = joined(codes.distance[runSymbol], runExtra);
    const Code above = joined(codes.distance[aboveSymbol], aboveExtra);
    for (size_t i = 0; i < t.count; ++i) {
        const uint32_t token = t.list[i];
        if (!(token & Tokens::kMatch)) {
            out.put(codes.literal[token]);
            continue;
        }
        const size_t length = token & Tokens::kLength;
        out.put(codes.literal[lengths.symbol[length]], lengths.extra[length]);
        out.put(token & Tokens::kFromAbove ? above : run);
    }
    out.put(codes.literal[kEndOfBlock]);
    return out;
}

// Stored blocks, for data that codes would make larger.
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

// For the first `count` bytes (a multiple of 16) of a chunk of n: sum x[j] and sum (n - j) x[j].
void adlerSums(const uint8_t* data, size_t count, size_t n, uint64_t& sum, uint64_t& weighted) {
#if defined(__SSE2__)
    // Per 16 bytes: their sum, and the sum of each times its place, in lanes added up at the end.
    // The running total of the sums, added up block by block, weighs each block by the blocks
    // that follow it.
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowPlaces = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i highPlaces = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
    __m128i sums = zero, totals = zero, placed = zero;
    for (size_t j = 0; j < count; j += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + j));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(x, zero));
        totals = _mm_add_epi64(totals, sums);
        placed = _mm_add_epi32(
            placed, _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(x, zero), lowPlaces),
                                  _mm_madd_epi16(_mm_unpackhi_epi8(x, zero), highPlaces)));
    }
    uint64_t s[2], t[2];
    uint32_t p[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s), sums);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t), totals);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), placed);
    // Block b of m holds n - 16 b - i for its byte i; the totals count each block's sum m - b
    // times.
    const uint64_t m = count / 16;
    sum = s[0] + s[1];
    weighted = (n - 16 * m) * sum + 16 * (t[0] + t[1]) - (uint64_t{p[0]} + p[1] + p[2] + p[3]);
#else
    // Eight bytes to a word, and words of zeros, the background of most drawings, skipped.
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FF, kOnes = 0x0001000100010001;
    // The top 16-bit lane of a product with these collects each lane times its byte's place.
    constexpr uint64_t kEvenPlaces = 0x0000000200040006, kOddPlaces = 0x0001000300050007;
    sum = weighted = 0;
    for (size_t j = 0; j < count; j += 8) {
        uint64_t w;
        std::memcpy(&w, data + j, 8);
        if (w == 0) continue;
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        const uint64_t even = w & kLanes, odd = w >> 8 & kLanes;
        const uint64_t bytes = (even + odd) * kOnes >> 48;
        sum += bytes;
        weighted += (n - j) * bytes - (even * kEvenPlaces >> 48) - (odd * kOddPlaces >> 48);
    }
#endif
}

// Adler-32 as a + 65536 b with a = 1 + sum x[j] and b = n + sum (n - j) x[j] (mod 65521), which
// lets the bytes be summed independently of each other.
uint32_t adler32(const uint8_t* data, size_t size) {
    constexpr size_t kChunk = size_t{1} << 20;  // keeps the sums from overflowing
    uint64_t a = 1, b = 0;
    while (size > 0) {
        const size_t n = std::min(kChunk, size), blocks = n / 16 * 16;
        uint64_t sum, weighted;
        adlerSums(data, blocks, n, sum, weighted);
        for (size_t j = blocks; j < n; ++j) {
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
    static const LengthSymbols lengths;
    const Tokens tokens = tokenize(data, size, stride, lengths);
    const uint64_t extra = extraBits(tokens);

    // The block costs with fixed codes and with codes made for this data, in bits.
    const BlockCodes& fixed = fixedCodes();
    const uint64_t fixedBits = 3 + extra + codedBits(tokens.literals, fixed.literal) +
                               codedBits(tokens.distances, fixed.distance);
    BlockCodes own;
    const std::array<uint8_t, kLiteralSymbols> literalLengths =
        codeLengths(tokens.literals, kMaxBits);
    const std::array<uint8_t, kDistanceSymbols> distanceLengths =
        codeLengths(tokens.distances, kMaxBits);
    own.literal = canonicalCodes(literalLengths);
    own.distance = canonicalCodes(distanceLengths);
    const DynamicHeader header(literalLengths, distanceLengths);
    const uint64_t ownBits = header.bits() + extra + codedBits(tokens.literals, own.literal) +
                             codedBits(tokens.distances, own.distance);
    const uint64_t codedBytes = (std::min(fixedBits, ownBits) + 7) / 8;

    const bool stored = codedBytes > storedSize(size);
    const size_t start = out.size();
    // Two bytes of header, the blocks, four of Adler-32, and four to spare.
    out.resize(start + 2 + (stored ? storedSize(size) : codedBytes + 4) + 4);
    uint8_t* dst = out.data() + start;
    *dst++ = 0x78;  // deflate with a 32 KiB window
    *dst++ = 0x01;  // fastest, no dictionary; the two bytes are a multiple of 31
    uint8_t* end;
    if (stored) {
        end = storedBlocks(data, size, dst);
    } else {
        BitWriter bits(dst);
        if (ownBits < fixedBits) {
            header.write(bits);
            bits = writeTokens(tokens, own, lengths, stride, bits);
        } else {
            bits.put(0b011, 3);  // last block, fixed codes
            bits = writeTokens(tokens, fixed, lengths, stride, bits);
        }
        end = bits.finish();
    }
    const uint32_t check = adler32(data, size);
    for (int i = 3; i >= 0; --i) *end++ = static_cast<uint8_t>(check >> (8 * i));
    out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace qel::imagefiles
