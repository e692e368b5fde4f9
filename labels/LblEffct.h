#pragma once
// TLabelEffect: a label that draws its caption three times (a shadow copy, a highlight copy
// and the face on top), each moved by a direction and a depth, with named colour schemes and
// effect styles, an optional rotation by whole degrees and an optional push-button mode in
// which the caption sinks while the left mouse button holds it.

#include <array>
#include <cstdint>
#include <optional>

#include "core/sysutils.h"
#include "core/typinfo.h"
#include "graphics/graphics.h"
#include "ui/controls.h"

namespace labels {

// A value outside the range of its property's type (a depth above 10, an angle of 360).
using core::ERangeError;

// A distance in multiples of a direction's unit step, 0..10.
using TEffectDepth = std::uint8_t;
// Degrees counter-clockwise, 0..359.
using TAngleRange = std::uint16_t;

enum class TEffectDirection : std::uint8_t {
  edNone,
  edUp,
  edUpRight,
  edRight,
  edDownRight,
  edDown,
  edDownLeft,
  edLeft,
  edUpLeft
};
using enum TEffectDirection;

enum class TEffectStyle : std::uint8_t { esNone, esCustom, esRaised, esSunken, esShadow, esFlying };
using enum TEffectStyle;

enum class TColourScheme : std::uint8_t {
  csCustom,
  csText,
  csWindows,
  csEmbossed,
  csGold,
  csSteel
};
using enum TColourScheme;

inline constexpr core::IntegerType kEffectDepthType{0, 10};
inline constexpr core::IntegerType kAngleRangeType{0, 359};

inline constexpr auto kEffectDirectionNames = core::MakeEnumTable<TEffectDirection>(
    "TEffectDirection", {"edNone", "edUp", "edUpRight", "edRight", "edDownRight", "edDown",
                         "edDownLeft", "edLeft", "edUpLeft"});
inline constexpr auto kEffectStyleNames = core::MakeEnumTable<TEffectStyle>(
    "TEffectStyle", {"esNone", "esCustom", "esRaised", "esSunken", "esShadow", "esFlying"});
inline constexpr auto kColourSchemeNames = core::MakeEnumTable<TColourScheme>(
    "TColourScheme", {"csCustom", "csText", "csWindows", "csEmbossed", "csGold", "csSteel"});

// One unit step of a direction, in pixels.
struct TDirectionOffset {
  std::int8_t dx;
  std::int8_t dy;
};

inline constexpr std::array<TDirectionOffset, 9> DirectionOffsets{{
    {0, 0},    // edNone
    {0, -1},   // edUp
    {1, -1},   // edUpRight
    {1, 0},    // edRight
    {1, 1},    // edDownRight
    {0, 1},    // edDown
    {-1, 1},   // edDownLeft
    {-1, 0},   // edLeft
    {-1, -1},  // edUpLeft
}};

// The text-drawing flag of each TAlignment, for the unrotated passes.
inline constexpr std::array<std::uint16_t, 3> AlignmentFlags{
    ui::DT_LEFT,    // taLeftJustify
    ui::DT_RIGHT,   // taRightJustify
    ui::DT_CENTER,  // taCenter
};

// The colours a scheme gives the highlight copy, the shadow copy and the face.
struct TSchemeColours {
  ui::TColor highlight;
  ui::TColor shadow;
  ui::TColor text;
  bool operator==(const TSchemeColours&) const = default;
};

// Where a rotated caption goes: the top-left corner of its text box turned about
// (half, half), and the corners of its background (top-left, top-right, bottom-right,
// bottom-left). Each product is truncated toward zero on its own before the sums.
struct TRotatedGeometry {
  ui::TPoint origin;
  std::array<ui::TPoint, 4> background;
  bool operator==(const TRotatedGeometry&) const = default;
};
TRotatedGeometry RotatedGeometry(int half, int width, int height, double cosAngle, double sinAngle);

class TLabelEffect : public ui::TCustomLabel {
 public:
  // Raised, in the Windows scheme, "Times New Roman" 20 points, sized to its caption and
  // transparent.
  explicit TLabelEffect(core::TComponent* owner);

