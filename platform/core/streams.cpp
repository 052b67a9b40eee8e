/*
 * Implements byte streams over files, memory and borrowed text. TStream builds checked reads and
 * writes, copying and size on top of the virtual Read, Write and Seek of each variant. TFileStream
 * wraps a C FILE made from a POSIX descriptor and tracks whether it last wrote. TMemoryStream
 * keeps a vector and a position that may lie past its end. TViewStream reads a string_view in
 * place and never writes.
 */
#include "platform/core/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/atomic_file.h"

namespace qel {

namespace {

// Caps the copy buffer in CopyFrom, however much is copied.
constexpr int64_t kCopyChunk = 64 * 1024;

// Gives the absolute position for a seek without clamping it; the caller rejects negative results.
int64_t target(int64_t offset, TSeekOrigin origin, int64_t position, int64_t size) {
    switch (origin) {
        case soCurrent:
            return position + offset;
        case soEnd:
            return size + offset;
        default:
            return offset;
    }
}

}  // namespace

// A count of zero or less does nothing; a short read raises EReadError.
void TStream::ReadBuffer(void* buffer, int64_t count) {
    if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count > 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

// A count of zero or less rewinds source and copies all of it; otherwise the copy starts at
// source's current position. A count of 150000 moves chunks of 65536, 65536 and 18928 bytes, and a
// short read throws out of ReadBuffer.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count <= 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min(count, kCopyChunk)));
    for (int64_t left = count; left > 0;) {
        const int64_t n = std::min(left, kCopyChunk);
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

// Finds the end by seeking there, then seeks back so the position is left as it was.
int64_t TStream::GetSize() {
    const int64_t position = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

// Variants that can resize override this; the base only raises EStreamError.
void TStream::SetSize(int64_t) { throw EStreamError(ClassName() + " cannot change its size"); }

// ---- TFileStream

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : FFileName(fileName) {
    // fmCreate sets all eight high bits, so sharing bits alone never count as create. Its low bits
    // are zero, so create also takes priority over the access mode.
    const bool create = (mode & fmCreate) == fmCreate;
    const int access = mode & 3;
    // Create opens read-write and truncates an existing file; the 0666 permissions are reduced by
    // the process umask.
    int flags = O_CLOEXEC | (create                      ? O_RDWR | O_CREAT | O_TRUNC
                             : access == fmOpenWrite     ? O_WRONLY
                             : access == fmOpenReadWrite ? O_RDWR
                                                         : O_RDONLY);
    const int fd = ::open(fileName.c_str(), flags, 0666);
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so fstat rejects it with EISDIR.
    int error = fd < 0 ? errno : (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (!error) {
        // The fdopen mode must agree with the open flags. "wb" here does not truncate, because
        // fdopen leaves the file's content alone.
        FFile = ::fdopen(fd, create || access == fmOpenReadWrite ? "r+b"
                             : access == fmOpenWrite             ? "wb"
                                                                 : "rb");
        if (!FFile) error = errno;
    }
    // The fd is closed by hand only on this path, since no FILE owns it yet. Once fdopen succeeds,
    // fclose in the destructor closes it.
    if (error) {
        if (fd >= 0) ::close(fd);
        throw EFOpenError(std::string(create ? "Cannot create file \"" : "Cannot open file \"") +
                          fileName + "\". " + std::strerror(error));
    }
}

TFileStream::~TFileStream() {
    if (FFile) std::fclose(FFile);
}

// C streams need a positioning call between output and input; a seek to the current position
// provides one without moving.
void TFileStream::SwitchTo(bool writing) {
    if (writing != FWriting) std::fseek(FFile, 0, SEEK_CUR);
    FWriting = writing;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0) return 0;
    SwitchTo(false);
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), FFile));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    SwitchTo(true);
    return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), FFile));
}

// When fseeko fails, the old position is restored and -1 returned. A successful seek also
// satisfies the read/write switch rule, so FWriting is cleared.
int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == soCurrent ? SEEK_CUR : origin == soEnd ? SEEK_END : SEEK_SET;
    const int64_t before = ::ftello(FFile);
    if (::fseeko(FFile, offset, whence) != 0) {
        ::fseeko(FFile, before, SEEK_SET);
        return -1;
    }
    FWriting = false;
    return ::ftello(FFile);
}

