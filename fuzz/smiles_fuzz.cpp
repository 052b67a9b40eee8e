// Any bytes given to the SMILES reader give a sound table or a refusal with a place and a reason,
// never a crash; a table read is written, read back and written again to the same text, and its
// canonical SMILES reads back to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chem/smiles.h"
#include "fuzz/cstruct_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qel::Cstruct::TCTab tab(nullptr);
    qel::Smiles::Notes notes;
    const qel::Smiles::ReadResult r = qel::Smiles::Read(text, tab, &notes, {size % 2 == 1});
    if (!r.ok) {
        if (r.reason.empty() || r.position < 1 || tab.GetNAtoms() != 0) std::abort();
        return 0;
    }
    const std::string written = qel::Smiles::Write(tab, &notes);
    qel::Cstruct::TCTab again(nullptr);
    qel::Smiles::Notes againNotes;
    if (!qel::Smiles::Read(written, again, &againNotes).ok) std::abort();
    if (qel::Smiles::Write(again, &againNotes) != written) std::abort();
    const std::string canonical = qel::Smiles::Canonical(tab, &notes);
    qel::Cstruct::TCTab fromCanonical(nullptr);
    qel::Smiles::Notes canonicalNotes;
    if (!qel::Smiles::Read(canonical, fromCanonical, &canonicalNotes).ok) std::abort();
    if (qel::Smiles::Canonical(fromCanonical, &canonicalNotes) != canonical) std::abort();
    cstruct_fuzz::checkTable(tab, true);
    return 0;
}
