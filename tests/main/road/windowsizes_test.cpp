// The main program's windows at the sizes a clerk's screen gives them: a main window of
// 1400 × 900 and of 1024 × 768, each window maximised and normal, every page of it in front in
// turn and its grids holding one row less than fits, exactly as many and one more. After every
// step the program's events run dry within a bound: no window lays itself out for ever.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/tabstandard.h"
#include "main/shell/app.h"
#include "main/shell/winshell.h"
#include "platform/gui/control.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/customerdata.h"
#include "tests/support/settle.h"
#include "tests/support/windowroad.h"

namespace {

using testsupport::RoadScreen;

constexpr int kClerkCustomers = 30;

struct ClerkFamily {
    const char* name;
    // Opens the window; first: the first time in the test.
    void (*open)(WINSHELL& main, bool first);
};

const ClerkFamily kClerkFamilies[] = {
    {"Kunden", [](WINSHELL& main, bool) { main.DATEIADRESSEN(); }},
    {"Gesellschaften", [](WINSHELL& main, bool) { main.DATEIGESELLSCHAFTEN(); }},
    {"Vermittler", [](WINSHELL& main, bool) { main.DATEIVERMITTLER(); }},
    {"Termine", [](WINSHELL& main, bool) { main.DATEITERMIN(); }},
    // The quick search for the first customer's town: the list of its customers.
    {"Schnellsuche",
     [](WINSHELL& main, bool) {
         main.DATEISCHNELLSUCHE();
         gui::Window* search = nullptr;
         for (gui::Window* w : main.children())
             if (w->className() == "DLGSCHNELLSUCHE" && !w->isDestroyed()) search = w;
         ASSERT_NE(search, nullptr);
         search->control("SLEPKORT")->setText(testdata::customerAt(0, kClerkCustomers).ort);
         search->control<gui::PushButton>("PSHSUCHEN")->click();
         ASSERT_NE(main.FINDCHILDCLASS("DTASCHNELLSUCHEAUSWAHL"), nullptr);
     }},
    // The first time the memo data are made anew (a run with its progress), then the overview
    // opens on them.
    {"Memo",
     [](WINSHELL& main, bool first) {
         if (first)
             main.DATEIMEMO();
         else
             main.DATEIMEMO2();
     }},
};

class ClerkWindowSizes : public roadtest::RoadTest,
                         public ::testing::WithParamInterface<ClerkFamily> {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        testdata::buildCustomerData(folder().string(),
                                    {.customers = kClerkCustomers, .contractsEach = 2});
    }

    // Every page of the window's tab controls in front in turn, and of the tab controls those
    // pages hold, each with the window's grids around their height.
    void pagesAroundTheirHeight(gui::Window& window, gui::Window& holder, const std::string& where,
                                int& grids, int& varied) {
        for (gui::Control* control : holder.controls()) {
            auto* tabs = dynamic_cast<fw::TABSTANDARD*>(control);
            if (tabs == nullptr) continue;
            for (const fw::TabPageEntry& entry : tabs->PAGES()) {
                tabs->SELECTTAB(entry.symbol);
                const std::string page = where + ", Seite " + entry.symbol;
                ASSERT_TRUE(testsupport::eventsRunDry()) << page;
                grids += int(testsupport::gridsOf(window).size());
                varied += testsupport::expectGridsSettleAroundTheirHeight(window, page);
                if (gui::Window* shown = tabs->GETPAGESYM(entry.symbol))
                    pagesAroundTheirHeight(window, *shown, page, grids, varied);
            }
        }
    }
};

TEST_P(ClerkWindowSizes, EveryPageAndGridSettlesAtEverySize) {
    const ClerkFamily family = GetParam();
    WINSHELL& main = startPastSettings();
    int grids = 0;
    int varied = 0;
    for (const RoadScreen& screen : testsupport::roadScreens()) {
        const std::string where = std::string(family.name) + ", " + screen.name;
        SCOPED_TRACE(where);
        main.setSize(screen.main);
        ASSERT_TRUE(testsupport::eventsRunDry()) << where;
        const std::vector<gui::Window*> before = main.children();
        family.open(main, &screen == &testsupport::roadScreens().front());
        ASSERT_TRUE(testsupport::eventsRunDry()) << where << ": opened";
        gui::Window* window = nullptr;
        for (gui::Window* w : main.children())
            if (std::find(before.begin(), before.end(), w) == before.end() && !w->isDestroyed())
                window = w;
        ASSERT_NE(window, nullptr) << where;
        window->show(screen.maximised ? gui::ShowState::Maximized : gui::ShowState::Normal);
        ASSERT_TRUE(testsupport::eventsRunDry()) << where << ": shown";
        grids += int(testsupport::gridsOf(*window).size());
        varied += testsupport::expectGridsSettleAroundTheirHeight(*window, where);
        pagesAroundTheirHeight(*window, *window, where, grids, varied);
        window->close();
        ASSERT_TRUE(testsupport::eventsRunDry()) << where << ": closed";
    }
    RecordProperty("grids", grids);
    EXPECT_EQ(varied, grids) << family.name << ": not every grid took every row count";
}

INSTANTIATE_TEST_SUITE_P(Windows, ClerkWindowSizes, ::testing::ValuesIn(kClerkFamilies),
                         [](const ::testing::TestParamInfo<ClerkFamily>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
