#pragma once
// TLabel3DBorder: a label that draws its caption inside one of six one- or two-ring 3D
// frames, placed at the top, centre or bottom of the frame. It never sizes itself to its
// caption.

#include <array>
#include <cstdint>

#include "core/identtables.h"
#include "ui/controls.h"

namespace labels {

// The frame style. Its own type: the class library's panel border style is ui::TBorderStyle.
enum class TBorderStyle : std::uint8_t {
  bsNone,
  bsLight,
  bsMedium,
  bsHeavy,
  bsFrame,
  bsRaisedFrame
};

enum class TVerticalAlign : std::uint8_t { vaTop, vaCenter, vaBottom };

inline constexpr auto kBorderStyleNames = core::MakeEnumTable<TBorderStyle>(
    "TBorderStyle", {"bsNone", "bsLight", "bsMedium", "bsHeavy", "bsFrame", "bsRaisedFrame"});
inline constexpr auto kVerticalAlignNames =
    core::MakeEnumTable<TVerticalAlign>("TVerticalAlign", {"vaTop", "vaCenter", "vaBottom"});

// One one-pixel ring as Frame3D draws it: top and left edges, then right and bottom edges.
struct TFrameRing {
  ui::TColor topLeft;
  ui::TColor bottomRight;
};

// A frame style: its rings, outermost first, and how much more the caption rectangle is
// shrunk after them so that every style leaves the caption the same room.
struct TFrameStyle {
  int ringCount;
  std::array<TFrameRing, 2> rings;
  int extraInset;
};

class TLabel3DBorder : public ui::TCustomLabel {
 public:
  using enum TBorderStyle;
  using enum TVerticalAlign;
  // DrawText format flags, 16 bits as the flag tables hold them.
  using TTextFlags = std::uint16_t;

  // Indexed by Alignment, WordWrap and VerticalAlign.
  static constexpr std::array<TTextFlags, 3> AlignmentFlags{ui::DT_LEFT, ui::DT_RIGHT,
                                                            ui::DT_CENTER};
  static constexpr std::array<TTextFlags, 2> WordWrapFlags{0, ui::DT_WORDBREAK};
  static constexpr std::array<TTextFlags, 3> VerticalAlignFlags{
      ui::DT_TOP, ui::DT_VCENTER | ui::DT_SINGLELINE, ui::DT_BOTTOM | ui::DT_SINGLELINE};

  // Indexed by TBorderStyle: ring count, rings outermost first, extra inset.
  static constexpr std::array<TFrameStyle, 6> FrameStyles{{
      // bsNone
      {0, {}, 2},
      // bsLight
      {1, {{{ui::clBtnShadow, ui::clBtnHighlight}}}, 1},
      // bsMedium
      {1, {{{ui::clBlack, ui::clBtnHighlight}}}, 1},
      // bsHeavy
      {2, {{{ui::clBtnShadow, ui::clBtnHighlight}, {ui::clBlack, ui::clBtnFace}}}, 0},
      // bsFrame
      {2, {{{ui::clBtnShadow, ui::clBtnHighlight}, {ui::clBtnHighlight, ui::clBtnShadow}}}, 0},
      // bsRaisedFrame
      {2, {{{ui::clBtnHighlight, ui::clBtnShadow}, {ui::clBtnShadow, ui::clBtnHighlight}}}, 0},
  }};

  // No frame, caption at the top, AutoSize off, 84 x 21.
  explicit TLabel3DBorder(core::TComponent* owner);

  static const core::TClassInfo& StaticClassInfo();

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  TVerticalAlign VerticalAlign() const { return verticalAlign_; }
  void SetVerticalAlign(TVerticalAlign value);

 protected:
  // The frame's rings, then the text inside them.
  void PaintContent() override;
  // Draws the label's text into rect in the control's font, grey when disabled.
  void DrawLabelText(ui::TRect& rect, TTextFlags flags);

 private:
  // Word wrap, tab expansion, alignment and vertical alignment as DrawText format flags.
  TTextFlags TextFlags() const;

  TVerticalAlign verticalAlign_ = vaTop;
  TBorderStyle borderStyle_ = bsNone;
};

}  // namespace labels
