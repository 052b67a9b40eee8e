// Dumps everything the structure readers give for a file and for mutated copies of it: tables,
// results, read errors, line numbers, data items and extras, through every way in (a file, a
// stream that hands out a few bytes at a time, the record service), and the text reader's own
// typed reads. Two builds of the library give the same dump exactly when they read alike;
// compare_readers builds an older revision beside the current one and compares them.
//
// reader_dump FILE [MUTANTS [SEED]]: the file, then MUTANTS mutated copies of it. Each record
// is one line: what the read returned and a hash of the table and extras it left.
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "chem/cstruct.h"
#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace {

using qel::Cstruct::MolExtras;
using qel::Cstruct::NumPropRecs;
using qel::Cstruct::TCTab;
using qel::Cstruct::TPropRec;

// Reads of one text are cut off after this many records: a reader that stops consuming would
// otherwise loop.
constexpr int kMaxReads = 200000;

uint64_t fnv(const std::string& s) {
    uint64_t h = 1469598103934665603u;
    for (const unsigned char c : s) h = (h ^ c) * 1099511628211u;
    return h;
}

std::string tableText(const TCTab& t) {
    std::ostringstream o;
    o << t.GetNAtoms() << '|' << t.GetStrucName() << '|' << t.GetCASNr() << '|'
      << int(t.GetCoordUnit());
    for (int i = 1; i <= t.GetNAtoms(); ++i) {
        const qel::Cstruct::CTElem e = t.GetAtomEntries(i);
        o << '\n'
          << int(e.AtNum) << ' ' << int(e.AtWeight) << ' ' << int(e.AtFlag) << ' ' << int(e.Attrib)
          << ' ' << int(e.Charge) << ' ' << e.DisplayWord;
        for (int k = 1; k <= 10; ++k) o << ' ' << int(e.ConnTo[k]) << ':' << int(e.TypConn[k]);
        char c[96];
        std::snprintf(c, sizeof c, " %a %a %a", double(e.Coords[1]), double(e.Coords[2]),
                      double(e.Coords[3]));
        o << c;
    }
    return o.str();
}

std::string extrasText(const MolExtras& x) {
    std::ostringstream o;
    for (const auto& s : x.bondStereo)
        o << int(s.a) << '-' << int(s.b) << ':' << int(s.stereo) << ' ';
    for (int i = 0; i < 64; ++i) o << int(x.parity[i]) << int(x.radical[i]);
    for (const auto& [name, value] : x.data) o << '\n' << name << '=' << value;
    o << '\n' << x.foldedH << ' ' << x.smiles;
    return o.str();
}

std::string itemsText(const TPropRec* items) {
    std::string s;
    char v[48];
    for (int k = 0; k < NumPropRecs; ++k) {
        std::snprintf(v, sizeof v, "=%a;", items[k].Value);
        if (!items[k].Name.empty()) s += items[k].Name + v;
    }
    return s;
}

// A stream over a text that hands out at most `step` bytes a read.
class DripStream : public qel::TStream {
  public:
    DripStream(const std::string& text, int64_t step) : text_(text), step_(step) {}
    int64_t Read(void* buffer, int64_t count) override {
        const int64_t n = std::min({count, step_, int64_t(text_.size()) - pos_});
        if (n <= 0) return 0;
        std::copy_n(text_.data() + pos_, n, static_cast<char*>(buffer));
        pos_ += n;
        return n;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, qel::TSeekOrigin origin) override {
        const int64_t to = (origin == qel::soBeginning ? 0
                            : origin == qel::soCurrent ? pos_
                                                       : int64_t(text_.size())) +
                           offset;
        if (to < 0) return -1;
        pos_ = to;
        return pos_;
    }

  private:
    const std::string& text_;
    int64_t step_;
    int64_t pos_ = 0;
};

using Reader = bool (*)(TCTab&, qel::TTextReader&, TPropRec*, MolExtras&);

struct Way {
    const char* name;
    Reader read;
};

