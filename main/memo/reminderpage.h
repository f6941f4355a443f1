#pragma once
// The reminder pages of the memo window: one page class driven by a table per page
// (PageSpec). Every page lists the rows of its reminder kind from Memo.dbf in a grid, narrows
// them by its filter lists (insurer, broker or account manager, line, function), by day
// buttons or contract-state boxes, sorts by a clicked caption, prints through the memo
// window and opens the customer, insurer or broker behind a row.
//
// Life of a page:
//   1. made with the memo window, filled at once (first pass: every row of the kind is taken
//      and the filter lists are gathered; they stay for the page's life);
//   2. every change of a filter, day button or state box fills again: the kind's rows are read
//      from Memo.dbf anew (so a new generation shows at the next fill) and the list returns to
//      the page's initial sort;
//   3. a caption click sorts ascending by the column, when the column is sortable.
// Memo.dbf is opened for each fill only and closed again, so that a new generation can replace
// the table while the memo window is open.
//
// Every listed line keeps the record number of its Memo.dbf row and, on the resubmission and
// to-do pages, of its calendar row: a done mark goes to exactly that row, whatever other rows
// carry the same text.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tabtab.h"
#include "main/memo/dlgdruckmemotermine.h"
#include "main/memo/reminderform.h"
#include "platform/grid/browser.h"
#include "platform/runtime/date.h"

class TABMEMO;

namespace grid {
class ArrayServer;
}  // namespace grid

namespace dbf {
class DbServer;
}  // namespace dbf

namespace memo {

// One field of the list (SPALTENSTRUKTUR) and the Memo.dbf field it is read from; a source
// of nullptr marks a value the page computes (the age and firm of a birthday).
struct ListField {
    const char* name;
    char type;
    int length;
    int decimals;
    const char* source;
};

enum class Footer { None, Premium, Arrears };

// One grid column: the list field, caption (CR LF breaks it), width in pixels, alignment
// codes (1 left, 2 right, 3 centred), footer, and the sort key (nullptr: not sortable).
struct GridColumn {
    const char* field;
    const char* caption;
    int width;
    int captionAlign;
    int cellAlign;
    Footer footer;
    const char* sortKey;
};

// What sets a page apart from the frame.
enum class Layout {
    Standard,   // insurer, broker and line lists
    States,     // the standard lists and a row of contract-state boxes
    Calendar,   // day buttons (pressed-state toggles), no lists
    Cover,      // day push buttons beside the three lists
    Birthdays,  // day toggles, account manager and function lists
    Single,     // one broker list
};

enum class Jump {
    Contract,       // customer window on its contract list page
    CustomerFirst,  // customer window on its first page
    KindLetter,     // customer, insurer or broker named by the row's text
    Person,         // broker window for an account manager, else the customer window
};

struct PageSpec {
    const char* pageClass;  // "TABMEMOSTORNO"
    const char* resource;   // "tabMemoStorno_vo"
    int kind;
    const char* word;          // "STORNO": fill STORNOAUFNEHMEN, display STORNOANZEIGEN
    const char* grid;          // "BBSTORNO"
    const char* printButton;   // "PSHMEMOSTORNODRUCKEN"
    const char* printCommand;  // "MEMOSTORNODRUCKEN"
    const char* title;         // fixed title; pages with day buttons compose theirs
    Layout layout;
    Jump jump;
    std::span<const ListField> fields;
    std::span<const GridColumn> columns;
    int freeze;
    const char* initialSort;
    const char* brokerField;  // Memo.dbf field behind CMBVERMITTLER ("" none)
    // Day pages: the word of the day buttons (CHKTERMINHEUTE, PSHABLDECKHEUTE ...), the
    // prefix of the count keys ("Termine"), the title texts and the row text of a jump.
    const char* dayWord = "";
    const char* countPrefix = "";
    const char* titleToday = "";  // "Memo - Termine vom "
    const char* titleRange = "";  // "Memo - Termine vom "
    const char* titleShow = "";   // "Memo - Termine vom  "
    const char* textField = "";   // Termin / WV / ToDo
    int jumpPage = 1;             // page code of the customer window (8 contracts, 1 first)
    const char* dialogKind = "";  // MEMOTERMINE / MEMOWV / MEMOTODO
    const char* doneTable = "";   // Datwv.dbf / Datodo.dbf: done marks go there
};

const std::vector<const PageSpec*>& pageSpecs();
const PageSpec* pageSpec(std::string_view pageClass);

// The layout class of every page: its form, made from the page's table.
class ReminderPageLayout : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    ReminderPageLayout(gui::Window* owner, const PageSpec& spec);
    const PageSpec& spec() const { return spec_; }

protected:
    const PageSpec& spec_;

private:
    detail::FormRows form_;
};

