#pragma once
// The designer's main window: a menu bar, the palette, the inspector on the left, the designed
// form in the middle and a status line. The window owns the document and the editor and keeps
// the views in step with every change.

#include <map>
#include <memory>
#include <string>

#include "platform/controls/buttons.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "tools/qeldesigner/design_editor.h"
#include "tools/qeldesigner/form_view.h"
#include "tools/qeldesigner/inspector_window.h"
#include "tools/qeldesigner/palette_window.h"
#include "tools/qeldesigner/preview_window.h"

namespace qeldesigner {

class DesignerWindow : public qel::TForm {
  public:
    explicit DesignerWindow(qel::TComponent* owner);
    ~DesignerWindow() override;

    DesignDocument& Document() { return *document_; }
    DesignEditor& Editor() { return *editor_; }
    const PaletteModel& Palette() const { return palette_; }
    PaletteBar& PaletteView() { return *paletteBar_; }
    FormView& View() { return *formView_; }
    InspectorPanel& Inspector() { return *inspector_; }
    std::string Status() const { return status_->GetCaption(); }

    // The menu of a menu-bar title ("File", "Edit", ...), and one of its items by caption
    // (without '&' or "..."), a submenu's item as "Align|Lefts"; nullptr when there is none.
    qel::TPopupMenu* Menu(const std::string& title) const;
    qel::TMenuItem* MenuItem(const std::string& title, const std::string& caption) const;

    // Opens a form file; false (and the reason in the status line) when it cannot be read.
    bool OpenFile(const std::string& path);
    // The running preview, or nullptr.
    qel::TForm* PreviewForm() const { return preview_ ? preview_->form.get() : nullptr; }

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  protected:
    // The menu commands' keys (Ctrl+Z, Ctrl+C, ...); the editing keys only while the form view
    // has the focus, so that a text field keeps its own.
    void KeyDown(uint16_t& Key, qel::TShiftState Shift) override;

  private:
    using Action = std::function<void()>;
    qel::TMenuItem* addItem(qel::TMenuItem& parent, const std::string& caption, Action action);
    qel::TPopupMenu* addMenu(const std::string& title);
    void buildFileMenu();
    void buildEditMenu();
    void buildAlignMenu();
    void buildToolsMenu();
    void documentChanged();
    void showStatus(const std::string& text);
    // Whether unsaved changes may be left: none, or the user saved or discarded them.
    bool changesMayGo();
    void saveAs();
    void save();
    void open();
    void paste();
    void runPreview();
    void showGridSettings();
    static const std::vector<std::pair<std::string, qel::TAnchorKind>>& anchorKinds();
    void toggleAnchor(qel::TAnchorKind kind);
    void showAnchors();
    void changeGrid(const std::function<void(GridSettings&)>& change);
    void layout();

    PaletteModel palette_;
    std::unique_ptr<DesignDocument> document_;
    std::unique_ptr<DesignEditor> editor_;
    std::optional<Preview> preview_;
    std::vector<std::pair<std::string, qel::TSpeedButton*>> menuButtons_;
    std::map<std::string, qel::TPopupMenu*> menus_;
    PaletteBar* paletteBar_ = nullptr;
    FormView* formView_ = nullptr;
    InspectorPanel* inspector_ = nullptr;
    qel::TLabel* status_ = nullptr;
    qel::TMenuItem* tabOrderItem_ = nullptr;
};

}  // namespace qeldesigner
