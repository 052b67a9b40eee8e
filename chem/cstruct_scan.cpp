// The fields of atom, bond and counts lines for the structure readers, one line at a time and
// in blocks.
#include "chem/cstruct_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qel::Cstruct::scan {

namespace {

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Exact powers of ten: a mantissa below 2^53 divided by one of them is correctly rounded, as
// ScanRealPrefix divides.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// One coordinate field of 10 columns: blanks, an optional minus, digits, a point and digits up
// to the field's end.
bool fixedReal(const char* f, double& value) {
    const char* const end = f + 10;
    while (f != end && *f == ' ') ++f;
    const bool negative = f != end && *f == '-';
    f += negative;
    uint64_t mantissa = 0;
    const char* const digits = f;
    for (; f != end && isDigit(*f); ++f) mantissa = mantissa * 10 + static_cast<unsigned>(*f - '0');
    if (f == digits || f == end || *f != '.') return false;
    const char* const point = f++;
    for (; f != end && isDigit(*f); ++f) mantissa = mantissa * 10 + static_cast<unsigned>(*f - '0');
    if (f != end) return false;
    const double v = static_cast<double>(mantissa) / kPow10[end - point - 1];
    value = negative ? -v : v;
    return true;
}

#if defined(__SSE2__)
// Bit k set where byte k of the 32 at p is c.
uint32_t bytesEqual(__m128i lo, __m128i hi, char c) {
    const __m128i v = _mm_set1_epi8(c);
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, v))) |
           static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, v))) << 16;
}

// The bytes that are decimal digits, as all ones.
__m128i digitBytes(__m128i v) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                         _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
}

uint32_t bits(__m128i lo, __m128i hi) {
    return static_cast<uint32_t>(_mm_movemask_epi8(lo)) |
           static_cast<uint32_t>(_mm_movemask_epi8(hi)) << 16;
}

// The values times 10^4 of the three fields as whole numbers (in the first three lanes), from the
// digit values of the 32 columns (every other column 0). Each field is five pairs of columns
// starting at an even column, weighted 10 and 1, but the units digit and the point, weighted 1
// and 0.
__m128i fiveDigitMantissas(__m128i valuesLo, __m128i valuesHi) {
    const __m128i zero = _mm_setzero_si128();
    alignas(16) int32_t pairs[16];
    const auto weigh = [&](int at, __m128i values, __m128i weights) {
        _mm_store_si128(reinterpret_cast<__m128i*>(pairs + at), _mm_madd_epi16(values, weights));
    };
    weigh(0, _mm_unpacklo_epi8(valuesLo, zero), _mm_setr_epi16(10, 1, 10, 1, 1, 0, 10, 1));
    weigh(4, _mm_unpackhi_epi8(valuesLo, zero), _mm_setr_epi16(10, 1, 10, 1, 10, 1, 1, 0));
    weigh(8, _mm_unpacklo_epi8(valuesHi, zero), _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1));
    weigh(12, _mm_unpackhi_epi8(valuesHi, zero), _mm_setr_epi16(1, 0, 10, 1, 10, 1, 0, 0));
    int32_t m[4] = {};
    for (int a = 0; a < 3; ++a) {
        const int32_t* const p = pairs + 5 * a;
        m[a] = p[0] * 10000000 + p[1] * 100000 + p[2] * 10000 + p[3] * 100 + p[4];
    }
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
}

// The same when the first two columns of every field hold no digit: the last eight columns of
// each field (three digits, the point, four digits) side by side, combined by weighted sums
// of neighbouring lanes, digits to pairs, pairs to the whole and the fraction, those to one.
__m128i threeDigitMantissas(__m128i valuesLo, __m128i valuesHi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_srli_si128(valuesLo, 2);
    const __m128i second = _mm_or_si128(_mm_srli_si128(valuesLo, 12), _mm_slli_si128(valuesHi, 4));
    const __m128i third = _mm_srli_si128(valuesHi, 6);
    const __m128i firstTwo = _mm_unpacklo_epi64(first, second);
    const __m128i digitsToPairs = _mm_setr_epi16(10, 1, 1, 0, 10, 1, 10, 1);
    const __m128i pairs01 =
        _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(firstTwo, zero), digitsToPairs),
                        _mm_madd_epi16(_mm_unpackhi_epi8(firstTwo, zero), digitsToPairs));
    const __m128i pairs2 =
        _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(third, zero), digitsToPairs), zero);
    const __m128i pairsToParts = _mm_setr_epi16(10, 1, 100, 1, 10, 1, 100, 1);
    const __m128i parts = _mm_packs_epi32(_mm_madd_epi16(pairs01, pairsToParts),
                                          _mm_madd_epi16(pairs2, pairsToParts));
    return _mm_madd_epi16(parts, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 0, 0));
}

