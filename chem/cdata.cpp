/*
 * Answers element, CAS-number and name-compression queries from the constant tables of
 * cdata_table.h. Element lookups go through row, which maps an atomic number to its table row or
 * to null, and each accessor turns null into an empty string or 0. FullElectronConfig builds on
 * ShortElectronConfig by writing out a leading noble-gas core. ConvertStrToCASNr parses the text
 * and leaves the verdict to CheckCASNr. CompressChemName replaces fragments in table order, and
 * DeCompressChemName expands each code byte back in one pass.
 */
#include "chem/cdata.h"

#include <cstring>

#include "chem/cdata_table.h"

namespace qel::Cdata {

using namespace detail;

namespace {

// kElements starts at index 0, so AtNum 1 reads kElements[0]; numbers outside 1..kMaxAtNum give
// nullptr.
const ElementRow* row(int32_t AtNum) {
    return AtNum >= 1 && AtNum <= kMaxAtNum ? &kElements[AtNum - 1] : nullptr;
}

struct CoreExpansion {
    const char* Core;
    const char* WrittenOut;
};

// Tested in this order; the xenon and radon cores keep 5p6 before 4f14 as published.
constexpr CoreExpansion kCores[] = {
    {"[He]", "1s2"},
    {"[Ne]", "1s2 2s2 2p6"},
    {"[Ar]", "1s2 2s2 2p6 3s2 3p6"},
    {"[Kr]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6"},
    {"[Xe]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6"},
    {"[Rn]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6"},
};

// The cast matters where char is signed: bytes 128..255 would otherwise be negative and never
// reach kFirstFragmentCode.
bool isCode(char c) { return static_cast<unsigned char>(c) >= kFirstFragmentCode; }

// Replaces every occurrence of Fragment by Code. The search may go on behind each replacement:
// the code byte cannot be part of a fragment, and nothing before it matched.
std::string replaceFragment(const std::string& text, const char* Fragment, char Code) {
    const size_t len = std::strlen(Fragment);
    std::string out;
    size_t from = 0;
    // Copies the text between matches and puts the code in place of each match; "abcab" with
    // fragment "ab" gives code, "c", code.
    for (size_t at = text.find(Fragment); at != std::string::npos; at = text.find(Fragment, from)) {
        out.append(text, from, at - from);
        out.push_back(Code);
        from = at + len;
    }
    // Without a match, from stays 0 and the input is returned as it came.
    if (from == 0) return text;
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace

std::string CElemSymb(int32_t AtNum) {
    const ElementRow* r = row(AtNum);
    return r ? r->Symbol : "";
}

std::string CElemName(int32_t AtNum) {
    const ElementRow* r = row(AtNum);
    return r ? r->Name : "";
}

int32_t AtomicNumber(const std::string& Symbol) {
    for (int32_t z = 1; z <= kMaxAtNum; ++z)
        if (Symbol == kElements[z - 1].Symbol) return z;
    return 0;
}

int32_t IntAtWeight(int32_t AtNum) {
    const ElementRow* r = row(AtNum);
    return r ? r->NominalWeight : 0;
}

double ExactAtWeight(int32_t AtNum) {
    const ElementRow* r = row(AtNum);
    return r ? r->ExactWeight : 0.0;
}

double ChemAtWeight(int32_t AtNum) {
    const ElementRow* r = row(AtNum);
    return r ? r->ChemWeight : 0.0;
}

double VDWRadius(int32_t AtNum) {
    if (AtNum < 1 || AtNum > kMaxRadiusAtNum) return 0.0;
    // Radii are stored in hundredths, so a stored 170 gives 1.70; the bound is kMaxRadiusAtNum,
    // not the element count.
    return kElements[AtNum - 1].VdwRadius * 0.01;
}

int32_t NumOuterElectrons(int32_t AtNum) {
    const ElementRow* r = row(AtNum);
    return r ? r->OuterElectrons : 0;
}

std::string ShortElectronConfig(int32_t AtNum) {
    const ElementRow* r = row(AtNum);
    return r ? r->ShortConfig : "";
}

std::string FullElectronConfig(int32_t AtNum) {
    std::string config = ShortElectronConfig(AtNum);
    // Each core tag is four characters, and substr(4) keeps the blank after it: "[Ar] 3d6 4s2"
    // becomes "1s2 2s2 2p6 3s2 3p6 3d6 4s2".
    for (const CoreExpansion& c : kCores)
        if (config.compare(0, 4, c.Core) == 0) return c.WrittenOut + config.substr(4);
    return config;
}

void PerSysCoord(int32_t AtNum, int32_t& X, int32_t& Y) {
    X = 0;
    Y = 0;
    if (!row(AtNum)) return;
    // Scans the grid row by row; the first cell holding the number wins, and an element absent
    // from the grid leaves (0, 0).
    for (int cell = 0; cell < kGridRows * kGridCols; ++cell) {
        if (kPerSysGrid[cell / kGridCols][cell % kGridCols] == AtNum) {
            X = cell % kGridCols;
            Y = cell / kGridCols;
            return;
        }
    }
}

bool CheckCASNr(int32_t Nr) {
    if (Nr < 0) return false;
    const int32_t check = Nr % 10;
    int32_t rest = Nr / 10;
    int32_t sum = 0;
    int32_t weight = 1;
    // Digits left of the check digit are weighted 1, 2, 3... from the right; for 50000 the check
    // is 0 and 5*4 = 20 ends in 0, so it is valid.
    do {
        sum += (rest % 10) * weight;
        rest /= 10;
        ++weight;
    } while (rest != 0);
    return sum % 10 == check;
}

std::string FormatCASNr(int32_t Nr) {
    std::string s = std::to_string(Nr);
    if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
    s.insert(s.size() - 3, 1, '-');
    s.insert(s.size() - 1, 1, '-');
    return s;
}

bool ConvertStrToCASNr(const std::string& Text, int32_t& Nr) {
    const size_t first = Text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    // find_last_not_of cannot fail here, since first found a non-blank.
    const std::string s = Text.substr(first, Text.find_last_not_of(' ') - first + 1);
    const size_t dash1 = s.find('-');
    const size_t dash2 = dash1 == std::string::npos ? dash1 : s.find('-', dash1 + 1);
    if (dash2 == std::string::npos || s.find('-', dash2 + 1) != std::string::npos) return false;
    // Exactly two dashes, two digits between them and one digit after the second.
    if (dash2 - dash1 != 3 || s.size() - dash2 != 2) return false;
    int64_t value = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i == dash1 || i == dash2) continue;
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
        // value is 64-bit, so value * 10 cannot overflow before this bound is tested.
        if (value > INT32_MAX) return false;
    }
    // Nr is set before the check digit is tested, so a wrong check digit still delivers the
    // number.
    Nr = static_cast<int32_t>(value);
    return CheckCASNr(Nr);
}

std::string CompressChemName(const std::string& Name) {
    std::string text = Name;
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Fragment i gets code 128 + i, and each fragment is replaced throughout before the next one,
    // so table order decides between overlapping fragments.
    for (int i = 0; i < kFragmentCount; ++i)
        text = replaceFragment(text, kFragments[i], static_cast<char>(kFirstFragmentCode + i));
    return text;
}

std::string DeCompressChemName(const std::string& Compressed) {
    std::string out;
    out.reserve(Compressed.size());
    // Expansions are plain letters, so one pass left to right equals repeated first-code search.
    for (char c : Compressed) {
        if (isCode(c))
            out += kFragments[static_cast<unsigned char>(c) - kFirstFragmentCode];
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace qel::Cdata
