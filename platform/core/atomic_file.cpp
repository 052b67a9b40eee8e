#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/core/streams.h"

namespace qel::rtl {

namespace {

std::atomic<unsigned> counter{0};
constexpr int kMaxLinks = 40;  // as the kernel follows them

// This machine's name as it goes into a file name: letters, digits, '-' and '.' only.
const std::string& hostTag() {
    static const std::string tag = [] {
        char name[HOST_NAME_MAX + 1] = {};
        std::string text = ::gethostname(name, sizeof name - 1) == 0 ? name : "";
        for (char& c : text)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
        return text.empty() ? std::string("localhost") : text;
    }();
    return tag;
}

// Names that stand for a file the process has open (/dev/stdout, /proc/self/fd/1): it is
// written where it stands, as a shell's redirection set it up.
bool namesOpenFile(const std::string& path) {
    return path.starts_with("/proc/") || path.starts_with("/dev/fd/");
}

// The file a chain of symbolic links ends at, existing or not; empty with errno set on a loop.
// direct tells that the chain passed a name of an open file.
std::string followLinks(std::string path, bool& direct) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        direct = direct || namesOpenFile(path);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) return path;
        link.resize(static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        path = link.starts_with('/') || slash == std::string::npos
                   ? link
                   : path.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return {};
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& target) {
    Discard();
    error_ = 0;
    struct stat st {};
    bool direct = ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    std::string followed = followLinks(target, direct);
    if (direct) {
        target_ = target;
        return openDirect();
    }
    if (followed.empty()) {
        error_ = errno;
        return false;
    }
    target_ = std::move(followed);
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = target_ + "." + hostTag() + "." + std::to_string(::getpid()) + "-" +
                std::to_string(counter++) + ".tmp";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = errno;
        temp_.clear();
        return false;
    }
    if (exists) ::fchmod(fd_, st.st_mode & 07777);  // keep permissions
    return true;
}

// A pipe or a device cannot be replaced, and a reader may already wait on it; an open file goes
// on where its descriptor stands.
bool AtomicFile::openDirect() {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) error_ = errno;
    return fd_ >= 0;
}

bool AtomicFile::Write(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (error_ == 0 && fd_ >= 0 && size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;  // no progress on a regular file: the disk is full
            break;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    if (fd_ < 0 && error_ == 0) error_ = EBADF;
    errno = error_;
    return error_ == 0;
}

bool AtomicFile::Commit(bool durable) {
    if (fd_ < 0 && error_ == 0) error_ = EBADF;
    // Pipes and devices have nothing to flush to a disk.
    if (error_ == 0 && durable && !temp_.empty() && ::fsync(fd_) != 0) error_ = errno;
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && !temp_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0)
        error_ = errno;
    if (error_ != 0) {
        Discard();
        errno = error_;
        return false;
    }
    temp_.clear();
    return true;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace qel::rtl

namespace qel {

bool IsAbandonedTemporary(const std::string& fileName, std::string& target) {
    std::string_view name = fileName;
    if (!name.ends_with(".tmp")) return false;
    name.remove_suffix(4);
    const size_t dash = name.rfind('-');
    const size_t dot = name.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos ||
        !rtl::allDigits(name.substr(dash + 1)) ||
        !rtl::allDigits(name.substr(dot + 1, dash - dot - 1)))
        return false;
    const std::string host = "." + rtl::hostTag();
    const std::string_view owner = name.substr(0, dot);
    if (!owner.ends_with(host) || owner.size() == host.size()) return false;
    const auto pid = static_cast<pid_t>(std::stol(std::string(name.substr(dot + 1))));
    if (::kill(pid, 0) == 0 || errno != ESRCH) return false;  // running, or not ours to tell
    target = owner.substr(0, owner.size() - host.size());
    return true;
}

}  // namespace qel
