#pragma once
// The object inspector: a component selector on top and a two-column grid of property rows
// below it. The value cell of the current row carries its editor: a text field, a drop-down of
// the value list, and a "..." button for properties with a dialog (colours, fonts, file names).
// Sub-object rows expand and collapse by a click on their name; a scroll bar beside the grid
// shows and moves the rows in view.

#include <functional>
#include <string>

#include "platform/controls/buttons.h"
#include "platform/controls/grids.h"
#include "platform/controls/scrollbar.h"
#include "tools/qeldesigner/inspector_rows.h"

namespace qeldesigner {

class InspectorPanel : public qel::TCustomControl {
  public:
    InspectorPanel(qel::TComponent* owner, DesignDocument& document);

    // Builds the rows again for what the document inspects now and repaints.
    void Refresh();
    const InspectorRows& Rows() const { return rows_; }

    qel::TComboBox& Selector() { return *selector_; }
    qel::TDrawGrid& Grid() { return *grid_; }
    qel::TScrollBar& ScrollBar() { return *scrollBar_; }
    qel::TEdit& ValueEdit() { return *edit_; }
    qel::TComboBox& ValueList() { return *list_; }
    qel::TSpeedButton& DialogButton() { return *dialog_; }
    // Makes the row of path the current one (its editor shows); false when there is none.
    bool SelectRow(const std::string& path);
    // The path of the current row, or empty.
    std::string CurrentPath() const;

    // After each edit: why a value was refused or a dialog failed, or empty when it worked.
    std::function<void(const std::string&)> OnMessage;

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  private:
    void drawCell(int32_t col, int32_t row, const qel::TRect& rect, qel::TGridDrawState state);
    void gridMouseDown(int32_t x, int32_t y);
    void placeEditor();
    bool hasDialog(const InspectorRow& row) const;
    void commit(const std::string& value);
    void runDialog();
    void fillSelector();
    void report(const std::optional<std::string>& problem);
    void layout();
    void keepRowsInView();
    void syncScrollBar();

    InspectorRows rows_;
    qel::TComboBox* selector_ = nullptr;
    qel::TDrawGrid* grid_ = nullptr;
    qel::TScrollBar* scrollBar_ = nullptr;  // shows where the rows in view are among all
    qel::TEdit* edit_ = nullptr;
    qel::TComboBox* list_ = nullptr;
    qel::TSpeedButton* dialog_ = nullptr;
    std::string editPath_;       // the row the value editor shows, empty while none shows
    bool summaryShown_ = false;  // the selector's first entry counts a multiple selection
    bool filling_ = false;  // while the panel sets its editors, their events are not the user's
};

}  // namespace qeldesigner
