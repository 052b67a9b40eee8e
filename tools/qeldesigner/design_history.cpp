/*
 * Keeps three parallel vectors (states, labels and marks) indexed by position_. Push drops the
 * redo states, appends the new state and trims the oldest beyond the limit. Undo and Redo only
 * move position_ and return pointers into states_, which a later Push or Reset may invalidate.
 */
#include "tools/qeldesigner/design_history.h"

#include <utility>

namespace qeldesigner {

void UndoStack::Reset(DesignState initial) {
    states_.assign(1, std::move(initial));
    labels_.assign(1, std::string());
    // A fresh mark, so a mark saved before the reset never matches the new start.
    marks_.assign(1, nextMark_++);
    position_ = 0;
}

void UndoStack::Push(const std::string& label, DesignState after) {
    // Truncating to position_ + 1 discards every state that could have been redone.
    states_.resize(position_ + 1);
    labels_.resize(position_ + 1);
    marks_.resize(position_ + 1);
    states_.push_back(std::move(after));
    labels_.push_back(label);
    marks_.push_back(nextMark_++);
    // At most kStepLimit + 1 = 501 states remain; after erasing the front, position_ below still
    // points at the newest state.
    if (states_.size() > kStepLimit + 1) {
        states_.erase(states_.begin());
        labels_.erase(labels_.begin());
        marks_.erase(marks_.begin());
    }
    position_ = states_.size() - 1;
}

void UndoStack::RememberSelection(std::vector<std::string> selection) {
    states_[position_].selection = std::move(selection);
}

std::string UndoStack::UndoLabel() const { return CanUndo() ? labels_[position_] : std::string(); }

std::string UndoStack::RedoLabel() const {
    return CanRedo() ? labels_[position_ + 1] : std::string();
}

const DesignState* UndoStack::Undo() {
    if (!CanUndo()) return nullptr;
    // Pre-decrement returns the state before the current one.
    return &states_[--position_];
}

const DesignState* UndoStack::Redo() {
    if (!CanRedo()) return nullptr;
    return &states_[++position_];
}

}  // namespace qeldesigner
