#pragma once
// Kept for programs written before the drawing units had a library of their own.
#include "graphics/color.h"
