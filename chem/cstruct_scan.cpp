// Lines and typed reads for the structure readers.
#include "chem/cstruct_scan.h"

#include <algorithm>
#include <bit>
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

// The three coordinates of a line as "%10.4f%10.4f%10.4f " writes them, every column classified
// at once: each field is blanks, an optional minus, at least one digit, the point in its sixth
// column and four digits, and a blank follows it. The values times 10^4 (what fixedReal gives
// for such fields before its division), without a branch per character or per sign; false for
// anything else.
[[gnu::always_inline]] inline bool coordinatesAtOnce(const char* line, double (&xyz)[3]) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 16));
    const __m128i digitsLo = digitBytes(lo), digitsHi = digitBytes(hi);
    const uint32_t blank = bytesEqual(lo, hi, ' '), minus = bytesEqual(lo, hi, '-');
    const uint32_t point = bytesEqual(lo, hi, '.') & 0x7FFFFFFF, digit = bits(digitsLo, digitsHi);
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
    const __m128i zeros = _mm_set1_epi8('0');
    const __m128i valuesLo = _mm_and_si128(_mm_sub_epi8(lo, zeros), digitsLo);
    const __m128i valuesHi = _mm_and_si128(_mm_sub_epi8(hi, zeros), digitsHi);
    // Digits in the first two columns of a field (values of 1000 and more) are rare.
    constexpr uint32_t kLeading = 0x3u | 0x3u << 10 | 0x3u << 20;
    const __m128i whole = (digit & kLeading) == 0 ? threeDigitMantissas(valuesLo, valuesHi)
                                                  : fiveDigitMantissas(valuesLo, valuesHi);
    // The sign bits: bit 10a of any is set when field a has a minus.
    const uint32_t any = sign | sign >> 1 | sign >> 2 | sign >> 3;
    const auto signBit = [any](int a) {
        return static_cast<long long>(static_cast<uint64_t>(any >> 10 * a & 1) << 63);
    };
    const __m128d signsXY = _mm_castsi128_pd(_mm_set_epi64x(signBit(1), signBit(0)));
    const __m128d signZ = _mm_castsi128_pd(_mm_set_epi64x(0, signBit(2)));
    _mm_storeu_pd(xyz, _mm_or_pd(_mm_cvtepi32_pd(whole), signsXY));
    _mm_store_sd(xyz + 2, _mm_or_pd(_mm_cvtepi32_pd(_mm_srli_si128(whole, 8)), signZ));
    return true;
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

std::string Quote(std::string_view line) {
    constexpr size_t kShown = 60;
    std::string q = "'";
    for (const char c : line.substr(0, kShown)) {
        const auto u = static_cast<unsigned char>(c);
        q += u >= 0x20 && u < 0x7f ? c : '?';
    }
    return q + (line.size() > kShown ? "...'" : "'");
}

std::string_view Columns(std::string_view line, int firstCol, int width) {
    const size_t from = static_cast<size_t>(firstCol - 1);
    if (from >= line.size()) return {};
    return line.substr(from, static_cast<size_t>(width));
}

int32_t IntField(std::string_view line, int firstCol, int width) {
    const std::string_view f = TrimBlanks(Columns(line, firstCol, width));
    int32_t v = 0;
    return ScanIntPrefix(f, v) == f.size() ? v : 0;
}

double RealField(std::string_view line, int firstCol, int width) {
    const std::string_view f = TrimBlanks(Columns(line, firstCol, width));
    double v = 0;
    return ScanRealPrefix(f, v) == f.size() ? v : 0;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Four divisions at once where the processor has the wider vectors.
__attribute__((target("avx"))) void unscaleWide(double* values, size_t count) {
    const __m256d unit = _mm256_set1_pd(1e4);
    size_t k = 0;
    for (; k + 4 <= count; k += 4)
        _mm256_storeu_pd(values + k, _mm256_div_pd(_mm256_loadu_pd(values + k), unit));
    for (; k < count; ++k) values[k] /= 1e4;
}

const bool kWideVectors = __builtin_cpu_supports("avx");
#endif

}  // namespace

void Unscale(double* values, size_t count) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (kWideVectors) return unscaleWide(values, count);
#endif
    size_t k = 0;
#if defined(__SSE2__)
    const __m128d unit = _mm_set1_pd(1e4);
    for (; k + 2 <= count; k += 2)
        _mm_storeu_pd(values + k, _mm_div_pd(_mm_loadu_pd(values + k), unit));
