/*
 * Checks component ownership: deleting an owner deletes what it owns, deleting an owned component
 * removes it from its owner, and Loaded clears the loading flag. Probe logs its destructor and its
 * Loaded calls into a shared vector, so tests can compare the order. The expected log shows that
 * the owner's own destructor body runs first, then its owned components, the last one added first.
 * Each owned component's children are deleted before the next sibling.
 */
#include "platform/core/classes.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

class Probe : public TComponent {
  public:
    Probe(TComponent* owner, std::vector<std::string>* log, std::string name)
        : TComponent(owner), log_(log) {
        SetName(std::move(name));
    }
    ~Probe() override { log_->push_back("~" + GetName()); }
    // Records whether csLoading is still set before the base Loaded runs; the test expects it set
    // there and cleared afterwards.
    void Loaded() override {
        log_->push_back("Loaded " + GetName() +
                        (GetComponentState().Contains(csLoading) ? " loading" : ""));
        TComponent::Loaded();
    }

  private:
    std::vector<std::string>* log_;
};

TEST(Component, OwnerDestroysOwnedInReverseOrder) {
    std::vector<std::string> log;
    auto* root = new Probe(nullptr, &log, "root");
    new Probe(root, &log, "a");
    auto* b = new Probe(root, &log, "b");
    new Probe(b, &log, "b1");
    EXPECT_EQ(root->ComponentCount(), 2);
    // The name was set as "b", so the lookup ignores case.
    EXPECT_EQ(root->FindComponent("B"), b);
    delete root;
    EXPECT_EQ(log, (std::vector<std::string>{"~root", "~b", "~b1", "~a"}));
}

TEST(Component, DeletingAnOwnedComponentLeavesItsOwner) {
    std::vector<std::string> log;
    Probe root(nullptr, &log, "root");
    auto* a = new Probe(&root, &log, "a");
    delete a;
    EXPECT_EQ(root.ComponentCount(), 0);
    // An index past the end yields nullptr, not an exception.
    EXPECT_EQ(root.GetComponent(0), nullptr);
}

TEST(Component, LoadedClearsLoadingAndDesigningSpreadsToOwned) {
    std::vector<std::string> log;
    Probe root(nullptr, &log, "root");
    root.SetComponentStateFlag(csLoading, true);
    root.Loaded();
    EXPECT_EQ(log.back(), "Loaded root loading");
    EXPECT_FALSE(root.GetComponentState().Contains(csLoading));
    root.SetDesigning(true);
    auto* child = new Probe(&root, &log, "child");
    EXPECT_TRUE(child->GetComponentState().Contains(csDesigning));
}

// Assign between unrelated classes throws EConvertError naming the source class first and the
// target class second.
TEST(Persistent, AssignBetweenUnrelatedClassesRaisesNamingBoth) {
    std::vector<std::string> log;
    Probe a(nullptr, &log, "a");
    TComponent b(nullptr);
    try {
        b.Assign(&a);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Cannot assign a Probe to a TComponent");
    }
}

}  // namespace
}  // namespace qel
