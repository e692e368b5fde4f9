/*
 * Turns WindowHints into the ICCCM, EWMH and Motif properties a window manager reads, and reads
 * WM_STATE back. The writers replace or delete whole properties, so they can be called again
 * whenever a hint changes. ShowStates feeds both ways of asking for on-top and modal:
 * WriteShowState stores the states as a property before the window is mapped, and RequestShowState
 * sends them to the root window as a message once it is mapped.
 */
#include "platform/x11/wmproperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/x11/utf8.h"

namespace platform::x11 {
namespace {

// _MOTIF_WM_HINTS fields.
constexpr long kMotifFunctions = 1 << 0;
constexpr long kMotifDecorations = 1 << 1;
// Bit 0 of the functions and decorations fields means "all" in Motif and turns the other bits into
// exceptions, so it must stay clear for these bits to grant what they name.
constexpr long kFunctionMove = 1 << 2;
constexpr long kFunctionMinimize = 1 << 3;
constexpr long kFunctionClose = 1 << 5;
constexpr long kDecorBorder = 1 << 1;
constexpr long kDecorTitle = 1 << 3;
constexpr long kDecorMenu = 1 << 4;
constexpr long kDecorMinimize = 1 << 5;

// The length is in bytes without the terminating NUL. Empty text leaves an empty property in
// place, whereas ChangeLongs deletes one for an empty list.
void ChangeText(const Connection& c, unsigned long window, unsigned long property,
                unsigned long type, const std::string& text) {
  XChangeProperty(c.Handle(), window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

// Xlib takes format 32 data as an array of long even where long has 64 bits, so the elements must
// not become 32-bit integers. An empty list removes what an earlier call wrote.
void ChangeLongs(const Connection& c, unsigned long window, unsigned long property,
                 unsigned long type, const std::vector<long>& values) {
  if (values.empty()) {
    XDeleteProperty(c.Handle(), window, property);
    return;
  }
  XChangeProperty(c.Handle(), window, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

std::string ResourceName() {
  // ICCCM: RESOURCE_NAME first, else the program's name.
  if (const char* name = std::getenv("RESOURCE_NAME"); name != nullptr && *name != '\0') {
    return name;
  }
  return program_invocation_short_name;
}

std::string HostName() {
  // The array starts zeroed and gethostname gets one byte less than its size, so even a truncated
  // name ends in NUL.
  std::array<char, HOST_NAME_MAX + 1> name{};
  if (gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

// The classic desktop's caption buttons as Motif functions and decorations;
// nothing for a sizeable window, which keeps everything the window manager offers.
// Fixed-size windows never get resize or maximise.
std::vector<long> MotifHints(const WindowHints& hints) {
  if (!hints.noCaptionButtons && !IsFixedSize(hints)) return {};
  long functions = kFunctionMove;
  long decorations = kDecorBorder | kDecorTitle;
  // A fixed-size window that is no dialog ends with functions 4 | 32 | 8 = 44 and decorations 2 |
  // 8 | 16 | 32 = 58; a dialog lacks minimise and gets 36 and 26. With noCaptionButtons just move,
  // border and title remain.
  if (!hints.noCaptionButtons) {
    functions |= kFunctionClose;
    decorations |= kDecorMenu;
    if (!hints.dialog) {
      functions |= kFunctionMinimize;
      decorations |= kDecorMinimize;
    }
  }
  return {kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0};
}

// _NET_WM_STATE of a shown window: on top when asked, modal when transient.
std::vector<long> ShowStates(const Connection& c, const WindowHints& hints,
                             unsigned long transientFor) {
  // At most two entries, which RequestShowState depends on to fit them into one message.
  std::vector<long> states;
  if (hints.stayOnTop) states.push_back(static_cast<long>(c.Atom(AtomId::NetWmStateAbove)));
  if (transientFor != 0) states.push_back(static_cast<long>(c.Atom(AtomId::NetWmStateModal)));
  return states;
}

}  // namespace

void WriteIdentity(const Connection& c, unsigned long window, const WindowHints& hints) {
  // XClassHint wants writable char pointers, hence the local copies; Xlib has copied the strings
  // into its request by the time XSetClassHint returns.
  std::string instance = ResourceName();
  std::string windowClass = hints.className;
  XClassHint classHint{instance.data(), windowClass.data()};
  XSetClassHint(c.Handle(), window, &classHint);

  ChangeLongs(c, window, c.Atom(AtomId::NetWmPid), XA_CARDINAL, {static_cast<long>(getpid())});
  ChangeText(c, window, XA_WM_CLIENT_MACHINE, XA_STRING, HostName());
  // With WM_DELETE_WINDOW listed, closing arrives as a message; without it a window manager may
  // cut the client's whole connection. The ping, together with the process id and host name above,
  // lets it find a client that hangs.
  ChangeLongs(c, window, c.Atom(AtomId::WmProtocols), XA_ATOM,
              {static_cast<long>(c.Atom(AtomId::WmDeleteWindow)),
               static_cast<long>(c.Atom(AtomId::NetWmPing))});

  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  // WM_TAKE_FOCUS is not among the protocols, so False here tells the window manager not to give
  // this window the keyboard focus at all.
  wmHints.input = hints.takesFocus ? True : False;
  wmHints.initial_state = NormalState;
  XSetWMHints(c.Handle(), window, &wmHints);
}

void WriteTitle(const Connection& c, unsigned long window, const std::string& title) {
  // ToLatin1 needs well-formed input, so it gets the repaired text. A title with a broken byte now
  // holds U+FFFD, which Latin-1 lacks, and so goes out as UTF8_STRING throughout.
  const std::string utf8 = ValidUtf8(title);
  const unsigned long utf8Type = c.Atom(AtomId::Utf8String);
  ChangeText(c, window, c.Atom(AtomId::NetWmName), utf8Type, utf8);
  ChangeText(c, window, c.Atom(AtomId::NetWmIconName), utf8Type, utf8);
  // Window managers that know only WM_NAME read STRING as Latin-1; most accept
  // UTF8_STRING there too for what Latin-1 cannot hold.
  const std::optional<std::string> latin1 = ToLatin1(utf8);
  ChangeText(c, window, XA_WM_NAME, latin1 ? XA_STRING : utf8Type, latin1 ? *latin1 : utf8);
  ChangeText(c, window, XA_WM_ICON_NAME, latin1 ? XA_STRING : utf8Type, latin1 ? *latin1 : utf8);
}

void WriteFrameHints(const Connection& c, unsigned long window, const WindowHints& hints) {
  const AtomId type = hints.dialog ? AtomId::NetWmWindowTypeDialog : AtomId::NetWmWindowTypeNormal;
  ChangeLongs(c, window, c.Atom(AtomId::NetWmWindowType), XA_ATOM,
              {static_cast<long>(c.Atom(type))});
  const unsigned long motif = c.Atom(AtomId::MotifWmHints);
  // The Motif property has its own atom as its type. When the hints become those of a plain
  // sizeable window the list is empty, and the old restrictions vanish with the property.
  ChangeLongs(c, window, motif, motif, MotifHints(hints));
}

void WriteSizeHints(const Connection& c, unsigned long window, const WindowHints& hints,
                    const Point* position) {
  XSizeHints size{};
  size.flags = PSize | PWinGravity;
  size.width = hints.width;
  size.height = hints.height;
  // With this gravity the position names the outer corner of the frame, not of the client area,
  // which is why TopLevel passes its frame position.
  size.win_gravity = NorthWestGravity;
  // The whole property is rewritten, so a null position also withdraws one given before and leaves
  // placement to the window manager.
  if (position != nullptr) {
    size.flags |= PPosition;
    size.x = position->x;
    size.y = position->y;
  }
  if (IsFixedSize(hints)) {
    // Equal minimum and maximum sizes are how a client says it cannot be resized.
    size.flags |= PMinSize | PMaxSize;
    size.min_width = size.max_width = hints.width;
    size.min_height = size.max_height = hints.height;
  }
  XSetWMNormalHints(c.Handle(), window, &size);
}

void WriteShowState(const Connection& c, unsigned long window, const WindowHints& hints,
                    unsigned long transientFor) {
  if (transientFor != 0) {
    XSetTransientForHint(c.Handle(), window, transientFor);
  } else {
    // The window may have been transient in an earlier show, and that link must not survive into
    // this one.
    XDeleteProperty(c.Handle(), window, XA_WM_TRANSIENT_FOR);
  }
  ChangeLongs(c, window, c.Atom(AtomId::NetWmState), XA_ATOM, ShowStates(c, hints, transientFor));
  const unsigned long userTime = c.Atom(AtomId::NetWmUserTime);
  // A user time of 0 asks that mapping the window not give it the focus. For a window that takes
  // the focus, a leftover 0 would do the same, so the property goes.
  if (hints.takesFocus) {
    XDeleteProperty(c.Handle(), window, userTime);
  } else {
    ChangeLongs(c, window, userTime, XA_CARDINAL, {0});
  }
}

void RequestShowState(const Connection& c, unsigned long window, const WindowHints& hints,
                      unsigned long transientFor) {
  const std::vector<long> states = ShowStates(c, hints, transientFor);
  if (states.empty()) return;
  // One message carries two states, as many as a window asks for.
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = c.Atom(AtomId::NetWmState);
  message.xclient.format = 32;
  message.xclient.data.l[0] = 1;  // add
  message.xclient.data.l[1] = states[0];
  // A window both on top and modal sends above in the first slot and modal in the second; with one
  // state the second stays 0, meaning none.
  message.xclient.data.l[2] = states.size() > 1 ? states[1] : 0;
  message.xclient.data.l[3] = 1;  // from an application
  // The message goes to the root window with these two masks because a window manager selects for
  // them there; sent to the window itself it would not arrive as a request.
  XSendEvent(c.Handle(), c.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &message);
}

bool IsIconic(const Connection& c, unsigned long window) {
  const unsigned long type = c.Atom(AtomId::WmState);
  // WM_STATE is also its own type. An empty result counts as not iconic, so a window without the
  // property is not taken for a minimised one.
  const std::vector<long> state = c.ReadLongs(window, type, type);
  return !state.empty() && state[0] == IconicState;
}

}  // namespace platform::x11
