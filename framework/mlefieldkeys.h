#pragma once
// MLEFIELDKEYS: a multi-line edit that switches its owner's key navigation between fields
// (FieldOwner::FIELDKEYS) off while it has the focus, so that Return starts a new line there,
// and on again when it loses the focus.
//
// It decides once, at its first focus, whether it manages the setting: only when the owner's
// FIELDKEYS is on at that moment. A field whose owner had it off then (or whose owner has no
// such setting) never touches it.

#include <string_view>

#include "platform/gui/multilineedit.h"

namespace fw {

class MLEFIELDKEYS : public gui::MultiLineEdit {
public:
    MLEFIELDKEYS(gui::Window& owner, int id, std::string_view name = {});

    void FOCUSCHANGE(const gui::FocusChangeEvent& event) override;

private:
    bool switching_ = false;
    bool firstFocus_ = true;
};

}  // namespace fw
