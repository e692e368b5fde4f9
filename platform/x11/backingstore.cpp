/*
 * Keeps a window's image in a server-side pixmap that is also the window's background, so that
 * clearing an area makes the server paint it from there. Present builds a new pixmap when the size
 * changes and otherwise sends only the changed area; PresentPart needs a pixmap from an earlier
 * Present. Both end in Upload, which passes the caller's pixels on unchanged when the visual
 * allows it and converts them one by one when it does not.
 */
#include "platform/x11/backingstore.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/x11/pixels.h"

namespace platform::x11 {
namespace {

// Gives 0 when the server lists no format for this depth, which makes the constructor choose the
// converting path.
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
  // An empty image is refused too, as a pixmap cannot have a zero side. The product is taken as
  // long long because a width of 600,000,000 needs 2,400,000,000 bytes a row, more than a 32-bit
  // int holds.
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
      image.stride < static_cast<long long>(image.width) * 4 || image.stride % 4 != 0) {
    throw DisplayError("cannot present an image of " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " pixels with " +
                       std::to_string(image.stride) + " bytes a row");
  }
}

void CheckVisual(const Visual* visual) {
  // Channel masks have a meaning only for these two classes; other visuals take colormap indexes
  // or grey levels as pixels.
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    throw DisplayError("the X display's default visual is not TrueColor; it cannot show images");
  }
}

// A window's first image is mostly its background: the server fills the pixmap with one
// colour, and only the tiles holding anything else go over the connection, where a whole
// image waits for a server busy with the window manager to read it.
constexpr int kTileColumns = 32;
constexpr int kTileRows = 16;
constexpr std::uint32_t kColour = 0xFFFFFF;  // the byte above the channels is not shown

// `fill` must already be masked with kColour, as CommonColour returns it, or no pixel would match.
// The tile must lie inside the image.
bool IsPlain(const ImageView& image, const Rect& tile, std::uint32_t fill) {
  for (int y = tile.y; y < tile.y + tile.height; ++y) {
    const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * (image.stride / 4);
    for (int x = tile.x; x < tile.x + tile.width; ++x)
      if ((row[x] & kColour) != fill) return false;
  }
  return true;
}

// The colour most tiles begin with: the background, in a window's image.
std::uint32_t CommonColour(const ImageView& image) {
  // Looks at the top left pixel of each tile only. A poor guess costs traffic, not correctness,
  // since each tile that differs from the fill is sent anyway.
  std::vector<std::pair<std::uint32_t, int>> counts;
  for (int y = 0; y < image.height; y += kTileRows) {
    const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * (image.stride / 4);
    for (int x = 0; x < image.width; x += kTileColumns) {
      const std::uint32_t colour = row[x] & kColour;
      auto it = std::find_if(counts.begin(), counts.end(),
                             [&](const auto& c) { return c.first == colour; });
      if (it == counts.end()) {
        counts.emplace_back(colour, 1);
      } else {
        ++it->second;
      }
    }
  }
  // CheckImage has ruled out empty images, so there is at least one count to point at. On a tie
  // the colour met first wins.
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

}  // namespace

BackingStore::BackingStore(const Connection& connection, unsigned long window)
    : connection_(connection), window_(window) {
  ::Display* display = connection_.Handle();
  const int screen = connection_.Screen();
  const Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  // Upload describes its pixels as depth 24 in 32 bits, so these tests and the fields it sets must
  // stay in step.
  direct_ = depth == 24 && BitsPerPixel(display, depth) == 32 &&
            ChannelMap(visual->red_mask, visual->green_mask, visual->blue_mask).IsRgb24();
  // A GC works only on drawables of the depth it was made for. The pixmap gets the screen's
  // default depth, so the window must have that depth as well.
  gc_ = XCreateGC(display, window_, 0, nullptr);
}

