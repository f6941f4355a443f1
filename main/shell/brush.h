#pragma once
// The graphics objects of the value store live in the framework; both programs use them.
#include "framework/brush.h"
