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

int64_t blankLinesAtStart(std::string_view text) {
    int64_t lines = 0;
    for (size_t p = 0; p < text.size(); ++lines) {
        const size_t e = qel::Crecords::LineEnd(text, p);
        if (!qel::Crecords::IsBlank(text.substr(p, e - p))) return lines;
        p = qel::Crecords::PastLineEnd(text, e);
    }
    return 0;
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
    const RecordFormat format = cutter_.GetFormat();
    stream_.Reset(piece_.text);
    reader_.Attach(stream_);
    lines_.Reset(piece_.text);
    while (!reader_.Eof()) {
        const int64_t first = reader_.LineNumber();
        PooledRecord record = pool_->Take();
        const bool ok = qel::Crecords::ReadRecord(record->tab, format, reader_, items_);
        const std::string why = ok ? std::string() : record->tab.GetReadError();
        if (qel::Crecords::IsLongLineError(why)) {
            longLine(out, linesBefore_ + lines_.LongLine(first, reader_.LineNumber(),
                                                         qel::Crecords::kMaxLineBytes));
            return;
        }
        const bool clearText = qel::Crecords::IsClearText(format);
        const std::string_view text =
            clearText || !ok ? lines_.Lines(first, reader_.LineNumber()) : std::string_view();
        // A clear-text record begins at its first line that is not blank, the marker's line
        // unless text stands before it.
        const int64_t line = linesBefore_ + first + (clearText ? blankLinesAtStart(text) : 0);
        if (ok) {
            record->index = ++index_;
            record->line = line;
            for (TPropRec& item : items_)
                if (!item.Name.empty()) record->data.emplace_back(item.Name, item.Value);
            out.push_back({std::move(record), {}});
        } else {
            if (reader_.Eof() && qel::Crecords::IsNoRecord(format, text)) break;
            refuse(out, ++index_, line, qel::Crecords::NameIn(format, text),
                   why.empty() ? "cannot be read" : why);
        }
        if (format == RecordFormat::Mol) break;
    }
    linesBefore_ += reader_.LineNumber() - 1;
    reader_.Close();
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
