// Pictures of records for scripts and notebooks: Record.draw, _repr_svg_ and _repr_png_, and
// the grid behind qel.Grid, all through the depiction unit with the options qelchem draw takes.
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "chem/depict.h"
#include "chem/layout2d.h"
#include "chem/molpicture.h"
#include "platform/core/streams.h"
#include "python/src/bindings.h"

namespace py = pybind11;

namespace qelpy {

namespace {

using qel::Cstruct::TCTab;
using qel::Depict::Drawing;

// The depiction options together with the output format, built and checked once by optionsOf
// before any drawing.
struct DrawOptions {
    qel::Depict::Options depict;
    bool svg = false;
};

// Format from the argument, else from the path's extension, else PNG.
bool svgFormat(const py::object& path, const py::object& format) {
    // An explicit format wins over the path: draw('a.svg', format='png') writes PNG bytes into
    // a.svg.
    if (!format.is_none()) {
        const std::string f = format.cast<std::string>();
        if (f != "png" && f != "svg") throw py::value_error("format: png or svg, not " + f);
        return f == "svg";
    }
    if (path.is_none()) return false;
    // os.fsdecode takes str, bytes or path-like objects; the last four characters are lowercased,
    // so 'X.SVG' gives SVG and a name shorter than four characters gives PNG.
    const std::string name = py::module_::import("os").attr("fsdecode")(path).cast<std::string>();
    return name.size() >= 4 &&
           py::str(name.substr(name.size() - 4)).attr("lower")().cast<std::string>() == ".svg";
}

DrawOptions optionsOf(const py::object& path, const py::object& format, const py::object& size,
                      double bondLength, const std::string& aromatic,
                      const std::vector<int>& highlight) {
    DrawOptions o;
    o.svg = svgFormat(path, format);
    // Written as a negated range so that NaN is refused too, since every comparison with NaN is
    // false.
    if (!(bondLength >= 4 && bondLength <= 200))
        throw py::value_error("bond_length: between 4 and 200 points");
    o.depict.bondLength = bondLength;
    if (aromatic != "kekule" && aromatic != "dashes")
        throw py::value_error("aromatic: kekule or dashes, not " + aromatic);
    o.depict.aromatic = aromatic == "dashes" ? qel::Depict::asInnerDashes : qel::Depict::asKekule;
    o.depict.highlightAtoms = highlight;
    if (!size.is_none()) {
        // A size that is not a pair of ints fails in this cast, before the range check.
        const auto [w, h] = size.cast<std::pair<int, int>>();
        if (w < qel::Molpicture::kPictureMinSide || h < qel::Molpicture::kPictureMinSide ||
            w > qel::Depict::kMaxBitmapSide || h > qel::Depict::kMaxBitmapSide)
            throw py::value_error("size: each side between " +
                                  std::to_string(qel::Molpicture::kPictureMinSide) + " and " +
                                  std::to_string(qel::Depict::kMaxBitmapSide) + " pixels");
        o.depict.width = w;
        o.depict.height = h;
    }
    return o;
}

// The picture as str (SVG) or bytes (PNG); ValueError when it exceeds the bitmap's sides.
py::object rendered(const Drawing& d, bool svg) {
    if (svg) return ToPython(qel::Depict::ToSvg(d));
    std::vector<uint8_t> png;
    {
        // The GIL is released while the PNG is encoded, so other Python threads can run; no Python
        // object is touched inside the block.
        py::gil_scoped_release release;
        png = qel::Depict::ToPng(d);
    }
    // An empty result is taken to mean the picture went over the bitmap limit.
    if (png.empty())
        throw py::value_error("the picture exceeds " + std::to_string(qel::Depict::kMaxBitmapSide) +
                              " pixels on a side");
    return py::bytes(reinterpret_cast<const char*>(png.data()), png.size());
}

void writeTo(const py::object& path, const py::object& picture) {
    if (path.is_none()) return;
    const std::string name = py::module_::import("os").attr("fsdecode")(path).cast<std::string>();
    // PNG bytes are written unchanged; SVG text is encoded as UTF-8 first.
    const std::string bytes = py::isinstance<py::bytes>(picture)
                                  ? picture.cast<std::string>()
                                  : picture.attr("encode")("utf-8").cast<std::string>();
    try {
        // Any C++ exception from the write becomes Python's OSError carrying the exception's
        // message.
        qel::WriteFileAtomically(name, bytes.data(), bytes.size(), false);
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_OSError, e.what());
        throw py::error_already_set();
    }
}

// The structure display's picture, as Record.to_png draws it.
py::object displayPicture(const py::object& self, const py::object& size, const std::string& mode,
                          bool smooth, bool svg) {
    // The display style draws through Record.to_png, so it cannot make SVG; the format has already
    // been resolved, so an SVG format taken from an .svg path is refused here as well.
    if (svg) throw py::value_error("style display draws PNG pictures only");
    // Without size, the display picture is 300 by 200 pixels.
    const auto [w, h] =
        size.is_none() ? std::pair<int, int>{300, 200} : size.cast<std::pair<int, int>>();
    // Passed to to_png by position: width, height, smooth, mode.
    return self.attr("to_png")(w, h, smooth, mode);
}

// Why a record cannot be drawn; empty when it can. A record without 2D coordinates (read from
// SMILES, or all its atoms on one point) can: it is drawn from a layout of its own.
std::string problemOf(const TCTab& tab) {
    const std::string problem = qel::Depict::DrawProblem(tab);
    // A problem is dropped when NeedsLayout holds for the table, because describe then lays it out
    // itself; any other problem is reported.
    return problem.empty() || qel::Layout2d::NeedsLayout(tab) ? std::string() : problem;
}

// The drawing of a record, laid out in a copy when it has no 2D coordinates.
Drawing describe(const RecordParts& r, const qel::Depict::Options& options) {
    // A table that draws as it stands is described directly; otherwise a copy is laid out, so the
    // record's own table keeps its coordinates.
    if (qel::Depict::DrawProblem(r.tab).empty())
        return qel::Depict::Describe(r.tab, &r.extras, options);
    TCTab laidOut(nullptr);
    laidOut.CopyFrom(r.tab);
    qel::Layout2d::Compute2DCoords(laidOut);
    return qel::Depict::Describe(laidOut, &r.extras, options);
}

py::object draw(const py::object& self, const py::object& path, const py::object& format,
                const std::string& style, const py::object& size, double bondLength,
                const std::string& aromatic, const std::vector<int>& highlight,
                const std::string& mode, bool smooth) {
    if (style != "depict" && style != "display")
        throw py::value_error("style: depict or display, not " + style);
    // The options are validated before the style branch, so a bad bond_length or aromatic raises
    // even for style display, which does not use them.
    const DrawOptions o = optionsOf(path, format, size, bondLength, aromatic, highlight);
    py::object picture;
    if (style == "display") {
        picture = displayPicture(self, size, mode, smooth, o.svg);
    } else {
        const RecordParts r = PartsOfRecord(self);
        if (const std::string problem = problemOf(r.tab); !problem.empty())
            throw py::value_error(problem);
        Drawing d;
        {
            // The GIL is released only around describe; PartsOfRecord and problemOf run before it,
            // while Python objects are still in use.
            py::gil_scoped_release release;
            d = describe(r, o.depict);
        }
        picture = rendered(d, o.svg);
    }
    // The file is written only once the picture is complete, and the picture is returned whether
    // or not a path was given.
    writeTo(path, picture);
    return picture;
}

// For a notebook: None when the record cannot be drawn, so it falls back to the text form.
py::object notebookPicture(const py::object& self, bool svg) {
    try {
        // Fixed options: no path, depict style, default size, 24-point bonds, Kekulé rings, no
        // highlight.
        return draw(self, py::none(), py::str(svg ? "svg" : "png"), "depict", py::none(), 24,
                    "kekule", {}, "hetero", false);
    } catch (const py::value_error&) {
        return py::none();
    }
}

// Records that cannot be drawn keep their cell, empty, with the reason beside the name.
py::object drawGrid(const py::sequence& records, int columns, double bondLength,
                    const std::string& aromatic, bool names, const py::object& format) {
    if (columns < 1) throw py::value_error("columns: at least 1");
    const DrawOptions o = optionsOf(py::none(), format, py::none(), bondLength, aromatic, {});
    std::vector<Drawing> cells;
    std::vector<std::string> labels;
    for (const py::handle item : records) {
        const RecordParts r = PartsOfRecord(item);
        const std::string problem = problemOf(r.tab);
        std::string name = r.tab.GetStrucName();
        // Example: a record named benzene with a problem gets the label 'benzene (problem)'; a
        // nameless one gets '(problem)'.
        if (!problem.empty()) name += (name.empty() ? "" : " ") + std::string("(") + problem + ")";
        if (names) labels.push_back(name);
        // The release lasts to the end of each loop pass, covering only describe; the GIL is taken
        // back before the next Python item is read.
        py::gil_scoped_release release;
        cells.push_back(describe(r, o.depict));
    }
    // labels stays empty when names is false.
    return rendered(qel::Depict::Grid(cells, labels, columns, o.depict), o.svg);
}

}  // namespace

