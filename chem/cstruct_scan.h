#pragma once
// Internal to the structure readers: a cursor over the lines of a text reader with the typed
// reads of a text file (numbers skip blanks and line ends, characters stay within their line),
// and the field rules of atom, bond and counts lines.

#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chem/cstruct.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"

// Hidden from the library's exports: calls among the readers' helpers stay direct, without the
// indirection of exported symbols.
namespace qel::Cstruct {
#pragma GCC visibility push(hidden)
namespace scan {

// The line ends (CR and LF) among the 64 bytes at p, as bits.
inline uint64_t LineEndBits(const char* p) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const auto ends = [&](int k) -> uint64_t {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    };
    return ends(0) | ends(1) << 16 | ends(2) << 32 | ends(3) << 48;
#else
    uint64_t bits = 0;
    for (int k = 0; k < 64; ++k) bits |= uint64_t{p[k] == '\n' || p[k] == '\r'} << k;
    return bits;
#endif
}

// The line ends of a text, searched 64 bytes at a time from the offsets asked for, which only
// grow; a line end must follow every offset asked for, and the text is read up to 64 bytes past
// it (the text reader's buffer has that room).
class LineEnds {
  public:
    size_t Next(const char* text, size_t from) {
        for (;;) {
            const size_t offset = from - block_;
            if (offset < 64) {
                if (const uint64_t rest = bits_ >> offset)
                    return from + static_cast<size_t>(__builtin_ctzll(rest));
                from = block_ + 64;
            }
            block_ = from;
            bits_ = LineEndBits(text + from);
        }
    }

  private:
    size_t block_ = SIZE_MAX / 2;  // no block searched yet
    uint64_t bits_ = 0;
};

// Lines are cut at MaxLineLength characters and one reader call consumes at most
// MaxRecordBytes; beyond either the cursor reports the overflow and, past the record bound, no
// further line, so a reader of bad input ends in bounded time and memory. Lines are views into
// the text reader's buffer: a line read stays valid until the cursor reads the next one. The
// usual line is cut here from the reader's buffered lines, a block of 64 bytes searched at once;
// what the reader has taken is handed back to it before anything else is asked of it.
class TextCursor {
  public:
    explicit TextCursor(TTextReader& f) : f_(f) {}
    ~TextCursor() { handBack(); }
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;

    // The rest of the current line (or the next whole line); moves past its end.
    bool ReadLine(std::string_view& line) {
        if (!PeekLine(line)) return false;
        have_ = false;
        return true;
    }
    void SkipLine() {
        if (ensureLine()) have_ = false;
    }
    // Blanks, tabs and line ends are skipped, then the longest number there is read. False,
    // with the value 0 and nothing consumed beyond the blanks, when no number starts there.
    bool ReadInt(int32_t& value);
    bool ReadReal(double& value);
    // One character; a line end reads as '\n'. False at the end.
    bool ReadChar(char& c);
    bool Eof();
    // The rest of the current line (or the next whole line) without consuming it; false at the
    // end. SkipLine consumes it.
    bool PeekLine(std::string_view& line) {
        if (!ensureLine()) {
            line = {};
            return false;
        }
        line = std::string_view(line_.data() + pos_, line_.size() - pos_);
        return true;
    }
    // For a reader of blocks that cuts the usual lines itself: the buffered text from the next
    // line on (empty when a line is held, none is buffered whole or the record bound is near).
    // The reader may take lines that end with a lone LF inside it; Take moves past them as
    // ReadLine would have, bytes counting their line ends.
    std::string_view Ahead() {
        if (have_ || consumed_ >= MaxRecordBytes) return {};
        if (at_ == lines_.size() && !nextLines()) return {};
        // A line taken wholly inside stays below the record bound, as cutLine requires.
        const auto room = static_cast<size_t>(MaxRecordBytes - consumed_ - 1);
        return lines_.substr(at_, room);
    }
    void Take(size_t bytes, int64_t lines) {
        at_ += bytes;
        taken_ += lines;
        consumed_ += static_cast<int64_t>(bytes);
    }
    // Why reading had to stop short, "" when it did not.
    const std::string& Overflow() const { return overflow_; }

