#pragma once
// The readers move molfile and SD coordinates to the origin and scale them to whole numbers for
// display; a converted file keeps the author's geometry and units instead, read again from the
// record's text.

#include "tools/qelchem/records.h"

namespace qelchem {

// Puts the coordinates the record's text gives (V2000 or V3000 layout) back into its table.
// Hydrogens the reader folded into their neighbours' counts are passed over. The table stays as
// it is when the text's atoms cannot be matched to the table's; clear-text records are left
// alone, as their readers keep coordinates as written.
void RestoreFileCoordinates(const Record& r);

}  // namespace qelchem
