#include "ui/wincontrol.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "core/componenttracker.h"
#include "core/scopedflag.h"
#include "ui/accessibletree.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/librarykey.h"

namespace ui {

namespace {

// Where the aligner puts a control relative to another of the same alignment: the
// order the user sees them in (top to bottom, left to right, bottom up, right to left).
// At the same edge the thinner goes first: aligned controls share an edge only after one
// of no thickness, so the bounds they were given put them back in the same order.
bool AlignsBefore(const TControl& a, const TControl& b, TAlign align) {
  auto before = [](std::int64_t edgeA, std::int64_t edgeB, int sizeA, int sizeB) {
    return edgeA != edgeB ? edgeA < edgeB : sizeA < sizeB;
  };
  switch (align) {
    case alTop:
      return before(a.Top(), b.Top(), a.Height(), b.Height());
    case alBottom:
      return before(-(std::int64_t{a.Top()} + a.Height()), -(std::int64_t{b.Top()} + b.Height()),
                    a.Height(), b.Height());
    case alLeft:
      return before(a.Left(), b.Left(), a.Width(), b.Width());
    case alRight:
      return before(-(std::int64_t{a.Left()} + a.Width()), -(std::int64_t{b.Left()} + b.Width()),
                    a.Width(), b.Width());
    default:
      return false;
  }
}

}  // namespace

const core::TClassInfo& TWinControl::StaticClassInfo() {
  using T = TWinControl;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, TControl>("TWinControl")
          .Abstract()
          .Protected()
          .Integer("TabOrder", &T::TabOrder, &T::SetTabOrder, {-1, 32767}, -1)
          .Boolean("TabStop", &T::TabStop, &T::SetTabStop, false)
          .Event("OnEnter", &T::OnEnter, &T::SetOnEnter)
          .Event("OnExit", &T::OnExit, &T::SetOnExit)
          .Event("OnKeyDown", &T::OnKeyDown, &T::SetOnKeyDown)
          .Event("OnKeyPress", &T::OnKeyPress, &T::SetOnKeyPress)
          .Event("OnKeyUp", &T::OnKeyUp, &T::SetOnKeyUp)
          .Build();
  return info;
}

const core::TClassInfo& TGraphicControl::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TGraphicControl, TControl>("TGraphicControl").Abstract().Build();
  return info;
}

const core::TClassInfo& TCustomControl::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TCustomControl, TWinControl>("TCustomControl").Abstract().Build();
  return info;
}

TWinControl::TWinControl(core::TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  destroying_ = true;
  // Children this control holds go with it, whoever owns them; each one removes itself.
  while (!controls_.empty())
    delete controls_.back();
}

void TWinControl::InsertControl(LibraryKey, TControl* control) {
  // Only SetParent calls it, once per change of parent: no search for the control,
  // which made a form of many children quadratic to build.
  if (control == nullptr || control->Parent() != this) return;
  controls_.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    tabList_.push_back(win);
    if (win->loadedTabOrder_ >= 0 && !win->IsLoading()) {
      int order = win->loadedTabOrder_;
      win->loadedTabOrder_ = -1;
      win->SetTabOrder(order);
    }
  }
}

void TWinControl::RemoveControl(LibraryKey, TControl* control) {
  // Searched from the end: an owner destroys its components newest first, so a form
  // of many children is taken apart in one step each.
  auto it = std::find(controls_.rbegin(), controls_.rend(), control);
  if (it == controls_.rend()) return;
  controls_.erase(std::next(it).base());
  // Only the pointer is compared: the control may be half destroyed already.
  auto tab = std::find(tabList_.rbegin(), tabList_.rend(), static_cast<TControl*>(control));
  if (tab != tabList_.rend()) tabList_.erase(std::next(tab).base());
  if (destroying_) return;
  if (TForm* form = ParentForm(); form != nullptr) form->Host(LibraryKey{}).ControlRemoved(control);
  if (control->Align() != alNone) AlignControls(nullptr);
}

