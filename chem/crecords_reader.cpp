#include "chem/crecords_reader.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace qel::Crecords {

namespace {

// The line a record starts at, from the first line of its text: a clear-text record with only
// blank lines before its marker starts at the marker's line.
int64_t linesBeforeStart(RecordFormat format, std::string_view text) {
    if (!IsClearText(format)) return 0;
    const size_t marker = text.find(MarkerOf(format));
    if (marker == std::string_view::npos) return 0;
    const size_t lineEnd = text.substr(0, marker).find_last_of("\r\n");
    const std::string_view before =
        text.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd + 1);
    return IsBlank(before) ? LineEndsIn(before) : 0;
}

std::string mebibytes(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

std::string longLineReason() {
    return "a line longer than " + mebibytes(kMaxLineBytes) +
           "; not a structure file, the rest is skipped";
}

// Where the first line longer than kMaxLineBytes starts, or npos. Only a stretch that long
// without LF can hold one, so lines are looked at one by one only there.
size_t firstLongLine(std::string_view text) {
    for (size_t from = 0; text.size() - from > kMaxLineBytes;) {
        const size_t lf = std::min(text.find('\n', from), text.size());
        for (size_t at = from; at < lf && lf - at > kMaxLineBytes;) {
            const size_t e = LineEnd(text, at);
            if (e - at > kMaxLineBytes) return at;
            at = PastLineEnd(text, e);
        }
        if (lf == text.size()) break;
        from = lf + 1;
    }
    return std::string_view::npos;
}

}  // namespace

namespace {

// The LF bytes of data[0, n): every file's lines are counted while it is cut, on one thread for
// all, so the count goes a vector at a time.
int64_t countLF(const char* data, size_t n) {
    int64_t ends = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    while (n - i >= 16) {
        // Byte counters take up to 255 steps before they are summed.
        const size_t steps = std::min<size_t>((n - i) / 16, 255);
        __m128i counts = zero;
        for (size_t s = 0; s < steps; ++s, i += 16)
            counts = _mm_sub_epi8(
                counts,
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), lf));
        const __m128i sums = _mm_sad_epu8(counts, zero);
        ends += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; i < n; ++i) ends += data[i] == '\n';
    return ends;
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) inline __m256i lfIn(const char* p, __m256i lf) {
    return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), lf);
}

__attribute__((target("avx2"))) inline int64_t sumOf(__m256i sums) {
    return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
           _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3);
}

__attribute__((target("avx2"))) int64_t countLFWide(const char* data, size_t n) {
    int64_t ends = 0;
    size_t i = 0;
    const __m256i lf = _mm256_set1_epi8('\n'), zero = _mm256_setzero_si256();
    // Four counters a step, so that a step costs little more than its four compares.
    while (n - i >= 128) {
        const size_t steps = std::min<size_t>((n - i) / 128, 255);
        __m256i c0 = zero, c1 = zero, c2 = zero, c3 = zero;
        for (size_t s = 0; s < steps; ++s, i += 128) {
            c0 = _mm256_sub_epi8(c0, lfIn(data + i, lf));
            c1 = _mm256_sub_epi8(c1, lfIn(data + i + 32, lf));
            c2 = _mm256_sub_epi8(c2, lfIn(data + i + 64, lf));
            c3 = _mm256_sub_epi8(c3, lfIn(data + i + 96, lf));
        }
        ends += sumOf(_mm256_add_epi64(
            _mm256_add_epi64(_mm256_sad_epu8(c0, zero), _mm256_sad_epu8(c1, zero)),
            _mm256_add_epi64(_mm256_sad_epu8(c2, zero), _mm256_sad_epu8(c3, zero))));
    }
    __m256i counts = zero;
    for (; n - i >= 32; i += 32) counts = _mm256_sub_epi8(counts, lfIn(data + i, lf));
    return ends + sumOf(_mm256_sad_epu8(counts, zero)) + countLF(data + i, n - i);
}

const bool kWideVectors = __builtin_cpu_supports("avx2");
#endif

}  // namespace

