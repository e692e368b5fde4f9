// The reader of the file of kept faces, on any bytes: it never crashes, hangs or leaks, and
// what it takes for a file reads back the same once written again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "graphics/text/facecache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto file = ui::ParseFaceCache(text);
  if (!file) return 0;
  const std::string again = ui::FormatFaceCache(*file);
  const auto back = ui::ParseFaceCache(again);
  if (!back || !(*back == *file) || ui::FormatFaceCache(*back) != again) std::abort();
  return 0;
}
