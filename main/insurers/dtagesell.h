#pragma once
// DTAGESELL: the insurer window "Gesellschaften". It builds the working insurer list
// (workinglist.h), owns the list (DB) and the agency records (DBA) that all its pages share,
// hosts the contract, document and claim pages of other subsystems, and carries the record,
// print and letter commands of the data-window menu.
//
// There is at most one insurer window: the main window finds it by its class and brings it to
// the front (TOTOP), which positions it on the insurer named under GESELLSCHAFT.
//
// On every way out (Ctrl+F4, the close box, "&Schließen", "Alle schliessen") destroy() first
// keeps what the pages hold (the department contacts among them), then writes the own insurers
// back into GesellEi.dbf, then closes the tables.

#include <memory>
#include <string>
#include <vector>

#include "framework/dbowner.h"
#include "framework/masterdatawindow.h"
#include "main/schema/tabledecl.h"
#include "main/insurers/dlgdruckausgesell.h"
#include "main/insurers/insurerpage.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace insurers {
const std::vector<fw::PageRow>& insurerPageRows();

// The window's two servers, built before the window and destroyed after it, so that every page
// bound to them is gone first.
class InsurerServersHolder {
protected:
    InsurerServersHolder();
    ~InsurerServersHolder();
    std::unique_ptr<dbf::DbServer> db_;
    std::unique_ptr<dbf::DbServer> dba_;
};
}  // namespace insurers

class DTAGESELL_VO : public fw::MasterDataWindow {
    TARVIK_COMMANDS
public:
    DTAGESELL_VO(gui::Window* owner, int id = 0);
    ~DTAGESELL_VO() override;
    static const gui::FormSpec& form();
};

class DTAGESELL : private insurers::InsurerServersHolder,
                  public DTAGESELL_VO,
                  public fw::DbOwner,
                  public insurers::InsurerHost,
                  public insurers::PrintChoiceOwner {
    TARVIK_COMMANDS
public:
    // startPage: 5 contracts, 6 documents, 7 claims, anything else the column view.
    DTAGESELL(gui::Window* owner, const rt::Value& startPage = {}, int id = 0);
    ~DTAGESELL() override;

    dbf::DbServer* DB() const override { return db_.get(); }
    const schema::TableDecl* declaration() const override {
        return schema::findTable("Gesell.dbf");
    }
    dbf::DbServer* DBA() const override { return dba_.get(); }
    const std::string& CSPARTE() const override { return csparte_; }
    void CSPARTE(const std::string& code) override { csparte_ = code; }
    const rt::Value& ADRUCKAUSWAHL() const { return aDruckAuswahl_; }
    void ADRUCKAUSWAHL(const rt::Value& choice) override { aDruckAuswahl_ = choice; }
    const std::string& CDRUCKAUSWAHLABTEILUNG() const { return abteilung_; }
    void CDRUCKAUSWAHLABTEILUNG(const std::string& text) override { abteilung_ = text; }

    // Positions on GESELLSCHAFT, then shows the window or brings it to the front.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    void TOTOP();
    void GOTOP();
    void SKIPPREVIOUS();
    void destroy() override;

    void DATENSATZNEU();
    void DATENSATZLOESCHEN();
    void DATENSATZSUCHEN();
    void DATENSATZDRUCKEN();
    void DATEITEXTVERARBEITUNG();

    // Whether the working list was built or taken (false: it could not be built).
    bool listReady() const { return listReady_; }

private:
    // The folder of the agency records (the data folder, else the program folder).
    static std::string agencyFolder();
    // Opens the working list and the agency records; the path of one that is there but could
    // not be read ("" when each opened or is missing).
    std::string openTables();
    void positionOnInsurer();
    void firstRow();

    std::string csparte_;
    rt::Value aDruckAuswahl_;
    std::string abteilung_;
    bool listReady_ = false;
    bool destroyed_ = false;
};
