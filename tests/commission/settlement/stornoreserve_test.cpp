// The cancellation-reserve lines dialog over a real TabSR.dbf: the default lines on a fresh
// data folder, marking in memory, writing on "&OK" only, and a table held by another user.

#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>

#include <filesystem>
#include <memory>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "commission/settlement/dlgstornoreserve.h"
#include "commission/settlement/stornoreserveregister.h"
#include "commission/settlement/stornoreserverules.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "settlementfixture.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;
using Marks = std::vector<std::pair<std::string, bool>>;

// Gives each test its own program folder in a scratch directory, with the data folder Prov below
// it, and puts the process-wide state back to a known start: shell variables, global stores,
// service registry and table settings. The tests compare two views of the same lines: stored()
// reads the table file, shown() the open dialog's rows.
class StornoReserve : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<testsupport::ScratchFolder>("sr");
        folder_ = scratch_->string();
        // Kept with its trailing slash, because the tests hand this string on as the data folder.
        data_ = (folder_ / "Prov").string() + "/";
        fs::create_directories(data_);
        prov::resetShellVariables();
        prov::setProgramFolder(folder_.string() + "/");
        shell::resetGlobalStores();
        fw::clearServiceRegistry();
        // The settings are shared by the whole process, so a file system or flag set by an earlier
        // test would otherwise carry over. hideDeleted has to follow, as this assignment
        // overwrites it.
        dbf::dbSettings() = dbf::DbSettings{};
        dbf::dbSettings().hideDeleted = true;
    }
    // The scratch folder goes last, after the registry and the stores have been cleared.
    void TearDown() override {
        fw::clearServiceRegistry();
        shell::resetGlobalStores();
        prov::resetShellVariables();
        scratch_.reset();
    }

    // The table's rows in record order: Status as stored, Aktiv.
    Marks stored() const {
        // Opens a shared handle of its own, so it sees what is in the file and not what a dialog
        // holds in memory. A handle that has the table exclusively must be closed before this is
        // called.
        dbf::DbServer table;
        EXPECT_TRUE(table.open(os::joinPath(data_, "TabSR.dbf"), true));
        Marks rows;
        for (table.goTop(); !table.eof(); table.skip(1))
            rows.emplace_back(table.fieldGet("Status").asString(),
                              table.fieldGet("Aktiv").asLogic());
        table.close();
        return rows;
    }
    // The dialog's rows: Status, Aktiv.
    static Marks shown(prov::DLGSTORNORESERVE& dialog) {
        // Server rows count from 1, with Aktiv in column 1 and Status in column 2. The pair is
        // built the other way round to match stored(), but the order here is the dialog's, not the
        // record order.
        Marks rows;
        grid::ArrayServer& server = *dialog.rows();
        for (std::uint32_t n = 1; n <= server.lastRec(); ++n)
            rows.emplace_back(server.valueAt(n, 2).asString(), server.valueAt(n, 1).asLogic());
        return rows;
    }
    static void click(gui::DialogWindow& dialog, const char* button) {
        dialog.control<gui::PushButton>(button)->click();
    }
    // Runs the dialog by its name as the main window does, with the script's steps.
    int runDialog(const std::function<void(prov::DLGSTORNORESERVE&)>& steps) {
        // The script has to exist before the dialog runs, since the modal call returns only once
        // the steps have ended the dialog. So every steps function must finish with a click or
        // close that ends it.
        gui::test::ModalScript script;
        script.expectDialog("DLGSTORNORESERVE", [&](gui::DialogWindow& d) {
            steps(dynamic_cast<prov::DLGSTORNORESERVE&>(d));
        });
        // The tests expect 1 after "&OK" and 2 after "&Abbrechen"; -1 stands for a run that gave
        // no result and so matches neither.
        return fw::runDialog("DLGSTORNORESERVE", nullptr).value_or(-1);
    }

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    std::string data_;
};

int countMarked(const Marks& rows) {
    int n = 0;
    for (const auto& row : rows) n += row.second ? 1 : 0;
    return n;
}

// No table is created beforehand and the services are registered without a folder, so the run
// itself must find the data folder and fill it.
TEST_F(StornoReserve, AFreshDataFolderGetsTheDefaultLinesInNameOrder) {
    prov::registerStornoReserveServices();
    EXPECT_EQ(runDialog([](prov::DLGSTORNORESERVE& d) {
                  const Marks rows = shown(d);
                  EXPECT_EQ(rows.size(), 24u);
                  EXPECT_EQ(countMarked(rows), 9);
                  EXPECT_EQ(rt::trim(rows.front().first), "Ausstellung");
                  EXPECT_EQ(rt::trim(rows.back().first), "technische Vers.");  // lower case last
                  // Strictly less, so a duplicate name fails as well as a wrong order. The
                  // comparison is by character code, which puts capitals before small letters.
                  for (std::size_t i = 1; i < rows.size(); ++i)
                      EXPECT_LT(rows[i - 1].first, rows[i].first);
                  grid::Browser* grid = d.BBSTORNORESERVE();
                  EXPECT_EQ(grid->ColumnCount(), 2);
                  EXPECT_EQ(rt::trim(grid->cellText(1, 2)), "Ausstellung");
                  EXPECT_EQ(grid->cellCheck(1, 1), rows.front().second);
                  EXPECT_TRUE(grid->rowBackground(2).has_value());
                  EXPECT_EQ(d.caption(), "Stornoreserve anwenden auf...");
                  EXPECT_TRUE(testsupport::screenshot(d, "dlgstornoreserve"));
                  click(d, "PSHABBRECHEN");
              }),
              2);
    // The dialog was cancelled, yet the lines are in the file: creating the default table does not
    // depend on "&OK".
    EXPECT_EQ(stored().size(), 24u);
}

