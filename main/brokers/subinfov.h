#pragma once
// SUBINFOV: the info panel of the broker page — for the broker in front the yearly net and gross
// premium of the live contracts, the arrears, the cancelled contracts with their yearly net
// premium, the open claims and the counts of own and endangered contracts, in the display
// currency. While the broker info switch is off every value reads "---" and the contract table
// is not opened.

#include <string>

#include "main/brokers/brokerstatistics.h"
#include "main/customers/addresspanels.h"
#include "platform/gui/form.h"

class SUBINFOV_VO : public customers::AddressPanel {
    TARVIK_COMMANDS
public:
    explicit SUBINFOV_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBINFOV : public SUBINFOV_VO {
    TARVIK_COMMANDS
public:
    explicit SUBINFOV(gui::Window* owner);

    SUBINFOV& REFRESHINFOANZEIGE(const std::string& brokerNumber);
    brokers::BrokerTotals BERECHNUNG(const std::string& brokerNumber,
                                     const customers::DisplayCurrency& currency);
    const brokers::BrokerTotals& totals() const { return totals_; }

private:
    brokers::BrokerTotals totals_;
};

namespace brokers {
// The broker info switch: one setting for the program run, off at start.
bool brokerInfoSwitch();
void setBrokerInfoSwitch(bool on);
}  // namespace brokers
