#pragma once
// Starting the designer: its window on the X display, or the pictures of the designer rendered
// headless, or the window-free commands of the command line.

#include <iosfwd>
#include <string>
#include <vector>

namespace qeldesigner {

// "qeldesigner [FILE]" opens the window (on $DISPLAY) with FILE loaded, "--seconds N" closes it
// after N seconds; "--pictures DIR [FORM]" renders the designer's pictures into DIR headless;
// the headless commands (--roundtrip, --rewrite) go to the command line. Never lets an exception
// escape.
int RunDesigner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The pictures: a meter selected with the inspector open, the palette on the chemistry page
// (over chemForm when given, a form with structure displays), a multiple selection with its
// handles. Each written PNG is printed on out.
int RenderDesignerPictures(const std::string& dir, const std::string& chemForm, std::ostream& out,
                           std::ostream& err);

}  // namespace qeldesigner
