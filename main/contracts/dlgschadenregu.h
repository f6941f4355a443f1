#pragma once
// DLGSCHADENREGU: "Regulierung", how one claim is settled: the claim amount as first reported
// and as corrected by up to four later reports, up to four payments (kind, date, amount,
// payee), the deductible offset and the claimant's share of VAT. The totals and the remaining
// difference follow every keystroke; an amount whose stored bytes are no number shows as
// "########", named once, and the totals over it show so too and stay as stored; "Schließen"
// refuses to store another amount of such a total beside it, naming the box to type anew.
// "Schließen" writes the boxes the clerk changed and the totals into the claim's row and ends
// with 1; the close box writes nothing.

#include <string>
#include <string_view>

#include "main/contracts/shownentries.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"

namespace dbf {
class DbServer;
}

namespace contracts {

// The figures of a settlement: claim total, payments total, deductible, difference.
struct Settlement {
    double claimTotal = 0;
    double paymentsTotal = 0;
    double deductible = 0;
    double difference = 0;
};
// claims: first report and the four later ones; payments: the four payments.
Settlement settle(const double (&claims)[5], const double (&payments)[4], double deductible);

// The totals of the claim's row (claim total, payments, difference) from the amounts it holds,
// put into its buffer; a total over an amount that could not be read is left as stored. False
// when the table did not take them.
bool putSettlementTotals(dbf::DbServer& claims);
// Whether a field of the claim's row can be read. A total (GESSCHADEN over the reported
// amounts, GESREGUBET over the payments, DIFFERENZ over both and the deductible) only when every
// amount it sums can be too: a stored sum beside an amount no one can read is a sum of unknown
// amounts, shown as "########" wherever the claim is shown, like the amount itself.
bool claimFieldReadable(const dbf::DbServer& claims, std::string_view field);
// A field of the settlement by the label of its box ("" for a field of no box).
std::string settlementLabel(std::string_view field);

class DLGSCHADENREGU_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSCHADENREGU_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSCHADENREGU : public DLGSCHADENREGU_VO {
    TARVIK_COMMANDS
public:
    // claims: standing on the claim's row; neither moved nor closed here.
    DLGSCHADENREGU(gui::Window* owner, dbf::DbServer& claims);

    void PSHEINLESEN();
    void PSHSPEICHERNSCHADENREGU();
    void BEITRAGBERECHNEN();
    void PSHOK();
    void EDITCHANGE(const gui::ControlEvent& event) override;

private:
    double amount(const char* edit) const;
    dbf::DbServer& claims_;
    bool calculate_ = false;
    ShownEntries shown_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace contracts