#endif
    for (; k < count; ++k) values[k] /= 1e4;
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
    const bool letters = (static_cast<unsigned char>(c[1] - 'A') < 26) &
                         ((c[2] == ' ') | (static_cast<unsigned char>(c[2] - 'a') < 26));
    if ((((w & mask) ^ blanks) | ((v & maskV) ^ blanksV)) != 0 || !(digits & letters)) return false;
    a.symbol = std::string_view(p + 31, 2 - static_cast<size_t>(c[2] == ' '));
    a.symbolIndex = SymbolIndex(c[1], c[2]);
    a.massDiff = c[5] - '0';
    a.chargeCode = c[8] - '0';
    a.parity = c[11] - '0';
    return true;
}

}  // namespace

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

size_t UsualAtomLine(const char* p, double (&xyz)[3], AtomColumns& a) {
#if defined(__SSE2__)
    // The coordinates' 32 columns hold no line end when they read; the end is searched after them.
    if (!coordinatesAtOnce(p, xyz)) return 0;
    const auto ends = [p](int at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))))));
    };
    const uint64_t after = ends(32) | ends(48) << 16 | ends(64) << 32 | uint64_t{1} << 48;
    const size_t length = 32 + static_cast<size_t>(__builtin_ctzll(after));
    if (length < 42 || length >= 80 || p[length] != '\n' || !usualColumns(p, a)) return 0;
    return length;
#else
    (void)p, (void)xyz, (void)a;
    return 0;
#endif
}

size_t UsualBondLine(const char* p, int32_t (&abt)[3], int32_t& stereo) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const auto equal = [](__m128i x, char c) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(c))));
    };
    const auto where = [&](char c) { return equal(v, c) | equal(next, c) << 16; };
    const __m128i digits = digitBytes(v);
    const unsigned ends = where('\n') | where('\r');
    const auto length = static_cast<size_t>(ends ? __builtin_ctz(ends) : 32);
    // Columns 1 to 12: the fields' last columns digits, the blanks between the fields blanks,
    // the others either; the first field's middle column not a blank after a digit.
    const unsigned digit = static_cast<unsigned>(_mm_movemask_epi8(digits)) & 0xFFF;
    const unsigned blank = where(' ') & 0xFFF;
    constexpr unsigned kDigits = 1u << 2 | 1u << 5 | 1u << 8 | 1u << 11;
    constexpr unsigned kBlanks = 1u << 3 | 1u << 6 | 1u << 9 | 1u << 10;
    if (length < 12 || length > 31 || p[length] != '\n' || (digit | blank) != 0xFFF ||
        (digit & kDigits) != kDigits || (blank & kBlanks) != kBlanks || (digit & 3) == 1)
        return 0;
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
    return length;
#else
    (void)p, (void)abt, (void)stereo;
    return 0;
#endif
}

bool TextCursor::takeUnusualLine(size_t used) {
    if (used == 0) return false;
    if (line_.size() > MaxLineLength) {
        line_ = line_.substr(0, MaxLineLength);
        if (overflow_.empty())
            overflow_ = "line longer than " + std::to_string(MaxLineLength) +
                        " characters: " + Quote(line_);
    }
    consumed_ += static_cast<int64_t>(used);
    if (consumed_ >= MaxRecordBytes && overflow_.empty())
        overflow_ = "record longer than " + std::to_string(MaxRecordBytes) + " bytes";
    pos_ = 0;
    have_ = true;
    return true;
}

// Moves to the next character that is not a blank or a line end; false at the end.
bool TextCursor::skipSpace() {
    for (;;) {
        if (!ensureLine()) return false;
        while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
        if (pos_ < line_.size()) return true;
        have_ = false;
    }
}

bool TextCursor::ReadInt(int32_t& value) {
    value = 0;
    if (!skipSpace()) return false;
    const size_t used = ScanIntPrefix(line_.substr(pos_), value);
    pos_ += used;
    return used > 0;
}

bool TextCursor::ReadReal(double& value) {
    value = 0;
    if (!skipSpace()) return false;
    const size_t used = ScanRealPrefix(line_.substr(pos_), value);
    pos_ += used;
    return used > 0;
}

bool TextCursor::ReadChar(char& c) {
    if (!ensureLine()) return false;
    if (pos_ < line_.size()) {
        c = line_[pos_++];
    } else {
        c = '\n';
        have_ = false;
    }
    return true;
}

bool TextCursor::Eof() {
    if (have_ && pos_ < line_.size()) return false;
    if (consumed_ >= MaxRecordBytes) return true;
    if (at_ < lines_.size()) return false;
    handBack();
    return f_.Eof();
}

}  // namespace qel::Cstruct::scan