// The sign bits of three doubles (and a fourth left 0) for each set of minus signs, bit a of the
// index standing for value a.
alignas(16) constexpr uint64_t kSignWords[8][4] = {
    {0, 0, 0, 0},
    {1ull << 63, 0, 0, 0},
    {0, 1ull << 63, 0, 0},
    {1ull << 63, 1ull << 63, 0, 0},
    {0, 0, 1ull << 63, 0},
    {1ull << 63, 0, 1ull << 63, 0},
    {0, 1ull << 63, 1ull << 63, 0},
    {1ull << 63, 1ull << 63, 1ull << 63, 0},
};

// The columns of a line's coordinates by class, bit k for column k + 1.
struct CoordinateColumns {
    uint32_t blank, minus, point, digit;
};

// The classes of the 32 columns at line and their digit values (every other column 0), 16
// columns in each half.
[[gnu::always_inline]] inline CoordinateColumns classified(const char* line, __m128i& valuesLo,
                                                           __m128i& valuesHi) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16));
    const __m128i digitsLo = digitBytes(lo), digitsHi = digitBytes(hi);
    const __m128i zeros = _mm_set1_epi8('0');
    valuesLo = _mm_and_si128(_mm_sub_epi8(lo, zeros), digitsLo);
    valuesHi = _mm_and_si128(_mm_sub_epi8(hi, zeros), digitsHi);
    return {bytesEqual(lo, hi, ' '), bytesEqual(lo, hi, '-'), bytesEqual(lo, hi, '.'),
            bits(digitsLo, digitsHi)};
}

// The three coordinates of a line as "%10.4f%10.4f%10.4f " writes them, from the classes of
// their columns: each field is blanks, an optional minus, at least one digit, the point in its
// sixth column and four digits, and a blank follows it. The values times 10^4 (what fixedReal
// gives for such fields before its division), without a branch per character or per sign;
// false for anything else. threeDigits and fiveDigits give the whole numbers of the fields (in
// the first three lanes) as threeDigitMantissas and fiveDigitMantissas do.
template <typename ThreeDigits, typename FiveDigits>
[[gnu::always_inline]] inline bool coordinatesOf(const CoordinateColumns& c, double (&xyz)[3],
                                                 ThreeDigits threeDigits, FiveDigits fiveDigits) {
    const uint32_t blank = c.blank, minus = c.minus, digit = c.digit;
    const uint32_t point = c.point & 0x7FFFFFFF;
    constexpr uint32_t kAfter = 1u << 10 | 1u << 20 | 1u << 30;
    constexpr uint32_t kPoints = kAfter >> 5;
    // The units digit and the four decimals of each field.
    constexpr uint32_t kDigits = 0x3D0u | 0x3D0u << 10 | 0x3D0u << 20;
    if ((blank & kAfter) != kAfter || point != kPoints || (digit & kDigits) != kDigits)
        return false;
    // The four columns before each units digit: non-digits first, all blanks but a minus last.
    // The three fields are tested at once (a carry out of a group of four stops in the columns
    // after it) and without a branch on the sign, which is random.
    constexpr uint32_t kGroups = 0xFu | 0xFu << 10 | 0xFu << 20, kFirst = kGroups & ~(kGroups << 1);
    const uint32_t other = ~digit & kGroups, sign = minus & kGroups;
    if (((other & (other + kFirst)) | (((blank & kGroups) | sign) ^ other) |
         (sign & ~(other ^ other >> 1))) &
        kGroups)
        return false;
    // Digits in the first two columns of a field (values of 1000 and more) are rare.
    constexpr uint32_t kLeading = 0x3u | 0x3u << 10 | 0x3u << 20;
    const __m128i whole = (digit & kLeading) == 0 ? threeDigits() : fiveDigits();
    // The sign bits of the three values from a table: a group with a minus carries into the
    // bit above it, and a multiplication gathers the three carries side by side.
    const uint32_t minusBits = (sign + kGroups) & (kGroups + kFirst);
    constexpr uint32_t kGather = 1u << 22 | 1u << 13 | 1u << 4;
    const uint32_t signs = minusBits * kGather >> 26 & 7;
    const auto* const bits = reinterpret_cast<const __m128i*>(kSignWords[signs]);
    _mm_storeu_pd(xyz, _mm_or_pd(_mm_cvtepi32_pd(whole), _mm_castsi128_pd(_mm_load_si128(bits))));
    _mm_store_sd(xyz + 2, _mm_or_pd(_mm_cvtepi32_pd(_mm_srli_si128(whole, 8)),
                                    _mm_castsi128_pd(_mm_load_si128(bits + 1))));
    return true;
}

[[gnu::always_inline]] inline bool coordinatesAtOnce(const char* line, double (&xyz)[3]) {
    __m128i lo, hi;
    const CoordinateColumns c = classified(line, lo, hi);
    return coordinatesOf(
        c, xyz, [&] { return threeDigitMantissas(lo, hi); },
        [&] { return fiveDigitMantissas(lo, hi); });
}
#endif

