// What an effect label's paint costs: rotated, on its own and as a form repaints it.

#include <benchmark/benchmark.h>

#include <memory>

#include "labels/LblEffct.h"
#include "platform/headless/headlessdisplay.h"
#include "ui/forms.h"

namespace {

// Paints straight onto a bitmap, without a form around it.
class BitmapLabel : public labels::TLabelEffect {
 public:
  using TLabelEffect::TLabelEffect;
  void PaintOn(ui::TBitmap& bitmap) {
    Canvas().SetTarget(&bitmap);
    Paint();
  }
};

void Configure(labels::TLabelEffect& label) {
  label.SetAutoSize(false);
  label.SetBounds(10, 10, 160, 160);
  label.SetTransparent(false);
  label.SetColor(ui::clBtnFace);
  label.SetCaption("Velm Timed Message");
  label.SetAngle(45);
}

void BM_RotatedEffectLabelPaint(benchmark::State& state) {
  BitmapLabel label(nullptr);
  Configure(label);
  ui::TBitmap bitmap(160, 160);
  for (auto _ : state)
    label.PaintOn(bitmap);
}
BENCHMARK(BM_RotatedEffectLabelPaint);

// Refresh on a shown form: the form's background under the label, the label, and the
// image handed to the offscreen display.
void BM_RotatedEffectLabelRefresh(benchmark::State& state) {
  ui::TApplication app(std::make_unique<platform::HeadlessDisplay>(1024, 768));
  auto* form = new ui::TForm(&app);
  form->SetClientWidth(180);
  form->SetClientHeight(180);
  form->Show();
  auto* label = new labels::TLabelEffect(form);
  label->SetParent(form);
  Configure(*label);
  app.ProcessMessages();
  for (auto _ : state)
    label->Refresh();
}
BENCHMARK(BM_RotatedEffectLabelRefresh);

}  // namespace
