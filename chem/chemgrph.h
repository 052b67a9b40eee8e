#pragma once
// The structure display: a graphic control that owns one connection table and draws it as a
// two-dimensional structure diagram (bonds as lines, atoms as element labels with their implicit
// hydrogens and charges, or as atom numbers), scaled so that the whole structure fits the control.
// The drawing routines are public so that an application can draw onto any canvas.
//
// Coordinate mapping of every drawing: an atom at (x, y) is drawn at pixel
// (Round(x * scale + xOffset), Round(y * scale + yOffset)); y is not mirrored. Every drawing
// remembers its scale and offsets, and the pointer operations use those of the latest one.
//
// Deliberate choices beyond the plain drawing rules:
// - pixel coordinates are held within +-2^24, so huge or non-finite coordinates cannot overflow;
// - a bond whose label boxes overlap (the shortened segment would point backwards) is not drawn,
//   and a connection slot naming an atom outside the table is passed over;
// - the pointer treats a drawing scale of 0 (a collapsed drawing) as 1, instead of dividing by 0;
// - the chain search stops at the list's capacity and when the walk comes back to its start
//   atom (a ring of two-bonded atoms); the ring search collects at most 100 rings.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "chem/cstruct.h"
#include "maker/qelbase.h"
#include "platform/controls/controls.h"
#include "platform/core/parray.h"
#include "platform/graphics/graphics.h"

namespace qel::Chemgrph {

// What labels the drawing shows: only charged atoms (skeleton), atoms other than uncharged
// carbon, every atom, or atom numbers instead of symbols.
enum TCGDispMode : uint8_t { dmSkeleton, dmHeteroOnly, dmAllAtoms, dmNumbers };

// Sides of the clip boundary (this unit's own type).
enum TDirection : uint8_t { diLeft, diTop, diRight, diBottom };

// The mouse moved over the control: the atom closest to the pointer and its distance, in
// structure coordinates, with the keys held and the pointer's structure coordinates.
using TMoveOverStructEvent =
    std::function<void(TObject* Sender, int32_t ClosestAtom, double Dist, TShiftState Shift,
                       double rMousePosX, double rMousePosY)>;

// Bits of the per-atom display word (CTElem::DisplayWord).
constexpr uint32_t dwColorMask = 0x03FFFFFFu;
constexpr uint32_t dwAttribMask = 0x70000000u;
constexpr uint32_t dwBold = 0x10000000u;
constexpr uint32_t dwInverse = 0x20000000u;
constexpr uint32_t dwItalic = 0x40000000u;
constexpr uint32_t dwDefaultColor = 0x80000000u;

// Draws the connection table it owns as a structure diagram fitted to the control.
class TChemGraph : public TGraphicControl {
  public:
    // An empty structure, drawn as a skeleton.
    explicit TChemGraph(TComponent* AOwner);
    ~TChemGraph() override;

    // Draws the whole control through an off-screen bitmap of its size.
    void Paint() override;
    void SetSuppressPaint(bool value);  // clearing it repaints once
    bool GetSuppressPaint() const { return FSuppressPaint; }
    void SetDrawAsIs(bool value);  // scale 1 and offset 0 instead of fitting
    bool GetDrawAsIs() const { return FDrawAsIs; }
    void StructureHasChanged(TObject* Sender);

    // The table the control owns and draws; a change to it repaints the control.
    Cstruct::TCTab* GetStructure() const { return FCTab.get(); }

    // Published properties; each setter repaints at once when the value changes.
    TColor GetColorBkg() const { return FColorBkg; }
    void SetColorBakG(TColor value);
    Qelbase::TColorScheme GetColorScheme() const { return FColorScheme; }
    void SetColorScheme(Qelbase::TColorScheme value);
    TColor GetColorStructure() const { return FColorStructure; }
    void SetMolColor(TColor value);
    TCGDispMode GetDisplayMode() const { return FDisplayMode; }
    void SetDispMode(TCGDispMode value);
    Qelbase::TFrameStyle GetFrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(Qelbase::TFrameStyle value);
    int32_t GetMaxBondLeng() const { return FMaxBondLeng; }
    void SetMaxbondleng(int32_t value);
    TMoveOverStructEvent OnMoveOverStruct;