#if !defined(__SSE2__)
// One three-column integer field: blanks, then at least one digit up to the field's end. Without
// a branch on the characters: atom numbers below and above ten alternate in every bond block.
bool fixedCount(const char* f, int32_t& value) {
    const bool d0 = isDigit(f[0]), d1 = isDigit(f[1]), d2 = isDigit(f[2]);
    const bool blanks = (f[0] == ' ') & ((f[1] == ' ') | d1);
    value = d0 * (f[0] - '0') * 100 + d1 * (f[1] - '0') * 10 + (f[2] - '0');
    return d2 & ((d0 & d1) | blanks);
}
#endif

}  // namespace

std::string_view Columns(std::string_view line, int firstCol, int width) {
    const size_t from = static_cast<size_t>(firstCol - 1);
    if (from >= line.size()) return {};
    return line.substr(from, static_cast<size_t>(width));
}

int32_t IntField(std::string_view line, int firstCol, int width) {
    const std::string_view f = TrimBlanks(Columns(line, firstCol, width));
    // A few digits, as the counts of the fixed columns mostly are, read here: the general scan is
    // a call into the platform library.
    if (f.size() <= 3) {
        int32_t value = 0;
        bool digits = true;
        for (const char c : f) {
            digits &= isDigit(c);
            value = value * 10 + (c - '0');
        }
        if (digits) return value;
    }
    int32_t v = 0;
    return ScanIntPrefix(f, v) == f.size() ? v : 0;
}

double RealField(std::string_view line, int firstCol, int width) {
    const std::string_view f = TrimBlanks(Columns(line, firstCol, width));
    double v = 0;
    return ScanRealPrefix(f, v) == f.size() ? v : 0;
}

bool FixedCoordinates(std::string_view line, double (&xyz)[3]) {
    bool scaled = false;
    if (!FixedCoordinatesScaled(line, xyz, scaled)) return false;
    if (scaled) Unscale(xyz, 3);
    return true;
}

bool FixedCoordinatesScaled(std::string_view line, double (&xyz)[3], bool& scaled) {
#if defined(__SSE2__)
    scaled = line.size() >= 32 && coordinatesAtOnce(line.data(), xyz);
    if (scaled) return true;
#else
    scaled = false;
#endif
    // The blank after each field keeps a number from running on into the next columns.
    if (line.size() < 31) return false;
    for (int a = 0; a < 3; ++a) {
        const char* const f = line.data() + 10 * a;
        if (f[10] != ' ' || !fixedReal(f, xyz[a])) return false;
    }
    return true;
}

bool FixedAtomFields(std::string_view line, std::string_view& symbol, int32_t& massDiff,
                     int32_t& chargeCode) {
    // "%-3s%2d%3d" from column 32 with one-digit numbers; a digit after the charge code would
    // belong to it.
    if (line.size() < 39 || (line.size() > 39 && isDigit(line[39]))) return false;
    const char* const c = line.data() + 33;
    if (line[30] != ' ' || c[0] != ' ' || c[1] != ' ' || !isDigit(c[2]) || c[3] != ' ' ||
        c[4] != ' ' || !isDigit(c[5]))
        return false;
    // The symbol's two columns without their blanks; one- and two-letter symbols alternate, so
    // without a branch.
    const bool blank1 = IsBlank(line[31]), blank2 = IsBlank(line[32]);
    symbol = line.substr(31 + blank1, 2 - blank1 - blank2);
    massDiff = c[2] - '0';
    chargeCode = c[5] - '0';
    return true;
}

