#pragma once
// qelchem run as a subprocess on small fixtures written by the test: running it, taking its
// output apart, and the fixtures.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace qelchem_test {

using Outcome = qel::test::ProgramRun;

inline std::string slurp(const std::string& file) { return qel::test::FileText(file); }

// Runs a shell command line; stderr is kept apart.
inline Outcome run(const std::string& command) { return qel::test::RunProgram(command); }

// Runs qelchem through the shell; shell commands in front (limits, traps) apply to it.
inline Outcome qelchem(const std::string& args, const std::string& before = "") {
    return run(before + std::string(QEL_QELCHEM_PATH) + " " + args);
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) out.push_back(f);
    return out;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Atom {
    const char* symbol;
    double x, y, z;
};
struct Bond {
    int a, b, type;
};

// A molfile block (header, counts, atom and bond lines, "M  END") in the fixed columns.
inline std::string molBlock(const std::string& name, const std::vector<Atom>& atoms,
                            const std::vector<Bond>& bonds) {
    char line[128];
    std::string out = name + "\n  test\n\n";
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms.size(),
                  bonds.size());
    out += line;
    for (const Atom& a : atoms) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0\n", a.x, a.y,
                      a.z, a.symbol);
        out += line;
    }
    for (const Bond& b : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", b.a, b.b, b.type);
        out += line;
    }
    return out + "M  END\n";
}

inline std::string sdRecord(const std::string& name, const std::vector<Atom>& atoms,
                            const std::vector<Bond>& bonds) {
    return molBlock(name, atoms, bonds) + "$$$$\n";
}

// n carbons in a row, 1.5 apart.
inline std::string chainRecord(const std::string& name, int n) {
    std::vector<Atom> atoms;
    std::vector<Bond> bonds;
    for (int i = 0; i < n; ++i) atoms.push_back({"C", 1.5 * i, 0, 0});
    for (int i = 1; i < n; ++i) bonds.push_back({i, i + 1, 1});
    return sdRecord(name, atoms, bonds);
}

// K(10,10): every one of its 2025 four-membered rings is a shortest ring through its atoms, more
// rings than a ring list holds.
inline std::string completeBipartiteRecord(const std::string& name) {
    std::vector<Atom> atoms;
    std::vector<Bond> bonds;
    for (int i = 0; i < 20; ++i) atoms.push_back({"C", i < 10 ? 0.0 : 3.0, 1.5 * (i % 10), 0});
    for (int a = 1; a <= 10; ++a)
        for (int b = 11; b <= 20; ++b) bonds.push_back({a, b, 1});
    return sdRecord(name, atoms, bonds);
}

}  // namespace qelchem_test
