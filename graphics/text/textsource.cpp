#include "graphics/text/textsource.h"

#include "core/utf8.h"

namespace ui {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

TextSource::TextSource(std::string_view text, bool prefixes)
    : text_(text), prefixes_(prefixes), underline_(kNone) {
  if (!prefixes) return;
  // The first '&' that is neither doubled nor last marks the character after it.
  for (std::size_t at = text.find('&'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('&', at + 2)) {
    if (text[at + 1] != '&') {
      underline_ = at;
      break;
    }
  }
}

TextSource::Char TextSource::At(std::size_t at) const {
  Char c{0, at, false, false};
  if (prefixes_ && text_[at] == '&' && at + 1 < text_.size()) {
    const char after = text_[at + 1];
    if (after == '\r' || after == '\n') {
      // The line break it stands before still breaks the line.
      c.next = at + 1;
      c.none = true;
      return c;
    }
    c.underlined = at == underline_;
    ++at;
  }
  c.next = at + core::DecodeUtf8At(text_, at, c.ch);
  return c;
}

}  // namespace ui
