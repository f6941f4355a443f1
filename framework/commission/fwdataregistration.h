#pragma once
// The commission build's list view, tree view and tab control as form classes: a form row that
// names "LIVSTANDARD", "TRVSTANDARD" or "TABSTANDARD" makes the commission build's control.
// The commission program calls this once at start-up; calling it again does no harm.

namespace fwc {

void registerDataControlClasses();

}  // namespace fwc
