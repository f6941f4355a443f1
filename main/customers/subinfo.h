#pragma once
// SUBINFO: the info column of the address page — for the customer in front the yearly net and
// gross premium of the live contracts, the foreign contracts' gross premium, the arrears, the
// open claims and the counts of own, foreign and endangered contracts and of those saved without
// a state ("ohne Status"), in the display currency. With the program-wide info switch off every
// value reads "---" and the contract table is not opened.

#include <string>

#include "main/customers/addresspanels.h"
#include "main/customers/portfoliototals.h"
#include "platform/gui/form.h"

class SUBINFO_VO : public customers::AddressPanel {
    TARVIK_COMMANDS
public:
    explicit SUBINFO_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBINFO : public SUBINFO_VO {
    TARVIK_COMMANDS
public:
    explicit SUBINFO(gui::Window* owner);

    void REFRESHINFOANZEIGE(const std::string& addressNumber);
    customers::PortfolioTotals BERECHNUNG(const std::string& addressNumber,
                                          const customers::DisplayCurrency& currency);
    const std::string& shownNumber() const { return shown_; }

    // The display currency of the program (WAEHRUNGSANZEIGE), with the schilling rate of
    // Waehrung.ini.
    static customers::DisplayCurrency displayCurrency();
    // The figures into the value texts of a panel of this form ("---" in each without totals),
    // the amounts after the currency label.
    static void SHOWTOTALS(gui::Window& panel, const customers::PortfolioTotals* totals,
                           const std::string& label);

private:
    std::string shown_;
    customers::PortfolioTotals totals_;
};
