#pragma once
// Aromaticity of connection tables: the bonds of aromatic rings become type 4 (btAromatic), so
// a ring written with alternating single and double bonds (Kekule form) and the same ring
// written with aromatic bonds read alike in searches and fragment counts.
//
// A ring of the ring set (FindSSSR) is aromatic when every atom of it can give pi electrons and
// their sum is 4n+2. An atom gives 1 electron through a double bond that lies on a ring or goes
// out of the ring to an atom no more electronegative than itself; 0 when such a double bond goes
// to a more electronegative atom (a ring C=O) and as a cation without double bond (tropylium);
// 2 from a lone pair (N, P or As with only single bonds, O, S, Se or Te with two, a carbanion).
// Atoms with a triple bond, two double bonds, more than three neighbours or none of these cases
// (a CH2 group) make the ring non-aromatic. Fused rings that are not aromatic on their own are
// aromatic together when the union of two or three of them, sharing bonds, holds 4n+2
// electrons (azulene). A ring written with aromatic bonds throughout stays as written.
//
// Where RDKit's perception differs, these rules decide: a macrocycle of the ring set with 4n+2
// electrons is aromatic with its bridges (porphyrin); an oxonium O with three single bonds (to a
// metal, say) gives no electrons; a fused system aromatic only as a union of four rings or more
// than 24 atoms is left as written.

#include "chem/cstruct.h"

namespace qel::Aromaticity {

// Marks every bond of the table's aromatic rings as btAromatic at both of its atoms and gives
// the number of bonds changed. Fires OnChange once when it changed some bond. Attrib is left as
// it was; the AtFlag bytes end at 0 (the ring search uses them).
int MarkAromaticBonds(Cstruct::TCTab& tab);

}  // namespace qel::Aromaticity
