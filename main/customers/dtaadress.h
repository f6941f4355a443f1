#pragma once
// DTAADRESS: the customer window "Interessenten und Kunden". It owns the one address server
// through which every tab page sees the current customer, builds the eleven tab rows (pages of
// other subsystems appear when their classes are registered; until then their tabs stay empty),
// and is the target of the data-window menu: it forwards the record commands to the page that
// handles them.
//
// Modes, fixed at creation by the value-store key ADRTEMP:
//   normal     Adressen.dbf of the address-data folder with its five existing indexes;
//   selection  AdrTemp.dbf of the program folder; its five indexes are built anew first, the
//              caption says so and "Selektion auf Vertragsdaten" is greyed.
//
// There is at most one customer window: the main window finds an open one by its class and
// brings it to the front (TOTOP), which positions it on GESELLADRESSNR.
//
// Other windows reach it through the main window's list of registered windows and call the
// refresh entry points REFRESHNEU, REFRESHVERTRAEGE, REFRESHDOKUMENTE, ADRESSTERMINEINTRAGEN
// and ADRESSWVEINTRAGEN; each is forwarded to the current page when the page has the method.

#include <string>
#include <string_view>
#include <vector>

#include "framework/dbowner.h"
#include "framework/masterdatawindow.h"
#include "main/schema/tabledecl.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace customers {
// The page rows of the window, in tab order.
const std::vector<fw::PageRow>& customerPageRows();
// Where the tables of a customer window lie; by default the program's folders.
struct CustomerFolders {
    std::string programFolder;  // AdrTemp.dbf, AdressV.dbf, Filter.dbf ... (closing '/' or not)
    std::string addressFolder;  // Adressen.dbf and its indexes (closing '/' or not)
};
CustomerFolders customerFolders();
// Added to the caption while the customer in front is shown read-only for another user's lock.
inline constexpr std::string_view kLockedElsewhereCaption =
    " - nur Ansicht: Der Kundensatz wird durch einen anderen Benutzer bearbeitet";
}  // namespace customers

class DTAADRESS_VO : public fw::MasterDataWindow {
    TARVIK_COMMANDS
public:
    DTAADRESS_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~DTAADRESS_VO() override;
    static const gui::FormSpec& form();
};

// The address server is held in fw::MainServerHolder, built before the window.
class DTAADRESS : private fw::MainServerHolder, public DTAADRESS_VO, public fw::DbOwner {
    TARVIK_COMMANDS
public:
    // startPage: 8 opens on the contract page, 9 on the document page, anything else on the
    // address page.
    DTAADRESS(gui::Window* owner, const rt::Value& startPage = {}, int id = 0);
    ~DTAADRESS() override;

    dbf::DbServer* DB() const override { return db_.get(); }
    const schema::TableDecl* declaration() const override {
        return schema::findTable("Adressen.dbf");
    }
    bool selectionMode() const { return selectionMode_; }
    const customers::CustomerFolders& folders() const { return folders_; }

    // Positions on GESELLADRESSNR (name order after a quick search), then shows the window.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    void TOTOP();
    void REFRESHSUCHE();
    void destroy() override;
    // Discards what was not yet written into the record, then ends the window.
    void ABBRECHEN();

    const rt::Value& ADRUCKAUSWAHL() const { return aDruckAuswahl_; }
    DTAADRESS& ADRUCKAUSWAHL(const rt::Value& choice);
    const rt::Value& ADRUCKAUSWAHLMAIL() const { return aDruckAuswahlMail_; }
    DTAADRESS& ADRUCKAUSWAHLMAIL(const rt::Value& choice);

    // Record commands of the menu.
    void DATEIFILTER();
    void DATEISELEKTION();
    void DATEITERMIN();
    void DATEITEXTVERARBEITUNG();
    void DATENSATZNEU();
    void DATENSATZLOESCHEN();
    void DATENSATZDRUCKEN();
    void DATENSATZSUCHEN();
    void SKIPNEXT();
    void DATEITEXTVERARBEITUNGSERIENEMAIL();
    void PSHMAKLERAUFTRAG();
    void PSHPROTOKOLL();

    // Refresh entry points of other windows (REFRESHVERTRAEGE and REFRESHDOKUMENTE come with
    // fw::MasterDataWindow).
    void REFRESHNEU();
    void ADRESSTERMINEINTRAGEN(const rt::Value& date, const rt::Value& number);
    void ADRESSWVEINTRAGEN(const rt::Value& date, const rt::Value& number);

    // The record in front is shown without its lock because another user holds it: every page
    // bound to the address server (also one made later) is read-only and the caption says so;
    // false gives the pages back for editing and the caption its own text.
    void showLockedElsewhere(bool locked);
    bool lockedElsewhere() const { return lockedElsewhere_; }
    void TABSELECT(const gui::ControlEvent& event) override;
    // A move made while another page than the address page is in front reaches the address
    // page all the same (TABADRESS1::FOLLOWRECORD): the record's lock, the read-only state of
    // every page and the customer in the value store follow the record in front.
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;

private:
    // Adressen.dbf of the address-data folder, or AdrTemp.dbf in selection mode.
    std::string tablePath() const;
    void openTable();
    // Makes a page on the address server read-only while another user holds the record.
    void lockPage(gui::Window* page);
    // While the customer in front is locked elsewhere a command that would change the table
    // is refused in words (why: what the clerk can do instead); false lets it run.
    bool refusedWhileLockedElsewhere(std::string_view why);

    customers::CustomerFolders folders_;
    bool selectionMode_ = false;
    bool lockedElsewhere_ = false;
    std::string ownCaption_;
    std::vector<fw::DTAABSTRACT*> readOnlyPages_;  // made read-only for the lock held elsewhere
    rt::Value aDruckAuswahl_;
    rt::Value aDruckAuswahlMail_;
};
