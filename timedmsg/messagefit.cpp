#include "timedmsg/messagefit.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/utf8.h"
#include "timedmsg/Themsg.h"
#include "ui/graphics.h"

namespace timedmsg {

namespace {

constexpr const char* kEllipsis = "\u2026";
// Between the widest line and the bevels, left and right.
constexpr int kMargin = 4;
// Between the comment and the bottom line.
constexpr int kGap = 4;

// The size DrawTextA gives text in the label's font with these flags, in a box `width` wide.
ui::TRect Measure(const ui::TCustomLabel& label, const std::string& text, unsigned flags,
                  int width) {
  ui::TCanvas canvas;
  canvas.Font().Assign(label.Font());
  if (!label.ShowAccelChar()) flags |= ui::DT_NOPREFIX;
  ui::TRect r = ui::Rect(0, 0, width, 0);
  ui::DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &r,
                flags | ui::DT_CALCRECT | ui::DT_EXPANDTABS);
  return r;
}

int WidestLine(const ui::TCustomLabel& label) {
  return Measure(label, label.Caption(), 0, 0).Width();
}

int WrappedHeight(const ui::TCustomLabel& label, const std::string& text, int width) {
  return text.empty() ? 0 : Measure(label, text, ui::DT_WORDBREAK, width).Height();
}

int LineHeight(const ui::TCustomLabel& label) {
  return Measure(label, "", ui::DT_SINGLELINE, 0).Height();
}

}  // namespace

std::string Ellipsized(const std::string& text,
                       const std::function<bool(const std::string&)>& fits) {
  if (fits(text)) return text;
  auto continuation = [&text](std::size_t n) {
    return n < text.size() && core::IsUtf8Continuation(text[n]);
  };
  auto with = [&text](std::size_t n) {
    std::string s = text.substr(0, n);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r'))
      s.pop_back();
    return s + kEllipsis;
  };
  // The longest start that fits, found by halving: what fits grows with the text. `low`
  // fits (or is the empty start), `high` does not; both are where characters start.
  std::size_t low = 0, high = text.size();
  while (true) {
    std::size_t middle = low + (high - low) / 2;
    while (middle > low && continuation(middle))
      --middle;
    if (middle == low) {
      middle = low + 1;
      while (continuation(middle))
        ++middle;
    }
    if (middle >= high) break;
    if (fits(with(middle)))
      low = middle;
    else
      high = middle;
  }
  return with(low);
}

void FitDialogToMessage(Tmsgbox& dialog, ui::TRect workArea) {
  const int storedWidth = dialog.ClientWidth(), storedHeight = dialog.ClientHeight();
  ui::TRect inside = ui::Rect(0, 0, 10000, 10000);
  dialog.msgpanel->AdjustClientRect(inside);
  const int inset = inside.Left;
  labels::TLabelEffect& title = *dialog.MsgTitle;
  ui::TLabel& comments = *dialog.Comments;
  ui::TLabel& bottom = *dialog.Extracomments;

  const int widest = std::max({WidestLine(title), WidestLine(comments), WidestLine(bottom)});
  const int widthLimit = std::max(storedWidth, workArea.Width() * 60 / 100);
  const int heightLimit = std::max(storedHeight, workArea.Height() * 80 / 100);
  const int width = std::clamp(widest + 2 * (inset + kMargin), storedWidth, widthLimit);
  // Lines are broken at the labels' own width, which spans the panel inside its bevels.
  const int textWidth = width - 2 * inset;

  // The title stays one line.
  const std::string titleText = Ellipsized(title.Caption(), [&](const std::string& s) {
    return Measure(title, s, ui::DT_SINGLELINE, 0).Width() <= textWidth;
  });
  title.SetCaption(titleText);

  bottom.SetWordWrap(true);
  const int bottomHeight =
      std::max(bottom.Height(), WrappedHeight(bottom, bottom.Caption(), textWidth));
  const int above = inset + title.Height() + dialog.Label1->Height();
  const int commentHeight = WrappedHeight(comments, comments.Caption(), textWidth);
  int height = above + commentHeight + kGap + bottomHeight + inset;
  if (height > heightLimit) {
    // The comment's last line that fits ends in "…".
    const int room = heightLimit - (above + kGap + bottomHeight + inset);
    const int lines = std::max(1, room / std::max(1, LineHeight(comments)));
    const int most = lines * LineHeight(comments);
    comments.SetCaption(Ellipsized(comments.Caption(), [&](const std::string& s) {
      return WrappedHeight(comments, s, textWidth) <= most;
    }));
    height = std::min(heightLimit, above + most + kGap + bottomHeight + inset);
  }
  height = std::max(height, storedHeight);

  dialog.SetClientWidth(width);
  dialog.SetClientHeight(height);
  bottom.SetHeight(bottomHeight);
}

}  // namespace timedmsg
