// TControl: its class description, its place on its parent with bounds and alignment,
// visibility, text, and the colour, font and hints it follows from its parent. What it does
// on its form is in controlinform.cpp.

#include "ui/control.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/identtables.h"
#include "core/scopedflag.h"
#include "core/utf8.h"
#include "ui/accessibletree.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/librarykey.h"
#include "ui/wincontrol.h"

namespace ui {

// The first single ampersand decides, and a doubled one is skipped as literal text. In "Save &&
// E&xit" the pair is passed over and the x after the next ampersand is compared. An ampersand at
// the very end marks nothing, since the loop stops one character short.
bool IsAccel(char c, const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return core::SameText(std::string_view(&caption[i + 1], 1), std::string_view(&c, 1));
  }
  return false;
}

TShiftState ShiftStateFromModifiers(std::uint8_t modifiers) {
  // The display's modifier bits are laid out in the shift state's order.
  return TShiftState::FromBits(modifiers & 0x3F);
}

// Color, Font and ShowHint are stored only while the control does not follow its parent in them.
// Storing them regardless would make loading call setters such as SetColor, which switch the
// following off. ClientWidth and ClientHeight are not stored because they are worked out from the
// outer size.
const core::TClassInfo& TControl::StaticClassInfo() {
  using T = TControl;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, core::TComponent>("TControl")
          .Abstract()
          .Integer("Left", &T::Left, &T::SetLeft, kCoordType)
          .AlwaysStored()
          .Integer("Top", &T::Top, &T::SetTop, kCoordType)
          .AlwaysStored()
          .Integer("Width", &T::Width, &T::SetWidth, kCoordType)
          .AlwaysStored()
          .Integer("Height", &T::Height, &T::SetHeight, kCoordType)
          .AlwaysStored()
          .Integer("Cursor", &T::Cursor, &T::SetCursor, kCursorType, crDefault)
          .Text("Hint", &T::Hint, &T::SetHint)
          .Protected()
          .Enum("Align", &T::Align, &T::SetAlign, kAlignNames, alNone)
          .Text("Caption", &T::Caption, &T::SetCaption)
          .Integer("ClientHeight", &T::ClientHeight, &T::SetClientHeight, kCoordType)
          .NotStored()
          .Integer("ClientWidth", &T::ClientWidth, &T::SetClientWidth, kCoordType)
          .NotStored()
          .Integer("Color", &T::Color, &T::SetColor, kColorPropertyType, clWindow)
          .StoredWhen([](const T& c) { return !c.ParentColor(); })
          .Integer("DragCursor", &T::DragCursor, &T::SetDragCursor, kCursorType, crDrag)
          .Enum("DragMode", &T::DragMode, &T::SetDragMode, kDragModeNames, dmManual)
          .Boolean("Enabled", &T::Enabled, &T::SetEnabled, true)
          .Class(
              "Font", [](const T& c) -> const TFont& { return c.Font(); }, &T::SetFont)
          .StoredWhen([](const T& c) { return !c.ParentFont(); })
          .Boolean("ParentColor", &T::ParentColor, &T::SetParentColor, true)
          .Boolean("ParentFont", &T::ParentFont, &T::SetParentFont, true)
          .Boolean("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, true)
          .Boolean("ShowHint", &T::ShowHint, &T::SetShowHint, false)
          .StoredWhen([](const T& c) { return !c.ParentShowHint(); })
          .Boolean("Visible", &T::Visible, &T::SetVisible, true)
          .Event("OnClick", &T::OnClick, &T::SetOnClick)
          .Event("OnDblClick", &T::OnDblClick, &T::SetOnDblClick)
          .Event("OnDragDrop", &T::OnDragDrop, &T::SetOnDragDrop)
          .Event("OnDragOver", &T::OnDragOver, &T::SetOnDragOver)
          .Event("OnEndDrag", &T::OnEndDrag, &T::SetOnEndDrag)
          .Event("OnMouseDown", &T::OnMouseDown, &T::SetOnMouseDown)
          .Event("OnMouseMove", &T::OnMouseMove, &T::SetOnMouseMove)
          .Event("OnMouseUp", &T::OnMouseUp, &T::SetOnMouseUp)
          .Build();
  return info;
}

namespace {

// The root is the application; a control's id is never given to another.
platform::AccessibleId NextAccessibleId() {
  static platform::AccessibleId next = platform::kAccessibleRoot;
  // Increments before returning, so the first control gets the id after the root's.
  return ++next;
}

}  // namespace

TControl::TControl(core::TComponent* owner) : TComponent(owner), accessibleId_(NextAccessibleId()) {
  font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  // The callback holds a pointer to this control and must not fire while the control is being torn
  // down.
  font_.OnChange = nullptr;
  if (parent_ != nullptr) parent_->RemoveControl(LibraryKey{}, this);
}

// Moves the control and then takes over the font, colour and hint setting it follows. With a null
// parent it stops after leaving the old one and keeps the values it has.
void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Climbs from the new parent to the top. If A holds B, then A.SetParent(B) visits B, then A, and
  // throws. Nothing has changed by then, so the control stays where it was.
  for (const TControl* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) throw EInvalidOperation("A control cannot have itself or a child as its parent");
  }
  // Must run while parent_ is still the old one, so that the place being left is repainted; the
  // call at the end covers the new place.
  Invalidate();
  if (parent_ != nullptr) parent_->RemoveControl(LibraryKey{}, this);
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->InsertControl(LibraryKey{}, this);
  if (parentFont_) ApplyParentFont();
  if (parentColor_) ApplyParentColor();
  if (parentShowHint_) showHint_ = parent_->ShowHint();
  RequestAlign();
  Invalidate();
}

