#pragma once
// DTAMEMO: the memo window "Memo - Übersicht". A tab control holds the overview page TABMEMO
// and, once their classes are registered, the fourteen reminder pages (TABMEMOTERMINE ...
// TABMEMOABLKUEND), all made while the window opens, behind the wait box DLGLADEZEIT. Below the
// tabs it shows when the reminder data were generated and whether they are fresh: the engine
// writes Memo.ini [Daten] Aktuell = "Ja", and the first memo window after it shows "aktuell"
// and sets "Nein", so every later window shows "nicht aktuell !". Above the tabs a title bar
// carries the heading of the page shown last (REFRESHUEBERSCHRIFT). While no kind is switched
// on or no horizon is set, a line below the tabs names the setting to make
// (memo::missingSettingHint), so that a window counting nothing says why.
//
// The window never generates reminders itself: the overview's calendar button closes it and
// asks the main window for the calendar settings, whose "&Übernehmen" rebuilds the data and
// opens a new window. "&Darstellung" opens the choice of the reminder kinds (DLGMEMOAUSWAHL),
// which takes effect with the next generation and the next window.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

#include "framework/dtawindow.h"
#include "main/memo/tabmemo.h"
#include "platform/gui/form.h"

namespace grid {
class ArrayServer;
}  // namespace grid

namespace fw {
class DLGLADEZEIT;
class TABSTANDARD;
}  // namespace fw

namespace memo {

// The reminder pages in tab order: the page class (the tab's symbol) and the tab's caption.
struct ReminderTab {
    const char* pageClass;
    const char* caption;
};
const std::array<ReminderTab, 14>& reminderTabs();

}  // namespace memo

// The layout: form "dtaMemo_vo", 498 x 275 dialog units, caption "Memoübersicht".
class DTAMEMO_VO : public fw::DTAWINDOW {
    TARVIK_COMMANDS
public:
    DTAMEMO_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class DTAMEMO : public DTAMEMO_VO, public memo::MemoTitleOwner {
    TARVIK_COMMANDS
public:
    // owner: the main window. Builds every page and reads the stand of the data.
    explicit DTAMEMO(gui::Window* owner);
    ~DTAMEMO() override;

    fw::TABSTANDARD& TABCONTROL() const;
    // The overview page; nullptr after DESTRUCT.
    TABMEMO* overview() const { return overview_; }

    // Shows the window, then closes the wait box.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    void FENSTERSCHLIESSEN();
    // "&Schliessen".
    void PSHOK();
    // "&Darstellung": the choice of the reminder kinds.
    void PSHDARSTELLUNG();
    // The stand date and time of Memo.ini [Daten] and one of "aktuell" / "nicht aktuell !".
    void TAGZEITANZEIGE();
    // Lets go of the pages.
    void DESTRUCT();
    // The title bar shows the title without leading and trailing blanks.
    void REFRESHUEBERSCHRIFT(std::string_view title) override;

    // --- the print commands of the reminder pages (memoprint.cpp) --------------------------------
    // Up to six calendar reports, one per chosen entry (today's appointments, resubmissions,
    // to-dos; the lists of each up to the horizon), in mode result (1 print, 2 preview). A
    // choice that is not six entries long (the dialog was closed by its frame) or another
    // result prints nothing.
    void MEMOTERMINEDRUCKEN(const std::vector<bool>& choice, int result, grid::ArrayServer& list,
                            rt::Date until, std::string_view dayChoice);
    // A list page's command (MEMOSTORNODRUCKEN ...): its report in preview over the page's
    // rows and filter texts (further, in the order the page hands them over).
    void printList(std::string_view command, grid::ArrayServer& list,
                   const std::vector<rt::Value>& further);

    // The wait box while the window is built (nullptr once shown).
    fw::DLGLADEZEIT* waitBox() const { return wait_.get(); }

private:
    TABMEMO* overview_ = nullptr;
    std::unique_ptr<fw::DLGLADEZEIT> wait_;
};
