#pragma once
// TABPROTOKOLL: the tab page " Protokoll " of the customer window. The broker prepares the
// consultation protocol of the shown customer here: the list at the left holds the customer's
// contracts in the states selected for protocols (with their state icons); choosing one makes it
// the chosen contract, whose general blocks (per line) and individual blocks (per line, insurer
// and risk) the panel SUBPROTO shows as toggles. A ticked toggle copies the block into the
// contract's protocol row.
//
// The page keeps one protocol row per chosen contract in Protokol.dbf and one block row per line
// (ProtbezA.dbf) and per line, insurer and risk (Protbezi.dbf), appending missing rows when a
// contract is chosen. A contract's protocol row is found by the contract number among all rows
// of the customer, so a customer with many contracts never gets a second row for one contract.
//
// States of the page: created (tables open, list empty, chosen strings empty); shown or moved
// to another customer (list rebuilt, nothing chosen: the strings hold one blank, the contract
// number stays, so the last chosen contract comes back selected); contract chosen (the three
// servers stand on its rows). The page's tables stay open until it is destroyed.

#include <memory>
#include <optional>
#include <string>

#include "framework/tabtab.h"
#include "main/protocols/protocolrules.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}
namespace gui {
class ListView;
}

namespace protocols {

class SUBPROTO;

class TABPROTOKOLL_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABPROTOKOLL_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
    SUBPROTO& panel() const { return *panel_; }

private:
    SUBPROTO* panel_ = nullptr;
};

class TABPROTOKOLL : public TABPROTOKOLL_VO {
    TARVIK_COMMANDS
public:
    TABPROTOKOLL(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    ~TABPROTOKOLL() override;

    // --- the page's tables and its chosen contract (read by the panel) ---------------------
    dbf::DbServer& OPROTO() const { return *oProto_; }
    dbf::DbServer& OPROTBEZA() const { return *oProtbezA_; }
    dbf::DbServer& OPROTBEZI() const { return *oProtbezI_; }
    dbf::DbServer& OVERTRAG() const { return *oVertrag_; }
    dbf::DbServer& OSELEKT() const { return *oSelekt_; }
    const std::string& CVERSSPARTE() const { return chosen_.versSparte; }
    const ChosenContract& chosen() const { return chosen_; }
    double NVNR() const { return chosen_.vNr; }
    const SelectedStates& ASELEKTION() const { return aSelektion_; }
    const std::string& CARCHIVVERMITTNR() const { return cArchivVermittNr_; }
    void CARCHIVVERMITTNR(const std::string& number) { cArchivVermittNr_ = number; }
    const rt::Value& ADRUCKAUSWAHL() const { return aDruckAuswahl_; }
    void ADRUCKAUSWAHL(const rt::Value& choice) { aDruckAuswahl_ = choice; }
    gui::ListView& list() const;

    using fw::TABTAB::LINKSERVER;
    void LINKSERVER() override;
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;

    void BUILDLISTVIEWCOLUMNS();
    void BUILDLISTVIEWITEMS();
    void DELETELISTVIEWITEMS();
    void REFRESH();
    TABPROTOKOLL& BUILDSELEKTIONALTERNATIV();
    void LISTVIEWITEMCHANGED(const gui::ListViewEvent& event) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;
    void REFRESHTEXTE();
    void REFRESHPROTOKOL();
    void REFRESHTXTAKTUELL();

    // The block editor on the chosen contract's general or individual block row.
    void PSHEDIT(long block, bool general);
    // The archive dialog; show 1 opens the preview of the newest archive at once.
    void PSHARCHIVZEIGEN(int show);
    void PSHARCHIVZEIGEN0() { PSHARCHIVZEIGEN(0); }
    void PSHARCHIVIEREN();
    void PSHSELEKTION();
    void PSHOK();

    // Print and letters (protocolletters.cpp).
    void DATENSATZDRUCKEN();
    // Fills the protocol's cover letter; the file, nothing when it could not be made.
    std::optional<std::string> DATEITEXTVERARBEITUNG();
    void PSHPREVIEW();

    // The customer shown (the page's server), nullptr when there is none.
    dbf::DbServer* customer() const;
    std::string customerNumber() const;

private:
    void open();
    void showHeader();
    void resetChosen();
    void setSelectionPicture();
    void registerLetter(const std::string& title);
    std::string addressField(const char* name) const;

    std::unique_ptr<dbf::DbServer> oProto_;
    std::unique_ptr<dbf::DbServer> oProtbezA_;
    std::unique_ptr<dbf::DbServer> oProtbezI_;
    std::unique_ptr<dbf::DbServer> oVertrag_;
    std::unique_ptr<dbf::DbServer> oDokVW_;
    std::unique_ptr<dbf::DbServer> oSelekt_;
    rt::Value aDruckAuswahl_;
    ChosenContract chosen_;
    std::string cArchivVermittNr_;
    SelectedStates aSelektion_;
};

}  // namespace protocols
