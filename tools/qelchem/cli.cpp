/*
 * Sorts a subcommand's arguments into named options and operands, and turns option text into
 * numbers, throwing UsageError on anything it cannot take. Args reads argv once, in order. An
 * argument after "--", or one that does not start with '-', becomes an operand. Any other argument
 * is split at '=' and looked up in valued and flags, then stored as a name and value pair. Because
 * the pairs keep their order, Value can let the last one win.
 */
#include "tools/qelchem/cli.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "qel/version.h"

namespace qelchem {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Args::Args(const std::vector<std::string>& argv, const std::vector<std::string>& flags,
           const std::vector<std::string>& valued) {
    bool optionsEnded = false;
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        // A lone "-" is shorter than two characters, so it stays an operand.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            operands_.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Only a bare -o is renamed; "-o=x" splits to the name -o and is looked up as it stands.
        std::string name = a == "-o" ? "--output" : a;
        std::string value;
        const size_t eq = name.find('=');
        const bool inlineValue = eq != std::string::npos;
        if (inlineValue) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (listed(valued, name)) {
            if (!inlineValue) {
                if (i + 1 >= argv.size()) throw UsageError{name + " needs a value"};
                value = argv[++i];
            }
        } else if (!listed(flags, name) || inlineValue) {
            throw UsageError{"unknown option " + a};
        }
        // Flags are stored with an empty value, so Has finds them and Value returns "".
        options_.emplace_back(name, value);
    }
}

bool Args::Has(const std::string& name) const {
    return std::any_of(options_.begin(), options_.end(),
                       [&](const auto& o) { return o.first == name; });
}

std::optional<std::string> Args::Value(const std::string& name) const {
    // The last occurrence wins, as usual for command lines.
    for (auto it = options_.rbegin(); it != options_.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

std::string VersionLine() { return std::string("qelchem ") + QEL_VERSION_STRING; }

int64_t ParseInteger(const std::string& text, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // errno is cleared first because strtoll sets it only on overflow; "12x" leaves end on 'x' and
    // fails.
    if (text.empty() || *end != '\0' || errno == ERANGE)
        throw UsageError{what + ": not a whole number: " + text};
    return v;
}

double ParseNumber(const std::string& text, const std::string& what) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan"; isfinite turns them away.
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        throw UsageError{what + ": not a number: " + text};
    return v;
}

void Warn(const std::string& message) { std::fprintf(stderr, "qelchem: %s\n", message.c_str()); }

}  // namespace qelchem
