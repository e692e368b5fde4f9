#pragma once
// Internal: the live font objects behind HFONT handles. A handle made by CreateFontIndirectA
// belongs to its caller; once a TFont takes it over (or made it itself) it belongs to the
// fonts that use it and goes when the last of them lets go.

#include <functional>
#include <memory>

#include "graphics/gdi.h"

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
// Told of each font whose face FaceOf looks up (the font's first measure or draw): lets
// tests see which fonts are ever used. One at a time; an empty one stops it.
void ObserveFaceLookUps(std::function<void(const LOGFONTA&)> observer);

// A TFont's hold on a handle.
void RetainFont(FontObject& font);
void ReleaseFont(FontObject& font);

}  // namespace ui
