#pragma once
// The designed form: a real TForm whose components are created from registered classes in
// design mode, so they paint as at run time. The document owns the form, the selection, the
// file it came from and the undo history.
//
// Every change of the form runs inside BeginChange/EndChange (or a ChangeScope): the form's
// description before and after is compared, and a difference becomes one undo step. Undo, redo,
// New and Open replace the TForm object by a fresh one; OnFormReplaced tells the views.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "tools/qeldesigner/design_files.h"
#include "tools/qeldesigner/design_history.h"
#include "tools/qeldesigner/design_selection.h"

namespace qeldesigner {

class DesignDocument {
  public:
    DesignDocument();  // a new, empty form
    ~DesignDocument();
    DesignDocument(const DesignDocument&) = delete;
    DesignDocument& operator=(const DesignDocument&) = delete;

    void New();
    // On failure nothing changes and the problem names the line.
    std::optional<FileProblem> Open(const std::string& path);
    std::optional<FileProblem> Save();  // a problem when the document has no file yet
    // Into another folder, relative file names are rewritten first (one undo step) so that
    // they name the same files from there.
    std::optional<FileProblem> SaveAs(const std::string& path);
    // How many file names the last successful Save As rewrote.
    int RebasedNames() const { return rebasedNames_; }
    const std::string& FileName() const { return fileName_; }
    bool Modified() const;

    qel::TForm& Form() const { return *loaded_.form; }
    qel::TEventBindings& Bindings() const { return *loaded_.bindings; }
    // The canonical description of the form as it is now.
    std::string FormText() const;

    // The form's components (the form excluded) in creation order.
    std::vector<qel::TComponent*> Components() const;
    // The form or one of its components by name (without regard to case), or nullptr.
    qel::TComponent* FindComponent(const std::string& name) const;
    // The class name without its leading T and the first free number: Meter1, Meter2, ...
    std::string UniqueName(const std::string& className) const;
    // Renames as one change; the reason when name is no identifier or is taken.
    std::optional<std::string> Rename(qel::TComponent& component, const std::string& name);

    DesignSelection& Selection() { return selection_; }
    const DesignSelection& Selection() const { return selection_; }
    // What the inspector shows: the selection, or the form when nothing is selected.
    std::vector<qel::TComponent*> Inspected() const;

    // Changes nest; the outermost one records the step.
    void BeginChange(const std::string& label);
    void EndChange();
    // Ends the outermost change by putting the form back as it was when it began.
    void CancelChange();
    bool InChange() const { return changeDepth_ > 0; }

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    std::string UndoLabel() const { return history_.UndoLabel(); }
    std::string RedoLabel() const { return history_.RedoLabel(); }
    // False when there is nothing to undo or redo, during a change, or when the state cannot
    // be read back (the form and the history stay as they are then).
    bool Undo();
    bool Redo();

    // After the form object was replaced (undo, redo, New, Open).
    std::function<void()> OnFormReplaced;
    // After any recorded change, undo or redo, and after the selection changed.
    std::function<void()> OnChange;

  private:
    DesignState captureState() const;
    bool restore(const DesignState& state);
    int rebaseFileNames(const std::string& from, const std::string& to);
    void adopt(LoadedForm loaded, const std::string& fileName);
    std::vector<std::string> selectionNames() const;
    void selectionChanged();
    void notifyChange();

    LoadedForm loaded_;
    DesignSelection selection_;
    UndoStack history_;
    std::string fileName_;
    uint64_t savedMark_ = 0;
    int rebasedNames_ = 0;
    int changeDepth_ = 0;
    std::string changeLabel_;
    DesignState changeStart_;
};

// Runs the enclosed code as one change; an exception puts the form back as it was.
class ChangeScope {
  public:
    ChangeScope(DesignDocument& document, const std::string& label);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

  private:
    DesignDocument& document_;
    int uncaught_;
};

// Whether name can name a component: a letter or underscore, then letters, digits, underscores,
// and no reserved word.
bool IsValidIdent(const std::string& name);

}  // namespace qeldesigner
