/*
 * Publishes and paints a caption label inside a 3D frame. The setters only store a value and
 * invalidate, so the drawing happens in PaintContent: it takes the style's rings from a table,
 * outermost first, shrinks the rectangle as it goes and hands what is left to DrawLabelText, with
 * format flags that TextFlags joins from three more tables.
 */
#include "labels/Label3dB.h"

#include <cstddef>
#include <string>

namespace labels {

namespace {

template <typename Table, typename Index>
auto Entry(const Table& table, Index index) {
  // Returns a copy, since auto drops the reference; the const references in PaintContent keep that
  // copy alive. The index must lie inside the table.
  return table[static_cast<std::size_t>(index)];
}

}  // namespace

const core::TClassInfo& TLabel3DBorder::StaticClassInfo() {
  using T = TLabel3DBorder;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, ui::TCustomLabel>("TLabel3DBorder")
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, kBorderStyleNames, bsNone)
          .Enum("VerticalAlign", &T::VerticalAlign, &T::SetVerticalAlign, kVerticalAlignNames,
                vaTop)
          .Publish({"Align",       "Alignment",  "Caption",        "Color",         "Cursor",
                    "DragCursor",  "DragMode",   "Enabled",        "FocusControl",  "Font",
                    "ParentColor", "ParentFont", "ParentShowHint", "ShowAccelChar", "ShowHint",
                    "Transparent", "Visible",    "WordWrap",       "OnClick",       "OnDblClick",
                    "OnDragDrop",  "OnDragOver", "OnEndDrag",      "OnMouseDown",   "OnMouseMove",
                    "OnMouseUp"})
          .Build();
  return info;
}

namespace {
const bool kRegistered = core::RegisterClasses<TLabel3DBorder>();
}  // namespace

TLabel3DBorder::TLabel3DBorder(core::TComponent* owner) : TCustomLabel(owner) {
  borderStyle_ = bsNone;
  SetAutoSize(false);
  SetHeight(21);
  SetWidth(84);
}

void TLabel3DBorder::SetBorderStyle(TBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  Invalidate();
}

void TLabel3DBorder::SetVerticalAlign(TVerticalAlign value) {
  if (value == verticalAlign_) return;
  verticalAlign_ = value;
  Invalidate();
}

TLabel3DBorder::TTextFlags TLabel3DBorder::TextFlags() const {
  return static_cast<TTextFlags>(Entry(WordWrapFlags, WordWrap()) | ui::DT_EXPANDTABS |
                                 Entry(AlignmentFlags, Alignment()) |
                                 Entry(VerticalAlignFlags, verticalAlign_));
}

void TLabel3DBorder::PaintContent() {
  ui::TCanvas& canvas = Canvas();
  ui::TRect rect = ClientRect();
  const TFrameStyle& frame = Entry(FrameStyles, borderStyle_);
  for (int ring = 0; ring < frame.ringCount; ++ring) {
    const TFrameRing& colors = Entry(frame.rings, ring);
    // Frame3D also shrinks rect by the ring's width, so the next ring lands inside this one.
    ui::Frame3D(canvas, rect, colors.topLeft, colors.bottomRight, 1);
  }
  // Rings and extra inset come to 2 in each style (bsLight 1 + 1, bsHeavy 2 + 0), and one pixel
  // more follows: at 84 x 21 the caption gets 78 x 15.
  ui::InflateRect(rect, -frame.extraInset, -frame.extraInset);
  ui::InflateRect(rect, -1, -1);
  DrawLabelText(rect, TextFlags());
}

void TLabel3DBorder::DrawLabelText(ui::TRect& rect, TTextFlags flags) {
  const std::string text = GetLabelText();
  unsigned format = flags;
  if (!ShowAccelChar()) format |= ui::DT_NOPREFIX;
  ui::TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  // Only the canvas's font turns grey; the control's own Font keeps its colour for when it is
  // enabled again.
  if (!Enabled()) canvas.Font().SetColor(ui::clGrayText);
  ui::DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &rect, format);
}

}  // namespace labels
