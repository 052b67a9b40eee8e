#pragma once
// Unit Notation: formulas as chemists and other programs write them. Symbols keep their case
// (CO2 is carbon dioxide, Co cobalt), isotopes stand in brackets ("[13C]H4", D for deuterium),
// parentheses multiply ("Ca(OH)2"), and a net charge follows at the end ("C10H16N+", "O-2").
// Printing uses Hill order: C first, H second, then the other symbols alphabetically; without
// carbon every symbol, H included, goes alphabetically. The isotopes of an element follow its
// natural part by mass number (C, [13C]; H, D).
//
// Stateless; nothing raises. TMolForm keeps its own text syntax and printing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/cform.h"
#include "chem/cstruct.h"

namespace qel::Notation {

// Mass of one nuclide in unified atomic mass units. For the element's nominal mass number (and
// for mass number 0) it is the element's exact weight, so that a plain formula weighs as it
// always did; 0 for a nuclide not known.
double NuclideMass(int32_t AtNum, int32_t MassNumber);
// Monoisotopic mass with every part weighed as its own nuclide ([13C]H4 is 17.0347, D2O
// 20.0231); 0 when a part is a nuclide not known. No electron mass is taken off for a charge.
double ExactMass(const Cform::TFormulaRec& Formula);

// Average weight: the element table's weight for natural parts, the nuclide's mass for an
// isotope ([13C]H4 weighs 17.0352, not 16.043); 0 when a part is a nuclide not known.
double AverageWeight(const Cform::TFormulaRec& Formula);

// The formula in Hill order with the net charge behind it ("C2H6O", "C4H12N+", "O-2"). Parts
// of one nuclide are merged; parts with count 0 are left out; an empty formula gives "".
std::string HillText(const Cform::TFormulaRec& Formula, int32_t NetCharge = 0);
// The same notation in the formula's own part order, nothing merged ("C2H6CO").
std::string PartOrderText(const Cform::TFormulaRec& Formula, int32_t NetCharge = 0);
// What Describe gives.
struct TDescription {
    std::string Text;         // HillText or PartOrderText
    double ExactMass = 0;     // as ExactMass gives it
    int32_t NominalMass = 0;  // the written parts' mass numbers times their counts
};
// The text, in Hill order or the formula's own, and the masses of a formula, its parts read
// once: formula texts are made for every record of a file.
TDescription Describe(const Cform::TFormulaRec& Formula, int32_t NetCharge, bool Hill);
// The formula with its parts merged per nuclide and put in Hill order (counts are summed; a
// sum above 255 keeps 255, which only a hand-made record can reach).
Cform::TFormulaRec InHillOrder(const Cform::TFormulaRec& Formula);

// Sum of the formal charges of the table's atoms.
int32_t NetCharge(const Cstruct::TCTab& Tab);
// What HillFormulaOf gives: the formula record in Hill order, the net charge and the text.
struct THillFormula {
    bool Valid = false;  // false when the formula needs more than 20 parts
    // The formula record, in Hill order.
    Cform::TFormulaRec Formula;
    // The sum of the formal charges.
    int32_t NetCharge = 0;
    std::string Text;  // HillText of the two; empty when not valid
};
// The formula of a table in Hill order, with its net charge and text.
THillFormula HillFormulaOf(const Cstruct::TCTab& Tab);

// One element written as in a formula: "C", "Cl", "D" or a nuclide in brackets, "[13C]",
// "[2H]". Reads from Pos (0-based) and moves it behind what was read; false, with Pos on the
// character that could not be read, when there is no such element.
bool ReadElement(const std::string& Text, size_t& Pos, int32_t& AtNum, int32_t& MassNumber);

// Adds the nuclide with the counts Lo..Hi to the bounds of a formula search. Empty when added,
// else why not: the counts must satisfy 0 <= Lo <= Hi <= 255, a nuclide comes once, and the
// bounds hold at most MaxFormParts.
std::string AddSearchRange(Cform::TFormulaRec& Lower, Cform::TFormulaRec& Upper, int32_t AtNum,
                           int32_t MassNumber, int64_t Lo, int64_t Hi);

// What ParseFormula gives.
struct TParsedFormula {
    // True when the whole text was read.
    bool Ok = false;
    Cform::TFormulaRec Formula;  // merged per nuclide, in Hill order
    // The net charge written after the formula.
    int32_t Charge = 0;
    size_t ErrorPos = 0;  // 1-based position of the first character that could not be read
    std::string Error;    // what is wrong there
};
// Reads a formula in this notation. Blanks may separate parts and the charge. A count binds to
// the element or bracket before it and is 1..255 without a leading zero, so "Fe2+" is Fe2 with
// charge +1 and iron(II) is "Fe+2" (or "Fe 2+"); a charge of one is written "+" or "-" alone.
// Anything else is refused with its position: "H-1", "C2H6O)", "C0H4", more than 20 nuclides,
// a count above 255 after multiplying.
TParsedFormula ParseFormula(const std::string& Text);

}  // namespace qel::Notation