namespace {

// The symbol's columns of an atom line (32 and 33): a capital, then a small letter or a blank.
[[gnu::always_inline]] inline bool symbolLetters(const char* p) {
    return (static_cast<unsigned char>(p[31] - 'A') < 26) &
           ((p[32] == ' ') | (static_cast<unsigned char>(p[32] - 'a') < 26));
}

// SymbolIndex of the symbol's two columns at c once they hold a capital and a small letter or a
// blank: the low five bits number the letters from 1 and make the blank 0.
[[gnu::always_inline]] inline uint32_t usualSymbolIndex(const char* c) {
    return (static_cast<uint32_t>(c[0]) & 31) * 27 + (static_cast<uint32_t>(c[1]) & 31) - 27;
}

// The fields of the columns of an atom line found in the usual layout.
[[gnu::always_inline]] inline void takeColumns(const char* p, AtomColumns& a) {
    const char* const c = p + 30;
    a.symbolIndex = usualSymbolIndex(c + 1);
    a.massDiff = c[5] - '0';
    a.chargeCode = c[8] - '0';
    a.parity = c[11] - '0';
}

// UsualAtomColumns of the line at p, which has at least 42 characters.
[[gnu::always_inline]] inline bool usualColumns(const char* p, AtomColumns& a) {
    const char* const c = p + 30;
    // The blanks of columns 31 to 42 compared as one word against the layout, in memory order.
    constexpr char kBlanks[12] = {' ', 0, 0, ' ', ' ', 0, ' ', ' ', 0, ' ', ' ', 0};
    constexpr char kMask[12] = {-1, 0, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0};
    uint64_t w, blanks, mask;
    uint32_t v, blanksV, maskV;
    std::memcpy(&w, c, 8);
    std::memcpy(&v, c + 8, 4);
    std::memcpy(&blanks, kBlanks, 8);
    std::memcpy(&mask, kMask, 8);
    std::memcpy(&blanksV, kBlanks + 8, 4);
    std::memcpy(&maskV, kMask + 8, 4);
    // Tested all together: the columns are random between lines, branches would be mispredicted.
    const auto digit = [](char d) {
        return static_cast<unsigned>(static_cast<unsigned char>(d - '0') < 10);
    };
    const unsigned digits = digit(c[5]) & digit(c[8]) & digit(c[11]);
    if ((((w & mask) ^ blanks) | ((v & maskV) ^ blanksV)) != 0 || !(digits & symbolLetters(p)))
        return false;
    takeColumns(p, a);
    return true;
}

#if defined(__SSE2__)
// usualColumns of a line whose coordinates were read in the usual layout (so column 31 is a
// blank), with the blanks and digits of columns 33 to 42 classified at once from the 16 bytes
// at p + 32, held in at32.
[[gnu::always_inline]] inline bool usualColumnsAfter(const char* p, __m128i at32, AtomColumns& a) {
    const auto blank =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(at32, _mm_set1_epi8(' '))));
    const auto digit = static_cast<unsigned>(_mm_movemask_epi8(digitBytes(at32)));
    // Columns 34, 35, 37, 38, 40 and 41 blank; 36, 39 and 42 digits.
    constexpr unsigned kBlanks = 0x1B6, kDigits = 0x248;
    if ((((blank & kBlanks) ^ kBlanks) | ((digit & kDigits) ^ kDigits)) != 0 || !symbolLetters(p))
        return false;
    takeColumns(p, a);
    return true;
}
#endif

}  // namespace

std::string_view AtomColumns::Symbol() const {
    // The symbols of every index side by side, two columns each.
    static constexpr std::array<char, 2 * kSymbolIndices> kTexts = [] {
        std::array<char, 2 * kSymbolIndices> t{};
        for (unsigned i = 0; i < kSymbolIndices; ++i) {
            t[2 * i] = static_cast<char>('A' + i / 27);
            t[2 * i + 1] = i % 27 == 0 ? ' ' : static_cast<char>('a' + i % 27 - 1);
        }
        return t;
    }();
    return {kTexts.data() + 2 * symbolIndex, symbolIndex % 27 == 0 ? size_t{1} : size_t{2}};
}

bool UsualAtomColumns(std::string_view line, AtomColumns& a) {
    return line.size() >= 42 && usualColumns(line.data(), a);
}

bool FixedBond(std::string_view line, int32_t (&abt)[3]) {
    if (line.size() < 9 || (line.size() > 9 && isDigit(line[9]))) return false;
#if defined(__SSE2__)
    // The first eight columns classified at once, then the ninth: the three fields are blanks
    // and then digits, the second and third starting with a blank.
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line.data()));
    const __m128i digits = digitBytes(v);
    const unsigned digit = static_cast<unsigned>(_mm_movemask_epi8(digits)) & 0xFF;
    const unsigned blank =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')))) & 0xFF;
    constexpr unsigned kBlanks = 1u << 3 | 1u << 6, kDigits = 1u << 2 | 1u << 5;
    if ((digit | blank) != 0xFF || (blank & kBlanks) != kBlanks || (digit & kDigits) != kDigits ||
        (digit & 3) == 1 || !isDigit(line[8]))
        return false;
    // Digit values, the blanks taken as 0.
    uint64_t d;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&d),
                     _mm_and_si128(_mm_sub_epi8(v, _mm_set1_epi8('0')), digits));
    const auto at = [d](int k) { return static_cast<int32_t>(d >> 8 * k & 0xFF); };
    abt[0] = at(0) * 100 + at(1) * 10 + at(2);
    abt[1] = at(4) * 10 + at(5);
    abt[2] = at(7) * 10 + (line[8] - '0');
    return true;
#else
    bool ok = true;
    for (int k = 0; k < 3; ++k) ok &= fixedCount(line.data() + 3 * k, abt[k]);
    // A field that ends in a digit and a next field that starts with one would be one number.
    return ok & (line[3] == ' ') & (line[6] == ' ');
#endif
}

