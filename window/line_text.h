// The window's name for the line cleaning, which lives in linetext/ so that
// code without widgets can share it.
#pragma once

#include "typeable_text.h"
