// The broker window opens on its own first page, whichever tab the user last chose in the
// customer window; only a broker's own login (with the master password active) opens it on his
// contracts.

#include <gtest/gtest.h>

#include <string>

#include "main/brokers/dtavermittler.h"
#include "main/customers/dtaadress.h"
#include "main/shell/winshell.h"
#include "tests/main/road/roadtest.h"

namespace {

class OwnLastTab : public roadtest::RoadTest {};

TEST_F(OwnLastTab, TheBrokerWindowOpensOnItsOwnPageNotOnTheCustomerWindowsTab) {
    app_ = std::make_unique<APP>(folder().string());
    app_->startUp();
    WINSHELL& main = app_->openMainWindow();
    for (const char* customerTab : {"TABVERTRAEGE", "TABDOKUMENTE", "TABADRESS1"}) {
        SCOPED_TRACE(customerTab);
        main.DATEIADRESSEN();
        auto* customers = child<DTAADRESS>("DTAADRESS");
        ASSERT_NE(customers, nullptr);
        customers->selectPage(customerTab);
        processEvents();
        customers->FENSTERSCHLIESSEN();
        processEvents();

        main.DATEIVERMITTLER();
        processEvents();
        auto* brokers = child<DTAVERMITTLER>("DTAVERMITTLER");
        ASSERT_NE(brokers, nullptr);
        EXPECT_EQ(brokers->selectedTab(), "TABVERMITTLER1");
        brokers->FENSTERSCHLIESSEN();
        processEvents();
    }
}

}  // namespace
