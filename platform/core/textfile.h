#pragma once
// Pascal-style text files: a buffered reader over a file or a stream (the one line reader of the
// library: the structure readers take their lines from it), and a writer that replaces its file
// only when closed successfully.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/streams.h"

namespace qel {

class TTextReader {
  public:
    TTextReader();
    ~TTextReader();
    bool Open(const std::string& fileName);  // false when the file cannot be opened
    // Reads from the stream's current position; the stream is read ahead in 64 KiB chunks, so its
    // position afterwards is not where reading stopped.
    void Attach(TStream& stream);
    // Reads a text in memory in place, without copying it (but for a short tail): it must stay
    // alive and unchanged until the reader is closed or given another source. Views handed out
    // (ReadLine, BufferedLines) may then point into the text. readablePast says how many bytes
    // after the text may be read though they are not part of it (the rest of a larger text):
    // with 64 of them no tail is copied.
    void AttachText(std::string_view text, size_t readablePast = 0);
    // Lets an attached stream go, its position just after the last character read.
    void Detach();
    void Close();
    bool IsOpen() const;

    bool Eof();   // no character left
    bool Eoln();  // at a line end or at the end
    // A line ends with LF, CR LF or a lone CR, or at the end of the text.
    // Reads the rest of the current line without its line end and moves to the next line; false
    // at the end.
    bool ReadLn(std::string& line);
    // The same without copying: line shows at most maxLength characters of the next line, as a
    // view valid until the next call on the reader; a longer line is passed over to its end
    // without being held. At most budget characters are taken (the line then stops there).
    // Returns the characters consumed, a line end counting as one; 0 at the end of the text.
    size_t ReadLine(std::string_view& line, size_t maxLength, size_t budget);
    void SkipLine();
    // Whole lines straight from the read-ahead buffer, for a reader that cuts lines itself: the
    // text from the next character up to and including the last line end the buffer holds (a CR
    // LF is never split), the buffer refilled first when it holds none. Empty when there is no
    // such line (at the end, a last line without a line end, a line longer than the buffer):
    // ReadLine then takes the next line. Valid until the next call on the reader; Consume says
    // how much of it was taken.
    std::string_view BufferedLines();
    // Moves past the first n characters of BufferedLines(), holding `lines` line ends.
    void Consume(size_t n, int64_t lines);
    // Skip blanks, tabs and line ends, then read a number: the characters up to the next blank,
    // tab or line end must form it (Val syntax, "." as decimal point: the whole-token rule of
    // numbers.h). False, with nothing
    // consumed beyond the skipped blanks, when they do not or at the end.
    bool ReadInt(int32_t& value);
    bool ReadReal(double& value);
    // Up to n characters of the current line (fewer at a line end or at the end); the line end
    // is not consumed. False only at the end of the text.
    bool ReadChars(int n, std::string& text);
    // The next character; a line end is read as one "\n". False at the end.
    bool ReadChar(char& c);
    // 1-based number of the line the next character belongs to.
    int64_t LineNumber() const;
    // The characters of the text read so far, line ends as the text has them; of a CR LF split
    // between two reads of a stream, the LF once the next read has passed it.
    int64_t Consumed() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class TTextWriter {
  public:
    TTextWriter();
    ~TTextWriter();  // an unfinished file is discarded
    // Open and Close leave the system's reason in errno when they return false.
    bool Open(const std::string& fileName);  // false when no file can be made beside it
    // Writes into a stream instead, for text wanted in memory (a record to be put in order
    // among others); Close writes out what is pending.
    void Open(TStream& stream);
    void Write(const std::string& text);
    void WriteLn(const std::string& text = "");       // text and the line break
    void SetLineBreak(const std::string& lineBreak);  // "\n" unless set (e.g. "\r\n")
    // Writes everything out and puts the file in place; false when that failed.
    bool Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qel
