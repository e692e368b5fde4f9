#include "core/classes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/sysutils.h"

namespace {

// Records its own destruction, so the order in which an owner frees it shows.
class Probe : public core::TComponent {
 public:
  Probe(core::TComponent* owner, std::vector<std::string>& log, std::string name)
      : TComponent(owner), log_(log) {
    SetName(name);
  }
  ~Probe() override { log_.push_back(Name()); }

 private:
  std::vector<std::string>& log_;
};

TEST(TComponent, OwnerDestroysOwnedComponentsNewestFirst) {
  std::vector<std::string> log;
  auto* root = new Probe(nullptr, log, "Root");
  auto* a = new Probe(root, log, "A");
  new Probe(a, log, "A1");
  new Probe(root, log, "B");
  delete root;
  // Each destructor logs before its base frees what the component owns.
  EXPECT_EQ(log, (std::vector<std::string>{"Root", "B", "A", "A1"}));
}

TEST(TComponent, FreeingRemovesFromOwner) {
  std::vector<std::string> log;
  core::TComponent root(nullptr);
  auto* a = new Probe(&root, log, "A");
  new Probe(&root, log, "B");
  ASSERT_EQ(root.ComponentCount(), 2);
  delete a;
  ASSERT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(root.Components(0)->Name(), "B");
  EXPECT_EQ(root.FindComponent("a"), nullptr);
  EXPECT_NE(root.FindComponent("b"), nullptr);
}

TEST(TComponent, NamesAreIdentifiersUniqueWithinTheOwner) {
  std::vector<std::string> log;
  core::TComponent root(nullptr);
  new Probe(&root, log, "Button1");
  auto* other = new Probe(&root, log, "Button2");
  try {
    other->SetName("button1");
    FAIL();
  } catch (const core::EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named button1 already exists");
  }
  EXPECT_THROW(other->SetName("1abc"), core::EComponentError);
  EXPECT_EQ(other->Name(), "Button2");
}

// A definition names a root and everything it owns in one scope: a name the owner has,
// or one of the component's own components has, is taken too.
TEST(TComponent, NamesAreUniqueAmongTheOwnerAndEverythingItOwns) {
  std::vector<std::string> log;
  core::TComponent root(nullptr);
  root.SetName("F");
  auto* a = new Probe(&root, log, "A");
  auto* inner = new Probe(a, log, "Inner");
  const std::pair<core::TComponent*, std::string> taken[] = {
      {a, "f"},      // the owner's name
      {&root, "a"},  // a component the root owns
      {a, "inner"},  // a component a owns
      {inner, "A"},  // inner's owner
  };
  for (const auto& [component, name] : taken) {
    std::string before = component->Name();
    EXPECT_THROW(component->SetName(name), core::EComponentError) << name;
    EXPECT_EQ(component->Name(), before);
  }
  a->SetName("a");  // its own name in other letters
  EXPECT_EQ(root.FindComponent("A"), a);
  a->SetName("B");
  EXPECT_EQ(root.FindComponent("a"), nullptr);
  EXPECT_EQ(root.FindComponent("b"), a);
  a->SetName("");
  EXPECT_EQ(root.FindComponent("b"), nullptr);
  root.SetName("A");  // free again
}

// An owner hears of its own components coming and going; siblings do not hear of each
// other, but a component linked with FreeNotification hears of the other's end,
// whatever their owners.
class Listener : public core::TComponent {
 public:
  Listener(core::TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
  std::vector<std::string> heard;  // "+A" for opInsert of A, "-A" for opRemove

 protected:
  void Notification(core::TComponent* component, core::TOperation operation) override {
    heard.push_back((operation == core::TOperation::opInsert ? "+" : "-") + component->Name());
  }
};

TEST(TComponent, NotificationReachesTheOwnerAndLinkedComponents) {
  using Heard = std::vector<std::string>;
  Listener owner(nullptr, "Owner");
  Listener elsewhere(nullptr, "Elsewhere");
  // Named after their insertion, so the owner hears of unnamed ones.
  auto* a = new Listener(&owner, "A");
  auto* b = new Listener(&owner, "B");
  auto* c = new Listener(&owner, "C");
  EXPECT_EQ(owner.heard, (Heard{"+", "+", "+"}));
  b->FreeNotification(a);
  b->FreeNotification(a);  // once is enough
  b->FreeNotification(&elsewhere);
  c->FreeNotification(a);
  c->RemoveFreeNotification(a);
  owner.heard.clear();
  delete b;
  EXPECT_EQ(owner.heard, Heard{"-B"});
  EXPECT_EQ(a->heard, Heard{"-B"});
  EXPECT_EQ(elsewhere.heard, Heard{"-B"});
  EXPECT_TRUE(c->heard.empty());
  // The link went with b: a's end tells nobody but its owner.
  delete a;
  EXPECT_EQ(elsewhere.heard, Heard{"-B"});
  EXPECT_TRUE(c->heard.empty());
  EXPECT_EQ(owner.heard, (Heard{"-B", "-A"}));
}

TEST(TComponent, DesignStateReachesOwnedComponents) {
  core::TComponent root(nullptr);
  root.SetDesigning(true);
  auto* child = new core::TComponent(&root);
  EXPECT_TRUE(child->Designing());
  root.SetDesigning(false);
  EXPECT_FALSE(child->Designing());
}

}  // namespace
