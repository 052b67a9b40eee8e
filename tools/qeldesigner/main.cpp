#include <iostream>
#include <string>
#include <vector>

#include "tools/qeldesigner/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qeldesigner::RunCommandLine(args, std::cout, std::cerr);
}
