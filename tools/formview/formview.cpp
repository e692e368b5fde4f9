#include "tools/formview/formview.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/streaming.h"
#include "core/sysutils.h"
#include "platform/headless/headlessdisplay.h"
#include "timedmsg/Themsg.h"
#include "timedmsg/Timedmsg.h"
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

void RequireDrawableSize(const ui::TForm& form) {
  const std::string size =
      core::IntToStr(form.ClientWidth()) + " x " + core::IntToStr(form.ClientHeight());
  if (form.ClientWidth() <= 0 || form.ClientHeight() <= 0)
    throw EBadDefinition("the form's client area is " + size + " pixels: nothing to draw");
  if (form.ClientWidth() > kMaxSide || form.ClientHeight() > kMaxSide) {
    throw EBadDefinition("the form's client area is " + size + " pixels, more than the " +
                         core::IntToStr(kMaxSide) + " x " + core::IntToStr(kMaxSide) +
                         " formview draws");
  }
}

// An error that escapes a handler (OnShow, OnPaint) while it lives fails the run instead
// of opening a message box.
class HandlerErrors {
 public:
  HandlerErrors() {
    ui::Application->SetOnException([this](core::TObject*, const std::exception& error) {
      if (!first_) first_ = error.what();
    });
  }
  void ThrowFirst(const std::string& during) const {
    if (first_) throw core::Exception(during + ": " + *first_);
  }

 private:
  std::optional<std::string> first_;
};

// Shows the form, lets it paint and saves its client area.
void RenderToPNG(ui::TForm& form, const platform::HeadlessDisplay& display,
                 const std::string& path) {
  RequireDrawableSize(form);
  HandlerErrors errors;
  form.Show();
  ui::Application->ProcessMessages();
  errors.ThrowFirst("while showing the form");
  display.SavePNG(form.WindowHandle(), path);
}

// Executes the form's timed message `name` and saves its dialog as it first stands
// painted. Message boxes of the delay checks before it are answered, as a user would;
// the dialog then closes by its timer, in no real time on the offscreen clock.
void RenderDialogToPNG(ui::TForm& form, const std::string& name, platform::HeadlessDisplay& display,
                       const std::string& path) {
  auto* message = dynamic_cast<timedmsg::TTimedmsg*>(form.FindComponent(name));
  if (message == nullptr)
    throw EBadDefinition("the form holds no timed message '" + core::Excerpt(name) + "'");
  // The display keeps its idle callbacks: the callback shares what it needs.
  struct Capture {
    std::string path;
    bool saved = false;
    std::optional<std::string> error;
  };
  auto capture = std::make_shared<Capture>();
  capture->path = path;
  display.OnIdle([capture, &display] {
    ui::TForm* modal = ui::Application->ModalForm();
    if (modal == nullptr || capture->saved) return;
    if (dynamic_cast<timedmsg::Tmsgbox*>(modal) == nullptr) {
      modal->Close();
      return;
    }
    capture->saved = true;
    try {
      RequireDrawableSize(*modal);
      display.SavePNG(modal->WindowHandle(), capture->path);
    } catch (const std::exception& error) {
      capture->error = error.what();
    }
  });
  HandlerErrors errors;
  try {
    message->Execute();
  } catch (const core::EConvertError& error) {
    throw EBadDefinition(name + ": " + error.what());
  }
  errors.ThrowFirst("while " + name + "'s dialog showed");
  if (capture->error) throw core::Exception(*capture->error);
  if (!capture->saved) throw core::Exception(name + " showed no dialog");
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
    if (!options.file.empty()) text = core::ReadDefinitionFile(options.file);
    // The same screen, with as many more pixels as the scale asks.
    auto display = std::make_unique<platform::HeadlessDisplay>(
        static_cast<int>(kScreenWidth * options.scale),
        static_cast<int>(kScreenHeight * options.scale), options.scale);
    platform::HeadlessDisplay& screen = *display;
    ui::TApplication application(std::move(display));
    ui::TForm& form = options.file.empty() ? CreateEmbeddedForm(options.className, &application)
                                           : CreateFormFromText(text, options.file, &application);
    if (options.dialog.empty()) {
      RenderToPNG(form, screen, options.output);
    } else {
      RenderDialogToPNG(form, options.dialog, screen, options.output);
    }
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
