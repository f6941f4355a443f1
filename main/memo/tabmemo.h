#pragma once
// TABMEMO: the overview page "   Memo   " of the memo window — one row per reminder kind with
// its title, a check icon telling whether the kind is switched on (MemoAus.ini), and its counts
// from Memo.ini [Daten]: today, tomorrow, the day after tomorrow and up to the horizon for the
// five dated kinds, one total for the others. A kind switched off shows "---".
//
// Creating a page reads everything once and sets the program-wide horizon MEMOBISDATUM; the
// page does not follow later changes of the files. Pages and dialogs that need the counts make
// a page of their own, never shown, and read its count accesses. The INI files are always those
// of the program folder.

#include <array>
#include <string_view>

#include "framework/tabtab.h"
#include "main/memo/memocounts.h"
#include "platform/gui/form.h"
#include "platform/runtime/date.h"

// The horizon of the reminders: set by every overview page when it is made, read by the pages
// and reports that list up to it.
extern rt::Date MEMOBISDATUM;

namespace memo {

// What the overview asks of the window that shows it: the heading over the pages.
class MemoTitleOwner {
public:
    virtual ~MemoTitleOwner() = default;
    virtual void REFRESHUEBERSCHRIFT(std::string_view title) = 0;
};

}  // namespace memo

// The layout: form "tabMemo_vo", 482 x 201 dialog units.
class TABMEMO_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABMEMO_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class TABMEMO : public TABMEMO_VO {
    TARVIK_COMMANDS
public:
    TABMEMO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    // Shows the page, then gives the owner its heading "Memo - Gesamtübersicht".
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    // Closes the memo window (its FENSTERSCHLIESSEN), then asks the main window for the
    // calendar settings (DATEIMEMOKALENDER), whose "&Übernehmen" brings up a new memo window.
    void PSHKALENDER();

    // The horizon from Memo.ini [Kalender] into TXTDATUMBIS and MEMOBISDATUM.
    void EINSTELLUNGDATUMLESEN();
    // Today, tomorrow and the day after into the headers; weekend days in red.
    void DATUMANZEIGEN();
    // The 29 counts read and shown ("---" for a kind switched off).
    void MEMOREFRESH();

    bool kindOn(int kind) const { return kind >= 1 && kind <= 14 && on_[kind]; }
    // The count of a key of Memo.ini [Daten] as read at creation, switched on or not.
    long count(std::string_view key) const;

    long DWANZAHLTERMINEHEUTE() const { return count("TermineHeute"); }
    long DWANZAHLTERMINEMORGEN() const { return count("TermineMorgen"); }
    long DWANZAHLTERMINEUEBERMORGEN() const { return count("TermineUeberMorgen"); }
    long DWANZAHLTERMINEBIS() const { return count("TermineBis"); }
    long DWANZAHLWVHEUTE() const { return count("WVHeute"); }
    long DWANZAHLWVMORGEN() const { return count("WVMorgen"); }
    long DWANZAHLWVUEBERMORGEN() const { return count("WVUeberMorgen"); }
    long DWANZAHLWVBIS() const { return count("WVBis"); }
    long DWANZAHLTODOHEUTE() const { return count("ToDoHeute"); }
    long DWANZAHLTODOMORGEN() const { return count("ToDoMorgen"); }
    long DWANZAHLTODOUEBERMORGEN() const { return count("ToDoUeberMorgen"); }
    long DWANZAHLTODOBIS() const { return count("ToDoBis"); }
    long DWANZAHLABLDECKHEUTE() const { return count("AblDeckHeute"); }
    long DWANZAHLABLDECKMORGEN() const { return count("AblDeckMorgen"); }
    long DWANZAHLABLDECKUEBERMORGEN() const { return count("AblDeckUeberMorgen"); }
    long DWANZAHLABLDECKBIS() const { return count("AblDeckBis"); }
    long DWANZAHLGEBHEUTE() const { return count("GebHeute"); }
    long DWANZAHLGEBMORGEN() const { return count("GebMorgen"); }
    long DWANZAHLGEBUEBERMORGEN() const { return count("GebUeberMorgen"); }
    long DWANZAHLGEBBIS() const { return count("GebBis"); }
    long DWANZAHLKUENDIGUNGEN() const { return count("Kuendigungen"); }
    long DWANZAHLSTORNO() const { return count("Storno"); }
    long DWANZAHLLFDANTRAG() const { return count("LfdAntrag"); }
    long DWANZAHLLFDDECK() const { return count("LfdDeck"); }
    long DWANZAHLMAKLER() const { return count("FehlMakler"); }
    long DWANZAHLPROT() const { return count("FehlProt"); }
    long DWANZAHLSCHADEN() const { return count("Schaden"); }
    long DWANZAHLPRAEMIE() const { return count("Praemie"); }
    long DWANZAHLABLKUEND() const { return count("AblKuend"); }

private:
    std::array<bool, 15> on_{};
    std::array<long, memo::kCountKeys> counts_{};
};