const Way kWays[] = {
    {"sd", [](TCTab& t, qel::TTextReader& f, TPropRec* items,
              MolExtras&) { return t.ReadFromMDLSDFile(f, items); }},
    {"sd-extras",
     [](TCTab& t, qel::TTextReader& f, TPropRec* items, MolExtras& x) {
         return qel::Crecords::ReadRecord(t, qel::Crecords::RecordFormat::Sd, f, items, &x);
     }},
    {"sd-strict-nodata",
     [](TCTab& t, qel::TTextReader& f, TPropRec* items, MolExtras& x) {
         qel::Crecords::ReadRules rules;
         rules.strict = true;
         rules.dataItems = false;
         return qel::Crecords::ReadRecord(t, qel::Crecords::RecordFormat::Sd, f, items, &x, rules);
     }},
    {"mol",
     [](TCTab& t, qel::TTextReader& f, TPropRec*, MolExtras&) { return t.ReadFromMDLMolFile(f); }},
    {"mol-extras",
     [](TCTab& t, qel::TTextReader& f, TPropRec* items, MolExtras& x) {
         return qel::Crecords::ReadRecord(t, qel::Crecords::RecordFormat::Mol, f, items, &x);
     }},
    {"ctab",
     [](TCTab& t, qel::TTextReader& f, TPropRec*, MolExtras&) { return t.ReadFromMDLCTabFile(f); }},
    {"contab", [](TCTab& t, qel::TTextReader& f, TPropRec*,
                  MolExtras&) { return t.ReadFromClearTextFile(f); }},
    {"ctabg", [](TCTab& t, qel::TTextReader& f, TPropRec*,
                 MolExtras&) { return t.ReadFromClearTextFileCTABG(f); }},
    {"connbody",
     [](TCTab& t, qel::TTextReader& f, TPropRec*, MolExtras&) { return t.ReadConnTabBody(f); }},
};

// Every record of the reader's text read one way, a line each.
void readAll(const Way& way, qel::TTextReader& f, const char* source) {
    TCTab t(nullptr);
    TPropRec items[NumPropRecs];
    MolExtras x;
    for (int n = 0; n < kMaxReads && !f.Eof(); ++n) {
        for (TPropRec& p : items) p = {"junk", -1};
        const bool ok = way.read(t, f, items, x);
        std::printf("%s %s %d ok=%d line=%" PRId64 " err=[%s] items=[%s] t=%016" PRIx64
                    " x=%016" PRIx64 "\n",
                    way.name, source, n, int(ok), f.LineNumber(), t.GetReadError().c_str(),
                    itemsText(items).c_str(), fnv(tableText(t)), fnv(extrasText(x)));
    }
}

void readWays(const std::string& path, const std::string& text) {
    for (const Way& way : kWays) {
        qel::TTextReader f;
        if (f.Open(path)) readAll(way, f, "file");
        for (const int64_t step : {1, 7, 4093, 65537}) {
            // Byte by byte is slow on large texts; the other steps cover them.
            if (step == 1 && text.size() > 200000) continue;
            DripStream drip(text, step);
            qel::TTextReader g;
            g.Attach(drip);
            readAll(way, g, ("drip" + std::to_string(step)).c_str());
        }
    }
}

// The record service, as qelchem reads.
void readService(const std::string& text, qel::Crecords::RecordFormat format, const char* name) {
    qel::TStringStream in(text);
    qel::Crecords::RecordReader reader(in, format);
    TCTab t(nullptr);
    MolExtras x;
    qel::Crecords::Outcome o;
    for (int n = 0; n < kMaxReads && reader.Next(t, x, o); ++n)
        std::printf("service-%s %d kind=%d index=%" PRId64 " line=%" PRId64
                    " name=[%s] reason=[%s] text=%016" PRIx64 " t=%016" PRIx64 " x=%016" PRIx64
                    "\n",
                    name, n, int(o.kind), o.index, o.line, o.name.c_str(), o.reason.c_str(),
                    fnv(std::string(o.text)), o.kind == o.Read ? fnv(tableText(t)) : 0,
                    o.kind == o.Read ? fnv(extrasText(x)) : 0);
}

// Small deterministic generator, the same in every build.
struct Rng {
    uint64_t s;
    uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    size_t below(size_t n) { return n ? size_t(next() % n) : 0; }
};

// The text reader's own reads, chosen at random and logged.
void typedReads(const std::string& text, uint64_t seed) {
    for (const int64_t step : {3, 65537}) {
        DripStream drip(text, step);
        qel::TTextReader f;
        f.Attach(drip);
        Rng rng{seed * 7919 + 1};
        std::string log, s;
        for (int n = 0; n < 4 * kMaxReads && !f.Eof(); ++n) {
            char buf[64];
            int32_t i = 0;
            double d = 0;
            char c = 0;
            std::string_view view;
            switch (rng.below(9)) {
                case 0:
                    log += "L" + std::to_string(f.ReadLn(s)) + s;
                    break;
                case 1: {
                    const size_t used = f.ReadLine(view, rng.below(90), 1 + rng.below(120));
                    log += "V" + std::to_string(used) + std::string(view);
                    break;
                }
                case 2:
                    f.SkipLine();
                    log += 'S';
                    break;
                case 3:
                    log += "I" + std::to_string(f.ReadInt(i)) + std::to_string(i);
                    break;
                case 4:
                    std::snprintf(buf, sizeof buf, "R%d%a", int(f.ReadReal(d)), d);
                    log += buf;
                    break;
                case 5:
                    log += "C" + std::to_string(f.ReadChars(int(rng.below(12)) - 1, s)) + s;
                    break;
                case 6:
                    log += "c" + std::to_string(f.ReadChar(c)) + c;
                    break;
                case 7:
                    log += "e" + std::to_string(f.Eoln());
                    break;
                default:
                    log += "n" + std::to_string(f.LineNumber());
                    break;
            }
        }
        std::printf("typed drip%" PRId64 " %016" PRIx64 " %zu\n", step, fnv(log), log.size());
    }
}

