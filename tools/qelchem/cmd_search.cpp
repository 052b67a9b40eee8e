// qelchem search: records that contain a query structure.
#include <atomic>
#include <cstdio>

#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/records.h"

namespace qelchem {

using qel::Cstruct::MaxAtoms;
using qel::Cstruct::TCTab;

int RunSearch(const Args& args) {
    const auto& ops = args.Operands();
    if (ops.size() < 2) throw UsageError{"need a query file and at least one file to search"};
    TCTab query(nullptr);
    if (!ReadFirstStructure(ops[0], query)) return kExitFailure;
    // Prepared once for the whole run; every thread reads it without changing it.
    const qel::Cstruct::TSubStrucQuery prepared(query);
    const bool bondTypes = args.Has("--bond-types");
    const bool countOnly = args.Has("--count");
    RecordWalker walker(ReadOptionsFrom(args));
    for (size_t i = 1; i < ops.size(); ++i) {
        std::atomic<int64_t> hits = 0;
        walker.Walk(ops[i], [&](const Record& r, Output& out) {
            uint8_t map[MaxAtoms] = {};
            if (!r.tab.SearchSubStruc(prepared, map, bondTypes)) return;
            ++hits;
            if (countOnly) return;
            std::string atoms;
            for (int a = 1; a <= MaxAtoms; ++a)
                if (map[a - 1]) atoms += (atoms.empty() ? "" : " ") + std::to_string(a);
            out.Line(r.file + "\t" + std::to_string(r.index) + "\t" +
                     FieldText(r.tab.GetStrucName()) + "\t" + atoms);
        });
        if (countOnly) Print("%s\t%lld\n", ops[i].c_str(), static_cast<long long>(hits.load()));
    }
    return walker.ExitCode();
}

}  // namespace qelchem
