// Reads an SD file record by record and prints each record's number, name, formula (Hill order)
// and average weight; a record that cannot be read is named with the reason, and the reading
// goes on.
#include <cstdio>

#include "chem/crecords_reader.h"
#include "chem/molfacts.h"
#include "platform/core/streams.h"

using namespace qel;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_sdfile FILE.sdf\n");
        return 1;
    }
    try {
        TFileStream file(argv[1], fmOpenRead);
        Crecords::RecordReader reader(file, Crecords::RecordFormat::Sd);
        Cstruct::TCTab tab(nullptr);
        Cstruct::MolExtras extras;  // the SD data items, stereo marks, ...
        Crecords::Outcome outcome;
        while (reader.Next(tab, extras, outcome)) {
            const long long number = outcome.index;
            if (outcome.kind != Crecords::Outcome::Read) {
                std::printf("%lld not read: %s\n", number, outcome.reason.c_str());
                continue;
            }
            const Crecords::MolFacts facts = Crecords::FactsOf(tab);
            std::printf("%lld %s: %s %.2f\n", number, tab.GetStrucName().c_str(),
                        facts.formula.c_str(), facts.averageWeight);
        }
    } catch (const Exception& e) {  // the file cannot be opened
        std::fprintf(stderr, "read_sdfile: %s\n", e.what());
        return 1;
    }
    return 0;
}
