#include "chem/crecords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "chem/cstruct_readers_internal.h"
#include "chem/smiles.h"
#include "platform/core/numbers.h"

namespace qel::Crecords {

namespace {

// Bytes of records a piece holds at least (unless the text ends): large enough that handing
// pieces between threads costs nothing, small enough that a few per thread stay in memory. The
// first pieces are smaller (Cutter::ramp_, doubling up to it), so that every thread has a piece
// to read soon after the text starts instead of waiting while the first whole ones are cut.
constexpr size_t kBatchBytes = 256 * 1024;
constexpr size_t kKeptNameBytes = 4096;  // of a record too large to hold
// Bytes read from a stream at a time. Reads stop at the piece's size, and past it go on in small
// steps: the bytes read past a piece's last record are copied into the next piece's buffer, so
// they are kept to about the rest of the record that crosses that size.
constexpr size_t kReadBytes = 64 * 1024;
constexpr size_t kCloseReadBytes = 4 * 1024;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The first line at or after from that starts with mark, or npos. Its first character is
// searched for: in structure files it stands almost only where the mark does.
size_t findMarkLine(std::string_view text, size_t from, std::string_view mark) {
    const char* const data = text.data();
    for (size_t h = from; h + mark.size() <= text.size(); ++h) {
        const void* hit = std::memchr(data + h, mark[0], text.size() - mark.size() + 1 - h);
        if (!hit) break;
        h = static_cast<size_t>(static_cast<const char*>(hit) - data);
        if ((h == 0 || isLineEnd(data[h - 1])) &&
            std::memcmp(data + h, mark.data(), mark.size()) == 0)
            return h;
    }
    return std::string_view::npos;
}

// The last line in [from, stop) that starts with mark, or npos: the search for the mark's first
// character goes backwards, and a run of it is a candidate only where the run starts a line.
size_t lastMarkLine(std::string_view text, size_t from, size_t stop, std::string_view mark) {
    const char* const data = text.data();
    while (stop > from) {
        const void* hit = memrchr(data + from, mark[0], stop - from);
        if (!hit) break;
        size_t h = static_cast<size_t>(static_cast<const char*>(hit) - data);
        while (h > from && data[h - 1] == mark[0]) --h;
        if ((h == 0 || isLineEnd(data[h - 1])) && text.substr(h).starts_with(mark)) return h;
        stop = h;
    }
    return std::string_view::npos;
}

// LineEnd for the rest of a mark line, which is mostly a line end at once: a few bytes are
// looked at one by one before the search that pays for a long line.
size_t markLineEnd(std::string_view text, size_t p) {
    const size_t stop = std::min(text.size(), p + 16);
    while (p < stop && !isLineEnd(text[p])) ++p;
    return p == stop && stop < text.size() ? LineEnd(text, p) : p;
}

constexpr std::string_view kSdMark = "$$$$";

// Where the record that a whole mark line at h ends goes on: past that line.
size_t pastMarkLine(std::string_view text, size_t h, std::string_view mark) {
    return PastLineEnd(text, markLineEnd(text, h + mark.size()));
}

std::string_view firstLineOf(std::string_view text) {
    return TrimBlanks(text.substr(0, LineEnd(text, 0)));
}

}  // namespace

bool ParseFormat(std::string_view name, RecordFormat& format) {
    static constexpr std::pair<std::string_view, RecordFormat> kNames[] = {
        {"auto", RecordFormat::Detect},   {"mol", RecordFormat::Mol},
        {"sd", RecordFormat::Sd},         {"sdf", RecordFormat::Sd},
        {"contab", RecordFormat::Contab}, {"ctabg", RecordFormat::Ctabg},
        {"smi", RecordFormat::Smiles},    {"smiles", RecordFormat::Smiles}};
    for (const auto& [known, value] : kNames) {
        if (name == known) {
            format = value;
            return true;
        }
    }
    return false;
}

RecordFormat FormatOfFileName(std::string_view fileName) {
    std::string name(fileName);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.ends_with(".gz")) name.resize(name.size() - 3);
    return name.ends_with(".smi") || name.ends_with(".smiles") ? RecordFormat::Smiles
                                                               : RecordFormat::Detect;
}

