// The library's side of the peer benchmarks: one whole process per task, as the peers run, so the
// times compare start-up, reading and the work itself alike.
//
//   qelpeer [--list] read|formula|rings FILE   read; + formula and weight; + the ring set
//   qelpeer [--list] screen FILE QUERY.mol     records containing the query (elements and
//                                              connectivity, bond types not compared)
//   qelpeer draw FILE DIR COUNT                the first COUNT records as 300 x 200 PNGs
//   qelpeer smiles FILE ROUNDS                 SMILES read, written in atom order and
//                                              canonical, read then canonical, timed per
//                                              record
//
// --list prints one line per record (atoms, or hits) so that the tools' results can be compared
// record by record; the summary line is printed either way.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chem/cform.h"
#include "chem/chemgrph.h"
#include "chem/cstruct.h"
#include "chem/smiles.h"
#include "platform/core/textfile.h"
#include "smiles_timing.h"

namespace {

using qel::Cstruct::TCTab;

// Calls visit for every record the SD reader accepts until it answers false; returns the number
// of records read or refused.
template <class F>
long walk(const std::string& file, long& refused, F visit) {
    qel::TTextReader reader;
    if (!reader.Open(file)) return -1;
    TCTab tab(nullptr);
    long records = 0;
    while (!reader.Eof()) {
        const bool ok = tab.ReadFromMDLSDFile(reader, nullptr);
        if (!ok && reader.Eof() && tab.GetNAtoms() == 0) break;  // blank lines at the end
        ++records;
        if (!ok) {
            ++refused;
            continue;
        }
        if (!visit(tab)) break;
    }
    return records;
}

int read(const std::string& task, const std::string& file, bool list) {
    long refused = 0, atoms = 0, rings = 0, parts = 0;
    double weight = 0;
    qel::Cstruct::RingListType ringList{};
    const long n = walk(file, refused, [&](TCTab& tab) {
        atoms += tab.GetNAtoms();
        if (task != "read") {
            qel::Cform::TFormulaRec formula;
            if (tab.CalcMolecularFormula(formula)) parts += formula.NumAtoms;
            weight += tab.CalcChemMolWeight();
        }
        if (task == "rings") rings += tab.FindSSSR(ringList);
        if (list) std::printf("%d\n", tab.GetNAtoms());
        return true;
    });
    if (n < 0) return 1;
    std::printf("records %ld refused %ld atoms %ld weight %.3f formula %ld rings %ld\n", n, refused,
                atoms, weight, parts, rings);
    return 0;
}

int screen(const std::string& file, const std::string& queryFile, bool list) {
    TCTab query(nullptr);
    qel::TTextReader q;
    if (!q.Open(queryFile) || !query.ReadFromMDLMolFile(q) || query.GetNAtoms() == 0) {
        std::fprintf(stderr, "qelpeer: cannot read query %s\n", queryFile.c_str());
        return 1;
    }
    const qel::Cstruct::TSubStrucQuery prepared(query);  // once per run, as qelchem search does
    long refused = 0, hits = 0;
    const long n = walk(file, refused, [&](TCTab& tab) {
        const bool hit = tab.SearchSubStruc(prepared, nullptr, false);
        hits += hit;
        if (list) std::printf("%d\n", hit ? 1 : 0);
        return true;
    });
    if (n < 0) return 1;
    std::printf("records %ld refused %ld hits %ld\n", n, refused, hits);
    return 0;
}

// As qelchem draw does it: the structure fitted into a white 300 x 200 picture.
int draw(const std::string& file, const std::string& dir, long count) {
    constexpr int w = 300, h = 200, margin = 10;
    qel::Chemgrph::TChemGraph graph(nullptr);
    long refused = 0, written = 0;
    walk(file, refused, [&](TCTab& tab) {
        graph.GetStructure()->CopyFrom(tab);
        qel::TBitmap bitmap(w, h);
        qel::TCanvas* c = bitmap.GetCanvas();
        c->GetBrush()->SetColor(qel::clWhite);
        c->FillRect(qel::Rect(0, 0, w, h));
        graph.ShowMoleculeInABox(c, qel::Chemgrph::dmHeteroOnly, margin, margin, w - margin,
                                 h - margin, 40);
        bitmap.SaveToPngFile(dir + "/" + std::to_string(++written) + ".png");
        return written < count;
    });
    std::printf("records %ld refused %ld pictures %ld\n", written, refused, written);
    return 0;
}

int smiles(const std::string& file, int rounds) {
    std::vector<std::unique_ptr<TCTab>> tables;
    long refused = 0;
    if (walk(file, refused, [&](TCTab& tab) {
            tables.push_back(std::make_unique<TCTab>(nullptr));
            tables.back()->CopyFrom(tab);
            return true;
        }) < 0)
        return 1;
    using Table = std::unique_ptr<TCTab>;
    TCTab read(nullptr);
    qel::Smiles::Notes notes;
    return smiles_timing::run(
        tables, rounds, [](const Table& t) { return qel::Smiles::Write(*t); },
        [](const Table& t) { return qel::Smiles::Canonical(*t); },
        [&](const std::string& s) {
            return qel::Smiles::Read(s, read, &notes).ok ? static_cast<size_t>(read.GetNAtoms())
                                                         : 0;
        },
        [&](const std::string& s) {
            qel::Smiles::Read(s, read, &notes);
            return qel::Smiles::Canonical(read, &notes);
        });
}

}  // namespace

int main(int argc, char** argv) {
    bool list = false;
    int a = 1;
    for (; a < argc && argv[a][0] == '-'; ++a)
        if (!std::strcmp(argv[a], "--list")) list = true;
    const int left = argc - a;
    const std::string task = left > 0 ? argv[a] : "";
    if (left == 2 && (task == "read" || task == "formula" || task == "rings"))
        return read(task, argv[a + 1], list);
    if (left == 3 && task == "screen") return screen(argv[a + 1], argv[a + 2], list);
    if (left == 4 && task == "draw" && std::atol(argv[a + 3]) > 0)
        return draw(argv[a + 1], argv[a + 2], std::atol(argv[a + 3]));
    if (left == 3 && task == "smiles" && std::atoi(argv[a + 2]) > 0)
        return smiles(argv[a + 1], std::atoi(argv[a + 2]));
    std::fprintf(stderr,
                 "usage: qelpeer [--list] read|formula|rings FILE | "
                 "screen FILE QUERY.mol | draw FILE DIR COUNT | smiles FILE ROUNDS\n");
    return 2;
}
