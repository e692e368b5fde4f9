#include "ui/formwindow.h"

#include <algorithm>

#include "core/scopedflag.h"
#include "ui/application.h"
#include "ui/form.h"

namespace ui {

void FormWindow::Create() {
  if (id_ != platform::kNoWindow || Application == nullptr) return;
  id_ = Application->Display().CreateWindow(form_.Hints());
}

void FormWindow::UpdateHints() {
  if (id_ != platform::kNoWindow && Application != nullptr) {
    Application->Display().SetHints(id_, form_.Hints());
  }
}

void FormWindow::Place() {
  if (Application == nullptr) return;
  const TPosition position = form_.Position();
  platform::Rect area = Application->Display().PrimaryMonitor();
  TForm* over = nullptr;
  if (position == poMainFormCenter || position == poOwnerFormCenter) {
    over = position == poOwnerFormCenter ? dynamic_cast<TForm*>(form_.Owner()) : nullptr;
    if (over == nullptr) over = Application->MainForm();
    if (over == &form_ || over == nullptr || !over->Showing()) over = nullptr;
  }
  if (over != nullptr) {
    area = {over->Left(), over->Top(), over->Width(), over->Height()};
  } else if (position != poScreenCenter && position != poDesktopCenter &&
             position != poMainFormCenter && position != poOwnerFormCenter) {
    return;
  }
  // Centred, but never with the caption off the top or left of the screen.
  platform::Rect screen = Application->Display().PrimaryMonitor();
  int left = std::max(screen.x, area.x + (area.width - form_.Width()) / 2);
  int top = std::max(screen.y, area.y + (area.height - form_.Height()) / 2);
  form_.SetBounds(left, top, form_.Width(), form_.Height());
}

void FormWindow::Prepare() {
  Create();
  Place();
  UpdateHints();
  shown_ = true;
}

void FormWindow::Map() {
  Application->Display().Show(id_);
}

void FormWindow::Hide() {
  bool wasShown = shown_;
  shown_ = false;
  if (Application != nullptr && id_ != platform::kNoWindow && wasShown) {
    Application->Display().Hide(id_);
  }
}

void FormWindow::TakeClientSize(int width, int height) {
  TFrameMetrics frame = FrameMetrics(form_.BorderStyle());
  core::ScopedFlag syncing(syncingSize_);
  form_.SetBounds(form_.Left(), form_.Top(), width + frame.Width(), height + frame.Height());
}

void FormWindow::Forget() {
  id_ = platform::kNoWindow;
  shown_ = false;
}

void FormWindow::Destroy() {
  if (id_ != platform::kNoWindow && Application != nullptr) Application->Display().Destroy(id_);
}

}  // namespace ui
