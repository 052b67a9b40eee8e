/*
 * Registers the control and its published properties, builds the control around a connection table
 * it owns, and paints it. Every property setter stores the value and repaints only when it
 * changes, and any change the table reports also repaints, unless FSuppressPaint holds painting
 * back. Per-atom colour and attribute setters edit the atom's display word and write it back
 * through writeEntry, so the table's own change report does not cause a second paint. Paint draws
 * background, frame and either a message, the raw coordinates or a fitted drawing into an
 * off-screen bitmap and then copies it to the control's canvas.
 */
#include "chem/chemgrph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/rtl.h"
#include "platform/core/typinfo.h"

namespace qel::Chemgrph {

using Qelbase::TColorScheme;
using Qelbase::TFrameStyle;

namespace {

// Evaluated during static initialization; the && chain skips the later registrations once one of
// them returns false.
const bool published =
    RegisterEnum<TCGDispMode>({"dmSkeleton", "dmHeteroOnly", "dmAllAtoms", "dmNumbers"}) &&
    RegisterEnum<TFrameStyle>(
        {"fsNone", "fsSimple", "fsLowered", "fsRaised", "fsEmbossed", "fsEngraved"}) &&
    RegisterEnum<TColorScheme>({"csGrayWhite", "csSystem"}) &&
    PublishClass<TChemGraph, TGraphicControl>("TChemGraph", [](auto& p) {
        p.Publish("Align", "Font", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
                  "Visible", "OnClick", "OnDblClick", "OnMouseMove", "OnMouseDown", "OnMouseUp");
        // Each property pairs a getter with a setter that repaints only on a real change.
        p.Color("ColorBkg", &TChemGraph::GetColorBkg, &TChemGraph::SetColorBakG);
        p.Prop("ColorScheme", &TChemGraph::GetColorScheme, &TChemGraph::SetColorScheme);
        p.Color("ColorStructure", &TChemGraph::GetColorStructure, &TChemGraph::SetMolColor);
        p.Prop("DisplayMode", &TChemGraph::GetDisplayMode, &TChemGraph::SetDispMode);
        p.Prop("FrameStyle", &TChemGraph::GetFrameStyle, &TChemGraph::SetFrameStyle);
        p.Prop("MaxBondLeng", &TChemGraph::GetMaxBondLeng, &TChemGraph::SetMaxbondleng);
        p.Event("OnMoveOverStruct", &TChemGraph::OnMoveOverStruct);
    });

// Shown centred by Paint whenever the table holds no atoms.
const char* const kNoStructure = "no structure loaded";

}  // namespace

void Register() { RegisterComponents<TChemGraph>("QEL-Chem"); }

TChemGraph::TChemGraph(TComponent* AOwner) : TGraphicControl(AOwner) {
    // FSuppressPaint starts True: nothing may paint before the table exists.
    SetWidth(300);
    SetHeight(200);
    // The clip boundary only affects drawings made with useClip set; Paint itself draws without
    // it.
    FClipBoundary[diLeft] = 0;
    FClipBoundary[diTop] = 0;
    FClipBoundary[diRight] = 800;
    FClipBoundary[diBottom] = 600;
    FCTab = std::make_unique<Cstruct::TCTab>(nullptr);
    // The callback captures this, which is why the destructor clears it before the table goes
    // away.
    FCTab->OnChange = [this](TObject* sender) { StructureHasChanged(sender); };
    // The table now exists, so painting may start.
    FSuppressPaint = false;
}

TChemGraph::~TChemGraph() {
    // The table must not call back into a half-destroyed control.
    FCTab->OnChange = nullptr;
}

void TChemGraph::StructureHasChanged(TObject*) { Paint(); }

void TChemGraph::SetSuppressPaint(bool value) {
    // Setting the same value again neither stores nor repaints.
    if (FSuppressPaint == value) return;
    FSuppressPaint = value;
    if (!value) Paint();
}

void TChemGraph::SetDrawAsIs(bool value) { StoreAndPaint(FDrawAsIs, value); }
void TChemGraph::SetColorBakG(TColor value) { StoreAndPaint(FColorBkg, value); }
void TChemGraph::SetMolColor(TColor value) { StoreAndPaint(FColorStructure, value); }
void TChemGraph::SetDispMode(TCGDispMode value) { StoreAndPaint(FDisplayMode, value); }
void TChemGraph::SetFrameStyle(TFrameStyle value) { StoreAndPaint(FFrameStyle, value); }
void TChemGraph::SetMaxbondleng(int32_t value) { StoreAndPaint(FMaxBondLeng, value); }

// The scheme also decides the shadow and highlight colours that PaintFrame uses for the bevel.
void TChemGraph::SetColorScheme(TColorScheme value) {
    if (FColorScheme == value) return;
    FColorScheme = value;
    Qelbase::SchemeColors(value, FColorShadow, FColorHighlight);
    Paint();
}

void TChemGraph::SetAtColor(int32_t atom, TColor color) {
    if (atom < 1 || atom > FCTab->GetNAtoms()) return;
    Cstruct::CTElem e = FCTab->GetAtomEntries(atom);
    // The colour and attribute masks do not overlap, so + acts as |. Bits 26, 27 and
    // dwDefaultColor are dropped, so DispElemSymb then uses this colour instead of
    // FColorStructure.
    e.DisplayWord = (e.DisplayWord & dwAttribMask) + (color & dwColorMask);
    writeEntry(atom, e);
}

// The table reports the write itself; holding that back paints once instead of twice.
void TChemGraph::writeEntry(int32_t atom, const Cstruct::CTElem& entry) {
    // The previous state is restored rather than cleared, so a caller that holds painting back
    // still gets no paint here.
    const bool held = FSuppressPaint;
    FSuppressPaint = true;
    FCTab->SetAtomEntries(atom, entry);
    FSuppressPaint = held;
    Paint();
}

TColor TChemGraph::GetAtColor(int32_t atom) const {
    if (atom < 1 || atom > FCTab->GetNAtoms()) return 0;
    return FCTab->GetAtomEntries(atom).DisplayWord & dwColorMask;
}

void TChemGraph::SetVisAttrib(int32_t atom, uint8_t attrib) {
    if (atom < 1 || atom > FCTab->GetNAtoms()) return;
    Cstruct::CTElem e = FCTab->GetAtomEntries(atom);
    // The attribute takes bits 28 to 30; for example 5 gives 0x50000000, bold and italic. The
    // colour and default bits stay as they were.
    e.DisplayWord = (e.DisplayWord & ~dwAttribMask) | (uint32_t{attrib & 7u} << 28);
    writeEntry(atom, e);
}

uint8_t TChemGraph::GetVisAttrib(int32_t atom) const {
    if (atom < 1 || atom > FCTab->GetNAtoms()) return 0;
    return static_cast<uint8_t>((FCTab->GetAtomEntries(atom).DisplayWord & dwAttribMask) >> 28);
}

TChemGraph::Fit TChemGraph::FitIntoBox(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       int32_t maxBondLength) const {
    double minX, minY, maxX, maxY, meanX, meanY;
    const double m = FCTab->CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY);
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const double w = double(right) - left, h = double(bottom) - top;
    // A flat extent would divide by zero, so the box size itself serves as the scale.
    const double sx = maxX == minX ? w : w / (maxX - minX);
    const double sy = maxY == minY ? h : h / (maxY - minY);
    double s = sx > sy ? sy : sx;
    if (maxBondLength > 0) {
        const double sb = m > 0 ? maxBondLength / m : maxBondLength;
        if (sb < s) s = sb;
    }
    Fit f;
    f.scale = s;
    // These offsets put the extent's centre on the box's centre; the sum is taken in 64 bits so
    // two large edges cannot overflow.
    f.xOffset = double((int64_t{left} + right) / 2) - s * cx;
    f.yOffset = double((int64_t{top} + bottom) / 2) - s * cy;
    // Clamped before rounding so that a huge or undefined product cannot overflow.
    const double size = std::clamp(m / 5 * s, -100.0, 100.0);
    // With m 1.5 and s 20, size is 6, giving a font of 10, always kept within 8 to 20.
    f.fontSize = std::clamp(static_cast<int32_t>(Round(std::isnan(size) ? 0 : size)) + 4, 8, 20);
    return f;
}

