// Reading SMILES into a connection table: atoms, bonds, rings and branches in one pass over the
// text, then hydrogen counts and (on request) alternating bonds for the aromatic atoms.
#include <array>
#include <cstdlib>
#include <string>

#include "chem/cdata.h"
#include "chem/cstruct_entries.h"
#include "chem/smiles_internal.h"

namespace qel::Smiles {

using Cstruct::btAromatic;
using Cstruct::btDouble;
using Cstruct::btSingle;
using Cstruct::btTriple;
using Cstruct::CTElem;
using Cstruct::MaxAtoms;
using Cstruct::MaxConn;
using Cstruct::TCTab;

namespace {

// Ring digits index rings_ directly, so the largest number '%' can give (two digits, 99) sets its
// size.
constexpr int kMaxRingDigit = 99;
// Atom numbers start at 1, so 0 never names an atom; ringDigit overwrites this entry with the
// closing atom, using the slot recorded in OpenRing.
constexpr uint8_t kOpenRing = 0;  // neighbour order slot of a ring bond not yet closed

// Per-atom state while parsing, indexed by the atom's number (1..n_), kept apart from the CTElem
// entries that end up in the table.
struct AtomInfo {
    bool aromatic = false;
    bool bracket = false;
    int hCount = 0;  // stated by a bracket; organic atoms get theirs after the bonds
    Chirality mark = chNone;
    int position = 0;  // where the atom starts in the text
    // order holds MaxConn+1 entries; pushOrder drops any beyond that, so count never exceeds the
    // array.
    int count = 0;     // neighbour order: atoms and ImplicitH as the text gives them
    std::array<uint8_t, MaxConn + 1> order{};
};

// One per ring digit. slot is the index in the opening atom's neighbour order where the kOpenRing
// placeholder went, so the closure can take that position.
struct OpenRing {
    int atom = 0;  // 0: digit free
    char bond = 0;
    int position = 0;
    int slot = 0;
};

bool isBondSymbol(char c) {
    return c == '-' || c == '=' || c == '#' || c == '$' || c == ':' || c == '/' || c == '\\';
}

// Run reads the whole text and checks it. Build must follow only a successful Run, because it
// works on the atoms, bonds and AtomInfo that Run left behind.
class Parser {
  public:
    Parser(std::string_view text, Notes& notes) : s_(text), notes_(notes) {}

    ReadResult Run();
    ReadResult Build(TCTab& tab, const ReadOptions& options);
    void Keep(const TCTab& tab);

  private:
    // Positions are reported 1-based: a fault at character index 0 reports position 1.
    ReadResult fail(size_t at, std::string reason) {
        ReadResult r;
        r.position = static_cast<int>(at) + 1;
        r.reason = std::move(reason);
        return r;
    }
    // A space or tab ends the SMILES, so any text after it, such as a name, is never read.
    bool atEnd() const { return i_ >= s_.size() || s_[i_] == ' ' || s_[i_] == '\t'; }
    // Returns '\0' past the end, so lookahead tests for digits or symbols simply fail there.
    char peek(size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }

    ReadResult step();
    ReadResult addAtom(int atNum, size_t start);
    ReadResult organicAtom();
    ReadResult bracketAtom();
    ReadResult bracketChirality(AtomInfo& info);
    ReadResult ringDigit();
    ReadResult bond(int a, int b, char symbol, size_t at);
    int orderSum(int atom) const;
    bool kekulize();
    bool joinedElsewhere(int a, int b) const;
    void singleOutsideRings();
    bool pairUp(std::array<bool, MaxAtoms + 1>& needs, long& budget);
    int readNumber(int maxDigits);
    void pushOrder(int atom, uint8_t entry) {
        AtomInfo& info = info_[atom];
        if (info.count < static_cast<int>(info.order.size())) info.order[info.count++] = entry;
    }

