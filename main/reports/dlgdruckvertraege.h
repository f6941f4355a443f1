#pragma once
// DLGDRUCKVERTRAEGE: the print choice "Druckauswahl Verträge" of the contract list page. It
// prints nothing itself: each of its three buttons builds the 18-element choice (CHOICE) and
// ends the dialog with 1 (print), 2 (preview) or 0 (cancel); closing it by the close box or
// Escape ends it with 0 and builds no choice. The page reads the result and the choice.

#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace reports {

class DLGDRUCKVERTRAEGE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKVERTRAEGE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDRUCKVERTRAEGE : public DLGDRUCKVERTRAEGE_VO {
    TARVIK_COMMANDS
public:
    // selected: the contracts marked in the owner's list; kind: ADRESS, GESELL, VERMITT or
    // SCHADEN.
    DLGDRUCKVERTRAEGE(gui::Window* owner, int selected, std::string kind);

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void PSHDRUCKEN();
    void PSHPREVIEW();
    void PSHABBRUCH();
    void PSHSPALTENWAHL();
    void BUILDARRAY();
    void WELCHESPALTE();

    // The choice of the last button, nil until one was pressed.
    const rt::Value& CHOICE() const { return choice_; }
    int columnSet() const { return columnSet_; }

private:
    std::string kind_;
    int columnSet_ = 0;
    rt::Value choice_;
};

}  // namespace reports
