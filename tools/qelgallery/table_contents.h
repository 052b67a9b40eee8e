#pragma once
// TTableContents: a gallery-side component that fills a table editor when its form is loaded:
//
//   object Contents1: TTableContents
//     Editor = Table1
//     Cells = ('1.5 2.25A NAN' '-1E12 - 7B')
//     ColNames = ('mass' 'volume' 'density')
//     DecPlaces = '3 -1 2'
//     Selection = '2 1 3 2'
//   end
//
// Cells holds one line per data row, blank-separated: a number, optionally followed by A, B or
// AB for the marks; NAN for a cell without a number; "-" for a cell without a valid value. The
// table takes the size of Cells. Selection gives data column and row of two corners. With
// OpenComment the comment editor is opened as a right click on the top-left cell opens it.
// The table's values are no published properties, so a description cannot hold them itself;
// this component is the bridge. A token that is not one of the above fails the loading.

#include <string>
#include <vector>

#include "gui/ntabed.h"
#include "platform/core/classes.h"

namespace qelgallery {

class TTableContents : public qel::TComponent {
  public:
    explicit TTableContents(qel::TComponent* AOwner) : TComponent(AOwner) {}

    qel::Ntabed::TNTabEd* GetEditor() const { return FEditor; }
    void SetEditor(qel::Ntabed::TNTabEd* value) { FEditor = value; }
    std::vector<std::string> Cells, ColNames, RowNames;
    std::string DecPlaces, ColAttribs, RowAttribs, Selection;
    bool OpenComment = false;

    void Loaded() override;
    void Notification(qel::TComponent* AComponent, qel::TOperation Operation) override;

  private:
    void FillCells();
    qel::Ntabed::TNTabEd* FEditor = nullptr;
};

}  // namespace qelgallery
