#pragma once
// Unit Cform: TMolForm holds one molecular formula as an ordered list of at most 20 parts
// (atomic number, mass number, count), reads it from text, prints, compares and weighs it,
// searches formulas of a given mass and draws it. TFormulaRec is the same list as plain data.
//
// Limits of the byte fields, chosen so that no mass is ever wrong without notice:
// - Reading stops at a 21st part: the 20 parts before it stay, as after any failing part.
// - A part whose mass number or count (after a bracket multiplier) exceeds 255 fails like an
//   unknown symbol and ends the reading. This applies to Fm, Md and Lr, whose nominal weights
//   (257, 257, 256) do not fit; they can be read only with an explicit isotope number <= 255.
// - SetAtWgt and SetAtCnt ignore values outside 0..255 instead of keeping their low 8 bits.
// - A bracket followed by no digits multiplies by 1.
// - CompareTo has room for every distinct (atomic number, mass number) pair of both formulas
//   (40), so its result is always exact.
// - The search treats an upper formula whose NumAtoms lies outside 1..20 as one without parts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/stdctrls.h"
#include "platform/core/parray.h"
#include "platform/graphics/graphics.h"

namespace qel::Cform {

// Parts a formula holds at most.
constexpr int32_t MaxFormParts = 20;

// Plain data; callers fill it directly, so the field layout is part of the interface.
struct TFormulaRec {
    int32_t NumAtoms = 0;                      // parts in use, 0..MaxFormParts
    PArray<uint8_t, 1, MaxFormParts> AtNum{};  // atomic number of each part
    PArray<uint8_t, 1, MaxFormParts> AtWgt{};  // mass number of each part
    PArray<uint8_t, 1, MaxFormParts> AtCnt{};  // count of each part
};

// Which mass numbers the display shows: none, those that differ from the element's
// nominal mass, or all.
enum TIsotVisib : uint8_t { ivNone, ivSpecial, ivAlways };

// How a bounded formula search ended: a hit, the end of the enumeration, or the work budget.
enum TSearchOutcome : uint8_t { soFound, soExhausted, soStopped };

// Shows the formula with counts as lowered and mass numbers as raised small digits, or the text
// as entered (ShowAsText). Transparent lets the parent show around the glyphs. Painting sets the
// height to follow the font. A formula wider than the control is cut on both sides when centred,
// on the left when right-aligned and on the right when left-aligned, however long it is.
class TMolForm : public TGraphicControl {
  public:
    // An empty formula, centred, black on the button face colour.
    explicit TMolForm(TComponent* AOwner);

    // Published properties; each setter repaints when the value changes.
    // Alignment: where the formula stands in the control.
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // The background, unless Transparent.
    TColor GetColorBkg() const { return FColorBkg; }
    void SetColorBkg(TColor value);
    // The colour of the formula.
    TColor GetColorTxt() const { return FColorTxt; }
    void SetColorTxt(TColor value);
    // Which mass numbers are shown (TIsotVisib).
    TIsotVisib GetIsotopeVis() const { return FIsotopeVis; }
    void SetIsotVis(TIsotVisib value);
    // Shows the text as entered instead of the parts.
    bool GetShowAsText() const { return FShowAsText; }
    void SetShowAsText(bool value);
    // Leaves the background unpainted, so the parent shows around the glyphs.
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // Writes hydrogen of mass 2 as D.
    bool GetUseDeuterium() const { return FUseDeuterium; }
    void SetUseDeuter(bool value);
    // Draws the parts (or the text) and sets the height to follow the font.
    void Paint() override;

    // The number of parts, and their atomic number, mass number and count by index 1..NumAtoms;
    // getters give 0 outside it, setters then do nothing and take only values 0..255.
    int32_t GetNumAtoms() const { return FParts.NumAtoms; }
    void SetNumAtoms(int32_t n);  // 1..20, else ignored; the arrays are not touched
    int32_t GetAtNum(int32_t i) const;
    int32_t GetAtWgt(int32_t i) const;
    int32_t GetAtCnt(int32_t i) const;
    void SetAtNum(int32_t i, int32_t v);
    void SetAtWgt(int32_t i, int32_t v);
    void SetAtCnt(int32_t i, int32_t v);