namespace {

// A length no usual line has: what a line reader gives for a line that is not usual.
constexpr size_t kNotUsual = SIZE_MAX;

// Each usual line at the start of text in turn, at most count, while more(offset) holds for the
// offset of its start. read(p, k) reads the fields of line k, which starts at p, and tells
// whether they are usual; then fits(p, length) tells whether the line ends with a lone LF after
// length characters and is usual with them, and lengthOf(p) gives its length when it is usual,
// else kNotUsual. The lines of a block mostly have one length: a line that fits the last one's is
// taken without its own length being found, so the next line's start does not wait for this
// line's end. A line counts only when its LF lies inside the text. The lines taken; used: the
// bytes they take with their line ends.
template <typename More, typename Read, typename Fits, typename Length>
[[gnu::always_inline]] inline int eachUsualLine(std::string_view text, int count, size_t& used,
                                                More more, Read read, Fits fits, Length lengthOf) {
    size_t at = 0, expected = kNotUsual;
    int taken = 0;
    for (; taken < count && at < text.size() && more(at); ++taken) {
        const char* const p = text.data() + at;
        if (!read(p, taken)) break;
        if (fits(p, expected) && expected < text.size() - at) {
            at += expected + 1;
            continue;
        }
        const size_t length = lengthOf(p);
        if (length >= text.size() - at) break;
        at += length + 1;
        expected = length;
    }
    used = at;
    return taken;
}

// The length of an atom line from the line ends among the 64 bytes after its 42nd column (bit k
// for column 43 + k), once its first 42 columns are known to hold none: kNotUsual unless the
// line is 42 to 79 characters long and ends with a lone LF.
[[gnu::always_inline]] inline size_t atomLineLength(const char* p, uint64_t endsAfter42) {
    const size_t length = 42 + static_cast<size_t>(__builtin_ctzll(endsAfter42 | 1ull << 63));
    return length < 80 && p[length] == '\n' ? length : kNotUsual;
}

// Whether an atom line whose first 42 columns hold no line end is 42 to 73 characters long,
// expected of them, and ends with a lone LF: the 32 bytes that end at its end hold no other line
// end. bits32(q) gives the line ends among the 32 bytes at q.
template <typename Bits32>
[[gnu::always_inline]] inline bool atomLineEndsAt(const char* p, size_t expected, Bits32 bits32) {
    return expected - 42 < 32 && bits32(p + expected - 31) == 1u << 31 && p[expected] == '\n';
}

#if defined(__SSE2__)
__m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The line ends among the 32 bytes at p, as bits.
[[gnu::always_inline]] inline uint32_t lineEndBits32(const char* p) {
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const auto ends = [&](const char* q) {
        const __m128i v = load16(q);
        return static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    };
    return ends(p) | ends(p + 16) << 16;
}

// The first 42 columns of an atom line in the usual layout: its coordinates into xyz (times
// 10^4) and its columns into a.
[[gnu::always_inline]] inline bool usualAtomColumns(const char* p, double (&xyz)[3],
                                                    AtomColumns& a) {
    return coordinatesAtOnce(p, xyz) && usualColumnsAfter(p, load16(p + 32), a);
}
#else
uint32_t lineEndBits32(const char*) { return 0; }
bool usualAtomColumns(const char*, double (&)[3], AtomColumns&) { return false; }
#endif

// Each usual atom line in turn, at most count, while 80 bytes of the text are left from its
// start; columns(p, k) reads the first 42 columns of atom line k at p, bits32(q) gives the line
// ends among the 32 bytes at q, bits64(q) among the 64.
template <typename Columns, typename Bits32, typename Bits64>
[[gnu::always_inline]] inline int eachUsualAtomLine(std::string_view text, int count, size_t& used,
                                                    Columns columns, Bits32 bits32, Bits64 bits64) {
    const auto more = [&text](size_t at) { return text.size() - at >= 80; };
    const auto fits = [&](const char* p, size_t expected) __attribute__((always_inline)) {
        return atomLineEndsAt(p, expected, bits32);
    };
    const auto lengthOf = [&](const char* p) __attribute__((always_inline)) {
        return atomLineLength(p, bits64(p + 42));
    };
    return eachUsualLine(text, count, used, more, columns, fits, lengthOf);
}

#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
// Hides a value from the optimizer: a constant vector then stays in its register instead of
// being built again from a byte at each use inside a loop.
template <typename Vector>
__attribute__((target("avx2"))) inline void opaqueOne(Vector& v) {
    asm("" : "+x"(v));
}
template <typename... Vectors>
__attribute__((target("avx2"))) inline void opaque(Vectors&... v) {
    (opaqueOne(v), ...);
}

// The constants of the wider atom lines, made once a block.
struct WideAtomConstants {
    __m256i blank, minus, point, zero, nine, lf, cr;
    // The digits of the three-digit fields gathered eight to a field, and their weights.
    __m256i gather, tens, hundreds;
    __m128i tenThousands;
    // The classes columns 32 to 42 must have, as the least and the greatest byte, and where
    // their numbers go in AtomColumns.
    __m128i columnsLeast, columnsGreatest, columnFields;
};

__attribute__((target("avx2"))) WideAtomConstants wideAtomConstants() {
    WideAtomConstants k{
        _mm256_set1_epi8(' '),
        _mm256_set1_epi8('-'),
        _mm256_set1_epi8('.'),
        _mm256_set1_epi8('0'),
        _mm256_set1_epi8(9),
        _mm256_set1_epi8('\n'),
        _mm256_set1_epi8('\r'),
        // In each lane two fields of eight bytes: a zero, the three whole digits, the four
        // decimals. The first lane holds the first field and the second one's whole digits, the
        // second the third field and the second one's decimals.
        _mm256_setr_epi8(-1, 2, 3, 4, 6, 7, 8, 9, -1, 12, 13, 14, -1, -1, -1, -1,  //
                         -1, 6, 7, 8, 10, 11, 12, 13, -1, -1, -1, -1, 0, 1, 2, 3),
        _mm256_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1,  //
                         10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1),
        _mm256_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1, 100, 1, 100, 1, 100, 1, 100, 1),
        _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 0, 0),
        // Column 32 a capital, 33 a small letter (or a blank, looked at apart), 34 and 35
        // blanks, 36 a digit, 37 and 38 blanks, 39 a digit, 40 and 41 blanks, 42 a digit.
        _mm_setr_epi8('A', 'a', ' ', ' ', '0', ' ', ' ', '0', ' ', ' ', '0', 0, 0, 0, 0, 0),
        _mm_setr_epi8('Z', 'z', ' ', ' ', '9', ' ', ' ', '9', ' ', ' ', '9', -1, -1, -1, -1, -1),
        _mm_setr_epi8(-1, -1, -1, -1, 4, -1, -1, -1, 7, -1, -1, -1, 10, -1, -1, -1),
    };
    opaque(k.blank, k.minus, k.point, k.zero, k.nine, k.lf, k.cr, k.gather, k.tens, k.hundreds);
    opaque(k.tenThousands, k.columnsLeast, k.columnsGreatest, k.columnFields);
    return k;
}