    std::string_view s_;
    Notes& notes_;
    size_t i_ = 0;
    int n_ = 0;
    // The atom the next atom bonds to; 0 at the start and after '.', which makes the next atom
    // begin a new component.
    int prev_ = 0;
    // A bond symbol waiting for the next atom or ring digit to consume it; pendingAt_ keeps its
    // position for error reports.
    char pendingBond_ = 0;
    size_t pendingAt_ = 0;
    std::array<CTElem, MaxAtoms + 1> atoms_{};
    // organicAtom and bracketAtom write info_[n_ + 1] before addAtom refuses an atom past
    // MaxAtoms, so that write needs a slot.
    std::array<AtomInfo, MaxAtoms + 2> info_{};  // one spare for the atom over the limit
    std::array<OpenRing, kMaxRingDigit + 1> rings_{};
    // Stack of the atoms that were prev_ at each '(' (branchAt_ holds where each '(' stood); ')'
    // pops it to resume from that atom.
    std::array<int, MaxAtoms + 1> branches_{};
    int depth_ = 0;
    std::array<size_t, MaxAtoms + 1> branchAt_{};
};

// Each step consumes at least one character or fails. After the loop, leftovers are reported in
// this order: a dangling bond, an open branch, an open ring, then an empty text.
ReadResult Parser::Run() {
    while (!atEnd()) {
        ReadResult r = step();
        if (!r.reason.empty()) return r;
    }
    if (pendingBond_ != 0) return fail(pendingAt_, "bond symbol without a following atom");
    if (depth_ > 0) return fail(branchAt_[depth_ - 1], "branch not closed");
    for (const OpenRing& ring : rings_)
        if (ring.atom != 0) return fail(ring.position, "ring bond not closed");
    if (n_ == 0) return fail(i_, "no atoms");
    return {true, 0, {}};
}

ReadResult Parser::step() {
    const char c = peek();
    const size_t at = i_;
    if (isBondSymbol(c)) {
        // A bond symbol needs an atom before it and cannot follow another symbol; "C==C" fails at
        // the second '='.
        if (pendingBond_ != 0 || prev_ == 0) return fail(at, "bond symbol out of place");
        if (c == '$') return fail(at, "quadruple bonds are not supported");
        pendingBond_ = c;
        pendingAt_ = at;
        ++i_;
        return {};
    }
    if (c == '(') {
        if (prev_ == 0 || pendingBond_ != 0) return fail(at, "branch out of place");
        if (peek(1) == ')') return fail(at, "empty branch");
        branchAt_[depth_] = at;
        branches_[depth_++] = prev_;
        ++i_;
        return {};
    }
    if (c == ')') {
        if (depth_ == 0) return fail(at, "')' without '('");
        if (pendingBond_ != 0) return fail(pendingAt_, "bond symbol without a following atom");
        // In "CC(O)C" the last C bonds to the second C, the atom that was prev_ at '('.
        prev_ = branches_[--depth_];
        ++i_;
        return {};
    }
    if (c == '.') {
        // '.' is refused inside a branch, so "C(.C)" fails.
        if (prev_ == 0 || pendingBond_ != 0 || depth_ > 0) return fail(at, "'.' out of place");
        prev_ = 0;
        ++i_;
        return {};
    }
    // A bare digit is a single-digit ring number; '%' introduces a two-digit one.
    if ((c >= '0' && c <= '9') || c == '%') return ringDigit();
    if (c == '[') return bracketAtom();
    return organicAtom();
}

ReadResult Parser::organicAtom() {
    struct Organic {
        const char* symbol;
        int atNum;
        bool aromatic;
    };
    // Order matters: "Cl" and "Br" come before "C" and "B", otherwise "Cl" would be read as carbon
    // followed by an unexpected 'l'.
    static constexpr Organic kAtoms[] = {
        {"Cl", 17, false}, {"Br", 35, false}, {"B", 5, false},  {"C", 6, false},
        {"N", 7, false},   {"O", 8, false},   {"P", 15, false}, {"S", 16, false},
        {"F", 9, false},   {"I", 53, false},  {"b", 5, true},   {"c", 6, true},
        {"n", 7, true},    {"o", 8, true},    {"p", 15, true},  {"s", 16, true}};
    const size_t start = i_;
    for (const Organic& o : kAtoms) {
        if (!s_.substr(i_).starts_with(o.symbol)) continue;
        i_ += std::char_traits<char>::length(o.symbol);
        // The slot is reset before addAtom, because bond() reads the new atom's aromatic flag to
        // choose the bond type.
        info_[n_ + 1] = AtomInfo{};
        info_[n_ + 1].aromatic = o.aromatic;
        return addAtom(o.atNum, start);
    }
    if (peek() == '*') return fail(start, "wildcard atoms are not supported");
    return fail(start, std::string("unexpected character '") + peek() + "'");
}

// Reads up to maxDigits decimal digits; -1 when there is none.
int Parser::readNumber(int maxDigits) {
    int value = -1;
    for (int d = 0; d < maxDigits && peek() >= '0' && peek() <= '9'; ++d) {
        // For "123" with maxDigits 2 this yields 1, then 12, and leaves '3' unread.
        value = (value < 0 ? 0 : value * 10) + (peek() - '0');
        ++i_;
    }
    return value;
}

// Lower case allows only the aromatic symbols, two-letter ones first so "se" is not read as s.
// Upper case tries two letters when the second is lower case and falls back to one, so an unknown
// pair such as "Xy" is looked up as "X". Returns 0 when nothing matches.
int elementOfBracket(std::string_view text, size_t& len, bool& aromatic) {
    static constexpr const char* kAromatic[] = {"se", "as", "b", "c", "n", "o", "p", "s"};
    aromatic = false;
    if (text.empty()) return 0;
    if (text[0] >= 'a' && text[0] <= 'z') {
        for (const char* sym : kAromatic) {
            if (!text.starts_with(sym)) continue;
            aromatic = true;
            len = std::char_traits<char>::length(sym);
            std::string upper(sym, len);
            // The lookup takes the element symbol with a capital first letter.
            upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
            return Cdata::AtomicNumber(upper);
        }
        return 0;
    }
    if (text.size() >= 2 && text[1] >= 'a' && text[1] <= 'z') {
        const int z = Cdata::AtomicNumber(std::string(text.substr(0, 2)));
        if (z != 0) {
            len = 2;
            return z;
        }
    }
    len = 1;
    return Cdata::AtomicNumber(std::string(text.substr(0, 1)));
}

// Allene, square-planar, trigonal-bipyramidal and octahedral marks, such as @SP1 or @OH12.
bool otherChiralityClass(std::string_view text) {
    // A class name counts only when a digit follows, as in "@TB5"; without one, the text is left
    // for the rest of the bracket to reject.
    if (text.size() < 3 || text[2] < '0' || text[2] > '9') return false;
    for (std::string_view cls : {"AL", "SP", "TB", "OH"})
        if (text.starts_with(cls)) return true;
    return false;
}

ReadResult Parser::bracketChirality(AtomInfo& info) {
    // '@' and '@TH1' mean anticlockwise, '@@' and '@TH2' clockwise; no '@' leaves mark as chNone.
    if (peek() != '@') return {};
    const size_t at = i_;
    ++i_;
    info.mark = chAnticlockwise;
    if (peek() == '@') {
        ++i_;
        info.mark = chClockwise;
    } else if (peek() == 'T' && peek(1) == 'H' && (peek(2) == '1' || peek(2) == '2')) {
        info.mark = peek(2) == '1' ? chAnticlockwise : chClockwise;
        i_ += 3;
    } else if (otherChiralityClass(s_.substr(i_))) {
        return fail(at, "only tetrahedral chirality (@, @@) is supported");
    }
    return {};
}

ReadResult Parser::bracketAtom() {
    // start is the '[' itself; i_ moves past it.
    const size_t start = i_++;
    AtomInfo info;
    info.bracket = true;
    const int mass = readNumber(4);
    // The mass is stored in the uint8_t AtWeight, so anything above 255 is refused, even though
    // four digits can be read.
    if (mass > 255) return fail(start + 1, "mass number above 255");
    size_t len = 0;
    const int atNum = elementOfBracket(s_.substr(i_), len, info.aromatic);
    if (atNum == 0)
        return fail(i_, peek() == '*' ? "wildcard atoms are not supported" : "unknown element");
    i_ += len;
    if (ReadResult r = bracketChirality(info); !r.reason.empty()) return r;
    if (peek() == 'H') {
        ++i_;
        // One digit only: "[NH4+]" gives 4, and a bare "H" gives 1.
        const int h = readNumber(1);
        info.hCount = h < 0 ? 1 : h;
    }
    int charge = 0;
    if (peek() == '+' || peek() == '-') {
        const size_t at = i_;
        const int sign = peek() == '+' ? 1 : -1;
        const char symbol = peek();
        ++i_;
        // "+2" gives 2 and "++" gives 2 through the loop. After an explicit number, further signs
        // are left unread and fail at the ']' check.
        const int value = readNumber(2);
        charge = sign * (value >= 0 ? value : 1);
        while (value < 0 && peek() == symbol) {  // "++" is +2
            charge += sign;
            ++i_;
        }
        if (charge < Cstruct::MinCharge || charge > Cstruct::MaxCharge)
            return fail(at, "charge outside -15..15");
    }
    if (peek() == ':') {
        ++i_;
        const int cls = readNumber(9);
        if (cls < 0) return fail(i_, "atom class without digits");
        // n_ + 1 is the atom this bracket is about to add; an atom past index 63 writes to slot 0.
        notes_.atomClass[n_ + 1 < 64 ? n_ + 1 : 0] = cls;
    }
    if (peek() != ']') return fail(i_, "bracket atom not closed by ']'");
    ++i_;
    // Stored before addAtom so that bond() sees this atom's aromatic flag.
    info_[n_ + 1] = info;
    if (ReadResult r = addAtom(atNum, start); !r.reason.empty()) return r;
    // Charge and mass are set after addAtom, because addAtom clears the element and sets its
    // default weight.
    atoms_[n_].Charge = static_cast<int8_t>(charge);
    if (mass >= 0) atoms_[n_].AtWeight = static_cast<uint8_t>(mass);
    // addAtom has already pushed the preceding atom, so in "N[C@H](O)C" the order becomes N, H, O,
    // C: the hydrogen follows the atom before the bracket.
    if (info.hCount == 1 && info.mark != chNone) pushOrder(n_, ImplicitH);
    return {};
}

ReadResult Parser::addAtom(int atNum, size_t start) {
    // Fails before n_ grows, so the table's atoms stay within MaxAtoms.
    if (n_ >= MaxAtoms) return fail(start, "more than 63 atoms; at most 63 are supported");
    const int atom = ++n_;
    info_[atom].position = static_cast<int>(start);
    CTElem& e = atoms_[atom];
    Cstruct::ClearCTElem(e);
    e.AtNum = static_cast<uint8_t>(atNum);
    e.AtWeight = static_cast<uint8_t>(Cdata::IntAtWeight(atNum));
    if (prev_ != 0) {
        // An error points at the bond symbol if there is one, otherwise at the atom.
        if (ReadResult r = bond(prev_, atom, pendingBond_, pendingBond_ ? pendingAt_ : start);
            !r.reason.empty())
            return r;
        pushOrder(atom, static_cast<uint8_t>(prev_));
        pushOrder(prev_, static_cast<uint8_t>(atom));
    }
    // Cleared even when there was no prev_; the check in step keeps a symbol from standing there.
    pendingBond_ = 0;
    prev_ = atom;
    return {};
}

ReadResult Parser::ringDigit() {
    const size_t at = i_;
    if (prev_ == 0) return fail(at, "ring bond digit without an atom");
    int digit = -1;
    if (peek() == '%') {
        ++i_;
        if (!(peek() >= '0' && peek() <= '9' && peek(1) >= '0' && peek(1) <= '9'))
            return fail(at, "'%' needs two digits");
        digit = readNumber(2);
    } else {
        digit = readNumber(1);
    }
    // digit is within 0..99 here: step only comes here on a digit or '%', and '%' has just been
    // checked for two digits.
    OpenRing& ring = rings_[digit];
    const char symbol = pendingBond_;
    pendingBond_ = 0;
    if (ring.atom == 0) {
        // The slot is the current count, the position the placeholder pushed next takes.
        ring = {prev_, symbol, static_cast<int>(at), info_[prev_].count};
        pushOrder(prev_, kOpenRing);
        return {};
    }
    const OpenRing open = ring;
    ring = OpenRing{};
    const auto bondType = [](char b) { return b == '/' || b == '\\' ? '-' : b; };
    // A symbol may stand at both ends only if they agree, with '/' and '\' counting as '-':
    // "C=1CCCCC=1" is read, "C=1CCCCC#1" fails.
    if (open.bond != 0 && symbol != 0 && bondType(open.bond) != bondType(symbol))
        return fail(at, "ring bond symbols at its two ends disagree");
    const bool atOpening = open.bond != 0;
    // With a symbol at the opening, the bond runs from the opening atom to the closing one;
    // otherwise from the closing atom. The order decides a and b in a recorded direction mark.
    const int from = atOpening ? open.atom : prev_, to = atOpening ? prev_ : open.atom;
    if (ReadResult r = bond(from, to, atOpening ? open.bond : symbol, at); !r.reason.empty())
        return r;
    // pushOrder may have dropped the placeholder when the order was full, so the slot is checked
    // before writing.
    if (open.slot < static_cast<int>(info_[open.atom].order.size()))
        info_[open.atom].order[open.slot] = static_cast<uint8_t>(prev_);
    pushOrder(prev_, static_cast<uint8_t>(open.atom));
    return {};
}

ReadResult Parser::bond(int a, int b, char symbol, size_t at) {
    // "C11" closes a ring on the same atom.
    if (a == b) return fail(at, "ring bond from an atom to itself");
    CTElem& ea = atoms_[a];
    CTElem& eb = atoms_[b];
    // "C1C1" fails here: the chain bond already joins the two atoms when the ring closes.
    for (int k = 1; k <= MaxConn; ++k)
        if (ea.ConnTo[k] == b) return fail(at, "second bond between the same two atoms");
    if (Cstruct::entries::UsedSlots(ea) >= MaxConn || Cstruct::entries::UsedSlots(eb) >= MaxConn)
        return fail(at, "more than 10 bonds at one atom");
    int type = btSingle;
    switch (symbol) {
        case '=':
            type = btDouble;
            break;
        case '#':
            type = btTriple;
            break;
        case ':':
            type = btAromatic;
            break;
        case 0:
        case '/':
        case '\\':
            // Between aromatic atoms a bond without symbol, or with a direction mark only, is
            // aromatic; one outside any ring becomes single after the text is read.
            if (info_[a].aromatic && info_[b].aromatic) type = btAromatic;
            break;
        default:
            break;
    }
    // Direction marks are kept with their atoms in bond order, for the writer; the table itself
    // records only the bond type.
    if (symbol == '/' || symbol == '\\')
        notes_.bondMarks.push_back({static_cast<uint8_t>(a), static_cast<uint8_t>(b), symbol});
    Cstruct::entries::EnterConn(ea, b, type);
    Cstruct::entries::EnterConn(eb, a, type);
    return {};
}

// Aromatic bonds count 1, so a benzene carbon sums to 2 here.
int Parser::orderSum(int atom) const {
    int sum = 0;
    const CTElem& e = atoms_[atom];
    for (int k = 1; k <= MaxConn; ++k)
        if (e.ConnTo[k] != 0) sum += e.TypConn[k] == btAromatic ? 1 : e.TypConn[k];
    return sum;
}

// Bonds an aromatic atom can make with its charge; 0 for elements without a rule.
int aromaticValence(int atNum, int charge) {
    switch (atNum) {
        case 5:
            return 3 - charge;
        case 6:
            return 4 - std::abs(charge);
        case 7:
        case 15:
        case 33:
            return 3 + charge;
        case 8:
        case 16:
        case 34:
            return 2 + charge;
        default:
            return 0;
    }
}

// Touches every slot naming the neighbour; callers set both ends so the two atoms stay consistent.
void setBondType(CTElem& e, int neighbour, uint8_t type) {
    for (int k = 1; k <= MaxConn; ++k)
        if (e.ConnTo[k] == neighbour) e.TypConn[k] = type;
}

// Pairs every atom still needing a double bond with an aromatic neighbour that needs one too,
// trying the alternatives in turn; the budget bounds the search on pathological input.
bool Parser::pairUp(std::array<bool, MaxAtoms + 1>& needs, long& budget) {
    // The lowest-numbered needy atom must be paired now; there is no option to leave it, so one
    // unpairable atom fails the whole search.
    int u = 1;
    while (u <= n_ && !needs[u]) ++u;
    if (u > n_) return true;
    // Every call spends one unit; once the budget is gone the search fails, and Build reports this
    // as no alternation.
    if (--budget < 0) return false;
    needs[u] = false;
    for (int k = 1; k <= MaxConn; ++k) {
        const int v = atoms_[u].ConnTo[k];
        if (v == 0 || !needs[v] || atoms_[u].TypConn[k] != btAromatic) continue;
        needs[v] = false;
        setBondType(atoms_[u], v, btDouble);
        setBondType(atoms_[v], u, btDouble);
        if (pairUp(needs, budget)) return true;
        // Undo before trying the next neighbour, so later attempts start from the same bonds.
        setBondType(atoms_[u], v, btAromatic);
        setBondType(atoms_[v], u, btAromatic);
        needs[v] = true;
    }
    needs[u] = true;
    return false;
}

// In benzene each c has 2 + 1 H < 4 and needs a double bond; the pairing gives three. Aromatic
// bonds left over afterwards become single.
bool Parser::kekulize() {
    std::array<bool, MaxAtoms + 1> needs{};
    for (int i = 1; i <= n_; ++i) {
        bool aromaticBond = false;
        for (int k = 1; k <= MaxConn; ++k)
            aromaticBond |= atoms_[i].ConnTo[k] != 0 && atoms_[i].TypConn[k] == btAromatic;
        const int valence = aromaticValence(atoms_[i].AtNum, atoms_[i].Charge);
        // hCount must already hold the implied hydrogens of organic atoms; Build sets them before
        // calling this.
        needs[i] = aromaticBond && orderSum(i) + info_[i].hCount < valence;
    }
    long budget = 200000;
    if (!pairUp(needs, budget)) return false;
    for (int i = 1; i <= n_; ++i)
        for (int k = 1; k <= MaxConn; ++k)
            if (atoms_[i].TypConn[k] == btAromatic) atoms_[i].TypConn[k] = btSingle;
    return true;
}

// Whether b can be reached from a without the bond between them.
bool Parser::joinedElsewhere(int a, int b) const {
    std::array<bool, MaxAtoms + 1> seen{};
    std::array<int, MaxAtoms + 1> stack{};
    int top = 0;
    stack[top++] = a;
    seen[a] = true;
    while (top > 0) {
        const int u = stack[--top];
        for (int k = 1; k <= MaxConn; ++k) {
            const int v = atoms_[u].ConnTo[k];
            // Only the direct a–b bond is skipped; a path through any other atoms counts as
            // joined.
            if (v == 0 || seen[v] || (u == a && v == b)) continue;
            if (v == b) return true;
            seen[v] = true;
            stack[top++] = v;
        }
    }
    return false;
}

// An aromatic bond joins atoms of one aromatic ring; between two rings (biphenyl) it is single.
void Parser::singleOutsideRings() {
    for (int a = 1; a <= n_; ++a)
        for (int k = 1; k <= MaxConn; ++k) {
            const int b = atoms_[a].ConnTo[k];
            // b > a visits each bond once; setBondType then changes both ends.
            if (b > a && atoms_[a].TypConn[k] == btAromatic && !joinedElsewhere(a, b)) {
                setBondType(atoms_[a], b, btSingle);
                setBondType(atoms_[b], a, btSingle);
            }
        }
}

ReadResult Parser::Build(TCTab& tab, const ReadOptions& options) {
    // Must run before the check below: in "cc" the only bond becomes single and both atoms then
    // fail as outside a ring. The order sums do not change, since aromatic and single both count
    // 1.
    singleOutsideRings();
    for (int i = 1; i <= n_; ++i) {
        bool aromaticBond = false;
        for (int k = 1; k <= MaxConn; ++k) aromaticBond |= atoms_[i].TypConn[k] == btAromatic;
        if (info_[i].aromatic && !aromaticBond)
            return fail(static_cast<size_t>(info_[i].position), "aromatic atom outside a ring");
    }
    for (int i = 1; i <= n_; ++i)
        if (!info_[i].bracket)
            info_[i].hCount = detail::ImpliedH(atoms_[i].AtNum, orderSum(i), info_[i].aromatic);
    if (options.kekulize && !kekulize())
        return fail(0, "aromatic atoms admit no alternating single and double bonds");
    // Atoms go in in text order, so the numbers in ConnTo remain valid in the table.
    for (int i = 1; i <= n_; ++i) tab.AddAtom(atoms_[i]);
    Keep(tab);
    return {true, 0, {}};
}

// Keeps what the table cannot say itself: hydrogen counts it would compute otherwise, and the
// tetrahedral marks of atoms with three or four neighbours.
void Parser::Keep(const TCTab& tab) {
    // Only counts that differ from what the table gives itself are kept, so the notes hold just
    // the exceptions.
    const std::array<int, 64> tableH = detail::HydrogenCounts(tab, nullptr);
    for (int i = 1; i <= n_; ++i) {
        if (info_[i].hCount != tableH[i]) notes_.hCount[i] = static_cast<int8_t>(info_[i].hCount);
        const AtomInfo& info = info_[i];
        // Centres with fewer than three or more than four entries, ImplicitH included, are dropped
        // without an error.
        if (info.mark == chNone || info.count < 3 || info.count > 4) continue;
        Notes::Centre centre;
        centre.atom = static_cast<uint8_t>(i);
        centre.mark = info.mark;
        centre.count = static_cast<uint8_t>(info.count);
        for (int k = 0; k < info.count; ++k) centre.order[k] = info.order[k];
        notes_.centres.push_back(centre);
    }
}

}  // namespace

// The table is discarded; on a failed read the notes come back cleared.
Notes NotesOf(std::string_view text, const ReadOptions& options) {
    Notes notes;
    TCTab tab(nullptr);
    if (!Read(text, tab, &notes, options).ok) notes.Clear();
    return notes;
}

ReadResult Read(std::string_view text, TCTab& tab, Notes* notes, const ReadOptions& options) {
    Notes scratch;
    // A scratch Notes lets the parser always record, even when the caller passes none.
    Notes& kept = notes ? *notes : scratch;
    kept.Clear();
    tab.Clear();
    Parser parser(text, kept);
    ReadResult r = parser.Run();
    if (r.ok) r = parser.Build(tab, options);
    // On failure both the table and the notes are cleared, so the caller never sees a partial
    // structure.
    if (!r.ok) {
        tab.Clear();
        kept.Clear();
    } else {
        tab.Changed();
    }
    return r;
}

}  // namespace qel::Smiles