std::optional<RecordFormat> TellFormat(std::string_view head) {
    bool afterMolEnd = false;
    for (size_t p = 0; p < head.size();) {
        const size_t e = LineEnd(head, p);
        // A line cut off by the head's end may be a marker still.
        if (e == head.size()) return std::nullopt;
        const std::string_view line = head.substr(p, e - p);
        p = PastLineEnd(head, e);
        if (afterMolEnd && IsBlank(line)) continue;
        if (line.starts_with("$$$$") || TrimBlanks(line) == "$$$$" || line.starts_with("> "))
            return RecordFormat::Sd;
        if (afterMolEnd) return RecordFormat::Mol;
        if (line.find(MarkerOf(RecordFormat::Ctabg)) != std::string_view::npos)
            return RecordFormat::Ctabg;
        if (line.find(MarkerOf(RecordFormat::Contab)) != std::string_view::npos)
            return RecordFormat::Contab;
        afterMolEnd = line.starts_with("M  END");
    }
    return std::nullopt;
}

RecordFormat DetectFormat(std::string_view head) {
    return TellFormat(head).value_or(RecordFormat::Mol);
}

const char* MarkerOf(RecordFormat format) {
    return format == RecordFormat::Ctabg ? "/CTABG" : "/CONTAB";
}

bool IsClearText(RecordFormat format) {
    return format == RecordFormat::Contab || format == RecordFormat::Ctabg;
}

bool IsBlank(std::string_view text) {
    // Asked of every record, which mostly shows its first character is not blank.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || isLineEnd(c); });
}

size_t LineEnd(std::string_view text, size_t p) {
    const void* lf = std::memchr(text.data() + p, '\n', text.size() - p);
    const size_t stop = lf ? static_cast<const char*>(lf) - text.data() : text.size();
    const void* cr = std::memchr(text.data() + p, '\r', stop - p);
    return cr ? static_cast<const char*>(cr) - text.data() : stop;
}

size_t PastLineEnd(std::string_view text, size_t p) {
    if (p >= text.size()) return p;
    return text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n' ? p + 2 : p + 1;
}

std::string_view NameIn(RecordFormat format, std::string_view text) {
    if (format == RecordFormat::Smiles) {
        const std::string_view line = firstLineOf(text);
        const size_t blank = line.find_first_of(" \t");
        return blank == std::string_view::npos ? std::string_view()
                                               : TrimBlanks(line.substr(blank));
    }
    if (!IsClearText(format)) return firstLineOf(text);
    const size_t marker = text.find(MarkerOf(format));
    if (marker == std::string_view::npos) return {};
    const size_t next = PastLineEnd(text, LineEnd(text, marker));
    return next >= text.size() ? std::string_view() : firstLineOf(text.substr(next));
}

namespace {

// A line of a SMILES file: the SMILES, then (after blanks or a tab) the name. The SMILES itself
// is kept in extras, with the stereo marks a table cannot hold.
bool readSmilesLine(Cstruct::TCTab& tab, TTextReader& reader, Cstruct::MolExtras* extras) {
    std::string line;
    reader.ReadLn(line);
    const std::string_view text = TrimBlanks(line);
    const std::string_view smiles = text.substr(0, text.find_first_of(" \t"));
    Smiles::ReadOptions options;
    options.kekulize = true;  // as structure files hold them
    const Smiles::ReadResult r = Smiles::Read(smiles, tab, nullptr, options);
    if (!r.ok)
        return Cstruct::TableReader::SetReadError(
            tab, "SMILES: " + r.reason + " at character " + std::to_string(r.position));
    tab.SetStrucName(std::string(NameIn(RecordFormat::Smiles, text)));
    if (extras) extras->smiles = smiles;
    return Cstruct::TableReader::SetReadError(tab, {});
}

}  // namespace

