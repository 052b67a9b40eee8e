/*
 * Finds modules beside the shared object that holds this code and loads them with the dynamic
 * linker, calling a named entry function to get each module's table.
 */
#include "platform/core/modules.h"

#include <dlfcn.h>

#include <filesystem>

namespace qel::modules {

std::string PathOf(const std::string& fileName) {
    Dl_info self{};
    // dladdr on PathOf's own address names the shared object this code was loaded from; if that
    // fails, fileName is returned unchanged.
    if (!dladdr(reinterpret_cast<void*>(&PathOf), &self) || !self.dli_fname) return fileName;
    const std::filesystem::path library(self.dli_fname);
    return (library.parent_path() / QEL_MODULE_FOLDER / fileName).string();
}

const void* Open(const std::string& path, const char* entryName, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = const void* (*)();
    const auto entry = handle ? reinterpret_cast<Entry>(dlsym(handle, entryName)) : nullptr;
    if (!entry) {
        const char* reason = dlerror();
        error = reason ? reason : path + ": cannot be loaded";
        return nullptr;
    }
    return entry();
}

}  // namespace qel::modules
