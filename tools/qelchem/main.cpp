// qelchem: command-line front end of the chemistry package. This file only dispatches; each
// subcommand lives in its own cmd_*.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/qelchem/cli.h"
#include "tools/qelchem/output.h"
#include "tools/qelchem/picture_files.h"
#include "tools/qelchem/records.h"

namespace qelchem {

namespace {

// a is taken by value, so the caller's list is copied and then extended with b. Nested calls build
// each command's flag lists from the shared ones, e.g. kOutputFlags, then kRecordFlags, then
// "--smiles".
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Shared by the overview and, through kRecordHelp, by every command that reads records; search
// appends its own code 3 after it.
constexpr const char* kExitHelp =
    "Exit codes: 0 done; 1 usage error, unreadable file or failed write; 2 records skipped\n"
    "(malformed or too large).\n";

// Describes the options common to the commands that read records; it reaches each of them through
// kRecordHelp, so a change here shows in all their usage texts.
constexpr const char* kRecordOptionHelp =
    "FILE may be gzip-compressed (read as it is), and - reads the standard input.\n"
    "  --format F    mol, sd, contab, ctabg, smi or auto (default: smi for FILE.smi and\n"
    "                FILE.smi.gz, else from the content)\n"
    "  --shard i/n   only every n-th record, starting with record i+1 (0 <= i < n)\n"
    "  --jobs N      threads reading and working at once (default: the number of cores);\n"
    "                the output is the same for every N\n"
    "  --strict      refuse a record of more than 63 atoms even when only explicit\n"
    "                hydrogens make it so (by default they are folded into their atoms)\n"
    "  --quiet       no warning per skipped record, only a count per reason at the end\n"
    "The first 100 skipped records are reported one by one, the rest counted per reason.\n"
    "On a terminal, a run of more than a second shows its progress on stderr.\n";

// A std::string joined at start-up; the usage texts in Commands append it to their own text.
const std::string kRecordHelp = std::string(kRecordOptionHelp) + kExitHelp;

// Lists the commands in the order of Commands(), each name padded to ten columns, then the exit
// codes.
void printOverview() {
    Print("usage: qelchem COMMAND [OPTIONS] ARGS...\n\ncommands:\n");
    for (const Command& c : Commands()) Print("  %-10s %s\n", c.name, c.summary);
    Print(
        "\n'qelchem COMMAND --help' describes one command; 'qelchem --version' names the "
        "version.\n%s",
        kExitHelp);
}

}  // namespace

// The usage texts are function-local statics, so they are built once, on the first call, and live
// to the end of the program; C++ runs that initialisation once even when several threads call. The
// Command entries keep only their c_str() pointers, which would dangle if the strings were
// temporaries.
const std::vector<Command>& Commands() {
    // info's usage: its own text, then the shared record options and exit codes.
    static const std::string infoUsage =
        std::string(
            "usage: qelchem info [--tsv|--json] [--data NAME,...] [--order hill|qel] [--smiles]\n"
            "                    FILE...\n"
            "Per record: index, name, CAS number, formula, average weight, exact and "
            "nominal mass, atoms, bonds, rings;\n--smiles adds the canonical SMILES.\n"
            "Formulas are in Hill order with the net charge (C10H16N+); --order qel writes the\n"
            "parts in the table's own order (C, H, N, O, S, P, halogens, the rest).\n"
            "JSON rows add \"folded_h\", the explicit hydrogens folded into their atoms to fit\n"
            "the 63-atom table, and \"data\", every SD data item as text in file order; --data\n"
            "adds a column per named item to the table and TSV rows. JSON keeps UTF-8 names and\n"
            "items as they are and shows bytes that are not UTF-8 as U+FFFD.\n"
            "Rings is the size of the symmetric ring set (the shortest rings through every "
            "atom);\non cages it exceeds bonds - atoms + fragments. A set of more than 100 rings "
            "counts as\n100+ (100 in JSON), with a warning naming the record.\n") +
        kRecordHelp;
    // The step limit is spliced in from qel::Cstruct::SubStrucStepBudget, so the help shows that
    // constant's current value.
    static const std::string searchUsage =
        std::string(
            "usage: qelchem search [--any-bond] [--as-written] [--steps N] [--count] QUERY "
            "FILE...\n"
            "       qelchem search [options] --smiles SMILES FILE...\n"
            "Records containing the query structure, with the matched atoms. Bonds agree in\n"
            "type; rings of alternating single and double bonds and rings of aromatic bonds\n"
            "are both read as aromatic, in query and records. A query atom on a ring needs a\n"
            "ring atom of the same ring size; a chain atom of the query fits anywhere.\n"
            "  --smiles S    the query as SMILES instead of a query file\n"
            "  --any-bond    any bond fits any bond\n"
            "  --as-written  bond types as the files have them (no aromatic rings perceived)\n"
            "  --steps N     work limit per record: at most N atom pairings are tried (default\n"
            "                ") +
        std::to_string(qel::Cstruct::SubStrucStepBudget) +
        ", well under 2 s); a record still open then is reported\n"
        "                as undecided on stderr and makes the exit code 3\n"
        "  --count       print only the number of hits per file\n"
        "  --bond-types  bonds agree in type (the default; kept for older scripts)\n"
        "  --draw DIR    also draw each hit into DIR, the matched atoms highlighted, named\n"
        "                as qelchem draw names its pictures (--to png|svg, --bond-length and\n"
        "                --aromatic as there)\n" +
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
            "usage: qelchem convert FILE... [-o OUT.mol|OUT.sdf|OUT.ctab|OUT.smi]\n"
            "                       [--to mol|mol3000|sd|sd3000|ctab|smi]\n"
            "Writes the records as one molfile (first record), an SD file, a "
            "clear-text /CONTAB file\nor a SMILES file (canonical SMILES and name per line), "
            "in the V2000 layout or, with mol3000 and sd3000, "
            "the V3000 one. --to names the format,\nelse the name of -o does; without -o "
            "(or with -o -) the records go to the standard\noutput (default sd). Data items, "
            "bond stereo and atom parity are kept as read; what\nthe format cannot hold is "
            "named in one warning. Coordinates stay in the input's units.\n") +
        kRecordHelp;
    static const std::string dedupUsage =
        std::string(
            "usage: qelchem dedup FILE... [-o OUT.sdf]\n"
            "Writes the records as an SD file, leaving out every record whose canonical SMILES\n"
            "an earlier record (of any of the files) had. SD records are written as they\n"
            "stand. How many were kept and dropped is said on stderr.\n") +
        kRecordHelp;
    // Draw's help adds the picture options (kPictureHelp) before the shared record options.
    static const std::string drawUsage =
        std::string(
            "usage: qelchem draw FILE... -o DIR|FILE.png|FILE.svg [--grid N] [picture options]\n"
            "One picture per record, named INDEX-NAME.png (or .svg) in DIR (with several\n"
            "files N-INDEX-NAME.png for the N-th file); with FILE.png only the first record\n"
            "is drawn, with --grid N every record into FILE, N to a row, names beneath.\n"
            "Pictures keep the file's layout (y upwards) and are drawn on --jobs threads. A\n"
            "picture is written whole or not at all; the NAME.png.HOST.PID-N.tmp files a\n"
            "killed run on this machine left are removed by the next run in the folder.\n"
            "  --grid N         all records in one picture, N columns\n"
            "  --layout         records without 2D coordinates (all at one point, or 3D) get a\n"
            "                   2D layout instead of being skipped\n") +
        kPictureHelp + kRecordHelp;
    // Each entry gives the name matched against the first argument, the one-line summary for the
    // overview, the usage text, the function to run, the flags that take no value and the options
    // that take one. The last two are what Args accepts for that command. The order here is the
    // order of the overview.
    static const std::vector<Command> commands = {
        {"info", "masses, formula and counts of every record", infoUsage.c_str(), RunInfo,
         join(join(kOutputFlags, kRecordFlags), {"--smiles"}),
         join(kRecordOptions, {"--data", "--order"})},
        {"search", "substructure search", searchUsage.c_str(), RunSearch,
         join({"--any-bond", "--as-written", "--bond-types", "--count"}, kRecordFlags),
         join({"--steps", "--smiles", "--draw", "--to", "--bond-length", "--aromatic"},
              kRecordOptions)},
        {"formula",
         "formulas of a given mass",
         "usage: qelchem formula --mass M --elements C0-30,H0-60,N0-4,O0-10\n"
         "                       [--exact] [--tol T] [--valence] [--even-electron]\n"
         "                       [--max N] [--budget B] [--order hill|qel]\n"
         "       qelchem formula [--order hill|qel] FORMULA...\n"
         "Formulas whose nominal mass (or exact mass within T, default 0.005) is M, one per\n"
         "line with the exact mass, in search order: counts from the upper limits downwards.\n"
         "Elements are written as in formulas: C, Cl, D, [13C].\n"
         "  --valence        keep only formulas that pass the valence test\n"
         "  --even-electron  keep only formulas with a whole number of rings plus double\n"
         "                   bonds (an even number of electrons: the nitrogen rule)\n"
         "  --max N          stop after N formulas (default 1000)\n"
         "  --budget B       try at most B candidate counts (default 50000000, about half a\n"
         "                   second); when they run out the search stops with exit code 3\n"
         "  --order O        hill (default: C, H, then alphabetical) or qel (the search's\n"
         "                   own order of the elements)\n"
         "With FORMULA texts (CO2, Ca(OH)2, [13C]H4, C10H16N+), prints each in Hill order\n"
         "with its exact mass, nominal mass and average weight.\n"
         "Exit code 3: the search stopped at its budget; the formulas printed are complete\n"
         "up to there.\n",
         RunFormula,
         {"--exact", "--valence", "--even-electron"},
         {"--mass", "--tol", "--elements", "--max", "--budget", "--order"}},
        {"fragments", "fragment counts of every record", fragmentsUsage.c_str(), RunFragments,
         join(kOutputFlags, join({"--as-written"}, kRecordFlags)), kRecordOptions},
        {"convert", "write records as molfile, SD or /CONTAB", convertUsage.c_str(), RunConvert,
         kRecordFlags, join(kRecordOptions, {"--output", "--to"})},
        {"dedup", "drop records repeating an earlier structure", dedupUsage.c_str(), RunDedup,
         kRecordFlags, join(kRecordOptions, {"--output"})},
        {"draw", "draw records as PNG or SVG pictures", drawUsage.c_str(), RunDraw,
         join(join(kPictureFlags, {"--layout"}), kRecordFlags),
         join(kRecordOptions, join(kPictureOptions, {"--output", "--grid"}))},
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
    // Returned by reference to the static, so every caller iterates the same vector without
    // copying it.
    return commands;
}

}  // namespace qelchem

