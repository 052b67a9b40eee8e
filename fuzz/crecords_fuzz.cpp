// Structure files from anywhere, cut into records: the first byte picks the format and how many
// bytes are handed over at a time. Handed over a byte at a time, in small or in whole pieces, the
// text gives the same records, without a byte added, lost or moved, as when the cutter reads it
// from a stream; only how many records a piece holds differs.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "chem/crecords.h"
#include "platform/core/streams.h"

namespace {

using qel::Crecords::Cutter;
using qel::Crecords::Piece;
using qel::Crecords::RecordFormat;

struct Cut {
    std::string text;       // the records' text, and each other piece between markers
    std::set<size_t> ends;  // where records end in it
};

// step 0: read from the stream.
Cut cutPieces(Cutter& cutter, std::string_view text, size_t step) {
    Cut cut;
    Piece piece;
    auto take = [&] {
        while (cutter.Next(piece)) {
            if (piece.kind == Piece::Records && piece.text.empty()) std::abort();
            if (piece.kind == Piece::Records) {
                if (piece.ends.empty() || piece.ends.back() != piece.text.size()) std::abort();
                for (const size_t end : piece.ends) cut.ends.insert(cut.text.size() + end);
                cut.text += piece.text;
            } else {
                cut.text += "\x01" + std::to_string(piece.kind) + ":" +
                            std::to_string(piece.lines) + ":" + piece.text + "\x01";
                cut.ends.insert(cut.text.size());
            }
        }
    };
    if (step == 0) {
        take();
        return cut;
    }
    for (size_t p = 0; p < text.size(); p += step) {
        cutter.Feed(text.substr(p, step));
        take();
    }
    cutter.End();
    take();
    return cut;
}

void expectSame(const Cut& a, const Cut& b) {
    if (a.text != b.text || a.ends != b.ends) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr RecordFormat kFormats[] = {RecordFormat::Detect, RecordFormat::Mol,
                                                RecordFormat::Sd, RecordFormat::Contab,
                                                RecordFormat::Ctabg};
    const RecordFormat format = kFormats[data[0] % 5];
    const size_t step = 2 + data[0] / 5 % 16;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    qel::TViewStream stream(text);
    Cutter pulling(stream, format);
    Cutter byBytes(format), bySteps(format), whole(format);
    const Cut bytes = cutPieces(byBytes, text, 1);
    if (!text.starts_with(bytes.text)) std::abort();
    expectSame(cutPieces(pulling, text, 0), bytes);
    expectSame(cutPieces(bySteps, text, step), bytes);
    expectSame(cutPieces(whole, text, text.size() + 1), bytes);
    return 0;
}
