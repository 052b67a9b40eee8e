// Records of any size: folding explicit hydrogens and the V2000 text the table reader takes.
#include "chem/cstruct_readers_wide.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <type_traits>
#include <utility>

#include "chem/cstruct.h"
#include "chem/cstruct_readers_internal.h"
#include "platform/core/numbers.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qel::Cstruct {

namespace {

using Neighbours = std::vector<std::vector<std::pair<int, int>>>;  // (atom, bond type), 1-based

// What folding needs to know of each atom (index 1..n).
struct AtomFacts {
    std::vector<uint8_t> element;
    std::vector<int> charge;
    std::vector<bool> fixed;  // an isotope, charge or radical keeps a hydrogen explicit
};

AtomFacts factsOf(const WideRecord& r) {
    const size_t n = r.atoms.size();
    AtomFacts f{std::vector<uint8_t>(n + 1), std::vector<int>(n + 1), std::vector<bool>(n + 1)};
    const bool chargeLines = std::any_of(r.properties.begin(), r.properties.end(),
                                         [](const auto& p) { return p.kind == 'C'; });
    for (size_t i = 1; i <= n; ++i) {
        const WideRecord::Atom& a = r.atoms[i - 1];
        f.element[i] = static_cast<uint8_t>(mdl::ElementOf(a.symbol));
        const int code = a.chargeCode;
        f.charge[i] = chargeLines || code < 1 || code > 7 ? 0 : 4 - code;
        f.fixed[i] = a.massDiff != 0 || a.symbol != "H" || f.charge[i] != 0;
    }
    for (const WideRecord::Property& p : r.properties) {
        if (p.atom < 1 || static_cast<size_t>(p.atom) > n) continue;
        if (p.kind == 'C') f.charge[p.atom] = p.value;
        f.fixed[p.atom] = f.fixed[p.atom] || p.kind != 'C' || p.value != 0;
    }
    return f;
}

Neighbours neighboursOf(const WideRecord& r) {
    const int n = static_cast<int>(r.atoms.size());
    Neighbours nb(n + 1);
    for (const WideRecord::Bond& b : r.bonds) {
        if (b.a < 1 || b.a > n || b.b < 1 || b.b > n || b.a == b.b) continue;
        nb[b.a].emplace_back(b.b, b.type);
        nb[b.b].emplace_back(b.a, b.type);
    }
    return nb;
}

int degree(const Neighbours& nb, const std::vector<bool>& folded, int atom) {
    int d = 0;
    for (const auto& [q, type] : nb[atom]) d += !folded[q];
    return d;
}

// The hydrogen count of the atom as the table gives it, from a small table of the atom, its
// neighbours, and one more atom at each neighbour that has other bonds (the count looks at
// whether a neighbour is terminal). -1000 when the atom has more bonds than a table holds.
// Counts are kept by the atom's surroundings: folding asks for the same few many times over.
class HydrogenCounts {
  public:
    HydrogenCounts(const AtomFacts& f, const Neighbours& nb) : f_(f), nb_(nb) {}

    int operator()(const std::vector<bool>& folded, int atom) {
        Surroundings key{};
        int n = 0;
        key[n++] = f_.element[atom];
        key[n++] = std::clamp(f_.charge[atom], MinCharge, MaxCharge);
        for (const auto& [q, type] : nb_[atom]) {
            if (folded[q]) continue;
            if (n == static_cast<int>(key.size())) return -1000;
            const bool terminal = degree(nb_, folded, q) < 2;
            key[n++] = f_.element[q] << 8 | std::clamp(type, 1, 4) << 1 | (terminal ? 0 : 1);
        }
        // The count does not depend on the order of the neighbours.
        std::sort(key.begin() + 2, key.begin() + n);
        const auto [at, isNew] = known_.try_emplace(key, 0);
        if (isNew) at->second = count(key, n);
        return at->second;
    }

  private:
    // Element and charge, then (element, bond type, has other bonds) of each neighbour.
    using Surroundings = std::array<int, MaxConn + 2>;

    static int count(const Surroundings& key, int n) {
        TCTab t(nullptr);
        CTElem e;
        ClearCTElem(e);
        e.AtNum = static_cast<uint8_t>(key[0]);
        e.Charge = static_cast<int8_t>(key[1]);
        t.AddAtom(e);
        for (int k = 2; k < n; ++k) {
            ClearCTElem(e);
            e.AtNum = static_cast<uint8_t>(key[k] >> 8);
            t.AddAtom(e);
            const int qi = t.GetNAtoms();
            t.MakeConnection(1, qi, static_cast<uint8_t>(key[k] >> 1 & 7));
            if ((key[k] & 1) == 0) continue;
            ClearCTElem(e);
            e.AtNum = 6;
            t.AddAtom(e);
            t.MakeConnection(qi, t.GetNAtoms(), btSingle);
        }
        return t.NrHAtoms(1);
    }

