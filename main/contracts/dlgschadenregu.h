#pragma once
// DLGSCHADENREGU: "Regulierung", how one claim is settled: the claim amount as first reported
// and as corrected by up to four later reports, up to four payments (kind, date, amount,
// payee), the deductible offset and the claimant's share of VAT. The totals and the remaining
// difference follow every keystroke. "Schließen" writes everything into the claim's row and
// ends with 1; the close box writes nothing.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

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
};

}  // namespace contracts
