// Reading formulas in the standard notation, refusing whatever it does not cover.
#include <cctype>
#include <map>
#include <utility>
#include <vector>

#include "chem/cdata.h"
#include "chem/notation.h"

namespace qel::Notation {

namespace {

// Limit for counts, mass numbers and multiplied or merged counts; it matches the uint8_t fields of
// TFormulaRec that merge fills.
constexpr int32_t kMaxCount = 255;
// Limit for the size of a written charge, so a net charge stays within -127..127.
constexpr int32_t kMaxCharge = 127;
// bracketGroup refuses a '(' opened at this depth, so at most 16 levels of parentheses are read.
constexpr int kMaxDepth = 16;

// The cast keeps std::isdigit defined for chars with the high bit set.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
// ASCII letters only, so symbols are matched without locale.
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

struct Failure {
    size_t pos;  // 0-based
    std::string what;
};

// Digits from pos as a number 1..limit without a leading zero; false, with pos moved back to the
// first digit, for any other.
bool readNumber(const std::string& t, size_t& pos, int32_t limit, int32_t& value) {
    // Precondition: t[pos] is a digit, since t[start] is read unchecked; every caller checks this
    // first.
    const size_t start = pos;
    int64_t v = 0;
    while (pos < t.size() && isDigit(t[pos]) && v <= limit) v = v * 10 + (t[pos++] - '0');
    if (t[start] == '0' || v > limit) {
        pos = start;
        return false;
    }
    value = int32_t(v);
    return true;
}

std::string numberRule(const std::string& what, int32_t limit) {
    return what + " must be 1.." + std::to_string(limit) + " without a leading zero";
}

// Element and mass number from pos: "C", "Cl", "D" or "[13C]"; why says what is wrong at the
// pos it leaves when it fails.
bool readElement(const std::string& t, size_t& pos, int32_t& atNum, int32_t& mass,
                 std::string& why) {
    // Kept so that an unknown nuclide is reported at the '[' or symbol where the element began.
    const size_t start = pos;
    auto refuse = [&](size_t at, std::string what) {
        pos = at;
        why = std::move(what);
        return false;
    };
    const bool bracket = pos < t.size() && t[pos] == '[';
    int32_t isotope = 0;
    // The pre-increment steps past '[', so the error points at the character after it.
    if (bracket && (++pos >= t.size() || !isDigit(t[pos])))
        return refuse(pos, "a mass number must follow '['");
    if (bracket && !readNumber(t, pos, kMaxCount, isotope))
        return refuse(pos, numberRule("a mass number", kMaxCount));
    const size_t symbolStart = pos;
    if (pos >= t.size() || !isUpper(t[pos]))
        return refuse(pos, "an element symbol must start here");
    ++pos;
    while (pos < t.size() && isLower(t[pos])) ++pos;
    const std::string symbol = t.substr(symbolStart, pos - symbolStart);
    // A bare D reads as hydrogen; inside brackets the symbol goes to the element table like any
    // other.
    atNum = symbol == "D" && !bracket ? 1 : Cdata::AtomicNumber(symbol);
    if (atNum == 0) return refuse(symbolStart, "no element " + symbol);
    // D always weighs 2; a bracket gives its mass number; a plain symbol takes the element's
    // nominal mass, so "[13C]" gives 6/13 and "C" gives 6 with carbon's nominal mass.
    mass = symbol == "D" ? 2 : isotope != 0 ? isotope : Cdata::IntAtWeight(atNum);
    if (bracket && (pos >= t.size() || t[pos] != ']'))
        return refuse(pos, "']' must close the isotope");
    pos += bracket ? 1 : 0;
    // The nominal mass can also exceed 255; NuclideMass 0 marks a nuclide the table lacks.
    if (mass > kMaxCount || NuclideMass(atNum, mass) == 0.0)
        return refuse(start, "no nuclide " + std::to_string(mass) + symbol);
    return true;
}

struct Parsed {
    int32_t atNum, mass;
    // 64 bits so that multiplying by a group count (at most 255 * 255) cannot overflow before the
    // limit check.
    int64_t count;
    // 0-based start of the element, used for errors found later while multiplying or merging.
    size_t pos;
};

// Recursive descent; the first failure stops the reading and is kept with its position.
class Parser {
  public:
    explicit Parser(const std::string& text) : t_(text) {}

    TParsedFormula Run() {
        TParsedFormula r;
        std::vector<Parsed> parts;
        skipBlanks();
        bool ok = group(0, parts) && (!parts.empty() || fail("no formula here"));
        // group skips blanks after each part, so a blank just before pos_ means a blank divided
        // formula and charge, which permits "Fe 2+".
        const bool blank = pos_ > 0 && t_[pos_ - 1] == ' ';
        if (ok && pos_ < t_.size()) ok = charge(blank, r.Charge);
        skipBlanks();
        ok = ok && (pos_ == t_.size() || fail("the charge must end the formula"));
        // Merging runs only after the whole text is read, so a syntax error is reported before a
        // count or nuclide-limit error.
        ok = ok && merge(parts, r.Formula);
        if (ok) {
            r.Ok = true;
            return r;
        }
        // A fresh result, so a refused text returns no partial formula or charge.
        TParsedFormula refused;
        refused.ErrorPos = failure_.pos + 1;
        refused.Error = failure_.what;
        return refused;
    }

  private:
    bool fail(const std::string& what) { return failAt(pos_, what); }
    bool failAt(size_t pos, const std::string& what) {
        failure_ = Failure{pos, what};
        return false;
    }
    void skipBlanks() {
        while (pos_ < t_.size() && t_[pos_] == ' ') ++pos_;
    }
    bool at(char c) const { return pos_ < t_.size() && t_[pos_] == c; }
    bool atDigit() const { return pos_ < t_.size() && isDigit(t_[pos_]); }

