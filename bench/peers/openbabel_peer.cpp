// Open Babel's side of the peer benchmarks: the same tasks as qelpeer, one whole process per task.
//
//   openbabel_peer [--list] read|formula|rings FILE
//   openbabel_peer [--list] screen FILE SMARTS
//   openbabel_peer draw FILE DIR COUNT
//
// Pictures come from the cairo depiction format, "_png2" ("png" writes chemical data into a PNG
// it is given and crashes without one); each gets a conversion object of its own, as the
// depiction keeps state in its conversion between pictures.
// --list prints one line per record (atoms, or hits) so that the tools' results can be compared
// record by record; the summary line is printed either way.
#include <openbabel/mol.h>
#include <openbabel/obconversion.h>
#include <openbabel/parsmart.h>
#include <openbabel/ring.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Calls visit for every record Open Babel reads; returns their number.
template <class F>
long walk(const std::string& file, F visit) {
    std::ifstream in(file);
    OpenBabel::OBConversion conv(&in);
    if (!conv.SetInFormat("sdf")) return -1;
    OpenBabel::OBMol mol;
    long n = 0;
    while (conv.Read(&mol)) {
        ++n;
        visit(mol);
        mol.Clear();
    }
    return n;
}

int read(const std::string& task, const std::string& file, bool list) {
    long atoms = 0, rings = 0;
    double weight = 0;
    size_t formulaChars = 0;
    const long n = walk(file, [&](OpenBabel::OBMol& mol) {
        atoms += mol.NumAtoms();
        if (task != "read") {
            formulaChars += mol.GetFormula().size();
            weight += mol.GetMolWt();
        }
        if (task == "rings") rings += static_cast<long>(mol.GetSSSR().size());
        if (list) std::printf("%u\n", mol.NumAtoms());
    });
    if (n < 0) return 1;
    std::printf("records %ld refused 0 atoms %ld weight %.3f formula %zu rings %ld\n", n, atoms,
                weight, formulaChars, rings);
    return 0;
}

int screen(const std::string& file, const std::string& smarts, bool list) {
    OpenBabel::OBSmartsPattern query;
    if (!query.Init(smarts)) return 1;
    long hits = 0;
    const long n = walk(file, [&](OpenBabel::OBMol& mol) {
        const bool hit = query.HasMatch(mol);
        hits += hit;
        if (list) std::printf("%d\n", hit ? 1 : 0);
    });
    if (n < 0) return 1;
    std::printf("records %ld refused 0 hits %ld\n", n, hits);
    return 0;
}

int draw(const std::string& file, const std::string& dir, long count) {
    long written = 0;
    std::ifstream in(file);
    OpenBabel::OBConversion reader(&in);
    if (!reader.SetInFormat("sdf")) return 1;
    OpenBabel::OBMol mol;
    while (written < count && reader.Read(&mol)) {
        OpenBabel::OBConversion writer;
        if (!writer.SetOutFormat("_png2")) return 1;
        writer.AddOption("w", OpenBabel::OBConversion::OUTOPTIONS, "300");
        writer.AddOption("h", OpenBabel::OBConversion::OUTOPTIONS, "200");
        if (!writer.WriteFile(&mol, dir + "/" + std::to_string(++written) + ".png")) return 1;
        writer.CloseOutFile();
        mol.Clear();
    }
    std::printf("records %ld refused 0 pictures %ld\n", written, written);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    OpenBabel::obErrorLog.StopLogging();
    bool list = false;
    int a = 1;
    for (; a < argc && argv[a][0] == '-'; ++a)
        if (!std::strcmp(argv[a], "--list")) list = true;
    const int left = argc - a;
    const std::string task = left > 0 ? argv[a] : "";
    if (left == 2 && (task == "read" || task == "formula" || task == "rings"))
        return read(task, argv[a + 1], list);
    if (left == 3 && task == "screen") return screen(argv[a + 1], argv[a + 2], list);
    if (left == 4 && task == "draw") return draw(argv[a + 1], argv[a + 2], std::atol(argv[a + 3]));
    std::fprintf(stderr,
                 "usage: openbabel_peer [--list] read|formula|rings FILE | "
                 "screen FILE SMARTS | draw FILE DIR COUNT\n");
    return 2;
}
