#pragma once
// Forms and the application object.

#include "ui/application.h"
#include "ui/form.h"
