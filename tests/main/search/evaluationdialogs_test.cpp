// The evaluation list from the main window's command and the start window's tile: its
// catalogue with and without the marker file, the description of a chosen row, the selection
// dialog's lists, and a run of each evaluation into the print preview.

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "main/search/dlgauswertungdatum.h"
#include "main/search/dlgauswertungen.h"
#include "main/search/searchclasses.h"
#include "main/shell/dtastart.h"
#include "main/shell/programnames.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/paths.h"
#include "platform/os/recordingdesktop.h"
#include "platform/report/previewwindow.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/contractdata.h"

namespace {

using search::DLGAUSWERTUNGDATUM;
using search::DLGAUSWERTUNGEN;

// Runs the evaluation dialogs inside a real main window over small tables written to the test's
// folder. A list opened by the command or the tile becomes a child of the main window, and the
// selection dialog becomes a child of its list, so the helpers find both by walking children. Row
// 1 of the catalogue leads through the selection dialog to the preview, while row 2 goes there
// directly. The print preview and message boxes are modal, so a ModalScript must be in place
// before the call that brings them up. Closed dialogs are checked for only after the event queue
// has run.
class EvaluationDialogs : public custtest::CustomerTest {
protected:
    // The order matters: the base class comes first because folder_ is used right after it, and
    // the registry is cleared before registerSearchClasses, or the registrations would be wiped
    // again. Folders, desktop and tables are ready before the main window is built.
    void SetUp() override {
        CustomerTest::SetUp();
        std::filesystem::create_directories(folder_ + "windows");
        os::setWindowsFolder(folder_ + "windows");
        shell::setExecutableFolder(folder_);
        desktopGuard_ = std::make_unique<os::ScopedDesktop>(desktop_);
        shell::clearServiceRegistry();
        build(3);
        testdata::buildContractData(folder_, {.contracts = 9, .customers = 3, .dependents = false});
        writeInsurers();
        search::registerSearchClasses();
        main_ = std::make_unique<WINSHELL>(nullptr, false);
        main_->setSize({1000, 700});
        main_->show();
    }
    // Takes things down in the opposite direction. The main window goes first, and the event loop
    // then runs while the recording desktop is still installed, so work left over from closing
    // windows does not meet the restored one. Without the explicit resets both members would
    // outlive the base class's TearDown.
    void TearDown() override {
        main_.reset();
        QApplication::processEvents();
        desktopGuard_.reset();
        shell::clearServiceRegistry();
        os::setWindowsFolder({});
        shell::setExecutableFolder({});
        CustomerTest::TearDown();
    }
    // The working insurer list: one insurer in two categories.
    void writeInsurers() {
        ASSERT_TRUE(dbf::DbServer::create(folder_ + "GesTemp.dbf",
                                          {{"Gesell", 'C', 15, 0}, {"Sparte", 'C', 6, 0}}));
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "GesTemp.dbf", false));
        // The names are deliberately out of alphabetical order and Alpha comes twice, so the
        // insurer box shows a sorted list without repeats only if the dialog produces one.
        for (auto [name, category] :
             {std::pair{"Gamma", "Bausp"}, std::pair{"Alpha", "LV"}, std::pair{"Delta", "Sach"},
              std::pair{"Alpha", "KV"}, std::pair{"Beta", "LV"}}) {
            ASSERT_TRUE(t.append());
            t.fieldPut("Gesell", rt::Value(name));
            t.fieldPut("Sparte", rt::Value(category));
        }
        ASSERT_TRUE(t.commit());
        // Both fields have fixed widths, so the key is 15 + 6 = 21 characters and sorts by name
        // first, then category: Alpha/KV comes before Alpha/LV, then Beta, Delta and Gamma.
        ASSERT_TRUE(t.createIndex(folder_ + "GesTemp.ntx", "Gesell+Sparte"));
        t.close();
    }
    // Keeps the order of the main window's children; the tests rely on a list opened later
    // standing behind the earlier one. Windows already marked destroyed are left out, even if they
    // are still among the children.
    std::vector<DLGAUSWERTUNGEN*> lists() const {
        std::vector<DLGAUSWERTUNGEN*> found;
        for (gui::Window* w : main_->children())
            if (auto* d = dynamic_cast<DLGAUSWERTUNGEN*>(w); d != nullptr && !d->isDestroyed())
                found.push_back(d);
        return found;
    }
    // Answers null when no live selection dialog hangs under the list, which the tests read as
    // "the dialog has ended". With several, the last child wins.
    static DLGAUSWERTUNGDATUM* selectionOf(DLGAUSWERTUNGEN& list) {
        DLGAUSWERTUNGDATUM* found = nullptr;
        for (gui::Window* w : list.children())
            if (auto* d = dynamic_cast<DLGAUSWERTUNGDATUM*>(w); d != nullptr && !d->isDestroyed())
                found = d;
        return found;
    }
    // Moves the grid's current row and then calls the list's handler directly with the same cell,
    // in place of a mouse click. Rows and columns count from 1.
    static void choose(DLGAUSWERTUNGEN& list, int row) {
        ASSERT_TRUE(list.browser()->SetCurrentRow(row));
        list.CELLSELECT({list.browser(), row, 1});
    }
    // A box that is not found gives an empty vector, so a comparison with the expected entries
    // fails instead of dereferencing null.
    static std::vector<std::string> items(gui::Window& w, const char* box) {
        std::vector<std::string> all;
        auto* b = w.control<gui::ComboBox>(box);
        for (int i = 0; b != nullptr && i < b->itemCount(); ++i) all.push_back(b->itemText(i));
        return all;
    }
    // Expects the print preview; answers its page count.
    static void expectPreview(gui::test::ModalScript& script, int& pages, std::string& title) {
        // The handler runs while the preview is open, inside the call that opened it, and must
        // close the dialog for that call to return. It writes through references, so pages and
        // title have to outlive the script. The cast relies on the expected dialog name belonging
        // to a PreviewDialog.
        script.expectDialog("RPPRINTPREVIEW", [&](gui::DialogWindow& d) {
            pages = static_cast<report::PreviewDialog&>(d).pane().pageCount();
            title = d.caption();
            d.close();
        });
    }

    // Members are destroyed in reverse order, so the desktop is declared before the guard that
    // refers to it.
    os::RecordingDesktop desktop_;
    std::unique_ptr<os::ScopedDesktop> desktopGuard_;
    std::unique_ptr<WINSHELL> main_;
};

