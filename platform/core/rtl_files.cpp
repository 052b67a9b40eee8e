/*
 * Path helpers; both '/' and '\\' end the directory part.
 */
#include <sys/stat.h>

#include "platform/core/rtl.h"

namespace qel {

namespace {
size_t nameStart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}
}  // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    // True only for a path that stat can read and that is not a directory.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ExtractFileName(const std::string& path) { return path.substr(nameStart(path)); }

std::string ExtractFileExt(const std::string& path) {
    const size_t dot = path.rfind('.');
    // The extension keeps its dot and must lie in the name, so "a.b/c" has none and "x.tar.gz"
    // gives ".gz".
    return dot == std::string::npos || dot < nameStart(path) ? std::string() : path.substr(dot);
}

}  // namespace qel
