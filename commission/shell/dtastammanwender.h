#pragma once
// DTASTAMMANWENDER: the user administration's list of the commission program's users
// ("Stammdaten [Anwender]"), opened by the main window after the view right of STAMMANWENDER.
//
// It keeps the user table (in name order) and the rights table open while it lives and hands
// both to the user dialog. "&Neu", "&Bearbeiten" (also a double click) and "&Löschen" ask the
// rights FN, FW and FD of STAMMANWENDER. A row is locked before it is edited or deleted; a row
// locked elsewhere is reported and left alone. The administrator cannot be deleted; deleting a
// user removes all of that user's rights rows and only those, after DLGLOESCHEN answered 1; a
// delete the tables refuse is reported naming the table, and leaves the user in the list to be
// deleted again.

#include <memory>
#include <string>

#include "framework/commission/dtawindow.h"
#include "platform/grid/browser.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DTASTAMMANWENDER_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTASTAMMANWENDER_VO(gui::Window* owner);
};

class DTASTAMMANWENDER : public DTASTAMMANWENDER_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // dataFolder: where ProvUser.dbf and ProvRech.dbf lie; a missing user table is created.
    DTASTAMMANWENDER(gui::Window* owner, std::string dataFolder);
    ~DTASTAMMANWENDER() override;

    void PSHOK();
    void PSHABBRECHEN();
    void PSHANWENDERNEU();
    void PSHANWENDERBEARBEITEN();
    void PSHANWENDERLOESCHEN();
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void CELLSELECT(const grid::BrowserEvent& event) override;
    void CLOSE(const gui::Event& event) override;

    void ANWENDERANZEIGEN();
    void REFRESHBROWSER();
    void REFRESHSTATUSBAR();
    void DESTRUCT();

    grid::Browser* BBANWENDER() const;
    dbf::DbServer* users() const { return users_.get(); }
    dbf::DbServer* rights() const { return rights_.get(); }
    // The status-bar message of the row under the cursor.
    const std::string& statusText() const { return statusText_; }

private:
    // Locks the current user row; says so and answers false when another holds it.
    bool lockCurrentRow();
    // Says which table could not be opened and greys the buttons that would change it.
    void tellTablesUnavailable();

    std::string dataFolder_;
    std::unique_ptr<dbf::DbServer> users_;
    std::unique_ptr<dbf::DbServer> rights_;
    std::string statusText_;
};

}  // namespace prov
