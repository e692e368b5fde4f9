#pragma once
// Small published classes for the component-model tests: a pen sub-object, a
// non-visual gadget, boxes that nest like controls, and a form-like root with fields
// and methods. Every setter records itself in SetterLog().

#include <memory>
#include <string>
#include <vector>

#include "core/classes.h"
#include "core/events.h"
#include "core/typinfo.h"

namespace testclasses {

enum class TPenStyle : std::uint8_t { psSolid, psDash, psDot };
inline constexpr auto kPenStyleNames =
    core::MakeEnumTable<TPenStyle>("TPenStyle", {"psSolid", "psDash", "psDot"});
using TPenStyles = core::Set<TPenStyle>;

enum class TShape : std::uint8_t { shRound, shSquare, shStar };
inline constexpr auto kShapeNames =
    core::MakeEnumTable<TShape>("TShape", {"shRound", "shSquare", "shStar"});

inline constexpr core::IntIdent kShadeIdents[] = {{0x000000, "shBlack"}, {0x0000FF, "shRed"}};
inline constexpr core::IntegerType kShadeType{-0x80000000LL, 0x7FFFFFFF, kShadeIdents};

// "Name.Property=value" for every setter call, in call order.
std::vector<std::string>& SetterLog();

class TPen : public core::TPersistent {
 public:
  int Width() const { return width_; }
  void SetWidth(int width);
  TPenStyles Styles() const { return styles_; }
  void SetStyles(TPenStyles styles);
  void Assign(const core::TPersistent& source) override;
  static const core::TClassInfo& StaticClassInfo();

 private:
  int width_ = 1;
  TPenStyles styles_;
};

// A non-visual component: every kind of property, no position of its own.
class TGadget : public core::TComponent {
 public:
  explicit TGadget(core::TComponent* owner);
  ~TGadget() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& About() const { return about_; }
  void SetAbout(const std::string& about);
  int Count() const { return count_; }
  void SetCount(int count);
  TShape Shape() const { return shape_; }
  void SetShape(TShape shape);
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  int Shade() const { return shade_; }
  void SetShade(int shade);
  int Version() const { return version_; }
  void SetVersion(int version);
  bool ParentPen() const { return parentPen_; }
  void SetParentPen(bool parentPen);
  TPen* Pen() const { return pen_.get(); }
  void SetPen(TPen* pen);
  TGadget* Buddy() const { return buddy_; }
  void SetBuddy(TGadget* buddy);
  const std::vector<std::uint8_t>& Data() const { return data_; }
  void SetData(const std::vector<std::uint8_t>& data);
  const core::TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(core::TNotifyEvent handler);
  const core::TMouseEvent& OnMouseDown() const { return onMouseDown_; }
  void SetOnMouseDown(core::TMouseEvent handler);

  void Loaded() override;
  bool loadingSeenInLoaded = false;
  int loadedCalls = 0;

  static const core::TClassInfo& StaticClassInfo();

 protected:
  void Notification(core::TComponent* component, core::TOperation operation) override;

 private:
  void Log(const std::string& what);

  std::string caption_;
  std::string about_;
  int count_ = 1;
  TShape shape_ = TShape::shRound;
  bool flat_ = false;
  bool visible_ = true;
  int shade_ = 0;
  int version_ = 1;
  bool parentPen_ = true;
  std::unique_ptr<TPen> pen_;
  TGadget* buddy_ = nullptr;
  std::vector<std::uint8_t> data_;
  core::TNotifyEvent onClick_;
  core::TMouseEvent onMouseDown_;
};

// A gadget that refuses a negative Count, for setter errors.
class TStrictGadget : public TGadget {
 public:
  using TGadget::TGadget;
  void SetStrictCount(int count);
  static const core::TClassInfo& StaticClassInfo();
};

// Nests like a control: it has a position and a parent, and writes its children
// inside its own block.
class TBox : public core::TComponent {
 public:
  explicit TBox(core::TComponent* owner) : TComponent(owner) {}
  ~TBox() override;

  int Left() const { return left_; }
  void SetLeft(int left);
  int Top() const { return top_; }
  void SetTop(int top);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  TBox* Parent() const { return parent_; }
  const std::vector<TBox*>& Children() const { return children_; }

  void SetParentComponent(core::TComponent* parent) override;
  core::TComponent* GetParentComponent() const override { return parent_; }
  void GetChildren(const std::function<void(core::TComponent*)>& proc,
                   const core::TComponent* root) const override;

  static const core::TClassInfo& StaticClassInfo();

 private:
  int left_ = 0;
  int top_ = 0;
  bool transparent_ = false;
  TBox* parent_ = nullptr;
  std::vector<TBox*> children_;
};

// A box that publishes Transparent with another default, as an effect label does.
class TGlassBox : public TBox {
 public:
  explicit TGlassBox(core::TComponent* owner);
  static const core::TClassInfo& StaticClassInfo();
};

// A form-like root: a box whose definition names its fields and handlers.
class TTestForm : public TBox {
 public:
  explicit TTestForm(core::TComponent* owner) : TBox(owner) {}
  ~TTestForm() override { DestroyComponents(); }

  void GetChildren(const std::function<void(core::TComponent*)>& proc,
                   const core::TComponent* root) const override;

  void GadgetClick(core::TObject* sender) { clicks.push_back(sender); }
  void GadgetMouseDown(core::TObject* sender, core::TMouseButton button, core::TShiftState shift,
                       int x, int y);
  TGadget* Gadget1 = nullptr;
  TBox* Box1 = nullptr;
  std::vector<core::TObject*> clicks;
  std::vector<std::string> mouse;

  static const core::TClassInfo& StaticClassInfo();
};

}  // namespace testclasses
