#pragma once
// Where the gallery's own forms are: installed in <prefix>/share/qel/qelgallery/forms beside the
// program in <prefix>/bin, found from the program's location so that an install can be moved; a
// program run from the build tree, where nothing is installed yet, uses the checkout's forms.

#include <string>

namespace qelgallery {

// The forms folder for the program at programPath: the installed one when it exists, else the
// build tree's.
std::string ShippedFormsDir(const std::string& programPath);

// The path of the running program, empty when the system does not tell.
std::string RunningProgramPath();

}  // namespace qelgallery
