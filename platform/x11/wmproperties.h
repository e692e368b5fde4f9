#pragma once
// The ICCCM and EWMH properties through which a window manager treats a top-level
// window as its hints ask: identity, title, frame and functions, size, modality.

#include "platform/display.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

// WM_CLASS, _NET_WM_PID, WM_CLIENT_MACHINE, WM_PROTOCOLS and WM_HINTS (whose input
// hint is whether the window takes the focus).
void WriteIdentity(const Connection& connection, unsigned long window, const WindowHints& hints);

// WM_NAME, _NET_WM_NAME and the icon names.
void WriteTitle(const Connection& connection, unsigned long window, const std::string& title);

// _NET_WM_WINDOW_TYPE and _MOTIF_WM_HINTS.
void WriteFrameHints(const Connection& connection, unsigned long window, const WindowHints& hints);

// WM_NORMAL_HINTS: the size (fixed for dialogs and fixed-size windows) and, when
// `position` is given, that the program chose where the frame goes.
void WriteSizeHints(const Connection& connection, unsigned long window, const WindowHints& hints,
                    const Point* position);

// WM_TRANSIENT_FOR and _NET_WM_STATE, for a window about to be mapped, and for one that
// takes no focus a _NET_WM_USER_TIME of 0, which asks not to be focused when mapped.
void WriteShowState(const Connection& connection, unsigned long window, const WindowHints& hints,
                    unsigned long transientFor);

// The same states asked for by a _NET_WM_STATE message to the root, as EWMH wants
// for a mapped window: fluxbox forgets an above state it found set before mapping.
void RequestShowState(const Connection& connection, unsigned long window, const WindowHints& hints,
                      unsigned long transientFor);

// Whether the window manager has iconified the window: its WM_STATE says IconicState.
bool IsIconic(const Connection& connection, unsigned long window);

// A window whose frame offers no minimise (a dialog, or one without caption buttons).
inline bool ForbidsMinimise(const WindowHints& hints) {
  return hints.noCaptionButtons || hints.dialog;
}

// A dialog is fixed size whatever fixedSize says.
inline bool IsFixedSize(const WindowHints& hints) {
  return hints.dialog || hints.fixedSize;
}

}  // namespace platform::x11
