#pragma once
// DLGVERTRAEGE1: "  Vertragsdaten / Allgemein  ", the first page of the contract dialog. It edits
// the general fields of the contract row: line, risk key, insurer, state, broker, policy
// number, change or leaving reason, tariff, the insurer's share, place, insured persons,
// provisional cover, application dates, begin, term and end, cancellation, arrears, free
// fields and notes, renewal and currency. It creates the row of a new contract with its
// number, reads the row into its controls and writes them back, and discards a new contract
// left without insurer and risk key when the dialog closes.
//
// The row and the controls. Read-in (PSHEINLESEN) puts the row into the controls; saving
// (PSHSPEICHERN) writes them back into the contract server's record buffer, where they stay
// until the server commits (the dialog does, when it lets go of the row's lock). Writes into
// the row happen on opening (the stamp of PSHANLEGEN; a new contract's appended, numbered and
// committed row), when the state changes (VERTRAG at once), on every save and on the currency
// switch.
//
// Read-only. When the contract dialog could not lock the row (another workstation edits it),
// the page shows the row with its controls disabled and writes nothing: no stamp, no save, no
// state, no currency switch, no discard.

#include <memory>
#include <string>

#include "main/contracts/verticalspinner.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace contracts {

class DLGTABVERTRAEGE;

// The layout: form "dlgVertraege1_vo", a page embedded in the contract dialog's tab control.
class DLGVERTRAEGE1_VO : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit DLGVERTRAEGE1_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGVERTRAEGE1 : public DLGVERTRAEGE1_VO, public SpinnerOwner {
    TARVIK_COMMANDS
public:
    // The contract dialog's arguments, passed on. readOnly: the dialog holds no lock on the
    // row. For a new contract (isNew) the page appends and numbers the row (PSHANLEGEN).
    DLGVERTRAEGE1(DLGTABVERTRAEGE& dialog, dbf::DbServer& contracts,
                  const std::string& addressNumber, const std::string& name,
                  const rt::Date& birthDate, const std::string& line, double contractNumber,
                  const rt::Symbol& ownerKind, bool isNew, bool readOnly);
    ~DLGVERTRAEGE1() override;

    // The page stands on a contract row it may edit (false after a refused new contract).
    bool hasRow() const { return hasRow_; }
    double contractNumber() const { return contractNumber_; }
    const std::string& line() const { return line_; }
    bool isReadOnly() const { return readOnly_; }
    // The contract dialog's server on Vertrag.dbf, standing on the contract.
    dbf::DbServer& contractServer() const { return *contracts_; }

    void PSHANLEGEN();
    void PSHEINLESEN();
    void PSHEINLESENGDV();
    void PSHSPEICHERN();
    // Puts the page into the contract row (no commit). The texts go first, all or none: one its
    // field cannot take (too long, a character the table lacks) is refused in words naming its
    // box, and then nothing of the page is put and the answer is false.
    bool storePage();
    // Before the dialog saves: every text it puts into the contract fits its field and holds only
    // characters the table holds; the first that does not is refused in words, the focus on its
    // box.
    bool acceptTexts();
    // A contract kept without a state ("Vertrag:") is counted nowhere: neither as the customer's
    // own or another's contract nor in the contract statistics. Saved so only when the clerk says
    // so; "Nein" keeps the dialog open on the box. A contract left without insurer and risk key,
    // which the save offers to discard, is not asked about.
    bool acceptState();
    // Saves and ends the page (the dialog's closing). A contract left without insurer and risk
    // key is questioned: one made for the dialog is discarded on "Nein"; a stored one is kept
    // as it is stored, what was typed dropped.
    void PSHOK();
    void PSHBEITRAG();
    void PSHORTE();
    void PSHORTE1() { PSHORTE(); }
    void PSHORTE2() { PSHORTE(); }
    void PSHRISIKOSCHLUESSEL();
    void PSHDECKUNGSAUFTRAG();
    void PSHDATUM();
    void PSHVERLJA();
    void PSHVERLNEIN();
    void PSHDEM2EUR();
    void PSHEUR2DEM();
    bool renewal() const { return renewal_; }

    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void VERTICALSPIN(const SpinEvent& event) override;

private:
    // A new contract's row with the next number from the counter, as one change; false (the
    // clerk told why) when none was made.
    bool appendNumberedContract();
    // The row's owner (the customer's number, name and birth date), line and dates put into the
    // buffer; written with the row's next write.
    void putOwnerFields();
    void fillFixedLists();
    void fillPersons();
    void fillInsurers();
    void fillRisks();
    void setRenewal(bool on);
    void showCurrency(bool euro);
    void switchCurrency(bool toEuro);
    void cancellationBoxChanged(bool checked);
    void cancellationDateLeft();
    // The broker differs from the one read in, and the master password was not given.
    bool brokerChangeRefused();
    void restoreBroker();
    bool lineHasPages() const;
    void discardEmptyContract();
    rt::Date dateOf(const char* control) const;
    void setDate(const char* control, rt::Date date);

    DLGTABVERTRAEGE& dialog_;
    dbf::DbServer* contracts_;
    std::unique_ptr<dbf::DbServer> places_;
    std::string addressNumber_;
    std::string name_;
    rt::Date birthDate_;
    std::string line_;
    double contractNumber_;
    rt::Symbol ownerKind_;
    bool isNew_;
    bool readOnly_;
    bool hasRow_ = true;
    bool fillIn_ = false;
    bool renewal_ = true;
    std::string brokerReadIn_;
    std::string brokerAllowed_;
    // The reason the row kept without its cancellation tick when it was shown (else empty).
    std::string reasonWithoutTick_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace contracts
