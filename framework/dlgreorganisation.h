#pragma once
// DLGREORGANISATION: the choice of the reorganisation mode, shown modally by either program's
// reorganisation command before it runs DATEIEN:ANLEGEN.
//
//   schema::DLGREORGANISATION dialog(mainWindow);
//   dialog.show();
//   if (dialog.result() == 1) run(dialog.CART());
//
// It opens with "Indizierung der Datentabellen (empfohlen)" chosen. OK stores "Index" for that
// choice and "Voll" for "Anlegen und Indizierung der Datentabellen" and ends with result 1;
// "Abbrechen" ends with 2, the close box with 0; CART stays empty unless OK was pressed.

#include <string>

#include "platform/gui/dialogwindow.h"

namespace gui {
class RadioButton;
class RadioButtonGroup;
}  // namespace gui

namespace schema {

// The layout: form "dlgReorganisation_vo", 220 x 89 dialog units, with the picture "bmpReorga".
class DLGREORGANISATION_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGREORGANISATION_VO(gui::Window* owner);

protected:
    gui::RadioButtonGroup* rdbArt_;  // 103 RDBART
    gui::RadioButton* rdbIndex_;     // 104 RDBINDEX
    gui::RadioButton* rdbVoll_;      // 105 RDBVOLL
};

class DLGREORGANISATION : public DLGREORGANISATION_VO {
    TARVIK_COMMANDS
public:
    explicit DLGREORGANISATION(gui::Window* owner);

    void PSHOK();
    void PSHABBRECHEN();
    // The chosen mode: "Index", "Voll", or empty while OK was not pressed.
    const std::string& CART() const { return mode_; }

private:
    std::string mode_;
};

}  // namespace schema
