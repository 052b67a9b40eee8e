/*
 * Splits a numbered piece of records into smaller pieces of whole records. partOf copies a run of
 * record ends into a new piece, with text and ends relative to its own start, and counts the
 * entries IsNoRecord accepts. SplitPiece chains the parts so each starts at the record index and
 * line that follow the part before.
 */
#include "tools/qelchem/piece_split.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace qelchem {

using qel::Crecords::NumberedPiece;
using qel::Crecords::Piece;

namespace {

// The records ends[from, to) of whole, as a piece of its own starting at the given numbers.
NumberedPiece partOf(const NumberedPiece& whole, size_t from, size_t to, int64_t index,
                     int64_t line) {
    const Piece& p = whole.piece;
    // ends[e] is the offset just past record e. With ends {10,25,40}, from 1 and to 3, the text is
    // bytes 10 to 40 and the new ends are {15,30}.
    const size_t begin = from == 0 ? 0 : p.ends[from - 1];
    const std::string_view text = std::string_view(p.text).substr(begin, p.ends[to - 1] - begin);
    NumberedPiece part;
    part.format = whole.format;
    part.firstIndex = index;
    part.firstLine = line;
    part.piece.text.assign(text);
    size_t start = begin;
    for (size_t e = from; e < to; ++e) {
        part.piece.ends.push_back(p.ends[e] - begin);
        const std::string_view record = std::string_view(p.text).substr(start, p.ends[e] - start);
        // Entries IsNoRecord rejects still keep their end, so the ends match the text, but they
        // are not numbered.
        if (!qel::Crecords::IsNoRecord(whole.format, record)) ++part.records;
        start = p.ends[e];
    }
    return part;
}

}  // namespace

std::vector<NumberedPiece> SplitPiece(NumberedPiece& piece, size_t parts) {
    const size_t n = piece.piece.ends.size();
    if (piece.piece.kind != Piece::Records || n < 2 || parts < 2) return {};
    // With parts at most n, each part gets at least one end. For n = 5 and parts = 2, the bounds
    // are [0,2) and [2,5).
    parts = std::min(parts, n);
    std::vector<NumberedPiece> split;
    int64_t index = piece.firstIndex, line = piece.firstLine;
    for (size_t k = 0; k < parts; ++k) {
        split.push_back(partOf(piece, k * n / parts, (k + 1) * n / parts, index, line));
        index += split.back().records;
        line += qel::Crecords::LineEndsIn(split.back().piece.text);
    }
    // The caller's piece is replaced by the first part; its text was copied out, so the move loses
    // nothing.
    piece = std::move(split.front());
    split.erase(split.begin());
    return split;
}

}  // namespace qelchem
