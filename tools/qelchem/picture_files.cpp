/*
 * Turns the picture options into a PictureStyle, names picture files, draws records and writes the
 * bytes. PictureStyleFrom reads the options in a fixed order: sizeOf fills the display picture's
 * size first, and depictOptionsFrom then copies that size into the depiction options.
 * PicturePainter::Bytes draws either through the depiction unit (PNG or SVG, with highlighted
 * atoms) or through a StructurePicturer taken from a pool kept under m_, so several drawing
 * threads can share one painter. A record that LaysOut is drawn from a laid-out copy made by
 * DrawnTable. WritePicture reports a failed write as its message instead of throwing.
 */
#include "tools/qelchem/picture_files.h"

#include <cctype>
#include <system_error>

#include "chem/layout2d.h"
#include "platform/core/streams.h"

namespace qelchem {

const std::vector<std::string> kPictureFlags = {"--smooth"};
const std::vector<std::string> kPictureOptions = {"--style", "--to",          "--size",
                                                  "--mode",  "--bond-length", "--aromatic"};
const char* const kPictureHelp =
    "  --style S        depict (default): pictures for papers, with element colours, H\n"
    "                   counts, wedges and anti-aliasing; display: the structure display's\n"
    "                   own drawing (PNG only)\n"
    "  --to F           png or svg (default: from the output name, else png)\n"
    "  --size WxH       picture size in pixels; depict pictures shrink the structure to\n"
    "                   fit, else take the size their bonds need (display default 300x200)\n"
    "  --bond-length L  depict: points per bond (default 24), the same in every picture\n"
    "  --aromatic A     depict: kekule (default) or dashes, how aromatic bonds are drawn\n"
    "  --mode M         display: skeleton, hetero (default), all or numbers\n"
    "  --smooth         display: anti-aliased, drawn three times larger and reduced\n";

namespace {

using qel::Chemgrph::TCGDispMode;

// Words are matched exactly, case included; any other word throws UsageError. PictureStyleFrom
// passes "hetero" when --mode is absent.
TCGDispMode modeOf(const std::string& text) {
    if (text == "skeleton") return qel::Chemgrph::dmSkeleton;
    if (text == "hetero") return qel::Chemgrph::dmHeteroOnly;
    if (text == "all") return qel::Chemgrph::dmAllAtoms;
    if (text == "numbers") return qel::Chemgrph::dmNumbers;
    throw UsageError{"--mode: skeleton, hetero, all or numbers, not " + text};
}

// Splits at the first 'x': "300x200" gives width 300 and height 200, while "300" throws. Halves
// that are not integers throw through ParseInteger, and a size PictureSizeProblem objects to
// becomes a UsageError.
void sizeOf(const std::string& text, qel::Molpicture::PictureOptions& picture) {
    const size_t x = text.find('x');
    if (x == std::string::npos) throw UsageError{"--size wants WxH, got " + text};
    picture.width = static_cast<int32_t>(ParseInteger(text.substr(0, x), "--size"));
    picture.height = static_cast<int32_t>(ParseInteger(text.substr(x + 1), "--size"));
    if (const std::string problem = qel::Molpicture::PictureSizeProblem(picture); !problem.empty())
        throw UsageError{"--size: " + problem + ", got " + text};
}

// Without --to, only a target ending in ".svg" (any case) gives SVG, so a folder name gives PNG.
// An explicit --to other than png or svg throws.
bool svgFormat(const Args& args, const std::string& target) {
    const auto format = args.Value("--to");
    if (!format) return EndsWithExtension(target, ".svg");
    if (*format != "png" && *format != "svg") throw UsageError{"--to: png or svg, not " + *format};
    return *format == "svg";
}

// --bond-length must lie between 4 and 200 points, so 3 or 250 throw.
void depictOptionsFrom(const Args& args, PictureStyle& s) {
    if (auto length = args.Value("--bond-length")) {
        s.depict.bondLength = ParseNumber(*length, "--bond-length");
        if (s.depict.bondLength < 4 || s.depict.bondLength > 200)
            throw UsageError{"--bond-length: between 4 and 200 points, got " + *length};
    }
    const std::string aromatic = args.Value("--aromatic").value_or("kekule");
    if (aromatic != "kekule" && aromatic != "dashes")
        throw UsageError{"--aromatic: kekule or dashes, not " + aromatic};
    s.depict.aromatic = aromatic == "dashes" ? qel::Depict::asInnerDashes : qel::Depict::asKekule;
    // Depict pictures take a size only when --size was given. Otherwise width and height keep the
    // Depict::Options defaults. This relies on sizeOf having already filled displayPicture.
    if (args.Value("--size")) {
        s.depict.width = s.displayPicture.width;
        s.depict.height = s.displayPicture.height;
    }
}

}  // namespace

// Only the name's tail is lowered, so extension must be given in lower case: "A.SVG" matches
// ".svg", but ".SVG" matches nothing.
bool EndsWithExtension(const std::string& name, const std::string& extension) {
    if (name.size() < extension.size()) return false;
    std::string tail = name.substr(name.size() - extension.size());
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == extension;
}

// The style is checked before the format so that display with SVG can be refused. --size is parsed
// into displayPicture before depictOptionsFrom copies it.
PictureStyle PictureStyleFrom(const Args& args, const std::string& target) {
    PictureStyle s;
    const std::string style = args.Value("--style").value_or("depict");
    if (style != "depict" && style != "display")
        throw UsageError{"--style: depict or display, not " + style};
    s.display = style == "display";
    s.svg = svgFormat(args, target);
    // Refused both for "--to svg" and for a target named like "out.svg" without --to.
    if (s.display && s.svg) throw UsageError{"--style display draws PNG pictures only"};
    s.displayPicture.smooth = args.Has("--smooth");
    s.layout = args.Has("--layout");
    if (auto size = args.Value("--size")) sizeOf(*size, s.displayPicture);
    s.displayPicture.mode = modeOf(args.Value("--mode").value_or("hetero"));
    depictOptionsFrom(args, s);
    return s;
}

// Keeps the first 40 bytes of the name. Each byte that is not alphanumeric, '-' or '.' becomes
// '_', so a multibyte character becomes several. For example, file 2, record 7, name "ring/1", PNG
// gives "2-7-ring_1.png"; an empty name with fileNumber 0 gives "7.png".
std::string PictureFileName(const Record& r, int fileNumber, const PictureStyle& style) {
    std::string name = r.tab.GetStrucName().substr(0, 40);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
    const std::string file = fileNumber > 0 ? std::to_string(fileNumber) + "-" : "";
    return file + std::to_string(r.index) + (name.empty() ? "" : "-" + name) + ExtensionOf(style);
}

// A picture is written to a temporary file beside it and renamed when whole; a run that was
// killed leaves that file behind. Such files of this machine's processes that no longer run are
// removed; those of a run still going (another shard, maybe on another machine) stay.
void RemoveStaleTemporaries(const std::filesystem::path& dir) {
    // Errors land in ec instead of throwing: a directory that cannot be opened gives no entries,
    // and a file that cannot be removed stays. Only temporaries whose target ends in .png or .svg
    // are removed.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string target;
        if (qel::IsAbandonedTemporary(entry.path().filename().string(), target) &&
            (EndsWithExtension(target, ".png") || EndsWithExtension(target, ".svg")))
            std::filesystem::remove(entry.path(), ec);
    }
}

