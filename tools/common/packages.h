#pragma once
// What the tools share when they load forms: the packages' registration, and reading relative
// file names of a description from its own folder.

#include <filesystem>
#include <string>
#include <vector>

namespace qeltools {

// A package whose Register procedure failed, with the reason it gave.
struct PackageFailure {
    std::string package;
    std::string reason;
};

// Registers the components of both packages on the palette, once. Registering also makes sure
// both packages are linked in: a program that names none of their symbols would otherwise lack
// them, and their classes would be unknown.
const std::vector<PackageFailure>& RegisterPackages();

// Makes dir the working folder for the lifetime of the object, so that relative file names in a
// description (meter pictures, molfiles) are found beside it; the previous folder comes back
// however the work ends.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::filesystem::path& dir);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace qeltools
