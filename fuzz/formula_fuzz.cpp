// Formula texts typed by users or read from files: parsing must never crash, never exceed the
// 20 parts, and whatever was read must print to a text that reads back to the same parts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chem/cform.h"

namespace {

bool sameParts(const qel::Cform::TMolForm& a, const qel::Cform::TMolForm& b) {
    if (a.GetNumAtoms() != b.GetNumAtoms()) return false;
    for (int32_t i = 1; i <= a.GetNumAtoms(); ++i)
        if (a.GetAtNum(i) != b.GetAtNum(i) || a.GetAtWgt(i) != b.GetAtWgt(i) ||
            a.GetAtCnt(i) != b.GetAtCnt(i))
            return false;
    return true;
}

bool allCounted(const qel::Cform::TMolForm& f) {
    for (int32_t i = 1; i <= f.GetNumAtoms(); ++i)
        if (f.GetAtCnt(i) == 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qel::Cform::TMolForm;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first control paints whatever was read; the second only reads.
    static TMolForm formula(nullptr);
    static TMolForm again(nullptr);
    again.SetVisible(false);

    formula.SetMolFormula(text);
    if (formula.GetNumAtoms() < 0 || formula.GetNumAtoms() > 20) std::abort();
    // Parts of count 0 (a bracket multiplied by 0) print as nothing, so they cannot come back.
    if (allCounted(formula)) {
        again.ScanMolFormula(formula.AsString(1));
        if (!sameParts(formula, again)) std::abort();
    }
    formula.ReadFromString(text);
    if (formula.GetNumAtoms() < 0 || formula.GetNumAtoms() > 20) std::abort();
    again.ReadFromString(formula.AsString(1));
    if (!sameParts(formula, again)) std::abort();
    return 0;
}
