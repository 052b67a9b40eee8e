/*
 * Holds the pen, brush and font settings a canvas draws with, and reports each change to an owner
 * through OnChange. Each setter except SetHandle returns early when the value is unchanged, so
 * OnChange fires only on a real change. Assign copies every field and then fires once. A font also
 * caches a realised face from the fonts module. Setters that alter the face call Modified, which
 * drops that cache, while a colour change keeps it. GetHandle and SetHandle convert between the
 * font's fields and the TLogFont record that an HFONT holds.
 */
#include <algorithm>

#include "platform/fonts/fonts.h"
#include "platform/graphics/graphics.h"

namespace qel {

void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Changed();
}

void TPen::SetWidth(int32_t value) {
    // Widths below 1 are raised to 1 before the comparison, so SetWidth(0) on a pen that is
    // already 1 wide does nothing and fires no OnChange.
    value = std::max(value, 1);
    if (value == FWidth) return;
    FWidth = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Changed();
}

void TPen::SetMode(TPenMode value) {
    if (value == FMode) return;
    FMode = value;
    Changed();
}

void TPen::Assign(TPersistent* Source) {
    // Only another pen is copied field by field; any other source falls through to
    // TPersistent::Assign.
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TBrush::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Changed();
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        FColor = b->FColor;
        FStyle = b->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

HFONT CreateFontIndirect(const TLogFont& lf) {
    auto copy = std::make_shared<TLogFont>(lf);
    // Face names are cut to 31 characters, so a longer name read back through GetObject comes out
    // shortened.
    if (copy->lfFaceName.size() > 31) copy->lfFaceName.resize(31);
    return copy;
}

bool GetObject(const HFONT& font, TLogFont& lf) {
    // An empty handle leaves lf untouched and returns false.
    if (!font) return false;
    lf = *font;
    return true;
}

TFont::TFont() = default;
TFont::~TFont() = default;

// Dropping the cached face makes the next Realized call build it again from the current fields.
void TFont::Modified() {
    FRealized.reset();
    Changed();
}

void TFont::SetName(const std::string& value) {
    if (value == FName) return;
    FName = value;
    Modified();
}

int32_t TFont::GetSize() const { return -MulDiv(FHeight, 72, GetPixelsPerInch()); }

// The size is stored as a negative height: size 12 at 96 pixels per inch gives -(12 * 96 / 72) =
// -16, and GetSize turns -16 back into 12.
void TFont::SetSize(int32_t value) { SetHeight(-MulDiv(value, GetPixelsPerInch(), 72)); }

void TFont::SetHeight(int32_t value) {
    if (value == FHeight) return;
    FHeight = value;
    Modified();
}

void TFont::SetStyle(TFontStyles value) {
    if (value == FStyle) return;
    FStyle = value;
    Modified();
}

void TFont::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Changed();  // the colour is not part of the realised face
}

void TFont::SetOrientation(int32_t value) {
    if (value == FOrientation) return;
    FOrientation = value;
    Modified();
}

void TFont::SetPitch(TFontPitch value) {
    if (value == FPitch) return;
    FPitch = value;
    Modified();
}

void TFont::SetCharset(TFontCharset value) {
    if (value == FCharset) return;
    FCharset = value;
    Modified();
}

HFONT TFont::GetHandle() const {
    TLogFont lf;
    lf.lfHeight = FHeight;
    lf.lfWidth = FWidth;
    lf.lfEscapement = FOrientation;
    // Escapement and orientation both take FOrientation, and SetHandle reads back only the
    // escapement.
    lf.lfOrientation = FOrientation;
    // Bold becomes weight 700 and plain becomes 400; SetHandle reads any weight from 600 up as
    // bold.
    lf.lfWeight = FStyle.Contains(fsBold) ? 700 : 400;
    lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = FCharset;
    // Pitch goes into the two low bits (1 fixed, 2 variable, 0 default), which SetHandle reads
    // back by masking with 3.
    lf.lfPitchAndFamily = FPitch == fpFixed ? 1 : FPitch == fpVariable ? 2 : 0;
    lf.lfFaceName = FName;
    // Each call builds a new record, so two handles taken from the same font are distinct objects.
    return CreateFontIndirect(lf);
}

void TFont::SetHandle(const HFONT& value) {
    if (!value) return;
    const TLogFont& lf = *value;
    FName = lf.lfFaceName;
    FHeight = lf.lfHeight;
    FWidth = lf.lfWidth;
    FOrientation = lf.lfEscapement;
    TFontStyles st;
    if (lf.lfWeight >= 600) st.Include(fsBold);
    if (lf.lfItalic) st.Include(fsItalic);
    if (lf.lfUnderline) st.Include(fsUnderline);
    if (lf.lfStrikeOut) st.Include(fsStrikeOut);
    FStyle = st;
    FCharset = lf.lfCharSet;
    const int pitch = lf.lfPitchAndFamily & 3;
    FPitch = pitch == 1 ? fpFixed : pitch == 2 ? fpVariable : fpDefault;
    // The colour is not in the record, so it keeps its value; Modified fires OnChange even when no
    // field differs.
    Modified();
}

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (f == this) return;
        FName = f->FName;
        FHeight = f->FHeight;
        FWidth = f->FWidth;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FOrientation = f->FOrientation;
        FPitch = f->FPitch;
        FCharset = f->FCharset;
        // The cached face and its generation are shared with the source, so the copy needs no new
        // lookup until the fonts generation moves on.
        FRealized = f->FRealized;
        FGeneration = f->FGeneration;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

const fonts::Font& TFont::Realized() const {
    // The face is rebuilt when none is cached, or when fonts::lookupGeneration differs from the
    // value stored at the last build.
    if (!FRealized || FGeneration != fonts::lookupGeneration()) {
        fonts::FontRequest rq;
        rq.family = FName;
        rq.height = FHeight;
        rq.width = FWidth;
        rq.weight = FStyle.Contains(fsBold) ? 700 : 400;
        rq.italic = FStyle.Contains(fsItalic);
        rq.underline = FStyle.Contains(fsUnderline);
        rq.strikeOut = FStyle.Contains(fsStrikeOut);
        rq.escapement = FOrientation;
        FGeneration = fonts::lookupGeneration();
        FRealized = fonts::realize(rq);
    }
    return *FRealized;
}

}  // namespace qel
