#pragma once
// The program-wide value stores live in the framework; both programs use them.
#include "framework/globalstore.h"
