// qelchem fragments: the counts of every fragment kind per record.
#include <string>

#include "chem/aromaticity.h"
#include "chem/molfacts.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/records.h"

namespace qelchem {

int RunFragments(const Args& args) {
    if (args.Operands().empty()) throw UsageError{"no file given"};
    const OutputStyle style = OutputStyleFrom(args);
    std::vector<Column> columns = {{"index", 5, true}, {"name", 20, false}};
    const bool fileColumn = WantsFileColumn(style, args);
    if (fileColumn) columns.insert(columns.begin(), Column{"file", 24, false});
    // A name's place in this list is cast to FrgType when counting, so the columns follow the
    // FrgType order from 0.
    const auto kinds = qel::Crecords::FragmentNames();
    // Each fragment column is exactly as wide as its name.
    for (const char* k : kinds)
        columns.push_back({k, static_cast<int>(std::char_traits<char>::length(k)), true});
    // Options are checked before the header goes out, so a usage error stands alone.
    ReadOptions options = ReadOptionsFrom(args);
    // Fragment counts need no data items, so the reader skips them.
    options.rules.dataItems = false;
    RecordWalker walker(options);
    // Aromatic bonds are marked by default; --as-written counts the bonds as the file gives them.
    const bool aromatic = !args.Has("--as-written");
    RowWriter out(style, columns);
    for (const std::string& file : args.Operands()) {
        walker.Walk(file, [&](const Record& r, Output& line) {
            // The marking comes before the counting, so the counts see the marked bonds.
            if (aromatic) qel::Aromaticity::MarkAromaticBonds(r.tab);
            std::vector<Cell> row = {{std::to_string(r.index)}, {r.tab.GetStrucName()}};
            if (fileColumn) row.insert(row.begin(), Cell{r.file});
            for (int k = 0; k < static_cast<int>(kinds.size()); ++k)
                row.push_back(
                    {std::to_string(r.tab.FragmentCount(static_cast<qel::Cstruct::FrgType>(k)))});
            line.Line(out.Format(row));
        });
    }
    // One exit code for all files: the walker's.
    return walker.ExitCode();
}

}  // namespace qelchem