__attribute__((target("avx2"))) inline uint32_t bytesEqualWide(__m256i v, __m256i c) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, c)));
}

// threeDigitMantissas of the digit values of the 32 columns: gathered by a byte shuffle, then
// digits to pairs, pairs to the whole and the decimals, those to one number.
__attribute__((target("avx2"))) inline __m128i threeDigitMantissasWide(__m256i values,
                                                                       const WideAtomConstants& k) {
    const __m256i parts = _mm256_madd_epi16(
        _mm256_maddubs_epi16(_mm256_shuffle_epi8(values, k.gather), k.tens), k.hundreds);
    // (whole, decimals) of the first field, the second's whole; of the third field, the second's
    // decimals in the last lane.
    const __m128i first = _mm256_castsi256_si128(parts), third = _mm256_extracti128_si256(parts, 1);
    const __m128i fields = _mm_packs_epi32(_mm_blend_epi32(first, third, 8), third);
    return _mm_madd_epi16(fields, k.tenThousands);
}

static_assert(sizeof(AtomColumns) == 16 && offsetof(AtomColumns, massDiff) == 4 &&
              offsetof(AtomColumns, chargeCode) == 8 && offsetof(AtomColumns, parity) == 12);

// usualColumns of the line at p, whose coordinates were read in the usual layout (so column 31
// is a blank): the bytes of columns 32 to 47 against their least and greatest bytes at once,
// the numbers taken from them by a byte shuffle, and a's four words stored together.
__attribute__((target("avx2"))) inline bool usualColumnsWide(const char* p,
                                                             const WideAtomConstants& k,
                                                             AtomColumns& a) {
    const __m128i columns = load16(p + 31);
    const __m128i within =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(columns, k.columnsLeast), columns),
                      _mm_cmpeq_epi8(_mm_min_epu8(columns, k.columnsGreatest), columns));
    const __m128i blank = _mm_cmpeq_epi8(columns, _mm256_castsi256_si128(k.blank));
    if ((_mm_movemask_epi8(within) | (_mm_movemask_epi8(blank) & 2)) != 0xFFFF) return false;
    const __m128i numbers =
        _mm_shuffle_epi8(_mm_sub_epi8(columns, _mm256_castsi256_si128(k.zero)), k.columnFields);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&a),
                     _mm_insert_epi32(numbers, static_cast<int>(usualSymbolIndex(p + 31)), 0));
    return true;
}

// The line ends (CR and LF) among the 32 bytes at p, as bits.
__attribute__((target("avx2"))) inline uint32_t lineEnds32(const char* p, __m256i lf, __m256i cr) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(v, cr))));
}

