// qelchem: command-line front end of the chemistry package. This file only dispatches; each
// subcommand lives in its own cmd_*.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/records.h"

namespace qelchem {

namespace {

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr const char* kExitHelp =
    "Exit codes: 0 done; 1 usage error, unreadable file or failed write; 2 records skipped\n"
    "(malformed or too large).\n";

constexpr const char* kRecordOptionHelp =
    "FILE may be gzip-compressed (read as it is), and - reads the standard input.\n"
    "  --format F    mol, sd, contab, ctabg or auto (default: from the content)\n"
    "  --shard i/n   only every n-th record, starting with record i+1 (0 <= i < n)\n"
    "  --jobs N      threads reading and working at once (default: the number of cores);\n"
    "                the output is the same for every N\n"
    "On a terminal, a run of more than a second shows its progress on stderr.\n";

const std::string kRecordHelp = std::string(kRecordOptionHelp) + kExitHelp;

void printOverview() {
    Print("usage: qelchem COMMAND [OPTIONS] ARGS...\n\ncommands:\n");
    for (const Command& c : Commands()) Print("  %-10s %s\n", c.name, c.summary);
    Print("\n'qelchem COMMAND --help' describes one command.\n%s", kExitHelp);
}

}  // namespace

const std::vector<Command>& Commands() {
    static const std::string infoUsage =
        std::string(
            "usage: qelchem info [--tsv|--json] FILE...\n"
            "Per record: index, name, CAS number, formula, average weight, exact and "
            "nominal mass, atoms, bonds, rings.\n"
            "Rings is the size of the symmetric ring set (the shortest rings through every "
            "atom);\non cages it exceeds bonds - atoms + fragments.\n") +
        kRecordHelp;
    static const std::string searchUsage =
        std::string(
            "usage: qelchem search [--any-bond] [--as-written] [--steps N] [--count] QUERY "
            "FILE...\n"
            "Records containing the query structure, with the matched atoms. Bonds agree in\n"
            "type; rings of alternating single and double bonds and rings of aromatic bonds\n"
            "are both read as aromatic, in query and records. A query atom on a ring needs a\n"
            "ring atom of the same ring size; a chain atom of the query fits anywhere.\n"
            "  --any-bond    any bond fits any bond\n"
            "  --as-written  bond types as the files have them (no aromatic rings perceived)\n"
            "  --steps N     work limit per record: at most N atom pairings are tried (default\n"
            "                ") +
        std::to_string(qel::Cstruct::SubStrucStepBudget) +
        ", well under 2 s); a record still open then is reported\n"
        "                as undecided on stderr and makes the exit code 3\n"
        "  --count       print only the number of hits per file\n" +
        kRecordHelp + "Exit code 3: some record undecided (1 outranks it, it outranks 2).\n";
    static const std::string fragmentsUsage =
        std::string(
            "usage: qelchem fragments [--tsv|--json] [--as-written] FILE...\n"
            "Per record the counts of the 29 fragment kinds. Rings of alternating single and\n"
            "double bonds count as aromatic, as rings written with aromatic bonds do.\n"
            "  --as-written  bond types as the files have them\n") +
        kRecordHelp;
    static const std::string convertUsage =
        std::string(
            "usage: qelchem convert FILE... [-o OUT.mol|OUT.sdf|OUT.ctab] [--to mol|sd|ctab]\n"
            "Writes the records as one molfile (first record), an SD file or a "
            "clear-text /CONTAB file.\nWithout -o (or with -o -) they go to the standard "
            "output, as --to says (default sd).\nCoordinates stay in the input's own units.\n") +
        kRecordHelp;
    static const std::string drawUsage =
        std::string(
            "usage: qelchem draw FILE... -o DIR|FILE.png [--size WxH] [--mode M] [--smooth]\n"
            "One PNG picture per record, named INDEX-NAME.png in DIR; with FILE.png only the\n"
            "first record is drawn. Pictures keep the file's layout (y upwards) and are drawn\n"
            "on --jobs threads. A picture is written whole or not at all; the\n"
            "NAME.png.PID-N.tmp files of a run that was killed are removed by the next run in\n"
            "the folder.\n"
            "  --size WxH  picture size in pixels (default 300x200)\n"
            "  --mode M    skeleton, hetero (default), all or numbers: which atoms are "
            "labelled\n"
            "  --smooth    anti-aliased lines and labels, drawn three times larger and reduced\n"
            "              (each side at most 2666 pixels)\n") +
        kRecordHelp;
    static const std::vector<Command> commands = {
        {"info", "masses, formula and counts of every record", infoUsage.c_str(), RunInfo,
         kOutputFlags, kRecordOptions},
        {"search",
         "substructure search",
         searchUsage.c_str(),
         RunSearch,
         {"--any-bond", "--as-written", "--count"},
         join({"--steps"}, kRecordOptions)},
        {"formula",
         "formulas of a given mass",
         "usage: qelchem formula --mass M --elements C0-30,H0-60,N0-4,O0-10\n"
         "                       [--exact] [--tol T] [--valence] [--max N]\n"
         "Formulas whose nominal mass (or exact mass within T, default 0.005) is M, one per\n"
         "line, in search order: counts from the upper limits downwards.\n"
         "  --valence  keep only formulas that pass the valence test\n"
         "  --max N    stop after N formulas (default 1000)\n",
         RunFormula,
         {"--exact", "--valence"},
         {"--mass", "--tol", "--elements", "--max"}},
        {"fragments", "fragment counts of every record", fragmentsUsage.c_str(), RunFragments,
         join(kOutputFlags, {"--as-written"}), kRecordOptions},
        {"convert",
         "write records as molfile, SD or /CONTAB",
         convertUsage.c_str(),
         RunConvert,
         {},
         join(kRecordOptions, {"--output", "--to"})},
        {"draw",
         "draw records as PNG pictures",
         drawUsage.c_str(),
         RunDraw,
         {"--smooth"},
         join(kRecordOptions, {"--output", "--size", "--mode"})},
        {"element",
         "data of one element, or the whole table",
         "usage: qelchem element SYMBOL|Z\n       qelchem element --table\n",
         RunElement,
         {"--table"},
         {}},
        {"cas",
         "check and format a CAS registry number",
         "usage: qelchem cas TEXT\nExit code 0 when TEXT is a valid CAS number.\n",
         RunCas,
         {},
         {}},
    };
    return commands;
}

}  // namespace qelchem

