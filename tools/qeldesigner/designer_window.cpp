/*
 * Builds the designer's main window and wires its parts together: a row of flat buttons that pop
 * up menus, the palette bar, the inspector, the form view and a status label, all sharing one
 * DesignDocument and its DesignEditor. addItem builds each menu item from a caption and a lambda,
 * and any std::exception a command throws becomes a status message. Menu and MenuItem find items
 * again by their plain captions, which the keyboard shortcuts and the popup handlers rely on. Both
 * document events run documentChanged, which refreshes the caption, Undo/Redo enabling, the
 * inspector and the view.
 */
#include "tools/qeldesigner/designer_window.h"

#include "platform/controls/dialogs.h"
#include "tools/qeldesigner/design_clipboard.h"
#include "tools/qeldesigner/design_commands.h"
#include "tools/qeldesigner/save_prompt_window.h"

namespace qeldesigner {

using namespace qel;

namespace {
// Fixed layout strips in pixels: the menu bar and status line heights, and the inspector's width
// beside the form view.
constexpr int32_t kMenuBarHeight = 22, kStatusHeight = 20, kInspectorWidth = 270;
constexpr const char* kFormFilter = "Form descriptions (*.qfm)|*.qfm|All files (*.*)|*.*";

// "&Save As..." -> "Save As".
std::string plainCaption(const std::string& caption) {
    // Only trailing dots are dropped, so a caption with dots inside keeps them.
    std::string text = StripHotkey(caption);
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// What the status line adds when Save As rewrote relative picture names.
std::string rebasedNote(int names) {
    // Zero adds nothing; 1 gives "; 1 picture name ...", and 3 gives "; 3 picture names ...".
    if (names == 0) return std::string();
    return "; " + std::to_string(names) + (names == 1 ? " picture name" : " picture names") +
           " rewritten to name the same files from the new folder";
}

// Searches only the direct children of parent, comparing plain captions with SameText; the first
// match wins.
TMenuItem* findItem(const TMenuItem& parent, const std::string& caption) {
    for (int i = 0; i < parent.GetCount(); ++i)
        if (SameText(plainCaption(parent[i]->GetCaption()), caption)) return parent[i];
    return nullptr;
}
}  // namespace

// document_ is declared before editor_, so the document already exists when the editor is built
// from it.
DesignerWindow::DesignerWindow(TComponent* owner)
    : TForm(owner),
      document_(std::make_unique<DesignDocument>()),
      editor_(std::make_unique<DesignEditor>(*document_)) {
    SetCaption("Form designer");
    KeyPreview = true;
    buildFileMenu();
    buildEditMenu();
    buildAlignMenu();
    buildToolsMenu();
    paletteBar_ = new PaletteBar(this, palette_);
    paletteBar_->SetParent(this);
    // Picking a class puts the editor into placing; a null class only reaches the editor and
    // leaves the status line as it was.
    paletteBar_->OnPick = [this](TComponentClass cls) {
        editor_->PickClass(cls);
        if (cls) showStatus("Click or drag on the form to place a " + cls->Name);
    };
    paletteBar_->OnHint = [this](const std::string& hint) { showStatus(hint); };
    inspector_ = new InspectorPanel(this, *document_);
    inspector_->SetParent(this);
    inspector_->OnMessage = [this](const std::string& text) { showStatus(text); };
    formView_ = new FormView(this, *document_, *editor_);
    formView_->SetParent(this);
    // When a placement ends, the palette's pick is released and the placing hint is cleared.
    formView_->OnPlaced = [this] {
        paletteBar_->ReleasePick();
        showStatus("");
    };
    status_ = new TLabel(this);
    status_->SetParent(this);
    // Both events lead to the same refresh, so a replaced form updates the view and inspector just
    // as an edit does.
    document_->OnChange = [this] { documentChanged(); };
    document_->OnFormReplaced = [this] { documentChanged(); };
    // Closing asks about unsaved changes; cancelling the prompt keeps the window open.
    OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = changesMayGo(); };
    // The overridden SetBounds runs layout, which now finds every child in place.
    SetBounds(40, 40, 1000, 640);
    documentChanged();
}

// Clears the callbacks that capture this, so an event raised while members are torn down does not
// call into the window.
DesignerWindow::~DesignerWindow() {
    document_->OnChange = nullptr;
    document_->OnFormReplaced = nullptr;
}

// Each menu is a TPopupMenu shown under its flat title button; menus_ lets Menu find it by title,
// and menuButtons_ keeps the left-to-right order for layout.
TPopupMenu* DesignerWindow::addMenu(const std::string& title) {
    auto* menu = new TPopupMenu(this);
    auto* button = new TSpeedButton(this);
    button->SetParent(this);
    button->SetFlat(true);
    button->SetCaption(title);
    button->OnClick = [this, menu, button](TObject*) {
        // The popup opens at the button's bottom-left corner, in screen coordinates.
        const TPoint at = button->ClientToScreen(Point(0, button->GetHeight()));
        menu->Popup(at.X, at.Y);
    };
    menus_[title] = menu;
    menuButtons_.push_back({title, button});
    return menu;
}

// A null action gives an item with no click handler, as used for separators ("-") and submenu
// parents.
TMenuItem* DesignerWindow::addItem(TMenuItem& parent, const std::string& caption, Action action) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    if (action)
        item->OnClick = [this, action](TObject*) {
            try {
                action();
            } catch (const std::exception& e) {
                showStatus(e.what());
            }
        };
    parent.Add(item);
    return item;
}

