#include "platform/core/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/atomic_file.h"
#include "platform/core/rtl_parse.h"

namespace qel {

namespace {

constexpr size_t kChunk = 64 * 1024;
// Longer runs of non-blanks are not numbers; bounding them keeps a failed read in the buffer.
constexpr size_t kMaxToken = 4096;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

struct TTextReader::Impl {
    int fd = -1;
    TStream* stream = nullptr;
    std::vector<char> buf = std::vector<char>(kChunk);
    size_t pos = 0;
    size_t end = 0;
    bool exhausted = false;
    int64_t line = 1;

    size_t ReadSource(char* dst, size_t n) {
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
        return 0;
    }

    bool Fill() {
        if (exhausted) return false;
        pos = 0;
        end = ReadSource(buf.data(), buf.size());
        exhausted = end == 0;
        return end > 0;
    }

    // Makes at least n characters available from pos, unless the text ends sooner.
    void Ensure(size_t n) {
        if (end - pos >= n || exhausted) return;
        std::memmove(buf.data(), buf.data() + pos, end - pos);
        end -= pos;
        pos = 0;
        while (end < n && !exhausted) {
            const size_t r = ReadSource(buf.data() + end, buf.size() - end);
            exhausted = r == 0;
            end += r;
        }
    }

    int Peek() {
        if (pos < end || Fill()) return static_cast<unsigned char>(buf[pos]);
        return -1;
    }

    void ConsumeLineEnd() {
        const int c = Peek();
        if (c != '\r' && c != '\n') return;
        ++pos;
        ++line;
        if (c == '\r' && Peek() == '\n') ++pos;
    }

    // Moves to the next line end, handing each stretch of the line to take.
    template <typename Take>
    bool ToLineEnd(Take take) {
        if (Peek() < 0) return false;
        while (pos < end || Fill()) {
            const char* start = buf.data() + pos;
            const size_t n = end - pos;
            const char* lf = static_cast<const char*>(std::memchr(start, '\n', n));
            const char* cr = static_cast<const char*>(
                std::memchr(start, '\r', lf ? static_cast<size_t>(lf - start) : n));
            const char* stop = cr ? cr : lf;
            take(start, stop ? static_cast<size_t>(stop - start) : n);
            if (stop) {
                pos += static_cast<size_t>(stop - start);
                ConsumeLineEnd();
                return true;
            }
            pos = end;
        }
        return true;
    }

    // Appends up to n characters before the next line end to text.
    void TakeChars(size_t n, std::string& text) {
        while (n > 0 && (pos < end || Fill())) {
            const size_t want = std::min(n, end - pos);
            size_t k = 0;
            while (k < want && buf[pos + k] != '\r' && buf[pos + k] != '\n') ++k;
            text.append(buf.data() + pos, k);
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
        while (i < end && !isSpace(static_cast<unsigned char>(buf[i]))) ++i;
        if (i - pos > kMaxToken) return {};
        return std::string_view(buf.data() + pos, i - pos);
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

void TTextReader::Close() {
    if (impl_->fd >= 0) ::close(impl_->fd);
    impl_->fd = -1;
    impl_->stream = nullptr;
    impl_->pos = impl_->end = 0;
    impl_->exhausted = false;
    impl_->line = 1;
}

bool TTextReader::IsOpen() const { return impl_->fd >= 0 || impl_->stream; }

bool TTextReader::Eof() { return impl_->Peek() < 0; }

bool TTextReader::Eoln() {
    const int c = impl_->Peek();
    return c < 0 || c == '\r' || c == '\n';
}

bool TTextReader::ReadLn(std::string& line) {
    line.clear();
    return impl_->ToLineEnd([&](const char* p, size_t n) { line.append(p, n); });
}

void TTextReader::SkipLine() {
    impl_->ToLineEnd([](const char*, size_t) {});
}

bool TTextReader::ReadInt(int32_t& value) {
    return impl_->ReadNumber(
        [&](std::string_view t, size_t& bad) { return rtl::parseInt(t, value, bad); });
}

bool TTextReader::ReadReal(double& value) {
    return impl_->ReadNumber(
        [&](std::string_view t, size_t& bad) { return rtl::parseReal(t, '.', value, bad); });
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
        c = impl_->buf[impl_->pos++];
    }
    return true;
}

int64_t TTextReader::LineNumber() const { return impl_->line; }

// ---- TTextWriter

struct TTextWriter::Impl {
    rtl::AtomicFile file;
    std::string pending;
    std::string lineBreak = "\n";

    void Flush() {
        file.Write(pending.data(), pending.size());
        pending.clear();
    }
};

TTextWriter::TTextWriter() : impl_(std::make_unique<Impl>()) {}
TTextWriter::~TTextWriter() = default;

bool TTextWriter::Open(const std::string& fileName) {
    impl_->pending.clear();
    return impl_->file.Open(fileName);
}

void TTextWriter::Write(const std::string& text) {
    if (!impl_->file.IsOpen()) return;
    impl_->pending += text;
    if (impl_->pending.size() >= kChunk) impl_->Flush();
}

void TTextWriter::WriteLn(const std::string& text) {
    Write(text);
    Write(impl_->lineBreak);
}

void TTextWriter::SetLineBreak(const std::string& lineBreak) { impl_->lineBreak = lineBreak; }

bool TTextWriter::Close() {
    if (!impl_->file.IsOpen()) return false;
    impl_->Flush();
    return impl_->file.Commit();
}

}  // namespace qel