// usualAtomColumns with the 32 columns of the coordinates classified at once.
__attribute__((target("avx2"))) inline bool usualAtomColumnsWide(const char* p,
                                                                 const WideAtomConstants& k,
                                                                 double (&xyz)[3], AtomColumns& a) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i offsets = _mm256_sub_epi8(v, k.zero);
    const __m256i digits = _mm256_cmpeq_epi8(_mm256_min_epu8(offsets, k.nine), offsets);
    const __m256i values = _mm256_and_si256(offsets, digits);
    const CoordinateColumns c{bytesEqualWide(v, k.blank), bytesEqualWide(v, k.minus),
                              bytesEqualWide(v, k.point),
                              static_cast<uint32_t>(_mm256_movemask_epi8(digits))};
    const auto threeDigits = [&]() __attribute__((target("avx2"))) {
        return threeDigitMantissasWide(values, k);
    };
    const auto fiveDigits = [&]() __attribute__((target("avx2"))) {
        return fiveDigitMantissas(_mm256_castsi256_si128(values),
                                  _mm256_extracti128_si256(values, 1));
    };
    return coordinatesOf(c, xyz, threeDigits, fiveDigits) && usualColumnsWide(p, k, a);
}

__attribute__((target("avx2"))) int usualAtomLinesWide(std::string_view text, int count,
                                                       double (*xyz)[3], AtomColumns* columns,
                                                       size_t& used) {
    const WideAtomConstants k = wideAtomConstants();
    const auto read = [&](const char* p, int i) __attribute__((target("avx2"))) {
        return usualAtomColumnsWide(p, k, xyz[i], columns[i]);
    };
    const auto bits32 = [&k](const char* q) __attribute__((target("avx2"))) {
        return lineEnds32(q, k.lf, k.cr);
    };
    const auto bits64 = [&](const char* q) __attribute__((target("avx2"))) {
        return bits32(q) | uint64_t{bits32(q + 32)} << 32;
    };
    return eachUsualAtomLine(text, count, used, read, bits32, bits64);
}

const bool kWideLines = __builtin_cpu_supports("avx2");
#endif

}  // namespace

VectorWidth WidestVectors() {
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
    if (kWideLines) return VectorWidth::Wide;
#endif
    return VectorWidth::Narrow;
}

int UsualAtomLines(std::string_view text, int count, double (*xyz)[3], AtomColumns* columns,
                   size_t& used, VectorWidth width) {
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
    if (width == VectorWidth::Wide && kWideLines)
        return usualAtomLinesWide(text, count, xyz, columns, used);
#endif
    (void)width;
    const auto read = [&](const char* p, int i) { return usualAtomColumns(p, xyz[i], columns[i]); };
    return eachUsualAtomLine(text, count, used, read, lineEndBits32, LineEndBits);
}

namespace {

#if defined(__SSE2__)
// Whether the first 12 columns of a line are those of a bond line in the usual layout, from their
// digits and blanks (bit k for column k + 1).
[[gnu::always_inline]] inline bool usualBondColumns(unsigned digit, unsigned blank) {
    // Columns 1 to 12: the fields' last columns digits, the blanks between the fields blanks,
    // the others either; the first field's middle column not a blank after a digit. Tested all
    // together: one branch for the usual line.
    digit &= 0xFFF;
    blank &= 0xFFF;
    constexpr unsigned kDigits = 1u << 2 | 1u << 5 | 1u << 8 | 1u << 11;
    constexpr unsigned kBlanks = 1u << 3 | 1u << 6 | 1u << 9 | 1u << 10;
    const unsigned odd = ((digit | blank) ^ 0xFFF) | ((digit & kDigits) ^ kDigits) |
                         ((blank & kBlanks) ^ kBlanks) | ((digit & 3) == 1);
    return odd == 0;
}

// The fields of a bond line in the usual layout into abt and stereo, and the line ends among the
// 32 bytes at p; false for another line.
[[gnu::always_inline]] inline bool usualBondFields(const char* p, int32_t (&abt)[3],
                                                   int32_t& stereo, uint32_t& ends) {
    const __m128i v = load16(p);
    const __m128i digits = digitBytes(v);
    if (!usualBondColumns(
            static_cast<unsigned>(_mm_movemask_epi8(digits)),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))))))
        return false;
    ends = lineEndBits32(p);
    // Digit values (the blanks 0) weighted in neighbouring pairs of columns: the first field's
    // hundreds and tens, its units, the second field, the third's tens; its units, the stereo.
    const __m128i zero = _mm_setzero_si128();
    const __m128i values = _mm_and_si128(_mm_sub_epi8(v, _mm_set1_epi8('0')), digits);
    alignas(16) int32_t w[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(w),
                    _mm_madd_epi16(_mm_unpacklo_epi8(values, zero),
                                   _mm_setr_epi16(100, 10, 1, 0, 10, 1, 0, 10)));
    _mm_store_si128(
        reinterpret_cast<__m128i*>(w + 4),
        _mm_madd_epi16(_mm_unpackhi_epi8(values, zero), _mm_setr_epi16(1, 0, 0, 1, 0, 0, 0, 0)));
    abt[0] = w[0] + w[1];
    abt[1] = w[2];
    abt[2] = w[3] + w[4];
    stereo = w[5];
    return true;
}
#else
bool usualBondFields(const char*, int32_t (&)[3], int32_t&, uint32_t&) { return false; }
#endif

