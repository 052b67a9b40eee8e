#pragma once
// Internal to the run-time library: a temporary file beside a target that replaces the target
// only when committed, behind WriteFileAtomically, TMemoryStream::SaveToFile and TTextWriter.
// A target that is no regular file (a pipe, a terminal, /dev/null) is written directly: there is
// nothing to replace. A symbolic link is followed, so the link stays and its target is replaced.

#include <cstddef>
#include <string>

namespace qel::rtl {

class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();  // an uncommitted file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Each operation that returns false leaves the system's reason in errno.
    bool Open(const std::string& target);  // false when no temporary file could be made
    bool IsOpen() const { return fd_ >= 0; }
    bool Write(const void* data, size_t size);  // false after any failed write
    // Renames the temporary file over the target; durable flushes the bytes to disk first.
    bool Commit(bool durable = true);
    void Discard();

  private:
    bool openDirect();

    std::string target_;
    std::string temp_;  // empty when the target is written directly
    int fd_ = -1;
    int error_ = 0;  // errno of the first failure, kept across the clean-up
};

}  // namespace qel::rtl
