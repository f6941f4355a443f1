#pragma once
// DLGMEMOKALENDER: "Memo - Kalendereinstellungen", the horizon of the reminders and the notice
// lead of the cancellation reminders, kept in Memo.ini (program folder):
//
//   [Kalender] Standard, Datum, PersAuswahl  "Ja" / "Nein": the horizon is the end of the
//                                            month, the date DatumBis, or today + Auswahl days
//              DatumBis                      dd.mm.yyyy ("  .  ." when the field is empty)
//              Auswahl                       the day count as typed ("" for the blank entry)
//   [Vertrag]  Kuendigung                    "1 Tag" ... "8 Wochen" ("" for the blank entry)
//
// Modes of the horizon boxes: standard (CHKSTANDARD), until a date (CHKPERS +
// CHKZEITRAUMPERSBIS), the next days (CHKPERS + CHKZEITRAUMPERSAUSWAHL), and, only when the file
// has no flag at "Ja", an open personal setting in which the user picks one of the two. The box
// in force of a pair is checked and enabled, its partner unchecked and disabled; unchecking the
// box in force switches to the other. Leaving the date mode empties the date, leaving the days
// mode blanks the count.
//
// "&Übernehmen" writes all six keys, ends the dialog with 2 and asks the owner (the main
// window) to rebuild the reminders (DATEIMEMONEU) and show the memo window (DATEIMEMO2). In
// the date mode a date is required first: without one the dialog says so and stays open.
// "&Abbrechen" (result 1) and the close box write nothing.

#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

// The layout: form "dlgMemoKalender_vo", 264 x 151 dialog units.
class DLGMEMOKALENDER_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGMEMOKALENDER_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGMEMOKALENDER : public DLGMEMOKALENDER_VO {
    TARVIK_COMMANDS
public:
    DLGMEMOKALENDER(gui::Window* owner, int extra = 0);

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    // Writes the six keys.
    void PSHSPEICHERN();
    void PSHOK();
    void PSHABBRUCH();

    // The flags as the dialog holds them.
    const std::string& standard() const { return standard_; }
    const std::string& datum() const { return datum_; }
    const std::string& persAuswahl() const { return persAuswahl_; }

private:
    void emptyDate();

    std::string standard_;
    std::string datum_;
    std::string datumBis_;
    std::string persAuswahl_;
    std::string auswahl_;
    std::string kuendigung_;
};

// The message when the date mode has no valid date.
inline constexpr const char* kMissingDateText =
    "Bitte geben Sie ein gültiges Datum für \"Zeitraum bis einschließlich\" ein.";
