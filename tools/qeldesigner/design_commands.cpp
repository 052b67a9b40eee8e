/*
 * Carries out the designer's editing commands on a DesignDocument: placing, moving, sizing,
 * aligning, anchoring, tab order, deleting and selecting. Each command that changes something
 * opens a ChangeScope labelled with its name for all of its edits, and returns early without one
 * when there is nothing to change. New bounds go through SetControlBounds, which writes an
 * AutoSize that is on again after them. Align and same-size commands go through followFirst, which
 * measures every selected control on the form with FormRect and moves it back within its own
 * parent with placeOnForm.
 */
#include "tools/qeldesigner/design_commands.h"

#include <algorithm>
#include <functional>

#include "tools/qeldesigner/design_packages.h"

namespace qeldesigner {

using qel::TControl;
using qel::TRect;

namespace {

bool hasSelectedAncestor(const DesignSelection& selection, const TControl& control) {
    // Walks every ancestor up to the top, not only the direct parent.
    for (const qel::TWinControl* p = control.GetParent(); p; p = p->GetParent())
        if (selection.Contains(p)) return true;
    return false;
}

// The selected controls that do not move along with a selected container anyway.
std::vector<TControl*> outermostControls(const DesignSelection& selection) {
    std::vector<TControl*> controls;
    // With a panel and a button inside it both selected, only the panel is returned.
    for (TControl* c : selection.Controls())
        if (!hasSelectedAncestor(selection, *c)) controls.push_back(c);
    return controls;
}

// Moves control so that its rectangle on the form becomes target (same parent).
void placeOnForm(TControl& control, const TRect& target) {
    // The offset between the form rectangle and the wanted one is applied to parent-relative
    // coordinates: Left 10, form Left 110, target Left 150 gives Left 50.
    const TRect now = FormRect(control);
    SetControlBounds(control, qel::Bounds(control.GetLeft() + target.Left - now.Left,
                                          control.GetTop() + target.Top - now.Top, target.Width(),
                                          target.Height()));
}

// Controls of the standard page start with their name as caption, so that a label is seen.
void captionFromName(qel::TComponent& component, qel::TComponentClass cls) {
    const std::vector<qel::TComponentClass> standard = qel::GetPaletteClasses(kStandardPage);
    // Only classes on the standard palette page get a caption.
    if (std::find(standard.begin(), standard.end(), cls) == standard.end()) return;
    const qel::TPropInfo* caption = cls->FindProp("Caption");
    // Only an empty string Caption is filled, so a caption set already is kept.
    if (caption && caption->Kind == qel::tkString && caption->GetStr(component).empty())
        caption->SetStr(component, component.GetName());
}

// Runs change on every selected control but the first, with the first one's form rectangle.
void followFirst(DesignDocument& document, const std::string& label,
                 const std::function<TRect(const TRect& first, const TRect& own)>& change) {
    const std::vector<TControl*> controls = document.Selection().Controls();
    // With fewer than two controls there is nothing to follow, and no change is opened.
    if (controls.size() < 2) return;
    ChangeScope scope(document, label);
    // The first control's rectangle is taken once, before any other control moves.
    const TRect first = FormRect(*controls.front());
    for (size_t i = 1; i < controls.size(); ++i)
        placeOnForm(*controls[i], change(first, FormRect(*controls[i])));
}

void forgetBindings(DesignDocument& document, qel::TComponent& component) {
    // Forgets the component's bindings and, recursively, those of every control it contains.
    document.Bindings().Forget(component);
    if (auto* win = dynamic_cast<qel::TWinControl*>(&component))
        for (TControl* child : win->Controls()) forgetBindings(document, *child);
}

}  // namespace

void SetControlBounds(TControl& control, const TRect& bounds) {
    control.SetBoundsRect(bounds);
    const qel::TClassInfo* ci = qel::GetClassInfo(control);
    const qel::TPropInfo* autoSize = ci ? ci->FindProp("AutoSize") : nullptr;
    // Only a boolean AutoSize that is on is written again, after the new bounds; when it is off or
    // absent the bounds stand as given.
    if (autoSize && autoSize->Kind == qel::tkBoolean && autoSize->GetOrd(control) != 0)
        autoSize->SetOrd(control, 1);
}

Placement PlaceComponent(DesignDocument& document, qel::TComponentClass cls,
                         qel::TWinControl& parent, const TRect& bounds) {
    if (!cls || !cls->Factory)
        return {nullptr, (cls ? cls->Name : std::string("the class")) + " cannot be created"};
    try {
        ChangeScope scope(document, "Place " + cls->Name);
        qel::TComponent* component = cls->Factory(&document.Form());
        // Set up the way a reader sets up what it creates, Loaded last, so that the component
        // is already what the saved form will give when it is read.
        component->SetComponentStateFlag(qel::csLoading, true);
        // The unique name is set before captionFromName, which copies the name into an empty
        // caption.
        component->SetName(document.UniqueName(cls->Name));
        captionFromName(*component, cls);
        if (auto* control = dynamic_cast<TControl*>(component)) {
            control->SetParent(&parent);
            // A rectangle without area keeps the control's own width and height; only its position
            // comes from bounds.
            const bool sized = bounds.Width() > 0 && bounds.Height() > 0;
            SetControlBounds(*control, qel::Bounds(bounds.Left, bounds.Top,
                                                   sized ? bounds.Width() : control->GetWidth(),
                                                   sized ? bounds.Height() : control->GetHeight()));
        }
        component->Loaded();
        // The new component is selected so that it can be edited at once.
        document.Selection().Select(component);
        return {component, std::string()};
    } catch (const std::exception& e) {
        return {nullptr, e.what()};
    }
}

void MoveSelection(DesignDocument& document, int32_t dx, int32_t dy) {
    // Controls inside a selected container are left out, so they are not moved twice: with both
    // selected and dx 5, a child would otherwise move 10 on the form.
    const std::vector<TControl*> controls = outermostControls(document.Selection());
    // A move of zero or an empty selection changes nothing and opens no change.
    if (controls.empty() || (dx == 0 && dy == 0)) return;
    ChangeScope scope(document, "Move");
    for (TControl* c : controls)
        SetControlBounds(
            *c, qel::Bounds(c->GetLeft() + dx, c->GetTop() + dy, c->GetWidth(), c->GetHeight()));
}

void ResizeSelection(DesignDocument& document, int32_t dw, int32_t dh) {
    // Resizing applies to every selected control, nested ones included; sizes stay at least 1, so
    // width 3 with dw -5 gives 1.
    const std::vector<TControl*> controls = document.Selection().Controls();
    if (controls.empty() || (dw == 0 && dh == 0)) return;
    ChangeScope scope(document, "Size");
    for (TControl* c : controls)
        SetControlBounds(*c, qel::Bounds(c->GetLeft(), c->GetTop(), std::max(1, c->GetWidth() + dw),
                                         std::max(1, c->GetHeight() + dh)));
}

void AlignSelection(DesignDocument& document, AlignEdge edge) {
    followFirst(document, "Align", [edge](const TRect& first, const TRect& own) {
        const int32_t w = own.Width(), h = own.Height();
        switch (edge) {
            case AlignEdge::Lefts:
                return qel::Bounds(first.Left, own.Top, w, h);
            case AlignEdge::Rights:
                // Right edges meet: with first.Right 200 and width 50, Left becomes 150.
                return qel::Bounds(first.Right - w, own.Top, w, h);
            case AlignEdge::Tops:
                return qel::Bounds(own.Left, first.Top, w, h);
            case AlignEdge::Bottoms:
                return qel::Bounds(own.Left, first.Bottom - h, w, h);
            case AlignEdge::HorizontalCentres:
                // Centres meet, truncating: first.Left 100, first width 80 and own width 40 give
                // Left 120.
                return qel::Bounds(first.Left + (first.Width() - w) / 2, own.Top, w, h);
            case AlignEdge::VerticalCentres:
                return qel::Bounds(own.Left, first.Top + (first.Height() - h) / 2, w, h);
        }
        // Reached only for an edge the switch does not list; the rectangle is kept.
        return own;
    });
}

void MakeSameSize(DesignDocument& document, SizeMatch match) {
    followFirst(document, "Same size", [match](const TRect& first, const TRect& own) {
        // Each dimension is matched unless the other alone is asked: SizeMatch::Width matches only
        // the width.
        const bool width = match != SizeMatch::Height, height = match != SizeMatch::Width;
        return qel::Bounds(own.Left, own.Top, width ? first.Width() : own.Width(),
                           height ? first.Height() : own.Height());
    });
}

void SetSelectionAlign(DesignDocument& document, qel::TAlign align) {
    const std::vector<TControl*> controls = document.Selection().Controls();
    if (controls.empty()) return;
    ChangeScope scope(document, "Align to parent");
    for (TControl* c : controls) c->SetAlign(align);
}

void SetSelectionAnchors(DesignDocument& document, qel::TAnchors anchors) {
    const std::vector<TControl*> controls = document.Selection().Controls();
    if (controls.empty()) return;
    ChangeScope scope(document, "Anchors");
    for (TControl* c : controls) c->SetAnchors(anchors);
}

void SetTabOrder(DesignDocument& document, const std::vector<qel::TWinControl*>& order) {
    if (order.empty()) return;
    ChangeScope scope(document, "Tab order");
    // Tab order follows the position in order, from 0.
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetTabOrder(static_cast<int32_t>(i));
}

void DeleteSelection(DesignDocument& document) {
    std::vector<qel::TComponent*> doomed;
    for (qel::TComponent* c : document.Selection().Items()) {
        auto* control = dynamic_cast<TControl*>(c);
        // The form is never deleted, and controls inside a selected container are left to it, so
        // only the outermost components are deleted.
        if (c != &document.Form() &&
            !(control && hasSelectedAncestor(document.Selection(), *control)))
            doomed.push_back(c);
    }
    if (doomed.empty()) return;
    ChangeScope scope(document, "Delete");
    // The selection is cleared before deleting, so it holds no pointer to a deleted component.
    document.Selection().Clear();
    for (qel::TComponent* c : doomed) {
        // The bindings know components by address, which a new component may get again.
        forgetBindings(document, *c);
        delete c;
    }
}

// Selects every component the document holds.
void SelectAll(DesignDocument& document) { document.Selection().Set(document.Components()); }

}  // namespace qeldesigner
