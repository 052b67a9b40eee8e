#pragma once
// Where tests write the pictures and files they make: kept in the build tree for a look.

#include <string>

namespace qel::test {

inline std::string OutputPath(const std::string& name) {
    return std::string(QEL_TEST_OUTPUT_DIR) + "/" + name;
}

}  // namespace qel::test
