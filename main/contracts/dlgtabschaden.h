#pragma once
// DLGTABSCHADEN: "Schäden", the claims of one contract on three tab pages: the claim page
// (DLGSCHADEN1), the course and notes (DLGSCHADEN2) and the loss adjuster and police
// (DLGSCHADEN3). The contract list page opens it modally on its own Schaden.dbf server.
//
// One claim is shown at a time. The claim page lists the contract's claims by their numbers
// (SCHADZAHL) and offers the next number as a new claim. A claim that is only looked at is not
// written; a new claim gets its row when it is first saved with something entered, that is
// when the user turns to another claim, opens the settlement or closes with "&Schließen".
// The close box saves nothing and creates nothing.
//
// Saving a claim: every page writes into the claim's row; then, when the insurer's claim
// number is empty, the user is asked whether to keep the claim; "Nein" removes it.
//
// After "&Schließen" the list page has the numbers of open and of all claims of the contract
// (DWSCHADZAHLENOFFEN, DWSCHADZAHLENGESAMT) and the server stands on the claim shown last (at
// its end when that claim has no row).

#include <cstdint>
#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace contracts {

class DLGSCHADEN1;
class DLGSCHADEN2;
class DLGSCHADEN3;

// The contract's key data the claims are filed under.
struct ClaimKey {
    std::string addressNumber;  // ADRESSNR, six characters
    std::string name;           // NNAME
    rt::Date birthDate;         // today's date stands for "none" and is never written
    std::string line;           // VERSSPARTE
    double contractNumber = 0;  // V_NR
    std::string insurer;        // GESELL
    std::string policy;         // VERSNR
    rt::Symbol currency;        // EUR or DEM
    int shownClaim = 0;         // SCHADZAHL of the claim shown first; 0: the contract's first
};

class DLGTABSCHADEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGTABSCHADEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGTABSCHADEN : public DLGTABSCHADEN_VO {
    TARVIK_COMMANDS
public:
    // owner: the contract list page (TABVERTRAEGE), which receives the claim counts; claims:
    // its server on Schaden.dbf. Shown modally by the caller.
    DLGTABSCHADEN(gui::Window* owner, dbf::DbServer& claims, ClaimKey key);
    ~DLGTABSCHADEN() override;

    // "&Schließen": saves the shown claim, hands the counts to the list page, ends with 1.
    void PSHOK();
    // Moved: the shown tab is selected again and the dialog takes the focus.
    void MOVE(const gui::Event& event) override;
    void SCHADEN2EINLESEN();
    void SCHADEN2SPEICHERN();
    void SCHADEN3EINLESEN();
    void SCHADEN3SPEICHERN();

    DLGSCHADEN1& claimPage() const { return *page1_; }
    DLGSCHADEN2& notesPage() const { return *page2_; }
    DLGSCHADEN3& expertPage() const { return *page3_; }

    // Nothing entered on any page (a new claim left so is not created).
    bool pagesBlank() const;
    // What became of the shown claim when it was saved.
    enum class ClaimSave {
        Kept,     // the claim has its row with everything entered
        Dropped,  // it has no row: a new claim left blank, one too many, or answered "Nein"
        Refused,  // an entry was refused (said, the clerk is in its box) or the write failed:
                  // nothing was saved and the claim stays shown with what was typed
    };
    // The pages into the shown claim's row, creating the row of a new claim first when
    // something was entered (or `create`); with `ask` the question about an empty claim number.
    // Every entry is checked before anything is written, and only the boxes the clerk changed
    // are written into a claim that has its row: what another workstation saved in the others
    // meanwhile stays, and a box both changed keeps the one saved first and is told.
    ClaimSave saveShownClaim(bool ask, bool create = false);
    // The pages read the row the server stands on.
    void readPages();

    // The counts handed to the owner by the last "&Schließen".
    unsigned openClaims() const { return open_; }
    unsigned allClaims() const { return all_; }

private:
    // Says which boxes another workstation had saved otherwise meanwhile; true when any.
    bool tellChangedElsewhere();
    // The page whose box was refused comes to the front with the clerk in that box.
    void showRefused(const char* tab, gui::Control& box);

    dbf::DbServer& claims_;
    ClaimKey key_;
    DLGSCHADEN1* page1_ = nullptr;
    DLGSCHADEN2* page2_ = nullptr;
    DLGSCHADEN3* page3_ = nullptr;
    unsigned open_ = 0;
    unsigned all_ = 0;
};

}  // namespace contracts
