#pragma once
// FieldOwner: what the framework's edit controls ask of the window that holds them, beyond the
// window layer's gui::Window. The framework's data-window base implements it; an edit whose
// owner does not leaves these settings alone.
//
// - VALID: whether the window's fields are valid. An edit with an exit check sets it false
//   while the check fails (the window then greys its close command) and true once it passes.
// - FIELDKEYS: the window's keyboard navigation between its fields (Return moves to the next
//   field). A multi-line edit switches it off while it has the focus, so that Return starts a
//   new line there.

namespace fw {

class FieldOwner {
public:
    virtual ~FieldOwner() = default;

    virtual bool VALID() const = 0;
    virtual void VALID(bool valid) = 0;

    virtual bool FIELDKEYS() const = 0;
    virtual void FIELDKEYS(bool on) = 0;
};

}  // namespace fw
