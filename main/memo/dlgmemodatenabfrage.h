#pragma once
// DLGMEMODATENABFRAGE: "Memo - Datenauswahl". The main window asks it when the stored reminder
// data were built today: show them as they are (the default) or build them anew first, which
// can take a while. "&Übernehmen" ends the dialog with 2, has the owner (the main window)
// rebuild the data (DATEIMEMONEU) when the second choice is pressed, and then show the memo
// window (DATEIMEMO2). "&Abbrechen" (result 1) and the close box do nothing.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

// The layout: form "dlgMemoDatenAbfrage_vo", 264 x 85 dialog units.
class DLGMEMODATENABFRAGE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGMEMODATENABFRAGE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGMEMODATENABFRAGE : public DLGMEMODATENABFRAGE_VO {
    TARVIK_COMMANDS
public:
    // The first choice names the stand of Memo.ini [Daten] (program folder).
    DLGMEMODATENABFRAGE(gui::Window* owner, int extra = 0);

    void PSHOK();
    void PSHABBRUCH();
};