bool ReadRecord(Cstruct::TCTab& tab, RecordFormat format, TTextReader& reader,
                Cstruct::TPropRec* dataItems, Cstruct::MolExtras* extras, const ReadRules& rules) {
    if (extras) extras->Clear();
    switch (format) {
        case RecordFormat::Smiles:
            return readSmilesLine(tab, reader, extras);
        case RecordFormat::Contab:
            return tab.ReadFromClearTextFile(reader);
        case RecordFormat::Ctabg:
            return tab.ReadFromClearTextFileCTABG(reader);
        default:
            return Cstruct::TableReader::ReadMDL(tab, reader, format == RecordFormat::Sd, dataItems,
                                                 extras, !rules.strict, rules.dataItems);
    }
}

bool IsNoRecord(RecordFormat format, std::string_view text) {
    return IsClearText(format) ? text.find(MarkerOf(format)) == std::string_view::npos
                               : IsBlank(text);
}

bool IsLongLineError(std::string_view readError) {
    return readError.starts_with("line longer than");
}

size_t FirstSdRecordEnd(std::string_view text) {
    const size_t h = findMarkLine(text, 0, kSdMark);
    return h == std::string_view::npos ? text.size() : pastMarkLine(text, h, kSdMark);
}

size_t SdRecordStartBefore(std::string_view text, size_t at) {
    const size_t h = lastMarkLine(text, 0, at, kSdMark);
    return h == std::string_view::npos ? 0 : pastMarkLine(text, h, kSdMark);
}

