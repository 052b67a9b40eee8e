#pragma once
// Relative file names held by a form's components (the meter's pictures) are relative to the
// folder of the form's file. When the form is saved into another folder they are rewritten to
// name the same files from there, so the saved form shows what the designer shows.

#include <string>

#include "platform/controls/forms.h"

namespace qeldesigner {

// A relative name that names the file at from/name when read in folder to.
std::string RebasedFileName(const std::string& name, const std::string& from,
                            const std::string& to);

// Rewrites the relative file names of the form and its components (properties edited by a file
// name editor) from folder from to folder to; returns how many changed.
int RebaseFileNames(qel::TForm& form, const std::string& from, const std::string& to);

}  // namespace qeldesigner
