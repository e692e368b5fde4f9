/*
 * Keeps a window's pixels as packed 32-bit rows that can be replaced whole, patched in part or
 * written out as PNG. Incoming images pass through Readable, which tells an empty image from a
 * malformed one, before Copy moves their rows. Copy checks no bounds itself, so the constructor
 * hands it the whole image, while Update and Place first cut their rectangles with Within.
 */
#include "platform/headless/windowimage.h"

#include <cairo.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// The file cairo writes the PNG into, keeping the system's reason for a failed write:
// cairo itself only says "error while writing to output stream".
struct PngFile {
  std::FILE* file = nullptr;
  int error = 0;

  // cairo hands over the PNG in pieces. Elements of size 1 make fwrite's result a byte count, so a
  // short write is noticed at once and errno is kept before a later call can change it.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<PngFile*>(closure);
    if (std::fwrite(data, 1, length, out->file) == length) return CAIRO_STATUS_SUCCESS;
    out->error = errno;
    return CAIRO_STATUS_WRITE_ERROR;
  }
};

// Whether the image has pixels to copy; raises DisplayError for one that cannot be read.
bool Readable(const ImageView& image) {
  if (image.width < 0 || image.height < 0)
    throw DisplayError("Cannot present an image of " + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " pixels");
  // Tested before the pointer, so an empty image may come with null pixels.
  if (image.width == 0 || image.height == 0) return false;
  if (image.pixels == nullptr) throw DisplayError("Cannot present an image without pixels");
  const auto rowBytes = static_cast<std::size_t>(image.width) * sizeof(std::uint32_t);
  // A negative stride is ruled out first, since as size_t it would look huge and pass. For a width
  // of 3 a row needs 12 bytes: 12 and 16 pass, 14 fails because later rows would not start on a
  // whole pixel.
  if (image.stride < 0 || static_cast<std::size_t>(image.stride) < rowBytes ||
      image.stride % sizeof(std::uint32_t) != 0)
    throw DisplayError("Cannot present an image whose rows are " + std::to_string(image.stride) +
                       " bytes apart for " + std::to_string(image.width) + " pixels each");
  return true;
}

}  // namespace

WindowImage::WindowImage(const ImageView& image) {
  if (!Readable(image)) return;
  width_ = image.width;
  height_ = image.height;
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
  Copy(image, {0, 0, width_, height_});
}

void WindowImage::Update(const ImageView& image, const Rect& area) {
  // A new size replaces everything and ignores `area`. The temporary is built before the
  // assignment, so an image that raises leaves the old pixels in place.
  if (image.width != width_ || image.height != height_) {
    *this = WindowImage(image);
    return;
  }
  if (Readable(image)) Copy(image, Within(area, width_, height_));
}

Rect WindowImage::Place(const ImageView& part, Point at) {
  if (!Readable(part)) return {};
  // A 10 x 10 part at (-3, 5) in a 100 x 100 image covers {0, 5, 7, 10}; subtracting `at` gives
  // {3, 0, 7, 10} as the piece of the part to read.
  const Rect covered = Within({at.x, at.y, part.width, part.height}, width_, height_);
  Copy(part, {covered.x - at.x, covered.y - at.y, covered.width, covered.height},
       {covered.x, covered.y});
  return covered;
}

void WindowImage::Copy(const ImageView& image, const Rect& from, Point to) {
  const auto* source = reinterpret_cast<const unsigned char*>(image.pixels);
  const auto rowBytes = static_cast<std::size_t>(from.width) * sizeof(std::uint32_t);
  for (int y = 0; y < from.height; ++y)
    std::memcpy(&pixels_[static_cast<std::size_t>(to.y + y) * width_ + to.x],
                source + static_cast<std::size_t>(from.y + y) * image.stride +
                    static_cast<std::size_t>(from.x) * sizeof(std::uint32_t),
                rowBytes);
}

// Points into pixels_ without copying, so the view is good only while this image lives and keeps
// its size.
ImageView WindowImage::View() const {
  return {pixels_.data(), width_, height_, width_ * static_cast<int>(sizeof(std::uint32_t))};
}

std::uint32_t WindowImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw DisplayError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") lies outside the " + std::to_string(width_) + " x " +
                       std::to_string(height_) + " image");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void WindowImage::SavePNG(const std::string& path) const {
  if (Empty()) throw DisplayError("Cannot save '" + path + "': the window has no image yet");
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width_);
  // cairo wants its own stride; for 32-bit pixels it is the packed row, but copy
  // rather than rely on that.
  std::vector<unsigned char> data(static_cast<std::size_t>(stride) * height_);
  const auto rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  for (int y = 0; y < height_; ++y)
    std::memcpy(&data[static_cast<std::size_t>(y) * stride],
                &pixels_[static_cast<std::size_t>(y) * width_], rowBytes);
  // The surface uses `data` in place; declared after it, the surface is destroyed first.
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create_for_data(
      data.data(), CAIRO_FORMAT_RGB24, width_, height_, stride));
  cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS)
    throw DisplayError("Cannot save '" + path + "' as PNG: " + cairo_status_to_string(status));
  auto fail = [&](int error) {
    return DisplayError("Cannot save '" + path + "' as PNG: " + std::strerror(error));
  };
  PngFile out{std::fopen(path.c_str(), "wb")};
  if (out.file == nullptr) throw fail(errno);
  // A half-written file goes; a device or a pipe (/dev/stdout) stays what it was.
  struct stat info {};
  const bool regular = ::fstat(fileno(out.file), &info) == 0 && S_ISREG(info.st_mode);
  status = cairo_surface_write_to_png_stream(surface.get(), &PngFile::Write, &out);
  // stdio buffers its writes, so a full disk may show up only at the flush or the close. The first
  // error met is the one reported.
  if (status == CAIRO_STATUS_SUCCESS && std::fflush(out.file) != 0) out.error = errno;
  if (std::fclose(out.file) != 0 && out.error == 0) out.error = errno;
  if (status != CAIRO_STATUS_SUCCESS && out.error == 0)
    throw DisplayError("Cannot save '" + path + "' as PNG: " + cairo_status_to_string(status));
  if (out.error != 0) {
    if (regular) std::remove(path.c_str());
    throw fail(out.error);
  }
}

}  // namespace platform
