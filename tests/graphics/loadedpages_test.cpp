// The pages HarfBuzz's loading leaves mapped, given back once it is loaded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/text/fontface.h"
#include "graphics/text/textlayout.h"

namespace ui {
namespace {

// The most resident kilobytes of the file's own pages (not the relocated copies) in any of
// the mappings without write permission of the files whose name holds `name`.
long MostReadOnlyResident(const std::string& name) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool counted = false;
  long most = 0, resident = 0;
  while (std::getline(smaps, line)) {
    const std::size_t space = line.find(' ');
    if (space != std::string::npos && line.find('-') < space && line.find(':') > space) {
      // A mapping's heading: its range, permissions, offset, device, inode and path.
      counted = line[space + 2] != 'w' && line.find(name) != std::string::npos;
    } else if (counted && line.rfind("Rss:", 0) == 0) {
      resident = std::atol(line.c_str() + 4);
    } else if (counted && line.rfind("Anonymous:", 0) == 0) {
      most = std::max(most, resident - std::atol(line.c_str() + 10));
    }
  }
  return most;
}

std::vector<std::uint32_t> Glyphs(std::string_view text, const FontFace& face) {
  TextLayoutInput input;
  input.text = text;
  input.format = DT_SINGLELINE | DT_NOPREFIX;
  input.face = &face;
  std::vector<std::uint32_t> glyphs;
  LayOutText(input, [&glyphs](const LaidOutLine& line) {
    for (const PlacedGlyph& g : line.glyphs)
      if (g.advance > 0) glyphs.push_back(g.index);
    return false;
  });
  return glyphs;
}

TEST(LoadedPages, HarfBuzzsLibrariesKeepNoPagesAndHarfBuzzStillShapes) {
  // A process of its own, so that HarfBuzz is loaded here for the first time.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        LOGFONTA lf{};
        lf.lfHeight = -13;
        std::strcpy(lf.lfFaceName, "Arial");
        auto face = FontFace::For(lf);
        // HarfBuzz's own pages come back as it shapes: Arabic letters still join.
        const auto joined = Glyphs("مرحبا", *face);
        const auto apart = Glyphs("م\u200Cر\u200Cح\u200Cب\u200Cا", *face);
        if (joined.size() != 5 || apart.size() != 5 || joined == apart) std::_Exit(2);
        // Graphite and GLib come with HarfBuzz alone, and shaping never calls them: at most
        // the page where a segment ends stays.
        const long page = sysconf(_SC_PAGESIZE) / 1024;
        if (MostReadOnlyResident("libgraphite2") > page ||
            MostReadOnlyResident("libglib-2.0") > page)
          std::_Exit(3);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ui
