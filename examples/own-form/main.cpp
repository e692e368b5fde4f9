// Shows TMainForm, read from its embedded definition, until it is closed.

#include <exception>
#include <iostream>

#include "MainForm.h"
#include "graphics/font.h"
#include "platform/x11/x11display.h"
#include "timedmsg/programsettings.h"
#include "ui/forms.h"

int main() {
  try {
    // The package's settings, as its own programs take them: faces kept in ~/.cache/timedmsg,
    // TIMEDMSG_SCALE read, and the dialog's frame asked for as the display opens.
    ui::KeepFacesIn(timedmsg::kFacesFolder);
    ui::TApplication application(platform::OpenX11Display("", timedmsg::DisplayOptions()));
    TMainForm* form = nullptr;
    application.CreateForm(form);
    application.Run();
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "own-form: " << error.what() << '\n';
    return 1;
  }
}
