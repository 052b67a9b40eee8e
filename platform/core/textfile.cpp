#include "platform/core/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/atomic_file.h"
#include "platform/core/numbers.h"

namespace qel {

namespace {

constexpr size_t kChunk = 64 * 1024;
// The buffer holds kChunk characters and kPad more that are never filled: line-end searches
// read whole blocks (16 bytes here, 64 in the readers that cut BufferedLines) and may look past
// the last character read.
constexpr size_t kPad = 64;
// Longer runs of non-blanks are not numbers; bounding them keeps a failed read in the buffer.
constexpr size_t kMaxToken = 4096;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first CR or LF of the n bytes at p, or nullptr; the 15 bytes after them must be readable.
const char* findLineEnd(const char* p, size_t n) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (size_t i = 0; i < n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
        if (hits != 0) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(hits));
            return at < n ? p + at : nullptr;
        }
    }
    return nullptr;
#else
    // Eight bytes at a time: a byte equal to the line-end character leaves a zero byte after the
    // exclusive or.
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    const char* const end = p + n;
    for (; end - p >= 8; p += 8) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        const uint64_t lf = w ^ (kOnes * '\n'), cr = w ^ (kOnes * '\r');
        if ((((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHigh) break;
    }
    for (; p != end; ++p)
        if (*p == '\n' || *p == '\r') return p;
    return nullptr;
#endif
}

}  // namespace

struct TTextReader::Impl {
    int fd = -1;
    TStream* stream = nullptr;
    // A text read in place: the characters read ahead are the text itself up to a line end with
    // kPad characters after it; the rest, a short tail, is copied into buf.
    bool inPlace = false;
    std::string_view rest;
    std::vector<char> buf = std::vector<char>(kChunk + kPad);
    // The characters read ahead, [pos, end): buf, or the text when read in place.
    const char* data = buf.data();
    size_t pos = 0;
    size_t end = 0;
    bool exhausted = false;
    // A CR was the last character read: an LF that starts the next chunk belongs to it.
    bool lfPending = false;
    int64_t line = 1;
    // The characters the source has handed over, those read ahead among them.
    int64_t delivered = 0;
    std::string longLine;  // a line that does not fit the buffer, as far as it is kept
    // Counts the changes of the characters read ahead (their place, their end or the buffer's
    // content), and the last whole-lines end found among them: the readers of records ask for it
    // record after record of the same buffer.
    uint64_t generation = 0;
    struct {
        uint64_t generation = UINT64_MAX;
        size_t limit = 0, end = 0;
    } whole;

    size_t ReadSource(char* dst, size_t n) {
        const size_t r = ReadFromSource(dst, n);
        delivered += static_cast<int64_t>(r);
        return r;
    }

    size_t ReadFromSource(char* dst, size_t n) {
        if (fd >= 0) {
            ssize_t r;
            do r = ::read(fd, dst, n);
            while (r < 0 && errno == EINTR);
            return r > 0 ? static_cast<size_t>(r) : 0;
        }
        if (stream) {
            const int64_t r = stream->Read(dst, static_cast<int64_t>(n));
            return r > 0 ? static_cast<size_t>(r) : 0;
        }
        n = std::min(n, rest.size());
        if (n > 0) std::memcpy(dst, rest.data(), n);
        rest.remove_prefix(n);
        return n;
    }

    // Reads into buf from `from` on; false at the end of the text.
    bool ReadInto(size_t from) {
        ++generation;
        const size_t r = ReadSource(buf.data() + from, kChunk - from);
        exhausted = r == 0;
        end = from + r;
        if (lfPending && r > 0) {
            lfPending = false;
            if (buf[from] == '\n') {
                std::memmove(buf.data() + from, buf.data() + from + 1, r - 1);
                --end;
                if (end == from) return ReadInto(from);
            }
        }
        return r > 0;
    }

    // Out of line, so that the checks that call it stay small enough to be inlined.
    [[gnu::noinline]] bool Fill() {
        if (exhausted) return false;
        pos = 0;
        data = buf.data();
        return ReadInto(0);
    }

