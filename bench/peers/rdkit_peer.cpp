// RDKit's side of the peer benchmarks: the same tasks as qelpeer, one whole process per task.
//
//   rdkit_peer [--sanitize] [--list] read|formula|rings FILE
//   rdkit_peer [--sanitize] [--list] screen FILE SMARTS
//   rdkit_peer [--sanitize] draw FILE DIR COUNT
//   rdkit_peer smiles FILE ROUNDS               MolFromSmiles, MolToSmiles in atom order and
//                                               canonical, the two in turn, timed per record
//                                               (records of at most 63 atoms, hydrogens kept
//                                               as read)
//
// Without --sanitize the records are read as they are (the like-for-like reading peer); with it
// RDKit perceives valences, aromaticity and rings while reading. --list prints one line per
// record (atoms, or hits) so that the tools' results can be compared record by record; the
// summary line is printed either way.
#include <GraphMol/Descriptors/MolDescriptors.h>
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/GraphMol.h>
#include <GraphMol/MolDraw2D/MolDraw2DCairo.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>
#include <GraphMol/Substruct/SubstructMatch.h>
#include <RDGeneral/RDLog.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "smiles_timing.h"

namespace {

struct Options {
    bool sanitize = false;
    bool list = false;
};

// Calls visit for every record RDKit accepts until it answers false; returns the number of
// records read or refused.
template <class F>
long walk(const std::string& file, const Options& o, long& refused, F visit) {
    RDKit::SDMolSupplier supplier(file, o.sanitize, /*removeHs=*/false);
    long n = 0;
    while (!supplier.atEnd()) {
        std::unique_ptr<RDKit::ROMol> mol(supplier.next());
        ++n;
        if (!mol) {
            ++refused;
            continue;
        }
        if (!visit(*mol)) break;
    }
    return n;
}

int read(const std::string& task, const std::string& file, const Options& o) {
    long refused = 0, atoms = 0, rings = 0;
    double weight = 0;
    size_t formulaChars = 0;
    const long n = walk(file, o, refused, [&](RDKit::ROMol& mol) {
        atoms += mol.getNumAtoms();
        if (task != "read") {
            // Implicit hydrogens count in formula and weight; unsanitised records need them.
            if (!o.sanitize) mol.updatePropertyCache(false);
            formulaChars += RDKit::Descriptors::calcMolFormula(mol).size();
            weight += RDKit::Descriptors::calcAMW(mol);
        }
        if (task == "rings") {
            RDKit::VECT_INT_VECT sssr;
            rings += RDKit::MolOps::findSSSR(mol, sssr);
        }
        if (o.list) std::printf("%u\n", mol.getNumAtoms());
        return true;
    });
    std::printf("records %ld refused %ld atoms %ld weight %.3f formula %zu rings %ld\n", n, refused,
                atoms, weight, formulaChars, rings);
    return 0;
}

int screen(const std::string& file, const std::string& smarts, const Options& o) {
    std::unique_ptr<RDKit::RWMol> query(RDKit::SmartsToMol(smarts));
    if (!query) return 1;
    long refused = 0, hits = 0;
    const long n = walk(file, o, refused, [&](RDKit::ROMol& mol) {
        RDKit::MatchVectType match;
        const bool hit = RDKit::SubstructMatch(mol, *query, match);
        hits += hit;
        if (o.list) std::printf("%d\n", hit ? 1 : 0);
        return true;
    });
    std::printf("records %ld refused %ld hits %ld\n", n, refused, hits);
    return 0;
}

int draw(const std::string& file, const std::string& dir, long count, const Options& o) {
    long refused = 0, written = 0;
    walk(file, o, refused, [&](RDKit::ROMol& mol) {
        RDKit::MolDraw2DCairo d(300, 200);
        d.drawMolecule(mol);
        d.finishDrawing();
        d.writeDrawingText(dir + "/" + std::to_string(++written) + ".png");
        return written < count;
    });
    std::printf("records %ld refused %ld pictures %ld\n", written, refused, written);
    return 0;
}

int smiles(const std::string& file, int rounds) {
    std::vector<std::unique_ptr<RDKit::ROMol>> mols;
    RDKit::SDMolSupplier supplier(file, /*sanitize=*/true, /*removeHs=*/false);
    while (!supplier.atEnd()) {
        std::unique_ptr<RDKit::ROMol> mol(supplier.next());
        if (mol && mol->getNumAtoms() <= 63) mols.push_back(std::move(mol));
    }
    using Mol = std::unique_ptr<RDKit::ROMol>;
    return smiles_timing::run(
        mols, rounds,
        [](const Mol& m) { return RDKit::MolToSmiles(*m, true, false, -1, /*canonical=*/false); },
        [](const Mol& m) { return RDKit::MolToSmiles(*m); },
        [](const std::string& s) {
            std::unique_ptr<RDKit::RWMol> mol(RDKit::SmilesToMol(s));
            return mol ? static_cast<size_t>(mol->getNumAtoms()) : 0;
        },
        [](const std::string& s) {
            std::unique_ptr<RDKit::RWMol> mol(RDKit::SmilesToMol(s));
            return mol ? RDKit::MolToSmiles(*mol) : std::string();
        });
}

}  // namespace

int main(int argc, char** argv) {
    RDLog::InitLogs();
    boost::logging::disable_logs("rdApp.*");
    Options o;
    int a = 1;
    for (; a < argc && argv[a][0] == '-'; ++a) {
        if (!std::strcmp(argv[a], "--sanitize")) o.sanitize = true;
        if (!std::strcmp(argv[a], "--list")) o.list = true;
    }
    const int left = argc - a;
    const std::string task = left > 0 ? argv[a] : "";
    if (left == 2 && (task == "read" || task == "formula" || task == "rings"))
        return read(task, argv[a + 1], o);
    if (left == 3 && task == "screen") return screen(argv[a + 1], argv[a + 2], o);
    if (left == 4 && task == "draw" && std::atol(argv[a + 3]) > 0)
        return draw(argv[a + 1], argv[a + 2], std::atol(argv[a + 3]), o);
    if (left == 3 && task == "smiles" && std::atoi(argv[a + 2]) > 0)
        return smiles(argv[a + 1], std::atoi(argv[a + 2]));
    std::fprintf(stderr,
                 "usage: rdkit_peer [--sanitize] [--list] read|formula|rings FILE | "
                 "screen FILE SMARTS | draw FILE DIR COUNT | smiles FILE ROUNDS\n");
    return 2;
}