    // The scale and offsets of the latest drawing.
    double GetDrawScale() const { return FScale; }
    double GetDrawXOffset() const { return FXOffset; }
    double GetDrawYOffset() const { return FYOffset; }

    // Per-atom label colour and visual attributes (1 bold, 2 inverse, 4 italic); atoms outside
    // 1..NAtoms are ignored (getters give 0).
    void SetAtColor(int32_t atom, TColor color);
    TColor GetAtColor(int32_t atom) const;
    void SetVisAttrib(int32_t atom, uint8_t attrib);
    uint8_t GetVisAttrib(int32_t atom) const;
    void SetClipBoundary(TDirection side, int32_t value) { FClipBoundary[side] = value; }
    int32_t GetClipBoundary(TDirection side) const { return FClipBoundary[side]; }

    // The atom's label (symbol with hydrogens and charge); returns its length.
    int32_t ConstructElemSymb(int32_t atom, std::string& symbol) const;
    void DrawConnections(int32_t atom, bool onceOnly, TCGDispMode mode, double scale,
                         double xOffset, double yOffset, bool useClip, TCanvas* canvas);
    void DispElemSymb(int32_t atom, TCGDispMode mode, double scale, double xOffset, double yOffset,
                      bool useClip, TCanvas* canvas);
    void DrawMolRaw(TCGDispMode mode, double scale, double xOffset, double yOffset, bool useClip,
                    TCanvas* canvas);
    // Fits the structure into the box (no margin of its own) and draws it in "Courier New".
    void ShowMoleculeInABox(TCanvas* canvas, TCGDispMode mode, int32_t left, int32_t top,
                            int32_t right, int32_t bottom, int32_t maxBondLength);

    // Pointer and shape operations.
    void WndProc(TMessage& Message) override;
    void WMMoveOverStruct(TMessage& Message);
    void MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift, double rMousePosX,
                        double rMousePosY);
    void FindRingNextToCursor(float x, float y, Cstruct::RingType& ring);
    int32_t FindChainNexttoCursor(float x, float y, Cstruct::AtListType& list);
    void OptimizeMolShape(int32_t bondLength);

  private:
    struct Fit {
        double scale, xOffset, yOffset;
        int32_t fontSize;
    };
    Fit FitIntoBox(int32_t left, int32_t top, int32_t right, int32_t bottom,
                   int32_t maxBondLength) const;
    void PaintFrame(TCanvas& c, int32_t w, int32_t h);
    int32_t LabelLength(int32_t atom, TCGDispMode mode) const;
    void writeEntry(int32_t atom, const Cstruct::CTElem& entry);
    bool ShowsLabel(int32_t atom, TCGDispMode mode) const;
    double ShapeScore(double bondLength) const;
    void MoveRandomAtom(int32_t bondLength, int32_t step);
    template <class T>
    void StoreAndPaint(T& field, T value) {
        if (field == value) return;
        field = value;
        Paint();
    }

    TColor FColorBkg = clBtnFace;
    TColor FColorStructure = clMaroon;
    TColor FColorDark = clBlack;
    TColor FColorShadow = clGray;
    TColor FColorHighlight = clWhite;
    Qelbase::TColorScheme FColorScheme = Qelbase::csGrayWhite;
    double FScale = 1.0;
    double FXOffset = 0.0;
    double FYOffset = 0.0;
    int32_t FMaxBondLeng = 30;
    Qelbase::TFrameStyle FFrameStyle = Qelbase::fsRaised;
    PArray<int32_t, diLeft, diBottom> FClipBoundary;
    TCGDispMode FDisplayMode = dmSkeleton;
    bool FSuppressPaint = true;
    bool FDrawAsIs = false;
    std::unique_ptr<Cstruct::TCTab> FCTab;
};

// Puts TChemGraph on the palette page "QEL-Chem".
void Register();

}  // namespace qel::Chemgrph
