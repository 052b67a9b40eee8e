#include "python/src/record_source.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/core/streams.h"
#include "platform/core/textfile.h"

namespace qelpy {

using qel::Cstruct::NumPropRecs;
using qel::Cstruct::TCTab;
using qel::Cstruct::TPropRec;

namespace {

constexpr int kDetectLines = 400;

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool isRecordEnd(std::string_view line) { return trimmed(line) == "$$$$"; }

const char* markerOf(Format format) { return format == Format::Ctabg ? "/CTABG" : "/CONTAB"; }

bool clearText(Format format) { return format == Format::Contab || format == Format::Ctabg; }

std::string_view firstLineOf(std::string_view text) {
    return trimmed(text.substr(0, text.find('\n')));
}

// The name of a record as the file has it: the first line, or in a clear-text record the line
// after the marker's.
std::string nameIn(Format format, std::string_view text) {
    if (!clearText(format)) return std::string(firstLineOf(text));
    const size_t marker = text.find(markerOf(format));
    const size_t end = marker == std::string_view::npos ? marker : text.find('\n', marker);
    return end == std::string_view::npos ? std::string()
                                         : std::string(firstLineOf(text.substr(end + 1)));
}

// The format from the first lines: a clear-text marker, an SD record end or data header, else a
// molfile.
Format detectIn(std::string_view text) {
    size_t pos = 0;
    for (int i = 0; i < kDetectLines && pos < text.size(); ++i) {
        const size_t nl = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, nl - pos);
        if (line.find("/CTABG") != std::string_view::npos) return Format::Ctabg;
        if (line.find("/CONTAB") != std::string_view::npos) return Format::Contab;
        if (isRecordEnd(line) || line.substr(0, 2) == "> ") return Format::Sd;
        pos = nl + 1;
    }
    return Format::Mol;
}

}  // namespace

RecordSource::RecordSource(Format format)
    : format_(format),
      stream_(std::make_unique<qel::TViewStream>()),
      reader_(std::make_unique<qel::TTextReader>()) {}

RecordSource::~RecordSource() = default;

// One reader and stream for all records: a reader's read-ahead buffer is large.
bool RecordSource::readStructure(TCTab& tab, std::string_view text, TPropRec* items) {
    stream_->Reset(text);
    reader_->Attach(*stream_);
    qel::TTextReader& reader = *reader_;
    switch (format_) {
        case Format::Sd:
            return tab.ReadFromMDLSDFile(reader, items);
        case Format::Contab:
            return tab.ReadFromClearTextFile(reader);
        case Format::Ctabg:
            return tab.ReadFromClearTextFileCTABG(reader);
        default:
            return tab.ReadFromMDLMolFile(reader);
    }
}

Format ParseFormat(const std::string& text) {
    if (text == "auto") return Format::Detect;
    if (text == "mol") return Format::Mol;
    if (text == "sd" || text == "sdf") return Format::Sd;
    if (text == "contab") return Format::Contab;
    if (text == "ctabg") return Format::Ctabg;
    throw std::invalid_argument("unknown format '" + text + "' (auto, mol, sd, contab or ctabg)");
}

std::vector<Outcome> RecordSource::Feed(std::string_view bytes) {
    std::vector<Outcome> out;
    pending_.append(bytes);
    takeLines(false, out);
    return out;
}

std::vector<Outcome> RecordSource::Finish() {
    std::vector<Outcome> out;
    takeLines(true, out);
    if (!ended_ && (oversized_ || (!blank(record()) && (markerSeen_ || !clearText(format_)))))
        finishRecord(out);
    return out;
}

std::string_view RecordSource::record() const {
    return std::string_view(pending_).substr(start_, taken_ - start_);
}

void RecordSource::takeLines(bool atEnd, std::vector<Outcome>& out) {
    if (format_ == Format::Detect) {
        // The format is told from the first lines, so they are held until they are all here.
        const auto lines = std::count(pending_.begin(), pending_.end(), '\n');
        if (lines < kDetectLines && !atEnd && pending_.size() < kMaxRecordBytes) return;
        format_ = detectIn(pending_);
    }
    for (size_t nl; !ended_ && (nl = pending_.find('\n', taken_)) != std::string::npos;)
        takeLine(taken_, nl, nl + 1, out);
    if (!ended_ && pending_.size() - taken_ > kMaxLineBytes) {
        Outcome o;
        o.refusal.index = index_ + 1;
        o.refusal.line = lineNumber_ + 1;
        o.refusal.reason = "a line longer than " + std::to_string(kMaxLineBytes >> 20) +
                           " MiB; not a structure file, the rest is skipped";
        out.push_back(std::move(o));
        ended_ = true;
    }
    if (!ended_ && atEnd && taken_ < pending_.size())
        takeLine(taken_, pending_.size(), pending_.size(), out);
    if (ended_) {
        pending_.clear();
        start_ = taken_ = 0;
        return;
    }
    // Only the record being collected stays.
    pending_.erase(0, start_);
    taken_ -= start_;
    start_ = 0;
}

// Clear-text records start at their marker, SD records end at "$$$$", a molfile ends at
// "M  END". A record beyond kMaxRecordBytes is not held but passed over to its end. The line is
// pending_[begin, end); next is where the line after it begins.
void RecordSource::takeLine(size_t begin, size_t end, size_t next, std::vector<Outcome>& out) {
    const std::string_view line = std::string_view(pending_).substr(begin, end - begin);
    ++lineNumber_;
    if (clearText(format_) && line.find(markerOf(format_)) != std::string_view::npos) {
        if (markerSeen_)
            finishRecord(out);
        else if (blank(record()))
            start_ = begin;
        markerSeen_ = true;
    }
    if (start_ == taken_ && !oversized_) firstLine_ = lineNumber_;
    if (!oversized_ && next - start_ >= kMaxRecordBytes) {
        oversized_ = true;
        oversizedName_ = nameIn(format_, record());
    }
    taken_ = next;
    if (oversized_) start_ = taken_;  // its lines are not kept
    if (format_ == Format::Sd && isRecordEnd(line)) finishRecord(out);
    if (format_ == Format::Mol && line.substr(0, 6) == "M  END") {
        finishRecord(out);
        ended_ = true;
    }
}

void RecordSource::finishRecord(std::vector<Outcome>& out) {
    const std::string_view text = record();
    start_ = taken_;
    if (!oversized_ && format_ == Format::Sd && blank(text)) return;
    Outcome o;
    o.refusal.index = ++index_;
    o.refusal.line = firstLine_;
    if (oversized_) {
        o.refusal.name = oversizedName_;
        o.refusal.reason = "more than " + std::to_string(kMaxRecordBytes >> 20) + " MiB of text";
    } else {
        auto tab = std::make_unique<TCTab>(nullptr);
        TPropRec items[NumPropRecs] = {};
        if (readStructure(*tab, text, items)) {
            o.record = std::make_unique<ParsedRecord>();
            o.record->index = index_;
            o.record->line = firstLine_;
            o.record->tab = std::move(tab);
            for (const TPropRec& item : items)
                if (!item.Name.empty()) o.record->data.emplace_back(item.Name, item.Value);
        } else {
            o.refusal.name = nameIn(format_, text);
            o.refusal.reason = tab->GetReadError().empty() ? "cannot be read" : tab->GetReadError();
        }
    }
    out.push_back(std::move(o));
    oversized_ = false;
}

}  // namespace qelpy
