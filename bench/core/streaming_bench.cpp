// Reading and writing a form definition the size of a busy dialog: 60 components with
// a dozen values each, sub-object values, events and references; and reading ever
// larger ones, whose cost per component should not grow with their count.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/events.h"
#include "core/streaming.h"
#include "core/sysutils.h"
#include "core/typinfo.h"

namespace {

// The table below takes its names by position, so a new enumerator needs its name at the same
// place in the list.
enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
inline constexpr auto kAlignNames = core::MakeEnumTable<TAlign>(
    "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
enum class TStyle : std::uint8_t { fsBold, fsItalic, fsUnderline };
inline constexpr auto kStyleNames =
    core::MakeEnumTable<TStyle>("TStyle", {"fsBold", "fsItalic", "fsUnderline"});
// clBtnFace is 0x8000000F as a signed 32-bit number: -2147483648 + 15 = -2147483633.
inline constexpr core::IntIdent kColorIdents[] = {{0x000000, "clBlack"},
                                                  {0x000080, "clMaroon"},
                                                  {0xFFFFFF, "clWhite"},
                                                  {-2147483633, "clBtnFace"}};
// The lower bound is written as a subtraction because 2147483648 does not fit an int, and the
// minus sign applies only after the literal has its type.
inline constexpr core::IntegerType kColorType{-2147483647 - 1, 2147483647, kColorIdents};

class TBenchFont : public core::TPersistent {
 public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  int Height() const { return height_; }
  void SetHeight(int h) { height_ = h; }
  int Color() const { return color_; }
  void SetColor(int c) { color_ = c; }
  core::Set<TStyle> Style() const { return style_; }
  void SetStyle(core::Set<TStyle> s) { style_ = s; }
  static const core::TClassInfo& StaticClassInfo() {
    using T = TBenchFont;
    static const core::TClassInfo& info =
        core::ClassBuilder<T, core::TPersistent>("TBenchFont")
            .Integer("Color", &T::Color, &T::SetColor, kColorType)
            .AlwaysStored()
            .Integer("Height", &T::Height, &T::SetHeight, core::kInt32)
            .AlwaysStored()
            .Text("Name", &T::Name, &T::SetName)
            .Set("Style", &T::Style, &T::SetStyle, kStyleNames)
            .Build();
    return info;
  }

 private:
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  int color_ = 0;
  core::Set<TStyle> style_;
};

class TBenchControl : public core::TComponent {
 public:
  using TComponent::TComponent;
  int Left() const { return left_; }
  void SetLeft(int v) { left_ = v; }
  int Top() const { return top_; }
  void SetTop(int v) { top_ = v; }
  int Width() const { return width_; }
  void SetWidth(int v) { width_ = v; }
  int Height() const { return height_; }
  void SetHeight(int v) { height_ = v; }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign a) { align_ = a; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c) { caption_ = c; }
  int Color() const { return color_; }
  void SetColor(int c) { color_ = c; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  TBenchFont* Font() const { return font_.get(); }
  // Copies through Assign into the font the control already owns instead of keeping the pointer,
  // so the caller's font stays the caller's; f is dereferenced and must not be null.
  void SetFont(TBenchFont* f) { font_->Assign(*f); }
  TBenchControl* Next() const { return next_; }
  void SetNext(TBenchControl* n) { next_ = n; }
  const core::TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(core::TNotifyEvent e) { onClick_ = std::move(e); }
  static const core::TClassInfo& StaticClassInfo() {
    using T = TBenchControl;
    // The values given last for Align, Color and Visible equal the member initialisers below, so a
    // new control starts at its declared defaults; change both together.
    static const core::TClassInfo& info =
        core::ClassBuilder<T, core::TComponent>("TBenchControl")
            .Integer("Left", &T::Left, &T::SetLeft, core::kInt32)
            .Integer("Top", &T::Top, &T::SetTop, core::kInt32)
            .Integer("Width", &T::Width, &T::SetWidth, core::kInt32)
            .Integer("Height", &T::Height, &T::SetHeight, core::kInt32)
            .Enum("Align", &T::Align, &T::SetAlign, kAlignNames, TAlign::alNone)
            .Text("Caption", &T::Caption, &T::SetCaption)
            .Integer("Color", &T::Color, &T::SetColor, kColorType, -2147483633)
            .Class("Font", &T::Font, &T::SetFont)
            .Component("Next", &T::Next, &T::SetNext)
            .Boolean("Visible", &T::Visible, &T::SetVisible, true)
            .Event("OnClick", &T::OnClick, &T::SetOnClick)
            .Build();
    return info;
  }

 private:
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0, color_ = -2147483633;
  TAlign align_ = TAlign::alNone;
  std::string caption_;
  bool visible_ = true;
  // Made with the control and never replaced, so Font() does not return null and SetFont has a
  // target.
  std::unique_ptr<TBenchFont> font_ = std::make_unique<TBenchFont>();
  TBenchControl* next_ = nullptr;
  core::TNotifyEvent onClick_;
};

class TBenchForm : public TBenchControl {
 public:
  using TBenchControl::TBenchControl;
  // Does nothing when called; it is here so that the OnClick = ControlClick lines have a method of
  // the root form to bind to.
  void ControlClick(core::TObject*) {}
  static const core::TClassInfo& StaticClassInfo() {
    static const core::TClassInfo& info =
        core::ClassBuilder<TBenchForm, TBenchControl>("TBenchForm")
            .Method("ControlClick", &TBenchForm::ControlClick)
            .Build();
    return info;
  }
};

// Initialised before the benchmarks run, so that the class names in the text can be looked up when
// a form is read.
const bool kRegistered = core::RegisterClasses<TBenchFont, TBenchControl, TBenchForm>();

// Builds the text of a form with count controls laid out six to a row, 100 apart across and 40
// apart down. Control7 gets Left = 8 + 7 % 6 * 100 = 108 and Top = 8 + 7 / 6 * 40 = 48. A count of
// 0 skips the loop and leaves a form without controls.
std::string Definition(int count = 60) {
  std::string text = "object Form1: TBenchForm\n  Width = 640\n  Height = 480\n";
  for (int i = 0; i < count; ++i) {
    std::string n = core::IntToStr(i);
    text += "  object Control" + n + ": TBenchControl\n";
    text += "    Left = " + core::IntToStr(8 + i % 6 * 100) + "\n";
    text += "    Top = " + core::IntToStr(8 + i / 6 * 40) + "\n";
    text += "    Width = 96\n    Height = 32\n    Align = alTop\n";
    text += "    Caption = 'Control number " + n + "'\n";
    text += "    Color = clWhite\n";
    text += "    Font.Color = clMaroon\n    Font.Height = -13\n";
    text += "    Font.Name = 'Arial'\n    Font.Style = [fsBold, fsItalic]\n";
    // Each control but the last names one that comes later in the text, so the reader meets
    // references to components it has not read yet. The last wraps round: with a count of 60,
    // Control59 names Control0.
    text += "    Next = Control" + core::IntToStr((i + 1) % count) + "\n";
    text += "    OnClick = ControlClick\n  end\n";
  }
  return text + "end\n";
}

void BM_ReadForm(benchmark::State& state) {
  const std::string text = Definition();
  for (auto _ : state) {
    // A fresh form for each pass, as reading adds components to it; making and destroying it is
    // part of the time.
    TBenchForm form(nullptr);
    core::ReadComponent(form, text, "Bench.dfm");
    benchmark::DoNotOptimize(form.ComponentCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadForm);

// per_component is the time to read one component; at 10,000 it should stay within
// 1.5 x its value at 1,000.
void BM_ReadComponents(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const std::string text = Definition(count);
  for (auto _ : state) {
    TBenchForm form(nullptr);
    core::ReadComponent(form, text, "Bench.dfm");
    benchmark::DoNotOptimize(form.ComponentCount());
  }
  // The rate is count times iterations over time, and kInvert turns it into seconds per component:
  // 1,000 components read in 2 ms are 500,000 a second, shown as 2 microseconds.
  state.counters["per_component"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WriteForm(benchmark::State& state) {
  TBenchForm form(nullptr);
  // Read once, outside the timed loop, so that only writing is measured.
  core::ReadComponent(form, Definition(), "Bench.dfm");
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = core::WriteComponent(form);
    // The form does not change between passes, so the length of the last text holds for the others
    // too and gives the byte total below.
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteForm);

}  // namespace
