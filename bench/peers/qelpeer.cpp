// The library's side of the peer benchmarks: one whole process per task, as the peers run, so the
// times compare start-up, reading and the work itself alike.
//
//   qelpeer read FILE              formula and average weight of every record
//   qelpeer rings FILE             the same and the smallest set of smallest rings
//   qelpeer screen FILE QUERY...   records containing each query (connectivity and elements)
//
// Each prints one summary line (records, and a checksum of the results so that no work can be
// left out by the optimiser and the peers' results can be compared).
#include <cstdio>
#include <string>
#include <vector>

#include "chem/cform.h"
#include "chem/cstruct.h"
#include "platform/core/textfile.h"

namespace {

using qel::Cstruct::TCTab;

// Calls visit for every record the SD reader accepts; the count of refused records goes to skipped.
template <class F>
long walk(const std::string& file, long& skipped, F visit) {
    qel::TTextReader reader;
    if (!reader.Open(file)) return -1;
    TCTab tab(nullptr);
    long records = 0;
    while (!reader.Eof()) {
        if (!tab.ReadFromMDLSDFile(reader, nullptr)) {
            ++skipped;
            continue;
        }
        ++records;
        visit(tab);
    }
    return records;
}

int read(const std::string& file, bool rings) {
    long skipped = 0;
    double weights = 0;
    long parts = 0, ringCount = 0;
    qel::Cstruct::RingListType list{};
    const long n = walk(file, skipped, [&](TCTab& tab) {
        qel::Cform::TFormulaRec formula;
        if (tab.CalcMolecularFormula(formula)) parts += formula.NumAtoms;
        weights += tab.CalcChemMolWeight();
        if (rings) ringCount += tab.FindSSSR(list);
    });
    if (n < 0) return 1;
    std::printf("records %ld skipped %ld weight %.3f parts %ld rings %ld\n", n, skipped, weights,
                parts, ringCount);
    return 0;
}

bool readQuery(const std::string& file, TCTab& query) {
    qel::TTextReader reader;
    return reader.Open(file) && query.ReadFromMDLMolFile(reader) && query.GetNAtoms() > 0;
}

int screen(const std::string& file, const std::vector<std::string>& queryFiles) {
    std::vector<std::unique_ptr<TCTab>> queries;
    for (const std::string& q : queryFiles) {
        queries.push_back(std::make_unique<TCTab>(nullptr));
        if (!readQuery(q, *queries.back())) {
            std::fprintf(stderr, "qelpeer: cannot read query %s\n", q.c_str());
            return 1;
        }
    }
    std::vector<long> hits(queries.size(), 0);
    long skipped = 0;
    const long n = walk(file, skipped, [&](TCTab& tab) {
        for (size_t i = 0; i < queries.size(); ++i)
            if (tab.SearchSubStruc(*queries[i], nullptr, false)) ++hits[i];
    });
    if (n < 0) return 1;
    std::printf("records %ld skipped %ld hits", n, skipped);
    for (long h : hits) std::printf(" %ld", h);
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "read") return read(args[1], false);
    if (args.size() >= 2 && args[0] == "rings") return read(args[1], true);
    if (args.size() >= 3 && args[0] == "screen")
        return screen(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    std::fprintf(stderr, "usage: qelpeer read|rings FILE | screen FILE QUERY.mol...\n");
    return 1;
}