  private:
    bool ensureLine() { return have_ || cutLine(); }
    // The next line, cut from the buffered lines when it is the usual one. Kept out of line: the
    // calls that find a line held stay small enough to be inlined.
    [[gnu::noinline]] bool cutLine() {
        if (consumed_ >= MaxRecordBytes) return false;
        if (at_ == lines_.size() && !nextLines()) return readLine();
        const size_t stop = ends_.Next(lines_.data(), at_);
        const size_t n = stop - at_;
        // The line and its end, as the reader counts them; a line at a bound is the reader's.
        if (static_cast<int64_t>(n + 1) >= MaxRecordBytes - consumed_) return readLine();
        line_ = lines_.substr(at_, n);
        at_ = stop + 1 +
              (lines_[stop] == '\r' && stop + 1 < lines_.size() && lines_[stop + 1] == '\n');
        ++taken_;
        consumed_ += static_cast<int64_t>(n + 1);
        pos_ = 0;
        have_ = true;
        return true;
    }
    // Hands what was taken back to the reader; the next lines come from it.
    void handBack() {
        f_.Consume(at_, taken_);
        lines_ = {};
        at_ = 0;
        taken_ = 0;
    }
    bool nextLines() {
        handBack();
        lines_ = f_.BufferedLines();
        ends_ = LineEnds();
        return !lines_.empty();
    }
    // The next line through the reader itself: an unusual one, or none is buffered whole.
    bool readLine() {
        handBack();
        const int64_t left = MaxRecordBytes - consumed_;
        const size_t used = f_.ReadLine(line_, MaxLineLength + 1, static_cast<size_t>(left));
        if (used == 0 || line_.size() > MaxLineLength || static_cast<int64_t>(used) >= left)
            return takeUnusualLine(used);
        consumed_ += static_cast<int64_t>(used);
        pos_ = 0;
        have_ = true;
        return true;
    }
    // The line just read when it ended the text, was too long or reached the record bound.
    bool takeUnusualLine(size_t used);
    bool skipSpace();

    TTextReader& f_;
    int64_t consumed_ = 0;
    std::string overflow_;
    std::string_view line_;
    size_t pos_ = 0;
    bool have_ = false;
    // Buffered lines of the reader, taken up to at_ (taken_ lines), and their line ends.
    std::string_view lines_;
    size_t at_ = 0;
    int64_t taken_ = 0;
    LineEnds ends_;
};

// Blank-separated fields of one line; numbers are the longest that start at the position, so
// numbers that touch each other are still told apart. Missing fields read as 0.
class LineFields {
  public:
    explicit LineFields(std::string_view line, size_t pos = 0) : line_(line), pos_(pos) {}
    int32_t Int() {
        int32_t v = 0;
        skipBlanks();
        pos_ += ScanIntPrefix(line_.substr(pos_), v);
        return v;
    }
    double Real() {
        double v = 0;
        skipBlanks();
        pos_ += ScanRealPrefix(line_.substr(pos_), v);
        return v;
    }
    std::string_view Chars(size_t n) {
        const std::string_view s = line_.substr(pos_, n);
        pos_ += s.size();
        return s;
    }

  private:
    void skipBlanks() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    }
    std::string_view line_;
    size_t pos_ = 0;
};

// Field conversions of fixed-column records: leading and trailing blanks allowed; a blank,
// empty or malformed field gives 0.
int32_t IntField(std::string_view line, int firstCol, int width);
// IntField of a three-column field; the usual blank, blank, digit is taken in place (atom
// parity and bond stereo are read from every line).
inline int32_t IntField3(std::string_view line, int firstCol) {
    const size_t p = static_cast<size_t>(firstCol) - 1;
    if (line.size() >= p + 3 && line[p] == ' ' && line[p + 1] == ' ' &&
        static_cast<unsigned>(line[p + 2] - '0') < 10)
        return line[p + 2] - '0';
    return IntField(line, firstCol, 3);
}
double RealField(std::string_view line, int firstCol, int width);
// The field of the columns, 1-based, cut at the end of the line.
std::string_view Columns(std::string_view line, int firstCol, int width);