void DesignerWindow::buildFileMenu() {
    TMenuItem& file = *addMenu("File")->GetItems();
    addItem(file, "&New", [this] {
        // New runs only when there are no unsaved changes or the user saved or discarded them.
        if (changesMayGo()) document_->New();
    });
    addItem(file, "&Open...", [this] { open(); });
    addItem(file, "&Save", [this] { save(); });
    addItem(file, "Save &As...", [this] { saveAs(); });
    addItem(file, "-", nullptr);
    addItem(file, "E&xit", [this] { Close(); });
}

void DesignerWindow::buildEditMenu() {
    TMenuItem& edit = *addMenu("Edit")->GetItems();
    addItem(edit, "&Undo", [this] { document_->Undo(); });
    addItem(edit, "&Redo", [this] { document_->Redo(); });
    addItem(edit, "-", nullptr);
    addItem(edit, "Cu&t", [this] { CutSelection(*document_); });
    addItem(edit, "&Copy", [this] { CopySelection(*document_); });
    addItem(edit, "&Paste", [this] { paste(); });
    addItem(edit, "&Delete", [this] { DeleteSelection(*document_); });
    addItem(edit, "-", nullptr);
    addItem(edit, "Select &all", [this] { SelectAll(*document_); });
}

void DesignerWindow::buildAlignMenu() {
    TMenuItem& align = *addMenu("Align")->GetItems();
    const std::pair<const char*, AlignEdge> edges[] = {
        {"Lefts", AlignEdge::Lefts},
        {"Rights", AlignEdge::Rights},
        {"Tops", AlignEdge::Tops},
        {"Bottoms", AlignEdge::Bottoms},
        {"Horizontal centres", AlignEdge::HorizontalCentres},
        {"Vertical centres", AlignEdge::VerticalCentres}};
    for (const auto& [caption, edge] : edges)
        addItem(align, caption, [this, edge] { AlignSelection(*document_, edge); });
    addItem(align, "-", nullptr);
    const std::pair<const char*, SizeMatch> sizes[] = {{"Same width", SizeMatch::Width},
                                                       {"Same height", SizeMatch::Height},
                                                       {"Same size", SizeMatch::Both}};
    for (const auto& [caption, match] : sizes)
        addItem(align, caption, [this, match] { MakeSameSize(*document_, match); });
    addItem(align, "-", nullptr);
    // Submenu parents take no action; their items are added under them.
    TMenuItem* dock = addItem(align, "Align property", nullptr);
    const std::pair<const char*, TAlign> docks[] = {{"alNone", alNone},     {"alTop", alTop},
                                                    {"alBottom", alBottom}, {"alLeft", alLeft},
                                                    {"alRight", alRight},   {"alClient", alClient}};
    for (const auto& [caption, value] : docks)
        addItem(*dock, caption, [this, value] { SetSelectionAlign(*document_, value); });
    TMenuItem* anchors = addItem(align, "Anchors", nullptr);
    // The captions come from anchorKinds, so showAnchors finds the same items as "Anchors|akLeft"
    // and so on.
    for (const auto& [caption, kind] : anchorKinds())
        addItem(*anchors, caption, [this, kind] { toggleAnchor(kind); });
    // The anchor items show those of the first selected control whenever the menu opens.
    Menu("Align")->OnPopup = [this](TObject*) { showAnchors(); };
}