const char* const kPieces[] = {"\n",
                               "\r\n",
                               "\r",
                               " ",
                               "$$$$",
                               "M  END",
                               "M  CHG  1   1   2",
                               "> <MELTP>",
                               "  0  0  0  0  0999 V2000",
                               "-",
                               ".",
                               "0",
                               "9",
                               "\t",
                               "A",
                               "Cl"};

// One edit of the line [a, b) where the in-place reading of atom and bond lines checks its
// template: a point moved, a blank made a minus or a tab, a column set to a byte at the edge of
// a class, the line cut short, ended by CR LF or split in two, a byte made a line end with every
// other byte in its place (the line keeps the length of the lines around it), a coordinate made
// a zero of either sign.
void editColumns(std::string& text, size_t a, size_t b, Rng& rng) {
    const size_t n = b > a ? b - a - (text[b - 1] == '\n') : 0;
    if (n == 0) return;
    const size_t at = a + rng.below(n);
    switch (rng.below(10)) {
        case 0: {
            const size_t point = text.find('.', a);
            if (point < a + n && point + 1 < a + n) std::swap(text[point], text[point + 1]);
            break;
        }
        case 1:
            if (text[at] == ' ') text[at] = rng.below(2) ? '-' : '\t';
            break;
        case 2:
            text.erase(at, a + n - at);
            break;
        case 3:
            text.insert(a + n, "\r");
            break;
        case 4: {
            // A column of an atom line's symbol, mass, charge and parity fields changed.
            const size_t col = a + 30 + rng.below(12);
            if (col < a + n) text[col] = " 0123456789aZz-\t\0"[rng.below(17)];
            break;
        }
        case 5: {
            // The line made as long as a bound of the usual lines, or one more, or as long as
            // the columns looked at together after an atom line's coordinates.
            constexpr size_t kLengths[] = {11, 12, 31, 32, 41, 42, 43, 47, 79, 80};
            const size_t length = kLengths[rng.below(std::size(kLengths))];
            if (length < n)
                text.erase(a + length, n - length);
            else
                text.insert(a + n, length - n, ' ');
            break;
        }
        case 6: {
            // A column of an atom line's coordinates, symbol or numbers set to a byte just
            // outside a class the in-place reading tells apart (digits, letters, the blank), or
            // to the point, a sign or a digit where the layout has none.
            const size_t col = a + rng.below(42);
            if (col < a + n) text[col] = "/:@[`{!\x1f.-+0 9"[rng.below(14)];
            break;
        }
        case 7:
            text[at] = rng.below(2) ? '\n' : '\r';
            break;
        case 8: {
            const size_t field = a + 10 * rng.below(3);
            if (field + 10 <= a + n)
                text.replace(field, 10, rng.below(2) ? "   -0.0000" : "    0.0000");
            break;
        }
        default:
            text.insert(at, "\n");
            break;
    }
}

// Bond lines from the one at a on given one atom at one end: the bond entry meets atoms with
// ten bonds and more, listed at either end, and bonds listed twice.
void crowdBonds(std::string& text, size_t a, Rng& rng) {
    const size_t field = rng.below(2) ? 0 : 3;
    if (a + field > text.size()) return;
    const std::string atom = text.substr(a + field, std::min<size_t>(3, text.size() - a - field));
    const auto isBondLine = [&](size_t p) {
        return p + 12 < text.size() && text[p + 3] == ' ' && text[p + 6] == ' ' &&
               text[p + 2] >= '0' && text[p + 2] <= '9' && text[p + 5] >= '0' && text[p + 5] <= '9';
    };
    for (size_t p = a; atom.size() == 3 && isBondLine(p);) {
        if (rng.below(8) != 0) text.replace(p + field, 3, atom);
        const size_t lf = text.find('\n', p);
        if (lf == std::string::npos) break;
        p = lf + 1;
    }
}

