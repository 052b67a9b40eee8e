// The library's side of the layout comparison: every record of an SD file with new 2D
// coordinates, written as an SD file, so that one script measures both toolkits' layouts of the
// same atoms and bonds alike.
//
//   layout_peer IN.sdf OUT.sdf
//
// Records the reader refuses are left out; the summary line counts them.
#include <cstdio>
#include <string>

#include "chem/crecords.h"
#include "chem/cstruct.h"
#include "chem/layout2d.h"
#include "platform/core/textfile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: layout_peer IN.sdf OUT.sdf\n");
        return 2;
    }
    qel::TTextReader in;
    qel::TTextWriter out;
    if (!in.Open(argv[1]) || !out.Open(argv[2])) {
        std::fprintf(stderr, "layout_peer: cannot open %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    qel::Cstruct::TCTab tab(nullptr);
    long written = 0, refused = 0;
    while (!in.Eof()) {
        const bool ok = qel::Crecords::ReadRecord(tab, qel::Crecords::RecordFormat::Sd, in);
        if (!ok && in.Eof() && tab.GetNAtoms() == 0) break;  // blank lines at the end
        if (!ok) {
            ++refused;
            continue;
        }
        qel::Layout2d::Compute2DCoords(tab);
        qel::Crecords::WriteMolRecord(tab, nullptr, out, qel::Crecords::MolLayout::V2000, true);
        ++written;
    }
    if (!out.Close()) return 1;
    std::printf("written %ld refused %ld\n", written, refused);
    return 0;
}
