#pragma once
// Internal to the structure readers: the steps of reading a record into a table. Each step
// reads from a cursor, fills the table and records the first reason for refusing the record.

#include <cstdint>
#include <string>
#include <string_view>

#include "chem/cstruct.h"
#include "chem/cstruct_scan.h"

namespace qel::Cstruct {

// The bounding box of the raw coordinates, taken atom by atom as they are read.
struct __attribute__((visibility("hidden"))) RawBounds {
    double lo[3] = {1e10, 1e10, 1e10}, hi[3] = {-1e10, -1e10, -1e10};
    void Take(const double (&xyz)[3]) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = xyz[a] < lo[a] ? xyz[a] : lo[a];
            hi[a] = hi[a] < xyz[a] ? xyz[a] : hi[a];
        }
    }
};

class __attribute__((visibility("hidden"))) TableReader {
  public:
    explicit TableReader(TCTab& table) : t_(table) {}

    bool readCTabBlock(scan::TextCursor& in);
    bool readMolfile(scan::TextCursor& in);
    bool readSDRecord(scan::TextCursor& in, TPropRec* dataItems);
    bool readConnTabBody(scan::TextCursor& in);
    bool readCTABGBody(scan::TextCursor& in);
    // The result of a read: a cursor that had to stop short refuses the record with its reason.
    bool finishRead(const scan::TextCursor& in, bool ok);

  private:
    bool readSDBlocks(scan::TextCursor& in, int bonds);
    // An "M  CHG" line.
    void readChargeLine(std::string_view line, bool& first);
    bool readClearTextAtom(scan::TextCursor& in, int32_t number, int slots, bool contab);
    bool setReadAtom(int atom, std::string_view symbol, int massDiff, int chargeCode);
    bool enterReadBond(int a, int b, int bondType);
    bool enterReadBonds(const int32_t (*bonds)[3], int count, bool complete);
    bool enterSoundBonds(const int32_t (*bonds)[3], int count);
    void placeCoordinates(const double (*raw)[3], const RawBounds& bounds);
    bool finishConnections();
    // Keeps the first reason given; false.
    bool refuse(std::string reason);

    TCTab& t_;
};

}  // namespace qel::Cstruct