void TChemGraph::ShowMoleculeInABox(TCanvas* canvas, TCGDispMode mode, int32_t left, int32_t top,
                                    int32_t right, int32_t bottom, int32_t maxBondLength) {
    if (!canvas) return;
    const Fit f = FitIntoBox(left, top, right, bottom, maxBondLength);
    canvas->GetFont()->SetName("Courier New");
    canvas->GetFont()->SetSize(f.fontSize);
    DrawMolRaw(mode, f.scale, f.xOffset, f.yOffset, false, canvas);
}

void TChemGraph::PaintFrame(TCanvas& c, int32_t w, int32_t h) {
    const int style = FFrameStyle;
    // Style 0 draws the frame in the background colour, so it does not show.
    TColor pen = style == 0 ? FColorBkg : style == 4 ? FColorHighlight : FColorShadow;
    c.GetPen()->SetColor(pen);
    c.GetBrush()->SetColor(FColorBkg);
    if (style <= 1) {
        c.Rectangle(0, 0, w, h);
        return;
    }
    // The bevelled styles shrink the rectangle by one pixel so that the two bevel lines fit inside
    // the control.
    c.Rectangle(0, 0, w - 1, h - 1);
    if (style > 5) return;
    // Indexed by style minus 2: lowered is dark over highlight, raised is highlight over dark,
    // embossed is shadow on both sides and engraved is highlight on both sides.
    static constexpr int kTopLeft[4] = {0, 1, 2, 1};  // 0 dark, 1 highlight, 2 shadow
    static constexpr int kBottomRight[4] = {1, 0, 2, 1};
    const TColor colors[3] = {FColorDark, FColorHighlight, FColorShadow};
    c.GetPen()->SetColor(colors[kTopLeft[style - 2]]);
    c.MoveTo(1, h - 3);
    c.LineTo(1, 1);
    c.LineTo(w - 2, 1);
    c.GetPen()->SetColor(colors[kBottomRight[style - 2]]);
    c.MoveTo(1, h - 1);
    c.LineTo(w - 1, h - 1);
    c.LineTo(w - 1, 0);
}

