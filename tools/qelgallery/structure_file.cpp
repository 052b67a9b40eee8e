/*
 * Fills a structure display's connection table from a molfile or one SD-file record when the form
 * is loaded, failing the load when the record cannot be read. Loaded reads straight into the
 * display's table, then mirrors it for display.
 */
#include "tools/qelgallery/structure_file.h"

#include <filesystem>

#include "chem/molpicture.h"
#include "platform/core/formfile.h"
#include "platform/core/textfile.h"
#include "platform/core/typinfo.h"

namespace qelgallery {

namespace {

const bool published =
    qel::PublishClass<TStructureFile, qel::TComponent>("TStructureFile", [](auto& p) {
        p.Prop("FileName", &TStructureFile::GetFileName, &TStructureFile::SetFileName).Default("");
        p.Prop("Record", &TStructureFile::GetRecord, &TStructureFile::SetRecord)
            .Default(int64_t{1});
        p.Component("Display", &TStructureFile::GetDisplay, &TStructureFile::SetDisplay);
    });

bool isSdFile(const std::string& fileName) {
    const std::string ext = std::filesystem::path(fileName).extension().string();
    // Only these three spellings select SD reading; any other extension, such as '.Sdf', is read
    // as a single molfile.
    return ext == ".sdf" || ext == ".sd" || ext == ".SDF";
}

}  // namespace

void TStructureFile::SetDisplay(qel::Chemgrph::TChemGraph* value) { FDisplay = value; }

bool TStructureFile::ReadRecord(const std::string& fileName, int32_t record,
                                qel::Cstruct::TCTab& tab) {
    qel::TTextReader reader;
    if (record < 1 || !reader.Open(fileName)) return false;
    // A molfile holds one structure, so any record other than 1 fails.
    if (!isSdFile(fileName)) return record == 1 && tab.ReadFromMDLMolFile(reader);
    // Earlier records are read into tab and overwritten: for record 3, reads 1 and 2 are discarded
    // and the third read's result is returned; reaching the end of the file first returns false.
    for (int32_t i = 1; i <= record; ++i) {
        if (reader.Eof()) return false;
        const bool ok = tab.ReadFromMDLSDFile(reader, nullptr);
        if (i == record) return ok;
    }
    return false;
}

void TStructureFile::Loaded() {
    TComponent::Loaded();
    if (!FDisplay) return;
    qel::Cstruct::TCTab& tab = *FDisplay->GetStructure();
    if (!ReadRecord(FFileName, FRecord, tab))
        throw qel::Exception(GetName() + ": cannot read record " + std::to_string(FRecord) +
                             " of '" + FFileName + "'");
    qel::Molpicture::MirrorYForDisplay(tab);
}

void TStructureFile::Notification(qel::TComponent* AComponent, qel::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == qel::opRemove && AComponent == FDisplay) FDisplay = nullptr;
}

}  // namespace qelgallery
