#pragma once
// The line pages the contract dialog makes by class name (DLGHAUSRAT, DLGKFZ, DLGLEBEN ...),
// registered with the contract dialog's line-page registry. The program's main calls it after
// the contract classes; calling it again does no harm.

namespace lines {

void registerLineClasses();

}  // namespace lines
