// One broker's portfolio figures, with his cancelled contracts, in the display currency.
#include "main/brokers/brokerstatistics.h"

#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace brokers {

BrokerTotals brokerTotals(const std::string& programFolder, const std::string& brokerNumber,
                          const customers::DisplayCurrency& currency) {
    BrokerTotals t;
    dbf::DbServer contracts;
    if (!contracts.open(os::joinPath(programFolder, "Vertrag.dbf"), std::nullopt, true)) return t;
    const std::string broker = rt::rtrim(brokerNumber);
    for (contracts.goTop(); !contracts.eof(); contracts.skip(1)) {
        if (rt::rtrim(contracts.fieldGet("VERMITTLER").asString()) != broker) continue;
        // Runs before the test for "Storno", so cancelled contracts pass through addContract as
        // well and are then counted separately here.
        customers::addContract(t.portfolio, contracts, currency);
        if (rt::rtrim(contracts.fieldGet("VERTRAG").asString()) == "Storno") {
            ++t.cancelled;
            // Each amount is converted with its own row's currency before it is added, so the sum
            // never mixes currencies.
            t.cancelledNet += currency.convert(contracts.fieldGet("JAHRNETTO").asNumber(),
                                               contracts.fieldGet("WAEHRUNG").asString());
        }
    }
    contracts.close();
    customers::PortfolioTotals& p = t.portfolio;
    // Rounding waits until the sums are complete, so that cents are not lost row by row: three
    // amounts of 0.004 give 0.012 and then 0.01, whereas rounding each one first would give 0.
    p.yearlyNet = rt::round(p.yearlyNet, 2);
    p.yearlyGross = rt::round(p.yearlyGross, 2);
    p.arrears = rt::round(p.arrears, 2);
    t.cancelledNet = rt::round(t.cancelledNet, 2);
    return t;
}

}  // namespace brokers
