#include "tools/qelchem/batches.h"

#include <algorithm>
#include <cstring>

namespace qelchem {

namespace {

// Bytes of records one batch holds at least (unless the input ends): large enough that handing
// batches between threads costs nothing, small enough that a few per thread stay in memory.
constexpr size_t kBatchBytes = 256 * 1024;
constexpr size_t kKeptNameBytes = 4096;  // of a record too large to hold

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

std::string_view firstLineOf(std::string_view text) { return text.substr(0, LineEnd(text, 0)); }

}  // namespace

const char* MarkerOf(Format format) { return format == Format::Ctabg ? "/CTABG" : "/CONTAB"; }
bool IsClearText(Format format) { return format == Format::Contab || format == Format::Ctabg; }

std::string_view Trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The end of the line starting at p (the position of its line end, or the text's end).
size_t LineEnd(std::string_view text, size_t p) {
    const void* lf = std::memchr(text.data() + p, '\n', text.size() - p);
    const size_t stop = lf ? static_cast<const char*>(lf) - text.data() : text.size();
    const void* cr = std::memchr(text.data() + p, '\r', stop - p);
    return cr ? static_cast<const char*>(cr) - text.data() : stop;
}

// Past the line end at p: LF, CR LF or a lone CR, as the text reader takes them.
size_t PastLineEnd(std::string_view text, size_t p) {
    if (p >= text.size()) return p;
    return text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n' ? p + 2 : p + 1;
}

// The name of a record as the file has it: the first line, or in a clear-text record the line
// after the marker's.
std::string_view NameIn(Format format, std::string_view text) {
    if (!IsClearText(format)) return firstLineOf(text);
    const size_t marker = text.find(MarkerOf(format));
    if (marker == std::string_view::npos) return {};
    const size_t next = PastLineEnd(text, LineEnd(text, marker));
    return next >= text.size() ? std::string_view() : firstLineOf(text.substr(next));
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
    while (buf_.size() < n && fill()) {
    }
    return std::string_view(buf_).substr(0, n);
}

bool Cutter::Next(Piece& piece) {
    piece = Piece{};
    if (done_) return false;
    for (;;) {
        size_t pending = searched_;
        const size_t cut = boundary(searched_, pending);
        if (cut != std::string::npos && cut - recordStart_ > kMaxRecordBytes) {
            if (recordStart_ > 0) return emit(piece, recordStart_);
            return oversized(piece);
        }
        if (cut != std::string::npos) {
            recordStart_ = searched_ = cut;
            if (cut >= kBatchBytes || format_ == Format::Mol) return emit(piece, cut);
            continue;
        }
        searched_ = std::max(pending, recordStart_);
        if (buf_.size() - recordStart_ > kMaxRecordBytes) {
            if (recordStart_ > 0) return emit(piece, recordStart_);
            return oversized(piece);
        }
        if (eof_) {
            if (!buf_.empty()) return emit(piece, buf_.size());
            if (error_.empty()) return false;
            piece = Piece{Piece::ReadError, std::move(error_), 0};
            error_.clear();
            done_ = true;
            return true;
        }
        fill();
    }
}

bool Cutter::fill() {
    if (eof_) return false;
    const size_t old = buf_.size();
    buf_.resize(old + kChunk);
    int64_t n = 0;
    try {
        n = in_.Read(buf_.data() + old, kChunk);
    } catch (const qel::Exception& e) {
        error_ = e.what();
    }
    buf_.resize(old + static_cast<size_t>(std::max<int64_t>(n, 0)));
    eof_ = n <= 0;
    if (!anyText_) anyText_ = !IsBlank(std::string_view(buf_).substr(old));
    return !eof_;
}

bool Cutter::emit(Piece& piece, size_t end) {
    piece.kind = Piece::Records;
    // The buffer becomes the piece; only the bytes after the cut are copied.
    piece.text = std::move(buf_);
    buf_.assign(piece.text, end);
    piece.text.resize(end);
    searched_ = recordStart_ = 0;
    if (format_ == Format::Mol) done_ = true;
    return true;
}

size_t Cutter::boundary(size_t from, size_t& pending) const {
    const std::string_view text(buf_);
    if (IsClearText(format_)) {
        const std::string_view marker = MarkerOf(format_);
        for (size_t h = from; (h = text.find(marker, h)) != std::string_view::npos; ++h) {
            size_t start = h;
            while (start > 0 && !isLineEnd(text[start - 1])) --start;
            // The marker line of the record being gathered is not its end.
            if (start > recordStart_) return start;
        }
        pending = std::max(from, text.size() - std::min(text.size(), marker.size()));
        return std::string_view::npos;
    }
    const std::string_view mark = format_ == Format::Sd ? "$$$$" : "M  END";
    for (size_t h = from; (h = text.find(mark, h)) != std::string_view::npos; ++h) {
        if (h > 0 && !isLineEnd(text[h - 1])) continue;
        size_t e = h + mark.size();
        if (format_ == Format::Sd) {
            while (e < text.size() && isBlank(text[e])) ++e;
        } else {
            e = LineEnd(text, e);
        }
        if (e == text.size()) {
            if (eof_) return e;
            pending = h;
            return std::string_view::npos;
        }
        if (!isLineEnd(text[e])) continue;
        if (text[e] == '\r' && e + 1 == text.size() && !eof_) {
            pending = h;
            return std::string_view::npos;
        }
        return PastLineEnd(text, e);
    }
    pending = std::max(from, text.size() - std::min(text.size(), mark.size()));
    return std::string_view::npos;
}

bool Cutter::oversized(Piece& piece) {
    piece.kind = Piece::Oversized;
    piece.text.assign(buf_, 0, std::min(buf_.size(), kKeptNameBytes));
    size_t lineLength = 0;
    bool afterCr = false;
    // Counts the lines of buf_[0, end) and drops those bytes; false at a line too long.
    auto passOver = [&](size_t end) {
        for (size_t i = 0; i < end; ++i) {
            const char c = buf_[i];
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (isLineEnd(c)) {
                ++piece.lines;
                lineLength = 0;
            } else if (++lineLength > kMaxLineBytes) {
                return false;
            }
        }
        buf_.erase(0, end);
        return true;
    };
    // The byte before a candidate is kept, to tell whether it starts a line.
    size_t from = 1;
    for (;;) {
        size_t pending = from;
        const size_t cut = boundary(from, pending);
        const bool whole = cut != std::string::npos || eof_;
        const size_t end = cut != std::string::npos ? cut
                           : eof_                   ? buf_.size()
                                                    : std::max<size_t>(pending, 1) - 1;
        if (!passOver(end)) {
            piece.kind = Piece::LongLine;
            done_ = true;
            return true;
        }
        if (whole) {
            searched_ = recordStart_ = 0;
            if (format_ == Format::Mol) done_ = true;
            return true;
        }
        from = std::min<size_t>(1, buf_.size());
        fill();
    }
}
}  // namespace qelchem