int TWinControl::TabOrder() const {
  if (Parent() == nullptr) return loadedTabOrder_;
  const auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  TWinControl* parent = Parent();
  if (parent == nullptr || IsLoading()) {
    // Applied once the parent knows all its children.
    loadedTabOrder_ = order;
    return;
  }
  auto& list = parent->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  std::size_t at = order < 0 ? list.size() : std::min(static_cast<std::size_t>(order), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : tabList_) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

void TWinControl::FixupTabOrder() {
  // A child read without a TabOrder keeps its place after the numbered ones.
  std::stable_sort(tabList_.begin(), tabList_.end(), [](TWinControl* a, TWinControl* b) {
    auto key = [](TWinControl* c) {
      return c->loadedTabOrder_ < 0 ? INT32_MAX : c->loadedTabOrder_;
    };
    return key(a) < key(b);
  });
  for (TWinControl* c : tabList_)
    c->loadedTabOrder_ = -1;
}

void TWinControl::Loaded() {
  TControl::Loaded();
  FixupTabOrder();
  AlignControls(nullptr);
}

void TWinControl::GetChildren(const std::function<void(core::TComponent*)>& proc,
                              const core::TComponent* root) const {
  for (TControl* c : controls_) {
    if (c->Owner() == root) proc(c);
  }
}

bool TWinControl::CanFocus() const {
  if (!Showing()) return false;
  for (const TControl* c = this; c != nullptr; c = c->Parent()) {
    if (!c->Enabled()) return false;
  }
  return true;
}

bool TWinControl::Focused() const {
  TForm* form = ParentForm();
  return form != nullptr && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  TForm* form = ParentForm();
  if (form == nullptr || !CanFocus()) {
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
  form->SetActiveControl(this);
}

void TWinControl::NotifyFocus(LibraryKey, bool focused) {
  core::ComponentTracker alive(this);
  FocusChanged(focused);
  if (alive.Gone()) return;
  if (TForm* form = ParentForm(); focused && form != nullptr && form->Host(LibraryKey{}).Active()) {
    Announce(*this, platform::AccessibleChange::Focused);
  }
  if (focused) {
    DoEnter();
  } else {
    DoExit();
  }
}

void TWinControl::FocusChanged(bool) {
  Invalidate();
}

void TWinControl::DoEnter() {
  if (onEnter_) onEnter_(this);
}

void TWinControl::DoExit() {
  if (onExit_) onExit_(this);
}

TControl* TWinControl::ControlAtPos(TPoint point) const {
  auto hit = [&point](const TControl* c) {
    return c->Visible() && c->Enabled() && c->BoundsRect().Contains(point);
  };
  // Windowed children lie above the graphic ones; later ones above earlier ones.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    auto* win = dynamic_cast<TWinControl*>(*it);
    if (win == nullptr || !hit(win)) continue;
    TPoint offset = win->ClientOffset();
    TPoint local{point.X - win->Left() - offset.X, point.Y - win->Top() - offset.Y};
    if (win->ClientRect().Contains(local)) {
      if (TControl* inner = win->ControlAtPos(local)) return inner;
    }
    return win;
  }
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if (dynamic_cast<TWinControl*>(*it) == nullptr && hit(*it)) return *it;
  }
  return nullptr;
}

void TWinControl::BoundsChanged(const TRect& old) {
  TControl::BoundsChanged(old);
  if (old.Width() != Width() || old.Height() != Height()) AlignControls(nullptr);
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_)
    c->ParentFontChanged(LibraryKey{});
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : controls_)
    c->ParentColorChanged(LibraryKey{});
}

void TWinControl::EraseBackground() {
  TCanvas& canvas = ControlCanvas();
  canvas.Brush().SetColor(Color());
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(Rect(0, 0, Width(), Height()));
}

void TWinControl::AlignControls(TControl* changed) {
  if (aligning_ || destroying_ || IsLoading()) return;
  core::ScopedFlag aligning(aligning_);

  TRect client = ClientRect();
  AdjustClientRect(client);
  // The room left, in 64 bits: a thousand controls a million pixels tall add up past 32.
  // What each control is given is brought back into the range a definition may hold, so
  // that a form written after aligning reads back as it was.
  std::int64_t left = client.Left, top = client.Top, right = client.Right, bottom = client.Bottom;
  auto place = [](TControl* c, std::int64_t x, std::int64_t y, std::int64_t width,
                  std::int64_t height) {
    c->SetAlignedBounds(LibraryKey{}, ClampCoord(x), ClampCoord(y), ClampCoord(width),
                        ClampCoord(height));
  };
  constexpr std::array kOrder{alTop, alBottom, alLeft, alRight, alClient};
  std::vector<TControl*> list;
  for (TAlign align : kOrder) {
    list.clear();
    if (changed != nullptr && changed->Align() == align && changed->Visible() &&
        changed->Parent() == this) {
      list.push_back(changed);
    }
    for (TControl* c : controls_) {
      if (c == changed || c->Align() != align || !c->Visible()) continue;
      // Before the first one it precedes; after those it ties with, so that the
      // changed control wins ties and the others keep their order.
      auto at = std::find_if(list.begin(), list.end(), [&](const TControl* other) {
        return AlignsBefore(*c, *other, align);
      });
      list.insert(at, c);
    }
    for (TControl* c : list) {
      switch (align) {
        case alTop:
          place(c, left, top, right - left, c->Height());
          top += c->Height();
          break;
        case alBottom:
          bottom -= c->Height();
          place(c, left, bottom, right - left, c->Height());
          break;
        case alLeft:
          place(c, left, top, c->Width(), bottom - top);
          left += c->Width();
          break;
        case alRight:
          right -= c->Width();
          place(c, right, top, c->Width(), bottom - top);
          break;
        default:
          place(c, left, top, right - left, bottom - top);
          break;
      }
    }
  }
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) {
  if (onKeyDown_) onKeyDown_(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
  if (onKeyPress_) onKeyPress_(this, key);
}

void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift) {
  if (onKeyUp_) onKeyUp_(this, key, shift);
}

bool TWinControl::DialogKey(std::uint16_t, TShiftState) {
  return false;
}

}  // namespace ui
