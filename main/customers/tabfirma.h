#pragma once
// TABFIRMA: the page " Firma " (tooltip "Firmendaten") of the customer window — the company
// data of a firm customer in its own address record (legal form, register number, founding
// year, turnover, profit, staff), the grid of its contact persons from AdressG.dbf (SUBFIRMA)
// and the button to the managing-directors dialog DLGFIRMANEU.
//
// A customer is a firm customer when ANREDE begins with "Firma" or "An"; for any other the
// page shows the stored values with every control disabled and no title.
//
// The contact persons: the page opens its own AdressG.dbf once, at its first showing, and
// keeps it until it is destroyed; each showing (LINKSERVER) relates it again to the window's
// address server on ADRESSNR (which replaces the earlier relation), so the grid and the dialog
// see only the rows of the customer in front.

#include <memory>

#include "framework/tablefolders.h"
#include "framework/tabtab.h"
#include "platform/gui/form.h"

namespace customers {

class SUBFIRMA;

// The layout: form "TABFIRMA_VO", 492 x 254 dialog units.
class TABFIRMA_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABFIRMA_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~TABFIRMA_VO() override;

    static const gui::FormSpec& form();

protected:
    SUBFIRMA* oSubFirma_ = nullptr;
};

class TABFIRMA : public TABFIRMA_VO {
    TARVIK_COMMANDS
public:
    // As every page: owner (the customer window, a fw::DbOwner), control id, server. folders:
    // where AdressG.dbf and TabRForm.DBF lie (the program's folders when not given).
    TABFIRMA(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    TABFIRMA(gui::Window* owner, const fw::TableFolders& folders);
    ~TABFIRMA() override;

    using fw::TABTAB::LINKSERVER;
    // Takes the owner's DB, opens AdressG.dbf on the first call, relates it to the DB on
    // ADRESSNR, hands it to the grid and sends the DB the record-change notification.
    void LINKSERVER() override;
    // Enabled state and title on the record changes, the title on a field change.
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    // The page is shown: the grid reads its rows again.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    void EXPOSE();
    // "Ansprechpartner Neu/Bearbeiten": the dialog; after "Schließen" the list GF is rebuilt
    // and every page shows the record again.
    void PSHGF();
    void PSHRECHTSFORM();
    void RECHTSFORMREFRESH();
    // Closes the contact table, then destroys the page.
    void destroy() override;

    dbf::DbServer* OADRESSG() const { return oAdressG_.get(); }
    SUBFIRMA& contactList() const { return *oSubFirma_; }
    // How often AdressG.dbf was opened (once for the life of the page).
    int contactOpens() const { return opens_; }

private:
    void init();
    bool isFirm();
    void setTitle(bool firm);

    fw::TableFolders folders_;
    std::unique_ptr<dbf::DbServer> oAdressG_;
    int opens_ = 0;
};

// Registers the firm page by its class name, so that the customer window's tab row
// {"TABFIRMA", " Firma ", ..., "Firmendaten"} makes one. Call once at start-up.
void registerFirmClasses();

}  // namespace customers
