// TForm's class description, its making and unmaking, its published state and the hints its
// window gets. Its frame is in formframe.cpp, its showing in formshow.cpp and how it closes
// in formclose.cpp.

#include "ui/form.h"

#include <utility>

#include "core/identtables.h"
#include "core/streaming.h"
#include "ui/accessibletree.h"
#include "ui/application.h"
#include "ui/formhost.h"
#include "ui/formsite.h"
#include "ui/librarykey.h"
#include "ui/modalloop.h"

namespace ui {

const core::TClassInfo& TForm::StaticClassInfo() {
  using T = TForm;
  auto sizeable = [](const T& f) {
    return f.BorderStyle() == bsSizeable || f.BorderStyle() == bsSizeToolWin;
  };
  // A fixed frame keeps its client size, unless the form is smaller than its frame and
  // has no client area to keep: then its outer size is what reads back the same.
  auto clientWide = [](const T& f) { return f.Width() >= FrameMetrics(f.BorderStyle()).Width(); };
  auto clientHigh = [](const T& f) { return f.Height() >= FrameMetrics(f.BorderStyle()).Height(); };
  // Width and ClientWidth use opposite conditions, so exactly one of them is stored; Height and
  // ClientHeight work the same way. Storing both would let the one read last decide the size.
  auto fixedWidth = [=](const T& f) { return !sizeable(f) && clientWide(f); };
  auto fixedHeight = [=](const T& f) { return !sizeable(f) && clientHigh(f); };
  // StoredWhen, Default and AlwaysStored apply to the property named just before them, so they
  // have to move together with it.
  static const core::TClassInfo& info =
      core::ClassBuilder<T, TWinControl>("TForm")
          .Publish("Width")
          .StoredWhen([=](const T& f) { return !fixedWidth(f); })
          .Publish("Height")
          .StoredWhen([=](const T& f) { return !fixedHeight(f); })
          .Component("ActiveControl", &T::ActiveControl, &T::SetActiveControl)
          .Set("BorderIcons", &T::BorderIcons, &T::SetBorderIcons, kBorderIconNames,
               TBorderIcons{biSystemMenu, biMinimize, biMaximize})
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, kFormBorderStyleNames,
                bsSizeable)
          .Publish("Caption")
          .Publish("ClientHeight")
          .StoredWhen(fixedHeight)
          .Publish("ClientWidth")
          .StoredWhen(fixedWidth)
          .Publish("Color")
          .Default(clBtnFace)
          .Publish({"Enabled", "Font"})
          .Publish("ParentFont")
          .Default(0)
          .Enum("FormStyle", &T::FormStyle, &T::SetFormStyle, kFormStyleNames, fsNormal)
          .Boolean("KeyPreview", &T::KeyPreview, &T::SetKeyPreview, false)
          .Boolean("OldCreateOrder", &T::OldCreateOrder, &T::SetOldCreateOrder, false)
          .Enum("Position", &T::Position, &T::SetPosition, kPositionNames, poDesigned)
          .Publish({"ShowHint"})
          .Publish("Visible")
          .Default(0)
          .Integer("PixelsPerInch", &T::PixelsPerInch, &T::SetPixelsPerInch, {1, 10000}, 96)
          .AlwaysStored()
          .Integer("TextHeight", &T::TextHeight, &T::SetTextHeight, {0, 10000}, 13)
          .AlwaysStored()
          .Event("OnActivate", &T::OnActivate, &T::SetOnActivate)
          .Publish("OnClick")
          .Event("OnClose", &T::OnClose, &T::SetOnClose)
          .Event("OnCloseQuery", &T::OnCloseQuery, &T::SetOnCloseQuery)
          .Event("OnCreate", &T::OnCreate, &T::SetOnCreate)
          .Publish("OnDblClick")
          .Event("OnDeactivate", &T::OnDeactivate, &T::SetOnDeactivate)
          .Event("OnDestroy", &T::OnDestroy, &T::SetOnDestroy)
          .Event("OnHide", &T::OnHide, &T::SetOnHide)
          .Publish(
              {"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Event("OnPaint", &T::OnPaint, &T::SetOnPaint)
          .Event("OnShow", &T::OnShow, &T::SetOnShow)
          .Build();
  return info;
}

namespace {
// The constant exists for its initializer, which registers the class during static initialization.
const bool kRegistered = core::RegisterClass<TForm>();
}  // namespace

TForm::TForm(core::TComponent* owner)
    : TWinControl(owner), host_(std::make_unique<FormHost>(*this, FormSite::Current())) {
  InitVisible(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  UpdateBounds(0, 0, 320, 240);
  if (FormSite* site = host_->Site()) site->Join(*this);
}

TForm::~TForm() {
  if (onDestroy_) {
    try {
      onDestroy_(this);
    } catch (const std::exception& error) {
      if (FormSite* site = host_->Site()) site->App().HandleException(error);
    }
  }
  // Screen readers hear of a window that goes while shown as of one hidden.
  if (Showing()) Announce(*this, platform::AccessibleChange::Hidden);
  BeginDestroy();
  host_->Input().Clear();
  host_->Focus().Clear();
  // The components refer to the form (their parent): they go while it is whole.
  DestroyComponents();
  if (FormSite* site = host_->Site()) site->Leave(*this);
  host_->Window().Destroy();
}

FormHost& TForm::Host(LibraryKey) {
  return *host_;
}

void TForm::ReadDefinition() {
  core::ReadFormDefinition(*this);
  // The form's handlers use its fields: an edited definition without one is refused
  // here, before OnCreate or a show could reach it.
  core::RequireFields(*this);
  // Comes before the show, so OnShow and the first paint find what the handler set up.
  if (onCreate_) onCreate_(this);
  // A definition that says Visible = True shows the form once it is complete.
  if (showWhenLoaded_) {
    // Cleared before the show, so the request is used up even if OnShow throws.
    showWhenLoaded_ = false;
    SetVisible(true);
  }
}

void TForm::GetChildren(const std::function<void(core::TComponent*)>& proc,
                        const core::TComponent* root) const {
  TWinControl::GetChildren(proc, root);
  core::TComponent::GetChildren(proc, root);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  AlignControls(nullptr);
  host_->InvalidateArea(ClientRect());
  host_->Window().UpdateHints();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == borderIcons_) return;
  borderIcons_ = icons;
  host_->Window().UpdateHints();
}

void TForm::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  formStyle_ = style;
  host_->Window().UpdateHints();
}

void TForm::TextChanged() {
  host_->Window().UpdateHints();
}

void TForm::SetTakesFocus(bool value) {
  if (value == takesFocus_) return;
  takesFocus_ = value;
  host_->Window().UpdateHints();
}

void TForm::SetWindowTitle(std::optional<std::string> title) {
  if (title == windowTitle_) return;
  windowTitle_ = std::move(title);
  host_->Window().UpdateHints();
}

void TForm::BoundsChanged(const TRect& old) {
  TWinControl::BoundsChanged(old);
  if (old.Width() == Width() && old.Height() == Height()) return;
  host_->InvalidateArea(ClientRect());
  // A size taken from the display need not go back to it.
  if (!host_->Window().TakingSize()) host_->Window().UpdateHints();
}

platform::WindowHints TForm::Hints() const {
  platform::WindowHints hints;
  hints.title = windowTitle_.value_or(Caption());
  hints.position = {Left(), Top()};
  hints.width = ClientWidth();
  hints.height = ClientHeight();
  hints.dialog = borderStyle_ == bsDialog;
  hints.fixedSize = borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin;
  hints.noCaptionButtons = !borderIcons_.Contains(biSystemMenu) || borderStyle_ == bsNone;
  hints.stayOnTop = formStyle_ == fsStayOnTop;
  hints.centered = position_ == poScreenCenter || position_ == poDesktopCenter;
  hints.modalFor = modalLoop_ != nullptr ? modalLoop_->Owner() : platform::kNoWindow;
  hints.takesFocus = takesFocus_;
  return hints;
}

platform::WindowId TForm::WindowHandle() const {
  return host_->Window().Id();
}

TWinControl* TForm::ActiveControl() const {
  return host_->Focus().ActiveControl();
}

void TForm::SetActiveControl(TWinControl* control) {
  host_->Focus().SetActiveControl(control);
}

void TForm::SelectNext(bool forward) {
  host_->Focus().SelectNext(forward);
}

const TBitmap& TForm::Image() const {
  return host_->Paint().Image();
}

void TForm::Paint() {
  // The paint cycle has erased the background in Color.
  if (onPaint_) onPaint_(this);
}

TAccessibleDescription TForm::AccessibleDescription() const {
  return {Modal() ? AccessibleRole::Dialog : AccessibleRole::Frame, Caption(), std::nullopt, false};
}

}  // namespace ui
