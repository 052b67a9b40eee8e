#pragma once
// Undo and redo as a row of states of the whole form: each state is the form's description and
// the names of the selected components. A change adds the state after it; undo and redo move
// between states. Keeping whole descriptions makes every change undoable exactly, including the
// writes property editors make behind the designer's back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qeldesigner {

struct DesignState {
    std::string formText;
    std::vector<std::string> selection;  // component names; the form's own name for the form
    std::string folder;  // where relative file names in the text resolve (empty: working folder)
};

class UndoStack {
  public:
    // The oldest states are dropped beyond this many steps.
    static constexpr size_t kStepLimit = 500;

    // Starts over from a single state (a new or opened form).
    void Reset(DesignState initial);
    // Records the state after a change named label; drops whatever could be redone.
    void Push(const std::string& label, DesignState after);
    // Replaces the selection remembered with the current state (selection alone is no step).
    void RememberSelection(std::vector<std::string> selection);

    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ + 1 < states_.size(); }
    std::string UndoLabel() const;  // empty when nothing to undo
    std::string RedoLabel() const;
    // Moves one step and returns the state to restore; nullptr when there is none.
    const DesignState* Undo();
    const DesignState* Redo();

    const DesignState& Current() const { return states_[position_]; }
    // A number that names the current state; it changes with every push, undo and redo, and
    // states that were dropped never come back, so a saved mark stays exact.
    uint64_t CurrentMark() const { return marks_[position_]; }

  private:
    std::vector<DesignState> states_{DesignState{}};
    std::vector<std::string> labels_{std::string()};  // labels_[i]: the change that led to state i
    std::vector<uint64_t> marks_{0};
    size_t position_ = 0;
    uint64_t nextMark_ = 1;
};

}  // namespace qeldesigner
