#pragma once
// Byte streams: the abstract TStream and its file, memory and string variants.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/classes.h"

namespace qel {

class EStreamError : public Exception {
    using Exception::Exception;
};
class EFOpenError : public EStreamError {
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
    using EStreamError::EStreamError;
};

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
  public:
    // Read and Write move up to count bytes and return how many moved.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Returns the new position; a target before the start gives -1 and leaves the position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    void ReadBuffer(void* buffer, int64_t count);         // raises EReadError when short
    void WriteBuffer(const void* buffer, int64_t count);  // raises EWriteError when short
    int64_t CopyFrom(TStream& source, int64_t count);     // count 0 copies all of source
    int64_t GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
    virtual int64_t GetSize();
    virtual void SetSize(int64_t size);  // raises EStreamError when the stream cannot resize
};

// An access mode, optionally or-ed with a sharing mode (accepted and ignored: files are not
// locked here).
enum TFileMode : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00
};

// fmCreate makes a new, empty file (replacing an old one) open for reading and writing; the open
// modes need an existing file. Raises EFOpenError ("Cannot open file \"name\". reason" or
// "Cannot create file ...") when the file cannot be opened or is a folder.
class TFileStream : public TStream {
  public:
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    const std::string& GetFileName() const { return FFileName; }

  private:
    void SwitchTo(bool writing);

    std::string FFileName;
    std::FILE* FFile = nullptr;
    bool FWriting = false;  // C streams need a seek between writing and reading
};

// A read-only stream over text held elsewhere, which must outlive it: records read in place
// without a copy.
class TViewStream : public TStream {
  public:
    explicit TViewStream(std::string_view text = {}) : FText(text) {}
    void Reset(std::string_view text);  // a new text, read from its start
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  private:
    std::string_view FText;
    size_t FPosition = 0;
};

class TMemoryStream : public TStream {
  public:
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t size) override;  // a negative size empties the stream
    void Clear();
    const uint8_t* GetMemory() const { return FData.data(); }
    void LoadFromStream(TStream& stream);  // all of stream from its start; position 0 after
    void SaveToStream(TStream& stream);    // the whole content
    void LoadFromFile(const std::string& fileName);  // raises EFOpenError
    void SaveToFile(const std::string& fileName);    // complete or not at all; EWriteError

  protected:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

class TStringStream : public TMemoryStream {
  public:
    explicit TStringStream(const std::string& data = "");
    std::string GetDataString() const;
    void WriteString(const std::string& text);  // at the position, like Write
    std::string ReadString(int64_t count);      // up to count bytes from the position
};

// Writes fileName completely or not at all: the bytes go to a temporary file beside it, which
// replaces fileName only when everything was written. Raises EWriteError naming the file.
// durable: the bytes reach the disk before the rename; without it a power cut may still leave
// the old file or an empty one, which suits files that are cheap to make again (pictures).
void WriteFileAtomically(const std::string& fileName, const void* data, size_t size,
                         bool durable = true);

// Whether fileName (without folder) is a temporary file that WriteFileAtomically or TTextWriter
// made on this machine for target, in a process that no longer runs: what a killed run leaves
// behind. The temporary names carry the machine's name, so that of another machine sharing the
// folder, whose process cannot be seen from here, is never taken for abandoned.
bool IsAbandonedTemporary(const std::string& fileName, std::string& target);

}  // namespace qel