void TChemGraph::Paint() {
    if (FSuppressPaint) return;
    // A hidden control still paints at design time so that it stays visible in the designer.
    if (!GetVisible() && !GetComponentState().Contains(csDesigning)) return;
    TCanvas* target = GetCanvas();
    target->SetFont(GetFont());
    const int32_t w = GetWidth(), h = GetHeight();
    TBitmap b(w, h);
    TCanvas& c = *b.GetCanvas();
    c.SetFont(GetFont());
    c.GetBrush()->SetColor(FColorBkg);
    c.GetPen()->SetColor(FColorBkg);
    c.Rectangle(0, 0, w, h);
    c.GetBrush()->SetColor(FColorBkg);
    c.GetFont()->SetColor(FColorStructure);
    PaintFrame(c, w, h);
    // Text is measured with the bitmap's font so that it lands centred.
    if (FCTab->GetNAtoms() == 0) {
        c.TextOut((w - c.TextWidth(kNoStructure)) / 2 + 2, (h - c.TextHeight(kNoStructure)) / 2,
                  kNoStructure);
    } else if (FDrawAsIs) {
        DrawMolRaw(FDisplayMode, 1.0, 0, 0, false, &c);
    } else {
        // An 8-pixel margin on every side keeps the drawing clear of the frame.
        const Fit f = FitIntoBox(8, 8, w - 8, h - 8, FMaxBondLeng);
        c.GetFont()->SetSize(f.fontSize);
        DrawMolRaw(FDisplayMode, f.scale, f.xOffset, f.yOffset, false, &c);
    }
    target->Draw(0, 0, &b);
}

}  // namespace qel::Chemgrph
