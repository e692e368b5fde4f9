#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "platform/headless/headlessdisplay.h"
#include "tests/support/borroweddisplay.h"
#include "tests/support/memfile.h"
#include "timedmsg/Themsg.h"
#include "timedmsg/Timedmsg.h"

namespace {

using platform::AccessibleRole;
using platform::AccessibleRow;
using platform::AccessibleState;
using platform::Rect;

// One row of a tree as the test states it: depth, role, name, text ("-" for none), the
// states below, extents on the screen.
struct Row {
  int depth;
  AccessibleRole role;
  std::string name;
  std::string text;
  std::string states;
  Rect extents;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << r.depth << " role " << static_cast<int>(r.role) << " '" << r.name << "' text '"
             << r.text << "' [" << r.states << "] " << r.extents.x << "," << r.extents.y << " "
             << r.extents.width << "x" << r.extents.height;
}

std::string States(const platform::AccessibleStates& states) {
  static constexpr std::pair<AccessibleState, const char*> kNames[] = {
      {AccessibleState::Showing, "showing"},     {AccessibleState::Visible, "visible"},
      {AccessibleState::Enabled, "enabled"},     {AccessibleState::Sensitive, "sensitive"},
      {AccessibleState::Active, "active"},       {AccessibleState::Modal, "modal"},
      {AccessibleState::Focusable, "focusable"}, {AccessibleState::Focused, "focused"},
  };
  std::string text;
  for (const auto& [state, name] : kNames)
    if (states.Has(state)) text += (text.empty() ? "" : " ") + std::string(name);
  return text;
}

std::vector<Row> Table(const std::vector<AccessibleRow>& rows) {
  std::vector<Row> table;
  for (const AccessibleRow& r : rows)
    table.push_back({r.depth, r.node.role, r.node.name, r.node.hasText ? r.node.text : "-",
                     States(r.node.states), r.extents});
  return table;
}

// The demo run to its end on the offscreen display, its tree read each time a window has
// shown and the program is idle.
class DemoTree : public ::testing::Test {
 protected:
  void Run() {
    display_.OnShown([this](platform::WindowId) { shown_ = true; });
    display_.OnIdle([this] {
      if (!shown_) return;
      shown_ = false;
      trees.push_back(Table(display_.Accessibility().Rows()));
      if (trees.size() == 1) display_.Click(app::Form1->WindowHandle(), {240, 70});
    });
    ASSERT_EQ(app::RunProgram(std::make_unique<tests::BorrowedDisplay>(display_), errors_.File()),
              0);
  }

  std::vector<std::vector<Row>> trees;

 private:
  platform::HeadlessDisplay display_{1024, 768};
  tests::OutputFile errors_;
  bool shown_ = false;
};

constexpr const char* kShown = "showing visible enabled sensitive";

TEST_F(DemoTree, TheMainFormAndBothDialogsAsAScreenReaderReadsThem) {
  Run();
  ASSERT_EQ(trees.size(), 3u);
  // The application is named by its title, the program's name.
  const std::string app = "timedmsg_tests";
  const std::string active = std::string(kShown) + " active";
  const std::string modal = active + " modal";
  const Row form1{1, AccessibleRole::Frame, "Form1", "-", active, {200, 108, 427, 273}};
  // Form1 while a dialog is up: shown, no longer active.
  const Row form1Below{1, AccessibleRole::Frame, "Form1", "-", kShown, {200, 108, 427, 273}};
  const Row button1{2,
                    AccessibleRole::PushButton,
                    "Button1",
                    "-",
                    std::string(kShown) + " focusable focused",
                    {432, 172, 75, 23}};
  const Row label3d{2,      AccessibleRole::Label, "Label3DBorder1", "Label3DBorder1",
                    kShown, {432, 252, 84, 21}};
  EXPECT_EQ(trees[0], (std::vector<Row>{
                          {0, AccessibleRole::Application, app, "-", "", {}},
                          form1,
                          button1,
                          label3d,
                      }));
  const Row button1Below{2,   AccessibleRole::PushButton,         "Button1",
                         "-", std::string(kShown) + " focusable", {432, 172, 75, 23}};
  EXPECT_EQ(trees[1], (std::vector<Row>{
                          {0, AccessibleRole::Application, app, "-", "", {}},
                          form1Below,
                          button1Below,
                          label3d,
                          {1, AccessibleRole::Alert, "Message", "-", modal, {377, 332, 269, 103}},
                          {2, AccessibleRole::Panel, "", "-", kShown, {377, 332, 269, 103}},
                          {3,
                           AccessibleRole::Label,
                           "Velm Timed Message",
                           "Velm Timed Message",
                           kShown,
                           {399, 354, 225, 16}},
                          {3,
                           AccessibleRole::Label,
                           "A Timed Message Component",
                           "A Timed Message Component",
                           kShown,
                           {399, 377, 225, 15}},
                          {3,
                           AccessibleRole::Label,
                           "Extended Message",
                           "Extended Message",
                           kShown,
                           {399, 386, 225, 27}},
                      }));
  // The second dialog's caption is empty: it is named by its title line.
  EXPECT_EQ(trees[2],
            (std::vector<Row>{
                {0, AccessibleRole::Application, app, "-", "", {}},
                form1Below,
                button1Below,
                label3d,
                {1, AccessibleRole::Alert, "Velm Timed Message", "-", modal, {377, 332, 269, 103}},
                {2, AccessibleRole::Panel, "", "-", kShown, {377, 332, 269, 103}},
                {3,
                 AccessibleRole::Label,
                 "Velm Timed Message",
                 "Velm Timed Message",
                 kShown,
                 {377, 332, 269, 14}},
                {3,
                 AccessibleRole::Label,
                 "A Timed Message Component",
                 "A Timed Message Component",
                 kShown,
                 {377, 353, 269, 15}},
            }));
}

// Screen readers speak a window that shows without the focus only as a notification.
TEST(TimedMessageRole, AnAlertThatTakesTheFocusANotificationThatDoesNot) {
  auto owned = std::make_unique<platform::HeadlessDisplay>(1024, 768);
  platform::HeadlessDisplay& display = *owned;
  ui::TApplication application(std::move(owned));
  auto* owner = new ui::TForm(&application);
  owner->Show();
  application.ProcessMessages();  // the owner has the focus, and keeps it
  auto* message = new timedmsg::TTimedmsg(owner);
  message->SetCaption("Backup");
  message->SetDelaySecs("1");
  message->SetBevelWidth("1");
  std::optional<platform::AccessibleNode> seen;
  display.OnIdle([&] {
    if (timedmsg::msgbox != nullptr && timedmsg::msgbox->Showing() && !seen)
      seen = display.Accessibility().Describe(timedmsg::msgbox->AccessibleId());
  });
  for (const bool takesFocus : {false, true}) {
    message->SetTakesFocus(takesFocus);
    seen.reset();
    message->Execute();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->role, takesFocus ? AccessibleRole::Alert : AccessibleRole::Notification);
    EXPECT_EQ(seen->name, "Backup");
    EXPECT_EQ(seen->states.Has(AccessibleState::Active), takesFocus);
  }
}

}  // namespace