// Each usual bond line in turn, at most count, each ended inside the text; fields(p, k, ends)
// reads the fields of bond line k at p as usualBondFields does. A usual bond line is 12 to 31
// characters long and ends with a lone LF.
template <typename Fields>
[[gnu::always_inline]] inline int eachUsualBondLine(std::string_view text, int count, size_t& used,
                                                    Fields fields) {
    uint32_t ends = 0;  // of the line whose fields were read last
    const auto read = [&](const char* p, int k) __attribute__((always_inline)) {
        return fields(p, k, ends);
    };
    const auto fits = [&](const char* p, size_t expected) __attribute__((always_inline)) {
        return expected - 12 < 32 - 12 && (ends & ((2u << expected) - 1)) == 1u << expected &&
               p[expected] == '\n';
    };
    const auto lengthOf = [&](const char* p) __attribute__((always_inline)) {
        const auto length = static_cast<size_t>(__builtin_ctzll(ends | 1ull << 63));
        return length - 12 < 32 - 12 && p[length] == '\n' ? length : kNotUsual;
    };
    return eachUsualLine(
        text, count, used, [](size_t) { return true; }, read, fits, lengthOf);
}

#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
// The constants of the wider bond lines, made once a block.
struct WideBondConstants {
    __m256i lf, cr;
    __m128i blank, zero, nine;
    // The digits of the four fields, each at the start of four bytes, and their weights.
    __m128i gather, weights, ones;
};

__attribute__((target("avx2"))) WideBondConstants wideBondConstants() {
    WideBondConstants k{
        _mm256_set1_epi8('\n'),
        _mm256_set1_epi8('\r'),
        _mm_set1_epi8(' '),
        _mm_set1_epi8('0'),
        _mm_set1_epi8(9),
        _mm_setr_epi8(0, 1, 2, -1, 4, 5, -1, -1, 7, 8, -1, -1, 11, -1, -1, -1),
        _mm_setr_epi8(100, 10, 1, 0, 10, 1, 0, 0, 10, 1, 0, 0, 1, 0, 0, 0),
        _mm_set1_epi16(1),
    };
    opaque(k.lf, k.cr, k.blank, k.zero, k.nine, k.gather, k.weights, k.ones);
    return k;
}

// The same with the fields gathered by a byte shuffle and weighted in two steps: hundreds and
// tens, units and tens, units; then one number a field.
__attribute__((target("avx2"))) inline bool usualBondFieldsWide(const char* p,
                                                                const WideBondConstants& k,
                                                                int32_t (&abt)[3], int32_t& stereo,
                                                                uint32_t& ends) {
    const __m128i v = load16(p);
    const __m128i offsets = _mm_sub_epi8(v, k.zero);
    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(offsets, k.nine), offsets);
    if (!usualBondColumns(static_cast<unsigned>(_mm_movemask_epi8(digits)),
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, k.blank)))))
        return false;
    ends = lineEnds32(p, k.lf, k.cr);
    const __m128i gathered = _mm_shuffle_epi8(_mm_and_si128(offsets, digits), k.gather);
    const __m128i fields = _mm_madd_epi16(_mm_maddubs_epi16(gathered, k.weights), k.ones);
    abt[0] = _mm_cvtsi128_si32(fields);
    abt[1] = _mm_extract_epi32(fields, 1);
    abt[2] = _mm_extract_epi32(fields, 2);
    stereo = _mm_extract_epi32(fields, 3);
    return true;
}

__attribute__((target("avx2"))) int usualBondLinesWide(std::string_view text, int count,
                                                       int32_t (*abt)[3], int32_t* stereo,
                                                       size_t& used) {
    const WideBondConstants k = wideBondConstants();
    const auto fields = [&](const char* p, int i, uint32_t& ends) __attribute__((target("avx2"))) {
        return usualBondFieldsWide(p, k, abt[i], stereo[i], ends);
    };
    return eachUsualBondLine(text, count, used, fields);
}
#endif

}  // namespace

int UsualBondLines(std::string_view text, int count, int32_t (*abt)[3], int32_t* stereo,
                   size_t& used, VectorWidth width) {
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
    if (width == VectorWidth::Wide && kWideLines)
        return usualBondLinesWide(text, count, abt, stereo, used);
#endif
    (void)width;
    const auto fields = [&](const char* p, int i, uint32_t& ends) {
        return usualBondFields(p, abt[i], stereo[i], ends);
    };
    return eachUsualBondLine(text, count, used, fields);
}

}  // namespace qel::Cstruct::scan
