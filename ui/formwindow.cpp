/*
 * Takes a form's window through its life and converts sizes between the form's logical pixels and
 * the display's. Showing runs Prepare, then Map once the form's area has been invalidated; Hide
 * keeps the window, so the next Prepare finds it and only places it and sends the hints again.
 */
#include "ui/formwindow.h"

#include <algorithm>

#include "core/scopedflag.h"
#include "graphics/devicepixels.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/formsite.h"

namespace ui {

namespace {

// The form's hints in the display's pixels.
platform::WindowHints DeviceHints(const TForm& form, double scale) {
  // A copy is scaled; the form's own hints stay logical.
  platform::WindowHints hints = form.Hints();
  hints.position = {DeviceEdge(hints.position.x, scale), DeviceEdge(hints.position.y, scale)};
  hints.width = DeviceEdge(hints.width, scale);
  hints.height = DeviceEdge(hints.height, scale);
  return hints;
}

}  // namespace

FormWindow::FormWindow(FormHost& host) : host_(host), form_(host.Form()) {}

void FormWindow::Create() {
  platform::Display* display = host_.Display();
  if (id_ != platform::kNoWindow || display == nullptr) return;
  id_ = display->CreateWindow(DeviceHints(form_, display->Scale()));
}

void FormWindow::UpdateHints() {
  platform::Display* display = host_.Display();
  if (id_ != platform::kNoWindow && display != nullptr) {
    display->SetHints(id_, DeviceHints(form_, display->Scale()));
  }
}

void FormWindow::Place() {
  FormSite* site = host_.Site();
  if (site == nullptr) return;
  const TPosition position = form_.Position();
  if (position != poScreenCenter && position != poDesktopCenter && position != poMainFormCenter &&
      position != poOwnerFormCenter) {
    return;
  }
  // Asked once: the display may ask the server each time.
  const platform::Display& display = site->Display();
  const platform::Rect screen = LogicalRect(display.PrimaryMonitor(), display.Scale());
  platform::Rect area = screen;
  TForm* over = nullptr;
  // An owner that is not a form gives way to the main form; a form that is hidden, or is the one
  // being placed, gives way to the screen.
  if (position == poMainFormCenter || position == poOwnerFormCenter) {
    over = position == poOwnerFormCenter ? dynamic_cast<TForm*>(form_.Owner()) : nullptr;
    if (over == nullptr) over = site->MainForm();
    if (over == &form_ || over == nullptr || !over->Showing()) over = nullptr;
  }
  if (over != nullptr) area = {over->Left(), over->Top(), over->Width(), over->Height()};
  // Centred, but never with the caption off the top or left of the screen.
  int left = std::max(screen.x, area.x + (area.width - form_.Width()) / 2);
  // On a 1920 by 1080 screen at 0,0 a 400 by 300 form lands at 760,390. One 2000 wide would start
  // at -40 and is moved to 0.
  int top = std::max(screen.y, area.y + (area.height - form_.Height()) / 2);
  form_.SetBounds(left, top, form_.Width(), form_.Height());
}

void FormWindow::Prepare() {
  Create();
  // Placed before the hints go out, so that they carry the final position.
  Place();
  UpdateHints();
  // Set before Map, since TForm::Showing reads it and the form is invalidated in between.
  shown_ = true;
}

void FormWindow::Map() {
  host_.Display()->Show(id_);
}

void FormWindow::Hide() {
  // Remembered so that hiding twice reaches the display once.
  bool wasShown = shown_;
  shown_ = false;
  platform::Display* display = host_.Display();
  if (display != nullptr && id_ != platform::kNoWindow && wasShown) display->Hide(id_);
}

void FormWindow::TakeClientSize(int width, int height) {
  if (const platform::Display* display = host_.Display()) {
    const double scale = display->Scale();
    width = LogicalLength(width, scale);
    height = LogicalLength(height, scale);
  }
  // SetBounds takes the outer size, so the frame is added to the client size.
  TFrameMetrics frame = FrameMetrics(form_.BorderStyle());
  core::ScopedFlag syncing(syncingSize_);
  form_.SetBounds(form_.Left(), form_.Top(), width + frame.Width(), height + frame.Height());
}

// With the id gone, later calls to Hide, UpdateHints and Destroy leave the display alone.
void FormWindow::Forget() {
  id_ = platform::kNoWindow;
  shown_ = false;
}

void FormWindow::Destroy() {
  platform::Display* display = host_.Display();
  if (id_ != platform::kNoWindow && display != nullptr) display->Destroy(id_);
}

}  // namespace ui
