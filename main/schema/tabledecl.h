#pragma once
// The data model of the main program. Its declarations live in the class library
// (framework/maintables.h), where the commission program's start reads them too when it
// finishes a restore of the main program that was killed; the main program's folders include
// them from here.

#include "framework/maintables.h"
