// The main program's dialogs, opened as the clerk opens them and shown at the sizes a screen of
// 1400 × 900 and of 1024 × 768 gives them, their grids holding one row less than fits, exactly
// as many and one more; then their main button. After every step the program's events run dry
// within a bound.

#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/buildcontext.h"
#include "framework/masterdatawindow.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/schema/builders.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/report/previewwindow.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/settle.h"
#include "tests/support/windowroad.h"

namespace {

constexpr int kClerkCustomers = 30;

// The contracts some dialogs need, with their claims and places: the first customer holds the
// first fourteen.
const testdata::ContractDataSpec kClerkContracts{
    .contracts = 60, .customers = kClerkCustomers, .focusCustomer = 0, .focusContracts = 14};
// Where the first customer's mail goes.
constexpr const char* kClerkMail = "erika@beispiel.de";

// The first customer's first contract that meets the test, with the claims and places the data
// give it.
testdata::Contract clerkContract(const std::function<bool(const testdata::Contract&)>& meets) {
    for (const testdata::Contract& c : testdata::contractsOf(0, kClerkContracts))
        if (meets(c)) return c;
    throw std::runtime_error("the contract data hold no such contract");
}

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

    // The customer's contract page with the contract marked.
    contracts::TABVERTRAEGE& contractPage(int contractNumber) {
        auto* page = dynamic_cast<contracts::TABVERTRAEGE*>(customers().selectPage("TABVERTRAEGE"));
        if (page == nullptr) throw std::runtime_error("no contract page");
        for (int row = 0; row < page->listView().rowCount(); ++row)
            if (page->shownRow(row).contractNumber == contractNumber) {
                page->listView().chooseRow(row);
                return *page;
            }
        throw std::runtime_error("the contract page lists no contract " +
                                 std::to_string(contractNumber));
    }

    // The contract dialog of the contract, as "Bearbeiten" on the contract page opens it.
    void editContract(int contractNumber) {
        gui::Window& page = contractPage(contractNumber);
        page.control<gui::PushButton>("PSHBEARBEITEN")->click();
    }

    // A button on a page of a master data window the main window's menu opens.
    void pressOnPage(const char* windowClass, const char* pageClass, const char* button) {
        if (windowClass == std::string("DTAVERMITTLER"))
            main_->DATEIVERMITTLER();
        else
            main_->DATEIGESELLSCHAFTEN();
        processEvents();
        auto* w = dynamic_cast<fw::MasterDataWindow*>(main_->FINDCHILDCLASS(windowClass));
        if (w == nullptr) throw std::runtime_error(std::string("no window ") + windowClass);
        gui::Window* page = w->selectPage(pageClass);
        if (page == nullptr) throw std::runtime_error(std::string("no page ") + pageClass);
        page->control<gui::PushButton>(button)->click();
    }

    // The windows the dialogs were opened from.
    void closeWindows() {
        for (const char* className : {"DTAADRESS", "DTAMEMO", "DTAVERMITTLER", "DTAGESELL"})
            if (gui::Window* open = main_->FINDCHILDCLASS(className)) open->close();
        processEvents();
    }

    WINSHELL& main() { return *main_; }
    gui::test::ModalScript& script() { return *script_; }
    // Previews shown as windows of their own.
    int previews = 0;

    // The dialog at its sizes, its main button pressed: for a modeless dialog opened over a
    // modal one, which must take its road while the modal one is still open.
    void road(gui::DialogWindow& dialog) {
        if (road_) road_(dialog);
    }
    const std::filesystem::path& backupFolder() const { return backup_.path(); }

protected:
    // Whether the folder holds the contract data with their claims and places.
    virtual bool withContracts() const { return false; }

    void SetUp() override {
        RoadTest::SetUp();
        testdata::buildCustomerData(folder().string(),
                                    {.customers = kClerkCustomers, .contractsEach = 2});
        if (withContracts()) {
            testdata::buildContractData(folder().string(), kClerkContracts);
            dbf::DbServer addresses;
            ASSERT_TRUE(addresses.open((folder() / "Adressen.dbf").string()));
            ASSERT_TRUE(addresses.goTo(1));
            ASSERT_TRUE(addresses.rlock());
            addresses.fieldPut("TELEFOND", rt::Value(kClerkMail));
            ASSERT_TRUE(addresses.commit());
            addresses.unlock();
            // The mail's phrase lists, as the program makes them once the mail is set up.
            const std::filesystem::path mail = folder() / "Mailvorlagen";
            std::filesystem::create_directories(mail);
            const schema::BuildContext ctx{.programFolder = folder().string() + "/",
                                           .mailFolder = mail.string() + "/"};
            schema::MAILTABANREDEDBF(ctx, "Voll");
            schema::MAILTABGRUSSDBF(ctx, "Voll");
        }
        main_ = &startPastSettings();
        main_->setSize({1400, 900});
        ASSERT_TRUE(testsupport::eventsRunDry());
    }

