// qelchem element and qelchem cas: the element table and CAS numbers of Cdata.
#include <cctype>
#include <cstdio>

#include "chem/cdata.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"

namespace qelchem {

namespace {

// Both the bound on a number typed by the user and the last row of --table; elementOf turns any
// number outside 1 to 103 into 0.
constexpr int32_t kLastElement = 103;

// Returns 0 for "no element", which RunElement reports as a warning. Text that starts with a digit
// is read as a number, so "6" gives 6 and "104" gives 0. Any other text goes to AtomicNumber as a
// symbol.
int32_t elementOf(const std::string& text) {
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        const int64_t z = ParseInteger(text, "element");
        return z >= 1 && z <= kLastElement ? static_cast<int32_t>(z) : 0;
    }
    return qel::Cdata::AtomicNumber(text);
}

void printTable() {
    RowWriter out(OutputStyle::Table, {{"Z", 3, true},
                                       {"symbol", 6, false},
                                       {"name", 14, false},
                                       {"nominal", 7, true},
                                       {"exact", 12, true},
                                       {"average", 10, true},
                                       {"config", 22, false}});
    for (int32_t z = 1; z <= kLastElement; ++z) {
        // The weight is read once because both its text and the flag beside it depend on it. A
        // weight of 0 is also the case that printElement leaves out.
        const double avg = qel::Cdata::ChemAtWeight(z);
        out.Row({{std::to_string(z)},
                 {qel::Cdata::CElemSymb(z)},
                 {qel::Cdata::CElemName(z)},
                 {std::to_string(qel::Cdata::IntAtWeight(z))},
                 {Fixed(qel::Cdata::ExactAtWeight(z), 6)},
                 {Fixed(avg, 4), avg == 0},
                 {qel::Cdata::ShortElectronConfig(z)}});
    }
}

void printElement(int32_t z) {
    using namespace qel::Cdata;
    int32_t x = 0, y = 0;
    // x and y are filled in by the call. The print at the end takes y as the row and x as the
    // column.
    PerSysCoord(z, x, y);
    Print("atomic number    %d\nsymbol           %s\nname             %s\n", z,
          CElemSymb(z).c_str(), CElemName(z).c_str());
    Print("nominal mass     %d\nexact mass       %.6f\n", IntAtWeight(z), ExactAtWeight(z));
    // A weight or radius of 0 or less counts as unknown, and its line is left out.
    if (ChemAtWeight(z) > 0) Print("average weight   %.4f\n", ChemAtWeight(z));
    if (VDWRadius(z) > 0) Print("vdW radius       %.2f A\n", VDWRadius(z));
    Print("outer electrons  %d\nconfiguration    %s\n", NumOuterElectrons(z),
          ShortElectronConfig(z).c_str());
    Print("full config      %s\nperiodic table   row %d, column %d\n",
          FullElectronConfig(z).c_str(), y, x);
}

}  // namespace

int RunElement(const Args& args) {
    // --table wins over everything else: the operands are not looked at.
    if (args.Has("--table")) {
        printTable();
        return kExitOk;
    }
    if (args.Operands().size() != 1) throw UsageError{"give one element symbol or number"};
    const int32_t z = elementOf(args.Operands()[0]);
    if (z == 0) {
        Warn("no element " + args.Operands()[0]);
        return kExitFailure;
    }
    printElement(z);
    return kExitOk;
}

int RunCas(const Args& args) {
    if (args.Operands().size() != 1) throw UsageError{"give one CAS number"};
    const std::string& text = args.Operands()[0];
    // nr starts at -1. After a failed conversion, a value still below 0 means the text was not
    // read as a number, while nr >= 0 means a number was read but its check digit failed.
    int32_t nr = -1;
    const bool valid = qel::Cdata::ConvertStrToCASNr(text, nr);
    if (valid) {
        Print("%s valid\n", qel::Cdata::FormatCASNr(nr).c_str());
        return kExitOk;
    }
    // A well-formed number with a wrong check digit still tells the digit it should have.
    if (nr >= 0) {
        // nr - nr % 10 keeps every digit but the last one: 12345 becomes 12340. Each of 12340 to
        // 12349 is then checked, and the one that passes is printed as the digit wanted.
        for (int32_t d = 0; d <= 9; ++d)
            if (qel::Cdata::CheckCASNr(nr - nr % 10 + d))
                Print("%s invalid: check digit should be %d\n", qel::Cdata::FormatCASNr(nr).c_str(),
                      d);
    } else {
        Print("%s invalid: not of the form digits-dd-d\n", text.c_str());
    }
    // Both kinds of invalid input end with the same failure code.
    return kExitFailure;
}

}  // namespace qelchem
