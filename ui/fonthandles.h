#pragma once
// Internal: the live font objects behind HFONT handles. A handle made by CreateFontIndirectA
// belongs to its caller; once a TFont takes it over (or made it itself) it belongs to the
// fonts that use it and goes when the last of them lets go.

#include <memory>

#include "ui/gdi.h"

namespace ui {

class FontFace;

struct FontObject {
  LOGFONTA logfont;
  int users = 0;                         // TFont resources holding it
  bool adopted = false;                  // deleted when users drops to 0
  std::shared_ptr<const FontFace> face;  // matched when first drawn or measured
};

// The object behind a handle, nullptr when the handle is not live.
FontObject* LookUpFont(HGDIOBJ handle);
// The face to draw a live font with, matched on first use.
const FontFace& FaceOf(FontObject& font);

// A TFont's hold on a handle.
void RetainFont(FontObject& font);
void ReleaseFont(FontObject& font);

}  // namespace ui
