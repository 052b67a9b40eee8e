// The SVG back end: one element per primitive, grouped by the atom or bond they draw.
#include <cstdio>

#include "chem/depict.h"

namespace qel::Depict {

namespace {

// Every coordinate and size is printed with two decimals, so 3.14159 becomes "3.14" and 10 becomes
// "10.00".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// TColor holds red in its low byte, then green, then blue, so 0x0000FF gives "#FF0000". Masking
// each byte to 0xFF keeps each part to two hex digits, so the text is exactly seven characters and
// fits the 8-byte buffer with its terminator.
std::string colourOf(TColor c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF),
                  unsigned((c >> 16) & 0xFF));
    return buf;
}

// Text bytes are Windows-1252; the Latin-1 part maps onto the same code points. The bytes
// 0x80..0x9F and control bytes cannot appear in XML as they are and become '?'.
std::string escaped(const std::string& text) {
    std::string out;
    // Reading the bytes as unsigned char lets the range tests see 0x80..0xFF as large values
    // rather than negative ones. Bytes from 0xA0 up become numeric references, so 0xE9 gives
    // "&#233;" and the output stays ASCII under the UTF-8 declaration.
    for (unsigned char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '"')
            out += "&quot;";
        else if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0))
            out += '?';
        else if (ch >= 0xA0)
            out += "&#" + std::to_string(ch) + ";";
        else
            out += char(ch);
    }
    return out;
}

// Pairs are separated by single spaces and each x is joined to its y by a comma, as SVG points
// attributes take them. An empty list gives an empty string.
std::string pointList(const std::vector<Pt>& pts) {
    std::string s;
    for (const Pt& p : pts) s += (s.empty() ? "" : " ") + num(p.x) + "," + num(p.y);
    return s;
}

std::string lineElement(Pt p, Pt q, const Primitive& item, const char* cap) {
    std::string s = "<line x1=\"" + num(p.x) + "\" y1=\"" + num(p.y) + "\" x2=\"" + num(q.x) +
                    "\" y2=\"" + num(q.y) + "\" stroke=\"" + colourOf(item.colour) +
                    "\" stroke-width=\"" + num(item.width) + "\" stroke-linecap=\"" + cap + "\"";
    // Each dash is three stroke widths long and each gap two, so width 1.5 gives "4.50,3.00".
    if (item.dashed)
        s += " stroke-dasharray=\"" + num(3 * item.width) + "," + num(2 * item.width) + "\"";
    return s + "/>\n";
}

std::string element(const Primitive& item, const std::string& family) {
    switch (item.kind) {
        case pkLine:
            // Round caps would stretch each dash by half a width at both ends and close the gaps,
            // so dashed lines get butt caps. Only the first two points are read.
            return lineElement(item.points[0], item.points[1], item,
                               item.dashed ? "butt" : "round");
        // Wedges and polygons are both drawn as filled outlines with no stroke.
        case pkWedge:
        case pkPolygon:
            return "<polygon points=\"" + pointList(item.points) + "\" fill=\"" +
                   colourOf(item.colour) + "\"/>\n";
        case pkHash: {
            std::string s;
            // Each hash stroke becomes its own line, with butt caps so the stroke ends stay
            // square.
            for (const auto& [p, q] : HashStrokes(item)) s += lineElement(p, q, item, "butt");
            return s;
        }
        case pkWavy:
            return "<polyline points=\"" + pointList(item.points) + "\" fill=\"none\" stroke=\"" +
                   colourOf(item.colour) + "\" stroke-width=\"" + num(item.width) +
                   "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n";
        case pkAnchor:
            return "<circle cx=\"" + num(item.points[0].x) + "\" cy=\"" + num(item.points[0].y) +
                   "\" r=\"0\" fill=\"none\"/>\n";
        case pkText:
            return "<text x=\"" + num(item.points[0].x) + "\" y=\"" + num(item.points[0].y) +
                   "\" font-family=\"" + escaped(family) + ", sans-serif\" font-size=\"" +
                   num(item.fontSize) + "\" fill=\"" + colourOf(item.colour) +
                   "\" xml:space=\"preserve\">" + escaped(item.text) + "</text>\n";
    }
    // Only a kind the switch does not list reaches this, and it adds nothing to the output.
    return {};
}

// The id of the group an item belongs to; empty for items of no atom or bond.
std::string groupOf(const Primitive& item) {
    // With record 2, highlighted, on atom 5, the id is "r2-highlight-atom-5". The atom is tested
    // first, so an item with both an atom and a bond is grouped under the atom.
    std::string id = item.record > 0 ? "r" + std::to_string(item.record) + "-" : "";
    if (item.highlight) id += "highlight-";
    if (item.atom > 0) return id + "atom-" + std::to_string(item.atom);
    if (item.bond > 0) return id + "bond-" + std::to_string(item.bond);
    return {};
}

}  // namespace

std::string ToSvg(const Drawing& d) {
    // The viewBox matches width and height, so one drawing unit is one SVG user unit. A white
    // rectangle fills the background.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        num(d.width) + "\" height=\"" + num(d.height) + "\" viewBox=\"0 0 " + num(d.width) + " " +
        num(d.height) + "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
    // Holds the id of the group that is currently open, or is empty when no group is open.
    std::string open;
    for (const Primitive& item : d.items) {
        const std::string group = groupOf(item);
        // A group opens or closes only when the id changes from one item to the next, so an atom's
        // items share one g element only while they are consecutive.
        if (group != open) {
            if (!open.empty()) svg += "</g>\n";
            if (!group.empty()) svg += "<g id=\"" + group + "\">\n";
            open = group;
        }
        svg += element(item, d.fontFamily);
    }
    if (!open.empty()) svg += "</g>\n";
    return svg + "</svg>\n";
}

}  // namespace qel::Depict
