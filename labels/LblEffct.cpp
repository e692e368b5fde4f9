/*
 * Paints a caption in three offset passes, level or turned by an angle, and can let it act as a
 * button that sinks while pressed. Depths and directions belong to an effect style, colours to a
 * colour scheme: setting a group writes its members through their own setters, while setting a
 * member by hand turns its group to custom, and two updating flags tell these cases apart. At an
 * angle other than 0, FillBackground measures the turned caption and leaves the result and the
 * turned font for PaintContent, which measures for itself when no background was filled.
 */
#include "labels/LblEffct.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/scopedflag.h"

namespace labels {

namespace {

using ui::clAqua;
using ui::clBlack;
using ui::clGray;
using ui::clNavy;
using ui::clOlive;
using ui::clSilver;
using ui::clTeal;
using ui::clWhite;
using ui::clYellow;
using ui::TColor;

// What a style sets, in the order it sets it; an empty value leaves that one alone.
struct StyleRow {
  // Empty and zero differ: esNone's depth 0 is written, while esCustom's empty values keep the
  // depths and directions already set.
  std::optional<TEffectDirection> directionHighlight;
  std::optional<TEffectDirection> directionShadow;
  std::optional<TEffectDepth> depthHighlight;
  std::optional<TEffectDepth> depthShadow;
  bool highlightFromSchemeShadow;
  // Empty for esRaised and esSunken, because a label acting as a button switches between those two
  // and must stay a button meanwhile.
  std::optional<bool> asButton;
};

constexpr std::array<StyleRow, 6> kStyles{{
    {edNone, edNone, 0, 0, false, false},           // esNone
    {{}, {}, {}, {}, false, false},                 // esCustom
    {edUpLeft, edDownRight, 1, 1, false, {}},       // esRaised
    {edDownRight, edUpLeft, 1, 1, false, {}},       // esSunken
    {edNone, edDownRight, 0, 2, false, false},      // esShadow
    {edDownRight, edDownRight, 1, 5, true, false},  // esFlying
}};

// Rows csText to csSteel; the constructor copies csWindows into csCustom.
constexpr std::array<TSchemeColours, 6> kNamedSchemes{{
    {},                            // csCustom
    {clWhite, clGray, clBlack},    // csText
    {clWhite, clBlack, clGray},    // csWindows
    {clWhite, clBlack, clSilver},  // csEmbossed
    {clYellow, clBlack, clOlive},  // csGold
    {clAqua, clNavy, clTeal},      // csSteel
}};

// Margins of a rotated caption's background, and what widens the measure of its centre.
constexpr int kBackgroundMarginX = 7;
constexpr int kBackgroundMarginY = 5;
constexpr std::string_view kCentrePadding = "   ";

std::size_t Index(auto value) {
  return static_cast<std::size_t>(value);
}

template <typename E, std::size_t N>
void RequireKnown(E value, const core::EnumTable<E, N>& names, std::string_view property) {
  // Checked before the value serves as an index into the style, scheme or direction table. A
  // negative value wraps to a huge index and is refused too.
  if (Index(value) < N) return;
  throw ERangeError(std::string(property) + " " + core::IntToStr(Index(value)) +
                    " is no value of " + std::string(names.Info().TypeName()));
}

int Truncate(double value) {
  return static_cast<int>(value);
}

}  // namespace

// Turns the caption about the point (half, half), with y growing downwards: text runs along (cos,
// -sin) and its height along (sin, cos), and going back half the width and half the height along
// these gives the corner where drawing starts. At 90 degrees with half 50, width 80 and height 20
// the origin is (50 - 0 - 10, 50 + 40 - 0) = (40, 90), and the text climbs from there.
TRotatedGeometry RotatedGeometry(int half, int width, int height, double cosAngle,
                                 double sinAngle) {
  TRotatedGeometry g;
  g.origin.X = half - Truncate(width * 0.5 * cosAngle) - Truncate(height * 0.5 * sinAngle);
  g.origin.Y = half + Truncate(width * 0.5 * sinAngle) - Truncate(height * 0.5 * cosAngle);
  int outerWidth = width + kBackgroundMarginX;
  int outerHeight = height + kBackgroundMarginY;
  int a = Truncate(outerWidth * 0.5 * cosAngle);
  int b = Truncate(outerWidth * 0.5 * sinAngle);
  int c = Truncate(outerHeight * 0.5 * cosAngle);
  int d = Truncate(outerHeight * 0.5 * sinAngle);
  // The corners go round the box from the caption's own top left, so the polygon does not cross
  // itself. In the same example the box is 87 x 25, a and c are 0, b is 43 and d is 12, giving
  // (38, 93), (38, 7), (62, 7) and (62, 93).
  g.background = {ui::Point(half - a - d, half + b - c), ui::Point(half + a - d, half - b - c),
                  ui::Point(half + a + d, half - b + c), ui::Point(half - a + d, half + b + c)};
  return g;
}

namespace {

// A group setting is written whenever one of its members is: reading the member switches
// the group to custom, and only the group read after it puts it back.
bool AnyStored(const TLabelEffect& label, std::initializer_list<std::string_view> members) {
  // The StoredWhen tests below end up here, so they may run only once Build has returned; earlier,
  // this call would enter the initialisation of the same static again. Each name must be a
  // published property.
  const core::TClassInfo& info = TLabelEffect::StaticClassInfo();
  return std::any_of(members.begin(), members.end(), [&](std::string_view name) {
    return info.FindProperty(name)->IsStored(label);
  });
}

}  // namespace

const core::TClassInfo& TLabelEffect::StaticClassInfo() {
  using T = TLabelEffect;
  // Order matters when a saved label is read: each group property follows its members, and
  // AsButton follows them all, because a depth or direction read after it could turn the style to
  // esCustom, which switches AsButton off. The defaults repeat what the constructor sets and must
  // change together with it.
  static const core::TClassInfo& info =
      core::ClassBuilder<T, ui::TCustomLabel>("TLabelEffect")
          .Integer("DepthHighlight", &T::DepthHighlight, &T::SetDepthHighlight, kEffectDepthType, 1)
          .Integer("DepthShadow", &T::DepthShadow, &T::SetDepthShadow, kEffectDepthType, 1)
          .Enum("DirectionHighlight", &T::DirectionHighlight, &T::SetDirectionHighlight,
                kEffectDirectionNames, edUpLeft)
          .Enum("DirectionShadow", &T::DirectionShadow, &T::SetDirectionShadow,
                kEffectDirectionNames, edDownRight)
          .Integer("ColourHighlight", &T::ColourHighlight, &T::SetColourHighlight,
                   ui::kColorPropertyType, clWhite)
          // esFlying gives the highlight the shadow's colour, and gives it again when its
          // EffectStyle is read; read by hand, it would turn the scheme to csCustom.
          .StoredWhen([](const T& l) {
            return l.ColourHighlight() != clWhite &&
                   !(l.EffectStyle() == esFlying && l.ColourHighlight() == l.ColourShadow());
          })
          .Integer("ColourShadow", &T::ColourShadow, &T::SetColourShadow, ui::kColorPropertyType,
                   clBlack)
          .Enum("EffectStyle", &T::EffectStyle, &T::SetEffectStyle, kEffectStyleNames, esRaised)
          .StoredWhen([](const T& l) {
            return l.EffectStyle() != esRaised ||
                   AnyStored(l, {"DepthHighlight", "DepthShadow", "DirectionHighlight",
                                 "DirectionShadow"});
          })
          .Enum("ColourScheme", &T::ColourScheme, &T::SetColourScheme, kColourSchemeNames,
                csWindows)
          .StoredWhen([](const T& l) {
            return l.ColourScheme() != csWindows ||
                   AnyStored(l, {"ColourHighlight", "ColourShadow"});
          })
          .Boolean("AsButton", &T::AsButton, &T::SetAsButton, false)
          .Integer("Angle", &T::Angle, &T::SetAngle, kAngleRangeType, 0)
          .Publish({"Align", "Alignment", "AutoSize", "Caption", "Color", "DragCursor", "DragMode",
                    "Enabled", "FocusControl", "Font", "ParentColor"})
          .Publish("ParentFont")
          .Default(0)  // the constructor gives the label a font of its own
          .Publish({"ParentShowHint", "ShowAccelChar", "ShowHint"})
          .Publish("Transparent")
          .Default(1)
          .Publish({"Visible", "WordWrap", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
                    "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return info;
}

namespace {
const bool kRegistered = core::RegisterClass<TLabelEffect>();
}  // namespace

TLabelEffect::TLabelEffect(core::TComponent* owner) : TCustomLabel(owner) {
  for (auto scheme : {csText, csWindows, csEmbossed, csGold, csSteel})
    schemeColours_[Index(scheme)] = kNamedSchemes[Index(scheme)];
  schemeColours_[Index(csCustom)] = schemeColours_[Index(csWindows)];

  const TSchemeColours& windows = schemeColours_[Index(csWindows)];
  // Written to the fields directly: the setters would take these for changes made by hand and
  // switch to esCustom and csCustom.
  depthHighlight_ = 1;
  depthShadow_ = 1;
  directionHighlight_ = edUpLeft;
  directionShadow_ = edDownRight;
  effectStyle_ = esRaised;
  colourScheme_ = csWindows;
  colourHighlight_ = windows.highlight;
  Font().SetColor(windows.text);
  colourShadow_ = windows.shadow;
  asButton_ = false;
  angle_ = 0;
  styleUpdating_ = false;
  schemeUpdating_ = false;
  degToRad_ = std::numbers::pi / 180.0;
  cosAngle_ = 1.0;
  sinAngle_ = 0.0;

  SetAutoSize(true);
  SetTransparent(true);
  Font().SetName("Times New Roman");
  Font().SetSize(20);
}

void TLabelEffect::DepthOrDirectionChanged() {
  // Outside SetEffectStyle the change came from a caller, so the named style no longer describes
  // the label. Turning to esCustom also puts the scheme's highlight back and ends AsButton.
  if (!styleUpdating_) SetEffectStyle(esCustom);
  Refresh();
}

void TLabelEffect::ColourChanged() {
  // Turning to csCustom applies its row, so the colour setters must put the new colour there
  // first, or the old one would come back.
  if (!schemeUpdating_) SetColourScheme(csCustom);
  Refresh();
}

void TLabelEffect::SetDepthHighlight(TEffectDepth depth) {
  core::RequireInRange(depth, kEffectDepthType, "DepthHighlight");
  // Setting the same value again must stop here, or it would turn a named style to esCustom.
  if (depth == depthHighlight_) return;
  depthHighlight_ = depth;
  DepthOrDirectionChanged();
}

void TLabelEffect::SetDepthShadow(TEffectDepth depth) {
  core::RequireInRange(depth, kEffectDepthType, "DepthShadow");
  if (depth == depthShadow_) return;
  depthShadow_ = depth;
  DepthOrDirectionChanged();
}

void TLabelEffect::SetDirectionHighlight(TEffectDirection direction) {
  RequireKnown(direction, kEffectDirectionNames, "DirectionHighlight");
  if (direction == directionHighlight_) return;
  directionHighlight_ = direction;
  DepthOrDirectionChanged();
}

void TLabelEffect::SetDirectionShadow(TEffectDirection direction) {
  RequireKnown(direction, kEffectDirectionNames, "DirectionShadow");
  if (direction == directionShadow_) return;
  directionShadow_ = direction;
  DepthOrDirectionChanged();
}

void TLabelEffect::SetColourHighlight(TColor colour) {
  if (colour == colourHighlight_) return;
  colourHighlight_ = colour;
  schemeColours_[Index(csCustom)].highlight = colour;
  ColourChanged();
}

void TLabelEffect::SetColourShadow(TColor colour) {
  if (colour == colourShadow_) return;
  colourShadow_ = colour;
  schemeColours_[Index(csCustom)].shadow = colour;
  ColourChanged();
}

void TLabelEffect::SetEffectStyle(TEffectStyle style) {
  RequireKnown(style, kEffectStyleNames, "EffectStyle");
  if (style == effectStyle_) return;
  // With both flags raised, the setters below turn neither the style to esCustom nor the scheme to
  // csCustom.
  core::ScopedFlag styleUpdating(styleUpdating_);
  core::ScopedFlag schemeUpdating(schemeUpdating_);
  effectStyle_ = style;
  const TSchemeColours& scheme = schemeColours_[Index(colourScheme_)];
  // Comes first so that leaving esFlying for another style under a named scheme gives back the
  // scheme's highlight; esFlying itself replaces it further down with the shadow's colour.
  SetColourHighlight(scheme.highlight);
  const StyleRow& row = kStyles[Index(style)];
  if (row.directionHighlight) SetDirectionHighlight(*row.directionHighlight);
  if (row.directionShadow) SetDirectionShadow(*row.directionShadow);
  if (row.depthHighlight) SetDepthHighlight(*row.depthHighlight);
  if (row.depthShadow) SetDepthShadow(*row.depthShadow);
  if (row.highlightFromSchemeShadow) SetColourHighlight(scheme.shadow);
  if (row.asButton) SetAsButton(*row.asButton);
}

void TLabelEffect::SetColourScheme(TColourScheme scheme) {
  RequireKnown(scheme, kColourSchemeNames, "ColourScheme");
  if (scheme == colourScheme_) return;
  core::ScopedFlag schemeUpdating(schemeUpdating_);
  colourScheme_ = scheme;
  // A copy: under csCustom the colour setters write into the row being applied.
  const TSchemeColours row = schemeColours_[Index(scheme)];
  SetColourHighlight(row.highlight);
  Font().SetColor(row.text);
  SetColourShadow(row.shadow);
  // A colour changed by hand later starts from this row, so changing only the shadow under csGold
  // keeps that scheme's text colour.
  if (scheme != csCustom) schemeColours_[Index(csCustom)] = row;
}

void TLabelEffect::SetAsButton(bool value) {
  if (value == asButton_) return;
  asButton_ = value;
  if (value) SetEffectStyle(esRaised);
}

void TLabelEffect::SetAngle(TAngleRange angle) {
  core::RequireInRange(angle, kAngleRangeType, "Angle");
  if (angle == angle_) return;
  angle_ = angle;
  cosAngle_ = std::cos(angle_ * degToRad_);
  sinAngle_ = std::sin(angle_ * degToRad_);
  // Turned text is placed by RotatedGeometry alone. Going back to 0 does not restore the former
  // alignment.
  if (angle_ != 0) SetAlignment(ui::taLeftJustify);
  Invalidate();
}

bool TLabelEffect::OnButton(int x, int y) const {
  return x >= 0 && x <= ClientWidth() && y >= 0 && y <= ClientHeight();
}

void TLabelEffect::MouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
  if (!asButton_) {
    TCustomLabel::MouseDown(button, shift, x, y);
    return;
  }
  if (button == ui::mbLeft && Enabled()) SetEffectStyle(esSunken);
}

void TLabelEffect::MouseMove(ui::TShiftState shift, int x, int y) {
  if (!asButton_) {
    TCustomLabel::MouseMove(shift, x, y);
    return;
  }
  // The whole set is compared: with Shift or a second button also down, the style stays as it is.
  // Dragging off the label raises it, and dragging back sinks it again.
  if (shift == ui::TShiftState{ui::ssLeft}) SetEffectStyle(OnButton(x, y) ? esSunken : esRaised);
}

void TLabelEffect::MouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
  if (!asButton_) {
    TCustomLabel::MouseUp(button, shift, x, y);
    return;
  }
  if (OnButton(x, y)) SetEffectStyle(esRaised);
}

void TLabelEffect::SetCanvasFontAngle(ui::TCanvas& canvas, TAngleRange angle) {
  ui::LOGFONTA logfont;
  if (ui::GetObjectA(canvas.Font().Handle(), sizeof logfont, &logfont) != sizeof logfont) return;
  // Escapement counts tenths of a degree, so 45 becomes 450. A TrueType face is asked for because
  // bitmap fonts may not turn.
  logfont.lfEscapement = angle * 10;
  logfont.lfOutPrecision = ui::OUT_TT_ONLY_PRECIS;
  ui::HFONT font = ui::CreateFontIndirectA(&logfont);
  if (font != nullptr) canvas.Font().SetHandle(font);
}

TRotatedGeometry TLabelEffect::TurnedCaption(ui::TCanvas& canvas) const {
  canvas.Font().Assign(Font());
  SetCanvasFontAngle(canvas, angle_);
  // Half the padded width serves as the centre on both axes, so the caption's place depends on its
  // text and font, not on the label's size.
  int half = canvas.TextWidth(Caption() + std::string(kCentrePadding)) / 2;
  int width = canvas.TextWidth(Caption());
  int height = canvas.TextHeight(Caption());
  return RotatedGeometry(half, width, height, cosAngle_, sinAngle_);
}

void TLabelEffect::FillBackground(ui::TCanvas& canvas) {
  if (angle_ == 0) {
    TCustomLabel::FillBackground(canvas);
    return;
  }
  // Turned, the background is the caption's turned box, not the client area. The canvas
  // keeps the turned font, and the caption's place is kept for PaintContent.
  turned_ = TurnedCaption(canvas);
  canvas.Polygon(turned_->background);
}

void TLabelEffect::PaintContent() {
  const TDirectionOffset highlightStep = DirectionOffsets[Index(directionHighlight_)];
  const TDirectionOffset shadowStep = DirectionOffsets[Index(directionShadow_)];
  // With a highlight offset of (-1, -1) and a shadow offset of (1, 1), the shift below is -1, and
  // subtracting it draws the shadow at 2, the highlight at 0 and the face at 1 on both axes.
  const int highlightX = highlightStep.dx * depthHighlight_;
  const int highlightY = highlightStep.dy * depthHighlight_;
  const int shadowX = shadowStep.dx * depthShadow_;
  const int shadowY = shadowStep.dy * depthShadow_;
  // One shift for both axes and every pass keeps the passes left of and above nothing.
  const int shift = std::min({highlightX, shadowX, highlightY, shadowY, 0});

  ui::TCanvas& canvas = Canvas();
  TRotatedGeometry rotated{};
  if (angle_ == 0) {
    canvas.Font().Assign(Font());
  } else if (turned_) {
    // Taken once and cleared, so a later paint without a background measures again instead of
    // using an old place. The canvas already holds the turned font here.
    rotated = *std::exchange(turned_, std::nullopt);
  } else {
    rotated = TurnedCaption(canvas);  // transparent: no background measured it
  }

  char buffer[256];
  const int length = GetTextBuf(buffer, sizeof buffer);

  struct Pass {
    TColor colour;
    int dx;
    int dy;
  };
  // Back to front: the face comes last and covers the other two where they overlap.
  const std::array<Pass, 3> passes{{
      {colourShadow_, shadowX, shadowY},
      {colourHighlight_, highlightX, highlightY},
      {Font().Color(), 0, 0},
  }};
  const unsigned flags =
      AlignmentFlags[static_cast<std::size_t>(Alignment())] | ui::DT_WORDBREAK | ui::DT_EXPANDTABS;
  for (const Pass& pass : passes) {
    canvas.Font().SetColor(pass.colour);
    if (angle_ == 0) {
      // Taken afresh for each pass, because OffsetRect moves it.
      ui::TRect rect = ClientRect();
      ui::OffsetRect(rect, pass.dx - shift, pass.dy - shift);
      ui::DrawTextA(canvas.Handle(), buffer, length, &rect, flags);
    } else {
      canvas.TextOut(rotated.origin.X + pass.dx - shift, rotated.origin.Y + pass.dy - shift,
                     Caption());
    }
  }

  // The canvas keeps its font after painting, so it is made level again for whatever uses it next.
  if (angle_ != 0) SetCanvasFontAngle(canvas, 0);
}

}  // namespace labels
