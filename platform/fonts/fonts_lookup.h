#pragma once
// Finding the font file for a family and style (fontconfig, or the pinned file).

#include <string>

namespace qel::fonts {

struct FaceFile {
    std::string path;
    int index = 0;
    bool synthBold = false;    // the file has no bold face of its own
    bool synthItalic = false;  // nor an italic one
};

FaceFile findFace(const std::string& family, bool bold, bool italic);

}  // namespace qel::fonts