    WINSHELL* main_ = nullptr;
    gui::test::ModalScript* script_ = nullptr;
    std::function<void(gui::DialogWindow&)> road_;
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
    // The dialogs the clerk passes on the way to it, answered in the script before it.
    std::function<void(ClerkDialogs&)> lead = {};
    // The folder holds the contract data.
    bool contracts = false;
    // The dialog's own buttons that bring its grid's rows, when it keeps books beside them.
    std::function<testsupport::RowButtons(gui::DialogWindow&)> buttons = {};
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

// The upkeep of a lookup list: a new entry entered, OK; then OK closes it.
std::function<void(ClerkDialogs&, gui::DialogWindow&)> enterInList(const char* entry) {
    return [entry](ClerkDialogs&, gui::DialogWindow& d) {
        auto* rows = d.control<grid::Browser>("BBROWSERTABELLE");
        ASSERT_NE(rows, nullptr);
        const int before = rows->rowCount();
        pressIn(d, "PSHNEU");
        d.control("SLEEINGABE")->setText(entry);
        pressIn(d, "PSHOK");
        EXPECT_EQ(rows->rowCount(), before + 1) << entry << " is entered";
        pressIn(d, "PSHOK");
        EXPECT_TRUE(d.isEnded() || d.isDestroyed());
    };
}

// The contract dialog's mail to the first customer, and beside it the upkeep of one of its lists
// (its button), taken on its road while the mail is open; the mail is cancelled and the
// contract dialog closed with OK afterwards.
ClerkDialog mailList(const char* name, const char* button, const char* entry) {
    return {name,
            "DLGDATENTABELLE",
            [](ClerkDialogs& f) { f.editContract(1); },
            {},
            enterInList(entry),
            true,
            true,
            [button](ClerkDialogs& f) {
                f.script()
                    .expectDialog("DLGTABVERTRAEGE",
                                  [](gui::DialogWindow& d) {
                                      pressIn(d, "PSHMAIL");
                                      pressIn(d, "PSHOK");
                                  })
                    .expectDialog("DLGMAIL", [button, &f](gui::DialogWindow& mail) {
                        pressIn(mail, button);
                        ASSERT_TRUE(testsupport::eventsRunDry());
                        auto* list = dynamic_cast<gui::DialogWindow*>(
                            windowOfClass(mail, "DLGDATENTABELLE"));
                        ASSERT_NE(list, nullptr) << button << " opens its list";
                        f.road(*list);
                        pressIn(mail, "PSHABBRECHEN");
                    });
            },
            true};
}

// The first customer's contract with several claims, and one with places (its places, not a
// number plate).
testdata::Contract clerkClaimsContract() {
    return clerkContract([](const testdata::Contract& c) { return c.claims >= 2; });
}
testdata::Contract clerkPlacesContract() {
    return clerkContract([](const testdata::Contract& c) {
        return c.places > 0 && !c.insurer.empty() && c.line.rfind("Kraftfahrt", 0) != 0;
    });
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
     enterInList("Prof. Dr."),
     true,
     true},
    // The same list from the family page, for the spouse's title.
    {"Titelliste_Familie",
     "DLGDATENTABELLE",
     [](ClerkDialogs& f) {
         gui::Window* page = f.customers().selectPage("TABFAMILIE");
         ASSERT_NE(page, nullptr);
         pressIn(*page, "PSHTITEL");
     },
     {},
     enterInList("Dipl.-Ing."),
     true,
     true},
    // The same list from the broker window's first page and, shown over it, from the insurer
    // window's page of the insurers' managers.
    {"Titelliste_Vermittler",
     "DLGDATENTABELLE",
     [](ClerkDialogs& f) { f.pressOnPage("DTAVERMITTLER", "TABVERMITTLER1", "PSHTITEL"); },
     {},
     enterInList("Dr. med."),
     true,
     true,
     {},
     true},
    {"Titelliste_Betreuer",
     "DLGDATENTABELLE",
     [](ClerkDialogs& f) { f.pressOnPage("DTAGESELL", "TABBETREUER", "PSHTITEL"); },
     {},
     enterInList("Mag."),
     true,
     true,
     {},
     true},
    // The contract mail's salutations and greetings.
    mailList("Mailanreden", "PSHANREDETEXTE", "Hallo"),
    mailList("Grussformeln", "PSHGRUSSTEXTE", "Viele Grüße"),
    // The claim chooser: the claim notice printed for a contract with several claims, from the
    // contract page's print choice in preview; one claim chosen, "Drucken".
    {"Schadenauswahl",
     "DLGSCHADENAUSWAHL",
     [](ClerkDialogs& f) {
         f.contractPage(clerkClaimsContract().number);
         const report::ScopedChildPreviewRunner previews([&f](report::PreviewChildWindow& p) {
             ++f.previews;
             p.close();
         });
         f.customers().DATENSATZDRUCKEN();
         EXPECT_EQ(f.previews, 1) << "the notice of the chosen claim is previewed";
     },
     {},
     [](ClerkDialogs&, gui::DialogWindow& d) {
         auto* rows = d.control<grid::Browser>("BBSCHADEN");
         ASSERT_NE(rows, nullptr);
         ASSERT_TRUE(rows->SetCurrentRow(2));
         pressIn(d, "PSHDRUCKEN");
         EXPECT_TRUE(d.isEnded());
     },
     true,
     false,
     [](ClerkDialogs& f) {
         f.script().expectDialog("Druckauswahl Verträge", [](gui::DialogWindow& d) {
             auto* notice = d.control<gui::CheckBox>("CHKSCHADENMELDUNG");
             ASSERT_NE(notice, nullptr);
             notice->click();
             pressIn(d, "PSHPREVIEW");
         });
     },
     true},
    // The places of a contract from its general page: one place added, OK; the contract dialog
    // closed with OK afterwards. The dialog keeps its entries beside the grid's rows, so they
    // come and go through its "Neu" and "Löschen".
    {"Orte",
     "DLGORTE",
     [](ClerkDialogs& f) { f.editContract(clerkPlacesContract().number); },
     {},
     [](ClerkDialogs&, gui::DialogWindow& d) {
         pressIn(d, "PSHNEU");
         d.control("SLEORTE")->setText("Garage Lindenweg 4");
         pressIn(d, "PSHOK");
         EXPECT_TRUE(d.isEnded());
         EXPECT_EQ(d.result(), 2) << "the contract has further places";
     },
     true,
     false,
     [](ClerkDialogs& f) {
         f.script().expectDialog("DLGTABVERTRAEGE", [](gui::DialogWindow& d) {
             gui::Window* general = windowOfClass(d, "DLGVERTRAEGE1");
             ASSERT_NE(general, nullptr);
             pressIn(*general, general->control("PSHORTE1")->isVisible() ? "PSHORTE1" : "PSHORTE2");
             pressIn(d, "PSHOK");
         });
     },
     true,
     [](gui::DialogWindow& d) {
         auto* rows = d.control<grid::Browser>("BROWSERORTE")->arrayServer();
         auto* add = d.control<gui::PushButton>("PSHNEU");
         auto* remove = d.control<gui::PushButton>("PSHLOESCHEN");
         return testsupport::RowButtons{[add] {
                                            add->click();
                                            return true;
                                        },
                                        [rows, remove](std::uint32_t record) {
                                            if (!rows->goTo(record)) return false;
                                            remove->click();
                                            return rows->deletedAt(record);
                                        }};
     }},
};

