/*
 * Checks three parts of the AT-SPI code without a bus: turning accessibility events into signals,
 * choosing how to reach the bus, and measuring text in characters. The announcer tests feed events
 * and a small in-memory tree to an Announcer and compare the returned signals in exact order. An
 * Announcer remembers what it has announced, so the order of calls within a test matters. The bus
 * tests pass lambdas in place of the environment, the root window and the session bus, and record
 * whether the root window was asked.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/atspi/announcer.h"
#include "platform/atspi/busaddress.h"
#include "platform/atspi/textoffsets.h"

namespace {

using platform::AccessibleChange;
using platform::AccessibleEvent;
using platform::AccessibleId;
using platform::AccessibleNode;
using platform::AccessibleState;
using platform::atspi::Announcer;
using platform::atspi::BusSearch;
using platform::atspi::Signal;

AccessibleNode Node(platform::AccessibleRole role, AccessibleId parent,
                    std::vector<AccessibleId> children = {}) {
  AccessibleNode node;
  node.role = role;
  node.parent = parent;
  node.children = std::move(children);
  return node;
}

// A root with windows 2 and 5 shown; window 2 holds object 3, focused while 2 is active.
class SmallTree : public platform::AccessibleTree {
 public:
  // Returns false and leaves `node` untouched for an id that is not in the map, which is how the
  // tests present an object that is already gone.
  bool Describe(AccessibleId id, AccessibleNode& node) const override {
    const auto it = nodes.find(id);
    if (it == nodes.end()) return false;
    node = it->second;
    return true;
  }
  // Public so that a test can set states or drop children between events. Indexing it with an
  // unknown id would insert a default node, which Describe would then report as existing.
  std::map<AccessibleId, AccessibleNode> nodes{
      {1, Node(platform::AccessibleRole::Application, 0, {2, 5})},
      {2, Node(platform::AccessibleRole::Frame, 1, {3})},
      {3, Node(platform::AccessibleRole::PushButton, 2)},
      {5, Node(platform::AccessibleRole::Alert, 1)},
  };
};

// Signals as "source Interface.Member detail detail1".
std::vector<std::string> Named(const std::vector<Signal>& signals) {
  // detail and detail1 are added only when detail is not empty, so "2 Window.Create" ends there.
  // detail2 and text are left out, which is why the text test reads the signals directly.
  std::vector<std::string> names;
  for (const Signal& s : signals)
    names.push_back(std::to_string(s.source) + " " + s.interface + "." + s.member +
                    (s.detail.empty() ? "" : " " + s.detail + " " + std::to_string(s.detail1)));
  return names;
}

// Leaves the event's other fields at their defaults; a text change needs `previous` filled in
// afterwards.
AccessibleEvent Change(AccessibleChange change, AccessibleId object) {
  AccessibleEvent event;
  event.change = change;
  event.object = object;
  return event;
}

// One announcer takes all three events, because an activation counts only for a window already
// shown and a focus only inside an active one. The 0 after "add" is window 2's place among the
// root's children {2, 5}.
TEST(Announcer, AWindowShowsActivatesAndFocusesInTheOrderScreenReadersNeed) {
  SmallTree tree;
  tree.nodes[3].states.Set(AccessibleState::Focused);
  Announcer announcer;
  std::vector<std::string> said;
  for (const AccessibleEvent& e :
       {Change(AccessibleChange::Shown, 2), Change(AccessibleChange::Activated, 2),
        Change(AccessibleChange::Focused, 3)}) {
    for (const std::string& s : Named(announcer.Translate(e, tree)))
      said.push_back(s);
  }
  EXPECT_EQ(said, (std::vector<std::string>{
                      "1 Object.ChildrenChanged add 0",
                      "2 Window.Create",
                      "2 Object.StateChanged showing 1",
                      "2 Object.StateChanged visible 1",
                      "2 Object.StateChanged active 1",
                      "2 Window.Activate",
                      "3 Object.StateChanged focused 1",
                      "3 Focus.Focus",
                  }));
}

TEST(Announcer, HidingTheActiveWindowDeactivatesItFirstAndOnlyOnce) {
  SmallTree tree;
  tree.nodes[3].states.Set(AccessibleState::Focused);
  Announcer announcer;
  // These three calls only build up the announcer's state: window 2 shown, active and holding the
  // focus. The hide below must undo it from the inside out: focus, activation, showing, and last
  // the root's child entry.
  announcer.Translate(Change(AccessibleChange::Shown, 2), tree);
  announcer.Translate(Change(AccessibleChange::Activated, 2), tree);
  announcer.Translate(Change(AccessibleChange::Focused, 3), tree);
  // The root stops listing window 2 before the hide is translated. The expected "remove 0"
  // therefore cannot be looked up in the tree, where window 5 now holds place 0.
  tree.nodes[1].children = {5};
  EXPECT_EQ(Named(announcer.Translate(Change(AccessibleChange::Hidden, 2), tree)),
            (std::vector<std::string>{
                "3 Object.StateChanged focused 0",
                "2 Object.StateChanged active 0",
                "2 Window.Deactivate",
                "2 Object.StateChanged showing 0",
                "2 Object.StateChanged visible 0",
                "2 Window.Destroy",
                "1 Object.ChildrenChanged remove 0",
            }));
  // The program's own deactivation, after the hide, says nothing more.
  EXPECT_TRUE(announcer.Translate(Change(AccessibleChange::Deactivated, 2), tree).empty());
}

TEST(Announcer, ChangesOfWindowsNeverAnnouncedAreDropped) {
  SmallTree tree;
  Announcer announcer;
  // Activated before it was shown, hidden without being shown, or gone before its show.
  EXPECT_TRUE(announcer.Translate(Change(AccessibleChange::Activated, 2), tree).empty());
  // Window 2 is still in the tree, so only the announcer's own record tells that it was never
  // shown.
  EXPECT_TRUE(announcer.Translate(Change(AccessibleChange::Hidden, 2), tree).empty());
  // The tree has no node 9, so Describe fails and there is nothing to announce.
  EXPECT_TRUE(announcer.Translate(Change(AccessibleChange::Shown, 9), tree).empty());
  // A focus on a window that is not active is no screen reader's focus.
  tree.nodes[3].states.Set(AccessibleState::Focused);
  // This makes window 2 known but not active: the activation sent before it was shown was dropped,
  // and showing the window does not bring it back.
  announcer.Translate(Change(AccessibleChange::Shown, 2), tree);
  EXPECT_TRUE(announcer.Translate(Change(AccessibleChange::Focused, 3), tree).empty());
}

TEST(Announcer, AReaderThatStartsListeningHearsTheWindowsAlreadyShown) {
  SmallTree tree;
  tree.nodes[2].states.Set(AccessibleState::Active);
  tree.nodes[3].states.Set(AccessibleState::Focused);
  Announcer announcer;
  // With no events to go by, the states set in the tree decide what is said. Window 2 gets its
  // whole run, down to the focus inside it, before window 5 starts; window 5 has no Active state,
  // so its run stops at "visible".
  EXPECT_EQ(Named(announcer.Replay(tree)), (std::vector<std::string>{
                                               "1 Object.ChildrenChanged add 0",
                                               "2 Window.Create",
                                               "2 Object.StateChanged showing 1",
                                               "2 Object.StateChanged visible 1",
                                               "2 Object.StateChanged active 1",
                                               "2 Window.Activate",
                                               "3 Object.StateChanged focused 1",
                                               "3 Focus.Focus",
                                               "1 Object.ChildrenChanged add 1",
                                               "5 Window.Create",
                                               "5 Object.StateChanged showing 1",
                                               "5 Object.StateChanged visible 1",
                                           }));
}

TEST(Announcer, TextChangesCarryTheOldAndTheNewTextInCharacters) {
  SmallTree tree;
  tree.nodes[3].hasText = true;
  tree.nodes[3].text = "né";
  Announcer announcer;
  AccessibleEvent changed = Change(AccessibleChange::TextChanged, 3);
  changed.previous = "été";
  const std::vector<Signal> signals = announcer.Translate(changed, tree);
  // Stops the test here on a wrong count, since the lines below index both signals.
  ASSERT_EQ(signals.size(), 2u);
  EXPECT_EQ(signals[0].detail, "delete");
  // detail2 holds the length in characters: "été" is 3 characters but 5 bytes in UTF-8, and "né"
  // is 2 characters but 3 bytes.
  EXPECT_EQ(signals[0].detail2, 3);
  EXPECT_EQ(signals[0].text, "été");
  EXPECT_EQ(signals[1].detail, "insert");
  EXPECT_EQ(signals[1].detail2, 2);
  EXPECT_EQ(signals[1].text, "né");
}

// One situation for FindBus: what its three sources answer, the result expected, and whether the
// root window may be consulted.
struct BusCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* what;
  std::map<std::string, std::string> environment;
  std::optional<std::string> rootProperty;
  bool sessionBus;
  // An empty {} in the table is a default BusSearch, the result when there is no bus to use.
  BusSearch expected;
  bool asksRoot;
};

class FindBusTest : public ::testing::TestWithParam<BusCase> {};

TEST_P(FindBusTest, AsksOnlyWhatItMustAndGoesTheCheapestWay) {
  const BusCase& c = GetParam();
  bool askedRoot = false;
  const BusSearch found = platform::atspi::FindBus(
      [&](const char* name) -> const char* {
        // Answers as getenv does, with nullptr for an unset name. The returned pointer stays valid
        // because the map belongs to the test's parameter, which outlives the call.
        const auto it = c.environment.find(name);
        return it == c.environment.end() ? nullptr : it->second.c_str();
      },
      [&] {
        // Notes the call itself, so a lookup whose answer is then ignored still fails a case that
        // expects none.
        askedRoot = true;
        return c.rootProperty;
      },
      [&] { return c.sessionBus; });
  EXPECT_EQ(found, c.expected);
  EXPECT_EQ(askedRoot, c.asksRoot);
}

using Way = BusSearch::Way;
// The cases fix the precedence: NO_AT_BRIDGE=1 beats everything, then AT_SPI_BUS_ADDRESS, and
// neither touches the root window. After that a root window address is used directly without a
// session bus, but goes along with AskSession when there is one. With no address, only the case
// with WAYLAND_DISPLAY set asks the session.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindBusTest,
    ::testing::Values(BusCase{"TurnedOff",
                              {{"NO_AT_BRIDGE", "1"}, {"AT_SPI_BUS_ADDRESS", "unix:path=/a"}},
                              "unix:path=/b",
                              true,
                              {},
                              false},
                      BusCase{"NoAtBridgeZeroIsOn",
                              {{"NO_AT_BRIDGE", "0"}, {"AT_SPI_BUS_ADDRESS", "unix:path=/a"}},
                              std::nullopt,
                              true,
                              {Way::Connect, "unix:path=/a"},
                              false},
                      BusCase{"AddressInTheEnvironment",
                              {{"AT_SPI_BUS_ADDRESS", "unix:path=/a"}},
                              "unix:path=/b",
                              true,
                              {Way::Connect, "unix:path=/a"},
                              false},
                      BusCase{"NothingOnTheRootWindowIsNoBus", {}, std::nullopt, true, {}, true},
                      BusCase{"AnEmptyPropertyIsNone", {}, "", false, {}, true},
                      BusCase{"TheRootWindowsBusWithoutASessionBus",
                              {},
                              "unix:path=/b",
                              false,
                              {Way::Connect, "unix:path=/b"},
                              true},
                      BusCase{"TheRootWindowsBusWhileTheLauncherSaysSo",
                              {},
                              "unix:path=/b",
                              true,
                              {Way::AskSession, "unix:path=/b"},
                              true},
                      BusCase{"WaylandAsksTheLauncher",
                              {{"WAYLAND_DISPLAY", "wayland-0"}},
                              std::nullopt,
                              true,
                              {Way::AskSession, ""},
                              true}),
    [](const ::testing::TestParamInfo<BusCase>& info) { return info.param.what; });

// "ab" in Arabic, a waving hand with a skin tone, and Latin: offsets count characters.
constexpr const char* kMixed = "\u0645\u0631\u062D\u0628\u0627 \U0001F44B\U0001F3FD world";

TEST(TextOffsets, CountCharactersNotBytes) {
  using namespace platform::atspi;
  // Five Arabic letters, a space, two code points for the hand and its skin tone, a space and five
  // Latin letters make 14 characters, in 25 bytes of UTF-8.
  EXPECT_EQ(CharacterCount(kMixed), 14u);
  EXPECT_EQ(Characters(kMixed, 0, 5), "\u0645\u0631\u062D\u0628\u0627");
  EXPECT_EQ(Characters(kMixed, 6, 8), "\U0001F44B\U0001F3FD");
  // An end of -1 means the end of the text, an end past it is cut to 14, and an end before the
  // start gives an empty string.
  EXPECT_EQ(Characters(kMixed, 9, -1), "world");
  EXPECT_EQ(Characters(kMixed, 12, 99), "ld");
  EXPECT_EQ(Characters(kMixed, 5, 2), "");
  EXPECT_EQ(CharacterAt(kMixed, 6), U'\U0001F44B');
  // Offset 14 is one past the last character and yields 0 instead of reading on.
  EXPECT_EQ(CharacterAt(kMixed, 14), 0u);
  // With 1 as the last argument the range is a word with the space after it: offset 7 lies inside
  // the hand at 6 and 7, the space is 8, so the end is 9.
  const TextRange word = RangeAt(kMixed, 7, 1);
  EXPECT_EQ(word.start, 6);
  EXPECT_EQ(word.end, 9);
  EXPECT_EQ(RangeAt(kMixed, 2, 1).start, 0);
  // With 0 the range is the single character, 3 to 4; with 3 it reaches the end of this text,
  // which has no line break.
  EXPECT_EQ(RangeAt(kMixed, 3, 0).end, 4);
  EXPECT_EQ(RangeAt(kMixed, 3, 3).end, 14);
  EXPECT_EQ(RangeAt(kMixed, 20, 1).end, 0);
}

}  // namespace
