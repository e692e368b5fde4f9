#pragma once
// Internal: what a canvas draws with. The canvas's font, brush and pen, its target bitmap, the
// origin and clip, and the cairo context that puts pixels on the target.

#include <vector>

#include "ui/graphics.h"

namespace ui {

struct DeviceContext {
  struct State {
    TPoint origin;
    TRect clip;  // target pixels
  };

  TFont font;
  TBrush brush;
  TPen pen;
  TBitmap* target = nullptr;
  State state;
  std::vector<State> saved;
  TPoint penPos;

  void SetTarget(TBitmap* bitmap);
  TRect TargetBounds() const;
};

}  // namespace ui