namespace {

int dispatch(const std::vector<std::string>& all) {
    using namespace qelchem;
    if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
        printOverview();
        return all.empty() ? kExitFailure : kExitOk;
    }
    for (const Command& c : Commands()) {
        if (all[0] != c.name) continue;
        const std::vector<std::string> rest(all.begin() + 1, all.end());
        try {
            const Args args(rest, join(c.flags, {"--help", "-h"}), c.valued);
            if (args.Has("--help") || args.Has("-h")) {
                Print("%s", c.usage);
                return kExitOk;
            }
            return c.run(args);
        } catch (const UsageError& e) {
            Warn(e.message);
            std::fprintf(stderr, "%s", c.usage);
            return kExitFailure;
        }
    }
    Warn("unknown command " + all[0]);
    printOverview();
    return kExitFailure;
}

}  // namespace

// Nothing escapes: whatever goes wrong ends in one message and exit code 1.
int main(int argc, char** argv) {
    using namespace qelchem;
    try {
        const int code = dispatch(std::vector<std::string>(argv + 1, argv + argc));
        FinishOutput();
        return code;
    } catch (const OutputError& e) {
        Warn("cannot write the output: " + e.reason);
    } catch (const std::exception& e) {
        Warn(e.what());
    } catch (...) {
        Warn("unexpected error");
    }
    return kExitFailure;
}
