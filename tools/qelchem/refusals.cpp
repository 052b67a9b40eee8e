#include "tools/qelchem/refusals.h"

namespace qelchem {

namespace {

constexpr size_t kReasonKinds = 32;
constexpr const char* kOtherReasons = "other reasons";

}  // namespace

void ReasonCounts::Add(const std::string& reason, int64_t n) {
    const bool known = counts_.size() < kReasonKinds || counts_.count(reason);
    counts_[known ? reason : kOtherReasons] += n;
    total_ += n;
}

void ReasonCounts::AddAll(const ReasonCounts& other) {
    for (const auto& [reason, n] : other.counts_) Add(reason, n);
}

std::string ReasonCounts::Text() const {
    std::string text;
    for (const auto& [reason, n] : counts_)
        text += (text.empty() ? "" : "; ") + std::to_string(n) + " " + reason;
    return text;
}

void ReasonCounts::Clear() {
    counts_.clear();
    total_ = 0;
}

void Refusals::Add(std::string message, const std::string& reason) {
    if (full_.size() < kShownRefusals)
        full_.emplace_back(std::move(message), reason);
    else
        counted_.Add(reason);
}

void Refusals::Clear() {
    full_.clear();
    counted_.Clear();
}

std::string RefusalLog::Take(const Refusals& batch) {
    std::string shown;
    for (const auto& [message, reason] : batch.full_) {
        if (quiet_ || shown_ == kShownRefusals) {
            unshown_.Add(reason);
            continue;
        }
        ++shown_;
        shown += "qelchem: " + message + "\n";
    }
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
