#include "tools/formview/formview.h"

#include <exception>
#include <memory>
#include <optional>

#include "core/sysutils.h"
#include "platform/headless/headlessdisplay.h"
#include "tools/formview/formloader.h"
#include "tools/formview/options.h"
#include "ui/forms.h"

namespace formview {

namespace {

// Exit statuses besides 0: what was asked cannot be done, or the image was not made.
constexpr int kBadInput = 2;
constexpr int kNotWritten = 1;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Larger than any screen; a form of the largest size the library allows would take
// gigabytes and most of a minute to paint.
constexpr int kMaxSide = 8192;

// Error messages may span lines (a display listing its windows); the tool's stay on one.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

bool IsInDefinition(const std::exception& error) {
  return dynamic_cast<const core::EReadError*>(&error) != nullptr ||
         dynamic_cast<const EBadDefinition*>(&error) != nullptr;
}

// Shows the form, lets it paint and saves its client area. An error that escapes a
// handler meanwhile (OnShow, OnPaint) fails the run instead of opening a message box.
void RenderToPNG(ui::TForm& form, const platform::HeadlessDisplay& display,
                 const std::string& path) {
  const std::string size =
      core::IntToStr(form.ClientWidth()) + " x " + core::IntToStr(form.ClientHeight());
  if (form.ClientWidth() <= 0 || form.ClientHeight() <= 0)
    throw EBadDefinition("the form's client area is " + size + " pixels: nothing to draw");
  if (form.ClientWidth() > kMaxSide || form.ClientHeight() > kMaxSide) {
    throw EBadDefinition("the form's client area is " + size + " pixels, more than the " +
                         core::IntToStr(kMaxSide) + " x " + core::IntToStr(kMaxSide) +
                         " formview draws");
  }
  std::optional<std::string> handlerError;
  ui::Application->SetOnException([&](core::TObject*, const std::exception& error) {
    if (!handlerError) handlerError = error.what();
  });
  form.Show();
  ui::Application->ProcessMessages();
  if (handlerError) throw core::Exception("while showing the form: " + *handlerError);
  display.SavePNG(form.WindowHandle(), path);
}

}  // namespace

int RunFormView(std::span<const std::string> args, std::ostream& out, std::ostream& errors) {
  try {
    Options options = ParseOptions(args);
    if (options.help) {
      out << kUsage;
      return 0;
    }
    std::string text;
    if (!options.file.empty()) text = ReadDefinitionFile(options.file);
    auto display = std::make_unique<platform::HeadlessDisplay>(kScreenWidth, kScreenHeight);
    const platform::HeadlessDisplay& screen = *display;
    ui::TApplication application(std::move(display));
    ui::TForm& form = options.file.empty() ? CreateEmbeddedForm(options.className, &application)
                                           : CreateFormFromText(text, options.file, &application);
    RenderToPNG(form, screen, options.output);
    return 0;
  } catch (const EUsage& error) {
    errors << "formview: " << OneLine(error.what()) << " (formview --help shows the usage)\n";
    return kBadInput;
  } catch (const std::exception& error) {
    errors << "formview: " << OneLine(error.what()) << '\n';
    return IsInDefinition(error) ? kBadInput : kNotWritten;
  }
}

}  // namespace formview
