#pragma once
// Fixed knowledge of the chemical elements 1..103, CAS registry numbers and a dictionary
// compression of chemical names. Stateless: every function reads constant tables only and may be
// called from any thread. Atomic number 0 means "no element"; nothing here raises.

#include <cstdint>
#include <string>

namespace qel::Cdata {

std::string CElemSymb(int32_t AtNum);  // empty outside 1..103
std::string CElemName(int32_t AtNum);  // lower case, as tabulated ("litium", "flourine", ...)
// Exact, case-sensitive match of the symbol; 0 when none ("CL", " C" and "D" give 0).
int32_t AtomicNumber(const std::string& Symbol);
int32_t IntAtWeight(int32_t AtNum);   // nominal mass number; 0 outside 1..103
double ExactAtWeight(int32_t AtNum);  // monoisotopic mass; 0 outside 1..103
double ChemAtWeight(int32_t AtNum);   // average weight; 0 outside 1..103 and where none is known
double VDWRadius(int32_t AtNum);      // in angstrom; 0 outside 1..53 and where none is known
int32_t NumOuterElectrons(int32_t AtNum);
std::string ShortElectronConfig(int32_t AtNum);  // "[Ar] 3d6 4s2"
std::string FullElectronConfig(int32_t AtNum);   // "1s2 2s2 2p6 3s2 3p6 3d6 4s2"
// Column 0..17 and row 0..8 of the element in the periodic-system grid; (0, 0) outside 1..103.
void PerSysCoord(int32_t AtNum, int32_t& X, int32_t& Y);

// A CAS number is held as an integer whose last decimal digit is the check digit (50-00-0 is
// 50000). Negative numbers are never valid CAS numbers, so CheckCASNr rejects them.
bool CheckCASNr(int32_t Nr);
std::string FormatCASNr(int32_t Nr);  // 50000 -> "50-00-0", 12 -> "0-01-2"
// Accepts "digits-dd-d" with blanks around it. Nr receives the number when the text is well
// formed and all digits (also when the check digit is wrong); it is left unchanged when the text
// is malformed, holds a non-digit or exceeds the 32-bit range.
bool ConvertStrToCASNr(const std::string& Text, int32_t& Nr);

// Letters A..Z are lowered, then every dictionary fragment is replaced by its code byte 128..255.
// Input bytes at or above 128 cannot be told from codes and expand as fragments.
std::string CompressChemName(const std::string& Name);
std::string DeCompressChemName(const std::string& Compressed);

}  // namespace qel::Cdata
