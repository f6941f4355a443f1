// The main window's master-data commands open this area's windows by name, once each, with the
// main window as their owner.

#include <gtest/gtest.h>

#include "commission/masterdata/accountwindow.h"
#include "commission/masterdata/dtastammgesell.h"
#include "commission/masterdata/masterdataregister.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/winshell.h"
#include "masterdatatest.h"
#include "platform/grid/browser.h"

namespace {

using MainWindowCommands = mdtest::MasterDataTest;

TEST_F(MainWindowCommands, TheAccountsAndInsurerAgreementsAreOpenedFromTheMainWindow) {
    prov::setProgramFolder(program());
    prov::setRightsCheck({}, {});
    // Registration comes before the main window is made and asked for its commands.
    prov::registerMasterDataServices(program());
    prov::WINSHELL main;
    EXPECT_TRUE(main.commandAvailable("STAMMKONTO"));
    EXPECT_TRUE(main.commandAvailable("STAMMGESELL"));
    // The command runs twice on purpose: the count of one below shows that the second call opened
    // no second window.
    main.STAMMKONTO();
    main.STAMMKONTO();
    main.STAMMGESELL();
    EXPECT_EQ(main.COUNTCHILD("DTASTAMMKONTO"), 1);
    // The cast gives null both when no such window is open and when it has another type; the
    // ASSERTs stop the test before either pointer is used.
    auto* accounts = dynamic_cast<prov::DTASTAMMKONTO*>(main.FINDCHILDCLASS("DTASTAMMKONTO"));
    auto* insurers = dynamic_cast<prov::DTASTAMMGESELL*>(main.FINDCHILDCLASS("DTASTAMMGESELL"));
    ASSERT_NE(accounts, nullptr);
    ASSERT_NE(insurers, nullptr);
    EXPECT_NE(accounts->accounts(), nullptr);
    EXPECT_NE(insurers->agreements(), nullptr);
    ASSERT_TRUE(accounts->close());
    ASSERT_TRUE(insurers->close());
    // The counts are taken before processEvents, so close itself must already have taken the
    // windows off the main window's list.
    EXPECT_EQ(main.COUNTCHILD("DTASTAMMKONTO"), 0);
    EXPECT_EQ(main.COUNTCHILD("DTASTAMMGESELL"), 0);
    // Events left over from closing are handled while main still exists.
    processEvents();
}

}  // namespace
