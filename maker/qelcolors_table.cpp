#include "maker/qelcolors.h"

namespace qel::Qelcolors {

namespace {
constexpr TColor sys(uint32_t index) { return 0xFF000000u | index; }
}  // namespace

const PArray<TColor, 0, 46> PredefinedColors = {{
    // The 16 basic VGA colours, $00BBGGRR.
    0x000000,  // black
    0x000080,  // maroon
    0x008000,  // green
    0x008080,  // olive
    0x800000,  // navy
    0x800080,  // purple
    0x808000,  // teal
    0x808080,  // grey
    0xC0C0C0,  // silver
    0x0000FF,  // red
    0x00FF00,  // lime
    0x00FFFF,  // yellow
    0xFF0000,  // blue
    0xFF00FF,  // fuchsia
    0xFFFF00,  // aqua
    0xFFFFFF,  // white
    // The four extra colours of the extended palette.
    0xC0DCC0,  // money green
    0xF0CAA6,  // sky blue
    0xF0FBFF,  // cream
    0xA4A0A0,  // medium grey
    // System colours by their index in the system-colour table.
    sys(0),   // scroll bar
    sys(1),   // background
    sys(2),   // active caption
    sys(3),   // inactive caption
    sys(4),   // menu
    sys(5),   // window
    sys(6),   // window frame
    sys(7),   // menu text
    sys(8),   // window text
    sys(9),   // caption text
    sys(10),  // active border
    sys(11),  // inactive border
    sys(12),  // application workspace
    sys(13),  // highlight
    sys(14),  // highlight text
    sys(15),  // button face
    sys(16),  // button shadow
    sys(17),  // grey text
    sys(18),  // button text
    sys(19),  // inactive caption text
    sys(20),  // button highlight
    sys(21),  // 3D dark shadow
    sys(22),  // 3D light
    sys(23),  // info text
    sys(24),  // info background
    sys(26),  // hot light (index 25 is unused)
    sys(27),  // gradient active caption
}};

}  // namespace qel::Qelcolors