// A function-local static built on first call and shared by the Align menu and showAnchors.
const std::vector<std::pair<std::string, TAnchorKind>>& DesignerWindow::anchorKinds() {
    static const std::vector<std::pair<std::string, TAnchorKind>> kinds = {
        {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
    return kinds;
}

// Flips the kind in the first selected control's anchors and applies the result to the whole
// selection; for example, a first control with {akLeft, akTop} and kind akTop gives {akLeft} for
// every selected control.
void DesignerWindow::toggleAnchor(TAnchorKind kind) {
    const std::vector<TControl*> selected = document_->Selection().Controls();
    if (selected.empty()) return;
    TAnchors anchors = selected.front()->GetAnchors();
    anchors = anchors.Contains(kind) ? anchors - kind : anchors + kind;
    SetSelectionAnchors(*document_, anchors);
}

// With no selection every item is disabled and unchecked; otherwise an item is checked when the
// first selected control has that anchor.
void DesignerWindow::showAnchors() {
    const std::vector<TControl*> selected = document_->Selection().Controls();
    for (const auto& [caption, kind] : anchorKinds()) {
        TMenuItem* item = MenuItem("Align", "Anchors|" + caption);
        item->SetEnabled(!selected.empty());
        item->SetChecked(!selected.empty() && selected.front()->GetAnchors().Contains(kind));
    }
}

void DesignerWindow::buildToolsMenu() {
    TMenuItem& tools = *addMenu("Tools")->GetItems();
    // The item's pointer is kept so the lambda can set its check mark; the toggle reads the
    // editor's mode, not the mark.
    tabOrderItem_ = addItem(tools, "&Tab order mode", [this] {
        const bool on = editor_->Mode() != EditorMode::TabOrder;
        editor_->SetTabOrderMode(on);
        tabOrderItem_->SetChecked(on);
        // Repaints so the tab-order numbers appear or vanish.
        formView_->Invalidate();
        showStatus(on ? "Click the controls in their tab order" : "");
    });
    TMenuItem* grid = addItem(tools, "&Grid settings", nullptr);
    addItem(*grid, "Snap to grid",
            [this] { changeGrid([](GridSettings& g) { g.snap = !g.snap; }); });
    addItem(*grid, "Show grid",
            [this] { changeGrid([](GridSettings& g) { g.visible = !g.visible; }); });
    // These steps must match those in showGridSettings, which finds the items by the same
    // captions.
    for (int32_t step : {4, 8, 16})
        addItem(*grid, "Step " + std::to_string(step),
                [this, step] { changeGrid([step](GridSettings& g) { g.step = step; }); });
    // The items show the settings as they are whenever the menu opens.
    Menu("Tools")->OnPopup = [this](TObject*) { showGridSettings(); };
    addItem(tools, "-", nullptr);
    addItem(tools, "&Run preview", [this] { runPreview(); });
}

TPopupMenu* DesignerWindow::Menu(const std::string& title) const {
    const auto it = menus_.find(title);
    return it == menus_.end() ? nullptr : it->second;
}

// Splits at the first '|': "Grid settings|Show grid" finds "Grid settings" in the menu, then "Show
// grid" among its children. Without '|', the first lookup is the result.
TMenuItem* DesignerWindow::MenuItem(const std::string& title, const std::string& caption) const {
    const TPopupMenu* menu = Menu(title);
    if (!menu) return nullptr;
    const size_t bar = caption.find('|');
    TMenuItem* item = findItem(*menu->GetItems(), caption.substr(0, bar));
    return item && bar != std::string::npos ? findItem(*item, caption.substr(bar + 1)) : item;
}

// Only Ctrl combinations are handled; for any other key, Key is left untouched.
void DesignerWindow::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (!Shift.Contains(ssCtrl)) return;
    struct Shortcut {
        uint16_t key;
        const char* menu;
        const char* caption;
        bool editing;  // only while the form view has the focus
    };
    static const Shortcut shortcuts[] = {
        {'N', "File", "New", false},      {'O', "File", "Open", false},
        {'S', "File", "Save", false},     {'Z', "Edit", "Undo", true},
        {'Y', "Edit", "Redo", true},      {'X', "Edit", "Cut", true},
        {'C', "Edit", "Copy", true},      {'V', "Edit", "Paste", true},
        {'A', "Edit", "Select all", true}};
    // The first matching shortcut wins. Key becomes 0 so the key is consumed, and the click runs
    // the same handler as a mouse click, including its exception catching.
    for (const Shortcut& s : shortcuts)
        if (s.key == Key && (!s.editing || formView_->Focused())) {
            TMenuItem* item = MenuItem(s.menu, s.caption);
            Key = 0;
            item->Click();
            return;
        }
}

// Edits the editor's grid in place, then refreshes the check marks and repaints.
void DesignerWindow::changeGrid(const std::function<void(GridSettings&)>& change) {
    change(editor_->Grid);
    showGridSettings();
}

void DesignerWindow::showGridSettings() {
    const GridSettings& grid = editor_->Grid;
    MenuItem("Tools", "Grid settings|Snap to grid")->SetChecked(grid.snap);
    MenuItem("Tools", "Grid settings|Show grid")->SetChecked(grid.visible);
    // Exactly one Step item is checked when the step is 4, 8 or 16; any other step leaves all
    // three unchecked.
    for (int32_t step : {4, 8, 16})
        MenuItem("Tools", "Grid settings|Step " + std::to_string(step))
            ->SetChecked(grid.step == step);
    formView_->Invalidate();
}

void DesignerWindow::documentChanged() {
    // Example: a modified "a.qfm" gives "Form designer - a.qfm *"; an unnamed form shows "(new
    // form)".
    const std::string file = document_->FileName().empty() ? "(new form)" : document_->FileName();
    SetCaption("Form designer - " + file + (document_->Modified() ? " *" : ""));
    MenuItem("Edit", "Undo")->SetEnabled(document_->CanUndo());
    MenuItem("Edit", "Redo")->SetEnabled(document_->CanRedo());
    inspector_->Refresh();
    formView_->Invalidate();
}

void DesignerWindow::showStatus(const std::string& text) { status_->SetCaption(text); }

bool DesignerWindow::OpenFile(const std::string& path) {
    // Open returns an optional problem; when there is one, it is described with the path and the
    // result is false.
    if (const auto problem = document_->Open(path)) {
        showStatus(problem->Describe(path));
        return false;
    }
    showStatus("Opened " + path);
    return true;
}

bool DesignerWindow::changesMayGo() {
    if (!document_->Modified()) return true;
    // The prompt names the form by its Name property, not by its file.
    switch (AskToSaveChanges(document_->Form().GetName())) {
        case SaveAnswer::Save:
            save();
            return !document_->Modified();  // a failed or cancelled save keeps them
        case SaveAnswer::Discard:
            return true;
        // Any other answer keeps the changes and stops the caller.
        default:
            return false;
    }
}

void DesignerWindow::open() {
    // Unsaved changes are settled before the dialog opens, so cancelling the prompt shows no
    // dialog.
    if (!changesMayGo()) return;
    TOpenDialog dialog(nullptr);
    dialog.Title = "Open form";
    dialog.Filter = kFormFilter;
    dialog.Options = dialog.Options + ofFileMustExist;
    if (dialog.Execute()) OpenFile(dialog.FileName);
}

void DesignerWindow::save() {
    // An unnamed document goes to Save As instead.
    if (document_->FileName().empty()) return saveAs();
    if (const auto problem = document_->Save())
        showStatus(problem->Describe(document_->FileName()));
    else
        showStatus("Saved " + document_->FileName());
    // Refreshes the caption, so the '*' goes after a successful save and stays after a failed one.
    documentChanged();
}

void DesignerWindow::saveAs() {
    TSaveDialog dialog(nullptr);
    dialog.Title = "Save form as";
    dialog.Filter = kFormFilter;
    dialog.DefaultExt = "qfm";
    // Starts from the current file name, which is empty for a new form.
    dialog.FileName = document_->FileName();
    dialog.Options = dialog.Options + ofOverwritePrompt;
    if (!dialog.Execute()) return;
    if (const auto problem = document_->SaveAs(dialog.FileName))
        showStatus(problem->Describe(dialog.FileName));
    else
        showStatus("Saved " + dialog.FileName + rebasedNote(document_->RebasedNames()));
    documentChanged();
}

void DesignerWindow::paste() {
    if (const auto problem = PasteFromClipboard(*document_)) showStatus(*problem);
}

void DesignerWindow::runPreview() {
    // The previous preview is destroyed before the next is built, so at most one exists; if
    // building fails, none remains and PreviewForm gives nullptr.
    preview_.reset();
    FileProblem problem;
    preview_ = MakePreview(*document_, problem);
    if (!preview_) {
        showStatus("Preview failed: " + problem.Describe(document_->FileName()));
        return;
    }
    preview_->form->Show();
}

// Every move or resize lays the children out again.
void DesignerWindow::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TForm::SetBounds(ALeft, ATop, AWidth, AHeight);
    layout();
}

