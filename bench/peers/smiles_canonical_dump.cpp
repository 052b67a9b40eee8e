// Prints the SMILES the library writes for every record of the files given, so that two builds
// can be compared byte for byte: a change that is meant to make the writers faster must not change
// one character of their output.
//
//   smiles_canonical_dump FILE...
//
// FILE.smi: one SMILES a line (what follows a blank is a name); each line gives the SMILES in atom
// order and the canonical SMILES, both with the stereo marks read. Other files are SD files; each
// record gives the two SMILES of its table. Refused records print "refused".
#include <cstdio>
#include <fstream>
#include <string>

#include "chem/cstruct.h"
#include "chem/smiles.h"
#include "platform/core/textfile.h"

namespace {

using qel::Cstruct::TCTab;

void print(const TCTab& tab, const qel::Smiles::Notes* notes) {
    std::printf("%s\t%s\n", qel::Smiles::Write(tab, notes).c_str(),
                qel::Smiles::Canonical(tab, notes).c_str());
}

bool dumpSmiles(const std::string& file) {
    std::ifstream in(file);
    if (!in) return false;
    TCTab tab(nullptr);
    qel::Smiles::Notes notes;
    for (std::string line; std::getline(in, line);) {
        if (qel::Smiles::Read(line, tab, &notes).ok)
            print(tab, &notes);
        else
            std::printf("refused\n");
    }
    return true;
}

bool dumpSd(const std::string& file) {
    qel::TTextReader reader;
    if (!reader.Open(file)) return false;
    TCTab tab(nullptr);
    while (!reader.Eof()) {
        if (tab.ReadFromMDLSDFile(reader, nullptr))
            print(tab, nullptr);
        else
            std::printf("refused\n");
    }
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: smiles_canonical_dump FILE...\n");
        return 2;
    }
    for (int a = 1; a < argc; ++a) {
        const std::string file = argv[a];
        std::printf("# %s\n", file.c_str());
        if (!(endsWith(file, ".smi") ? dumpSmiles(file) : dumpSd(file))) {
            std::fprintf(stderr, "smiles_canonical_dump: cannot read %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
