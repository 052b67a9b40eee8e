// The gallery's bridge from a structure file to a structure display on a form.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "chem/chemgrph.h"
#include "platform/core/formfile.h"
#include "tests/support/temp_dir.h"
#include "tools/qelgallery/gallery.h"
#include "tools/qelgallery/structure_file.h"

namespace qelgallery {
namespace {

// The demo SD file is reached relative to the gallery forms folder; it is used here both with and
// without a Record.
const std::string kDemo = std::string(QEL_GALLERY_FORMS_DIR) + "/../../qelchem/data/demo.sdf";

// A form with one display filled by a TStructureFile with the given properties.
std::string describe(const std::string& loaderProps) {
    // Graph comes before Loader in the text, and Loader names it in Display; each property in
    // loaderProps must end in a newline, as every case below does.
    return "object F: TForm\n  Width = 320\n  Height = 220\n"
           "  object Graph: TChemGraph\n    Left = 10\n    Top = 10\n  end\n"
           "  object Loader: TStructureFile\n" +
           loaderProps + "    Display = Graph\n  end\nend\n";
}

TEST(GalleryStructureFile, FillsTheDisplayFromAMolfileOrAnSdRecord) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // Each case pairs the loader's properties with the structure name and atom count the display
    // must then hold; a molfile gives its one structure, Record 8 of the demo file is expected to
    // be caffeine with 14 atoms, and with no Record the demo file is expected to give water with 1
    // atom.
    struct Case {
        std::string props;
        std::string name;
        int atoms;
    };
    const Case cases[] = {
        {"    FileName = '" + std::string(QEL_GALLERY_FORMS_DIR) + "/imatinib.mol'\n", "imatinib",
         37},
        {"    FileName = '" + kDemo + "'\n    Record = 8\n", "caffeine", 14},
        {"    FileName = '" + kDemo + "'\n", "water", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same s.qfm is overwritten for each case, so each load reads only the current case's
        // properties.
        std::ofstream(dir.Path("s.qfm")) << describe(c.props);
        auto form = LoadForm(dir.Path("s.qfm"));
        auto* graph = dynamic_cast<qel::Chemgrph::TChemGraph*>(form->FindComponent("Graph"));
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetStructure()->GetStrucName(), c.name);
        EXPECT_EQ(graph->GetStructure()->GetNAtoms(), c.atoms);
    }
}

TEST(GalleryStructureFile, TheDisplayShowsTheAuthorsLayout) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // File y grows upwards: the oxygen is drawn above the carbon, where the display's y is less.
    const std::string carbonyl =
        "carbonyl\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 C   0  0\n"
        "    0.0000    1.5000    0.0000 O   0  0\n"
        "  1  2  2  0\nM  END\n";
    std::ofstream(dir.Path("c.mol")) << carbonyl;
    // The SD file holds the same record twice, so Record 2 must get past one whole record before
    // reading, and it must still give the same layout as the molfile.
    std::ofstream(dir.Path("c.sdf")) << carbonyl << "$$$$\n" << carbonyl << "$$$$\n";
    const std::string loaders[] = {"    FileName = 'c.mol'\n",
                                   "    FileName = 'c.sdf'\n    Record = 2\n"};
    for (const std::string& props : loaders) {
        SCOPED_TRACE(props);
        std::ofstream(dir.Path("s.qfm")) << describe(props);
        auto form = LoadForm(dir.Path("s.qfm"));
        auto* graph = dynamic_cast<qel::Chemgrph::TChemGraph*>(form->FindComponent("Graph"));
        ASSERT_NE(graph, nullptr);
        const qel::Cstruct::TCTab& tab = *graph->GetStructure();
        // Column 2 of GetCoords is y: the oxygen, atom 2, sits at 1.5 in the file and must come
        // out smaller than the carbon, atom 1; the second check requires that the oxygen's display
        // y is not pushed below 0.
        EXPECT_LT(tab.GetCoords(2, 2), tab.GetCoords(1, 2));
        EXPECT_GE(tab.GetCoords(2, 2), 0) << "the layout keeps its place";
    }
}

TEST(GalleryStructureFile, AFileThatCannotBeReadFailsTheForm) {
    qel::test::TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // A missing file, Record 11 and Record 0 must each make the load throw, and every message must
    // name the component Loader.
    const std::string cases[] = {
        "    FileName = 'missing.mol'\n",
        "    FileName = '" + kDemo + "'\n    Record = 11\n",
        "    FileName = '" + kDemo + "'\n    Record = 0\n",
    };
    for (const std::string& props : cases) {
        SCOPED_TRACE(props);
        std::ofstream(dir.Path("s.qfm")) << describe(props);
        try {
            LoadForm(dir.Path("s.qfm"));
            ADD_FAILURE() << "the form loaded";
        } catch (const qel::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("Loader"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace qelgallery
