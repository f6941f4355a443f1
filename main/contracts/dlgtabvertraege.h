#pragma once
// DLGTABVERTRAEGE: the modal tab dialog in which one contract row of Vertrag.dbf is edited:
// the general page first, then the pages of the contract's line.
//
// The dialog is the hub between its pages: it hands changes of insurer, policy number and
// insured person from the general page to the first line page, has every page save on close,
// updates the customer's flags when the contract makes a prospect a customer, adds or removes
// the glass page of a household contract, and opens the cover-order text dialog and the
// contract mailer. Line pages are made by class name (linepages.h); their operations run only
// when a page has them.
//
// The contract row is locked while the dialog edits it. A row locked by another workstation is
// reported ("Hinweis") and shown read-only: the pages write nothing and the closing sequence
// only ends the dialog. The lock is released (and the row written) when the dialog closes.
//
// Closing sequence (PSHOK, "&Schließen"):
//   1. the general page saves and ends; a contract left without insurer and risk key is
//      questioned there. A contract made for this dialog (its row did not exist before: a new
//      contract, or the copy "Neu anlegen" made for it) is discarded on "Nein" (the line pages
//      then save first and LDELETE is set). A contract stored before is never deleted: "Nein"
//      drops what was put into its rows since the dialog opened (KEEPASSTORED) and nothing of
//      the closing is saved;
//   2. from a customer window: the customer's KENNZ, EIGEN, FREMD follow the contract's state;
//   3. unless discarded: first line page PSHOK, second and third PSHSPEICHERN;
//   4. the detail tables close, the row's lock is released, the dialog ends.
// Only a date that does not exist or a line page that cannot take its input keeps the dialog
// open. Escape and the close box run the same sequence: no way of leaving skips the question
// about an empty contract or drops what was typed.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/tablefolders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace dbf {
class ChangeSet;
class DbServer;
}  // namespace dbf

namespace gui {
class TabControl;
}

namespace contracts {

class DLGVERTRAEGE1;

// The layout: form "dlgTabVertraege_vo", caption "Verträge".
class DLGTABVERTRAEGE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGTABVERTRAEGE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGTABVERTRAEGE : public DLGTABVERTRAEGE_VO {
    TARVIK_COMMANDS
public:
    // owner: the contract list page; contracts: its Vertrag.dbf server, positioned on the
    // contract row unless isNew; line: the contract's VERSSPARTE (" " for a new contract);
    // ownerKind: #ADRESS, #GESELL, #VERMITT or #SCHADEN. storedRows: the rows Vertrag.dbf held
    // before the contract was made, when it was made for this dialog before it opened (a copy);
    // none: as the dialog opens. A row beyond them is the dialog's own and may be discarded; one
    // within them was stored before. Shown modally by the caller.
    DLGTABVERTRAEGE(gui::Window* owner, dbf::DbServer& contracts, const std::string& addressNumber,
                    const std::string& name, const rt::Date& birthDate, const std::string& line,
                    double contractNumber, const rt::Symbol& ownerKind, bool isNew,
                    std::optional<std::uint32_t> storedRows = std::nullopt);
    ~DLGTABVERTRAEGE() override;

