/*
 * Keeps the live fonts in one map that owns them, keyed by each object's own address, which is
 * also the handle given out. A handle is therefore checked by lookup, without being dereferenced.
 * A font leaves the map, and is destroyed, through DeleteObject while nothing holds it or through
 * ReleaseFont when its last holder lets go.
 */
#include "graphics/text/fonthandles.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "graphics/text/fontface.h"

namespace ui {

namespace {

std::unordered_map<HGDIOBJ, std::unique_ptr<FontObject>>& Objects() {
  static std::unordered_map<HGDIOBJ, std::unique_ptr<FontObject>> objects;
  return objects;
}

std::function<void(const LOGFONTA&)>& LookUpObserver() {
  static std::function<void(const LOGFONTA&)> observer;
  return observer;
}

void Erase(FontObject& font) {
  Objects().erase(static_cast<HGDIOBJ>(&font));
}

}  // namespace

FontObject* LookUpFont(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  auto it = Objects().find(handle);
  return it == Objects().end() ? nullptr : it->second.get();
}

const FontFace& FaceOf(FontObject& font) {
  if (!font.face) {
    // Runs before the match and only while no face is stored, so later calls return the kept face
    // without telling the observer.
    if (LookUpObserver()) LookUpObserver()(font.logfont);
    font.face = FontFace::For(font.logfont);
  }
  return *font.face;
}

void ObserveFaceLookUps(std::function<void(const LOGFONTA&)> observer) {
  LookUpObserver() = std::move(observer);
}

void RetainFont(FontObject& font) {
  font.adopted = true;
  ++font.users;
}

void ReleaseFont(FontObject& font) {
  // Erase destroys the font, so the caller's reference is dead once the last hold is released.
  if (--font.users <= 0 && font.adopted) Erase(font);
}

HFONT CreateFontIndirectA(const LOGFONTA* logfont) {
  if (logfont == nullptr) return nullptr;
  auto font = std::make_unique<FontObject>();
  font->logfont = *logfont;
  // The face name need not be terminated in the caller's copy; ours always is.
  font->logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
  // Taken before the move below, which leaves the local pointer empty.
  HFONT handle = font.get();
  Objects().emplace(static_cast<HGDIOBJ>(handle), std::move(font));
  return handle;
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
  FontObject* font = LookUpFont(object);
  if (font == nullptr) return 0;
  // A null buffer asks for the size needed, whatever the size argument holds.
  if (buffer == nullptr) return static_cast<int>(sizeof(LOGFONTA));
  if (size <= 0) return 0;
  // A short buffer gets only the leading bytes: size 4 copies 4 and returns 4.
  int n = size < static_cast<int>(sizeof(LOGFONTA)) ? size : static_cast<int>(sizeof(LOGFONTA));
  std::memcpy(buffer, &font->logfont, static_cast<std::size_t>(n));
  return n;
}

bool DeleteObject(HGDIOBJ object) {
  FontObject* font = LookUpFont(object);
  if (font == nullptr || font->users > 0) return false;
  Erase(*font);
  return true;
}

int LiveFontHandleCount() {
  return static_cast<int>(Objects().size());
}

}  // namespace ui
