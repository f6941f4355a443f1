#pragma once
// SLESTANDARD of the commission program: the framework's single-line edit (see
// framework/slestandard.h for its keys, checks, context menu and binding) with its look taken
// from the commission program's value store.
//
// - EDITFONT (a FONT) is the edit's font from its construction on; an edit made while the
//   entry is missing keeps the form's font.
// - BRUSHFOCUS (a BRUSH or COLOR) is its background while it has the focus and is writable,
//   BRUSHNOTFOCUS otherwise and whenever its read-only state is set. The entries are read at
//   each change, so a replaced entry (the start-up's edit colour) shows at the next one.
//
// The exit check (VALIDBLOCK) sets the owner's VALID through fw::FieldOwner, which the data
// windows and the program's own dialogs offer, and makes the edit the owner's current control;
// an owner without VALID only gets the current control.
//
// Forms: registerCtlClasses() (fwctlregistration.h) makes a form row of the class
// "SLESTANDARD" build this class in the commission program.

#include <string_view>

#include "framework/slestandard.h"

namespace fwc {

class SLESTANDARD : public fw::SLESTANDARD {
public:
    SLESTANDARD(gui::Window& owner, int id, std::string_view name = {});

protected:
    fw::EditLook look() const override;
};

}  // namespace fwc