void TFileStream::SetSize(int64_t size) {
    // Flushes buffered writes first, so they land before the truncation instead of after it.
    std::fflush(FFile);
    const int64_t position = ::ftello(FFile);
    if (size < 0 || ::ftruncate(::fileno(FFile), size) != 0)
        throw EStreamError("Cannot change the size of \"" + FFileName + "\"");
    // The position is kept unless it lies beyond the new size, in which case it moves to the end.
    Seek(std::min(position, size), soBeginning);
}

// ---- TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // The position may lie past the end after Seek, which makes n negative, so the read returns 0.
    const int64_t n = std::min(static_cast<int64_t>(FData.size()) - FPosition, count);
    if (n <= 0) return 0;
    std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // Writing past the end grows the data, and resize zero-fills any gap: with size 4 and position
    // 10, writing 2 bytes gives size 12 with bytes 4 to 9 zero.
    if (FPosition + count > static_cast<int64_t>(FData.size()))
        FData.resize(static_cast<size_t>(FPosition + count));
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition += count;
    return count;
}

// Targets past the end are accepted, and only negative ones fail.
int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int64_t to = target(offset, origin, FPosition, static_cast<int64_t>(FData.size()));
    if (to < 0) return -1;
    FPosition = to;
    return FPosition;
}

void TMemoryStream::SetSize(int64_t size) {
    FData.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    // Shrinking pulls the position back to the new end.
    FPosition = std::min(FPosition, static_cast<int64_t>(FData.size()));
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

// Rewinds stream and reads all of it; a short read raises EReadError from ReadBuffer.
void TMemoryStream::LoadFromStream(TStream& stream) {
    stream.SetPosition(0);
    const int64_t size = stream.GetSize();
    FData.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    FPosition = 0;
    stream.ReadBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::SaveToStream(TStream& stream) {
    // Writes everything from the start, whatever the current position is.
    stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
    TFileStream file(fileName, fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
    // Uses the durable default, so the bytes reach the disk before the old file is replaced.
    WriteFileAtomically(fileName, FData.data(), FData.size());
}

// ---- TStringStream

TStringStream::TStringStream(const std::string& data) { FData.assign(data.begin(), data.end()); }

std::string TStringStream::GetDataString() const { return std::string(FData.begin(), FData.end()); }

void TStringStream::WriteString(const std::string& text) {
    Write(text.data(), static_cast<int64_t>(text.size()));
}

std::string TStringStream::ReadString(int64_t count) {
    // The count is clamped to the bytes left after the position: size 10, position 7 and count 5
    // give 3 characters, and a negative count gives an empty string.
    std::string text(static_cast<size_t>(std::clamp<int64_t>(GetSize() - FPosition, 0,
                                                             std::max<int64_t>(count, 0))),
                     '\0');
    Read(text.data(), static_cast<int64_t>(text.size()));
    return text;
}

// ---- atomic files

void WriteFileAtomically(const std::string& fileName, const void* data, size_t size, bool durable) {
    rtl::AtomicFile file;
    // errno is read when the exception is built, so it describes the call that failed.
    if (!file.Open(fileName))
        throw EWriteError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
    if (!file.Write(data, size) || !file.Commit(durable))
        throw EWriteError("Cannot write file \"" + fileName + "\". " + std::strerror(errno));
}

void TViewStream::Reset(std::string_view text) {
    FText = text;
    FPosition = 0;
}

int64_t TViewStream::Read(void* buffer, int64_t count) {
    // Seek keeps FPosition at most FText.size(), so the subtraction cannot wrap.
    const size_t n =
        std::min(static_cast<size_t>(std::max<int64_t>(count, 0)), FText.size() - FPosition);
    std::memcpy(buffer, FText.data() + FPosition, n);
    FPosition += n;
    return static_cast<int64_t>(n);
}

int64_t TViewStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int64_t base = origin == soBeginning ? 0
                         : origin == soCurrent ? static_cast<int64_t>(FPosition)
                                               : static_cast<int64_t>(FText.size());
    const int64_t target = base + offset;
    if (target < 0) return -1;
    // Unlike TMemoryStream, a target past the end stops at the end.
    FPosition = std::min(static_cast<size_t>(target), FText.size());
    return static_cast<int64_t>(FPosition);
}

}  // namespace qel