void BindDepict(py::module_& m) {
    py::object record = m.attr("Record");
    record.attr("draw") = py::cpp_function(
        draw, py::name("draw"), py::is_method(record), py::arg("path") = py::none(),
        py::arg("format") = py::none(), py::arg("style") = "depict", py::arg("size") = py::none(),
        py::arg("bond_length") = 24.0, py::arg("aromatic") = "kekule",
        py::arg("highlight") = std::vector<int>{}, py::arg("mode") = "hetero",
        py::arg("smooth") = false,
        "The record's picture as PNG bytes or SVG text, written to path when given; the options "
        "are qelchem draw's. format is png or svg (default: from path, else png); style depict "
        "(element colours, H counts, wedges, a fixed bond_length in points) or display (the "
        "structure display's drawing, with mode and smooth); size (w, h) fits the structure into "
        "that many pixels; aromatic kekule or dashes; highlight lists atoms (1-based) to mark. "
        "ValueError for a record without 2D coordinates.");
    // Both notebook hooks go through notebookPicture, so they return None instead of raising for a
    // record that cannot be drawn.
    record.attr("_repr_svg_") = py::cpp_function(
        [](const py::object& self) { return notebookPicture(self, true); }, py::name("_repr_svg_"),
        py::is_method(record), "The SVG picture a notebook shows.");
    record.attr("_repr_png_") = py::cpp_function(
        [](const py::object& self) { return notebookPicture(self, false); }, py::name("_repr_png_"),
        py::is_method(record),
        "The anti-aliased picture a notebook shows; None for a record that cannot be drawn.");
    // The grid defaults to four columns, 24-point bonds, Kekulé rings, named cells and PNG.
    m.def("_draw_grid", drawGrid, py::arg("records"), py::arg("columns") = 4,
          py::arg("bond_length") = 24.0, py::arg("aromatic") = "kekule", py::arg("names") = true,
          py::arg("format") = "png", "The records in one picture; qel.Grid calls it.");
}

}  // namespace qelpy