BackingStore::~BackingStore() {
  // The display must still be open here, so the connection has to outlive this object.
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
    UploadWhole(image);
    // Setting the background alone leaves the screen as it was; the XClearWindow below makes the
    // new image appear. UploadWhole therefore calls Upload rather than Send, which would clear
    // after each run.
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
  // A 50 x 20 part at (-10, 5) on a 200 x 100 pixmap covers {0, 5, 40, 20} and is read from {10,
  // 0, 40, 20}. A part wholly outside sends nothing but still gives true.
  const Rect area = Within({at.x, at.y, part.width, part.height}, width_, height_);
  Send(part, {area.x - at.x, area.y - at.y, area.width, area.height}, {area.x, area.y});
  return true;
}

void BackingStore::UploadWhole(const ImageView& image) {
  ::Display* display = connection_.Handle();
  Visual* visual = DefaultVisual(display, connection_.Screen());
  CheckVisual(visual);
  const ChannelMap map(visual->red_mask, visual->green_mask, visual->blue_mask);
  const std::uint32_t fill = CommonColour(image);
  XSetForeground(display, gc_, map(fill));
  XFillRectangle(display, pixmap_, gc_, 0, 0, static_cast<unsigned>(image.width),
                 static_cast<unsigned>(image.height));
  for (int y = 0; y < image.height; y += kTileRows) {
    const int rows = std::min(kTileRows, image.height - y);
    // Neighbouring tiles that differ are joined into one request. In an image 100 wide with tiles
    // at 0, 32, 64 and 96, if only 32 and 64 differ, the plain tile at 96 sends 64 columns from
    // 32. If 96 differs too, the loop ends with the run open and the line after it sends 100 - 32
    // = 68.
    int run = -1;  // where the tiles to send in this band begin
    for (int x = 0; x < image.width; x += kTileColumns) {
      const bool plain =
          IsPlain(image, {x, y, std::min(kTileColumns, image.width - x), rows}, fill);
      if (!plain && run < 0) run = x;
      if (plain && run >= 0) {
        Upload(image, {run, y, x - run, rows}, {run, y});
        run = -1;
      }
    }
    if (run >= 0) Upload(image, {run, y, image.width - run, rows}, {run, y});
  }
}

void BackingStore::Send(const ImageView& image, const Rect& from, Point to) {
  // XClearArea takes a zero width to mean everything up to the window's right edge, so an empty
  // area must stop here.
  if (from.width == 0) return;
  Upload(image, from, to);
  XClearArea(connection_.Handle(), window_, to.x, to.y, static_cast<unsigned>(from.width),
             static_cast<unsigned>(from.height), False);
}

void BackingStore::Upload(const ImageView& image, const Rect& from, Point to) {
  if (!direct_) {
    UploadConverted(image, from, to);
    return;
  }
  ::Display* display = connection_.Handle();
  Visual* visual = DefaultVisual(display, connection_.Screen());
  // The caller's pixels as they are; Xlib swaps bytes when the server's order differs.
  XImage ximage{};
  ximage.width = image.width;
  ximage.height = image.height;
  ximage.format = ZPixmap;
  // XPutImage only reads the data and has copied it into the request when it returns, so the
  // caller keeps its pixels. For the same reason this XImage is never passed to XDestroyImage,
  // which would free them.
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
  // Chooses the image's access routines from the fields above, so it has to come after all of
  // them.
  XInitImage(&ximage);
  XPutImage(display, pixmap_, gc_, &ximage, from.x, from.y, to.x, to.y,
            static_cast<unsigned>(from.width), static_cast<unsigned>(from.height));
}

void BackingStore::UploadConverted(const ImageView& image, const Rect& from, Point to) {
  ::Display* display = connection_.Handle();
  const int screen = connection_.Screen();
  Visual* visual = DefaultVisual(display, screen);
  CheckVisual(visual);
  const ChannelMap map(visual->red_mask, visual->green_mask, visual->blue_mask);
  // Only as large as `from`, so its own coordinates start at 0, 0. The final 0 lets Xlib work out
  // the row length, which the allocation below then reads.
  XImage* ximage = XCreateImage(
      display, visual, static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0, nullptr,
      static_cast<unsigned>(from.width), static_cast<unsigned>(from.height), 32, 0);
  if (ximage == nullptr) throw DisplayError("out of memory for an image to present");
  // Allocated with malloc because XDestroyImage releases the data with the structure.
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