    // Appends the line pages of the line (once; a second call does nothing).
    void INIT2(const std::string& line);
    // Moved: the shown tab is selected again and the dialog takes the focus.
    void MOVE(const gui::Event& event) override;
    // The caption: the base caption with " (in Euro)" for a currency text beginning with
    // "EUR", else " (in DM)".
    void REFRESHTITEL(const std::string& currency);
    void PSHOK();
    // Escape and the close box: the closing sequence; true once it ended the dialog.
    bool QUERYCLOSE(const gui::Event& event) override;
    // The line pages save (first PSHOK, second and third PSHSPEICHERN).
    void PSHOK2();
    void LDELETE(bool discard) { discarded_ = discard; }
    bool LDELETE() const { return discarded_; }
    // The contract's row did not exist before it was made for this dialog: it may be discarded
    // whole.
    bool madeHere() const { return madeHere_; }
    // The clerk declined to save a stored contract: what the pages put into the contract's row
    // and the line rows since they were last written is taken back, and the closing saves
    // nothing.
    void KEEPASSTORED();
    bool keptAsStored() const { return keptAsStored_; }
    void UEBERGEBENGES(const std::string& insurer);
    void UEBERGEBENNR(const std::string& policyNumber);
    void UEBERGEBENPERSON(const std::string& person);
    void PSHDECKUNGSAUFTRAG();
    void PSHDECKUNGSAUFTRAGSHOW();
    void PSHDECKUNGSAUFTRAGHIDE();
    void PSHTABGLASJA();
    void PSHTABGLASNEIN();
    void PSHMAIL();
    void CMAILVERSSPARTE(const std::string& line) { mailLine_ = line; }
    void DDECKUNGVON(const rt::Date& from) { coverFrom_ = from; }
    void DDECKUNGBIS(const rt::Date& until) { coverUntil_ = until; }
    void CMAILGESELL(const std::string& insurer) { mailInsurer_ = insurer; }
    // The currency switch of the line pages and of the contract's claims.
    void SPARTEDEM2EUR();
    void SPARTEEUR2DEM();
    // The same; linePages false leaves the line pages alone (the contract row was in the
    // target currency already, so their amounts are too). Claims are converted row by row
    // wherever their own currency differs, through the list page's claims server when the
    // owner is the list page (so that a row it holds unwritten is converted, not overwritten).
    void switchCurrency(bool toEuro, bool linePages);

    // The row is locked elsewhere: nothing is written.
    bool READONLY() const { return readOnly_; }
    DLGVERTRAEGE1* general() const { return general_; }
    // The first, second and third line page (nullptr: absent).
    gui::Window* linePage(int index) const { return pages_.at(std::size_t(index)); }
    gui::TabControl& tabs() const;
    const fw::TableFolders& folders() const { return folders_; }
    // The servers the line pages write through: the pages' own tables and the dialog's motor,
    // household and glass servers, each once.
    std::vector<dbf::DbServer*> lineServers() const;
    const std::string& baseCaption() const { return baseCaption_; }
    const std::string& mailLine() const { return mailLine_; }
    const std::string& mailInsurer() const { return mailInsurer_; }
    rt::Date coverFrom() const { return coverFrom_; }
    rt::Date coverUntil() const { return coverUntil_; }

private:
    void openDetailTables();
    void buildCaption(const std::string& name);
    void lockRow();
    // change: the save's one change, which the customer's server joins (nullptr: none).
    void updateCustomer(dbf::ChangeSet* change = nullptr);
    bool saveAsOneChange();
    void runOnPages(int first, int last, const char* command);
    void closeDetailTables();
    void releaseRow();

    dbf::DbServer* contracts_;
    fw::TableFolders folders_;
    std::string addressNumber_;
    double contractNumber_;
    rt::Symbol ownerKind_;
    bool isNew_;
    std::unique_ptr<dbf::DbServer> motor_;
    std::unique_ptr<dbf::DbServer> household_;
    std::unique_ptr<dbf::DbServer> glass_;
    std::string baseCaption_ = "Verträge";
    bool glassInsured_ = false;
    bool discarded_ = false;
    bool madeHere_ = false;
    bool keptAsStored_ = false;
    bool readOnly_ = false;
    bool lockTaken_ = false;
    bool linePagesMade_ = false;
    std::uint32_t row_ = 0;
    DLGVERTRAEGE1* general_ = nullptr;
    std::array<gui::Window*, 3> pages_{};
    std::string mailLine_;
    std::string mailInsurer_;
    rt::Date coverFrom_;
    rt::Date coverUntil_;
};

// The owner kind is that symbol (#ADRESS ...), in any case, with or without "#".
bool isOwnerKind(const rt::Symbol& kind, std::string_view name);

}  // namespace contracts
