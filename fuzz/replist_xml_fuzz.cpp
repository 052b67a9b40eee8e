// The report-list XML reader on arbitrary input: nothing may crash or hang; a malformed input is
// refused with EQELRepListError, and a list that was read writes a document that reads back to
// the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/replist.h"
#include "platform/core/streams.h"

namespace {

using qel::Replist::EQELRepListError;
using qel::Replist::TReportListView;

std::string written(TReportListView& list) {
    qel::TStringStream s;
    list.WriteToXMLStream(s, true, "fuzz");
    return s.GetDataString();
}

void readOnce(const std::string& text, const std::string& id) {
    TReportListView list(nullptr);
    try {
        list.ReadFromXMLString(text, id);
    } catch (const EQELRepListError&) {
        return;
    }
    if (list.GetNrOfColumns() < 1 || list.GetNrOfRows() < 0) std::abort();
    const std::string once = written(list);
    TReportListView copy(nullptr);
    copy.ReadFromXMLString(once, "fuzz");
    if (written(copy) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readOnce(text, "");
    readOnce(text, "a");
    return 0;
}
