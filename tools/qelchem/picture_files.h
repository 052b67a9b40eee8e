#pragma once
// The pictures qelchem writes (draw, search --draw): the options that choose them, the names of
// their files and their bytes, drawn by the depiction unit or, with --style display, by the
// structure display.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chem/depict.h"
#include "chem/molpicture.h"
#include "tools/qelchem/cli.h"
#include "tools/qelchem/records.h"

namespace qelchem {

extern const std::vector<std::string> kPictureFlags;    // --smooth
extern const std::vector<std::string> kPictureOptions;  // --style --to --size ...
extern const char* const kPictureHelp;

struct PictureStyle {
    bool display = false;  // the structure display's drawing (PNG only)
    bool svg = false;
    bool layout = false;  // a record without a 2D drawing is drawn from a layout of its own
    qel::Depict::Options depict;
    qel::Molpicture::PictureOptions displayPicture;
};

// The style the options ask for; target (a file or folder name) gives the format when --to
// does not. Throws UsageError.
PictureStyle PictureStyleFrom(const Args& args, const std::string& target);
inline const char* ExtensionOf(const PictureStyle& s) { return s.svg ? ".svg" : ".png"; }

// Whether name ends in extension, in any case.
bool EndsWithExtension(const std::string& name, const std::string& extension);

// "INDEX-NAME.EXT": letters, digits, '-' and '.' of the record's name kept, the rest '_'; with
// fileNumber > 0, "FILE-INDEX-NAME.EXT" so records of several files never share a name.
std::string PictureFileName(const Record& r, int fileNumber, const PictureStyle& style);

// Removes the temporary picture files a killed run of this machine left in dir.
void RemoveStaleTemporaries(const std::filesystem::path& dir);

// Whether the style lays r out afresh: --layout and no 2D drawing of its own.
bool LaysOut(const PictureStyle& style, const Record& r);
// The table r's picture shows: its own, or when LaysOut, a layout of it made in laidOut (the
// walker's table stays as read).
const qel::Cstruct::TCTab& DrawnTable(const PictureStyle& style, const Record& r,
                                      qel::Cstruct::TCTab& laidOut);

// Draws records in a style; one painter serves all drawing threads.
class PicturePainter {
  public:
    explicit PicturePainter(const PictureStyle& style) : style_(style) {}
    // Why r cannot be drawn; empty when it can.
    std::string Problem(const Record& r) const;
    // The file bytes of r's picture with the atoms highlighted (depiction only); empty when r
    // cannot be drawn.
    std::vector<uint8_t> Bytes(const Record& r, const std::vector<int>& highlight = {});
    const PictureStyle& Style() const { return style_; }

  private:
    PictureStyle style_;
    std::mutex m_;
    std::vector<std::unique_ptr<qel::Molpicture::StructurePicturer>> free_;
};

// Writes bytes to target whole or not at all; empty, or why it failed.
std::string WritePicture(const std::string& target, const std::vector<uint8_t>& bytes);

}  // namespace qelchem
