#pragma once
// DTAVERMITTLER: the broker window "Vermittler". It owns the one server over Vermitt.dbf on which
// its pages and the broker page's panels stand, and is the target of the data-window menu.
//
// Page sets, fixed at creation:
//   full        for the master login, or for everybody while no master password is set: the
//               broker page, the column view, the notes, the broker's contracts and documents;
//   restricted  for a broker logged in with his own number and password: only his contracts
//               and documents. The window's server shows that broker's row alone (a filter on
//               his number), so no caller, menu command, key or toolbar button can bring
//               another broker's contracts or documents into it; the commands that create,
//               delete, search or step are disabled in menu and toolbar and refuse to run.
//               When it closes, the broker's login ends: the access role is emptied.
//
// There is at most one broker window: the main window brings an open one to the front (TOTOP),
// which positions it on VERMITTLERADRESSE.

#include <string>
#include <vector>

#include "framework/dbowner.h"
#include "framework/mailchoiceowner.h"
#include "framework/masterdatawindow.h"
#include "main/schema/tabledecl.h"
#include "framework/printchoiceowner.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace brokers {
// The page rows of the full and the restricted window.
const std::vector<fw::PageRow>& fullPageRows();
const std::vector<fw::PageRow>& restrictedPageRows();
}  // namespace brokers

class DTAVERMITTLER_VO : public fw::MasterDataWindow {
    TARVIK_COMMANDS
public:
    DTAVERMITTLER_VO(gui::Window* owner, int id = 0);
    static const gui::FormSpec& form();
};

// The broker server is held in fw::MainServerHolder, built before the window.
class DTAVERMITTLER : private fw::MainServerHolder,
                      public DTAVERMITTLER_VO,
                      public fw::DbOwner,
                      public fw::MailChoiceOwner,
                      public fw::PrintChoiceOwner {
    TARVIK_COMMANDS
public:
    // startPage: 4 opens on the contracts; see also the access role.
    DTAVERMITTLER(gui::Window* owner, const rt::Value& startPage = {}, int id = 0);
    ~DTAVERMITTLER() override;

    dbf::DbServer* DB() const override { return db_.get(); }
    const schema::TableDecl* declaration() const override {
        return schema::findTable("Vermitt.dbf");
    }
    bool restricted() const { return restricted_; }
    // The broker number the restricted window is bound to (empty for the full window).
    const std::string& ownBroker() const { return ownBroker_; }

    void ADRUCKAUSWAHL(const rt::Value& choice) override { aDruckAuswahl_ = choice; }
    const rt::Value& ADRUCKAUSWAHL() const { return aDruckAuswahl_; }
    void ADRUCKAUSWAHLMAIL(const rt::Value& choice) override { aDruckAuswahlMail_ = choice; }
    const rt::Value& ADRUCKAUSWAHLMAIL() const { return aDruckAuswahlMail_; }

    void show(gui::ShowState state = gui::ShowState::Normal) override;
    void TOTOP();
    void destroy() override;

    void REFRESHNEU();
    void DATEITERMIN();
    void DATEITEXTVERARBEITUNG();
    void DATENSATZDRUCKEN();
    void DATENSATZLOESCHEN();
    void DATENSATZNEU();
    void DATENSATZSUCHEN();
    void SKIPNEXT();
    void SKIPPREVIOUS();
    void GOTOP();
    void GOBOTTOM();

private:
    void openTable();
    void seekRequested();

    bool restricted_ = false;
    std::string ownBroker_;
    rt::Value aDruckAuswahl_;
    rt::Value aDruckAuswahlMail_;
};
