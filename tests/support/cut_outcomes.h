#pragma once
// The outcomes of a text's records as they are read on several threads: the cutter numbers the
// pieces, one piece reader reads them in turn, and visit sees every outcome with the record's
// table and extras.
#include <string>

#include "chem/crecords_reader.h"
#include "platform/core/streams.h"

namespace qel::test {

template <typename Visit>
void ForEachCutOutcome(const std::string& text, Crecords::RecordFormat format,
                       const Crecords::ReadRules& rules, Visit visit) {
    TViewStream in(text);
    Crecords::NumberingCutter cutter(in, format);
    Crecords::PieceReader reader(rules);
    Crecords::NumberedPiece piece;
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    Crecords::Outcome o;
    while (cutter.Next(piece)) {
        reader.Start(piece);
        while (reader.Next(tab, extras, o)) visit(o, tab, extras);
    }
}

}  // namespace qel::test
