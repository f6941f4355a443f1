// The picture of a contract's state in the protocol page's contract list and in the contract
// page: both take it from the one list of states, so each state shows the same picture in both.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "framework/contractstates.h"
#include "main/contracts/contractlist.h"
#include "main/protocols/protocolrules.h"
#include "platform/runtime/strings.h"

namespace {

TEST(StateIcons, EachStateShowsOnePictureInBothLists) {
    const std::string insurer = rt::padR("Allbruck", 15);
    int listed = 0;
    for (const char* state : fw::contractStates()) {
        SCOPED_TRACE(state);
        const std::string stored = rt::padR(state, 18);
        const int contractPage = contracts::contractStateIcon(insurer, stored);
        // The protocol page lists a contract under the first state of the list it begins with:
        // "Antrag an VN" under "Antrag", whose picture it shows there.
        const std::string_view shownAs =
            std::string_view(state) == "Antrag an VN" ? "Antrag" : std::string_view(state);
        EXPECT_EQ(protocols::stateIcon(insurer, stored),
                  contracts::contractStateIcon(insurer, rt::padR(shownAs, 18)));
        EXPECT_EQ(contractPage, fw::contractStateImage(state));
        EXPECT_GE(contractPage, 1);
        EXPECT_LE(contractPage, 15);
        ++listed;
    }
    EXPECT_EQ(listed, 15);
    // Each of the fifteen pictures belongs to exactly one state.
    std::string seen(16, '-');
    for (const char* state : fw::contractStates())
        seen[std::size_t(fw::contractStateImage(state))] = 'x';
    EXPECT_EQ(seen, "-" + std::string(15, 'x'));
}

TEST(StateIcons, TheLongerStateAndTheMissingInsurer) {
    const std::string insurer = rt::padR("Allbruck", 15);
    const struct {
        const char* vertrag;
        int contractPage;
        int protocolPage;
    } cases[] = {
        {"Antrag an VN", 15, 5},     {"Antrag", 5, 5},
        {"Stornogefahr", 8, 8},      {"Storno", 9, 9},
        {"Deckungsauftrag", 10, 10}, {"Anbahnung/Antrag", 1, 15},
        {"unbekannt", 1, 0},         {"", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contracts::contractStateIcon(insurer, rt::padR(c.vertrag, 18)), c.contractPage)
            << c.vertrag;
        EXPECT_EQ(protocols::stateIcon(insurer, rt::padR(c.vertrag, 18)), c.protocolPage)
            << c.vertrag;
    }
    // Without an insurer both show the empty picture whatever the state.
    EXPECT_EQ(contracts::contractStateIcon(std::string(15, ' '), "Eigen"), 1);
    EXPECT_EQ(protocols::stateIcon(std::string(15, ' '), "Eigen"), 1);
}

}  // namespace