    // Makes at least n characters available from pos, unless the text ends sooner.
    void Ensure(size_t n) {
        if (end - pos >= n || exhausted) return;
        std::memmove(buf.data(), data + pos, end - pos);
        data = buf.data();
        end -= pos;
        pos = 0;
        while (end < n && !exhausted) ReadInto(end);
    }

    int Peek() {
        if (pos < end || Fill()) return static_cast<unsigned char>(data[pos]);
        return -1;
    }

    // Passes over the line end at pos, never reading ahead: a CR last in the buffer leaves its
    // LF to the next read, so views into the buffer stay valid.
    void ConsumeLineEnd() {
        if (pos == end) return;
        const char c = data[pos];
        if (c != '\r' && c != '\n') return;
        ++pos;
        ++line;
        if (c != '\r') return;
        if (pos < end)
            pos += data[pos] == '\n';
        else
            lfPending = !exhausted;
    }

    // Just past the last line end before limit that is known whole, or pos when none is: a CR
    // last of the characters read ahead may still be followed by its LF.
    size_t WholeLinesEnd(size_t limit) const {
        for (size_t k = limit; k > pos; --k) {
            const char c = data[k - 1];
            if (c == '\n') return k;
            if (c == '\r' && (k < end ? data[k] != '\n' : exhausted)) return k;
        }
        return pos;
    }

    // Whole lines from pos on, at most a buffer's worth: a text read in place hands out no longer
    // lines than the buffer would, the readers take longer ones through ReadLine.
    // The end found last holds while the characters and the limit stay: pos only grows meanwhile,
    // and the last line end after an earlier pos is the last after a later one, if any is.
    size_t BufferedLinesEnd() {
        const size_t limit = std::min(end, pos + kChunk);
        if (whole.generation != generation || whole.limit != limit)
            whole = {generation, limit, WholeLinesEnd(limit)};
        return std::max(whole.end, pos);
    }

    // The next line as a view: in place when it fits the buffer, else the kept part of it.
    size_t LineView(std::string_view& view, size_t maxLength, size_t budget) {
        if (Peek() < 0) return 0;
        const char* stop = findLineEnd(data + pos, end - pos);
        if (!stop && !exhausted) {
            Ensure(kChunk);
            stop = findLineEnd(data + pos, end - pos);
        }
        if (!stop && !exhausted) return LongLineView(view, maxLength, budget);
        const size_t n = stop ? static_cast<size_t>(stop - (data + pos)) : end - pos;
        const size_t taken = std::min(n, budget);
        view = std::string_view(data + pos, std::min(taken, maxLength));
        pos += taken;
        if (taken < n) return taken;
        ConsumeLineEnd();
        return taken + (stop ? 1 : 0);
    }

    size_t LongLineView(std::string_view& view, size_t maxLength, size_t budget) {
        longLine.clear();
        size_t taken = 0;
        bool ended = false;
        ToLineEnd(
            [&](const char* p, size_t n) {
                const size_t use = std::min(n, budget - taken);
                if (longLine.size() < maxLength)
                    longLine.append(p, std::min(use, maxLength - longLine.size()));
                taken += use;
                return use;
            },
            ended);
        view = longLine;
        return taken + (ended ? 1 : 0);
    }

    // Moves to the next line end, handing each stretch of the line to take, which answers how
    // much of it to pass over; fewer characters than it was handed stop the line there.
    template <typename Take>
    bool ToLineEnd(Take take, bool& ended) {
        ended = false;
        if (Peek() < 0) return false;
        while (pos < end || Fill()) {
            const char* start = data + pos;
            const size_t n = end - pos;
            const char* stop = findLineEnd(start, n);
            const size_t length = stop ? static_cast<size_t>(stop - start) : n;
            const size_t used = take(start, length);
            pos += used;
            if (used < length) return true;
            if (stop) {
                ConsumeLineEnd();
                ended = true;
                return true;
            }
        }
        return true;
    }

