# Controls, forms, timers, message boxes and the application object.
set(UI_CONTROLS_SOURCES
  control.cpp wincontrol.cpp customlabel.cpp paintcycle.cpp stdctrls.cpp extctrls.cpp
  buttons.cpp form.cpp forminput.cpp modalloop.cpp application.cpp timerqueue.cpp dialogs.cpp)
set(UI_CONTROLS_HEADERS
  types.h controls.h control.h wincontrol.h customlabel.h paintcycle.h stdctrls.h extctrls.h
  buttons.h forms.h form.h forminput.h application.h timerqueue.h dialogs.h)