bool LaysOut(const PictureStyle& style, const Record& r) {
    return style.layout && qel::Layout2d::NeedsLayout(r.tab);
}

// Returns a reference to either r.tab or laidOut, so the caller must keep laidOut alive as long as
// it uses the result.
const qel::Cstruct::TCTab& DrawnTable(const PictureStyle& style, const Record& r,
                                      qel::Cstruct::TCTab& laidOut) {
    if (!LaysOut(style, r)) return r.tab;
    laidOut.CopyFrom(r.tab);
    qel::Layout2d::Compute2DCoords(laidOut);
    return laidOut;
}

// A record that will be laid out reports no problem, since its drawing comes from a fresh layout.
// Otherwise the check belongs to the same drawer that Bytes will use.
std::string PicturePainter::Problem(const Record& r) const {
    if (LaysOut(style_, r)) return {};
    if (style_.display) return qel::Molpicture::PictureProblem(r.tab, style_.displayPicture);
    return qel::Depict::DrawProblem(r.tab);
}

std::vector<uint8_t> PicturePainter::Bytes(const Record& r, const std::vector<int>& highlight) {
    qel::Cstruct::TCTab laidOut(nullptr);
    const qel::Cstruct::TCTab& tab = DrawnTable(style_, r, laidOut);
    // A per-call copy of the options carries the highlight, so style_ stays unchanged while
    // threads draw. An empty drawing yields empty bytes, which callers read as "cannot be drawn".
    if (!style_.display) {
        qel::Depict::Options options = style_.depict;
        options.highlightAtoms = highlight;
        const qel::Depict::Drawing d = qel::Depict::Describe(tab, &r.extras, options);
        if (d.items.empty()) return {};
        if (!style_.svg) return qel::Depict::ToPng(d);
        const std::string svg = qel::Depict::ToSvg(d);
        return std::vector<uint8_t>(svg.begin(), svg.end());
    }
    // A display keeps the structure it shows, so each picture is drawn on one taken for it
    // alone, given back when the picture is done.
    std::unique_ptr<qel::Molpicture::StructurePicturer> picturer;
    {
        // Only the pool is locked; the drawing below runs outside the lock so threads draw at
        // once. The pool holds as many picturers as were ever in use at the same time.
        std::lock_guard lock(m_);
        if (!free_.empty()) picturer = std::move(free_.back()), free_.pop_back();
    }
    if (!picturer) picturer = std::make_unique<qel::Molpicture::StructurePicturer>();
    std::vector<uint8_t> png = picturer->Png(tab, style_.displayPicture);
    // If Png throws, the picturer is dropped instead of going back to the pool.
    std::lock_guard lock(m_);
    free_.push_back(std::move(picturer));
    return png;
}

// Any std::exception from the write becomes its what() text; an empty result means the file was
// written.
std::string WritePicture(const std::string& target, const std::vector<uint8_t>& bytes) {
    try {
        qel::WriteFileAtomically(target, bytes.data(), bytes.size(), false);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace qelchem
