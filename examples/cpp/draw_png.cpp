// Draws the first record of a molfile or SD file as a PNG picture.
#include <cstdio>

#include "chem/crecords_reader.h"
#include "chem/molpicture.h"
#include "platform/core/streams.h"

using namespace qel;

// Exactly two arguments are taken, the structure file and the picture file; every failure prints a
// message to stderr and returns 1, and only a saved picture returns 0.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_png FILE.sdf PICTURE.png\n");
        return 1;
    }
    try {
        TFileStream file(argv[1], fmOpenRead);
        // Detect lets the reader decide the format from the content, so a single molfile works as
        // well as an SD file.
        Crecords::RecordReader reader(file, Crecords::RecordFormat::Detect);
        Cstruct::TCTab tab(nullptr);
        Cstruct::MolExtras extras;
        Crecords::Outcome outcome;
        // Only the first record is drawn; an empty file and a record that could not be read both
        // end here with the outcome's reason.
        if (!reader.Next(tab, extras, outcome) || outcome.kind != Crecords::Outcome::Read) {
            std::fprintf(stderr, "draw_png: no structure to draw: %s\n", outcome.reason.c_str());
            return 1;
        }
        Molpicture::PictureOptions options;  // 300 x 200 pixels
        options.smooth = true;
        Molpicture::StructurePicturer picturer;
        const auto picture = picturer.Draw(tab, options);
        // When Draw gives nothing, PictureProblem is asked with the same table and options to say
        // why.
        if (!picture) {
            std::fprintf(stderr, "draw_png: %s\n",
                         Molpicture::PictureProblem(tab, options).c_str());
            return 1;
        }
        picture->SaveToFile(argv[2]);  // PNG by the name's extension
    } catch (const Exception& e) {     // unreadable input, unwritable picture
        std::fprintf(stderr, "draw_png: %s\n", e.what());
        return 1;
    }
    return 0;
}
