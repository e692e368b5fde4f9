/*
 * Implements small component classes whose setters write to one shared log, so a test can see
 * which properties were set and in what order. StaticClassInfo describes a class to the component
 * model through a builder chain that ties property names to getters and setters. Boxes keep parent
 * and child links in step through SetParentComponent, while a gadget holds its buddy by a plain
 * pointer that Notification clears. The constants at the end run the descriptions and
 * registrations at start-up.
 */
#include "testclasses.h"

#include <algorithm>

#include "core/sysutils.h"

namespace testclasses {

// The log is created on first use, so it is ready even for setters called during static
// initialisation. Entries pile up for the whole process until a caller clears them through the
// returned reference.
std::vector<std::string>& SetterLog() {
  static std::vector<std::string> log;
  return log;
}

void TPen::SetWidth(int width) {
  SetterLog().push_back("Pen.Width=" + core::IntToStr(width));
  width_ = width;
}

void TPen::SetStyles(TPenStyles styles) {
  // The set is logged as its bit mask in decimal, not as style names.
  SetterLog().push_back("Pen.Styles=" + core::IntToStr(static_cast<std::int64_t>(styles.Bits())));
  styles_ = styles;
}

// Copies the fields directly instead of calling the setters, so an assignment adds no "Pen.Width"
// or "Pen.Styles" entries. A source that is not a TPen is left to the base class.
void TPen::Assign(const core::TPersistent& source) {
  if (const auto* pen = dynamic_cast<const TPen*>(&source)) {
    width_ = pen->width_;
    styles_ = pen->styles_;
    return;
  }
  TPersistent::Assign(source);
}

const core::TClassInfo& TPen::StaticClassInfo() {
  using T = TPen;
  // Built on the first call; later calls return the same object, so descriptions can be compared
  // by address.
  static const core::TClassInfo& info =
      core::ClassBuilder<T, core::TPersistent>("TPen")
          .Integer("Width", &T::Width, &T::SetWidth, {0, 100}, 1)
          .Set("Styles", &T::Styles, &T::SetStyles, kPenStyleNames)
          .Build();
  return info;
}

// The pen is made with the gadget and lives as long as it does, so SetPen can rely on pen_ being
// there.
TGadget::TGadget(core::TComponent* owner) : TComponent(owner), pen_(std::make_unique<TPen>()) {}

TGadget::~TGadget() = default;

void TGadget::Log(const std::string& what) {
  // Uses the name the gadget has at this moment; an entry logged before a renaming keeps the
  // earlier name.
  SetterLog().push_back(Name() + "." + what);
}

void TGadget::SetCaption(const std::string& caption) {
  Log("Caption=" + caption);
  caption_ = caption;
}
void TGadget::SetAbout(const std::string& about) {
  Log("About=" + about);
  about_ = about;
}
void TGadget::SetCount(int count) {
  Log("Count=" + core::IntToStr(count));
  count_ = count;
}
void TGadget::SetShape(TShape shape) {
  Log("Shape=" + std::string(kShapeNames[shape]));
  shape_ = shape;
}
void TGadget::SetFlat(bool flat) {
  Log(flat ? "Flat=True" : "Flat=False");
  flat_ = flat;
}
void TGadget::SetVisible(bool visible) {
  Log(visible ? "Visible=True" : "Visible=False");
  visible_ = visible;
}
void TGadget::SetShade(int shade) {
  Log("Shade=" + core::IntToStr(shade));
  shade_ = shade;
}
void TGadget::SetVersion(int version) {
  Log("Version=" + core::IntToStr(version));
  version_ = version;
}
void TGadget::SetParentPen(bool parentPen) {
  Log(parentPen ? "ParentPen=True" : "ParentPen=False");
  parentPen_ = parentPen;
}
// Copies the values into the gadget's own pen; the caller keeps ownership of the one passed, which
// must not be null.
void TGadget::SetPen(TPen* pen) {
  Log("Pen");
  pen_->Assign(*pen);
}
void TGadget::SetBuddy(TGadget* buddy) {
  Log("Buddy=" + (buddy != nullptr ? buddy->Name() : std::string("nil")));
  // Asks the buddy to announce its destruction to this gadget. A former buddy may still announce
  // its own later, which Notification ignores because it compares with the current one.
  if (buddy != nullptr) buddy->FreeNotification(this);
  buddy_ = buddy;
}
void TGadget::SetData(const std::vector<std::uint8_t>& data) {
  // Logs the size only: three bytes give "Data=3 bytes".
  Log("Data=" + core::IntToStr(static_cast<std::int64_t>(data.size())) + " bytes");
  data_ = data;
}
void TGadget::SetOnClick(core::TNotifyEvent handler) {
  Log("OnClick");
  onClick_ = std::move(handler);
}
void TGadget::SetOnMouseDown(core::TMouseEvent handler) {
  Log("OnMouseDown");
  onMouseDown_ = std::move(handler);
}

void TGadget::Loaded() {
  // Sampled before the base call, so a test sees the loading state in which Loaded was entered.
  loadingSeenInLoaded = IsLoading();
  ++loadedCalls;
  TComponent::Loaded();
}

void TGadget::Notification(core::TComponent* component, core::TOperation operation) {
  // Without this, buddy_ would dangle once the buddy is destroyed.
  if (operation == core::TOperation::opRemove && component == buddy_) buddy_ = nullptr;
}

// The order of the chain is the order of the property list. NotStored, AlwaysStored and StoredWhen
// apply to the property declared just before them, so the ParentPen condition belongs to Pen.
// Defaults have to match the member initialisers, such as 1 for Count and count_; otherwise a new
// gadget would count as changed.
const core::TClassInfo& TGadget::StaticClassInfo() {
  using T = TGadget;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, core::TComponent>("TGadget")
          .Text("About", &T::About, &T::SetAbout)
          .NotStored()
          .Text("Caption", &T::Caption, &T::SetCaption)
          .Integer("Count", &T::Count, &T::SetCount, {0, 10}, 1)
          .Enum("Shape", &T::Shape, &T::SetShape, kShapeNames, TShape::shRound)
          .Boolean("Flat", &T::Flat, &T::SetFlat, false)
          .Boolean("Visible", &T::Visible, &T::SetVisible, true)
          .Integer("Shade", &T::Shade, &T::SetShade, kShadeType, 0)
          .Integer("Version", &T::Version, &T::SetVersion, {1, 99}, 1)
          .AlwaysStored()
          .Class("Pen", &T::Pen, &T::SetPen)
          .StoredWhen([](const T& g) { return !g.ParentPen(); })
          .Boolean("ParentPen", &T::ParentPen, &T::SetParentPen, true)
          .Component("Buddy", &T::Buddy, &T::SetBuddy)
          .Binary("Data", &T::Data, &T::SetData)
          .Event("OnClick", &T::OnClick, &T::SetOnClick)
          .Event("OnMouseDown", &T::OnMouseDown, &T::SetOnMouseDown)
          .Build();
  return info;
}

void TStrictGadget::SetStrictCount(int count) {
  // Thrown before SetCount runs, so a refused value leaves both the log and the old count
  // untouched.
  if (count < 0) throw core::EConvertError("Count cannot be negative");
  SetCount(count);
}

// The declared range of -10 to 10 is wider than the gadget's 0 to 10: -1 lies inside it, and
// refusing it is left to the setter.
const core::TClassInfo& TStrictGadget::StaticClassInfo() {
  using T = TStrictGadget;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, TGadget>("TStrictGadget")
          .Integer("Count", &T::Count, &T::SetStrictCount, {-10, 10}, 1)
          .Build();
  return info;
}

TBox::~TBox() {
  // Children are unlinked, not deleted, since their owner frees them. Writing parent_ directly
  // matters: calling SetParentComponent on a child would erase it from children_ during the loop.
  for (TBox* child : children_)
    child->parent_ = nullptr;
  SetParentComponent(nullptr);
}

void TBox::SetLeft(int left) {
  SetterLog().push_back(Name() + ".Left=" + core::IntToStr(left));
  left_ = left;
}
void TBox::SetTop(int top) {
  SetterLog().push_back(Name() + ".Top=" + core::IntToStr(top));
  top_ = top;
}
void TBox::SetTransparent(bool transparent) {
  SetterLog().push_back(Name() + (transparent ? ".Transparent=True" : ".Transparent=False"));
  transparent_ = transparent;
}

// Like a control, a box is placed only on another box: one it ignored would be
// written outside the block it was read in.
void TBox::SetParentComponent(core::TComponent* parent) {
  // A null parent also casts to null, so the check below tells "no parent" from "a parent that is
  // not a box".
  auto* box = dynamic_cast<TBox*>(parent);
  if (parent != nullptr && box == nullptr) {
    throw core::EComponentError("A " + std::string(ClassName()) +
                                " can only be placed on a box, not on a " +
                                std::string(parent->ClassName()));
  }
  // Setting the same parent again must not move the box to the end of its siblings.
  if (box == parent_) return;
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    // The search must succeed: a box with a parent is listed in that parent's children_, which
    // this method and the destructor maintain.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = box;
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

void TBox::GetChildren(const std::function<void(core::TComponent*)>& proc,
                       const core::TComponent* root) const {
  for (TBox* child : children_) {
    // Children that belong to another owner are skipped, so the caller gets just those of the root
    // it asked about.
    if (child->Owner() == root) proc(child);
  }
}

// Protected keeps Transparent out of the published properties; a subclass can publish it by name.
const core::TClassInfo& TBox::StaticClassInfo() {
  using T = TBox;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, core::TComponent>("TBox")
          .Integer("Left", &T::Left, &T::SetLeft, core::kInt32)
          .Integer("Top", &T::Top, &T::SetTop, core::kInt32)
          .Protected()
          .Boolean("Transparent", &T::Transparent, &T::SetTransparent, false)
          .Build();
  return info;
}

TGlassBox::TGlassBox(core::TComponent* owner) : TBox(owner) {
  // Matches the default of true published below, so an untouched glass box has nothing to store.
  // Going through the setter also adds a log entry for each box created.
  SetTransparent(true);
}

const core::TClassInfo& TGlassBox::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TGlassBox, TBox>("TGlassBox").Publish("Transparent").Default(true).Build();
  return info;
}

void TTestForm::GetChildren(const std::function<void(core::TComponent*)>& proc,
                            const core::TComponent* root) const {
  TBox::GetChildren(proc, root);
  // Components without a parent are reported only when the form itself is the root. Those with a
  // parent are left out here because their parent reports them, which avoids passing one twice.
  if (root != this) return;
  for (int i = 0; i < ComponentCount(); ++i) {
    if (Components(i)->GetParentComponent() == nullptr) proc(Components(i));
  }
}

void TTestForm::GadgetMouseDown(core::TObject* sender, core::TMouseButton button,
                                core::TShiftState shift, int x, int y) {
  // The right button with ssLeft held at 3,-4 on a gadget gives "TGadget 1 8 3,-4".
  mouse.push_back(std::string(sender->ClassName()) + " " +
                  core::IntToStr(static_cast<int>(button)) + " " +
                  core::IntToStr(static_cast<std::int64_t>(shift.Bits())) + " " +
                  core::IntToStr(x) + "," + core::IntToStr(y));
}

const core::TClassInfo& TTestForm::StaticClassInfo() {
  using T = TTestForm;
  static const core::TClassInfo& info = core::ClassBuilder<T, TBox>("TTestForm")
                                            .Field("Gadget1", &T::Gadget1)
                                            .Field("Box1", &T::Box1)
                                            .Method("GadgetClick", &T::GadgetClick)
                                            .Method("GadgetMouseDown", &T::GadgetMouseDown)
                                            .Build();
  return info;
}

// The constant exists for its initialiser, which registers the classes before main so that they
// can be found by name.
const bool kRegistered = core::RegisterClasses<TPen, TStrictGadget, TGlassBox, TTestForm>();
// Described but not registered by name: the reader finds them through TTestForm's fields.
const core::TClassInfo& kGadgetInfo = TGadget::StaticClassInfo();
const core::TClassInfo& kBoxInfo = TBox::StaticClassInfo();

}  // namespace testclasses