class ClerkDialogSizes : public ClerkDialogs, public ::testing::WithParamInterface<ClerkDialog> {
protected:
    bool withContracts() const override { return GetParam().contracts; }
};

TEST_P(ClerkDialogSizes, EveryGridSettlesAroundItsHeightAndTheMainButtonWorks) {
    const ClerkDialog& dialog = GetParam();
    testsupport::GridTally tally;
    bool shown = false;
    {
        gui::test::ModalScript script;
        script_ = &script;
        const auto road = [&](gui::DialogWindow& d) {
            shown = true;
            if (dialog.fill) dialog.fill(d);
            std::optional<testsupport::RowButtons> buttons;
            if (dialog.buttons) buttons = dialog.buttons(d);
            tally = testsupport::expectDialogSettlesAtItsSizes(d, dialog.name,
                                                               buttons ? &*buttons : nullptr);
            dialog.finish(*this, d);
        };
        road_ = road;
        if (dialog.lead) dialog.lead(*this);
        if (!dialog.modeless) script.expectDialog(dialog.dialogClass, road);
        dialog.open(*this);
        // A modeless dialog opened over a modal one took its road there.
        if (dialog.modeless && !shown) {
            ASSERT_TRUE(testsupport::eventsRunDry()) << dialog.name << ": opened";
            auto* d = dynamic_cast<gui::DialogWindow*>(windowOfClass(main(), dialog.dialogClass));
            ASSERT_NE(d, nullptr) << dialog.name;
            road(*d);
        }
        EXPECT_TRUE(testsupport::eventsRunDry()) << dialog.name << ": closed";
        script_ = nullptr;
        road_ = nullptr;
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
