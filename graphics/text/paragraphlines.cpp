#include "graphics/text/paragraphlines.h"

#include "graphics/text/paragraph.h"

namespace ui {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

void BreakIntoLines(const Paragraph& p, std::int64_t boxWidth, bool keepSpace,
                    const std::function<bool(std::size_t from, std::size_t to)>& line) {
  const std::size_t n = p.Size();
  if (n == 0) {
    line(0, 0);
    return;
  }
  std::size_t pos = 0;
  while (pos < n) {
    std::int64_t x = 0;
    std::size_t i = pos;
    for (; i < n; i = p.NextUnit(i)) {
      const std::int64_t advance = p.UnitAdvance(i, x);
      if (x + advance > boxWidth && i > pos) break;
      x += advance;
    }
    if (i >= n) {
      line(pos, n);
      return;
    }
    // The last opportunity that leaves the line fitting: one after spaces that begin where
    // the line still fits, or one without spaces before the first unit that does not fit.
    std::size_t end = i;
    while (end < n && p.Char(end) == U' ')
      ++end;
    std::size_t space = kNone, direct = kNone;
    for (std::size_t o = end; o > pos && space == kNone && direct == kNone; --o) {
      // The end of the text is where trailing spaces break.
      if (!(o == n ? p.Char(n - 1) == U' ' : p.Opportunity(o))) continue;
      if (p.Char(o - 1) == U' ') {
        std::size_t s = o - 1;
        while (s > pos && p.Char(s - 1) == U' ')
          --s;
        if (s > pos) space = s;
      } else if (o <= i && p.UnitStart(o)) {
        direct = o;
      }
    }
    bool more;
    if (space != kNone) {
      more = line(pos, keepSpace ? space + 1 : space);
      pos = space + 1;  // exactly one space is swallowed
    } else {
      const std::size_t at = direct != kNone ? direct : i;  // else between clusters
      more = line(pos, at);
      pos = at;
    }
    if (!more) return;
  }
}

}  // namespace ui
