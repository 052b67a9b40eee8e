#pragma once
// Parts of the platform that need large outside libraries (Xlib, libpng) are modules of their
// own, loaded the first time a program uses them: a program that never opens a window or reads a
// PNG file does not pay for loading those libraries at start-up. The modules lie in the folder
// QEL_MODULE_FOLDER beside the platform library, in the build tree as installed, and stay
// loaded: objects they made may live until the process ends.

#include <string>

namespace qel::modules {

// The path of the module fileName: in the modules' folder beside the platform library.
std::string PathOf(const std::string& fileName);

// Loads the module at path and returns what its entry function (no arguments) returns: the
// module's table of calls. nullptr, and the reason in error, when it cannot.
const void* Open(const std::string& path, const char* entryName, std::string& error);

}  // namespace qel::modules
