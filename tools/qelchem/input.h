#pragma once
// One input of a reading command: a file or standard input ("-"), gzip-compressed or plain. The
// first bytes tell what the input is; other compressions and archives are refused by name.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/streams.h"

namespace qelchem {

// Why an input cannot be read: the whole message, naming the input and, when the system refused
// it, the system's reason ("cannot open x.sdf: No such file or directory").
struct InputError {
    std::string message;
};

class Input {
  public:
    // Throws InputError when the file cannot be opened or is compressed in a way not read here.
    explicit Input(const std::string& file);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The text, inflated when the input is compressed; reading raises qel::EReadError on
    // damaged compressed data.
    qel::TStream& Text();
    bool Compressed() const { return gzip_ != nullptr; }
    int64_t Size() const { return size_; }  // bytes of the file; -1 when unknown (a pipe)
    // Bytes of the file read so far; safe to ask from another thread.
    int64_t Consumed() const;

  private:
    class Source;
    std::unique_ptr<Source> source_;
    std::unique_ptr<qel::TStream> gzip_;
    int64_t size_ = -1;
};

}  // namespace qelchem
