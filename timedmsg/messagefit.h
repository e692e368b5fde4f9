#pragma once
// How a timed message's dialog grows to show its texts whole: wider for the widest line of
// the title, the comment and the bottom line, up to 60 % of the work area, then wrapped; taller
// for the wrapped comment, up to 80 %. Past those the title and the comment's last line that
// fits end in "…". Never smaller than the dialog's stored size.

#include <functional>
#include <string>

#include "ui/gdi.h"

namespace timedmsg {

class Tmsgbox;

// Grows the configured dialog within `workArea` (logical pixels: its width and height count).
void FitDialogToMessage(Tmsgbox& dialog, ui::TRect workArea);

// The longest start of text (whole characters, trailing spaces dropped) that, with "…" after
// it, passes `fits`; the text itself when it passes as it is.
std::string Ellipsized(const std::string& text,
                       const std::function<bool(const std::string&)>& fits);

}  // namespace timedmsg
