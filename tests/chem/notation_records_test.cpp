// Every record of the test data: its Hill text reads back as the same formula and charge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chem/cstruct.h"
#include "chem/notation.h"
#include "platform/core/textfile.h"

namespace qel::Notation {
namespace {

// Compares part by part in stored order, indexes 1 to NumAtoms, so two records with the same
// nuclides in a different order count as different; nuclide, mass number and count must all match.
bool sameFormula(const Cform::TFormulaRec& a, const Cform::TFormulaRec& b) {
    if (a.NumAtoms != b.NumAtoms) return false;
    for (int32_t i = 1; i <= a.NumAtoms; ++i)
        if (a.AtNum[i] != b.AtNum[i] || a.AtWgt[i] != b.AtWgt[i] || a.AtCnt[i] != b.AtCnt[i])
            return false;
    return true;
}

TEST(NotationRecords, EveryHillTextOfTheTestDataReadsBackAsTheSameFormula) {
    int records = 0, charged = 0, isotopic = 0;
    // Walks every file under the test data directory, subfolders included, and reads only those
    // ending in .sdf or .mol.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QEL_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".sdf" && entry.path().extension() != ".mol") continue;
        TTextReader f;
        ASSERT_TRUE(f.Open(entry.path().string()));
        Cstruct::TCTab tab(nullptr);
        while (!f.Eof()) {
            // A record that fails to read is skipped and reading goes on from the same reader
            // until it reaches the end.
            if (!tab.ReadFromMDLSDFile(f, nullptr)) continue;
            const THillFormula h = HillFormulaOf(tab);
            // Records without a valid Hill formula are left out of both the check and the counts
            // below.
            if (!h.Valid) continue;
            SCOPED_TRACE(entry.path().filename().string() + ": " + tab.GetStrucName());
            const TParsedFormula back = ParseFormula(h.Text);
            ASSERT_TRUE(back.Ok) << h.Text << ": " << back.Error << " at " << back.ErrorPos;
            EXPECT_TRUE(sameFormula(back.Formula, h.Formula)) << h.Text;
            EXPECT_EQ(back.Charge, h.NetCharge) << h.Text;
            // Writing the parsed formula again must give the identical text, so parse and write
            // agree in both directions.
            EXPECT_EQ(HillText(back.Formula, back.Charge), h.Text);
            EXPECT_EQ(ExactMass(back.Formula), ExactMass(h.Formula)) << h.Text;
            ++records;
            charged += h.NetCharge != 0;
            // Counts texts with a bracketed nuclide such as [13C]; a text that only holds D has no
            // bracket and is not counted.
            isotopic += h.Text.find('[') != std::string::npos;
        }
    }
    // The data must hold what the notation has to carry, or the test shows nothing.
    EXPECT_GT(records, 0);
    EXPECT_GT(charged, 0);
    EXPECT_GT(isotopic, 0);
}

}  // namespace
}  // namespace qel::Notation
