#pragma once
// DLGINFOVSTEUER: "Info zur Versicherungssteuer", the rates of the insurance tax by kind of
// cover, opened by the premium dialog's "?" button.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace contracts {

// The layout: form "dlgInfoVSteuer_vo".
class DLGINFOVSTEUER_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGINFOVSTEUER_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGINFOVSTEUER : public DLGINFOVSTEUER_VO {
    TARVIK_COMMANDS
public:
    explicit DLGINFOVSTEUER(gui::Window* owner);
    void PSHOK();
};

}  // namespace contracts
