#include "ui/accessibility.h"

namespace ui {

std::string ReadableCaption(const std::string& caption) {
  std::string text;
  text.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 == caption.size()) break;
      ++i;
    }
    text += caption[i];
  }
  return text;
}

}  // namespace ui