    const AtomFacts& f_;
    const Neighbours& nb_;
    std::map<Surroundings, int> known_;
};

// The hydrogens that may be folded, by the atom that carries them.
std::vector<int> candidates(const WideRecord& r, const AtomFacts& f, const Neighbours& nb) {
    std::vector<int> parent(r.atoms.size() + 1, 0);
    for (size_t h = 1; h <= r.atoms.size(); ++h) {
        if (f.fixed[h] || nb[h].size() != 1) continue;
        const auto [p, type] = nb[h][0];
        if (type == btSingle && f.element[p] != 1) parent[h] = p;
    }
    return parent;
}

// Unfolds the hydrogens of every atom p for which changes(p) holds, until none does.
template <typename Changes>
void settle(const std::vector<int>& parent, std::vector<bool>& folded, Changes changes) {
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t h = 1; h < parent.size(); ++h) {
            const int p = parent[h];
            if (p == 0 || !folded[h] || !changes(p)) continue;
            for (size_t k = 1; k < parent.size(); ++k)
                if (parent[k] == p) folded[k] = false;
            changed = true;
        }
    }
}

}  // namespace

int WideRecord::FoldHydrogens() {
    const AtomFacts f = factsOf(*this);
    const Neighbours nb = neighboursOf(*this);
    std::vector<int> parent = candidates(*this, f, nb);
    const size_t n = atoms.size();
    std::vector<bool> none(n + 1, false), folded(n + 1, false);
    for (size_t h = 1; h <= n; ++h) folded[h] = parent[h] != 0;
    // Whether the count of p or of a neighbour differs between the two states.
    HydrogenCounts hydrogenCount(f, nb);
    const auto differs = [&](int p, const std::vector<bool>& a, const std::vector<bool>& b) {
        if (hydrogenCount(a, p) != hydrogenCount(b, p)) return true;
        return std::any_of(nb[p].begin(), nb[p].end(), [&](const std::pair<int, int>& q) {
            return !b[q.first] && f.element[q.first] != 1 &&
                   hydrogenCount(a, q.first) != hydrogenCount(b, q.first);
        });
    };
    const auto withoutOwn = [&](int p) {
        std::vector<bool> state = folded;
        for (size_t k = 1; k <= n; ++k) state[k] = state[k] && parent[k] != p;
        return state;
    };
    // An atom whose own hydrogens change a count keeps them; then, as neighbours act together,
    // every atom whose count differs from the record's keeps its hydrogens and its neighbours'.
    // Each step only unfolds, so both end.
    settle(parent, folded, [&](int p) { return differs(p, withoutOwn(p), folded); });
    settle(parent, folded, [&](int p) { return differs(p, none, folded); });
    std::vector<int32_t> number(n + 1, 0);
    int32_t next = 0;
    std::vector<Atom> kept;
    for (size_t i = 1; i <= n; ++i) {
        if (folded[i]) continue;
        number[i] = ++next;
        kept.push_back(std::move(atoms[i - 1]));
    }
    const int count = static_cast<int>(n) - next;
    atoms = std::move(kept);
    // Numbers outside the record stay outside it, so the table reader still refuses them.
    const auto renumber = [&](int32_t a) {
        return a >= 1 && static_cast<size_t>(a) <= n ? number[a] : a;
    };
    std::erase_if(bonds, [&](const Bond& b) { return renumber(b.a) == 0 || renumber(b.b) == 0; });
    for (Bond& b : bonds) b.a = renumber(b.a), b.b = renumber(b.b);
    std::erase_if(properties, [&](const Property& p) { return renumber(p.atom) == 0; });
    for (Property& p : properties) p.atom = renumber(p.atom);
    return count;
}