class ReminderPage : public ReminderPageLayout, public grid::BrowserOwner, public PrintChoiceOwner {
    TARVIK_COMMANDS
public:
    ReminderPage(gui::Window* owner, const PageSpec& spec);
    ~ReminderPage() override;

    // --- the frame -----------------------------------------------------------------------------
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    // The fill (STORNOAUFNEHMEN ...): reads the kind's rows, then displays.
    void AUFNEHMEN();
    // The display (STORNOANZEIGEN ...): a new list server and new columns, initial sort.
    void ANZEIGEN();
    void SORTIERUNG(std::string_view key);
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void CAPTIONCLICK(const grid::BrowserEvent& event) override;
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    // The print button (PSHMEMOSTORNODRUCKEN ...).
    void DRUCKEN();
    // The day selections: HEUTE, MORGEN, UEBERMORGEN, BIS.
    void TAGESAUSWAHL(std::string_view choice);
    // The print dialog's hand-over (pages 1 to 3).
    void takePrintChoice(const std::vector<bool>& choice) override { choice_ = choice; }
    const std::vector<bool>& ADRUCKAUSWAHL() const { return choice_; }
    // Resubmission and to-do pages: marks the current line's calendar entry done.
    void PSHERLEDIGT();
    void DESTRUCT();

    // --- what the page shows -------------------------------------------------------------------
    grid::Browser* browser() const;
    grid::ArrayServer* ARRAYSERVER() const { return list_.get(); }
    double BEITRAGSUMME() const { return premium_; }
    double RUECKSTANDSUMME() const { return arrears_; }
    rt::Date DATUMBIS() const { return until_; }
    // "" (not chosen yet on the cover-note page), "HEUTE", "MORGEN", "UEBERMORGEN", "BIS".
    const std::string& TAGESWAHL() const { return dayChoice_; }
    long shownCount() const { return shown_; }
    long totalCount() const { return total_; }
    // The record numbers of the current line: Memo.dbf and, on pages 2 and 3, the calendar
    // table (0 for none).
    std::uint32_t memoRecord() const;
    std::uint32_t sourceRecord() const;
    // The contract-state flags in the order the print command takes them: Alle, Eigen, Fremd,
    // ruht-Anwartschaft, ruht-beitragsfrei, Stornogefahr.
    std::vector<bool> stateFlags() const;

private:
    struct Line {
        std::uint32_t memo = 0;
        std::uint32_t source = 0;
    };
    bool takes(dbf::DbServer& memo);
    std::vector<rt::Value> rowOf(dbf::DbServer& memo);
    void gatherLists(dbf::DbServer& memo);
    void fillLists();
    void setCounts();
    void dayButtonClicked(const std::string& name, bool pressed);
    void stateBoxClicked(const std::string& name, bool checked);
    void jumpByText();
    void jumpToPerson();
    void openMain(std::string_view command, int page);
    std::string item(std::string_view combo) const;
    std::string dayButton(std::string_view choice) const;
    std::string composedTitle(bool onShow) const;
    void keepLine(std::uint32_t memoRecord, std::uint32_t sourceRecord);

    std::unique_ptr<grid::ArrayServer> list_;
    std::vector<std::vector<rt::Value>> rows_;
    std::vector<Line> lines_;
    bool firstPass_ = true;
    std::vector<std::vector<std::string>> lists_;  // per combo, "<Alle>" and the values
    double premium_ = 0;
    double arrears_ = 0;
    long shown_ = 0;
    long total_ = 0;
    rt::Date until_;
    std::string dayChoice_;
    std::string birthdayFilter_;  // month-days of the chosen days, "" for none
    std::vector<bool> choice_;
    bool all_ = true;
    std::vector<bool> states_;  // Eigen, Fremd, Stornogefahr, ruht-A, ruht-b
    std::array<long, 4> counts_{};
};

// Registers the fourteen page classes with the tab control's page registry.
void registerReminderPages();

}  // namespace memo