    // A count directly behind an element or a bracket; 1 when none.
    bool count(int32_t& n) {
        n = 1;
        if (!atDigit()) return true;
        // A leading zero fails here, so "C0H4" is refused at the '0'.
        return readNumber(t_, pos_, kMaxCount, n) || fail(numberRule("a count", kMaxCount));
    }

    bool bracketGroup(int depth, std::vector<Parsed>& parts) {
        const size_t start = pos_++;
        if (depth == kMaxDepth) return failAt(start, "parentheses nested too deep");
        std::vector<Parsed> inner;
        if (!group(depth + 1, inner)) return false;
        if (pos_ < t_.size() && !at(')'))
            return fail("cannot read '" + t_.substr(pos_, 1) + "' here");
        // The group reached the end of the text.
        if (!at(')')) return failAt(start, "'(' without ')'");
        if (inner.empty()) return failAt(start, "nothing between the parentheses");
        ++pos_;
        int32_t times = 1;
        if (!count(times)) return false;
        // "(CH3)2" makes C 1*2 = 2 and H 3*2 = 6; each part is checked alone here, and merge
        // checks the sums.
        for (Parsed& p : inner)
            if ((p.count *= times) > kMaxCount)
                return failAt(p.pos, "more than 255 atoms of one nuclide");
        // Inner parts stay unmerged until merge.
        parts.insert(parts.end(), inner.begin(), inner.end());
        return true;
    }

    // Elements and bracketed groups up to a ')', a charge or the end.
    bool group(int depth, std::vector<Parsed>& parts) {
        while (pos_ < t_.size()) {
            if (at('(')) {
                if (!bracketGroup(depth, parts)) return false;
            } else if (at(')')) {
                // At depth 0 a ')' has no partner; inside a group it is left for bracketGroup to
                // consume.
                return depth > 0 || fail("')' without '('");
            } else if (isUpper(t_[pos_]) || at('[')) {
                Parsed p{0, 0, 0, pos_};
                std::string why;
                int32_t n = 1;
                // readElement has moved pos_ to the faulty character, so fail reports there.
                if (!readElement(t_, pos_, p.atNum, p.mass, why)) return fail(why);
                if (!count(n)) return false;
                p.count = n;
                parts.push_back(p);
            } else {
                // Any other character (a sign, a digit after a blank, something unknown) ends the
                // formula for Run to read as a charge.
                return true;
            }
            skipBlanks();
        }
        return true;
    }

    // "+", "-", "+2", "-3", or after a blank also "2+", "3-".
    bool charge(bool afterBlank, int32_t& charge) {
        int32_t size = 1;
        const size_t start = pos_;
        if (at('+') || at('-')) {
            const int sign = t_[pos_++] == '+' ? 1 : -1;
            // A sign with no digits after it is a charge of one: "+" gives +1, "-3" gives -3.
            if (atDigit() && !chargeSize(size)) return false;
            charge = sign * size;
            return true;
        }
        if (!atDigit()) return fail("cannot read '" + t_.substr(pos_, 1) + "' here");
        if (!afterBlank) return fail("a count must follow an element or ')'");
        if (!chargeSize(size)) return false;
        // The error points at the number's first digit.
        if (!at('+') && !at('-')) return failAt(start, "a charge needs its sign");
        charge = t_[pos_++] == '+' ? size : -size;
        return true;
    }

    bool chargeSize(int32_t& size) {
        const size_t start = pos_;
        if (!readNumber(t_, pos_, kMaxCharge, size))
            return fail(numberRule("a charge", kMaxCharge));
        // "+1" is refused so that each charge has one written form.
        return size != 1 || failAt(start, "a charge of one is written + or - alone");
    }

    bool merge(const std::vector<Parsed>& parts, Cform::TFormulaRec& out) {
        std::map<std::pair<int32_t, int32_t>, int64_t> counts;
        for (const Parsed& p : parts) {
            // operator[] inserts 0 for a new nuclide, and a read count is at least 1, so c == 0
            // means first sight; the map's size then counts the 21st nuclide.
            int64_t& c = counts[{p.atNum, p.mass}];
            if (c == 0 && int32_t(counts.size()) > Cform::MaxFormParts)
                return failAt(p.pos, "more than 20 different nuclides");
            c += p.count;
            // Sums are checked too: "C200C100" fails at the second C with 300.
            if (c > kMaxCount) return failAt(p.pos, "more than 255 atoms of one nuclide");
        }
        Cform::TFormulaRec rec;
        for (const auto& [nuclide, n] : counts) {
            // Pre-increment fills the record from index 1.
            const int32_t i = ++rec.NumAtoms;
            rec.AtNum[i] = uint8_t(nuclide.first);
            rec.AtWgt[i] = uint8_t(nuclide.second);
            rec.AtCnt[i] = uint8_t(n);
        }
        out = InHillOrder(rec);
        return true;
    }

    // A reference: the text must outlive the Parser, which ParseFormula ensures by running it
    // within one expression.
    const std::string& t_;
    size_t pos_ = 0;
    Failure failure_{0, {}};
};

}  // namespace

bool ReadElement(const std::string& Text, size_t& Pos, int32_t& AtNum, int32_t& MassNumber) {
    std::string why;
    // The reason is dropped; on failure Pos stays where readElement put it, at the element's start
    // for an unknown nuclide.
    return readElement(Text, Pos, AtNum, MassNumber, why);
}

TParsedFormula ParseFormula(const std::string& Text) { return Parser(Text).Run(); }

}  // namespace qel::Notation
