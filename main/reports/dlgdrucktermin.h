#pragma once
// DLGDRUCKTERMIN: the calendar's print choice "Druckauswahl Termine/Wiedervorlagen/Todos": a
// range of days, preset by "heute", "heute und morgen", "die nächsten 10 Tage" or "die
// nächsten 30 Tage", or typed. "&Drucken" and "&Vorschau" accept only a complete range whose
// end is not before its start: otherwise a message says what is wrong and the dialog stays
// open. "&Abbruch", the close box and Escape end with 0 and empty dates.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/date.h"

namespace reports {

class DLGDRUCKTERMIN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKTERMIN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDRUCKTERMIN : public DLGDRUCKTERMIN_VO {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKTERMIN(gui::Window* owner);

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    // Checks the typed range and takes it; false (after a message) when it cannot be printed.
    bool PSHDATUM();
    void PSHDRUCKEN();
    void PSHPREVIEW();
    void PSHABBRUCH();

    // The range taken; both empty until a range was accepted (and after a cancel).
    rt::Date DDRUCKTERMIN1() const { return from_; }
    rt::Date DDRUCKTERMIN2() const { return to_; }

private:
    rt::Date from_;
    rt::Date to_;
};

}  // namespace reports
