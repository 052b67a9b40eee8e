/*
 * Counts skipped records per reason and turns the notes of each batch into stderr text. BatchNotes
 * keeps a batch's warnings, and at most kShownRefusals of its refusals in full, counting the
 * others per reason. RefusalLog::Take then writes a batch's notes with their lines counted from
 * the batch's first line in the file, showing refusals until the run has shown kShownRefusals
 * (none when quiet). It adds every refusal it does not show to unshown counts, which Summary
 * reports and clears once per file.
 */
#include "tools/qelchem/refusals.h"

namespace qelchem {

namespace {

constexpr size_t kReasonKinds = 32;
constexpr const char* kOtherReasons = "other reasons";

}  // namespace

void ReasonCounts::Add(const std::string& reason, int64_t n) {
    // A reason already held keeps its own count; once 32 kinds are held, every new reason is added
    // under "other reasons".
    const bool known = counts_.size() < kReasonKinds || counts_.count(reason);
    counts_[known ? reason : kOtherReasons] += n;
    total_ += n;
}

void ReasonCounts::AddAll(const ReasonCounts& other) {
    for (const auto& [reason, n] : other.counts_) Add(reason, n);
}

std::string ReasonCounts::Text() const {
    std::string text;
    // The map is ordered, so reasons are listed alphabetically, e.g. "3 atom count out of range; 1
    // cannot be read".
    for (const auto& [reason, n] : counts_)
        text += (text.empty() ? "" : "; ") + std::to_string(n) + " " + reason;
    return text;
}

void ReasonCounts::Clear() {
    counts_.clear();
    total_ = 0;
}

std::string LineMessage::Text(int64_t firstLine) const {
    return line == 0 ? before : before + std::to_string(firstLine + line - 1) + after;
}

void BatchNotes::Warn(LineMessage message) { notes_.push_back({std::move(message), {}, false}); }

void BatchNotes::Refuse(LineMessage message, const std::string& reason) {
    // A batch keeps no more full refusals than a whole run can show; the rest are only counted.
    if (fullRefusals_ == kShownRefusals) {
        counted_.Add(reason);
        return;
    }
    ++fullRefusals_;
    notes_.push_back({std::move(message), reason, true});
}

void BatchNotes::Clear() {
    notes_.clear();
    fullRefusals_ = 0;
    counted_.Clear();
}

std::string RefusalLog::Take(const BatchNotes& batch, int64_t firstLine) {
    std::string shown;
    for (const BatchNotes::Note& note : batch.notes_) {
        // Warnings are always shown; a refusal is shown only while the run's total is under
        // kShownRefusals, and never when quiet.
        if (note.refusal && (quiet_ || shown_ == kShownRefusals)) {
            unshown_.Add(note.reason);
            continue;
        }
        // The bool adds 1 for a shown refusal and 0 for a warning.
        shown_ += note.refusal;
        shown += "qelchem: " + note.message.Text(firstLine) + "\n";
    }
    // Refusals the batch only counted were never shown, so they join the file's unshown counts.
    unshown_.AddAll(batch.counted_);
    return shown;
}

std::string RefusalLog::Summary(const std::string& file) {
    if (unshown_.Total() == 0) return {};
    const std::string summary = file + ": " + std::to_string(unshown_.Total()) +
                                (quiet_ ? "" : " more") + " records skipped (" + unshown_.Text() +
                                ")";
    unshown_.Clear();
    return summary;
}

}  // namespace qelchem
