#include "platform/x11/atoms.h"

namespace platform::x11 {

const std::array<const char*, kAtomCount> kAtomNames = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "UTF8_STRING",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "_NET_WM_PID",
    "_NET_WM_PING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_MODAL",
    "_MOTIF_WM_HINTS",
    "_NET_FRAME_EXTENTS",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_SUPPORTED",
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_USER_TIME",
    "_NET_WORKAREA",
    "_NET_CURRENT_DESKTOP",
    "WM_STATE",
    "_TIMEDMSG_TIMESTAMP",  // our own, changed to learn the server time
    "AT_SPI_BUS",           // the accessibility bus's address, on the root window
};

}  // namespace platform::x11