int64_t LineEndsIn(std::string_view text) {
#if defined(__x86_64__) && defined(__GNUC__)
    int64_t ends =
        kWideVectors ? countLFWide(text.data(), text.size()) : countLF(text.data(), text.size());
#else
    int64_t ends = countLF(text.data(), text.size());
#endif
    // A CR not followed by LF ends a line of its own; texts with CRs are rare.
    for (size_t p = text.find('\r'); p != std::string_view::npos; p = text.find('\r', p + 1))
        if (p + 1 == text.size() || text[p + 1] != '\n') ++ends;
    return ends;
}

bool NumberingCutter::Next(NumberedPiece& piece) {
    if (haveLongLine_) {
        std::swap(piece, longLine_);
        haveLongLine_ = false;
        ended_ = true;
        return true;
    }
    if (ended_ || !cutter_.Next(piece.piece)) return false;
    piece.format = cutter_.GetFormat();
    if (piece.piece.kind == Piece::Records) splitAtLongLine(piece);
    number(piece);
    if (haveLongLine_) {
        number(longLine_);
        if (piece.piece.ends.empty()) return Next(piece);  // no record before the long line
    }
    ended_ = piece.piece.kind == Piece::LongLine || piece.piece.kind == Piece::ReadError;
    return true;
}

void NumberingCutter::splitAtLongLine(NumberedPiece& piece) {
    Piece& p = piece.piece;
    const std::string_view text(p.text);
    const size_t at = firstLongLine(text);
    if (at == std::string_view::npos) return;
    // Cut before the record of the long line; the lines before it in that record number the
    // long line.
    const auto record = std::upper_bound(p.ends.begin(), p.ends.end(), at);
    const size_t start = !p.everyEnd                ? SdRecordStartBefore(text, at)
                         : record == p.ends.begin() ? 0
                                                    : *(record - 1);
    longLine_.format = piece.format;
    longLine_.piece.kind = Piece::LongLine;
    longLine_.piece.text.clear();
    longLine_.piece.ends.clear();
    longLine_.piece.lines = LineEndsIn(text.substr(start, at - start));
    haveLongLine_ = true;
    p.ends.erase(std::upper_bound(p.ends.begin(), p.ends.end(), start), p.ends.end());
    if (start > 0 && (p.ends.empty() || p.ends.back() != start)) p.ends.push_back(start);
    p.text.resize(start);
}

void NumberingCutter::number(NumberedPiece& piece) {
    piece.firstIndex = records_ + 1;
    piece.firstLine = lines_ + 1;
    const Piece& p = piece.piece;
    // One pass over the whole piece: records end at line ends, so no line end is split between
    // two of them. The readers count each record's lines on their own threads.
    if (countLines_ && p.kind == Piece::Records) lines_ += LineEndsIn(p.text);
    if (p.kind == Piece::Oversized) lines_ += p.lines;
    if (!countRecords_) return;
    piece.records = 0;
    if (p.kind == Piece::Records) {
        size_t begin = 0;
        for (const size_t end : p.ends) {
            const std::string_view text = std::string_view(p.text).substr(begin, end - begin);
            if (!IsNoRecord(piece.format, text)) ++piece.records;
            begin = end;
        }
    } else if (p.kind == Piece::Oversized) {
        piece.records = 1;
    }
    records_ += piece.records;
}

void PieceReader::Start(const NumberedPiece& piece) {
    piece_ = &piece;
    inTurn_ = false;
    next_ = begin_ = countedTo_ = lastStart_ = 0;
    wholeFrom_ = wholeTo_ = 0;
    wholeLines_ = 0;
    lastText_ = {};
    index_ = piece.firstIndex;
    line_ = piece.firstLine;
    ended_ = false;
}

int64_t PieceReader::lineAt(size_t at) {
    if (countedTo_ == wholeFrom_ && at >= wholeTo_ && wholeTo_ > wholeFrom_) {
        line_ += wholeLines_;
        countedTo_ = wholeTo_;
    }
    // Mostly nothing is left to count: the record before was read to its end.
    if (at != countedTo_)
        line_ +=
            LineEndsIn(std::string_view(piece_->piece.text).substr(countedTo_, at - countedTo_));
    countedTo_ = at;
    return line_;
}

