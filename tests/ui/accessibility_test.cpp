/*
 * Drives forms and controls and checks which accessible objects and events the test display then
 * reports for them. Announced events collect in a log; tests clear it after their setup and
 * compare the rest as strings, in order. Objects are looked up by id with Describe, which returns
 * no value for a control that is left out or destroyed. Actions asked for by a reader go in
 * through the display, and their effect is checked after the message loop has run.
 */
#include "ui/accessibility.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/ui_fixture.h"
#include "ui/stdctrls.h"

namespace {

using platform::AccessibleChange;
using platform::AccessibleEvent;
using platform::AccessibleRole;
using platform::AccessibleState;

// The changes announced, as "change object" (and the child for children changes).
std::vector<std::string> Changes(const std::vector<AccessibleEvent>& log) {
  // Indexed by the value of AccessibleChange, so the order must follow its enumerators.
  static constexpr const char* kNames[] = {
      "Shown",       "Hidden",      "Activated",  "Deactivated",  "Focused",
      "NameChanged", "TextChanged", "ChildAdded", "ChildRemoved", "StateChanged"};
  std::vector<std::string> out;
  for (const AccessibleEvent& e : log) {
    // The child is added whenever the event has one, not by kind: "ChildAdded 5 7" for child 7 of
    // object 5, but "Shown 5".
    out.push_back(std::string(kNames[static_cast<int>(e.change)]) + " " + std::to_string(e.object) +
                  (e.child != platform::kNoAccessible ? " " + std::to_string(e.child) : ""));
  }
  return out;
}

class AccessibilityTest : public uitest::UiTest {
 protected:
  const platform::AccessibleView& View() { return Display().Accessibility(); }
  std::string Id(const ui::TControl* control) { return std::to_string(control->AccessibleId()); }
};

TEST_F(AccessibilityTest, AFormAnnouncesItsShowActivationFocusAndHideInOrder) {
  auto* form = new ui::TForm(&App());
  auto* button = new ui::TButton(form);
  button->SetParent(form);
  // Drops anything announced while the controls were made, so the list below starts with Show.
  Display().Accessibility().ClearLog();
  form->Show();
  form->Hide();
  // The whole log is compared, so an extra event fails too. The form moves the focus to its button
  // by itself, and hiding the form announces nothing for the button.
  EXPECT_EQ(Changes(View().Log()), (std::vector<std::string>{
                                       "Shown " + Id(form),
                                       "Activated " + Id(form),
                                       "Focused " + Id(button),
                                       "Deactivated " + Id(form),
                                       "Hidden " + Id(form),
                                   }));
}

TEST_F(AccessibilityTest, LeftOutAreInvisibleControlsEmptyLabelsAndTheRoleless) {
  ui::TForm* form = ShownForm();
  auto* panel = new ui::TWinControl(form);  // no role of its own: its children are read
  panel->SetParent(form);
  auto* inner = new ui::TLabel(form);
  inner->SetParent(panel);
  inner->SetCaption("&Inner");
  auto* empty = new ui::TLabel(form);
  empty->SetParent(form);
  empty->SetCaption("");
  auto* hidden = new ui::TButton(form);
  hidden->SetParent(form);
  hidden->SetVisible(false);
  const std::optional<platform::AccessibleNode> node = View().Describe(form->AccessibleId());
  ASSERT_TRUE(node.has_value());
  // The panel is skipped and its label moves up to become the form's direct child; the empty label
  // and the hidden button are missing.
  EXPECT_EQ(node->children, (std::vector<platform::AccessibleId>{inner->AccessibleId()}));
  const std::optional<platform::AccessibleNode> label = View().Describe(inner->AccessibleId());
  EXPECT_EQ(label->name, "Inner");
  // The upward link must agree with the children above: it names the form, not the panel that is
  // the label's real parent.
  EXPECT_EQ(label->parent, form->AccessibleId());
  // A control left out is no object a reader can ask about.
  EXPECT_FALSE(View().Describe(empty->AccessibleId()).has_value());
}

TEST(ReadableCaption, ReadsWhatTheCaptionDraws) {
  // A single ampersand before a character is dropped, a pair reads as one, and one at the very end
  // stays. In the last case the first and last ampersands go and the pair in the middle leaves
  // one.
  const std::pair<std::string, std::string> cases[] = {
      {"&Inner", "Inner"}, {"A&&B", "A&B"}, {"&&", "&"},
      {"Save&", "Save&"},  {"&", "&"},      {"&Yes && &No", "Yes & No"}};
  for (const auto& [caption, read] : cases)
    EXPECT_EQ(ui::ReadableCaption(caption), read) << caption;
}

TEST_F(AccessibilityTest, CaptionsVisibilityAndEnablingAreAnnounced) {
  ui::TForm* form = ShownForm();
  auto* label = new ui::TLabel(form);
  label->SetParent(form);
  label->SetCaption("Before");
  auto* button = new ui::TButton(form);
  button->SetParent(form);
  Display().Accessibility().ClearLog();
  label->SetCaption("After");
  form->SetCaption("Renamed");
  // Within a shown form, hiding and showing a control is announced as a child leaving and joining
  // the form, not as Hidden and Shown.
  button->SetVisible(false);
  button->SetVisible(true);
  button->SetEnabled(false);
  const std::vector<AccessibleEvent>& log = View().Log();
  // A label's caption is both its name and its text, so one call gives two events; the form's
  // gives one. Disabling gives two as well, one for each state that is lost.
  EXPECT_EQ(Changes(log), (std::vector<std::string>{
                              "NameChanged " + Id(label),
                              "TextChanged " + Id(label),
                              "NameChanged " + Id(form),
                              "ChildRemoved " + Id(form) + " " + Id(button),
                              "ChildAdded " + Id(form) + " " + Id(button),
                              "StateChanged " + Id(button),
                              "StateChanged " + Id(button),
                          }));
  // Entry 1 is the label's TextChanged, which carries the old text; entries 5 and 6 are the two
  // StateChanged events.
  EXPECT_EQ(log[1].previous, "Before");
  EXPECT_EQ(log[5].state, AccessibleState::Enabled);
  EXPECT_FALSE(log[5].value);
  EXPECT_EQ(log[6].state, AccessibleState::Sensitive);
}

TEST_F(AccessibilityTest, AReadersClickClicksAButtonAsTheMouseDoes) {
  ui::TForm* form = ShownForm();
  auto* button = new ui::TButton(form);
  button->SetParent(form);
  auto* label = new ui::TLabel(form);
  label->SetParent(form);
  label->SetCaption("Text");
  int clicks = 0;
  button->SetOnClick([&](core::TObject*) { ++clicks; });
  EXPECT_TRUE(Display().DoAccessibleAction(button->AccessibleId()));
  EXPECT_FALSE(Display().DoAccessibleAction(label->AccessibleId())) << "a label has no action";
  EXPECT_FALSE(Display().DoAccessibleAction(button->AccessibleId(), 1)) << "nor a second one";
  App().ProcessMessages();
  // Only the first request counts; the two that were turned down leave no click behind.
  EXPECT_EQ(clicks, 1);
  // Not while disabled, as the mouse could not.
  button->SetEnabled(false);
  // The result is not checked here, only that no click follows.
  Display().DoAccessibleAction(button->AccessibleId());
  App().ProcessMessages();
  EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibilityTest, AModalFormIsADialogAndBlocksClicksOnTheFormsBelow) {
  ui::TForm* main = ShownForm();
  auto* button = new ui::TButton(main);
  button->SetParent(main);
  int clicks = 0;
  button->SetOnClick([&](core::TObject*) { ++clicks; });
  auto* dialog = new ui::TForm(&App());
  dialog->SetCaption("Question");
  platform::AccessibleRole role = AccessibleRole::Unknown;
  bool modal = false;
  // ShowModal does not return until the dialog has a modal result, so the dialog has to be
  // examined, and closed, from inside its loop.
  Display().OnIdle([&] {
    // Idle calls can also come while the dialog is not on screen, when there is nothing to
    // examine.
    if (!dialog->Showing()) return;
    const std::optional<platform::AccessibleNode> node = View().Describe(dialog->AccessibleId());
    role = node->role;
    modal = node->states.Has(AccessibleState::Modal);
    Display().DoAccessibleAction(button->AccessibleId());
    // Ends ShowModal; without it the test would hang.
    dialog->SetModalResult(ui::mrOk);
  });
  dialog->ShowModal();
  // Gives a click that was wrongly queued the chance to arrive before the count is checked.
  App().ProcessMessages();
  EXPECT_EQ(role, AccessibleRole::Dialog);
  EXPECT_TRUE(modal);
  EXPECT_EQ(clicks, 0);
  // The role follows how the form is shown: once no longer modal, the same object is a plain frame
  // again.
  EXPECT_EQ(View().Describe(dialog->AccessibleId())->role, AccessibleRole::Frame);
}

TEST_F(AccessibilityTest, ObjectsKeepTheirIdsAndGoneOnesAreNotFound) {
  ui::TForm* form = ShownForm();
  auto* label = new ui::TLabel(form);
  label->SetParent(form);
  label->SetCaption("Here");
  // Kept in a variable because the label cannot be asked once it is deleted.
  const platform::AccessibleId id = label->AccessibleId();
  EXPECT_TRUE(View().Describe(id).has_value());
  delete label;
  EXPECT_FALSE(View().Describe(id).has_value());
  auto* another = new ui::TLabel(form);
  EXPECT_GT(another->AccessibleId(), id) << "an id is never given to another control";
}

}  // namespace
