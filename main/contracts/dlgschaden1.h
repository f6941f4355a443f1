#pragma once
// DLGSCHADEN1: the claim page " Schaden " of the claims dialog (DLGTABSCHADEN): which claim is
// shown, its state, kind, dates, who reported it to whom and how, the totals of the
// settlement, missing documents, place, claimant and causer, and the settlement button.
//
// The page knows the shown claim by its number and its row (0 while a new claim has none);
// for a claim without a row the server stands at its end, so that every page reads blanks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/contracts/claimrecords.h"
#include "main/contracts/dlgtabschaden.h"
#include "main/contracts/shownentries.h"
#include "platform/gui/form.h"
#include "platform/gui/window.h"

namespace contracts {

class DLGSCHADEN1_VO : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit DLGSCHADEN1_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSCHADEN1 : public DLGSCHADEN1_VO {
    TARVIK_COMMANDS
public:
    // Shows the contract's first claim, or a new claim when the contract has none.
    DLGSCHADEN1(DLGTABSCHADEN& dialog, dbf::DbServer& claims, const ClaimKey& key);

    // Shows the claim of the current number: its row when it has one, else a new claim.
    void PSHANLEGEN();
    void PSHEINLESEN();
    // The boxes the clerk changed into the shown claim's row (which must exist).
    void PSHSPEICHERN();
    // The first box whose text the row's field does not take (every box with `all`, else those
    // the clerk changed), said so and keeping its text; nullptr when all are taken.
    gui::Control* refusedEntry(bool all);
    // Puts those boxes into the row; false when the table did not take a value.
    bool putEntries(bool all);
    // The boxes show what the row holds now (after it was saved).
    void noteShown();
    // The box's name a field is shown in, in the page's words ("" for no box of this page).
    static std::string boxLabel(std::string_view field);
    void PSHSCHADENREGU();
    void LISTBOXSELECT(const gui::ControlEvent& event) override;

    // The claim shown.
    int claimNumber() const { return number_; }
    std::uint32_t claimRow() const { return record_; }
    bool isNewClaim() const { return record_ == 0; }
    // The entries of the claim list in their order.
    std::vector<std::string> listEntries() const;

    // Nothing entered on the page.
    bool isBlank() const;
    // Appends the row of a new claim with the contract's key data; true when the claim has a
    // row afterwards.
    bool createRow();
    // Key data and the change date into the row (after each save).
    void writeKeys(bool created);
    // The claim is removed (answered "Nein"): it has no row any more.
    void forgetRow();
    // Turns to the claim with that number (the list's choice), saving the shown one first; a
    // date of the shown one that does not exist keeps it shown.
    void chooseClaim(int number);

private:
    void fillPickLists();
    void fillReporters();
    void rebuildList();
    // The list shows the claim shown.
    void showListEntry();
    void showTotals();

    DLGTABSCHADEN& dialog_;
    dbf::DbServer& claims_;
    ClaimKey key_;
    int number_ = 1;
    std::uint32_t record_ = 0;
    std::vector<ClaimRow> rows_;
    std::vector<std::string> entries_;
    ShownEntries shown_;
};

}  // namespace contracts
