#pragma once
// The control classes: TControl, TWinControl, TGraphicControl, TCustomControl and the
// label base TCustomLabel.

#include "ui/control.h"
#include "ui/customlabel.h"
#include "ui/wincontrol.h"
