#include "core/typinfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "core/sysutils.h"

namespace {

enum class TShape : std::uint8_t { shRound, shSquare, shStar };
inline constexpr auto kShapeNames =
    core::MakeEnumTable<TShape>("TShape", {"shRound", "shSquare", "shStar"});

inline constexpr core::IntIdent kShadeIdents[] = {{0, "shBlack"}, {255, "shRed"}};
inline constexpr core::IntegerType kShadeType{0, 0xFFFFFF, kShadeIdents};

class TPen : public core::TPersistent {
 public:
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w; }
  core::Set<TShape> Shapes() const { return shapes_; }
  void SetShapes(core::Set<TShape> s) { shapes_ = s; }
  void Assign(const core::TPersistent& source) override {
    if (auto* p = dynamic_cast<const TPen*>(&source)) {
      width_ = p->width_;
      shapes_ = p->shapes_;
      return;
    }
    TPersistent::Assign(source);
  }
  static const core::TClassInfo& StaticClassInfo();

 private:
  int width_ = 1;
  core::Set<TShape> shapes_;
};

const core::TClassInfo& TPen::StaticClassInfo() {
  static const core::TClassInfo& info =
      core::ClassBuilder<TPen, core::TPersistent>("TPen")
          .Integer("Width", &TPen::Width, &TPen::SetWidth, {0, 100}, 1)
          .Set("Shapes", &TPen::Shapes, &TPen::SetShapes, kShapeNames)
          .Build();
  return info;
}

class TWidget : public core::TComponent {
 public:
  using TComponent::TComponent;
  TShape Shape() const { return shape_; }
  void SetShape(TShape s) { shape_ = s; }
  int Shade() const { return shade_; }
  void SetShade(int s) { shade_ = s; }
  bool Flat() const { return flat_; }
  void SetFlat(bool f) { flat_ = f; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c) { caption_ = c; }
  TPen* Pen() const { return pen_.get(); }
  void SetPen(TPen* p) { pen_->Assign(*p); }
  TWidget* Buddy() const { return buddy_; }
  void SetBuddy(TWidget* b) { buddy_ = b; }
  const core::TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(core::TNotifyEvent e) { onClick_ = std::move(e); }
  void Click() {
    if (onClick_) onClick_(this);
  }
  static const core::TClassInfo& StaticClassInfo();

 private:
  TShape shape_ = TShape::shRound;
  int shade_ = 0;
  bool flat_ = false;
  std::string caption_;
  std::unique_ptr<TPen> pen_ = std::make_unique<TPen>();
  TWidget* buddy_ = nullptr;
  core::TNotifyEvent onClick_;
};

const core::TClassInfo& TWidget::StaticClassInfo() {
  using T = TWidget;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, core::TComponent>("TWidget")
          .Enum("Shape", &T::Shape, &T::SetShape, kShapeNames, TShape::shRound)
          .Integer("Shade", &T::Shade, &T::SetShade, kShadeType, 0)
          .Boolean("Flat", &T::Flat, &T::SetFlat, false)
          .Text("Caption", &T::Caption, &T::SetCaption)
          .Class("Pen", &T::Pen, &T::SetPen)
          .Component("Buddy", &T::Buddy, &T::SetBuddy)
          .Event("OnClick", &T::OnClick, &T::SetOnClick)
          .Build();
  return info;
}

class THolder : public core::TComponent {
 public:
  using TComponent::TComponent;
  void WidgetClick(core::TObject* sender) { clicks.push_back(sender); }
  void WrongShape(core::TObject*, int) {}
  TWidget* Widget1 = nullptr;
  std::vector<core::TObject*> clicks;
  static const core::TClassInfo& StaticClassInfo();
};

const core::TClassInfo& THolder::StaticClassInfo() {
  static const core::TClassInfo& info = core::ClassBuilder<THolder, core::TComponent>("THolder")
                                            .Field("Widget1", &THolder::Widget1)
                                            .Method("WidgetClick", &THolder::WidgetClick)
                                            .Method("WrongShape", &THolder::WrongShape)
                                            .Build();
  return info;
}

TEST(TClassInfo, ListsBasePropertiesThenOwnInOrder) {
  const core::TClassInfo& info = TWidget::StaticClassInfo();
  std::vector<std::string> names;
  for (const core::TPropInfo& p : info.Properties())
    names.push_back(p.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Shape", "Shade", "Flat", "Caption",
                                             "Pen", "Buddy", "OnClick"}));
  EXPECT_EQ(info.Parent(), &core::TComponent::StaticClassInfo());
  EXPECT_TRUE(info.CanCreate());
  EXPECT_NE(info.FindProperty("shade"), nullptr);
}

TEST(TClassInfo, TiesClassNameToTheDescription) {
  TWidget::StaticClassInfo();
  TWidget w(nullptr);
  EXPECT_EQ(w.ClassName(), "TWidget");
}

TEST(TPropInfo, BindsEventsToPublishedMethodsOfMatchingShape) {
  THolder holder(nullptr);
  auto* w = new TWidget(&holder);
  const core::TPropInfo* onClick = TWidget::StaticClassInfo().FindProperty("OnClick");
  const core::TClassInfo& h = THolder::StaticClassInfo();
  EXPECT_FALSE(onClick->SetMethod(*w, &holder, h.FindMethod("WrongShape")));
  ASSERT_TRUE(onClick->SetMethod(*w, &holder, h.FindMethod("widgetclick")));
  w->Click();
  EXPECT_EQ(holder.clicks, std::vector<core::TObject*>{w});
  core::TMethodBinding b = onClick->GetMethod(*w);
  EXPECT_EQ(b.instance, &holder);
  EXPECT_EQ(b.method->Name(), "WidgetClick");
}

}  // namespace
