#pragma once
// What screen readers must be sent for each change of the tree, in the order that keeps
// their caches true and makes them speak: a window is announced as added, created and
// showing, then as active, then its focused object; hidden in the reverse order, its
// deactivation first. Kept apart from the bus so that the order is tested without one.

#include <string>
#include <vector>

#include "platform/accessible.h"

namespace platform::atspi {

// One AT-SPI event signal (signature siiva{sv}) from `source`.
struct Signal {
  enum class Data : unsigned char { Number, Object, Text };
  AccessibleId source = kNoAccessible;
  const char* interface = "";  // after "org.a11y.atspi.Event.": "Object", "Window", "Focus"
  const char* member = "";
  std::string detail;
  int detail1 = 0;
  int detail2 = 0;
  Data data = Data::Number;
  AccessibleId object = kNoAccessible;  // Data::Object
  std::string text;                     // Data::Text
  bool operator==(const Signal&) const = default;
};

class Announcer {
 public:
  // The signals for a change the program announced.
  std::vector<Signal> Translate(const AccessibleEvent& event, const AccessibleTree& tree);
  // The signals that tell a screen reader that starts listening of the windows shown, the
  // active one and its focused object, as if they had just been shown.
  std::vector<Signal> Replay(const AccessibleTree& tree);
  // The bus connection was lost: nothing told before counts any more.
  void Forget();

 private:
  void Show(AccessibleId window, const AccessibleTree& tree, std::vector<Signal>& out);
  void Hide(AccessibleId window, std::vector<Signal>& out);
  void Activate(AccessibleId window, std::vector<Signal>& out);
  void Deactivate(AccessibleId window, std::vector<Signal>& out);
  void Focus(AccessibleId object, std::vector<Signal>& out);

  std::vector<AccessibleId> windows_;  // announced as shown, in the root's order
  AccessibleId active_ = kNoAccessible;
  AccessibleId focused_ = kNoAccessible;
};

}  // namespace platform::atspi