TEST_F(EvaluationDialogs, TheCommandAndTheStartTileOpenTheListWithItsCatalogue) {
    EXPECT_TRUE(main_->commandAvailable("DATEIAUSWERTUNGEN"));
    main_->DATEISTART();
    auto* start = dynamic_cast<DTASTART*>(main_->FINDCHILDCLASS("DTASTART"));
    ASSERT_NE(start, nullptr);
    start->PSHAUSWERTUNGEN();
    ASSERT_EQ(lists().size(), 1u);
    // The vector is a temporary, but the window it points to belongs to the main window, so the
    // reference stays good after this statement.
    DLGAUSWERTUNGEN& list = *lists()[0];
    EXPECT_EQ(list.caption(), "Tarvik - Auswertungen");
    EXPECT_FALSE(list.isModal());
    EXPECT_EQ(list.catalogue()->lastRec(), 1u);
    // The description whole, as the grid's column shows it.
    EXPECT_EQ(list.browser()->cellText(1, 1),
              "Vertragsstatistik: \"Verträge\" nach Versicherungssparten und Risikoschlüssel, "
              "Gesellschaft und Vermittler");
    // The row the grid marks on opening is the chosen one: a click on it changes nothing.
    EXPECT_TRUE(list.control("PSHAUSFUEHREN")->isEnabled());

    choose(list, 1);
    EXPECT_TRUE(list.control("PSHAUSFUEHREN")->isEnabled());
    const std::string description = list.control<gui::MultiLineEdit>("MLEBESCHREIBUNG")->text();
    // The 36 bytes end at "Vertr", so the comparison needs plain ASCII only and does not cut
    // through an umlaut.
    EXPECT_EQ(description.substr(0, 36), "Auswertung aller gespeicherten Vertr");
    EXPECT_NE(description.find("Vertragsbestand."), std::string::npos);

    // The marker file counts when a list opens, not for the list already open.
    std::ofstream(folder_ + "QDCS.txt") << "";
    EXPECT_EQ(list.catalogue()->lastRec(), 1u);
    main_->DATEIAUSWERTUNGEN();
    ASSERT_EQ(lists().size(), 2u);
    DLGAUSWERTUNGEN& second = *lists()[1];
    EXPECT_EQ(second.catalogue()->lastRec(), 2u);
    choose(second, 2);
    EXPECT_EQ(second.control<gui::MultiLineEdit>("MLEBESCHREIBUNG")->text(),
              "Nur Quendor - Cross-Selling Darstellung");

    second.PSHSCHLIESSEN();
    QApplication::processEvents();
    EXPECT_EQ(lists().size(), 1u);
}

