#pragma once
// TABADRESS1: the address page, the first tab of the customer window, through which a customer
// or prospect record is edited.
//
// Record lock on display. Every display of a record begins by locking it, so the record in
// front stays locked while it is shown; the lock passes on with the next display and ends with
// OK or the window's table.
//
//   display(record)
//     lock granted ──▶ shown editable, published in the value store
//     lock refused ──▶ that record shown whole and read-only on every page bound to the table,
//                      the window's caption naming the other user's lock; published in the
//                      value store all the same (a letter, a document, an appointment goes to
//                      the customer shown), nothing written. The page tries the lock again every
//                      few seconds while the record stays in front, also while another page is
//                      in front; once granted, every page of the window is given back for
//                      editing and shows the record read again.
//
// Change date. Any change of a field through the server sets the modified flag; leaving the
// record (notification 2) and OK write today's date into DATUM2 when the flag is set.
// Automatic changes of the page itself (an appointment in the past dropped) do not count.

#include <memory>
#include <optional>
#include <string>

#include "framework/tablefolders.h"
#include "framework/tabtab.h"
#include "main/customers/dlgverknuepfung.h"
#include "main/customers/customerpages.h"
#include "main/customers/hoverlinks.h"
#include "main/customers/newaddressnumber.h"
#include "main/customers/professioncodes.h"
#include "platform/gui/form.h"

class QTimer;

namespace dbf {
class DbServer;
}

class SUBADRESSE2;
class SUBKOMMUNIKATION;
class SUBINFO;
class SUBVERGLEICH;

class TABADRESS1_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABADRESS1_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~TABADRESS1_VO() override;
    static const gui::FormSpec& form();

    SUBADRESSE2* subAdresse2() const { return subAdresse2_; }
    SUBKOMMUNIKATION* subKommunikation() const { return subKommunikation_; }
    SUBINFO* subInfo() const { return subInfo_; }
    SUBVERGLEICH* subVergleich() const { return subVergleich_; }

private:
    SUBADRESSE2* subAdresse2_ = nullptr;
    SUBKOMMUNIKATION* subKommunikation_ = nullptr;
    SUBINFO* subInfo_ = nullptr;
    SUBVERGLEICH* subVergleich_ = nullptr;
};

