/*
 * Builds the designer's palette once and reports what it cannot offer. registerAll collects the
 * failures of RegisterPackages, registers the standard controls, then checks every class on every
 * palette page, reporting a missing Factory or a missing Parent(). RegisterDesignPackages caches
 * that list, and CreatableClasses applies the same two tests to list the usable classes.
 */
#include "tools/qeldesigner/design_packages.h"

#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/grids.h"
#include "platform/controls/stdctrls.h"
#include "tools/common/packages.h"

namespace qeldesigner {

namespace {

void registerStandardControls() {
    using namespace qel;
    RegisterComponents(kStandardPage,
                       {ClassOf<TLabel>(), ClassOf<TEdit>(), ClassOf<TMemo>(), ClassOf<TButton>(),
                        ClassOf<TCheckBox>(), ClassOf<TComboBox>(), ClassOf<TSpeedButton>(),
                        ClassOf<TStringGrid>(), ClassOf<TDrawGrid>(), ClassOf<TDateTimePicker>()});
}

std::vector<PaletteProblem> registerAll() {
    std::vector<PaletteProblem> problems;
    for (const qeltools::PackageFailure& f : qeltools::RegisterPackages())
        problems.push_back({f.package, f.reason});
    registerStandardControls();
    for (const std::string& page : qel::GetPalettePages())
        for (qel::TComponentClass cls : qel::GetPaletteClasses(page))
            if (!cls->Factory)
                problems.push_back({cls->Name, "the class cannot be created"});
            else if (!cls->Parent())
                problems.push_back({cls->Name, "the class publishes no properties"});
    return problems;
}

}  // namespace

const std::vector<PaletteProblem>& RegisterDesignPackages() {
    // A function-local static, so registerAll runs on the first call only, and every later call
    // returns the same list.
    static const std::vector<PaletteProblem> problems = registerAll();
    return problems;
}

std::vector<qel::TComponentClass> CreatableClasses() {
    RegisterDesignPackages();
    std::vector<qel::TComponentClass> classes;
    for (const std::string& page : qel::GetPalettePages())
        for (qel::TComponentClass cls : qel::GetPaletteClasses(page))
            if (cls->Factory && cls->Parent()) classes.push_back(cls);
    return classes;
}

}  // namespace qeldesigner
