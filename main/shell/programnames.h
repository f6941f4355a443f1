#pragma once
// Where the programs of the system lie; the framework keeps it, both programs use it.

#include "framework/programnames.h"

namespace shell {

using fw::executableFolder;
using fw::executablePath;
using fw::setExecutableFolder;

}  // namespace shell
