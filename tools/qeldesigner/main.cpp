/*
 * Passes the arguments after the program name and the standard streams to RunDesigner; its result
 * is the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/qeldesigner/designer_run_window.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qeldesigner::RunDesigner(args, std::cout, std::cerr);
}
