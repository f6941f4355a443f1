// The main program's dialogs, opened as the clerk opens them and shown at the sizes a screen of
// 1400 × 900 and of 1024 × 768 gives them, their grids holding one row less than fits, exactly
// as many and one more; then their main button. After every step the program's events run dry
// within a bound.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/shell/winshell.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/settle.h"
#include "tests/support/windowroad.h"

namespace {

constexpr int kClerkCustomers = 30;

class ClerkDialogs : public roadtest::RoadTest {
public:
    // The customer window, open on the first customer.
    DTAADRESS& customers() {
        if (auto* open = child<DTAADRESS>("DTAADRESS")) return *open;
        main_->DATEIADRESSEN();
        processEvents();
        auto* w = child<DTAADRESS>("DTAADRESS");
        if (w == nullptr) throw std::runtime_error("no customer window");
        return *w;
    }

    // The windows the dialogs were opened from.
    void closeWindows() {
        for (const char* className : {"DTAADRESS", "DTAMEMO"})
            if (gui::Window* open = main_->FINDCHILDCLASS(className)) open->close();
        processEvents();
    }

    WINSHELL& main() { return *main_; }
    gui::test::ModalScript& script() { return *script_; }
    const std::filesystem::path& backupFolder() const { return backup_.path(); }

protected:
    void SetUp() override {
        RoadTest::SetUp();
        testdata::buildCustomerData(folder().string(),
                                    {.customers = kClerkCustomers, .contractsEach = 2});
        main_ = &startPastSettings();
        main_->setSize({1400, 900});
        ASSERT_TRUE(testsupport::eventsRunDry());
    }

    WINSHELL* main_ = nullptr;
    gui::test::ModalScript* script_ = nullptr;
    testsupport::ScratchFolder backup_{"sicherung"};

