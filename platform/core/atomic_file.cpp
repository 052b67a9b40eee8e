#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace qel::rtl {

namespace {
std::atomic<unsigned> counter{0};
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& target) {
    Discard();
    target_ = target;
    error_ = 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ =
            target + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = errno;
        temp_.clear();
        return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);  // keep permissions
    return true;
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
    if (error_ == 0 && durable && ::fsync(fd_) != 0) error_ = errno;
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error_ = errno;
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
