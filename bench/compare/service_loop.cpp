// The record service alone, as a whole process: the records of an SD file read on one thread by
// RecordReader, with the rules the Python package reads with, and the summary line of the peer
// programs' read task, so that it can be timed against the library's plain loop over the file.
//
//   service_loop FILE
#include <cstdio>
#include <string>

#include "chem/crecords_reader.h"
#include "platform/core/streams.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: service_loop FILE\n");
        return 2;
    }
    using namespace qel::Crecords;
    try {
        qel::TFileStream in(argv[1], qel::fmOpenRead);
        ReadRules rules;
        rules.dataItems = false;
        rules.extrasLater = true;
        RecordReader reader(in, RecordFormat::Sd, rules);
        qel::Cstruct::TCTab tab(nullptr);
        qel::Cstruct::MolExtras extras;
        Outcome o;
        long records = 0, refused = 0, atoms = 0;
        while (reader.Next(tab, extras, o)) {
            ++records;
            if (o.kind == Outcome::Read)
                atoms += tab.GetNAtoms();
            else
                ++refused;
        }
        std::printf("records %ld refused %ld atoms %ld weight 0.000 formula 0 rings 0\n", records,
                    refused, atoms);
    } catch (const qel::Exception& e) {
        std::fprintf(stderr, "service_loop: %s\n", e.what());
        return 1;
    }
    return 0;
}
