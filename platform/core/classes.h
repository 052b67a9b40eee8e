#pragma once
// The object model: TObject, TPersistent with Assign/AssignTo, and TComponent with ownership,
// names and the component state that form loading and the designer set.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/rtl.h"
#include "platform/core/sets.h"

namespace qel {

class TObject {
  public:
    virtual ~TObject() = default;
    // The class name without namespaces, e.g. "TMeter".
    std::string ClassName() const;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
  public:
    // Copies Source's settings; the default hands over to Source->AssignTo and raises
    // EConvertError when neither side knows the other.
    virtual void Assign(TPersistent* Source);

  protected:
    virtual void AssignTo(TPersistent* Dest);
};

enum TComponentStateFlag : uint8_t { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation : uint8_t { opInsert, opRemove };

class TComponent : public TPersistent {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* GetOwner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* GetComponent(int index) const;  // 0-based, nullptr when out of range
    TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    const std::string& GetName() const { return FName; }
    virtual void SetName(const std::string& value);
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }

    TComponentState GetComponentState() const { return FComponentState; }
    void SetComponentStateFlag(TComponentStateFlag flag, bool on);
    // Puts the component and everything it owns into design mode, as the form designer does.
    void SetDesigning(bool value);

    // Called once after a form description has set every property; clears csLoading.
    virtual void Loaded();

  protected:
    // Tells this component that AComponent is being inserted into or removed from an owner it
    // may hold a reference to.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

  private:
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::string FName;
    int32_t FTag = 0;
    TComponentState FComponentState;
};

}  // namespace qel
