#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chem/cdata.h"
#include "chem/cform.h"
#include "platform/core/typinfo.h"

namespace qel::Cform {

// One piece of text of the formula image: a mass number, a symbol or a count.
struct TMolForm::Piece {
    std::string Text;
    int32_t Size;  // font size
    int32_t X, Y;
};

namespace {

// What a form description stores as MolFormula: the text as entered whenever that loses nothing
// (it reads back to the same parts, or it is what the display shows), otherwise the parts.
std::string storedMolFormula(const TMolForm& m) {
    const std::string& text = m.GetFormulaText();
    if (m.GetShowAsText()) return text;
    TMolForm reread(nullptr);
    reread.SetVisible(false);  // parsing repaints; nothing needs to be drawn here
    reread.SetMolFormula(text);
    return reread.GetMolFormula() == m.GetMolFormula() ? text : m.GetMolFormula();
}

const bool published =
    RegisterEnum<TIsotVisib>({"ivNone", "ivSpecial", "ivAlways"}) &&
    PublishClass<TMolForm, TGraphicControl>("TMolForm", [](auto& p) {
        p.Publish("Font", "ParentFont", "ParentShowHint", "ShowHint", "Visible", "OnClick",
                  "OnDblClick", "OnMouseMove", "OnMouseDown", "OnMouseUp");
        p.Prop("Alignment", &TMolForm::GetAlignment, &TMolForm::SetAlignment);
        p.Color("ColorBkg", &TMolForm::GetColorBkg, &TMolForm::SetColorBkg);
        p.Color("ColorTxt", &TMolForm::GetColorTxt, &TMolForm::SetColorTxt);
        p.Prop("IsotopeVis", &TMolForm::GetIsotopeVis, &TMolForm::SetIsotVis);
        p.Prop("MolFormula", storedMolFormula, &TMolForm::SetMolFormula);
        p.Prop("ShowAsText", &TMolForm::GetShowAsText, &TMolForm::SetShowAsText);
        p.Prop("Transparent", &TMolForm::GetTransparent, &TMolForm::SetTransparent);
        p.Prop("UseDeuterium", &TMolForm::GetUseDeuterium, &TMolForm::SetUseDeuter);
    });

// A bitmap of the given size filled with colour, its font set up for writing.
std::unique_ptr<TBitmap> filledBitmap(int32_t width, int32_t height, TFont* font, TColor fill,
                                      TColor text) {
    auto b = std::make_unique<TBitmap>(width, height);
    TCanvas* c = b->GetCanvas();
    c->SetFont(font);
    c->GetBrush()->SetColor(fill);
    c->GetPen()->SetColor(fill);
    c->Rectangle(0, 0, width, height);
    c->GetFont()->SetColor(text);
    return b;
}

// The part of the text image [1, x) that is shown, and where. Source and destination always have
// the same size: a copy one pixel narrower than its destination would be stretched.
void alignRects(TAlignment alignment, int32_t W, int32_t H, int32_t x, TRect& src, TRect& dst) {
    switch (alignment) {
        case taLeftJustify:
            // What lies beyond the control's right edge would be clipped anyway.
            src = Rect(1, 1, std::min(x, W), H);
            dst = src;
            break;
        case taRightJustify:
            src = W < x ? Rect(x - W, 1, x, H) : Rect(0, 1, x, H);
            dst = Rect(W - src.Width(), 1, W, H);
            break;
        default:
            src = W < x ? Rect((x - W) / 2, 1, (x - W) / 2 + W, H) : Rect(0, 1, x, H);
            dst = Rect((W - src.Width()) / 2, 1, (W - src.Width()) / 2 + src.Width(), H);
            break;
    }
}

}  // namespace

int32_t TMolForm::layoutPieces(TCanvas& measure, int32_t normalSize, int32_t smallSize,
                               int32_t height, std::vector<Piece>& pieces) const {
    int32_t x = 1;
    auto add = [&](std::string text, int32_t size, int32_t y) {
        measure.GetFont()->SetSize(size);
        const int32_t width = measure.TextWidth(text);
        pieces.push_back({std::move(text), size, x, y});
        x += width;
    };
    if (FShowAsText) {
        add(FFormulaText, normalSize, height / 5);
        return x;
    }
    for (int32_t i = 1; i <= FParts.NumAtoms; ++i) {
        const int32_t z = FParts.AtNum[i], mass = FParts.AtWgt[i], count = FParts.AtCnt[i];
        if (count == 0) continue;
        const bool deuterium = z == 1 && mass == 2 && FUseDeuterium;
        const bool isotope =
            FIsotopeVis == ivAlways || (FIsotopeVis == ivSpecial && mass != Cdata::IntAtWeight(z));
        if (isotope && !deuterium) add(std::to_string(mass), smallSize, 0);
        add(deuterium ? "D" : Cdata::CElemSymb(z), normalSize, height / 5);
        if (count > 1) add(std::to_string(count), smallSize, height / 4 + smallSize);
    }
    return x;
}

void TMolForm::Paint() {
    if (!GetVisible() && !GetComponentState().Contains(csDesigning)) return;
    TCanvas* canvas = GetCanvas();
    canvas->SetFont(GetFont());
    const int32_t F = canvas->GetFont()->GetSize();
    const int32_t S = int32_t(Round(F * 0.8)) + 1;
    canvas->GetFont()->SetSize(S);
    SetHeight(2 * canvas->TextHeight("M"));
    canvas->GetFont()->SetSize(F);
    const int32_t W = GetWidth(), H = GetHeight();
    if (W <= 0 || H <= 0) return;

    const TColor background = FTransparent ? TColor(0) : FColorBkg;
    const auto result = filledBitmap(W, H, GetFont(), background, FColorTxt);
    // Measured first, so that only the part of the formula that is shown needs to be drawn:
    // shifted left by the part cut off, any formula or text fits the image of twice the width.
    std::vector<Piece> pieces;
    const int32_t x = layoutPieces(*result->GetCanvas(), F, S, H, pieces);
    TRect src, dst;
    alignRects(FAlignment, W, H, x, src, dst);
    const int32_t shift = std::max(0, src.Left - 1);
    OffsetRect(src, -shift, 0);
    const auto text = filledBitmap(2 * W, H, GetFont(), background, FColorTxt);
    const auto mask = filledBitmap(2 * W, H, GetFont(), clWhite, clBlack);
    for (TCanvas* c : {text->GetCanvas(), mask->GetCanvas()}) {
        for (const Piece& p : pieces) {
            c->GetFont()->SetSize(p.Size);
            c->TextOut(p.X - shift, p.Y, p.Text);
        }
    }
    result->GetCanvas()->CopyRect(dst, text->GetCanvas(), src);
    if (FTransparent) {
        // The mask blackens the glyph pixels and keeps the parent elsewhere; the image, black
        // around its glyphs, then fills them in.
        canvas->SetCopyMode(cmSrcAnd);
        canvas->CopyRect(dst, mask->GetCanvas(), src);
        canvas->SetCopyMode(cmSrcPaint);
        canvas->Draw(0, 0, result.get());
    }
    canvas->SetCopyMode(cmSrcCopy);
    if (!FTransparent) canvas->Draw(0, 0, result.get());
}

void Register() { RegisterComponents("QEL-Chem", {ClassOf<TMolForm>()}); }

void TMolForm::repaint() {
    if (FTransparent)
        Invalidate();
    else
        Paint();
}

void TMolForm::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    repaint();
}

void TMolForm::SetColorBkg(TColor value) {
    if (value == FColorBkg) return;
    FColorBkg = value;
    Paint();
}

void TMolForm::SetColorTxt(TColor value) {
    if (value == FColorTxt) return;
    FColorTxt = value;
    Paint();
}

void TMolForm::SetIsotVis(TIsotVisib value) {
    if (value == FIsotopeVis) return;
    FIsotopeVis = value;
    repaint();
}

void TMolForm::SetShowAsText(bool value) {
    if (value == FShowAsText) return;
    FShowAsText = value;
    repaint();
}

void TMolForm::SetUseDeuter(bool value) {
    if (value == FUseDeuterium) return;
    FUseDeuterium = value;
    repaint();
}

void TMolForm::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    if (value)
        Invalidate();
    else
        Paint();
}

}  // namespace qel::Cform