// One edit of the first data item from at: its blank line dropped (the next header or "$$$$"
// follows the value at once), an empty value, a lone CR or a tab inside a value line, or a value
// line of blanks.
void editDataItem(std::string& text, size_t at, Rng& rng) {
    const size_t header = text.find("\n>", std::min(at, text.size()));
    if (header == std::string::npos) return;
    const size_t lf = text.find('\n', header + 1);
    if (lf == std::string::npos) return;
    const size_t value = lf + 1;
    const size_t valueEnd = std::min(text.find('\n', value), text.size());
    switch (rng.below(4)) {
        case 0: {
            const size_t blank = text.find("\n\n", value);
            if (blank != std::string::npos) text.erase(blank, 1);
            break;
        }
        case 1:
            text.insert(value, "\n");
            break;
        case 2:
            text.insert(value + rng.below(valueEnd - value + 1), rng.below(2) ? "\r" : "\t");
            break;
        default:
            text.insert(value, rng.below(2) ? " \t\n" : "x\n");
            break;
    }
}

// One mutation of text.
void mutate(std::string& text, Rng& rng) {
    const size_t at = rng.below(text.size() + 1);
    const auto lineStart = [&](size_t p) {
        const size_t lf = text.rfind('\n', p ? p - 1 : 0);
        return lf == std::string::npos || p == 0 ? 0 : lf + 1;
    };
    const auto lineEnd = [&](size_t p) {
        const size_t lf = text.find('\n', p);
        return lf == std::string::npos ? text.size() : lf + 1;
    };
    switch (rng.below(14)) {
        case 0:
            if (at < text.size()) text[at] = char(rng.next());
            break;
        case 1:
            if (at < text.size()) text.erase(at, 1);
            break;
        case 2:
            text.insert(at, kPieces[rng.below(std::size(kPieces))]);
            break;
        case 3:
            text.insert(at, 1, '\0');
            break;
        case 4: {
            const size_t a = lineStart(at), b = lineEnd(at);
            text.erase(a, b - a);
            break;
        }
        case 5: {
            const size_t a = lineStart(at), b = lineEnd(at);
            text.insert(a, text.substr(a, b - a));
            break;
        }
        case 6: {
            // Lines that no buffer holds whole, or that reach the line bound.
            const size_t len =
                rng.below(3) == 0 ? (size_t{1} << 20) + rng.below(3) - 1 : 60000 + rng.below(20000);
            text.insert(lineStart(at), std::string(len, 'x') + "\n");
            break;
        }
        case 7: {
            std::string out;
            const char* end = rng.below(2) ? "\r\n" : "\r";
            for (const char c : text) c == '\n' ? out += end : out += c;
            text = out;
            break;
        }
        case 8:
            text.resize(at);
            break;
        case 9:
            if (at < text.size() && text[at] >= '0' && text[at] <= '9')
                text[at] = char('0' + rng.below(10));
            break;
        case 10:
            text.insert(lineStart(at), "$$$$\n");
            break;
        case 11:
            editColumns(text, lineStart(at), lineEnd(at), rng);
            break;
        case 12:
            editDataItem(text, at, rng);
            break;
        case 13:
            crowdBonds(text, lineStart(at), rng);
            break;
        default: {
            // A coordinate field's digit or sign changed.
            const size_t a = lineStart(at);
            if (a + 31 < text.size()) text[a + rng.below(31)] = "0123456789 -.+e"[rng.below(15)];
            break;
        }
    }
}

void dumpText(const std::string& text, const std::string& label, uint64_t seed) {
    std::printf("== %s (%zu bytes)\n", label.c_str(), text.size());
    const std::string path = "/tmp/reader_dump_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path, std::ios::binary) << text;
    readWays(path, text);
    std::remove(path.c_str());
    readService(text, qel::Crecords::RecordFormat::Sd, "sd");
    readService(text, qel::Crecords::RecordFormat::Detect, "detect");
    typedReads(text, seed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: reader_dump FILE [MUTANTS [SEED]]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int mutants = argc > 2 ? std::atoi(argv[2]) : 0;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    dumpText(text, argv[1], seed);
    Rng rng{seed * 2654435761u + 12345};
    for (int m = 1; m <= mutants; ++m) {
        std::string copy = text;
        for (size_t k = 1 + rng.below(6); k > 0; --k) mutate(copy, rng);
        dumpText(copy, std::string(argv[1]) + " mutant " + std::to_string(m), seed + m);
    }
}
