/*
 * Registers the component units of the packages once, collecting the units whose Register threw,
 * and switches the process's working folder for a scope. registerAll calls each unit in the listed
 * order and catches std::exception per unit, so one failing unit leaves the later ones registered.
 * RegisterPackages keeps that result in a function-local static: the first call does the work,
 * later calls return the same list. WorkingFolder saves current_path on construction and restores
 * it in its destructor.
 */
#include "tools/common/packages.h"

#include <functional>
#include <utility>

#include "chem/cform.h"
#include "chem/chemgrph.h"
#include "chem/cstruct.h"
#include "gui/colsel.h"
#include "gui/gradfl.h"
#include "gui/mtproped.h"
#include "gui/ntabed.h"
#include "gui/numio.h"
#include "gui/numlab.h"
#include "gui/progbar.h"
#include "gui/rasterlab.h"
#include "gui/replist.h"
#include "gui/thumbnails.h"

namespace qeltools {

namespace {

std::vector<PackageFailure> registerAll() {
    const std::vector<std::pair<const char*, std::function<void()>>> units = {
        {"Cform", qel::Cform::Register},           {"Cstruct", qel::Cstruct::Register},
        {"Chemgrph", qel::Chemgrph::Register},     {"Mtproped", qel::Mtproped::Register},
        {"Numio", qel::Numio::Register},           {"Numlab", qel::Numlab::Register},
        {"Ntabed", qel::Ntabed::Register},         {"Progbar", qel::Progbar::Register},
        {"Gradfl", qel::Gradfl::Register},         {"Rasterlab", qel::Rasterlab::Register},
        {"Thumbnails", qel::Thumbnails::Register}, {"Colsel", qel::Colsel::Register},
        {"Replist", qel::Replist::Register}};
    std::vector<PackageFailure> failures;
    for (const auto& [name, reg] : units) {
        try {
            reg();
        } catch (const std::exception& e) {
            failures.push_back({name, e.what()});
        }
    }
    return failures;
}

}  // namespace

const std::vector<PackageFailure>& RegisterPackages() {
    // A function-local static is initialised once even with concurrent first calls, so Register
    // runs once per unit.
    static const std::vector<PackageFailure> failures = registerAll();
    return failures;
}

WorkingFolder::WorkingFolder(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
    // An empty dir keeps the current folder; the destructor still restores the saved one.
    if (!dir.empty()) std::filesystem::current_path(dir);
}

WorkingFolder::~WorkingFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if the previous folder can no
    // longer be entered.
    std::filesystem::current_path(previous_, ec);
}

}  // namespace qeltools