// Three runs share one table. The first two must leave it untouched, which is why the same
// snapshot still serves as the reference for the third.
TEST_F(StornoReserve, MarksStayInMemoryUntilOk) {
    prov::TABSTORNORES(data_, "Voll");
    const Marks before = stored();
    prov::registerStornoReserveServices(data_);

    // "a&lle setzen", then "&Abbrechen": nothing written; the current row stays current.
    EXPECT_EQ(runDialog([](prov::DLGSTORNORESERVE& d) {
                  ASSERT_TRUE(d.BBSTORNORESERVE()->SetCurrentRow(5));
                  // Marking all changes all 24 rows, so the server's record and the grid's row are
                  // both compared with their values from before the click.
                  const std::uint32_t current = d.rows()->recNo();
                  click(d, "PSHMARKALL");
                  EXPECT_EQ(countMarked(shown(d)), 24);
                  EXPECT_EQ(d.rows()->recNo(), current);
                  EXPECT_EQ(d.BBSTORNORESERVE()->CurrentRow(), 5);
                  click(d, "PSHABBRECHEN");
              }),
              2);
    EXPECT_EQ(stored(), before);

    // The close box writes nothing either.
    runDialog([](prov::DLGSTORNORESERVE& d) {
        click(d, "PSHMARKALL");
        d.close();
    });
    EXPECT_EQ(stored(), before);

    // "alle aufhe&ben", then "&OK": every line unmarked, none lost.
    EXPECT_EQ(runDialog([](prov::DLGSTORNORESERVE& d) {
                  click(d, "PSHDEMARKALL");
                  click(d, "PSHOK");
              }),
              1);
    const Marks cleared = stored();
    // Must stop the test on a difference, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(cleared.size(), before.size());
    EXPECT_EQ(countMarked(cleared), 0);
    for (std::size_t i = 0; i < cleared.size(); ++i) EXPECT_EQ(cleared[i].first, before[i].first);
}

TEST_F(StornoReserve, OneLineIsMarkedByButtonOrByItsCheckBox) {
    prov::TABSTORNORES(data_, "Voll");
    prov::registerStornoReserveServices(data_);
    // Names are carried out of the dialog because row numbers would not do: the dialog sorts by
    // name, while stored() returns record order.
    std::string first, second, third;
    runDialog([&](prov::DLGSTORNORESERVE& d) {
        click(d, "PSHDEMARKALL");
        grid::Browser* grid = d.BBSTORNORESERVE();
        ASSERT_TRUE(grid->SetCurrentRow(1));
        click(d, "PSHMARK");
        ASSERT_TRUE(grid->SetCurrentRow(3));
        click(d, "PSHMARK");
        // Acts on row 3, still current, and takes back the mark just set there. Row 1 stays marked
        // by button, and row 2 follows by check box.
        click(d, "PSHDEMARK");
        QAbstractItemModel* model = grid->model();
        // The Qt model counts from 0, so index(1, 0) is the grid's row 2, column 1.
        EXPECT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(grid->cellCheck(2, 1), true);
        const Marks rows = shown(d);
        first = rows[0].first;
        second = rows[1].first;
        third = rows[2].first;
        click(d, "PSHOK");
    });
    int marked = 0;
    for (const auto& [status, aktiv] : stored()) {
        if (!aktiv) continue;
        ++marked;
        EXPECT_TRUE(status == first || status == second) << status;
    }
    // Together with the name check above, a count of two means that exactly the first and second
    // lines were saved as marked.
    EXPECT_EQ(marked, 2);
}

