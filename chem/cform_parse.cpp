/*
 * Turns formula text into parts. ScanNextFormPart reads one part at a time through a small
 * character state machine (PartScan), and symbolToAtNum matches its letters against upper-cased
 * element symbols. appendPart then stores the part if the byte fields can hold it. ScanMolFormula
 * runs that loop over the whole text and multiplies counts inside brackets, while ReadFromString
 * runs the same loop but ends at the first bracket. Case is ignored, reading ends at the first
 * part that fails (keeping those before it), and both readers finish with a repaint.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "chem/cdata.h"
#include "chem/cform.h"
#include "maker/math1.h"

namespace qel::Cform {

namespace {

enum CharClass { ccLetter, ccDigit, ccSeparator, ccTerminator, ccOther };

constexpr char kEndMarker = '\0';

CharClass classify(char c, bool pastEnd) {
    // Brackets end a part just as the end of the text does, so ScanMolFormula's own loop meets
    // them between parts.
    if (pastEnd || c == '(' || c == ')') return ccTerminator;
    if (c >= 'A' && c <= 'Z') return ccLetter;
    if (c >= '0' && c <= '9') return ccDigit;
    if (c == ' ' || c == ',' || c == '.') return ccSeparator;
    return ccOther;
}

// Long digit runs saturate instead of overflowing; anything above 255 is refused later anyway.
void addDigit(int32_t& value, char digit) {
    const int32_t d = digit - '0';
    // With value 214748364 and d 8, (2147483647 - 8) / 10 is 214748363, so the value becomes
    // INT32_MAX instead of wrapping.
    value = value > (INT32_MAX - d) / 10 ? INT32_MAX : value * 10 + d;
}

// The working values of one part while its characters are read.
struct PartScan {
    // 0 before anything, 1 in mass digits, 2 after mass digits and a separator, 3 in the symbol, 4
    // after the symbol and a separator, 5 in the count.
    int state = 0;
    char symbol[4] = {};
    int symbolLength = 0;  // may exceed 3; such a run is no symbol
    int32_t isotope = 0;
    int32_t count = 0;

    void appendLetter(char c) {
        if (symbolLength < 3) symbol[symbolLength] = c;
        ++symbolLength;
        state = 3;
    }
    void isotopeDigit(char c) { addDigit(isotope, c); }
    void countDigit(char c) {
        addDigit(count, c);
        state = 5;
    }
    // Feeds one character; false when the part ends before it.
    bool feed(CharClass cls, char c);
};

bool PartScan::feed(CharClass cls, char c) {
    // Characters of no class are skipped in every state.
    if (cls == ccOther) return true;
    switch (state) {
        case 0:
        case 1:
        case 2:
            // Letters run together into one symbol, so "CO" is compared as a single symbol, not as
            // C and O.
            if (cls == ccLetter) {
                appendLetter(c);
            } else if (cls == ccDigit) {
                // A second number before any symbol ends the part, which then has no symbol.
                if (state == 2) return false;
                isotopeDigit(c);
                state = 1;
            } else if (state == 1) {
                state = 2;
            }
            return true;
        case 3:
            if (cls == ccLetter) appendLetter(c);
            if (cls == ccDigit) countDigit(c);
            if (cls == ccSeparator) state = 4;
            return true;
        // After a separator a number is still the count ("C 12" reads as C12), while a letter
        // starts the next part.
        case 4:
            if (cls == ccDigit) countDigit(c);
            return cls != ccLetter;
        default:
            if (cls == ccDigit) countDigit(c);
            // Any non-digit ends the count and is left for the next call to read.
            return cls == ccDigit;
    }
}

// The atomic number of an upper-case symbol; "D" is hydrogen; 0 when none matches.
int32_t symbolToAtNum(const PartScan& p) {
    struct UpperSymbols {
        std::string sym[104];
        UpperSymbols() {
            for (int32_t z = 1; z <= 103; ++z) sym[z] = UpperCase(Cdata::CElemSymb(z));
        }
    };
    // Built once, on first use.
    static const UpperSymbols table;
    if (p.symbolLength < 1 || p.symbolLength > 3) return 0;
    const std::string_view sym(p.symbol, static_cast<size_t>(p.symbolLength));
    if (sym == "D") return 1;
    for (int32_t z = 1; z <= 103; ++z)
        if (table.sym[z] == sym) return z;
    return 0;
}

// The number behind a closing bracket; false when there is none, so that the bracket counts once.
bool scanMultiplier(const std::string& text, int32_t& pos, int32_t& value) {
    const int32_t start = pos;
    value = Math1::ScanDecimal(text, pos);
    return pos != start;
}

}  // namespace

bool TMolForm::ScanNextFormPart(const std::string& Text, int32_t& Pos, int32_t& AtomicNumber,
                                int32_t& MassNumber, int32_t& Count) const {
    PartScan part;
    const int64_t length = int64_t(Text.size());
    // p starts one before Pos because the loop advances first; on exit it is the character that
    // ended the part, which the next call reads again.
    int64_t p = int64_t(Pos) - 1;
    for (;;) {
        ++p;
        const bool pastEnd = p < 1 || p > length;
        char c = pastEnd ? kEndMarker : Text[size_t(p - 1)];
        // Folding to upper case makes symbols case-insensitive.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        const CharClass cls = classify(c, pastEnd);
        if (cls == ccTerminator || !part.feed(cls, c)) break;
    }
    Pos = p > INT32_MAX ? INT32_MAX : int32_t(p);
    AtomicNumber = symbolToAtNum(part);
    if (AtomicNumber == 0) return false;
    // For "13C2H" the isotope is 13, the symbol C and the count 2, and Pos is left on H.
    if (part.isotope != 0)
        MassNumber = part.isotope;
    else if (part.symbolLength == 1 && part.symbol[0] == 'D')
        MassNumber = 2;
    else
        MassNumber = Cdata::IntAtWeight(AtomicNumber);
    // No count digits, or an explicit 0, gives a count of 1.
    Count = part.count != 0 ? part.count : 1;
    return true;
}

bool TMolForm::appendPart(int32_t AtomicNumber, int32_t MassNumber, int64_t Count) {
    const int32_t n = FParts.NumAtoms;
    if (n < 0 || n >= MaxFormParts) return false;
    // Count is 64-bit because a saturated count times a multiplier, at most (2^31 - 1)^2, still
    // fits, so this check sees the true product.
    if (MassNumber < 0 || MassNumber > 255 || Count < 0 || Count > 255) return false;
    FParts.NumAtoms = n + 1;
    FParts.AtNum[n + 1] = uint8_t(AtomicNumber);
    FParts.AtWgt[n + 1] = uint8_t(MassNumber);
    FParts.AtCnt[n + 1] = uint8_t(Count);
    return true;
}

void TMolForm::ScanMolFormula(const std::string& Text) {
    const int64_t length = int64_t(Text.size());
    int32_t multiplier = 1;
    int32_t pos = 1;
    bool ok = true;
    FParts.NumAtoms = 0;
    while (ok && pos <= length) {
        const char c = Text[size_t(pos - 1)];
        if (c == '(') {
            // Brackets do not nest: the first ")" behind this one gives the multiplier.
            const size_t close = Text.find(')', size_t(pos));
            // Without a ")" the multiplier stays as it was.
            if (close != std::string::npos) {
                int32_t after = int32_t(close) + 2;
                int32_t value = 0;
                multiplier = scanMultiplier(Text, after, value) ? value : 1;
            }
            ++pos;
        } else if (c == ')') {
            multiplier = 1;
            ++pos;
            // These digits were already used as the multiplier at "(", so they are skipped.
            Math1::ScanDecimal(Text, pos);
        } else {
            int32_t atnum = 0, mass = 0, count = 0;
            ok = ScanNextFormPart(Text, pos, atnum, mass, count) &&
                 appendPart(atnum, mass, int64_t(count) * multiplier);
        }
    }
    repaint();
}

void TMolForm::ReadFromString(const std::string& Text) {
    FParts.NumAtoms = 0;
    int32_t pos = 1;
    int32_t atnum = 0, mass = 0, count = 0;
    // A bracket ends the part, and the next call starts on it and finds no symbol, so reading ends
    // at the first bracket.
    while (ScanNextFormPart(Text, pos, atnum, mass, count) && appendPart(atnum, mass, count)) {
    }
    repaint();
}

void TMolForm::SetMolFormula(const std::string& Text) {
    // Stored before parsing, because the repaint at the end of ScanMolFormula draws FFormulaText
    // when ShowAsText is set.
    FFormulaText = Text;
    FParts.NumAtoms = 0;
    ScanMolFormula(Text);
}

}  // namespace qel::Cform
