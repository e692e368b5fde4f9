/*
 * Publishes the dialog's fields and handlers by name, so that reading the form definition in the
 * constructor can fill the control pointers and attach the events. The handlers reach the timer
 * through those pointers, so they need a dialog whose definition has been read. The tick and the
 * button both end in Close.
 */
#include "timedmsg/Themsg.h"

namespace timedmsg {

Tmsgbox* msgbox = nullptr;

const core::TClassInfo& Tmsgbox::StaticClassInfo() {
  using T = Tmsgbox;
  static const core::TClassInfo& info = core::ClassBuilder<T, ui::TForm>("Tmsgbox")
                                            .Field("msgpanel", &T::msgpanel)
                                            .Field("Comments", &T::Comments)
                                            .Field("MsgTimer", &T::MsgTimer)
                                            .Field("Extracomments", &T::Extracomments)
                                            .Field("OKButton", &T::OKButton)
                                            .Field("MsgTitle", &T::MsgTitle)
                                            .Field("Label1", &T::Label1)
                                            .Method("MsgTimerTimer", &T::MsgTimerTimer)
                                            .Method("FormShow", &T::FormShow)
                                            .Method("OKButtonClick", &T::OKButtonClick)
                                            .Build();
  return info;
}

namespace {
const bool kRegistered = core::RegisterClass<Tmsgbox>();
}  // namespace

Tmsgbox::Tmsgbox(core::TComponent* owner) : TForm(owner) {
  ReadDefinition();
}

void Tmsgbox::FormShow(core::TObject*) {
  // The delay counts from here, so time spent on Execute's message box about a rejected delay does
  // not shorten it.
  MsgTimer->SetEnabled(true);
}

void Tmsgbox::MsgTimerTimer(core::TObject*) {
  // Stopped first, so that a closing dialog gets no further ticks.
  MsgTimer->SetEnabled(false);
  Close();
}

void Tmsgbox::OKButtonClick(core::TObject*) {
  Close();
}

}  // namespace timedmsg

#include "Themsg.dfm.inc"
