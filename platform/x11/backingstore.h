#pragma once
// The image last presented to a window, kept on the server as the window's
// background pixmap, so that the server repaints exposed parts by itself.

#include "platform/display.h"
#include "platform/x11/connection.h"

struct _XGC;  // Xlib's GC

namespace platform::x11 {

class BackingStore {
 public:
  BackingStore(const Connection& connection, unsigned long window);
  ~BackingStore();
  BackingStore(const BackingStore&) = delete;
  BackingStore& operator=(const BackingStore&) = delete;

  // Shows the image in the window. Only `changed` is sent (the rest is as last presented),
  // unless the image has a new size: then all of it.
  void Present(const ImageView& image, const Rect& changed);
  // Shows `part` at `at` over the image last presented, cut to it; false when there is none.
  bool PresentPart(const ImageView& part, Point at);

 private:
  // Sends `from` of the image to `to` in the pixmap and shows it there.
  void Send(const ImageView& image, const Rect& from, Point to);
  // Fills the new pixmap and sends what differs from the fill.
  void UploadWhole(const ImageView& image);
  void Upload(const ImageView& image, const Rect& from, Point to);
  void UploadConverted(const ImageView& image, const Rect& from, Point to);

  const Connection& connection_;
  unsigned long window_;
  unsigned long pixmap_ = 0;
  int width_ = 0;
  int height_ = 0;
  _XGC* gc_ = nullptr;
  bool direct_ = false;  // the screen takes cairo's pixels as they are
};

}  // namespace platform::x11
