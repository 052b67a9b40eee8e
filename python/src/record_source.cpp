#include "python/src/record_source.h"

#include <stdexcept>

namespace qelpy {

using qel::Crecords::Piece;
using qel::Cstruct::TPropRec;

RecordFormat ParseFormat(const std::string& text) {
    RecordFormat format = RecordFormat::Detect;
    if (!qel::Crecords::ParseFormat(text, format))
        throw std::invalid_argument("unknown format '" + text +
                                    "' (auto, mol, sd, contab or ctabg)");
    return format;
}

namespace {

constexpr size_t kPooledRecords = 256;  // about the records of two pieces

int64_t lineEndsIn(std::string_view text) {
    int64_t ends = 0;
    for (size_t p = qel::Crecords::LineEnd(text, 0); p < text.size();
         p = qel::Crecords::LineEnd(text, qel::Crecords::PastLineEnd(text, p)))
        ++ends;
    return ends;
}

// Lines before a clear-text record's marker line when only blank lines stand before it: the
// record begins at its marker's line, or at its first line when text stands before the marker.
int64_t blankLinesBefore(RecordFormat format, std::string_view text) {
    const size_t marker = text.find(qel::Crecords::MarkerOf(format));
    if (marker == std::string_view::npos) return 0;
    const size_t lineEnd = text.substr(0, marker).find_last_of("\r\n");
    const std::string_view before =
        text.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd + 1);
    return qel::Crecords::IsBlank(before) ? lineEndsIn(before) : 0;
}

}  // namespace

void ReturnToPool::operator()(ParsedRecord* record) const { pool->give(record); }

PooledRecord RecordPool::Take() {
    std::unique_ptr<ParsedRecord> record;
    {
        std::lock_guard lock(m_);
        if (!free_.empty()) {
            record = std::move(free_.back());
            free_.pop_back();
        }
    }
    if (record)
        record->data.clear();
    else
        record = std::make_unique<ParsedRecord>();
    return PooledRecord(record.release(), ReturnToPool{shared_from_this()});
}

void RecordPool::give(ParsedRecord* record) {
    std::unique_ptr<ParsedRecord> owned(record);
    std::lock_guard lock(m_);
    if (free_.size() < kPooledRecords) free_.push_back(std::move(owned));
}

std::vector<Outcome> RecordSource::Feed(std::string_view bytes) {
    std::vector<Outcome> out;
    if (ended_) return out;
    cutter_.Feed(bytes);
    takePieces(out);
    return out;
}

std::vector<Outcome> RecordSource::Finish() {
    std::vector<Outcome> out;
    cutter_.End();
    takePieces(out);
    return out;
}

void RecordSource::takePieces(std::vector<Outcome>& out) {
    while (!ended_ && cutter_.Next(piece_)) {
        switch (piece_.kind) {
            case Piece::Records:
                out.reserve(out.size() + piece_.ends.size());
                format_ = cutter_.GetFormat();
                if (qel::Crecords::IsClearText(format_))
                    readEachRecord(out);
                else
                    readRecords(out);
                break;
            case Piece::Oversized:
                refuse(out, ++index_, linesBefore_ + 1,
                       qel::Crecords::NameIn(cutter_.GetFormat(), piece_.text),
                       "more than " + std::to_string(qel::Crecords::kMaxRecordBytes >> 20) +
                           " MiB of text");
                linesBefore_ += piece_.lines;
                break;
            case Piece::LongLine:
                longLine(out, linesBefore_ + piece_.lines + 1);
                break;
            case Piece::ReadError:
                refuse(out, index_ + 1, linesBefore_ + 1, {}, piece_.text);
                ended_ = true;
                break;
        }
    }
}

void RecordSource::readRecords(std::vector<Outcome>& out) {
    stream_.Reset(piece_.text);
    reader_.Attach(stream_);
    lines_.Reset(piece_.text);
    while (!reader_.Eof()) {
        const int64_t first = reader_.LineNumber();
        if (!readRecord(out, first, [&] { return lines_.Lines(first, reader_.LineNumber()); }))
            return;
        if (format_ == RecordFormat::Mol) break;
    }
    linesBefore_ += reader_.LineNumber() - 1;
    reader_.Close();
}

// Each clear-text record on its own, from its marker to the next: a record the reader stops
// in the middle of does not take the next one with it.
void RecordSource::readEachRecord(std::vector<Outcome>& out) {
    const std::string_view all(piece_.text);
    size_t begin = 0;
    for (const size_t end : piece_.ends) {
        const std::string_view text = all.substr(begin, end - begin);
        stream_.Reset(text);
        reader_.Attach(stream_);
        lines_.Reset(text);
        if (!readRecord(out, 1, [text] { return text; })) return;
        linesBefore_ += lineEndsIn(text);
        begin = end;
    }
    reader_.Close();
}

template <typename TextOf>
bool RecordSource::readRecord(std::vector<Outcome>& out, int64_t first, TextOf textOf) {
    PooledRecord record = pool_->Take();
    const bool ok = qel::Crecords::ReadRecord(record->tab, format_, reader_, items_);
    const std::string why = ok ? std::string() : record->tab.GetReadError();
    if (qel::Crecords::IsLongLineError(why)) {
        longLine(out, linesBefore_ + lines_.LongLine(first, reader_.LineNumber(),
                                                     qel::Crecords::kMaxLineBytes));
        return false;
    }
    const bool clearText = qel::Crecords::IsClearText(format_);
    const std::string_view text = clearText || !ok ? textOf() : std::string_view();
    const int64_t line = linesBefore_ + first + (clearText ? blankLinesBefore(format_, text) : 0);
    if (ok) {
        record->index = ++index_;
        record->line = line;
        for (TPropRec& item : items_)
            if (!item.Name.empty()) record->data.emplace_back(item.Name, item.Value);
        out.push_back({std::move(record), {}});
    } else if (!((reader_.Eof() || clearText) && qel::Crecords::IsNoRecord(format_, text))) {
        refuse(out, ++index_, line, qel::Crecords::NameIn(format_, text),
               why.empty() ? "cannot be read" : why);
    }
    return true;
}

void RecordSource::refuse(std::vector<Outcome>& out, int64_t index, int64_t line,
                          std::string_view name, std::string reason) {
    Outcome o;
    o.refusal = Refusal{index, line, std::string(name), std::move(reason)};
    out.push_back(std::move(o));
}

void RecordSource::longLine(std::vector<Outcome>& out, int64_t line) {
    refuse(out, index_ + 1, line, {},
           "a line longer than " + std::to_string(qel::Crecords::kMaxLineBytes >> 20) +
               " MiB; not a structure file, the rest is skipped");
    ended_ = true;
    reader_.Close();
}

}  // namespace qelpy