// A null parent passes through and takes the control off its present one. Only a component that is
// no TWinControl is refused.
void TControl::SetParentComponent(core::TComponent* parent) {
  auto* control = dynamic_cast<TWinControl*>(parent);
  if (parent != nullptr && control == nullptr) {
    throw EInvalidOperation("A " + std::string(ClassName()) +
                            " can only be placed on a control, not on a " +
                            std::string(parent->ClassName()));
  }
  SetParent(control);
}

core::TComponent* TControl::GetParentComponent() const {
  return parent_;
}

// All four values are checked before any is stored, so a range error leaves the bounds whole.
// Negative sizes within the range become 0 before the comparison, so a width of -5 on a control
// already 0 wide counts as no change.
void TControl::SetBounds(int left, int top, int width, int height) {
  core::RequireInRange(left, kCoordType, "Left");
  core::RequireInRange(top, kCoordType, "Top");
  core::RequireInRange(width, kCoordType, "Width");
  core::RequireInRange(height, kCoordType, "Height");
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  TRect old = BoundsRect();
  UpdateBounds(left, top, width, height);
  BoundsChanged(old);
  RequestAlign();
}

// Invalidates twice, once with the old bounds and once with the new, so that both areas are
// repainted. It neither calls BoundsChanged nor aligns; its callers do what they need of that.
void TControl::UpdateBounds(int left, int top, int width, int height) {
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  Invalidate();
}

// Unlike SetBounds, this requests no alignment, so a parent can place a control during an
// alignment without starting another.
void TControl::SetAlignedBounds(LibraryKey, int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  TRect old = BoundsRect();
  UpdateBounds(left, top, width, height);
  BoundsChanged(old);
}

// Does nothing at this level. Callers pass the former rectangle after the new bounds are already
// in the fields.
void TControl::BoundsChanged(const TRect&) {}

void TControl::Loaded() {
  core::TComponent::Loaded();
  widthLoaded_ = heightLoaded_ = false;
}

TRect TControl::ClientRect() const {
  return Rect(0, 0, width_, height_);
}

// The outer size stops at the end of the range, so a client size at its end is not refused.
void TControl::SetClientWidth(int value) {
  core::RequireInRange(value, kCoordType, "ClientWidth");
  // The difference between outer and client width is kept: with 120 outside and 100 inside, a
  // client width of 200 gives 200 + 120 - 100 = 220. The sum is done in 64 bits so that it cannot
  // overflow before it is clamped.
  SetWidth(ClampCoord(std::int64_t{value} + width_ - ClientWidth()));
}

void TControl::SetClientHeight(int value) {
  core::RequireInRange(value, kCoordType, "ClientHeight");
  SetHeight(ClampCoord(std::int64_t{value} + height_ - ClientHeight()));
}

// Without a parent the value is only stored; SetParent requests the alignment later.
void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  TAlign old = align_;
  align_ = align;
  if (parent_ == nullptr) return;
  // A control that stops being aligned leaves room that the others take.
  if (align != alNone) {
    parent_->AlignControls(this);
  } else if (old != alNone) {
    parent_->AlignControls(nullptr);
  }
}

// A control with alNone asks for nothing, so moving it does not rearrange its siblings.
void TControl::RequestAlign() {
  if (parent_ != nullptr && align_ != alNone) parent_->AlignControls(this);
}