void DesignerWindow::layout() {
    // Layout needs every child; status_ is created last in the constructor, so while it is null
    // nothing is placed.
    if (!status_) return;
    const int32_t w = GetClientRect().Width(), h = GetClientRect().Height();
    int32_t x = 2;
    for (const auto& [title, button] : menuButtons_) {
        // Each button's width is its title's text width plus 16 pixels, and the buttons sit side
        // by side from x = 2.
        const int32_t width = GetCanvas()->TextWidth(title) + 16;
        button->SetBounds(x, 0, width, kMenuBarHeight);
        x += width;
    }
    // The palette takes the height it asks for, across the full width below the menu bar.
    const int32_t paletteHeight = paletteBar_->PreferredHeight();
    paletteBar_->SetBounds(0, kMenuBarHeight, w, paletteHeight);
    const int32_t top = kMenuBarHeight + paletteHeight + 2;
    // Example: client height 600 with a 40-pixel palette gives top 64 and a body of 516; max keeps
    // the body at 0 when the window is too short.
    const int32_t bodyHeight = std::max(0, h - top - kStatusHeight);
    inspector_->SetBounds(0, top, kInspectorWidth, bodyHeight);
    // The form view fills the width right of the inspector, after a 2-pixel gap.
    formView_->SetBounds(kInspectorWidth + 2, top, std::max(0, w - kInspectorWidth - 2),
                         bodyHeight);
    // The label sits 3 pixels down in the status strip and 4 pixels in from each side.
    status_->SetBounds(4, h - kStatusHeight + 3, w - 8, kStatusHeight - 3);
}

}  // namespace qeldesigner