namespace {

// all is the command line without the program name; its first element picks the command.
int dispatch(const std::vector<std::string>& all) {
    using namespace qelchem;
    // No argument at all prints the overview as an error (exit 1); an explicit request for help
    // prints the same overview and succeeds.
    if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
        printOverview();
        return all.empty() ? kExitFailure : kExitOk;
    }
    if (all[0] == "--version") {
        Print("%s\n", VersionLine().c_str());
        return kExitOk;
    }
    // A linear scan over the nine entries; the first whose name equals the first argument handles
    // the call.
    for (const Command& c : Commands()) {
        if (all[0] != c.name) continue;
        // The rest of the arguments, without the command name, go to the command's parser.
        const std::vector<std::string> rest(all.begin() + 1, all.end());
        try {
            // --help and -h are added to every command's flags, so each command accepts them
            // without listing them. A UsageError from parsing or from the command's run ends in
            // the catch below.
            const Args args(rest, join(c.flags, {"--help", "-h"}), c.valued);
            // Help is answered before the command runs, so --help prints the usage even when other
            // arguments are given.
            if (args.Has("--help") || args.Has("-h")) {
                Print("%s", c.usage);
                return kExitOk;
            }
            // The command's return value becomes the exit code, once main has flushed the output.
            return c.run(args);
        } catch (const UsageError& e) {
            Warn(e.message);
            std::fprintf(stderr, "%s", c.usage);
            return kExitFailure;
        }
    }
    // An unknown name warns, shows the overview on stdout and fails.
    Warn("unknown command " + all[0]);
    printOverview();
    return kExitFailure;
}

}  // namespace

// Nothing escapes: whatever goes wrong ends in one message and exit code 1.
int main(int argc, char** argv) {
    using namespace qelchem;
    // The output is flushed inside the try, after the command returns. A write that only fails at
    // the flush still throws OutputError and turns even a successful command's code into 1.
    try {
        const int code = dispatch(std::vector<std::string>(argv + 1, argv + argc));
        FinishOutput();
        return code;
    } catch (const OutputError& e) {
        Warn("cannot write the output: " + e.reason);
    } catch (const std::exception& e) {
        Warn(e.what());
    } catch (...) {
        // Anything not derived from std::exception still ends in one message.
        Warn("unexpected error");
    }
    // Reached only from a catch, so every failure exits with 1.
    return kExitFailure;
}