  static const core::TClassInfo& StaticClassInfo();

  // Changing a depth or a direction by hand makes the style esCustom, a colour by hand
  // makes the scheme csCustom; each change repaints at once. Out-of-range values raise
  // ERangeError.
  TEffectDepth DepthHighlight() const { return depthHighlight_; }
  void SetDepthHighlight(TEffectDepth depth);
  TEffectDepth DepthShadow() const { return depthShadow_; }
  void SetDepthShadow(TEffectDepth depth);
  TEffectDirection DirectionHighlight() const { return directionHighlight_; }
  void SetDirectionHighlight(TEffectDirection direction);
  TEffectDirection DirectionShadow() const { return directionShadow_; }
  void SetDirectionShadow(TEffectDirection direction);
  ui::TColor ColourHighlight() const { return colourHighlight_; }
  void SetColourHighlight(ui::TColor colour);
  ui::TColor ColourShadow() const { return colourShadow_; }
  void SetColourShadow(ui::TColor colour);
  // A named style sets the directions and depths (esFlying the highlight colour too);
  // every style but esRaised and esSunken ends the button mode.
  TEffectStyle EffectStyle() const { return effectStyle_; }
  void SetEffectStyle(TEffectStyle style);
  // A scheme sets the highlight, the face (the font's colour) and the shadow colours.
  TColourScheme ColourScheme() const { return colourScheme_; }
  void SetColourScheme(TColourScheme scheme);
  // Turning it on raises the caption (esRaised); off leaves the style as it is.
  bool AsButton() const { return asButton_; }
  void SetAsButton(bool value);
  // A rotated caption is one line, left-justified; it shows at the next paint cycle.
  TAngleRange Angle() const { return angle_; }
  void SetAngle(TAngleRange angle);

  // The cached cosine and sine of Angle.
  double CosAngle() const { return cosAngle_; }
  double SinAngle() const { return sinAngle_; }
  double DegToRad() const { return degToRad_; }
  // A scheme's row; only the csCustom row changes, following the colours set by hand.
  const TSchemeColours& SchemeColours(TColourScheme scheme) const {
    return schemeColours_[static_cast<std::size_t>(scheme)];
  }

  // In button mode these sink and raise the caption instead of raising the mouse events.
  void MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;
  void MouseMove(ui::TShiftState shift, int x, int y) override;
  void MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) override;

 protected:
  // Turned, the background is the caption's turned box.
  void FillBackground(ui::TCanvas& canvas) override;
  // The shadow, highlight and face passes of the caption.
  void PaintContent() override;

 private:
  void DepthOrDirectionChanged();
  void ColourChanged();
  // The point counts as on the button, its right column and bottom row included.
  bool OnButton(int x, int y) const;
  // Gives the canvas font the angle; keeps the canvas font as it is when the font's
  // description cannot be read or the turned font cannot be made.
  static void SetCanvasFontAngle(ui::TCanvas& canvas, TAngleRange angle);
  // Gives the canvas the label's font turned by Angle and measures the turned caption in it.
  TRotatedGeometry TurnedCaption(ui::TCanvas& canvas) const;

  // Given their values by the constructor, in its order.
  TEffectDepth depthHighlight_{};
  TEffectDepth depthShadow_{};
  TEffectDirection directionHighlight_{};
  TEffectDirection directionShadow_{};
  ui::TColor colourHighlight_{};
  ui::TColor colourShadow_{};
  TEffectStyle effectStyle_{};
  TColourScheme colourScheme_{};
  bool asButton_{};
  TAngleRange angle_{};
  bool styleUpdating_{};
  bool schemeUpdating_{};
  std::array<TSchemeColours, 6> schemeColours_{};
  double degToRad_{};
  double cosAngle_{};
  double sinAngle_{};
  // The turned caption as the paint under way measured it for the background, until its
  // passes draw: measured once a paint.
  std::optional<TRotatedGeometry> turned_;
};

}  // namespace labels
