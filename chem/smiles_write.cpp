// Writing a table as SMILES: a depth-first walk that visits neighbours by rank, ring bonds
// found on the way, then the text with branches, ring digits and stereo marks.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "chem/cdata.h"
#include "chem/smiles_internal.h"

namespace qel::Smiles::detail {

using Cstruct::btAromatic;
using Cstruct::btDouble;
using Cstruct::btSingle;
using Cstruct::btTriple;
using Cstruct::MaxAtoms;
using Cstruct::MaxConn;

namespace {

constexpr int kDigits = 100;

char flip(char mark) { return mark == '/' ? '\\' : '/'; }

struct AtomList {
    int count = 0;
    std::array<uint8_t, MaxConn + 1> atoms{};
    void push(int atom) { atoms[count++] = static_cast<uint8_t>(atom); }
    const uint8_t* begin() const { return atoms.data(); }
    const uint8_t* end() const { return atoms.data() + count; }
};

class Writer {
  public:
    Writer(const Atoms& atoms, const std::array<int, 64>& rank, const std::array<int, 64>& hCount,
           const Notes* notes, bool lowerCase);
    std::string Run();

  private:
    AtomList neighboursByRank(int u) const;
    void walk(int u, int from);
    void sortRingLists();
    void assignDoubleBondMarks();
    void markDoubleBond(int a, int b);
    int markedSubstituent(int a, int b) const;
    char noteMark(int a, int x) const;
    char outMark(int a, int x) const;
    void setOutMark(int a, int x, char normalized);
    int firstOf(int p, int q) const;
    void emit(int u, int from);
    void writeBond(int a, int b);
    void writeAtom(int u, int from);
    void writeSymbol(int u);
    Chirality outputChirality(int u, int from) const;
    void writeDigit(int digit);

    int bondType(int a, int b) const;