int64_t PieceReader::LineOfLast() {
    return lineAt(lastStart_) + linesBeforeStart(piece_->format, lastText_);
}

int64_t PieceReader::IndexAfter() const {
    // A record passed over is the only one of its piece, and Next does not count it.
    return piece_->piece.kind == Piece::Oversized ? piece_->firstIndex + 1 : index_;
}

int64_t PieceReader::LineAfter() {
    const Piece& p = piece_->piece;
    if (p.kind == Piece::Records) return lineAt(p.text.size());
    return p.kind == Piece::Oversized ? piece_->firstLine + p.lines : piece_->firstLine;
}

void PieceReader::noteReadLines(size_t start, size_t end) {
    if (readLines_ < 0) return;
    wholeFrom_ = start;
    wholeTo_ = end;
    wholeLines_ = readLines_;
}

bool PieceReader::Next(Cstruct::TCTab& tab, Cstruct::MolExtras& extras, Outcome& outcome) {
    if (ended_) return false;
    const Piece& p = piece_->piece;
    // Reset field by field: the strings keep their storage for the next refusal.
    outcome.kind = Outcome::Read;
    outcome.index = index_;
    outcome.line = line_;
    outcome.text = {};
    outcome.name.clear();
    outcome.reason.clear();
    switch (p.kind) {
        case Piece::Records:
            return nextOfRecords(tab, extras, outcome);
        case Piece::Oversized:
            outcome.kind = Outcome::Refused;
            outcome.name = NameIn(piece_->format, p.text);
            outcome.reason = "more than " + mebibytes(kMaxRecordBytes) + " of text";
            break;
        case Piece::LongLine:
            outcome.kind = Outcome::LongLine;
            outcome.line = line_ + p.lines;
            outcome.reason = longLineReason();
            break;
        case Piece::ReadError:
            outcome.kind = Outcome::ReadError;
            outcome.reason = p.text;
            break;
    }
    ended_ = true;
    return true;
}

// Each record on its own, from its start to its end as cut: a record the reader stops in the
// middle of does not take the next one with it. Where the piece lists only some ends, the
// stretch up to the next one is read, and the record is as much of it as the reader took.
bool PieceReader::nextOfRecords(Cstruct::TCTab& tab, Cstruct::MolExtras& extras, Outcome& outcome) {
    const Piece& p = piece_->piece;
    while (next_ < p.ends.size()) {
        const size_t start = begin_;
        std::string_view text = std::string_view(p.text).substr(start, p.ends[next_] - start);
        if (IsNoRecord(piece_->format, text)) {
            begin_ = p.ends[next_++];
            continue;
        }
        outcome.index = index_++;
        // Counted up to the record's start before it is read: the record before it, when read
        // to its end, is passed over with the lines its reader counted.
        const int64_t first = lineAt(start);
        if (p.everyEnd)
            readOne(text, tab, extras, outcome);
        else
            text = readInTurn(start, tab, extras, outcome);
        const size_t end = start + text.size();
        begin_ = end;
        if (end == p.ends[next_]) ++next_;
        lastStart_ = start;
        lastText_ = text;
        noteReadLines(start, end);
        if (outcome.EndsText()) {
            outcome.line = first + LineCursor(text).LongLine(1, INT64_MAX, kMaxLineBytes) - 1;
            ended_ = true;
        } else {
            const bool told =
                lines_ == LineNumbers::WithEachRecord || outcome.kind != Outcome::Read;
            outcome.line = told ? LineOfLast() : 0;
        }
        return true;
    }
    ended_ = true;
    return false;
}

void PieceReader::readOne(std::string_view text, Cstruct::TCTab& tab, Cstruct::MolExtras& extras,
                          Outcome& outcome) {
    settle(readText(text, tab, leavingExtras() ? nullptr : &extras), text, tab, extras, outcome);
}

