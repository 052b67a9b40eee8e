// Formula texts in the standard notation, typed by users: reading must never crash, and whatever
// was read must print in Hill order to a text that reads back to the same formula and charge.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chem/notation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qel::Notation;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TParsedFormula f = ParseFormula(text);
    if (!f.Ok) {
        if (f.ErrorPos < 1 || f.ErrorPos > text.size() + 1 || f.Error.empty()) std::abort();
        return 0;
    }
    if (f.Formula.NumAtoms < 1 || f.Formula.NumAtoms > 20) std::abort();
    const std::string hill = HillText(f.Formula, f.Charge);
    const TParsedFormula back = ParseFormula(hill);
    if (!back.Ok || back.Charge != f.Charge || HillText(back.Formula, back.Charge) != hill)
        std::abort();
    if (ExactMass(f.Formula) <= 0.0) std::abort();
    return 0;
}
