#pragma once
// The syntax tree of a form description, built before anything is created so that a malformed
// description fails without side effects.

#include <string>
#include <vector>

namespace qel::formfile {

struct Value {
    enum Kind { Integer, Float, String, Ident, Set, List };
    Kind kind = Integer;
    std::string text;                // number text, string contents or (dotted) identifier
    std::vector<std::string> items;  // set members or list strings
    int line = 0;
};

struct Property {
    std::string path;
    Value value;
    int line = 0;
};

struct Object {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<Property> properties;
    std::vector<Object> children;
};

// Raises EFormFileError with the line of the first syntax error.
Object parse(const std::string& text);

}  // namespace qel::formfile