std::string_view PieceReader::readInTurn(size_t start, Cstruct::TCTab& tab,
                                         Cstruct::MolExtras& extras, Outcome& outcome) {
    const std::string_view whole(piece_->piece.text);
    // One attachment for the piece's records, each read on from where the last one ended.
    if (!inTurn_ || base_ + static_cast<size_t>(reader_.Consumed()) != start) {
        reader_.AttachText(whole.substr(start));
        base_ = start;
        inTurn_ = true;
    }
    const int64_t firstLine = reader_.LineNumber();
    const bool ok = ReadRecord(tab, piece_->format, reader_, nullptr,
                               leavingExtras() ? nullptr : &extras, rules_);
    const size_t end = SdRecordEndAt(whole, start, base_ + static_cast<size_t>(reader_.Consumed()));
    if (end == std::string_view::npos) {
        // The reader stopped elsewhere than after the record's end: read as if cut there.
        const std::string_view text = whole.substr(start, FirstSdRecordEnd(whole.substr(start)));
        readOne(text, tab, extras, outcome);
        return text;
    }
    readLines_ = reader_.LineNumber() - firstLine;
    const std::string_view text = whole.substr(start, end - start);
    settle(ok, text, tab, extras, outcome);
    return text;
}

// Extras left for later only where the table alone decides the outcome: a record over 63 atoms
// may be read through its folded hydrogens, which only a reader with extras folds.
bool PieceReader::leavingExtras() const {
    return rules_.extrasLater && piece_->format == RecordFormat::Sd;
}

void PieceReader::settle(bool ok, std::string_view text, Cstruct::TCTab& tab,
                         Cstruct::MolExtras& extras, Outcome& outcome) {
    const bool later = leavingExtras();
    if (later) extras.Clear();
    if (!ok && later) ok = readText(text, tab, &extras);
    outcome.text = text;
    if (ok) return;
    const std::string why = tab.GetReadError();
    if (IsLongLineError(why)) {
        outcome.kind = Outcome::LongLine;
        outcome.reason = longLineReason();
        return;
    }
    outcome.kind = Outcome::Refused;
    outcome.name = NameIn(piece_->format, text);
    outcome.reason = why.empty() ? "cannot be read" : why;
}

bool PieceReader::readText(std::string_view text, Cstruct::TCTab& tab, Cstruct::MolExtras* extras) {
    inTurn_ = false;
    // The rest of the piece after the record may be read past it: nothing of the record copied.
    const std::string& whole = piece_->piece.text;
    reader_.AttachText(
        text, whole.size() - static_cast<size_t>(text.data() + text.size() - whole.data()));
    const bool ok = ReadRecord(tab, piece_->format, reader_, nullptr, extras, rules_);
    readLines_ = reader_.Eof() ? reader_.LineNumber() - 1 : -1;
    reader_.Close();
    return ok;
}

bool RecordReader::Next(Cstruct::TCTab& tab, Cstruct::MolExtras& extras, Outcome& outcome) {
    while (!ended_) {
        if (reader_.Next(tab, extras, outcome)) {
            ended_ = outcome.EndsText();
            return true;
        }
        // The records and lines are counted as they are read, piece after piece.
        if (pieceOpen_) {
            nextLine_ = reader_.LineAfter();
            nextIndex_ = reader_.IndexAfter();
        }
        pieceOpen_ = false;
        const int following = 1 - current_;
        if (reuse_) reuse_(following);
        if (!cutter_.Next(pieces_[following])) return false;
        current_ = following;
        pieces_[current_].firstLine = nextLine_;
        pieces_[current_].firstIndex = nextIndex_;
        pieceOpen_ = true;
        reader_.Start(pieces_[current_]);
    }
    return false;
}

Cstruct::MolExtras ReadExtras(std::string_view recordText, RecordFormat format,
                              const ReadRules& rules) {
    // The whole record read again, in place: where its data block starts only its reader knows.
    TTextReader reader;
    reader.AttachText(recordText);
    Cstruct::TCTab tab(nullptr);
    Cstruct::MolExtras extras;
    ReadRules keeping = rules;
    keeping.dataItems = true;
    keeping.extrasLater = false;
    ReadRecord(tab, format, reader, nullptr, &extras, keeping);
    reader.Close();
    return extras;
}

}  // namespace qel::Crecords
