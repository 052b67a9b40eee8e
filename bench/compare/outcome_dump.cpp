// Dumps every outcome the record service gives for a file and for mutated copies of it: kind,
// number, first line, name, reason, and hashes of the record's text, table and extras, through
// every way in (a stream, text handed over in small and large pieces, numbered pieces read with
// line numbers on request), in every format and under each set of rules. Two builds of the
// library give the same dump exactly when their record services agree; compare_outcomes builds
// an older revision beside this one and compares them.
//
// outcome_dump FILE [MUTANTS [SEED]]
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"

namespace {

using namespace qel::Crecords;
using qel::Cstruct::MolExtras;
using qel::Cstruct::TCTab;

uint64_t fnv(std::string_view s, uint64_t h = 1469598103934665603u) {
    for (const unsigned char c : s) h = (h ^ c) * 1099511628211u;
    return h;
}

uint64_t tableHash(const TCTab& t) {
    std::ostringstream o;
    o << t.GetNAtoms() << '|' << t.GetStrucName() << '|' << t.GetCASNr();
    for (int i = 1; i <= t.GetNAtoms(); ++i) {
        const qel::Cstruct::CTElem e = t.GetAtomEntries(i);
        o << '\n' << int(e.AtNum) << ' ' << int(e.Charge) << ' ' << e.DisplayWord;
        for (int k = 1; k <= 10; ++k) o << ' ' << int(e.ConnTo[k]) << ':' << int(e.TypConn[k]);
        char c[96];
        std::snprintf(c, sizeof c, " %a %a %a", double(e.Coords[1]), double(e.Coords[2]),
                      double(e.Coords[3]));
        o << c;
    }
    return fnv(o.str());
}

uint64_t extrasHash(const MolExtras& x) {
    std::string s = x.smiles + '|' + std::to_string(x.foldedH);
    for (const auto& b : x.bondStereo) s += {char(b.a), char(b.b), char(b.stereo)};
    s.append(reinterpret_cast<const char*>(x.parity.data()), x.parity.size());
    s.append(reinterpret_cast<const char*>(x.radical.data()), x.radical.size());
    for (const auto& [name, value] : x.data) s += '<' + name + '>' + value + '\n';
    return fnv(s);
}

// Extras a reader left for later are read from the outcome's text, as a caller would.
void print(const char* way, const Outcome& o, const TCTab& tab, const MolExtras& extras,
           RecordFormat format, const ReadRules& rules) {
    uint64_t table = 0, more = 0;
    if (o.kind == Outcome::Read) {
        table = tableHash(tab);
        const bool later = rules.extrasLater && format == RecordFormat::Sd;
        more = extrasHash(later ? ReadExtras(o.text, format, rules) : extras);
    }
    std::printf("%s %d %" PRId64 " %" PRId64 " [%s] [%s] %016" PRIx64 " %016" PRIx64 " %016" PRIx64
                "\n",
                way, int(o.kind), o.index, o.line, o.name.c_str(), o.reason.c_str(), fnv(o.text),
                table, more);
}

void viaStream(const std::string& text, RecordFormat format, const ReadRules& rules) {
    qel::TViewStream in(text);
    RecordReader reader(in, format, rules);
    TCTab tab(nullptr);
    MolExtras extras;
    Outcome o;
    while (reader.Next(tab, extras, o)) print("stream", o, tab, extras, reader.GetFormat(), rules);
}

void viaFeed(const std::string& text, RecordFormat format, const ReadRules& rules, size_t step) {
    RecordReader reader(format, rules);
    TCTab tab(nullptr);
    MolExtras extras;
    Outcome o;
    const std::string way = "feed" + std::to_string(step);
    for (size_t at = 0;; at += step) {
        if (at < text.size())
            reader.Feed(std::string_view(text).substr(at, step));
        else
            reader.End();
        while (reader.Next(tab, extras, o))
            print(way.c_str(), o, tab, extras, reader.GetFormat(), rules);
        if (at >= text.size()) break;
    }
}

void viaPieces(const std::string& text, RecordFormat format, const ReadRules& rules) {
    qel::TViewStream in(text);
    NumberingCutter cutter(in, format);
    PieceReader reader(rules, LineNumbers::OnRequest);
    NumberedPiece piece;
    TCTab tab(nullptr);
    MolExtras extras;
    Outcome o;
    while (cutter.Next(piece)) {
        reader.Start(piece);
        while (reader.Next(tab, extras, o)) {
            if (o.line == 0) o.line = reader.LineOfLast();
            print("pieces", o, tab, extras, piece.format, rules);
        }
    }
}

void dump(const std::string& text) {
    static const RecordFormat kFormats[] = {RecordFormat::Detect, RecordFormat::Sd,
                                            RecordFormat::Mol,    RecordFormat::Contab,
                                            RecordFormat::Ctabg,  RecordFormat::Smiles};
    ReadRules later;
    later.dataItems = false;
    later.extrasLater = true;
    ReadRules strict;
    strict.strict = true;
    for (const RecordFormat format : kFormats) {
        for (const ReadRules& rules : {ReadRules{}, later, strict}) {
            std::printf("# format %d rules %d%d%d\n", int(format), rules.strict, rules.dataItems,
                        rules.extrasLater);
            viaStream(text, format, rules);
            viaFeed(text, format, rules, 7);
            viaFeed(text, format, rules, 65536);
            viaPieces(text, format, rules);
        }
    }
}

// A copy with a few lines changed: dropped, doubled, cut short, replaced by a record end or a
// marker, or their line ends changed.
std::string mutate(const std::string& text, std::mt19937& rng) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line + '\n');
    if (lines.empty()) return text;
    for (int edits = 1 + int(rng() % 4); edits > 0; --edits) {
        const size_t i = rng() % lines.size();
        std::string& line = lines[i];
        switch (rng() % 8) {
            case 0:
                line.clear();
                break;
            case 1:
                line += line;
                break;
            case 2:
                line.resize(line.size() / 2);
                break;
            case 3:
                line = "$$$$\n";
                break;
            case 4:
                line = "M  END\n";
                break;
            case 5:
                line.insert(0, "/CONTAB\n");
                break;
            case 6:
                if (!line.empty()) line.back() = '\r';
                break;
            default:
                if (!line.empty()) line.insert(line.size() - 1, "\r");
                break;
        }
    }
    std::string out;
    for (const std::string& line : lines) out += line;
    if (rng() % 5 == 0) out.resize(rng() % (out.size() + 1));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: outcome_dump FILE [MUTANTS [SEED]]\n");
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const int mutants = argc > 2 ? std::atoi(argv[2]) : 0;
    std::mt19937 rng(argc > 3 ? std::atoi(argv[3]) : 1);
    std::printf("## %s\n", argv[1]);
    dump(text);
    for (int m = 1; m <= mutants; ++m) {
        std::printf("## mutant %d\n", m);
        dump(mutate(text, rng));
    }
    return 0;
}