    const std::array<Atoms::Atom, 64>& atom_;
    const std::array<int, 64>& rank_;
    const std::array<int, 64>& h_;
    const Notes* notes_;
    int n_;
    std::array<bool, 64> lower_{};
    std::array<bool, 64> visited_{};
    std::array<int, 64> pos_{};  // place in the output, from 1
    std::array<int, 64> parent_{};
    int placed_ = 0;
    std::array<AtomList, 64> children_{};
    std::array<AtomList, 64> openings_{};  // ring partners written later
    std::array<AtomList, 64> closings_{};  // ring partners written earlier
    // '/' or '\' as written from a to b; set (and cleared first) only when the notes mark bonds.
    std::array<std::array<char, 64>, 64> mark_;
    bool marked_ = false;
    std::array<std::array<uint8_t, 64>, 64> digit_;  // ring digit of an open ring bond
    std::array<bool, kDigits> digitInUse_{};
    std::string out_;
};

Writer::Writer(const Atoms& atoms, const std::array<int, 64>& rank,
               const std::array<int, 64>& hCount, const Notes* notes, bool lowerCase)
    : atom_(atoms.atom), rank_(rank), h_(hCount), notes_(notes), n_(atoms.n) {
    for (int i = 1; i <= n_; ++i)
        lower_[i] = lowerCase && atom_[i].aromaticBond && MayBeAromatic(atom_[i].atNum);
    out_.reserve(static_cast<size_t>(4 * n_));
}

int Writer::bondType(int a, int b) const {
    for (int k = 0; k < atom_[a].degree; ++k)
        if (atom_[a].neighbour[k] == b) return atom_[a].type[k];
    return 0;
}

AtomList Writer::neighboursByRank(int u) const {
    AtomList list;
    for (int k = 0; k < atom_[u].degree; ++k) {
        const int v = atom_[u].neighbour[k];
        if (v >= 1 && v <= n_) list.push(v);
    }
    InsertionSort(list.atoms.data(), list.count,
                  [this](uint8_t a, uint8_t b) { return rank_[a] < rank_[b]; });
    return list;
}

void Writer::walk(int u, int from) {
    visited_[u] = true;
    pos_[u] = ++placed_;
    parent_[u] = from;
    for (int v : neighboursByRank(u)) {
        if (v == from) continue;
        if (!visited_[v]) {
            children_[u].push(v);
            walk(v, u);
        } else if (parent_[v] != u &&
                   std::find(openings_[u].begin(), openings_[u].end(), v) == openings_[u].end()) {
            openings_[v].push(u);
            closings_[u].push(v);
        }
    }
}

void Writer::sortRingLists() {
    const auto byPos = [this](uint8_t a, uint8_t b) { return pos_[a] < pos_[b]; };
    for (int i = 1; i <= n_; ++i) {
        std::sort(openings_[i].atoms.begin(), openings_[i].atoms.begin() + openings_[i].count,
                  byPos);
        std::sort(closings_[i].atoms.begin(), closings_[i].atoms.begin() + closings_[i].count,
                  byPos);
    }
}

// The atom of a bond that the text writes first: the parent of a tree bond, the opening atom
// of a ring bond.
int Writer::firstOf(int p, int q) const { return pos_[p] < pos_[q] ? p : q; }

// The mark the notes give the bond a-x, as if written from a to x; 0 when none.
char Writer::noteMark(int a, int x) const {
    if (!notes_) return 0;
    for (const Notes::BondMark& m : notes_->bondMarks) {
        if (m.from == a && m.to == x) return m.mark;
        if (m.from == x && m.to == a) return flip(m.mark);
    }
    return 0;
}

char Writer::outMark(int a, int x) const {
    const char m = mark_[firstOf(a, x)][a + x - firstOf(a, x)];
    if (m == 0) return 0;
    return firstOf(a, x) == a ? m : flip(m);
}

void Writer::setOutMark(int a, int x, char normalized) {
    const int first = firstOf(a, x);
    mark_[first][a + x - first] = first == a ? normalized : flip(normalized);
}

// The neighbour of a (other than b) by a single or aromatic bond that takes the mark: one
// joined by a branch or chain bond before one joined by a ring digit (readers part on marks at
// ring digits), then the one written first; 0 when none.
int Writer::markedSubstituent(int a, int b) const {
    int best = 0, bestScore = 0;
    for (int k = 0; k < atom_[a].degree; ++k) {
        const int x = atom_[a].neighbour[k];
        const int type = atom_[a].type[k];
        if (x == b || (type != btSingle && type != btAromatic)) continue;
        const bool ringDigit = parent_[x] != a && parent_[a] != x;
        const int score = (ringDigit ? 1000 : 0) + pos_[x];
        if (best == 0 || score < bestScore) {
            best = x;
            bestScore = score;
        }
    }
    return best;
}

// Finds the marked neighbours of a double bond in the notes and writes the configuration
// they give onto the substituents the text writes first, reusing a mark already placed.
void Writer::markDoubleBond(int a, int b) {
    int x = 0, y = 0;
    for (int k = 0; k < atom_[a].degree && x == 0; ++k) {
        const int v = atom_[a].neighbour[k];
        if (v != b && noteMark(a, v) != 0) x = v;
    }
    for (int k = 0; k < atom_[b].degree && y == 0; ++k) {
        const int v = atom_[b].neighbour[k];
        if (v != a && noteMark(b, v) != 0) y = v;
    }
    if (x == 0 || y == 0) return;
    const int xa = markedSubstituent(a, b), yb = markedSubstituent(b, a);
    if (xa == 0 || yb == 0) return;
    // Another substituent at the same end lies on the other side.
    const bool same = (noteMark(a, x) == noteMark(b, y)) ^ (xa != x) ^ (yb != y);
    char na = outMark(a, xa);
    if (na == 0) {
        setOutMark(a, xa, firstOf(a, xa) == a ? '/' : '\\');
        na = outMark(a, xa);
    }
    const char nb = same ? na : flip(na);
    const char present = outMark(b, yb);
    if (present == 0) setOutMark(b, yb, nb);
}

void Writer::assignDoubleBondMarks() {
    if (!notes_ || notes_->bondMarks.empty()) return;
    marked_ = true;
    for (auto& row : mark_) row.fill(0);
    std::vector<std::pair<int, int>> bonds;
    for (int a = 1; a <= n_; ++a)
        for (int k = 0; k < atom_[a].degree; ++k) {
            const int b = atom_[a].neighbour[k];
            if (atom_[a].type[k] == btDouble && pos_[a] < pos_[b]) bonds.emplace_back(a, b);
        }
    std::sort(bonds.begin(), bonds.end(),
              [this](auto p, auto q) { return pos_[p.first] < pos_[q.first]; });
    for (auto [a, b] : bonds) markDoubleBond(a, b);
}

void Writer::writeBond(int a, int b) {
    const int type = bondType(a, b);
    const bool bothLower = lower_[a] && lower_[b];
    const char mark = marked_ ? mark_[a][b] : 0;
    if (type == btSingle) {
        if (mark != 0)
            out_ += mark;
        else if (bothLower)
            out_ += '-';
    } else if (type == btDouble) {
        out_ += '=';
    } else if (type == btTriple) {
        out_ += '#';
    } else if (type == btAromatic && mark != 0) {
        out_ += mark;
    } else if (type == btAromatic && !bothLower) {
        out_ += ':';
    }
}

// Sign of the permutation taking one neighbour order to the other; 0 when they differ in
// content.
int permutationSign(const AtomList& from, const AtomList& to) {
    if (from.count != to.count) return 0;
    std::array<int, MaxConn + 1> index{};
    for (int i = 0; i < to.count; ++i) {
        const uint8_t* at = std::find(from.begin(), from.end(), to.atoms[i]);
        if (at == from.end()) return 0;
        index[i] = static_cast<int>(at - from.begin());
    }
    int inversions = 0;
    for (int i = 0; i < to.count; ++i)
        for (int j = i + 1; j < to.count; ++j) inversions += index[i] > index[j];
    return inversions % 2 == 0 ? 1 : -1;
}

Chirality Writer::outputChirality(int u, int from) const {
    if (!notes_) return chNone;
    for (const Notes::Centre& c : notes_->centres) {
        if (c.atom != u || c.mark == chNone) continue;
        AtomList stored, written;
        for (int k = 0; k < c.count; ++k) stored.push(c.order[k]);
        if (from != 0) written.push(from);
        if (h_[u] == 1) written.push(ImplicitH);
        for (int v : closings_[u]) written.push(v);
        for (int v : openings_[u]) written.push(v);
        for (int v : children_[u]) written.push(v);
        const int sign = permutationSign(stored, written);
        if (sign == 0) return chNone;
        if (sign > 0) return c.mark;
        return c.mark == chClockwise ? chAnticlockwise : chClockwise;
    }
    return chNone;
}

void Writer::writeAtom(int u, int from) {
    const int atNum = atom_[u].atNum;
    const int charge = atom_[u].charge;
    const int mass = atom_[u].mass;
    const bool isotope = mass != 0 && mass != Cdata::IntAtWeight(atNum);
    const int cls = notes_ ? notes_->atomClass[u] : 0;
    const Chirality chirality = outputChirality(u, from);
    if (charge == 0 && !isotope && cls == 0 && chirality == chNone &&
        PlainAtomHolds(atNum, atom_[u].bondOrderSum, lower_[u], h_[u])) {
        writeSymbol(u);
        return;
    }
    out_ += '[';
    if (isotope) out_ += std::to_string(mass);
    writeSymbol(u);
    if (chirality != chNone) out_ += chirality == chClockwise ? "@@" : "@";
    if (h_[u] > 0) out_ += 'H';
    if (h_[u] > 1) out_ += std::to_string(h_[u]);
    if (charge != 0) out_ += charge > 0 ? '+' : '-';
    if (charge > 1 || charge < -1) out_ += std::to_string(charge > 0 ? charge : -charge);
    if (cls != 0) out_ += ':' + std::to_string(cls);
    out_ += ']';
}

// Element symbols by atomic number, looked up once: the writer needs one for every atom.
const std::string& symbolOf(int atNum) {
    static const std::array<std::string, 256> symbols = [] {
        std::array<std::string, 256> all;
        for (int z = 0; z < 256; ++z) all[z] = Cdata::CElemSymb(z);
        return all;
    }();
    return symbols[atNum & 0xFF];
}

void Writer::writeSymbol(int u) {
    const std::string& symbol = symbolOf(atom_[u].atNum);
    if (!lower_[u] || symbol.empty()) {
        out_ += symbol;
        return;
    }
    out_ += static_cast<char>(symbol[0] - 'A' + 'a');
    out_.append(symbol, 1);
}

void Writer::writeDigit(int digit) {
    if (digit >= 10) out_ += '%';
    out_ += std::to_string(digit);
}

void Writer::emit(int u, int from) {
    if (from != 0) writeBond(from, u);
    writeAtom(u, from);
    for (int v : closings_[u]) writeDigit(digit_[v][u]);
    for (int v : openings_[u]) {
        int d = 1;
        while (d < kDigits - 1 && digitInUse_[d]) ++d;
        digitInUse_[d] = true;
        digit_[u][v] = static_cast<uint8_t>(d);
        writeBond(u, v);
        writeDigit(d);
    }
    // Digits closed here are free again only after this atom, so "C11" never arises.
    for (int v : closings_[u]) digitInUse_[digit_[v][u]] = false;
    for (int k = 0; k < children_[u].count; ++k) {
        const int v = children_[u].atoms[k];
        const bool last = k + 1 == children_[u].count;
        if (!last) out_ += '(';
        emit(v, u);
        if (!last) out_ += ')';
    }
}

std::string Writer::Run() {
    std::vector<int> roots;
    for (;;) {
        int start = 0;
        for (int i = 1; i <= n_; ++i)
            if (!visited_[i] && (start == 0 || rank_[i] < rank_[start])) start = i;
        if (start == 0) break;
        roots.push_back(start);
        walk(start, 0);
    }
    sortRingLists();
    assignDoubleBondMarks();
    for (size_t r = 0; r < roots.size(); ++r) {
        if (r > 0) out_ += '.';
        emit(roots[r], 0);
    }
    return std::move(out_);
}

}  // namespace

std::string WriteRanked(const Atoms& atoms, const std::array<int, 64>& rank,
                        const std::array<int, 64>& hCount, const Notes* notes, bool lowerCase) {
    if (atoms.n <= 0 || atoms.n > MaxAtoms) return {};
    Writer writer(atoms, rank, hCount, notes, lowerCase);
    return writer.Run();
}

}  // namespace qel::Smiles::detail

namespace qel::Smiles {

std::string Write(const Cstruct::TCTab& tab, const Notes* notes) {
    if (tab.GetNAtoms() <= 0 || tab.GetNAtoms() > Cstruct::MaxAtoms) return {};
    std::array<int, 64> rank{};
    for (int i = 1; i < 64; ++i) rank[i] = i;
    const detail::Atoms atoms(tab);
    return detail::WriteRanked(atoms, rank, detail::HydrogenCounts(tab, atoms, notes), notes, true);
}

}  // namespace qel::Smiles
