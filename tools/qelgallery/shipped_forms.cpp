/*
 * Locates the gallery's forms: the installed folder beside the running program when it exists,
 * else the build-time folder.
 */
#include "tools/qelgallery/shipped_forms.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace qelgallery {

std::string ShippedFormsDir(const std::string& programPath) {
    if (!programPath.empty()) {
        const fs::path installed =
            fs::path(programPath).parent_path() / QEL_GALLERY_INSTALLED_FORMS_FROM_BIN;
        std::error_code ec;
        if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
    }
    return QEL_GALLERY_FORMS_DIR;
}

std::string RunningProgramPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // A failed read yields an empty path, which ShippedFormsDir answers with the build-time
    // folder.
    return ec ? std::string() : self.string();
}

}  // namespace qelgallery
