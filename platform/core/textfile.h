#pragma once
// Pascal-style text files: a buffered reader with the typed reads the structure readers use,
// over a file or a stream, and a writer that replaces its file only when closed successfully.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/streams.h"

namespace qel {

class TTextReader {
public:
    TTextReader();
    ~TTextReader();
    bool Open(const std::string& fileName);  // false when the file cannot be opened
    void Attach(TStream& stream);            // reads from the stream's current position
    void Close();
    bool IsOpen() const;

    bool Eof();   // no character left
    bool Eoln();  // at a line end or at the end
    // Reads the rest of the current line without its CR/LF and moves to the next line.
    bool ReadLn(std::string& line);
    void SkipLine();
    // Skip blanks, tabs and line ends, then read a number; false (nothing consumed beyond the
    // blanks) when the text there is not a number.
    bool ReadInt(int32_t& value);
    bool ReadReal(double& value);
    // Up to n characters of the current line (fewer at a line end or at the end).
    bool ReadChars(int n, std::string& text);
    bool ReadChar(char& c);
    // 1-based number of the line the next character belongs to.
    int64_t LineNumber() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class TTextWriter {
public:
    TTextWriter();
    ~TTextWriter();  // an unfinished file is discarded
    bool Open(const std::string& fileName);
    void Write(const std::string& text);
    void WriteLn(const std::string& text = "");
    // Writes everything out and puts the file in place; false when that failed.
    bool Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qel
