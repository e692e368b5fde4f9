// A window with one button, made in code; pressing the button shows a timed message that
// closes itself after three seconds. Closing the window ends the program.

#include <exception>
#include <iostream>

#include "graphics/font.h"
#include "platform/x11/x11display.h"
#include "timedmsg/Timedmsg.h"
#include "timedmsg/programsettings.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

int main() {
  try {
    // The package's settings, as its own programs take them: faces kept in ~/.cache/timedmsg,
    // TIMEDMSG_SCALE read, and the dialog's frame asked for as the display opens.
    ui::KeepFacesIn(timedmsg::kFacesFolder);
    // The application object owns the display and the forms; it must come first.
    ui::TApplication application(platform::OpenX11Display("", timedmsg::DisplayOptions()));

    ui::TForm* form = nullptr;
    application.CreateForm(form);  // the first form created is the main form
    form->SetCaption("Hello");
    form->SetClientWidth(240);
    form->SetClientHeight(100);
    form->SetPosition(ui::poScreenCenter);

    auto* button = new ui::TButton(form);  // owned by the form, as every component
    button->SetParent(form);
    button->SetBounds(70, 38, 100, 25);
    button->SetCaption("&Say hello");

    auto* note = new timedmsg::TTimedmsg(form);
    note->SetCaption("Hello");
    note->SetMSGTitle("Hello, world");
    note->SetComments("This message closes itself");
    note->SetComments2("after three seconds.");
    note->SetDelaySecs("3");  // whole seconds, as text
    // The panel's bevels in pixels, as text. A timed message made in code has no BevelWidth
    // until it is set (a definition's designer sets 1): Execute refuses an empty one.
    note->SetBevelWidth("2");

    button->SetOnClick([note](core::TObject*) { note->Execute(); });

    application.Run();  // until the main form closes
    return 0;
  } catch (const std::exception& error) {
    // No display to open, or it went away.
    std::cerr << "hello-timedmsg: " << error.what() << '\n';
    return 1;
  }
}