    // Appends up to n characters before the next line end to text.
    void TakeChars(size_t n, std::string& text) {
        while (n > 0 && (pos < end || Fill())) {
            const size_t want = std::min(n, end - pos);
            const char* const stop = findLineEnd(data + pos, want);
            const size_t k = stop ? static_cast<size_t>(stop - (data + pos)) : want;
            text.append(data + pos, k);
            pos += k;
            n -= k;
            if (k < want) break;
        }
    }

    void SkipSpace() {
        for (int c = Peek(); isSpace(c); c = Peek()) {
            if (c == '\r' || c == '\n')
                ConsumeLineEnd();
            else
                ++pos;
        }
    }

    // The run of non-blanks at pos, or empty when it is too long to be a number.
    std::string_view Token() {
        Ensure(kMaxToken + 1);
        size_t i = pos;
        while (i < end && !isSpace(static_cast<unsigned char>(data[i]))) ++i;
        if (i - pos > kMaxToken) return {};
        return std::string_view(data + pos, i - pos);
    }

    template <typename Parse>
    bool ReadNumber(Parse parse) {
        SkipSpace();
        if (Peek() < 0) return false;
        const std::string_view token = Token();
        size_t bad = 0;
        if (token.empty() || !parse(token, bad)) return false;
        pos += token.size();
        return true;
    }
};

TTextReader::TTextReader() : impl_(std::make_unique<Impl>()) {}
TTextReader::~TTextReader() { Close(); }

bool TTextReader::Open(const std::string& fileName) {
    Close();
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) return false;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    impl_->fd = fd;
    return true;
}

void TTextReader::Attach(TStream& stream) {
    Close();
    impl_->stream = &stream;
}

void TTextReader::AttachText(std::string_view text, size_t readablePast) {
    Close();
    Impl& r = *impl_;
    r.inPlace = true;
    // In place up to the last LF that has kPad readable characters after it: the line-end
    // searches may read that far past the characters read ahead.
    const size_t reach = text.size() + std::min(readablePast, kPad);
    const size_t lf =
        reach > kPad ? text.substr(0, reach - kPad).rfind('\n') : std::string_view::npos;
    if (lf != std::string_view::npos) {
        r.data = text.data();
        r.end = lf + 1;
        ++r.generation;
    }
    r.delivered = static_cast<int64_t>(r.end);
    r.rest = text.substr(r.end);
}

void TTextReader::Detach() {
    if (impl_->stream) {
        // The LF of a CR LF that ended the last line is consumed too.
        if (impl_->lfPending) {
            char c = 0;
            if (impl_->stream->Read(&c, 1) == 1 && c != '\n') impl_->stream->Seek(-1, soCurrent);
        }
        impl_->stream->Seek(-static_cast<int64_t>(impl_->end - impl_->pos), soCurrent);
    }
    Close();
}

void TTextReader::Close() {
    if (impl_->fd >= 0) ::close(impl_->fd);
    impl_->fd = -1;
    impl_->stream = nullptr;
    impl_->inPlace = false;
    impl_->rest = {};
    impl_->data = impl_->buf.data();
    impl_->pos = impl_->end = 0;
    impl_->exhausted = false;
    impl_->lfPending = false;
    impl_->line = 1;
    impl_->delivered = 0;
    ++impl_->generation;
}

bool TTextReader::IsOpen() const { return impl_->fd >= 0 || impl_->stream || impl_->inPlace; }

bool TTextReader::Eof() { return impl_->Peek() < 0; }

bool TTextReader::Eoln() {
    const int c = impl_->Peek();
    return c < 0 || c == '\r' || c == '\n';
}

bool TTextReader::ReadLn(std::string& line) {
    line.clear();
    bool ended = false;
    return impl_->ToLineEnd(
        [&](const char* p, size_t n) {
            line.append(p, n);
            return n;
        },
        ended);
}

