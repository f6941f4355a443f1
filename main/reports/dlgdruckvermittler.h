#pragma once
// DLGDRUCKVERMITTLER: the broker window's print choice "Druckauswahl Vermittler": record
// sheets of the shown broker or of all brokers, the notes, and the broker list with its column
// set 1 to 4. Each of its three buttons builds the five-element choice (CHOICE) and ends with
// 1, 2 or 0; the close box or Escape ends with 0 without a choice.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace reports {

class DLGDRUCKVERMITTLER_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKVERMITTLER_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDRUCKVERMITTLER : public DLGDRUCKVERMITTLER_VO {
    TARVIK_COMMANDS
public:
    DLGDRUCKVERMITTLER(gui::Window* owner, int count);

    void PSHDRUCKEN();
    void PSHPREVIEW();
    void PSHABBRUCH();
    void PSHSPALTENWAHL();
    void BUILDARRAY();
    void WELCHESPALTE();

    const rt::Value& CHOICE() const { return choice_; }

private:
    int columnSet_ = 0;
    rt::Value choice_;
};

}  // namespace reports
