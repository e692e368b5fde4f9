#pragma once
// Internal: a form's top-level window on the display. Created when the form is first
// shown, it gets the form's hints whenever they change, is placed on the primary monitor
// as the form's Position says, and gives the form the client size the user or the window
// manager chose. The form works in logical pixels, the display in its own.

#include "platform/display.h"

namespace ui {

class FormHost;
class FormSite;
class TForm;

class FormWindow {
 public:
  explicit FormWindow(FormHost& host);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  platform::WindowId Id() const { return id_; }
  // Shown on the display (between Prepare and Hide).
  bool Shown() const { return shown_; }

  // Sends the form's hints, once the window exists.
  void UpdateHints();
  // Before the form paints for showing: the window exists, the form is placed, the
  // hints are sent, and the window counts as shown.
  void Prepare();
  // After the form painted: the display shows the window.
  void Map();
  void Hide();
  // The client size the display reports (its pixels); while the form takes it, its new size need
  // not be sent back.
  void TakeClientSize(int width, int height);
  bool TakingSize() const { return syncingSize_; }
  // The display goes before the form: the window is forgotten, not destroyed.
  void Forget();
  void Destroy();

 private:
  void Create();
  void Place();

  FormHost& host_;
  TForm& form_;
  platform::WindowId id_ = platform::kNoWindow;
  bool shown_ = false;
  bool syncingSize_ = false;
};

}  // namespace ui
