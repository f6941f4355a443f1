#pragma once
// DLGDRUCKAUSWAHL1: the customer print choice "Druckauswahl Interessenten und Kunden" of the
// customer window: record sheets (current address, all selected addresses, notes), the
// customer list with its column set 1 to 4, and the change notices to the insurers. Each of
// "&Drucken", "&Vorschau" and "&Abbruch" builds the 12-element choice (CHOICE) and ends the
// dialog with 1, 2 or 0; the close box or Escape ends it with 0 without a choice.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace reports {

class DLGDRUCKAUSWAHL1_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKAUSWAHL1_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDRUCKAUSWAHL1 : public DLGDRUCKAUSWAHL1_VO {
    TARVIK_COMMANDS
public:
    // count: the number of addresses in the window's current selection.
    DLGDRUCKAUSWAHL1(gui::Window* owner, int count);

    void PSHDRUCKEN();
    void PSHPREVIEW();
    void PSHABBRUCH();
    void PSHSPALTENWAHL();
    void BUILDARRAY();
    // The list button pressed, 1 to 4; with none pressed the one found last.
    int WELCHESPALTE();
    void BUTTONCLICK(const gui::ControlEvent& event) override;

    const rt::Value& CHOICE() const { return choice_; }

private:
    rt::Value choice_;
    int list_ = 1;
};

}  // namespace reports
