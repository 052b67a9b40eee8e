// SD text from anywhere, read as records two ways: each record from its own text as the cutter
// cut it, and on one thread, each record ending where its reader stopped. The first byte picks
// the rules and how many bytes are handed over at a time. Every outcome must be the same: kind,
// number, line, text, name, reason and what the table holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chem/crecords_reader.h"
#include "fuzz/cstruct_fuzz_checks.h"
#include "platform/core/streams.h"

namespace {

using namespace qel::Crecords;
using qel::Cstruct::MolExtras;
using qel::Cstruct::TCTab;

void describe(std::string& out, const Outcome& o, const TCTab& tab, const MolExtras& extras) {
    out += std::to_string(o.kind) + " " + std::to_string(o.index) + " " + std::to_string(o.line) +
           "\x01" + std::string(o.text) + "\x01" + o.name + "\x01" + o.reason + "\x01";
    if (o.kind != Outcome::Read) return;
    out += tab.GetStrucName() + " " + std::to_string(tab.GetNAtoms()) + " " +
           std::to_string(cstruct_fuzz::bondPairs(tab).size()) + " " +
           std::to_string(extras.data.size()) + "\n";
}

std::string readAsCut(std::string_view text, const ReadRules& rules) {
    qel::TViewStream in(text);
    NumberingCutter cutter(in, RecordFormat::Sd);
    PieceReader reader(rules);
    NumberedPiece piece;
    TCTab tab(nullptr);
    MolExtras extras;
    Outcome o;
    std::string out;
    while (cutter.Next(piece)) {
        reader.Start(piece);
        while (reader.Next(tab, extras, o)) describe(out, o, tab, extras);
    }
    return out;
}

std::string readInTurn(std::string_view text, const ReadRules& rules, size_t step) {
    RecordReader reader(RecordFormat::Sd, rules);
    TCTab tab(nullptr);
    MolExtras extras;
    Outcome o;
    std::string out;
    for (size_t p = 0;; p += step) {
        if (p < text.size())
            reader.Feed(text.substr(p, step));
        else
            reader.End();
        while (reader.Next(tab, extras, o)) describe(out, o, tab, extras);
        if (p >= text.size()) return out;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ReadRules rules;
    rules.strict = data[0] & 1;
    rules.dataItems = !(data[0] & 2);
    rules.extrasLater = data[0] & 2;
    const size_t step = 1 + (data[0] >> 2) * 97;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (readAsCut(text, rules) != readInTurn(text, rules, step)) std::abort();
    return 0;
}