    friend class ClerkDialogSizes;
};

// A dialog of the program: how the clerk brings it up, its main button, and whether it holds a
// grid.
struct ClerkDialog {
    const char* name;
    const char* dialogClass;
    // The clerk's step that shows the dialog (the script answers it meanwhile).
    std::function<void(ClerkDialogs&)> open;
    // What the clerk does in the dialog before the sizes (a search that fills its grid).
    std::function<void(gui::DialogWindow&)> fill;
    // The main button pressed, and what it must have done to the dialog.
    std::function<void(ClerkDialogs&, gui::DialogWindow&)> finish;
    bool grid;
    // Shown beside the window it belongs to instead of over it.
    bool modeless = false;
};

// The window of the class anywhere among the main window's windows and their pages.
gui::Window* windowOfClass(gui::Window& holder, const char* className) {
    for (gui::Window* w : holder.children()) {
        if (w->isDestroyed()) continue;
        if (w->className() == className) return w;
        if (gui::Window* inner = windowOfClass(*w, className)) return inner;
    }
    return nullptr;
}

void pressIn(gui::Window& window, const char* button) {
    auto* push = window.control<gui::PushButton>(button);
    ASSERT_NE(push, nullptr) << button;
    push->click();
}

const ClerkDialog kClerkDialogs[] = {
    // The customer search: every customer of a town found, the first taken over.
    {"Kundensuche", "DLGSUCHADRESSE", [](ClerkDialogs& f) { f.customers().DATENSATZSUCHEN(); },
     [](gui::DialogWindow& d) {
         d.control("SLEORT")->setText(testdata::customerAt(0, kClerkCustomers).ort);
         pressIn(d, "PSHSUCHEN");
     },
     [](ClerkDialogs&, gui::DialogWindow& d) {
         pressIn(d, "PSHUEBERNEHMEN");
         EXPECT_TRUE(d.isEnded());
     },
     true},
    // The contract dialog of the customer's first contract, saved with OK. Its pages hold no
    // grid: it is shown at the sizes all the same.
    {"Vertrag",
     "DLGTABVERTRAEGE",
     [](ClerkDialogs& f) {
         auto* page =
             dynamic_cast<contracts::TABVERTRAEGE*>(f.customers().selectPage("TABVERTRAEGE"));
         ASSERT_NE(page, nullptr);
         page->listView().chooseRow(0);
         pressIn(*page, "PSHBEARBEITEN");
     },
     {},
     [](ClerkDialogs& f, gui::DialogWindow& d) {
         // The shared data leave a contract's relevant fields empty: saved all the same.
         f.script().expectBox(gui::BoxAnswer::Yes, "relevanten Felder leer gelassen");
         pressIn(d, "PSHOK");
         EXPECT_TRUE(d.isEnded());
     },
     false},
    // The backup dialog with its log: the folder chosen, "Daten sichern", OK.
    {"Datensicherung",
     "DLGBACKUP",
     [](ClerkDialogs& f) { f.main().DATEIBACKUP(); },
     {},
     [](ClerkDialogs& f, gui::DialogWindow& d) {
         f.script().expectFolder(f.backupFolder().string());
         pressIn(d, "PSHVERZEICHNIS");
         f.script().expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
         pressIn(d, "PSHBACKUP");
         EXPECT_EQ(f.script().shown().back().text,
                   "Die Datensicherung wurde erfolgreich durchgeführt!");
         pressIn(d, "PSHOK");
         EXPECT_TRUE(d.isEnded());
     },
     true},
    // The list of evaluations: the contract statistics chosen, its period asked for; then
    // "Schließen".
    {"Auswertungen",
     "DLGAUSWERTUNGEN",
     [](ClerkDialogs& f) { f.main().DATEIAUSWERTUNGEN(); },
     {},
     [](ClerkDialogs&, gui::DialogWindow& d) {
         auto* rows = d.control<grid::Browser>("BBAUSWERTUNGEN");
         ASSERT_NE(rows, nullptr);
         ASSERT_TRUE(rows->SetCurrentRow(1));
         pressIn(d, "PSHAUSFUEHREN");
         ASSERT_TRUE(testsupport::eventsRunDry());
         gui::Window* period = windowOfClass(d, "DLGAUSWERTUNGDATUM");
         ASSERT_NE(period, nullptr) << "the statistics ask for their period";
         period->close();
         ASSERT_TRUE(testsupport::eventsRunDry());
         pressIn(d, "PSHSCHLIESSEN");
         EXPECT_TRUE(d.isEnded() || d.isDestroyed());
     },
     true,
     true},
    // The memo overview's choice of what it shows: the memo data made, the overview open, its
    // "Darstellung"; one kind marked, OK.
    {"Memoauswahl",
     "DLGMEMOAUSWAHL",
     [](ClerkDialogs& f) {
         f.main().DATEIMEMO();
         ASSERT_TRUE(testsupport::eventsRunDry());
         gui::Window* memo = windowOfClass(f.main(), "DTAMEMO");
         ASSERT_NE(memo, nullptr);
         pressIn(*memo, "PSHDARSTELLUNG");
     },
     {},
     [](ClerkDialogs&, gui::DialogWindow& d) {
         auto* rows = d.control<grid::Browser>("BBMEMOAUSWAHL");
         ASSERT_NE(rows, nullptr);
         ASSERT_TRUE(rows->SetCurrentRow(1));
         pressIn(d, "PSHMARK");
         pressIn(d, "PSHOK");
         EXPECT_TRUE(d.isEnded());
     },
     true},
    // The list of titles kept from the customer's page: a new title entered, OK.
    {"Titelliste",
     "DLGDATENTABELLE",
     [](ClerkDialogs& f) {
         gui::Window* page = f.customers().selectPage("TABADRESS1");
         ASSERT_NE(page, nullptr);
         pressIn(*page, "PSHTITEL");
     },
     {},
     [](ClerkDialogs&, gui::DialogWindow& d) {
         auto* rows = d.control<grid::Browser>("BBROWSERTABELLE");
         ASSERT_NE(rows, nullptr);
         const int before = rows->rowCount();
         pressIn(d, "PSHNEU");
         d.control("SLEEINGABE")->setText("Prof. Dr.");
         pressIn(d, "PSHOK");
         EXPECT_EQ(rows->rowCount(), before + 1) << "the title is entered";
         pressIn(d, "PSHOK");
         EXPECT_TRUE(d.isEnded() || d.isDestroyed());
     },
     true,
     true},
};

class ClerkDialogSizes : public ClerkDialogs, public ::testing::WithParamInterface<ClerkDialog> {};

TEST_P(ClerkDialogSizes, EveryGridSettlesAroundItsHeightAndTheMainButtonWorks) {
    const ClerkDialog& dialog = GetParam();
    testsupport::GridTally tally;
    bool shown = false;
    {
        gui::test::ModalScript script;
        script_ = &script;
        if (!dialog.modeless)
            script.expectDialog(dialog.dialogClass, [&](gui::DialogWindow& d) {
                shown = true;
                if (dialog.fill) dialog.fill(d);
                tally = testsupport::expectDialogSettlesAtItsSizes(d, dialog.name);
                dialog.finish(*this, d);
            });
        dialog.open(*this);
        if (dialog.modeless) {
            ASSERT_TRUE(testsupport::eventsRunDry()) << dialog.name << ": opened";
            auto* d = dynamic_cast<gui::DialogWindow*>(windowOfClass(main(), dialog.dialogClass));
            ASSERT_NE(d, nullptr) << dialog.name;
            shown = true;
            tally = testsupport::expectDialogSettlesAtItsSizes(*d, dialog.name);
            dialog.finish(*this, *d);
        }
        EXPECT_TRUE(testsupport::eventsRunDry()) << dialog.name << ": closed";
        script_ = nullptr;
    }
    ASSERT_TRUE(shown) << dialog.name;
    closeWindows();
    EXPECT_TRUE(testsupport::eventsRunDry()) << dialog.name << ": after";
    if (dialog.grid)
        EXPECT_GT(tally.grids, 0) << dialog.name << " shows no grid";
    else
        EXPECT_EQ(tally.grids, 0) << dialog.name;
    EXPECT_EQ(tally.varied, tally.grids) << dialog.name << ": not every grid took every row count";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ClerkDialogSizes, ::testing::ValuesIn(kClerkDialogs),
                         [](const ::testing::TestParamInfo<ClerkDialog>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