// When hiding, the form is told before VisibleChanged runs and before the parent realigns. A form
// is not its own child, hence the test against this.
void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Invalidate();
  if (!visible) {
    if (TForm* form = ParentForm(); form != nullptr && form != this) {
      form->Host(LibraryKey{}).ControlHidden(this);
    }
  }
  VisibleChanged();
  if (parent_ != nullptr) AnnounceChild(*this, visible);
  // Shown again, it goes back before the controls it ties with.
  if (align_ != alNone && parent_ != nullptr) parent_->AlignControls(this);
}

// One hidden ancestor is enough to make this false, and so is a missing parent. The climb can
// therefore end in true only at a parent class that gives its own answer.
bool TControl::Showing() const {
  return visible_ && parent_ != nullptr && parent_->Showing();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) {
    if (TForm* form = ParentForm(); form != nullptr && form != this) {
      // The form handles a control that was disabled in the same way as one that was hidden.
      form->Host(LibraryKey{}).ControlHidden(this);
    }
  }
  EnabledChanged();
  AnnounceState(*this, platform::AccessibleState::Enabled, enabled);
  AnnounceState(*this, platform::AccessibleState::Sensitive, enabled);
}

// The old name and text must be read before caption_ is overwritten, because the announcement
// carries them. They are gathered only when a display is there to announce to; a description
// without text counts as an empty string.
void TControl::SetCaption(std::string caption) {
  if (caption == caption_) return;
  // What a screen reader was told before, when one listens.
  TAccessibleDescription before;
  if (AnnouncingDisplay(*this) != nullptr) before = AccessibleDescription();
  caption_ = std::move(caption);
  TextChanged();
  AnnounceCaption(*this, before.name, before.text.value_or(std::string()));
}

// Returns the bytes copied, without the terminator that is always written when the buffer is
// usable. For the bytes 61 C3 B1 62 and a size of 3, n starts at 2; B1 is a continuation byte, so
// n drops to 1 and only the first letter is copied, not half of the second.
int TControl::GetTextBuf(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return 0;
  std::size_t n = std::min(caption_.size(), static_cast<std::size_t>(size - 1));
  // Back up over the continuation bytes of a UTF-8 character that does not fit whole.
  if (n < caption_.size()) {
    while (n > 0 && core::IsUtf8Continuation(caption_[n]))
      --n;
  }
  caption_.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

void TControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  // A colour of its own ends the following, so later changes of the parent's colour pass this
  // control by.
  parentColor_ = false;
  ColorChanged();
}

// Switching the following off keeps the current colour; switching it on fetches the parent's at
// once.
void TControl::SetParentColor(bool value) {
  if (value == parentColor_) return;
  parentColor_ = value;
  if (value) ApplyParentColor();
}

void TControl::ApplyParentColor() {
  if (parent_ == nullptr || parent_->Color() == color_) return;
  // Written straight to the field, because SetColor would clear parentColor_.
  color_ = parent_->Color();
  ColorChanged();
}

void TControl::ParentColorChanged(LibraryKey) {
  if (parentColor_) ApplyParentColor();
}

void TControl::SetParentFont(bool value) {
  if (value == parentFont_) return;
  parentFont_ = value;
  if (value) ApplyParentFont();
}

void TControl::ApplyParentFont() {
  if (parent_ == nullptr) return;
  // Assigning the font can call back into FontChanged. The flag tells it that the change came from
  // the parent, and its scope clears the flag even if Assign throws.
  core::ScopedFlag following(followingParent_);
  font_.Assign(parent_->Font());
}

void TControl::ParentFontChanged(LibraryKey) {
  if (parentFont_) ApplyParentFont();
}

void TControl::FontChanged() {
  // A change made directly to the font ends the following, just as SetColor does for the colour.
  if (!followingParent_) parentFont_ = false;
  Invalidate();
}

// Counts as an own choice even when the value is the same, so the parent is no longer followed.
void TControl::SetShowHint(bool value) {
  showHint_ = value;
  parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool value) {
  if (value == parentShowHint_) return;
  parentShowHint_ = value;
  if (value && parent_ != nullptr) showHint_ = parent_->ShowHint();
}

// An event need not have a handler, so each of these methods tests for one first. The control
// passes itself as the sender, which lets one handler serve several controls.
void TControl::Click() {
  if (onClick_) onClick_(this);
}

void TControl::DblClick() {
  if (onDblClick_) onDblClick_(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (onMouseDown_) onMouseDown_(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (onMouseMove_) onMouseMove_(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (onMouseUp_) onMouseUp_(this, button, shift, x, y);
}

}  // namespace ui
