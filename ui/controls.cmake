# Controls, forms, timers, message boxes and the application object.
set(UI_CONTROLS_SOURCES
  control.cpp wincontrol.cpp customlabel.cpp paintcycle.cpp stdctrls.cpp extctrls.cpp
  buttons.cpp form.cpp formwindow.cpp formfocus.cpp forminput.cpp modalloop.cpp application.cpp
  timerqueue.cpp dialogs.cpp fontwarmup.cpp)
# The public headers; the form's window, focus, input routing, paint cycle and modal loop and
# the timer queue are internal.
set(UI_CONTROLS_HEADERS
  types.h controls.h control.h wincontrol.h customlabel.h stdctrls.h extctrls.h
  buttons.h forms.h form.h application.h dialogs.h fontwarmup.h)
