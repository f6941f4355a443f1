#pragma once
// SUBINFOG: the statistics panel of the head office page — the firm's portfolio with the
// insurer in front in its category (insurerstatistics.h), in the display currency. While the
// contract-info switch is off every value reads "---" and the contract table is not read.

#include <string>

#include "framework/subwindow.h"
#include "main/customers/portfoliototals.h"
#include "platform/gui/form.h"

namespace insurers {

class SUBINFOG_VO : public fw::SUBWINDOW {
    TARVIK_COMMANDS
public:
    explicit SUBINFOG_VO(gui::Window* owner);
    // The customer panel's form under the name "SubInfoG_vo".
    static const gui::FormSpec& form();
};

class SUBINFOG : public SUBINFOG_VO {
    TARVIK_COMMANDS
public:
    explicit SUBINFOG(gui::Window* owner);
    // Shows the figures of the insurer (GESELL) in the category (SPARTE) when the switch is on.
    void REFRESHINFOANZEIGE(const std::string& insurer, const std::string& category);
    customers::PortfolioTotals BERECHNUNG(const std::string& insurer, const std::string& category);
    const customers::PortfolioTotals& totals() const { return totals_; }

private:
    customers::PortfolioTotals totals_;
};

}  // namespace insurers
