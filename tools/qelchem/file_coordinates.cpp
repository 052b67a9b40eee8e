#include "tools/qelchem/file_coordinates.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qelchem {

namespace {

using Point = std::array<double, 3>;

struct FileAtom {
    std::string symbol;
    Point xyz{};
};

// Splits a record text into lines, without their line ends.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t p = 0; p < text.size();) {
        const size_t end = std::min(text.find('\n', p), text.size());
        lines.emplace_back(text.data() + p, end - p);
        p = end + 1;
    }
    return lines;
}

double fieldValue(std::string_view field) {
    const std::string text(field);
    return std::strtod(text.c_str(), nullptr);
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The atom count of a V2000 counts line: columns 1-3 of a molfile, the first field of an SD
// record, as the readers take them.
size_t atomsCounted(std::string_view countsLine, Format format) {
    std::istringstream fields{
        std::string(format == Format::Mol ? countsLine.substr(0, 3) : countsLine)};
    size_t n = 0;
    return fields >> n ? n : 0;
}

// V2000 atom lines follow the three header lines and the counts line: a molfile holds x, y and
// z in columns 1-30 and the symbol in 32-34, an SD record the same as blank-separated fields.
bool v2000Atoms(const std::vector<std::string_view>& lines, Format format,
                std::vector<FileAtom>& atoms) {
    const size_t n = atomsCounted(lines[3], format);
    if (lines.size() < 4 + n) return false;
    atoms.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view line = lines[4 + i];
        FileAtom& a = atoms[i];
        if (format == Format::Mol) {
            for (size_t axis = 0; axis < 3; ++axis)
                a.xyz[axis] = line.size() > axis * 10 ? fieldValue(line.substr(axis * 10, 10)) : 0;
            a.symbol = line.size() > 31 ? trimmed(line.substr(31, 3)) : "";
        } else {
            std::istringstream fields{std::string(line)};
            if (!(fields >> a.xyz[0] >> a.xyz[1] >> a.xyz[2] >> a.symbol)) return false;
        }
    }
    return true;
}

// V3000 atom entries, "M  V30 index type x y z ...", between "BEGIN ATOM" and "END ATOM"; an
// entry whose line ends in '-' goes on in the next line.
bool v3000Atoms(const std::vector<std::string_view>& lines, std::vector<FileAtom>& atoms) {
    constexpr std::string_view kPrefix = "M  V30 ";
    atoms.clear();
    bool inAtoms = false;
    std::string entry;
    for (const std::string_view line : lines) {
        if (!line.starts_with(kPrefix)) continue;
        entry.append(line.substr(kPrefix.size()));
        if (entry.ends_with('-')) {
            entry.pop_back();
            continue;
        }
        const std::string text = trimmed(entry);
        entry.clear();
        if (text == "BEGIN ATOM" || text == "END ATOM") {
            inAtoms = text == "BEGIN ATOM";
            if (!inAtoms) return true;
            continue;
        }
        if (!inAtoms) continue;
        std::istringstream fields{text};
        std::string index;
        FileAtom& a = atoms.emplace_back();
        if (!(fields >> index >> a.symbol >> a.xyz[0] >> a.xyz[1] >> a.xyz[2])) return false;
    }
    return false;
}

// The table's atoms follow the file's in order, but for hydrogens folded into their neighbours'
// counts, which have no atom of the table. Isotope hydrogens (D, T) are never folded.
bool matchAtoms(const Record& r, const std::vector<FileAtom>& atoms, std::vector<Point>& points) {
    const size_t n = static_cast<size_t>(r.tab.GetNAtoms());
    if (atoms.size() != n + static_cast<size_t>(r.extras.foldedH)) return false;
    points.resize(n);
    size_t atom = 0;
    for (const FileAtom& a : atoms) {
        if (atom == n) break;
        if (atoms.size() > n && a.symbol == "H" &&
            r.tab.GetAtomEntries(static_cast<int>(atom) + 1).AtNum != 1)
            continue;
        points[atom++] = a.xyz;
    }
    return atom == n;
}

}  // namespace

void RestoreFileCoordinates(const Record& r) {
    if (r.format != Format::Mol && r.format != Format::Sd) return;
    thread_local std::vector<FileAtom> atoms;
    thread_local std::vector<Point> points;
    const std::vector<std::string_view> lines = linesOf(r.Text());
    if (lines.size() < 4) return;
    const bool v3000 = lines[3].find("V3000") != std::string_view::npos;
    if (!(v3000 ? v3000Atoms(lines, atoms) : v2000Atoms(lines, r.format, atoms)) ||
        !matchAtoms(r, atoms, points))
        return;
    for (size_t i = 0; i < points.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            r.tab.SetCoords(static_cast<int>(i) + 1, axis + 1, static_cast<float>(points[i][axis]));
}

}  // namespace qelchem