class TABADRESS1 : public TABADRESS1_VO,
                   public customers::AddressDatesTarget,
                   public customers::FilterCounter,
                   public customers::ChoicePrinter,
                   public customers::LetterWriter,
                   public customers::LinkMemory {
    TARVIK_COMMANDS
public:
    TABADRESS1(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~TABADRESS1() override;

    void LINKSERVER() override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;

    void PSHOK();
    void PSHABBRECHEN();
    // The window moved while another page is in front, which this page, unlinked while hidden,
    // does not hear: the record's lock is taken up as a display takes it (the window read-only
    // while another user holds it, editable once it is free) and the customer is published in
    // the value store; the page's controls show it when the page is shown again.
    void FOLLOWRECORD();
    void SKIPNEXT();
    void DATENSATZSUCHEN();
    // The contract selection (DLGSELEKTION) over the page's table in number order; when it ends
    // with 1 the window closes and the main window opens it again over the selection table.
    void DATEISELEKTION();
    void DATENSATZNEU();
    void DATEITERMIN();
    void REFRESHTERMINWV();
    void NOTIFYBITMAPS();
    // The address filter dialog (DLGFILTERAUSWAHL) on the page's server; afterwards the filter
    // list is read again and shows the entry of the filter now set (none when that filter is
    // not offered, " alle Datensätze" without a filter), the row count is taken again, the menu
    // item shows whether a filter is set, and the pages show the current record again.
    void DATEIFILTER();
    // Deleting the address in front, and its links to other addresses.
    void DATENSATZLOESCHEN();
    // Commits the address, then prints what the customer print choice names: the record sheets
    // (elements 1 to 3), the customer list (4, with the column set of element 12) and the
    // change notices (5 to 10), each by its registered report.
    void DATENSATZDRUCKEN(const rt::Value& choice, int mode) override;
    // The letter to the customer in front: Brief1.rtf, or Brief1GF.rtf for a firm with a
    // managing director chosen in CMBGF, with the text template (a stored ABLAGE path, or
    // empty) as its body. The filled letter's path; nothing, after a message, when the template
    // is missing or the letter cannot be written.
    std::optional<std::string> DATEITEXTVERARBEITUNG(const std::string& textBlock) override;
    // The serial-letter data files Uber<n>.txt of the addresses the window shows, in the
    // program folder (or, when it takes no files, a folder the user chooses).
    void DATEITEXTVERARBEITUNGMAIL();
    // The serial e-mail list EMail1.txt of the addresses the window shows.
    void DATEITEXTVERARBEITUNGEMAIL();
    // A new mail to the customer in front (after a question when he wants no advertising).
    void PSHEMAIL();
    void PSHVERKNUEPFUNG();
    // The chooser of the installed comparison programs for the customer in front.
    void PSHVERGLEICH();
    std::string CVERKNUEPFUNG() const override { return linkMemory_; }
    void CVERKNUEPFUNG(std::string text) override { linkMemory_ = std::move(text); }
    dbf::DbServer* SERVER() const override { return server(); }
    void ADRESSTERMINEINTRAGEN(const rt::Value& date, const rt::Value& number) override;
    void ADRESSWVEINTRAGEN(const rt::Value& date, const rt::Value& number) override;

    // Panels and info display.
    void PSHSUBADRESSE2AN();
    void PSHSUBKOMMUNIKATIONAN();
    void INFOAKTIV();
    void INFOPASSIV();
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;

    // Field aids: the lookup lists of titles and origins with their maintenance, the choices
    // in the page's combo boxes, the birth-date check and the profession code.
    void TITELREFRESH();
    void URSPRUNGREFRESH();
    void PSHTITEL();
    void PSHURSPRUNG();
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    // Refills the status-B list for the status A shown, then BERUFSCHECK2.
    void BERUFSCHECK();
    // Shows the record's status B and derives BERUFNR from the two texts shown.
    void BERUFSCHECK2();
    const std::string& professionCode() const { return professionCode_; }
    // The panels' actions on the record in front.
    void PSHTELEFONA();
    void PSHTELEFONB();
    void PSHTELEFONC();
    void PSHINTERNETKUNDE();
    void PSHVERMITTLER();

    // Counted when a print choice asks, not when the window opens: a firm's whole table takes
    // longer to count than the window takes to open, and a count kept would miss what was
    // added or deleted since.
    int NFILTERS() override;
    bool modified() const { return modified_; }
    // The record in front is shown without its lock (another user holds it, or the table's
    // blank end is in front).
    bool readOnlyShown() const { return readOnlyShown_; }
    // How often a record locked elsewhere is tried again while it is shown.
    static constexpr int kLockRetryMilliseconds = 2000;

    // The hover links of the page, computed from the pictures they cover, in pixels of the page.
    std::vector<customers::HoverLink> hoverLinks() const;

protected:
    // A postcode is written only when it fits the country shown beside it.
    std::string entryRefusal(const gui::Control& control, const rt::Value& value) override;

private:
    dbf::DbServer* db() const;
    // The address lacks the name it is found by and the user chose to go back to it.
    bool nameStillMissing();
    void display();
    void showCurrent();
    // Locks the record in front (keepHeld: unless this page holds its lock already), or shows
    // the window read-only while another user holds it; false at the blank end of the table,
    // which has nothing to show.
    bool takeUpLock(bool keepHeld);
    // TERMINADRESSE, VERMITTLERADRESSE, DOKAUFRUF and DOKNAMENEU for the customer in front.
    void publish();
    // Read-only until the record in front can be locked; lockedElsewhere: another user holds it,
    // which the window says and the page tries again.
    void showReadOnly(bool lockedElsewhere);
    void retryLock();
    // The record in front is locked by this page now: the page, its panels and every page of
    // the window are given back for editing and the caption its own text.
    void showEditable();
    void leaveRecord();
    void stampIfModified();
    void firmLayout(bool firm);
    void fillManagingDirectors();
    void showPair(const char* first, const char* second, bool secondShown);
    void runLink(const char* action);
    void takeDate(const char* field, const rt::Value& date, const rt::Value& number);
    void infoDisplay(bool on);
    fw::TableFolders tableFolders() const;
    void limitLookupInput();
    void chooseSalutation(const std::string& chosen);
    void chooseStatusA(int position);
    void chooseFilter(int position);
    // The menu item "&Filter setzen" checked and its toolbar button pressed while a filter is set.
    void showFilterSet(bool set);
    void fillFilterList();
    // The filter list's entry, the count and the menu item after a dialog set or cleared the
    // server's filter: the entry with exactly that expression, none when the filter is not
    // offered, " alle Datensätze" without a filter.
    void showActiveFilter();

    std::unique_ptr<dbf::DbServer> links_;
    std::string linkMemory_;  // the address the links dialog remembered for the next link
    // The record "new" appended, until something is entered into it or it is left.
    customers::UntouchedNewAddress newAddress_;
    bool modified_ = false;
    bool programWrite_ = false;
    bool readOnlyShown_ = false;
    std::unique_ptr<QTimer> lockRetry_;
    std::uint32_t lockRetryRecord_ = 0;
    std::string statusText_;      // the status A last chosen or shown
    std::string professionCode_;  // its code, or the full code after the status-B check
    customers::ProfessionTable codes_ = customers::masterProfessionCodes();
    gui::Point lastMouse_{};
    // The birth date last hinted at: leaving the field again with it (the hint's own focus
    // change, a click on a button) hints no more.
    std::string hintedBirthDate_;
};
