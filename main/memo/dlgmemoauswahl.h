#pragma once
// DLGMEMOAUSWAHL: "Memo-Auswahl", the choice of the reminder kinds (memo areas) that are built
// and shown. One grid row per kind with a check box; the choice is kept in the dialog until
// "&Übernehmen" writes all fourteen keys Top01 ... Top14 of MemoAus.ini [Katalog] (program
// folder) as "JA" or "NEIN". "&Abbrechen" or the close box write nothing. Saving neither
// rebuilds the reminders nor changes an open memo window: the choice counts from the next
// generation and the next overview on.
//
// A value is read as chosen when, trimmed and in capitals, it is "JA"; a missing file or key
// is not chosen.

#include <array>
#include <memory>
#include <string_view>

#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace grid {
class ArrayServer;
}

// The layout: form "dlgMemoAuswahl_vo", 369 x 261 dialog units, caption "Memo-Auswahl".
class DLGMEMOAUSWAHL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGMEMOAUSWAHL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGMEMOAUSWAHL : public DLGMEMOAUSWAHL_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // owner: the memo window or the memo page of the settings window.
    explicit DLGMEMOAUSWAHL(gui::Window* owner);
    ~DLGMEMOAUSWAHL() override;

    // Reads the fourteen keys into the catalogue, then shows it.
    void KATALOGANLEGEN();
    void KATALOGANZEIGEN();
    // "ALL" chooses every kind, "NO" none, anything else turns the current row over; the first
    // row is current afterwards.
    void AUSWAHLSETZEN(std::string_view mode);

    void PSHMARK();
    void PSHMARKALL();
    void PSHDEMARKALL();
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    // Writes the fourteen keys, then ends the dialog (result 1).
    void PSHOK();
    // Ends the dialog (result 0), writing nothing.
    void PSHABBRUCH();
    void DESTRUCT();

    // The choice as the dialog holds it now, index 1 to 14.
    std::array<bool, 15> chosen() const;
    grid::Browser* BBMEMOAUSWAHL() const;

private:
    std::unique_ptr<grid::ArrayServer> catalogue_;
};
