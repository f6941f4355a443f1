#pragma once
// The main program's shell reaches later subsystems through the framework's registry of
// windows, dialogs and routines by name; the names stay available in the shell's namespace.

#include "framework/serviceregistry.h"

namespace shell {

using fw::Arguments;
using fw::DialogRunner;
using fw::Routine;
using fw::WindowFactory;

using fw::clearServiceRegistry;
using fw::createWindow;
using fw::hasDialog;
using fw::hasRoutine;
using fw::hasWindowClass;
using fw::registerDialog;
using fw::registeredWindowClasses;
using fw::registerRoutine;
using fw::registerWindowClass;
using fw::runDialog;
using fw::runRoutine;

}  // namespace shell
