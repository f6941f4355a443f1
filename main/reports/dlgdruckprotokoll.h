#pragma once
// DLGDRUCKPROTOKOLL: the protocol page's print choice "Druckauswahl Protokoll und
// Maklerauftrag": the covering letter, the protocol with its cover sheet, six kinds of broker
// mandate and whether the mandate carries the receipt. Each of its three buttons builds the
// nine-element choice (CHOICE) and ends with 1, 2 or 0; the close box or Escape ends with 0
// without a choice.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace reports {

class DLGDRUCKPROTOKOLL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKPROTOKOLL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDRUCKPROTOKOLL : public DLGDRUCKPROTOKOLL_VO {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKPROTOKOLL(gui::Window* owner);

    void PSHDRUCKEN();
    void PSHPREVIEW();
    void PSHABBRUCH();
    void BUILDARRAY();

    const rt::Value& CHOICE() const { return choice_; }

private:
    rt::Value choice_;
};

}  // namespace reports
