#pragma once
// TStructureFile: a gallery-side component that fills a structure display from a molfile or
// one record of an SD file when its form is loaded:
//
//   object Caffeine: TStructureFile
//     FileName = 'demo.sdf'
//     Record = 8
//     Display = ChemGraph1
//   end
//
// The display's connection table is not a published property, so a description cannot hold a
// structure itself; this component is the bridge. A file that cannot be read fails the loading
// of the form (EFormFileError names the component), so a gallery never shows an empty display
// by mistake.

#include <string>

#include "chem/chemgrph.h"
#include "platform/core/classes.h"

namespace qelgallery {

class TStructureFile : public qel::TComponent {
  public:
    explicit TStructureFile(qel::TComponent* AOwner) : TComponent(AOwner) {}

    const std::string& GetFileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    int32_t GetRecord() const { return FRecord; }
    void SetRecord(int32_t value) { FRecord = value; }
    qel::Chemgrph::TChemGraph* GetDisplay() const { return FDisplay; }
    void SetDisplay(qel::Chemgrph::TChemGraph* value);

    void Loaded() override;
    void Notification(qel::TComponent* AComponent, qel::TOperation Operation) override;

    // Reads record (1-based; a molfile has one) of fileName into tab. False when the file
    // cannot be opened, has fewer records, or the record is malformed.
    static bool ReadRecord(const std::string& fileName, int32_t record, qel::Cstruct::TCTab& tab);

  private:
    std::string FFileName;
    int32_t FRecord = 1;
    qel::Chemgrph::TChemGraph* FDisplay = nullptr;
};

}  // namespace qelgallery
