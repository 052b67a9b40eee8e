#pragma once
// Asks before unsaved changes would be lost (New, Open, Exit): save them, discard them, or
// stay.

#include <string>

namespace qeldesigner {

enum class SaveAnswer { Save, Discard, Cancel };

// Shows the question modally; closing it any other way counts as Cancel.
SaveAnswer AskToSaveChanges(const std::string& formName);

}  // namespace qeldesigner
