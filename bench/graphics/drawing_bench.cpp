// What painting costs: the effect label's three caption passes, a dialog-sized fill and a
// rotated caption.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "graphics/graphics.h"

namespace {

using namespace ui;

constexpr const char* kCaption = "Velm Timed Message 1";  // 20 characters

void SetTitleFont(TFont& font) {
  font.SetName("MS Sans Serif");
  font.SetHeight(-16);
  font.SetStyle({fsBold});
  font.SetColor(clNavy);
}

// Shadow, highlight and face of a sunken title centred in 261 x 20, as the effect label paints.
void BM_EffectLabelCaption(benchmark::State& state) {
  TBitmap bitmap(269, 103);
  TCanvas& canvas = bitmap.Canvas();
  TFont font;
  SetTitleFont(font);
  struct Pass {
    TColor color;
    int dx, dy;
  };
  const std::array<Pass, 3> passes = {Pass{clGray, 0, 0}, Pass{clWhite, 2, 2}, Pass{clNavy, 1, 1}};
  canvas.SetOrigin(Point(4, 4));
  canvas.IntersectClipRect(Rect(0, 0, 261, 20));
  for (auto _ : state) {
    canvas.Font().Assign(font);
    canvas.Brush().SetStyle(bsClear);
    for (const Pass& pass : passes) {
      canvas.Font().SetColor(pass.color);
      TRect r = Rect(pass.dx, pass.dy, 261 + pass.dx, 20 + pass.dy);
      benchmark::DoNotOptimize(
          DrawTextA(canvas.Handle(), kCaption, 20, &r, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS));
    }
  }
}
BENCHMARK(BM_EffectLabelCaption);

void BM_FillRect(benchmark::State& state) {
  TBitmap bitmap(269, 103);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clBtnFace);
  for (auto _ : state)
    canvas.FillRect(Rect(0, 0, 269, 103));
}
BENCHMARK(BM_FillRect);

void BM_RotatedTextOut(benchmark::State& state) {
  TBitmap bitmap(200, 200);
  TCanvas& canvas = bitmap.Canvas();
  SetTitleFont(canvas.Font());
  LOGFONTA lf;
  GetObjectA(canvas.Font().Handle(), sizeof lf, &lf);
  lf.lfEscapement = 450;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  canvas.Font().SetHandle(CreateFontIndirectA(&lf));
  canvas.Brush().SetStyle(bsClear);
  for (auto _ : state)
    canvas.TextOut(20, 150, kCaption);
}
BENCHMARK(BM_RotatedTextOut);

// 1 KB of Latin words wrapped and centred in a 400 x 400 box, as a long comment draws:
// words and spaces only (0), and with hyphens, which the line-breaking rules break after (1).
void BM_DrawText1KB(benchmark::State& state) {
  TBitmap bitmap(400, 400);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName("Arial");
  canvas.Font().SetHeight(-13);
  canvas.Brush().SetStyle(bsClear);
  const char* words = state.range(0) == 0 ? "The nightly backup finished after forty two minutes, "
                                          : "The nightly backup finished after forty-two minutes, ";
  std::string text;
  while (text.size() < 1024)
    text += words;
  text.resize(1024);
  for (auto _ : state) {
    TRect r = Rect(0, 0, 400, 400);
    benchmark::DoNotOptimize(DrawTextA(canvas.Handle(), text.c_str(), 1024, &r,
                                       DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS));
  }
}
BENCHMARK(BM_DrawText1KB)->Arg(0)->Arg(1);

void BM_TextWidth(benchmark::State& state) {
  TCanvas canvas;
  SetTitleFont(canvas.Font());
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas.TextWidth(kCaption));
}
BENCHMARK(BM_TextWidth);

}  // namespace
