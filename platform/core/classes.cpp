/*
 * Implements the object model at run time: class names from RTTI, the Assign/AssignTo hand-over,
 * and the component ownership tree. An owner keeps raw pointers to the components it owns and
 * deletes them in its destructor. InsertComponent and RemoveComponent keep each child's FOwner and
 * the owner's list in step and send Notification. Design mode spreads down the tree.
 */
#include "platform/core/classes.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace qel {

// Demangles the RTTI name and falls back to the raw name when demangling fails, then keeps only
// what follows the last "::", so qel::TMeter gives TMeter.
std::string TObject::ClassName() const {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void TPersistent::Assign(TPersistent* Source) {
    if (Source) {
        // Source decides how to copy itself into this. The base AssignTo throws, so a pair of
        // classes only works when one side overrides.
        Source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
    const std::string source = ClassName();
    throw EConvertError("Cannot assign a " + source + " to a " +
                        (Dest ? Dest->ClassName() : std::string("nil")));
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    FComponentState.Include(csDestroying);
    // Owned components go in reverse order of creation, like the platform's.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        delete last;  // its destructor removes it from FComponents
    }
    if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::GetComponent(int index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return FComponents[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->GetName(), name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    // Inserting into the current owner does nothing. A component that already has another owner is
    // moved here, not shared.
    if (!AComponent || AComponent->FOwner == this) return;
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it == FComponents.end()) return;
    Notification(AComponent, opRemove);
    for (TComponent* other : FComponents)
        if (other != AComponent) other->Notification(AComponent, opRemove);
    FComponents.erase(std::find(FComponents.begin(), FComponents.end(), AComponent));
    AComponent->FOwner = nullptr;
}

void TComponent::SetName(const std::string& value) { FName = value; }

void TComponent::SetComponentStateFlag(TComponentStateFlag flag, bool on) {
    if (on)
        FComponentState.Include(flag);
    else
        FComponentState.Exclude(flag);
}

void TComponent::SetDesigning(bool value) {
    SetComponentStateFlag(csDesigning, value);
    for (TComponent* c : FComponents) c->SetDesigning(value);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::Notification(TComponent*, TOperation) {}

}  // namespace qel