std::string WideRecord::V2000Text() const {
    char buf[160];
    std::string out;
    std::snprintf(buf, sizeof buf, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms.size(),
                  bonds.size());
    out += buf;
    // Large records are made of many lines: numbers are written without the printf machinery.
    const auto put = [&out](auto value, char after) {
        char num[32];
        if constexpr (std::is_floating_point_v<decltype(value)>)
            out.append(
                num, std::to_chars(num, num + sizeof num, value, std::chars_format::fixed, 6).ptr);
        else
            out.append(num, std::to_chars(num, num + sizeof num, value).ptr);
        out += after;
    };
    for (const Atom& a : atoms) {
        for (const double c : a.xyz) put(c, ' ');
        // The reader takes the blank and two characters after the coordinates as the symbol.
        const std::string_view symbol = std::string_view(a.symbol).substr(0, 2);
        out += symbol;
        out.append(2 - symbol.size() + 1, ' ');
        put(a.massDiff, ' ');
        put(a.chargeCode, ' ');
        put(a.parity, '\n');
    }
    for (const Bond& b : bonds) {
        put(b.a, ' ');
        put(b.b, ' ');
        put(b.type, ' ');
        put(b.stereo, '\n');
    }
    for (const char kind : {'C', 'I', 'R'}) {
        std::vector<Property> entries;
        std::copy_if(properties.begin(), properties.end(), std::back_inserter(entries),
                     [kind](const Property& p) { return p.kind == kind; });
        const char* tag = kind == 'C' ? "CHG" : kind == 'I' ? "ISO" : "RAD";
        for (size_t first = 0; first < entries.size(); first += 8) {
            const size_t count = std::min<size_t>(8, entries.size() - first);
            out += "M  " + std::string(tag) + std::to_string(count);
            for (size_t k = first; k < first + count; ++k)
                out +=
                    " " + std::to_string(entries[k].atom) + " " + std::to_string(entries[k].value);
            out += '\n';
        }
    }
    return out + "M  END\n";
}

bool TableReader::readWide(scan::TextCursor& in, const std::string& countsLine, bool& filled) {
    filled = false;
    WideRecord r;
    if (!(mdl::IsV3000(countsLine) ? readV3000(in, r) : readWideV2000(in, countsLine, r)))
        return false;
    const int listed = static_cast<int>(r.atoms.size());
    const int folded = listed > MaxAtoms && foldH_ ? r.FoldHydrogens() : 0;
    if (r.atoms.empty()) return refuse("no atoms");
    if (r.atoms.size() > MaxAtoms) return refuse(mdl::AtomCountError(listed, countsLine));
    if (r.bonds.size() > mdl::kMaxBondLines)
        return refuse(std::to_string(r.bonds.size()) + " bonds; at most " +
                      std::to_string(mdl::kMaxBondLines) + " are supported");
    const std::string text = r.V2000Text();
    // One reader a thread for the blocks of such records: a new reader clears its buffer.
    thread_local TTextReader f;
    f.AttachText(text);
    bool ok = false;
    {
        scan::TextCursor sub(f);
        sub.SkipLine();  // the counts line: the counts are known
        t_.Clear();
        t_.FNAtoms = static_cast<int32_t>(r.atoms.size());
        filled = true;
        ok = readSDBlocks(sub, static_cast<int>(r.bonds.size()));
        ok &= readPropertyBlock(sub);
    }
    f.Close();
    if (x_) x_->foldedH = folded;
    return ok;
}

// The blocks of a V2000 record over MaxAtoms atoms and its property block, read whole.
bool TableReader::readWideV2000(scan::TextCursor& in, const std::string& countsLine,
                                WideRecord& r) {
    const int n = scan::IntField(countsLine, 1, 3), m = scan::IntField(countsLine, 4, 3);
    std::string_view line;
    auto nextLine = [&in, &line] {
        if (!in.PeekLine(line) || mdl::EndsBlock(line)) return false;
        in.SkipLine();
        return true;
    };
    for (int i = 1; i <= n; ++i) {
        if (!nextLine()) return refuse(mdl::AtomCountError(n, countsLine));
        scan::LineFields fields(line);
        WideRecord::Atom a;
        for (double& c : a.xyz) c = fields.Real();
        a.symbol = TrimBlanks(fields.Chars(3));
        if (mdl::HasControlByte(a.symbol))
            return refuse("the symbol of " + mdl::AtomText(i) + " holds a control byte");
        a.massDiff = fields.Int();
        a.chargeCode = fields.Int();
        a.parity = fields.Int();
        r.atoms.push_back(std::move(a));
    }
    for (int j = 0; j < m; ++j) {
        if (!nextLine()) return refuse(mdl::AtomCountError(n, countsLine));
        scan::LineFields fields(line);
        WideRecord::Bond b;
        for (int32_t* v : {&b.a, &b.b, &b.type, &b.stereo}) *v = fields.Int();
        r.bonds.push_back(b);
    }
    while (nextPropertyLine(in, line)) {
        int32_t entries[8][2];
        const int count = mdl::PropertyEntries(line, entries);
        for (int k = 0; k < count; ++k)
            r.properties.push_back({line[3], entries[k][0], entries[k][1]});
    }
    return true;
}

}  // namespace qel::Cstruct