TEST_F(StornoReserve, NamesKeepTheirTrailingBlanksAndLetterCaseThroughASave) {
    prov::TABSTORNORES(data_, "Voll");
    {
        dbf::DbServer table;
        ASSERT_TRUE(prov::openStornoReserveTable(table, data_));
        table.append();
        // Two blanks inside the name and a small first letter: a save that squeezed blanks or
        // changed case would show up in the comparison below.
        table.fieldPut("Status", rt::Value("vorsorge  x"));
        table.fieldPut("Aktiv", rt::Value(false));
        table.commit();
        table.close();
    }
    dbf::DbServer table;
    ASSERT_TRUE(prov::openStornoReserveTable(table, data_));
    std::vector<prov::StornoReserveLine> lines = prov::readStornoReserveLines(table);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(rt::trim(lines.back().status), "vorsorge  x");  // lower case sorts last
    // Flipping every mark makes each of the 25 lines differ from the file, so a line the save
    // skipped is noticed.
    for (auto& line : lines) line.aktiv = !line.aktiv;
    ASSERT_EQ(prov::writeStornoReserveMarks(table, lines), prov::MarksSaved::Written);
    const std::vector<prov::StornoReserveLine> again = prov::readStornoReserveLines(table);
    table.close();
    ASSERT_EQ(again.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(again[i].status, lines[i].status);
        // Names come back padded to the field's 50 characters; trimmed, "vorsorge  x" would have
        // only 11.
        EXPECT_EQ(rt::length(again[i].status), 50u);
        EXPECT_EQ(again[i].aktiv, lines[i].aktiv);
    }
}

TEST_F(StornoReserve, ATableHeldByAnotherUserIsReportedAndTheMarksAreKept) {
    prov::TABSTORNORES(data_, "Voll");
    const Marks before = stored();
    prov::registerStornoReserveServices(data_);
    dbf::DbServer other;
    ASSERT_TRUE(other.open(os::joinPath(data_, "TabSR.dbf"), true));
    // One locked record is enough to stop the whole save. The table itself is open shared, so the
    // dialog can still read it.
    ASSERT_TRUE(other.rlock(3));

    gui::test::ModalScript script;
    script
        .expectDialog("DLGSTORNORESERVE",
                      [&](gui::DialogWindow& d) {
                          click(d, "PSHMARKALL");
                          click(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          EXPECT_EQ(countMarked(shown(dynamic_cast<prov::DLGSTORNORESERVE&>(d))),
                                    24);
                          // With the lock gone, the second "&OK" saves the marks kept in the
                          // dialog, without marking again.
                          other.unlock();
                          click(d, "PSHOK");
                      })
        .expectBox(gui::BoxAnswer::Ok, "anderen Benutzer bearbeitet");
    EXPECT_EQ(fw::runDialog("DLGSTORNORESERVE", nullptr), 1);
    other.close();
    EXPECT_EQ(countMarked(stored()), 24);
    EXPECT_EQ(stored().size(), before.size());
}

TEST_F(StornoReserve, AWriteThatFailsIsReportedAsSuchAndTheOldMarksStay) {
    prov::TABSTORNORES(data_, "Voll");
    const Marks before = stored();
    prov::registerStornoReserveServices(data_);
    dbf::FaultyFileSystem faulty;
    dbf::dbSettings().fileSystem = &faulty;
    // Answers each error with its default, so the failed write returns to the dialog, which then
    // shows its own box.
    rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    bool stillOpen = false;
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSTORNORESERVE",
                      [&](gui::DialogWindow& d) {
                          click(d, "PSHMARKALL");
                          // Armed only now, so that the failure falls into the save.
                          faulty.failWriteNumber(3);  // a few marks are written, then one fails
                          click(d, "PSHOK");
                          stillOpen = !d.isEnded();
                          click(d, "PSHABBRECHEN");
                      })
        .expectBox(gui::BoxAnswer::Ok, "konnten nicht geschrieben werden");
    EXPECT_EQ(fw::runDialog("DLGSTORNORESERVE", nullptr), 2);
    rt::setErrorHandler(previous);
    // The settings hold a plain pointer to the local object, so it is cleared before the test
    // ends, and before stored() opens the table again.
    dbf::dbSettings().fileSystem = nullptr;
    EXPECT_TRUE(stillOpen);
    const Marks after = stored();
    ASSERT_EQ(after.size(), before.size());
    // Marks written before the failure must have been taken back too, so every line is compared,
    // not just the one that failed.
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].second, before[i].second) << after[i].first;
}

// A table that another workstation holds is said before the dialog would show an empty
// checklist whose "&OK" saves nothing.
TEST_F(StornoReserve, ATableThatCannotBeOpenedIsSaidInsteadOfAnEmptyList) {
    prov::TABSTORNORES(data_, "Voll");
    const Marks before = stored();
    prov::registerStornoReserveServices(data_);
    dbf::DbServer holder;
    // Opened exclusively, unlike the record lock in the earlier test, so the dialog cannot even
    // read the lines.
    ASSERT_TRUE(holder.open(os::joinPath(data_, "TabSR.dbf"), false));
    int reported = 0;
    const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject&) {
        ++reported;
        return rt::ErrorAnswer::byDefault();
    });
    {
        gui::test::ModalScript script;
        // Only a box is expected and no dialog; the run still ends with 2, as after "&Abbrechen".
        script.expectBox(gui::BoxAnswer::Ok, "TabSR.dbf kann zur Zeit nicht geöffnet werden");
        EXPECT_EQ(fw::runDialog("DLGSTORNORESERVE", nullptr), 2);
    }
    rt::setErrorHandler(previous);
    holder.close();
    // The general error handler must not have been called, or the user would be told twice.
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(stored(), before);
}

}  // namespace
