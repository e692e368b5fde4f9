#include "platform/x11/backingstore.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>
#include <string>

#include "platform/x11/pixels.h"

namespace platform::x11 {
namespace {

int BitsPerPixel(::Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  return bits;
}

void CheckImage(const ImageView& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
      image.stride < static_cast<long long>(image.width) * 4 || image.stride % 4 != 0) {
    throw DisplayError("cannot present an image of " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " pixels with " +
                       std::to_string(image.stride) + " bytes a row");
  }
}

}  // namespace

BackingStore::BackingStore(const Connection& connection, unsigned long window)
    : connection_(connection), window_(window) {
  gc_ = XCreateGC(connection_.Handle(), window_, 0, nullptr);
}

BackingStore::~BackingStore() {
  if (pixmap_ != 0) XFreePixmap(connection_.Handle(), pixmap_);
  XFreeGC(connection_.Handle(), gc_);
}

void BackingStore::Present(const ImageView& image, const Rect& changed) {
  CheckImage(image);
  ::Display* display = connection_.Handle();
  if (pixmap_ == 0 || image.width != width_ || image.height != height_) {
    const unsigned long old = pixmap_;
    pixmap_ = XCreatePixmap(display, window_, static_cast<unsigned>(image.width),
                            static_cast<unsigned>(image.height),
                            static_cast<unsigned>(DefaultDepth(display, connection_.Screen())));
    width_ = image.width;
    height_ = image.height;
    Upload(image, {0, 0, image.width, image.height}, {0, 0});
    XSetWindowBackgroundPixmap(display, window_, pixmap_);
    if (old != 0) XFreePixmap(display, old);
    XClearWindow(display, window_);
    return;
  }
  const Rect area = Within(changed, image.width, image.height);
  Send(image, area, {area.x, area.y});
}

bool BackingStore::PresentPart(const ImageView& part, Point at) {
  CheckImage(part);
  if (pixmap_ == 0) return false;
  const Rect area = Within({at.x, at.y, part.width, part.height}, width_, height_);
  Send(part, {area.x - at.x, area.y - at.y, area.width, area.height}, {area.x, area.y});
  return true;
}

void BackingStore::Send(const ImageView& image, const Rect& from, Point to) {
  if (from.width == 0) return;
  Upload(image, from, to);
  XClearArea(connection_.Handle(), window_, to.x, to.y, static_cast<unsigned>(from.width),
             static_cast<unsigned>(from.height), False);
}

void BackingStore::Upload(const ImageView& image, const Rect& from, Point to) {
  ::Display* display = connection_.Handle();
  const int screen = connection_.Screen();
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  const ChannelMap map(visual->red_mask, visual->green_mask, visual->blue_mask);
  if (depth != 24 || BitsPerPixel(display, depth) != 32 || !map.IsRgb24()) {
    UploadConverted(image, from, to);
    return;
  }
  // The caller's pixels as they are; Xlib swaps bytes when the server's order differs.
  XImage ximage{};
  ximage.width = image.width;
  ximage.height = image.height;
  ximage.format = ZPixmap;
  ximage.data = const_cast<char*>(reinterpret_cast<const char*>(image.pixels));
  ximage.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  ximage.bitmap_unit = 32;
  ximage.bitmap_bit_order = ximage.byte_order;
  ximage.bitmap_pad = 32;
  ximage.depth = 24;
  ximage.bytes_per_line = image.stride;
  ximage.bits_per_pixel = 32;
  ximage.red_mask = visual->red_mask;
  ximage.green_mask = visual->green_mask;
  ximage.blue_mask = visual->blue_mask;
  XInitImage(&ximage);
  XPutImage(display, pixmap_, gc_, &ximage, from.x, from.y, to.x, to.y,
            static_cast<unsigned>(from.width), static_cast<unsigned>(from.height));
}

void BackingStore::UploadConverted(const ImageView& image, const Rect& from, Point to) {
  ::Display* display = connection_.Handle();
  const int screen = connection_.Screen();
  Visual* visual = DefaultVisual(display, screen);
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    throw DisplayError("the X display's default visual is not TrueColor; it cannot show images");
  }
  const ChannelMap map(visual->red_mask, visual->green_mask, visual->blue_mask);
  XImage* ximage = XCreateImage(
      display, visual, static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0, nullptr,
      static_cast<unsigned>(from.width), static_cast<unsigned>(from.height), 32, 0);
  if (ximage == nullptr) throw DisplayError("out of memory for an image to present");
  ximage->data = static_cast<char*>(
      std::malloc(static_cast<std::size_t>(ximage->bytes_per_line) * from.height));
  if (ximage->data == nullptr) {
    XDestroyImage(ximage);
    throw DisplayError("out of memory for an image to present");
  }
  for (int y = 0; y < from.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
                          reinterpret_cast<const char*>(image.pixels) +
                          static_cast<std::ptrdiff_t>(from.y + y) * image.stride) +
                      from.x;
    for (int x = 0; x < from.width; ++x)
      XPutPixel(ximage, x, y, map(row[x]));
  }
  XPutImage(display, pixmap_, gc_, ximage, 0, 0, to.x, to.y, static_cast<unsigned>(from.width),
            static_cast<unsigned>(from.height));
  XDestroyImage(ximage);
}

}  // namespace platform::x11