size_t TTextReader::ReadLine(std::string_view& line, size_t maxLength, size_t budget) {
    Impl& r = *impl_;
    // Most lines end inside the buffer and within the budget: taken here, without the general
    // path's refills.
    const char* const start = r.data + r.pos;
    if (const char* stop = findLineEnd(start, r.end - r.pos)) {
        const size_t n = static_cast<size_t>(stop - start);
        if (n < budget) {
            line = std::string_view(start, std::min(n, maxLength));
            r.pos += n;
            r.ConsumeLineEnd();
            return n + 1;
        }
    }
    line = {};
    return r.LineView(line, maxLength, budget);
}

void TTextReader::SkipLine() {
    bool ended = false;
    impl_->ToLineEnd([](const char*, size_t n) { return n; }, ended);
}

std::string_view TTextReader::BufferedLines() {
    Impl& r = *impl_;
    if (r.Peek() < 0) return {};
    size_t stop = r.BufferedLinesEnd();
    if (stop == r.pos && !r.exhausted) {
        r.Ensure(kChunk);
        stop = r.BufferedLinesEnd();
    }
    return std::string_view(r.data + r.pos, stop - r.pos);
}

void TTextReader::Consume(size_t n, int64_t lines) {
    impl_->pos += std::min(n, impl_->end - impl_->pos);
    impl_->line += lines;
}

bool TTextReader::ReadInt(int32_t& value) {
    return impl_->ReadNumber(
        [&](std::string_view t, size_t& bad) { return ParseWholeInt(t, value, bad); });
}

bool TTextReader::ReadReal(double& value) {
    return impl_->ReadNumber(
        [&](std::string_view t, size_t& bad) { return ParseWholeReal(t, '.', value, bad); });
}

bool TTextReader::ReadChars(int n, std::string& text) {
    text.clear();
    if (Eof()) return false;
    impl_->TakeChars(n > 0 ? static_cast<size_t>(n) : 0, text);
    return true;
}

bool TTextReader::ReadChar(char& c) {
    if (Eof()) return false;
    if (Eoln()) {
        c = '\n';
        impl_->ConsumeLineEnd();
    } else {
        c = impl_->data[impl_->pos++];
    }
    return true;
}

int64_t TTextReader::LineNumber() const { return impl_->line; }

int64_t TTextReader::Consumed() const {
    return impl_->delivered - static_cast<int64_t>(impl_->end - impl_->pos);
}

// ---- TTextWriter

struct TTextWriter::Impl {
    rtl::AtomicFile file;
    TStream* stream = nullptr;  // written instead of the file when set
    std::string pending;
    std::string lineBreak = "\n";

    bool IsOpen() const { return stream || file.IsOpen(); }
    void Flush() {
        if (stream)
            stream->WriteBuffer(pending.data(), static_cast<int64_t>(pending.size()));
        else
            file.Write(pending.data(), pending.size());
        pending.clear();
    }
};

TTextWriter::TTextWriter() : impl_(std::make_unique<Impl>()) {}
TTextWriter::~TTextWriter() = default;

bool TTextWriter::Open(const std::string& fileName) {
    impl_->pending.clear();
    impl_->stream = nullptr;
    return impl_->file.Open(fileName);
}

void TTextWriter::Open(TStream& stream) {
    impl_->pending.clear();
    impl_->file.Discard();
    impl_->stream = &stream;
}

void TTextWriter::Write(const std::string& text) {
    if (!impl_->IsOpen()) return;
    impl_->pending += text;
    if (impl_->pending.size() >= kChunk) impl_->Flush();
}

void TTextWriter::WriteLn(const std::string& text) {
    Write(text);
    Write(impl_->lineBreak);
}

void TTextWriter::SetLineBreak(const std::string& lineBreak) { impl_->lineBreak = lineBreak; }

bool TTextWriter::Close() {
    if (!impl_->IsOpen()) return false;
    impl_->Flush();
    if (!impl_->stream) return impl_->file.Commit();
    impl_->stream = nullptr;
    return true;
}

}  // namespace qel
