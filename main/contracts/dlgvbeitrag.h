#pragma once
// DLGVBEITRAG: "Beiträge", the premium dialog of one contract (premium, payment period,
// discounts, surcharges, tax, due dates, payment and collection kind, commission data), opened
// from the general contract page.
//
// The dialog recomputes the dependent amounts after every relevant input
// (framework/premiumblock.h, which the commission program's allocation shares), forward from the
// net premium (net entry, CHKNETTO) or back from the gross premium (gross entry, CHKBRUTTO).
// "&Schliessen" writes every field into the contract row through the caller's server (the
// contract dialog holds the row's lock and commits); any other way of closing writes nothing.
//
// A stored value that is no number or date (another program's "**********") shows as "########"
// and is named once; while an input of the block shows so, nothing is computed, and it is saved
// as stored until the clerk types or chooses a new value. Another input changed meanwhile would
// stand beside amounts of the old one: "&Schliessen" refuses it in words naming the box to type
// anew (gui::acceptDerivedValues), so that rates and amounts are stored together or not at all.
//
// The yearly net can be saved per line, insurer and risk as the proposal for later contracts
// (Vertragb.dbf, "s&peichern"); a contract without a net premium opens with that proposal.
//
//   loading (ready false: no recomputation) --creation done--> ready, net or gross entry
//   ready --CHKNETTO/CHKBRUTTO--> the other entry mode (recomputed at once)

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/premiumblock.h"

#include "platform/gui/derivedvalues.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace fw {
class SLENUMERIC;
struct LostInput;
}  // namespace fw

namespace gui {
class ComboBox;
}  // namespace gui

namespace contracts {

// The layout: form "dlgVBeitrag_vo", caption "Beiträge".
class DLGVBEITRAG_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGVBEITRAG_VO(gui::Window* owner);
    static const gui::FormSpec& form();

    // "?": the information on insurance-tax rates.
    void PSHINFOVSTEUER();
};

class DLGVBEITRAG : public DLGVBEITRAG_VO {
    TARVIK_COMMANDS
public:
    // contracts: positioned on the contract row; riskKey: characters 1 to 5 of the general
    // page's risk text, riskName: characters 7 to 51 of it. Shown modally by the caller.
    DLGVBEITRAG(gui::Window* owner, dbf::DbServer& contracts, const std::string& line,
                const std::string& insurer, const std::string& riskKey,
                const std::string& riskName);
    ~DLGVBEITRAG() override;

    void PSHEINLESEN();
    void PSHSPEICHERN();
    void BEITRAGBERECHNEN();
    void PSHCALC();
    void PSHSOFTWARE();
    void PSHSPEICHERNB();
    void PSHLISTEBEITRAG();
    void PSHOK();

    void EDITCHANGE(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;

    bool netEntry() const { return netEntry_; }
    // The saved-premium table the dialog and its list dialog share.
    dbf::DbServer& savedPremiums() { return *saved_; }

private:
    // An amount that does not fit its contract field: the edit that shows it and the notice.
    struct Unfit {
        const char* edit;
        std::string text;
    };
    fw::PremiumBlock computedBlock() const;
    // The computed amounts with the edit that shows each.
    std::vector<std::pair<const char*, double>> computedAmounts(const fw::PremiumBlock& b) const;
    std::optional<Unfit> unfitAmount(const std::vector<std::pair<const char*, double>>& amounts,
                                     bool computed) const;
    void showBlock(const fw::PremiumBlock& b);
    void rememberInputs();
    void restoreInputs();
    // The recomputation; false when a computed amount did not fit its field: the dialog said so
    // and the inputs are back at the last ones whose results fit.
    bool recompute();
    fw::SLENUMERIC& number(const char* name) const;
    gui::ComboBox& list(const char* name) const;
    // A rate list's number: its chosen text, or the stored rate when no entry shows it.
    double rate(const char* name, double stored) const;
    void setEntryMode(bool net, bool focus);
    // The edit still shows a stored value that could not be read.
    bool shownUnreadable(const char* edit) const;
    // An input of the premium block could not be read and was not typed anew: nothing is
    // computed.
    bool inputUnreadable() const;
    // The premium block with the inputs it is worked out from in the entry mode.
    gui::DerivedValue premiumBlock() const;
    // The input shows a stored value that could not be read (a rate list: no rate chosen since).
    bool unread(const gui::Control& input) const;
    // The input holds another value than the contract row.
    bool inputChanged(const gui::Control& input) const;
    bool findSavedRow();
    // Notes the yearly net the saved row holds now (none without a row).
    void noteSavedNet(bool found);
    // What another workstation saved in the saved row since the dialog read it, where it
    // differs from the yearly net this clerk saves: that input is left out and listed.
    std::vector<fw::LostInput> savedRowChangedElsewhere(double yearly);

    dbf::DbServer& contracts_;
    std::string line_;
    std::string insurer_;
    std::string riskKey_;
    std::string riskName_;
    std::unique_ptr<dbf::DbServer> saved_;
    // The saved row's yearly net as the dialog last read or saved it; none while no row was.
    std::optional<double> savedNetRead_;
    bool ready_ = false;
    bool netEntry_ = true;
    bool computing_ = false;
    double storedInstalmentRate_ = 0;
    double storedTaxRate_ = 0;
    // The inputs of the last computation whose results fit.
    std::map<std::string, std::string> acceptedTexts_;
    std::map<std::string, int> acceptedItems_;
    // The rate lists whose stored rate could not be read, until the clerk chooses one.
    std::vector<std::string> unreadRates_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

// The calculator the premium dialog starts: the first of the usual calculator programs found
// on the search path; empty when none is installed.
std::string findCalculator();

}  // namespace contracts
