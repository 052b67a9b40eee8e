// qelchem search: records that contain a query structure.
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
    const bool bondTypes = args.Has("--bond-types");
    const bool countOnly = args.Has("--count");
    RecordWalker walker(ReadOptionsFrom(args));
    for (size_t i = 1; i < ops.size(); ++i) {
        int64_t hits = 0;
        walker.Walk(ops[i], [&](const Record& r) {
            uint8_t map[MaxAtoms] = {};
            if (!r.tab.SearchSubStruc(query, map, bondTypes)) return;
            ++hits;
            if (countOnly) return;
            std::string atoms;
            for (int a = 1; a <= MaxAtoms; ++a)
                if (map[a - 1]) atoms += (atoms.empty() ? "" : " ") + std::to_string(a);
            Print("%s\t%lld\t%s\t%s\n", r.file.c_str(), static_cast<long long>(r.index),
                  FieldText(r.tab.GetStrucName()).c_str(), atoms.c_str());
        });
        if (countOnly) Print("%s\t%lld\n", ops[i].c_str(), static_cast<long long>(hits));
    }
    return walker.ExitCode();
}

}  // namespace qelchem
