/*
 * Execute fires OnShow and takes the backend's answer, or runs the dialog's own form when the
 * backend gives none. It calls Confirmed only on OK and fires OnClose in either case. The open
 * dialog clears its files first, and on confirmation falls back to FileName when nothing was
 * chosen.
 */
#include "platform/controls/dialogs.h"

#include "platform/backend/backend.h"

namespace qel {

bool TCommonDialog::Execute() {
    if (OnShow) OnShow(this);
    const auto answer = backend::Current().ExecuteDialog(*this);
    const bool ok = answer ? *answer : ExecuteForm();
    if (ok) Confirmed();
    if (OnClose) OnClose(this);
    return ok;
}

std::vector<std::pair<std::string, std::string>> TOpenDialog::FilterEntries() const {
    std::vector<std::string> parts;
    size_t start = 0;
    // Example: "a|b|c" splits into a, b and c, giving the entries (a, b) and (c, ""); an empty
    // Filter gives no entries.
    while (start <= Filter.size() && !Filter.empty()) {
        const size_t bar = Filter.find('|', start);
        parts.push_back(Filter.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < parts.size(); i += 2)
        entries.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string());
    return entries;
}

bool TOpenDialog::Execute() {
    FFiles.Clear();
    return TCommonDialog::Execute();
}

void TOpenDialog::Confirmed() {
    if (FFiles.GetCount() == 0 && !FileName.empty()) FFiles.Add(FileName);
}

}  // namespace qel
