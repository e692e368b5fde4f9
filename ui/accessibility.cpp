#include "ui/accessibility.h"

namespace ui {

std::string ReadableCaption(const std::string& caption) {
  std::string text;
  text.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A lone '&' at the very end stays, as DrawTextA draws it.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

}  // namespace ui