size_t SdRecordEndAt(std::string_view text, size_t start, size_t at) {
    if (at == text.size()) return at;
    if (at <= start || at > text.size() || !isLineEnd(text[at - 1])) return std::string_view::npos;
    size_t lineEnd = at - 1;
    if (text[lineEnd] == '\n' && lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
    size_t lineStart = lineEnd;
    while (lineStart > start && !isLineEnd(text[lineStart - 1])) --lineStart;
    return text.substr(lineStart, lineEnd - lineStart).starts_with(kSdMark)
               ? PastLineEnd(text, lineEnd)
               : std::string_view::npos;
}

void LineCursor::Reset(std::string_view text) {
    text_ = text;
    pos_ = 0;
    line_ = 1;
}

std::string_view LineCursor::Lines(int64_t first, int64_t end) {
    moveTo(first);
    const size_t start = pos_;
    moveTo(end);
    return text_.substr(start, pos_ - start);
}

int64_t LineCursor::LongLine(int64_t first, int64_t end, size_t n) {
    moveTo(first);
    for (; line_ < end && pos_ < text_.size(); ++line_) {
        const size_t e = LineEnd(text_, pos_);
        if (e - pos_ > n) return line_;
        pos_ = PastLineEnd(text_, e);
    }
    return end;
}

void LineCursor::moveTo(int64_t line) {
    for (; line_ < line && pos_ < text_.size(); ++line_)
        pos_ = PastLineEnd(text_, LineEnd(text_, pos_));
}

std::string_view Cutter::Head(size_t n) {
    while (end_ < n && fill()) {
    }
    return text().substr(0, n);
}

void Cutter::Feed(std::string_view bytes) {
    Commit(0);
    if (done_ || eof_) return;
    std::memcpy(grow(bytes.size()), bytes.data(), bytes.size());
    end_ += bytes.size();
    if (!anyText_) anyText_ = !IsBlank(bytes);
}

void Cutter::End() {
    Commit(0);
    eof_ = true;
}

char* Cutter::Room(size_t n) {
    Commit(0);
    room_ = n;
    return grow(n);
}

void Cutter::Commit(size_t k) {
    if (room_ == std::string::npos) return;
    k = done_ || eof_ ? 0 : std::min(k, room_);
    room_ = std::string::npos;
    end_ += k;
    if (!anyText_) anyText_ = !IsBlank(text().substr(end_ - k));
}

bool Cutter::Next(Piece& piece) {
    Commit(0);
    piece.kind = Piece::Records;
    piece.lines = 0;
    piece.ends.clear();
    if (done_ || !detect()) return false;
    if (passing_) return passOver(piece);
    for (;;) {
        size_t pending = searched_;
        const size_t cut = nextBoundary(pending);
        if (cut != std::string::npos && cut - recordStart_ > kMaxRecordBytes) {
            if (recordStart_ > 0) return emit(piece, recordStart_);
            return passOver(piece);
        }
        if (cut != std::string::npos) {
            recordStart_ = searched_ = cut;
            ends_.push_back(cut);
            if (cut >= batchBytes()) return emit(piece, cut);
            continue;
        }
        searched_ = std::max(pending, recordStart_);
        if (end_ - recordStart_ > kMaxRecordBytes) {
            if (recordStart_ > 0) return emit(piece, recordStart_);
            return passOver(piece);
        }
        if (eof_) {
            if (end_ > 0) return emit(piece, end_);
            if (error_.empty()) return false;
            piece.kind = Piece::ReadError;
            piece.text = std::move(error_);
            error_.clear();
            done_ = true;
            return true;
        }
        if (!fill() && !eof_) {
            // The handed-over text ran out: the whole records at hand make the piece.
            return recordStart_ > 0 && emit(piece, recordStart_);
        }
    }
}

bool Cutter::fill() {
    if (eof_ || !in_) return false;
    const size_t old = end_;
    const size_t want = readSize();
    char* const room = grow(want);
    int64_t n = 0;
    try {
        n = in_->Read(room, static_cast<int64_t>(want));
    } catch (const Exception& e) {
        error_ = e.what();
    }
    end_ = old + static_cast<size_t>(std::max<int64_t>(n, 0));
    eof_ = n <= 0;
    if (!anyText_) anyText_ = !IsBlank(text().substr(old));
    return !eof_;
}

size_t Cutter::readSize() const {
    if (end_ < batchBytes()) return std::min(kReadBytes, batchBytes() - end_);
    // Past it the piece ends with the record under way; a large one is read at full steps.
    return end_ - recordStart_ < kReadBytes ? kCloseReadBytes : kReadBytes;
}

char* Cutter::grow(size_t n) {
    if (buf_.size() < end_ + n) {
        // New storage is sized for a whole piece at once: grown step by step, it would be
        // copied at each step, and fresh memory is slow to touch.
        if (buf_.capacity() < end_ + n)
            buf_.reserve(std::max({end_ + n, 2 * buf_.capacity(), kBatchBytes + kReadBytes}));
        buf_.resize(end_ + n);
    }
    return buf_.data() + end_;
}

size_t Cutter::batchBytes() const { return std::min(ramp_, cap_); }

bool Cutter::detect() {
    if (format_ != RecordFormat::Detect) return true;
    for (;;) {
        if (const std::optional<RecordFormat> told = TellFormat(text())) {
            format_ = *told;
            return true;
        }
        if (eof_ || end_ > kMaxRecordBytes) break;
        if (!fill() && !eof_) return false;
    }
    format_ = DetectFormat(std::string(text()) + "\n");
    return true;
}

bool Cutter::emit(Piece& piece, size_t end) {
    piece.kind = Piece::Records;
    // The buffer becomes the piece; only the bytes after the cut are copied, into the storage
    // the piece had, which becomes the buffer. Storage keeps its size, so that text read into
    // it later is not cleared first.
    const std::string_view tail = text().substr(end);
    if (piece.text.size() < tail.size()) piece.text.resize(tail.size());
    std::memcpy(piece.text.data(), tail.data(), tail.size());
    buf_.resize(end);
    buf_.swap(piece.text);
    end_ = tail.size();
    piece.ends.swap(ends_);
    if (piece.ends.empty() || piece.ends.back() != end) piece.ends.push_back(end);
    piece.everyEnd = everyEnd_ || format_ != RecordFormat::Sd;
    ends_.clear();
    searched_ = recordStart_ = firstMarkerLine_ = 0;
    ramp_ = std::min(2 * ramp_, kBatchBytes);
    return true;
}

size_t Cutter::nextBoundary(size_t& pending) {
    if (everyEnd_ || format_ != RecordFormat::Sd) return boundary(searched_, pending);
    const size_t cut = lastBoundary(searched_, pending);
    // Records of unknown ends must each be within bounds: a longer stretch is searched through.
    if (cut == std::string_view::npos || cut - recordStart_ <= kMaxRecordBytes) return cut;
    pending = searched_;
    return boundary(searched_, pending);
}

size_t Cutter::lastBoundary(size_t from, size_t& pending) {
    const std::string_view text = this->text();
    pending = std::max(from, text.size() - std::min(text.size(), kSdMark.size()));
    for (size_t stop = text.size(); stop > from;) {
        const size_t h = lastMarkLine(text, from, stop, kSdMark);
        if (h == std::string_view::npos) break;
        if (const size_t cut = cutAfterMark(h, kSdMark); cut != std::string_view::npos) return cut;
        // The last mark line is not whole yet: the one before it, if any, ends the records.
        pending = h;
        stop = h;
    }
    return std::string_view::npos;
}

size_t Cutter::cutAfterMark(size_t h, std::string_view mark) const {
    const std::string_view text = this->text();
    const size_t e = markLineEnd(text, h + mark.size());
    // Handed-over text may go on with more of the line, or with the LF of a CR LF.
    const bool whole = eof_ || (e < text.size() && !(text[e] == '\r' && e + 1 == text.size()));
    return whole ? PastLineEnd(text, e) : std::string_view::npos;
}

size_t Cutter::boundary(size_t from, size_t& pending) {
    const std::string_view text = this->text();
    if (format_ == RecordFormat::Smiles) {
        // A record a line.
        if (const void* lf = std::memchr(text.data() + from, '\n', text.size() - from))
            return static_cast<size_t>(static_cast<const char*>(lf) - text.data()) + 1;
        if (eof_ && from < text.size()) return text.size();
        pending = text.size();
        return std::string_view::npos;
    }
    if (IsClearText(format_)) {
        const std::string_view marker = MarkerOf(format_);
        for (size_t h = from; (h = text.find(marker, h)) != std::string_view::npos; ++h) {
            size_t start = h;
            while (start > 0 && !isLineEnd(text[start - 1])) --start;
            if (!markerSeen_) {
                markerSeen_ = true;
                firstMarkerLine_ = start;
            }
            // The marker line of the record being gathered is not its end.
            if (start > std::max(recordStart_, firstMarkerLine_)) return start;
        }
        pending = std::max(from, text.size() - std::min(text.size(), marker.size()));
        return std::string_view::npos;
    }
    const std::string_view mark = format_ == RecordFormat::Sd ? "$$$$" : "M  END";
    if (const size_t h = findMarkLine(text, from, mark); h != std::string_view::npos) {
        // Whatever follows the mark on its line: "$$$$$" ends a record too.
        const size_t cut = cutAfterMark(h, mark);
        if (cut == std::string_view::npos) pending = h;
        return cut;
    }
    pending = std::max(from, text.size() - std::min(text.size(), mark.size()));
    return std::string_view::npos;
}

bool Cutter::passOver(Piece& piece) {
    if (!passing_) {
        passing_ = true;
        passedStart_.assign(text().substr(0, kKeptNameBytes));
        passedLines_ = 0;
        lineLength_ = 0;
        afterCr_ = false;
    }
    for (;;) {
        // The byte before a candidate is kept, to tell whether it starts a line.
        const size_t from = std::min<size_t>(1, end_);
        size_t pending = from;
        const size_t cut = boundary(from, pending);
        const bool whole = cut != std::string::npos || eof_;
        const size_t end = cut != std::string::npos ? cut
                           : eof_                   ? end_
                                                    : std::max<size_t>(pending, 1) - 1;
        if (!countAndDrop(end)) {
            piece.kind = Piece::LongLine;
            piece.text.clear();
            piece.lines = passedLines_;
            passing_ = false;
            done_ = true;
            return true;
        }
        if (whole) {
            piece.kind = Piece::Oversized;
            piece.text = std::move(passedStart_);
            piece.lines = passedLines_;
            passing_ = false;
            searched_ = recordStart_ = 0;
            return true;
        }
        if (!fill() && !eof_) return false;
    }
}

bool Cutter::countAndDrop(size_t end) {
    for (size_t i = 0; i < end; ++i) {
        const char c = buf_[i];
        if (c == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        if (isLineEnd(c)) {
            ++passedLines_;
            lineLength_ = 0;
        } else if (++lineLength_ > kMaxLineBytes) {
            return false;
        }
    }
    buf_.erase(0, end);
    end_ -= end;
    firstMarkerLine_ = 0;
    return true;
}

}  // namespace qel::Crecords
