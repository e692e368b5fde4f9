#pragma once
// The types controls and forms share: alignment, border styles, cursors, modal results,
// the shapes of key and drag events, with the identifier tables the form reader uses,
// and the error for an operation the object's state does not allow.

#include <cstdint>
#include <functional>

#include "core/events.h"
#include "core/set.h"
#include "core/sysutils.h"
#include "core/typinfo.h"
#include "graphics/gdi.h"

namespace ui {

// The key that the members through which the library's own classes work together take (what
// the paint cycle and the aligner ask of a control, a form's host, its application's site).
// It is defined only inside the library (ui/librarykey.h is not installed): a program reads
// those members in the headers but cannot call them.
class LibraryKey;

// An operation the object's state does not allow (a visible form made modal, ...).
class EInvalidOperation : public core::Exception {
 public:
  using Exception::Exception;
};

enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

using core::TMouseButton;
using enum core::TMouseButton;
using core::TShiftState;
using core::TShiftStateFlag;
using enum core::TShiftStateFlag;

enum class TDragMode : std::uint8_t { dmManual, dmAutomatic };
using enum TDragMode;

// Border styles of forms; a panel's border takes the first two (TBorderStyle).
enum class TFormBorderStyle : std::uint8_t {
  bsNone,
  bsSingle,
  bsSizeable,
  bsDialog,
  bsToolWindow,
  bsSizeToolWin
};
using enum TFormBorderStyle;
using TBorderStyle = TFormBorderStyle;

using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crDrag = -12;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

using core::TMouseEvent;
using core::TMouseMoveEvent;
using core::TNotifyEvent;
using core::TObject;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// Drag and drop is published for form definitions; this library never starts a drag.
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, bool& Accept)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

inline constexpr auto kAlignNames = core::MakeEnumTable<TAlign>(
    "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
inline constexpr auto kAlignmentNames =
    core::MakeEnumTable<TAlignment>("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
inline constexpr auto kDragModeNames =
    core::MakeEnumTable<TDragMode>("TDragMode", {"dmManual", "dmAutomatic"});
inline constexpr auto kBorderStyleNames =
    core::MakeEnumTable<TFormBorderStyle>("TBorderStyle", {"bsNone", "bsSingle"});
inline constexpr core::IntegerType kCursorType{-32768, 32767};

// The DrawTextA flag that places text as alignment says.
constexpr unsigned AlignmentFlag(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return DT_RIGHT;
    case taCenter:
      return DT_CENTER;
    case taLeftJustify:
      break;
  }
  return DT_LEFT;
}

}  // namespace ui