    // Reads the formula from Text (as ScanMolFormula) and keeps Text for ShowAsText.
    void SetMolFormula(const std::string& Text);
    // The formula as AsString(1) writes it.
    std::string GetMolFormula() const { return AsString(1); }
    // The text last given to SetMolFormula.
    const std::string& GetFormulaText() const { return FFormulaText; }
    void ScanMolFormula(const std::string& Text);  // with brackets
    void ReadFromString(const std::string& Text);  // without brackets
    // Reads one part starting at pos (1-based) and leaves pos on the character that ended it.
    bool ScanNextFormPart(const std::string& Text, int32_t& Pos, int32_t& AtomicNumber,
                          int32_t& MassNumber, int32_t& Count) const;

    // Mode 1 writes mass numbers in front of the symbols ("1H2 16O "), any other mode not.
    // Each part is followed by a blank. In mode 1 a count of 1 is written out when another part
    // follows ("12C1 16O "), since "12C 16O" would read back as C16 O.
    std::string AsString(int32_t Mode) const;
    std::string ChemElem(int32_t AtomicNumber, int32_t MassNumber, int32_t Count,
                         uint8_t Mode) const;
    // 0 equal, 1 this contains Other, 2 this is contained in Other, -1 neither,
    // -2 either formula is empty.
    int32_t CompareTo(const TMolForm* Other) const;

    // Average weight, monoisotopic mass and nominal mass of the formula.
    double ChemMolWgt() const;
    double ExactMolWgt() const;
    int32_t NominalMolWgt() const;

    // Empties the formula and its text, and repaints.
    void Clear();
    // Repaints.
    void ShowIt();
    // Copies the formula and the display properties from or to another TMolForm.
    void Assign(TPersistent* Source) override;
    void AssignTo(TPersistent* Dest) override;

    // Formula search by mass: the combinations of MaxFormula's parts between the lower and the
    // upper counts are tried from the upper counts downwards; each hit becomes the formula and
    // the next call continues behind it.
    bool InitFindFormula(double Target, double Tolerance, const TFormulaRec& Lower,
                         const TFormulaRec& Upper);
    bool FindFormulaNominalMass(bool ValenceTest);
    bool FindFormulaExactMass(bool ValenceTest);
    bool FindFormulaIntern(bool Nominal, bool ValenceTest);
    // FindFormulaIntern with bounded work, for callers that must answer in time: every count the
    // search tries costs one unit of Budget, which the call lowers by what it used. When the
    // budget runs out the result is soStopped and the search stays where it was. Exact masses
    // are those of each part's own nuclide (a deuterium part weighs as deuterium). EvenElectron
    // keeps only formulas with an even number of electrons, that is with a whole number of
    // rings plus double bonds (the nitrogen rule).
    TSearchOutcome FindFormulaBounded(bool Nominal, bool ValenceTest, bool EvenElectron,
                                      int64_t& Budget);
    // The mass, tolerance and bounds of the search InitFindFormula set up.
    double GetTargetMass() const { return FTargetMass; }
    double GetMassTolerance() const { return FMassTolerance; }
    const TFormulaRec& GetMinFormula() const { return FMinFormula; }
    const TFormulaRec& GetMaxFormula() const { return FMaxFormula; }
    int32_t GetSearchCount(int32_t i) const;  // 0 outside 1..20

    class SearchPlan;

  private:
    struct Piece;
    // Invalidate while transparent (the parent must paint first), otherwise paint at once.
    void repaint();
    // Positions of the pieces of text in the formula image; returns the x behind the last.
    int32_t layoutPieces(TCanvas& measure, int32_t normalSize, int32_t smallSize, int32_t height,
                         std::vector<Piece>& pieces) const;
    bool appendPart(int32_t AtomicNumber, int32_t MassNumber, int64_t Count);
    bool nextCombination();
    struct SearchLimits;
    TSearchOutcome findFormula(bool Nominal, const SearchLimits& limits);

    TAlignment FAlignment = taCenter;
    TColor FColorBkg = clBtnFace;
    TColor FColorTxt = clBlack;
    TFormulaRec FParts;
    PArray<int32_t, 1, MaxFormParts> FSearchCounts{};
    double FTargetMass = 0.0;
    double FMassTolerance = 0.05;
    bool FUseDeuterium = true;
    bool FShowAsText = false;
    bool FTransparent = false;
    std::string FFormulaText = "H2O";
    TIsotVisib FIsotopeVis = ivSpecial;
    TFormulaRec FMinFormula;
    TFormulaRec FMaxFormula;
    std::shared_ptr<const SearchPlan> FSearchPlan;  // kept while the query stays the same
};

// Puts TMolForm on the palette page "QEL-Chem".
void Register();

}  // namespace qel::Cform
