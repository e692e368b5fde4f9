#include "core/classes.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(TComponent, DesignStateReachesOwnedComponents) {
  core::TComponent root(nullptr);
  root.SetDesigning(true);
  auto* child = new core::TComponent(&root);
  EXPECT_TRUE(child->Designing());
  root.SetDesigning(false);
  EXPECT_FALSE(child->Designing());
}

}  // namespace
