/*
 * Opens a named file or standard input and serves its bytes as a stream, refusing other
 * compressions and archives by their first bytes and inflating gzip. The constructor opens the
 * descriptor, notes the size of a regular file and has Source read up to kSniffBytes ahead.
 * Source's Read serves those bytes again before reading on, so neither the gzip reader nor the
 * text reader misses them. Consumed counts raw bytes taken from the descriptor in an atomic, so
 * another thread can show progress while one thread reads.
 */
#include "tools/qelchem/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/core/gzip_stream.h"

namespace qelchem {

namespace {

// Enough for each signature tested below; the bzip2 test needs the first 10.
constexpr size_t kSniffBytes = 16;

bool startsWith(const std::string& data, std::string_view prefix) {
    return data.size() >= prefix.size() && data.compare(0, prefix.size(), prefix) == 0;
}

// The compressions and archives that are not read, by their signature.
const char* refusedKind(const std::string& head) {
    using namespace std::string_view_literals;
    // The sv literals keep an embedded zero byte as part of a signature, where a plain C string
    // would end at it.
    static constexpr std::pair<std::string_view, const char*> kSignatures[] = {
        {"\xfd\x37\x7a\x58\x5a\x00"sv, "xz-compressed; decompress it first"},
        {"\x28\xb5\x2f\xfd"sv, "zstd-compressed; decompress it first"},
        {"PK\x03\x04"sv, "a zip archive, not a structure file"},
        {"7z\xbc\xaf\x27\x1c"sv, "a 7z archive, not a structure file"},
    };
    for (const auto& [signature, kind] : kSignatures)
        if (startsWith(head, signature)) return kind;
    // bzip2 is tested on its own: "BZh", a digit 1 to 9, then "1AY&SY" at offsets 4 to 9; the size
    // test keeps that compare inside the head.
    if (head.size() >= 10 && startsWith(head, "BZh") && head[3] >= '1' && head[3] <= '9' &&
        head.compare(4, 6, "1AY&SY") == 0)
        return "bzip2-compressed; decompress it first";
    return nullptr;
}

InputError cannotOpen(const std::string& file, int error) {
    return {"cannot open " + file + ": " + std::strerror(error)};
}

}  // namespace

// The bytes of a file descriptor, the first few read ahead to tell what they are.
class Input::Source : public qel::TStream {
  public:
    Source(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~Source() override {
        if (owned_) ::close(fd_);
    }

    // Up to n bytes from the start, read ahead and kept for Read.
    const std::string& Head(size_t n) {
        // Loops because a read on a pipe may return fewer bytes than asked. End of input or an
        // error stops it, so the head can come back shorter than n, even empty.
        while (head_.size() < n) {
            char buf[kSniffBytes];
            const ssize_t r = readSome(buf, std::min(sizeof buf, n - head_.size()));
            if (r <= 0) break;
            head_.append(buf, static_cast<size_t>(r));
        }
        return head_;
    }

    int64_t Read(void* buffer, int64_t count) override {
        if (count <= 0) return 0;
        if (served_ < head_.size()) {
            const size_t n = std::min(static_cast<size_t>(count), head_.size() - served_);
            std::memcpy(buffer, head_.data() + served_, n);
            served_ += n;
            return static_cast<int64_t>(n);
        }
        const ssize_t r = readSome(buffer, static_cast<size_t>(count));
        if (r < 0) throw qel::EReadError(std::strerror(errno));
        return r;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    // Answers only the position query (offset 0 from the current place), with the bytes taken from
    // the descriptor, read-ahead included. Right after the constructor it reports 16 for a long
    // input, though nothing has been served yet. Every real seek gets -1.
    int64_t Seek(int64_t offset, qel::TSeekOrigin origin) override {
        // Only the position is asked for.
        return offset == 0 && origin == qel::soCurrent ? consumed_.load() : -1;
    }
    int64_t Consumed() const { return consumed_.load(std::memory_order_relaxed); }

  private:
    ssize_t readSome(void* buffer, size_t count) {
        ssize_t r;
        do r = ::read(fd_, buffer, count);
        while (r < 0 && errno == EINTR);
        if (r > 0) consumed_.fetch_add(r, std::memory_order_relaxed);
        return r;
    }

    int fd_;
    bool owned_;
    std::string head_;
    size_t served_ = 0;
    std::atomic<int64_t> consumed_{0};
};

Input::Input(const std::string& file) {
    const bool standardInput = file == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw cannotOpen(file, errno);
    // source_ is made before the fstat checks, so a throw below still closes an owned descriptor
    // through it.
    source_ = std::make_unique<Source>(fd, !standardInput);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw cannotOpen(file, errno);
    // A directory can be opened read-only, so it is refused here with the EISDIR reason.
    if (S_ISDIR(st.st_mode)) throw cannotOpen(file, EISDIR);
    if (S_ISREG(st.st_mode)) size_ = st.st_size;
    const std::string& head = source_->Head(kSniffBytes);
    if (const char* kind = refusedKind(head)) throw InputError{file + ": " + kind};
    if (qel::TGzipStream::IsGzip(head.data(), head.size()))
        gzip_ = std::make_unique<qel::TGzipStream>(*source_);
}

Input::~Input() = default;

qel::TStream& Input::Text() { return gzip_ ? *gzip_ : static_cast<qel::TStream&>(*source_); }

int64_t Input::Consumed() const { return source_->Consumed(); }

}  // namespace qelchem