TEST_F(EvaluationDialogs, TheSelectionDialogFillsItsListsAndComputesIntoThePreview) {
    main_->DATEIAUSWERTUNGEN();
    ASSERT_EQ(lists().size(), 1u);
    DLGAUSWERTUNGEN& list = *lists()[0];
    choose(list, 1);
    // Returns with the selection dialog still open, so the test can work its controls without a
    // script.
    list.PSHAUSFUEHREN();
    DLGAUSWERTUNGDATUM* selection = selectionOf(list);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->caption(), "Auswertung - Selektion");
    EXPECT_EQ(selection->control<gui::ComboBox>("CMBSTATUS")->text(), "Eigen");
    // The fifteen states and the contracts saved without one.
    const auto states = items(*selection, "CMBSTATUS");
    EXPECT_EQ(states.size(), 16u);
    EXPECT_NE(std::find(states.begin(), states.end(), "ohne Status"), states.end());
    EXPECT_EQ(selection->control<gui::ComboBox>("CMBMONAT")->text(), "März");  // today 17.03.
    EXPECT_EQ(items(*selection, "CMBVERMITTLER").front(), "Alle");
    const auto brokers = items(*selection, "CMBVERMITTLER");
    EXPECT_NE(std::find(brokers.begin(), brokers.end(), "V101"), brokers.end());
    // Every insurer once; then those of one category.
    EXPECT_EQ(items(*selection, "CMBGESELL"),
              (std::vector<std::string>{"Alle", "Alpha", "Beta", "Delta", "Gamma"}));
    auto* groups = selection->control<gui::ComboBox>("CMBSPARTE");
    // Items count from 0. The choice refills the insurer box: category LV holds Alpha and Beta,
    // and Bausp, chosen next, holds only Gamma.
    groups->chooseItem(2);  // Lebensversicherer
    EXPECT_EQ(items(*selection, "CMBGESELL"), (std::vector<std::string>{"Alle", "Alpha", "Beta"}));
    groups->chooseItem(5);  // Bausparkassen
    EXPECT_EQ(items(*selection, "CMBGESELL"), (std::vector<std::string>{"Alle", "Gamma"}));
    groups->chooseItem(0);

    // Abbruch computes nothing (no preview comes) and leaves the list as it was.
    {
        // The script expects nothing and stays in place while events run, so a preview opened late
        // by a queued event would still fall within its scope.
        gui::test::ModalScript script;
        selection->PSHABBRUCH();
        QApplication::processEvents();
    }
    EXPECT_EQ(selectionOf(list), nullptr);
    EXPECT_TRUE(list.control("PSHAUSFUEHREN")->isEnabled());

    // OK: the statistics in the preview; the selection dialog ends.
    list.PSHAUSFUEHREN();
    // Fetched anew, because the cancelled dialog is gone and the old pointer must not be used.
    selection = selectionOf(list);
    ASSERT_NE(selection, nullptr);
    int pages = 0;
    std::string title;
    {
        gui::test::ModalScript script;
        expectPreview(script, pages, title);
        selection->PSHOK();
    }
    EXPECT_EQ(pages, 1);
    // These reads must come before the event loop runs below: the dialog has ended, but its object
    // is still there until then.
    EXPECT_EQ(selection->SIMONAT(), 3);
    EXPECT_EQ(selection->selection().state, "Eigen");
    QApplication::processEvents();
    EXPECT_EQ(selectionOf(list), nullptr);
    EXPECT_TRUE(list.isEnabled());
}

TEST_F(EvaluationDialogs, ADoubleClickOnTheCrossSellingRowShowsItsReport) {
    std::ofstream(folder_ + "QDCS.txt") << "";
    main_->DATEIAUSWERTUNGEN();
    ASSERT_EQ(lists().size(), 1u);
    DLGAUSWERTUNGEN& list = *lists()[0];
    // Row 2 exists only because the marker file was written before the list opened.
    ASSERT_TRUE(list.browser()->SetCurrentRow(2));
    int pages = 0;
    std::string title;
    {
        gui::test::ModalScript script;
        expectPreview(script, pages, title);
        // No CELLSELECT comes before this, so the double click alone has to choose the evaluation
        // and run it. The preview opens and closes within the call.
        list.CELLDOUBLECLICK({list.browser(), 2, 1});
    }
    // One page for the summary and one for the combinations.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(list.selectedEvaluation(), 2);
    EXPECT_TRUE(list.isEnabled());
}

// Without a contract table the evaluation says so and opens no report.
TEST_F(EvaluationDialogs, AMissingContractTableIsToldAndNoReportOpens) {
    std::ofstream(folder_ + "QDCS.txt") << "";
    main_->DATEIAUSWERTUNGEN();
    ASSERT_EQ(lists().size(), 1u);
    DLGAUSWERTUNGEN& list = *lists()[0];
    // Removed only after the list is open, so the missing table is met when an evaluation runs.
    std::filesystem::remove(folder_ + "Vertrag.dbf");
    gui::test::ModalScript script;
    // One box for each of the two evaluations, both naming the table. No preview is scripted, as
    // none should open.
    script.expectBox(gui::BoxAnswer::Ok, "Vertrag.dbf")
        .expectBox(gui::BoxAnswer::Ok, "Vertrag.dbf");
    choose(list, 2);
    list.PSHAUSFUEHREN();
    choose(list, 1);
    list.PSHAUSFUEHREN();
    DLGAUSWERTUNGDATUM* selection = selectionOf(list);
    ASSERT_NE(selection, nullptr);
    selection->PSHOK();
    EXPECT_TRUE(selection->isVisible());  // the selection stays for another try
    EXPECT_TRUE(list.isEnabled());
}

}  // namespace
