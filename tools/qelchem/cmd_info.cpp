// qelchem info: one row of facts per record.
#include <sstream>

#include "chem/molfacts.h"
#include "chem/smiles.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/records.h"

namespace qelchem {

namespace {

using DataItems = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> dataNames(const Args& args) {
    std::vector<std::string> names;
    if (const auto list = args.Value("--data")) {
        std::stringstream in(*list);
        for (std::string name; std::getline(in, name, ',');) names.push_back(name);
    }
    return names;
}

// The value of the first item of that name; null when the record has none.
void dataCell(RowText& row, const DataItems& items, const std::string& name) {
    for (const auto& [item, value] : items)
        if (item == name) {
            row.Text(value);
            return;
        }
    row.Null();
}

// A ring set too large for the ring list counts as "100+" (JSON keeps the number) and is
// reported with its record.
void ringsCell(RowText& row, const Record& r, const qel::Crecords::MolFacts& f, bool json,
               Output& line) {
    if (!f.ringsCut) {
        row.Integer(f.rings);
        return;
    }
    line.Warn(
        r, "more than " + std::to_string(f.rings) + " rings; counted " + std::to_string(f.rings));
    row.Text(std::to_string(f.rings) + (json ? "" : "+"));
}

}  // namespace

int RunInfo(const Args& args) {
    if (args.Operands().empty()) throw UsageError{"no file given"};
    const OutputStyle style = OutputStyleFrom(args);
    std::vector<Column> columns = {{"index", 5, true},     {"name", 24, false}, {"cas", 11, false},
                                   {"formula", 16, false}, {"weight", 9, true}, {"exact", 11, true},
                                   {"nominal", 7, true},   {"atoms", 5, true},  {"bonds", 5, true},
                                   {"rings", 5, true}};
    const bool smiles = args.Has("--smiles");
    if (smiles) columns.push_back({"smiles", 24, false});
    const bool fileColumn = WantsFileColumn(style, args);
    if (fileColumn) columns.insert(columns.begin(), Column{"file", 24, false});
    // JSON rows carry every data item as one object; the other styles the ones asked for.
    const bool json = style == OutputStyle::Json;
    const std::vector<std::string> names = dataNames(args);
    if (json) columns.push_back({"folded_h", 0, true});
    if (json) columns.push_back({"data", 0, true});
    if (!json)
        for (const std::string& name : names) columns.push_back({name, 16, false});
    // Options are checked before the header goes out, so a usage error stands alone.
    const qel::Crecords::FormulaOrder order = FormulaOrderFrom(args);
    ReadOptions options = ReadOptionsFrom(args);
    options.rules.dataItems = json || !names.empty();  // only their columns need the items
    // Rows without data items need no extras: the reader then keeps no stereo fields either.
    options.rules.extrasLater = !options.rules.dataItems;
    RecordWalker walker(options);
    RowWriter out(style, columns);
    for (const std::string& file : args.Operands()) {
        walker.Walk(file, [&](const Record& r, Output& line) {
            const qel::Crecords::MolFacts f = qel::Crecords::FactsOf(r.tab, order);
            std::string& text = line.Text();
            RowText row(out, text);
            if (fileColumn) row.Text(r.file);
            row.Integer(r.index).Text(r.tab.GetStrucName());
            r.tab.HasCASNr() ? row.Text(r.tab.GetCASNr()) : row.Null();
            f.hasFormula ? row.Text(f.formula) : row.Null();
            row.Fixed(f.averageWeight, 3);
            f.hasFormula&& f.exactMass != 0 ? row.Fixed(f.exactMass, 5) : row.Null();
            f.hasFormula ? row.Integer(f.nominalMass) : row.Null();
            row.Integer(f.atoms).Integer(f.bonds);
            ringsCell(row, r, f, json, line);
            // Canonical SMILES cost more than the rest of a row: a column on request.
            if (smiles) row.Text(qel::Smiles::Canonical(r.tab));
            if (json) row.Integer(r.extras.foldedH).Text(JsonObject(r.extras.data));
            if (!json)
                for (const std::string& name : names) dataCell(row, r.extras.data, name);
            row.End();
            text += '\n';
        });
    }
    return walker.ExitCode();
}

}  // namespace qelchem
