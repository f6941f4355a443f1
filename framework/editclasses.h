#pragma once
// Makes the framework's edit classes available to forms: a form row that names one of them
// (className "PEDATESLE", "SLENUMERIC", "SLESELECTION0", "SLESTANDARD", "SLEDATUM",
// "MLEFIELDKEYS") gets a control of that class. Call once at start-up, before the first form
// is built; calling it again does no harm.

namespace fw {

void registerEditClasses();

}  // namespace fw
