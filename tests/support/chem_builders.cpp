/*
 * Builds connection tables from the compact test notation. The text is split at its first ';':
 * each whitespace-separated atom token goes through parseAtom and is added in order, then each
 * bond token goes through parseBonds, which joins atoms by their 1-based position. Any malformed
 * token throws std::invalid_argument through fail, leaving the table partly built. The list-based
 * BuildCTab and its users fill a table from atomic numbers and Bond triples without parsing.
 */
#include "tests/support/chem_builders.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "chem/cdata.h"

namespace qel::testsupport {
namespace {

[[noreturn]] void fail(const std::string& why, const std::string& token) {
    throw std::invalid_argument("BuildCTab: " + why + " in \"" + token + "\"");
}

// Reads the digits starting at i and moves i past them. With no digit at i it fails, so a '['
// without a number is rejected, and no minus sign is ever read here.
int readNumber(const std::string& tok, size_t& i) {
    size_t end = i;
    while (end < tok.size() && std::isdigit(static_cast<unsigned char>(tok[end]))) ++end;
    if (end == i) fail("number expected", tok);
    const int value = std::stoi(tok.substr(i, end - i));
    i = end;
    return value;
}

Cstruct::CTElem parseAtom(const std::string& tok) {
    Cstruct::CTElem e;
    Cstruct::ClearCTElem(e);
    // The symbol is the first character plus any lower-case letters after it: for "Cl+2" i stops
    // at '+' and the symbol is "Cl".
    size_t i = 1;
    while (i < tok.size() && std::islower(static_cast<unsigned char>(tok[i]))) ++i;
    const int z = Cdata::AtomicNumber(tok.substr(0, i));
    if (z == 0) fail("unknown element", tok);
    e.AtNum = static_cast<uint8_t>(z);
    e.AtWeight = static_cast<uint8_t>(Cdata::IntAtWeight(z));
    if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) {
        const int sign = tok[i++] == '+' ? 1 : -1;
        const bool digits = i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]));
        // A bare sign counts as one: "O-" gives -1 and "N+2" gives 2.
        e.Charge = static_cast<int8_t>(sign * (digits ? readNumber(tok, i) : 1));
    }
    if (i < tok.size() && tok[i] == '[') {
        ++i;
        e.AtFlag = static_cast<uint8_t>(readNumber(tok, i));
        if (i >= tok.size() || tok[i++] != ']') fail("']' expected", tok);
    }
    if (i < tok.size() && tok[i] == '@') {
        std::istringstream coords(tok.substr(i + 1));
        char comma = ',';
        // Axes are filled from index 1, and a ',' after a number asks for the next axis. For
        // "@1.5,2", axis 1 gets 1.5 and axis 2 gets 2. The failed read after 2 sets comma to 0, so
        // axis 3 keeps what ClearCTElem gave it.
        for (int axis = 1; axis <= 3 && comma == ','; ++axis) {
            if (!(coords >> e.Coords[axis])) fail("coordinate expected", tok);
            if (!(coords >> comma)) comma = 0;
        }
        i = tok.size();
    }
    if (i != tok.size()) fail("unexpected text", tok);
    return e;
}

int bondType(char c) {
    switch (c) {
        case '-':
            return 1;
        case '=':
            return 2;
        case '#':
            return 3;
        case ':':
            return 4;
        default:
            return 0;
    }
}

// Each number is joined to the next one: "1:2:3" makes aromatic bonds 1-2 and 2-3, and repeating
// the first number closes a ring.
void parseBonds(Cstruct::TCTab& tab, const std::string& tok) {
    size_t i = 0;
    int from = readNumber(tok, i);
    while (i < tok.size()) {
        const int type = bondType(tok[i++]);
        if (type == 0) fail("bond symbol expected", tok);
        const int to = readNumber(tok, i);
        if (!tab.MakeConnection(from, to, static_cast<uint8_t>(type))) fail("bad atom", tok);
        from = to;
    }
}

}  // namespace

void BuildCTab(Cstruct::TCTab& tab, const std::string& text) {
    tab.Clear();
    const size_t semi = text.find(';');
    std::istringstream atoms(text.substr(0, semi));
    for (std::string tok; atoms >> tok;)
        if (!tab.AddAtom(parseAtom(tok))) fail("table full", tok);
    if (semi == std::string::npos) return;
    std::istringstream bonds(text.substr(semi + 1));
    for (std::string tok; bonds >> tok;) parseBonds(tab, tok);
}

std::unique_ptr<Cstruct::TCTab> MakeCTab(const std::string& text) {
    auto tab = std::make_unique<Cstruct::TCTab>(nullptr);
    BuildCTab(*tab, text);
    return tab;
}

// AtWeight is left as ClearCTElem set it, whereas the text form stores Cdata::IntAtWeight. The
// results of AddAtom and MakeConnection are not checked.
void BuildCTab(Cstruct::TCTab& tab, const std::vector<int>& atoms, const std::vector<Bond>& bonds) {
    tab.Clear();
    for (int z : atoms) {
        Cstruct::CTElem e;
        Cstruct::ClearCTElem(e);
        e.AtNum = static_cast<uint8_t>(z);
        tab.AddAtom(e);
    }
    for (const Bond& b : bonds) tab.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.type));
}

void BuildCycle(Cstruct::TCTab& tab, int size, int bondType) {
    std::vector<Bond> bonds;
    // i % size + 1 wraps the last atom back to 1: size 6 gives bonds 1-2 … 5-6 and 6-1.
    for (int i = 1; i <= size; ++i) bonds.push_back({i, i % size + 1, bondType});
    BuildCTab(tab, std::vector<int>(size, 6), bonds);
}

void BuildNaphthalene(Cstruct::TCTab& tab) {
    BuildCTab(tab, std::vector<int>(10, 6),
              {{1, 2, 1},
               {2, 3, 1},
               {3, 4, 1},
               {4, 5, 1},
               {5, 6, 1},
               {6, 1, 1},
               {5, 7, 1},
               {7, 8, 1},
               {8, 9, 1},
               {9, 10, 1},
               {10, 6, 1}});
}

}  // namespace qel::testsupport
