/*
 * Both results are fresh copies; the display options take their hints from DialogDress, so a
 * change to the dialog's dress reaches them as well.
 */
#include "timedmsg/programsettings.h"

namespace timedmsg {

platform::WindowHints DialogDress() {
  platform::WindowHints hints;
  hints.dialog = true;
  hints.fixedSize = true;
  hints.noCaptionButtons = true;
  hints.stayOnTop = true;
  hints.centered = true;
  return hints;
}

platform::X11DisplayOptions DisplayOptions() {
  platform::X11DisplayOptions options;
  options.scaleVariable = kScaleVariable;
  options.usualCentredWindow = DialogDress();
  return options;
}

}  // namespace timedmsg
