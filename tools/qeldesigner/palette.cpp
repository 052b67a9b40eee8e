/*
 * Reads the palette's pages and classes from the registry and sorts each class either into the
 * placeable entries or, with a reason, into the failures. Classes, Filter and PageOf then only
 * read the entries.
 */
#include "tools/qeldesigner/palette.h"

#include <algorithm>

#include "platform/core/rtl.h"
#include "platform/graphics/resources.h"

namespace qeldesigner {

namespace {
// Why cls cannot be placed, or empty.
std::string unplaceableReason(qel::TComponentClass cls) {
    // A missing factory is checked first, so such a class is reported for that reason even when
    // its bitmap is missing too.
    if (!cls->Factory) return "the class cannot be created";
    if (!qel::PaletteBitmap(cls->Name)) return "no palette bitmap " + qel::UpperCase(cls->Name);
    return {};
}
}  // namespace

PaletteModel::PaletteModel() : PaletteModel(RegisterDesignPackages()) {}

PaletteModel::PaletteModel(const std::vector<PaletteProblem>& registrationProblems) {
    // Problems of palette classes are found again below, with the palette's own reasons.
    for (const PaletteProblem& p : registrationProblems)
        if (!qel::FindClass(p.name)) failures_.push_back(p);
    for (const std::string& page : qel::GetPalettePages()) {
        pages_.push_back(page);
        for (qel::TComponentClass cls : qel::GetPaletteClasses(page)) {
            const std::string reason = unplaceableReason(cls);
            if (reason.empty())
                entries_.push_back({page, cls});
            else
                failures_.push_back(
                    {cls->Name.empty() ? page + " (unnamed class)" : cls->Name, reason});
        }
    }
}

std::vector<qel::TComponentClass> PaletteModel::Classes(const std::string& page) const {
    std::vector<qel::TComponentClass> classes;
    for (const Entry& e : entries_)
        if (e.page == page) classes.push_back(e.cls);
    return classes;
}

std::vector<qel::TComponentClass> PaletteModel::Filter(const std::string& text) const {
    const std::string needle = qel::LowerCase(text);
    std::vector<qel::TComponentClass> classes;
    for (const Entry& e : entries_)
        if (qel::LowerCase(e.cls->Name).find(needle) != std::string::npos) classes.push_back(e.cls);
    return classes;
}

std::string PaletteModel::PageOf(qel::TComponentClass cls) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.cls == cls; });
    // A class is looked up among placeable entries only, so a failed class gives an empty page.
    return it == entries_.end() ? std::string() : it->page;
}

}  // namespace qeldesigner
