// TForm's frame: the classic desktop's frame around the client area per border style, the
// client area inside it, and a client size read from a definition, kept through loading
// whatever order the definition gives it and the border style in.

#include <algorithm>
#include <cstdint>

#include "ui/form.h"

namespace ui {

TFrameMetrics FrameMetrics(TFormBorderStyle style) {
  // The classic scheme: a fixed frame of 3 pixels, a sizing frame of 4, a caption bar
  // of 18 pixels with its 1-pixel line below (15 for tool windows).
  switch (style) {
    case bsNone:
      return {0, 0, 0, 0};
    case bsSingle:
    case bsDialog:
      return {3, 22, 3, 3};
    case bsSizeable:
      return {4, 23, 4, 4};
    case bsToolWindow:
      return {3, 19, 3, 3};
    case bsSizeToolWin:
      return {4, 20, 4, 4};
  }
  return {};
}

TRect TForm::ClientRect() const {
  TFrameMetrics frame = FrameMetrics(borderStyle_);
  return Rect(0, 0, std::max(0, Width() - frame.Width()), std::max(0, Height() - frame.Height()));
}

void TForm::SetBounds(int left, int top, int width, int height) {
  if (IsLoading()) {
    if (width != Width()) clientWidthLast_ = false;
    if (height != Height()) clientHeightLast_ = false;
  }
  TWinControl::SetBounds(left, top, width, height);
}

void TForm::SetClientWidth(int value) {
  core::RequireInRange(value, kCoordType, "ClientWidth");
  SetWidth(ClampCoord(std::int64_t{value} + FrameMetrics(borderStyle_).Width()));
  if (IsLoading()) {
    clientWidthLast_ = true;
    loadedClientWidth_ = value;
  }
}

void TForm::SetClientHeight(int value) {
  core::RequireInRange(value, kCoordType, "ClientHeight");
  SetHeight(ClampCoord(std::int64_t{value} + FrameMetrics(borderStyle_).Height()));
  if (IsLoading()) {
    clientHeightLast_ = true;
    loadedClientHeight_ = value;
  }
}

void TForm::Loaded() {
  // A client size read before the border style must still hold under the style.
  TFrameMetrics frame = FrameMetrics(borderStyle_);
  int width =
      clientWidthLast_ ? ClampCoord(std::int64_t{loadedClientWidth_} + frame.Width()) : Width();
  int height =
      clientHeightLast_ ? ClampCoord(std::int64_t{loadedClientHeight_} + frame.Height()) : Height();
  clientWidthLast_ = clientHeightLast_ = false;
  TWinControl::SetBounds(Left(), Top(), width, height);
  TWinControl::Loaded();
}

}  // namespace ui
