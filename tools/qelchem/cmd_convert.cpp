// qelchem convert: records written through the structure writers.
#include <cstdio>

#include "platform/core/textfile.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/records.h"

namespace qelchem {

namespace {

enum class Target { Mol, Sd, Ctab };

Target targetOf(const std::string& out) {
    const size_t dot = out.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : out.substr(dot);
    if (ext == ".mol") return Target::Mol;
    if (ext == ".sdf" || ext == ".sd") return Target::Sd;
    if (ext == ".ctab") return Target::Ctab;
    throw UsageError{"-o: the name must end in .mol, .sdf or .ctab: " + out};
}

void writeRecord(qel::TTextWriter& w, Target target, const qel::Cstruct::TCTab& tab) {
    if (target == Target::Ctab) {
        tab.WriteToClearTextFile(w);
        return;
    }
    std::string prog = "qelchem";
    tab.WriteToMDLMolFile(w, prog, "", 0, "");
    if (target == Target::Mol) return;
    // The SD reader takes the CAS number from this data item.
    if (tab.GetCASNr() != "0-00-0") w.Write("> <CAS_RN>\n" + tab.GetCASNr() + "\n\n");
    w.Write("$$$$\n");
}

}  // namespace

int RunConvert(const Args& args) {
    const auto out = args.Value("--output");
    if (!out) throw UsageError{"-o OUT is required"};
    if (args.Operands().empty()) throw UsageError{"no file given"};
    const Target target = targetOf(*out);
    qel::TTextWriter w;
    if (!w.Open(*out)) {
        Warn(*out + ": cannot write");
        return kExitFailure;
    }
    RecordWalker walker(ReadOptionsFrom(args));
    int64_t written = 0;
    for (const std::string& file : args.Operands()) {
        walker.Walk(file, [&](const Record& r) {
            // A molfile holds one structure.
            if (target == Target::Mol && written > 0) return;
            writeRecord(w, target, r.tab);
            ++written;
        });
    }
    if (written == 0) {
        Warn("no structure read, " + *out + " not written");
        return walker.AnyFailed() ? kExitFailure : kExitSkipped;
    }
    if (!w.Close()) {
        Warn(*out + ": cannot write");
        return kExitFailure;
    }
    return walker.ExitCode();
}

}  // namespace qelchem