// The vector width of the block readers: the widest the processor has (Wide: 32 bytes, where
// x86-64 has them), unless a test asks for the narrower; both read alike.
enum class VectorWidth { Narrow, Wide };
VectorWidth WidestVectors();

// The coordinates of an atom line as the columns of the usual layout hold them ("%10.4f" three
// times, then a blank): true when every field is blanks, an optional minus, digits, a point and
// digits, exactly filling its columns, so the blank-separated reading gives the same values.
// Anything else is left to LineFields.
bool FixedCoordinates(std::string_view line, double (&xyz)[3]);
// The same, with the division of the usual "%10.4f" fields left to the caller, who can make
// them all at once: scaled tells that xyz holds the values times 10^4 (whole numbers, exactly),
// which Unscale turns into what FixedCoordinates gives.
bool FixedCoordinatesScaled(std::string_view line, double (&xyz)[3], bool& scaled);
// Divides each value, a whole number below 10^9 in magnitude as the usual fields hold, by 10^4,
// correctly rounded as one division each.
void Unscale(double* values, size_t count, VectorWidth width = WidestVectors());
// The symbol, mass difference and charge code of an atom line in the usual layout (the blank
// and two characters of the symbol from column 31, then one-digit numbers in columns 36 and
// 39), as LineFields reads them from column 31; false for anything else.
bool FixedAtomFields(std::string_view line, std::string_view& symbol, int32_t& massDiff,
                     int32_t& chargeCode);
// The columns after the coordinates of an atom line in the usual layout: a blank, a symbol of a
// capital and a small letter or a blank, a blank, then one-digit mass difference, charge code and
// parity fields ("  d" each from column 34). What FixedAtomFields and IntField3(line, 40) read
// from such a line; false for anything else. symbolIndex numbers the possible symbols densely
// (below kSymbolIndices) for a table lookup, and gives the symbol back. Made without setting a
// member, four words that the block readers store at once: blocks of them are filled line by
// line.
struct AtomColumns {
    uint32_t symbolIndex;
    int32_t massDiff, chargeCode, parity;
    std::string_view Symbol() const;
};
constexpr unsigned kSymbolIndices = 26 * 27;
inline unsigned SymbolIndex(char capital, char second) {
    return static_cast<unsigned>(capital - 'A') * 27 +
           (second == ' ' ? 0 : static_cast<unsigned>(second - 'a') + 1);
}
bool UsualAtomColumns(std::string_view line, AtomColumns& a);
// The three numbers of a bond line in the usual layout (three-column fields of blanks and
// digits, not followed by a digit); false for anything else.
bool FixedBond(std::string_view line, int32_t (&abt)[3]);

// The atom lines in the usual layout at the start of text, each ended by a lone LF and 42 to 79
// characters long, at most count and none that starts within 80 bytes of the text's end: for
// each, its coordinates into xyz as FixedCoordinatesScaled gives them when it scales (times
// 10^4) and its columns as UsualAtomColumns. The lines taken; used: the bytes they take with
// their line ends. Both block readers classify each line's columns, then look whether it ends
// where the line before it did or else find its end, and read up to 64 bytes past the text's end
// (the text reader's buffer has that room).
int UsualAtomLines(std::string_view text, int count, double (*xyz)[3], AtomColumns* columns,
                   size_t& used, VectorWidth width = WidestVectors());
// The bond lines in the usual layout at the start of text, each ended by a lone LF inside it:
// three-column fields of blanks and digits as FixedBond takes them, then a stereo field of two
// blanks and a digit, at most 31 characters in all; at most count. For each, its numbers into
// abt and stereo (what FixedBond and IntField3(line, 10) give). The lines taken; used: the bytes
// they take with their line ends.
int UsualBondLines(std::string_view text, int count, int32_t (*abt)[3], int32_t* stereo,
                   size_t& used, VectorWidth width = WidestVectors());

// A line as a message quotes it: in single quotes, at most its first 60 characters (then
// "..."), control and non-ASCII bytes shown as "?".
std::string Quote(std::string_view line);

}  // namespace scan
#pragma GCC visibility pop
}  // namespace qel::Cstruct
