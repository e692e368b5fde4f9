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

  // Uploads the image and shows it in the window.
  void Present(const ImageView& image);

 private:
  void Upload(const ImageView& image);
  void UploadConverted(const ImageView& image);

  const Connection& connection_;
  unsigned long window_;
  unsigned long pixmap_ = 0;
  int width_ = 0;
  int height_ = 0;
  _XGC* gc_ = nullptr;
};

}  // namespace platform::x11
