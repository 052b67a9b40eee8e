#pragma once
// FreeType and fontconfig, opened the first time a font is realised: most programs that link the
// platform never draw text, and loading the two libraries (with expat, libpng and brotli behind
// them) would cost each of them at start-up. The calls the fonts layer makes, by their own names.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H

namespace qel::fonts {

// clang-format off
#define QEL_FREETYPE_CALLS(X) \
    X(FT_Init_FreeType) X(FT_New_Face) X(FT_New_Size) X(FT_Done_Size) X(FT_Activate_Size) \
    X(FT_Set_Char_Size) X(FT_Get_Sfnt_Table) X(FT_Get_Char_Index) X(FT_Load_Glyph) \
    X(FT_GlyphSlot_Embolden) X(FT_GlyphSlot_Oblique) X(FT_Outline_Transform) X(FT_Render_Glyph)

#define QEL_FONTCONFIG_CALLS(X) \
    X(FcInit) X(FcFini) X(FcPatternCreate) X(FcPatternDestroy) X(FcPatternAddString) \
    X(FcPatternAddInteger) X(FcPatternAddBool) X(FcConfigSubstitute) X(FcDefaultSubstitute) \
    X(FcFontMatch) X(FcPatternGetString) X(FcPatternGetInteger)
// clang-format on

#define QEL_FONTS_CALL_FIELD(name) decltype(&::name) name = nullptr;

struct FreeTypeCalls {
    QEL_FREETYPE_CALLS(QEL_FONTS_CALL_FIELD)
};

struct FontconfigCalls {
    QEL_FONTCONFIG_CALLS(QEL_FONTS_CALL_FIELD)
};

#undef QEL_FONTS_CALL_FIELD

// nullptr when the library cannot be opened or lacks a call: text is then drawn as without fonts.
const FreeTypeCalls* freeType();
const FontconfigCalls* fontconfig();

}  // namespace qel::fonts
