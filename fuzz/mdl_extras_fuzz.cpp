// MDL records from anywhere read as the record reader does with extras (V3000, folded
// hydrogens, data items as text), each table checked; an accepted record written back in both
// layouts must read back to the same atoms, bonds and data items.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chem/crecords.h"
#include "fuzz/cstruct_fuzz_checks.h"
#include "platform/core/textfile.h"

namespace {

using qel::Crecords::MolLayout;
using qel::Crecords::RecordFormat;
using qel::Cstruct::MolExtras;
using qel::Cstruct::TCTab;

// Writes the accepted table once in each layout to a file, reads it back in the same format and
// aborts if the atom count, bond pairs, data items, radicals or any atom's element or charge
// differ. A failed open or close returns without a verdict.
void checkWrittenBack(const TCTab& tab, const MolExtras& extras, RecordFormat format) {
    // Built once per process. The process id in the name keeps concurrent fuzzing processes from
    // sharing one file.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("mdl_extras_fuzz." + std::to_string(getpid())))
            .string();
    for (const MolLayout layout : {MolLayout::V2000, MolLayout::V3000}) {
        qel::TTextWriter w;
        if (!w.Open(path)) return;
        qel::Crecords::WriteMolRecord(tab, &extras, w, layout, format == RecordFormat::Sd);
        if (!w.Close()) return;
        qel::TTextReader f;
        if (!f.Open(path)) return;
        TCTab back(nullptr);
        MolExtras again;
        // A record this code just wrote must read again, so any refusal is a failure.
        if (!qel::Crecords::ReadRecord(back, format, f, nullptr, &again)) std::abort();
        if (back.GetNAtoms() != tab.GetNAtoms() ||
            cstruct_fuzz::bondPairs(back) != cstruct_fuzz::bondPairs(tab) ||
            again.data != extras.data || again.radical != extras.radical)
            std::abort();
        // Atoms are numbered from 1 to GetNAtoms.
        for (int i = 1; i <= tab.GetNAtoms(); ++i)
            if (back.GetAtNum(i) != tab.GetAtNum(i) || back.GetCharge(i) != tab.GetCharge(i))
                std::abort();
    }
    std::filesystem::remove(path);
}

void readAll(const std::string& bytes, RecordFormat format) {
    qel::TStringStream s(bytes);
    qel::TTextReader f;
    f.Attach(s);
    TCTab tab(nullptr);
    MolExtras extras;
    // Every read must consume input. With 10 bytes, at most 11 calls can happen before a further
    // one proves a call consumed nothing.
    for (int64_t records = 0; !f.Eof(); ++records) {
        if (records > static_cast<int64_t>(bytes.size())) std::abort();  // nothing consumed
        const bool ok = qel::Crecords::ReadRecord(tab, format, f, nullptr, &extras);
        cstruct_fuzz::checkTable(tab, ok);
        // Folded hydrogens are never negative. They may not be reported by a failed read that left
        // no atoms.
        if (extras.foldedH < 0 || (extras.foldedH > 0 && !ok && tab.GetNAtoms() == 0)) std::abort();
        if (ok) checkWrittenBack(tab, extras, format);
        // A Mol input holds one record, so only SD input is read on to the end.
        if (format == RecordFormat::Mol) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The same bytes go through both formats.
    readAll(bytes, RecordFormat::Sd);
    readAll(bytes, RecordFormat::Mol);
    return 0;
}
