// Every reader of the main program reads a group's tables as no other workstation's save leaves
// them half: the quick search, a statistics, a list and a window's load each wait while another
// workstation's change of the contract group is half written, say so, and read the whole change
// once it is committed; when the change keeps the gate for the whole wait, they show nothing of
// the group and the clerk is told after the command.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/changegroups.h"
#include "framework/dlgprogress.h"
#include "framework/gatewait.h"
#include "framework/maintables.h"
#include "framework/officefolders.h"
#include "main/contracts/contractlist.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/portfoliototals.h"
#include "main/insurers/insurerstatistics.h"
#include "main/search/quicksearch.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/main/contracts/contractwindowtest.h"
#include "tests/support/changeelsewhere.h"
#include "tests/support/customerdata.h"

namespace {

class ReadersAtTheGate;

struct ReaderCase {
    const char* name;
    // The other workstation's change: its first write is made before the reader starts, the
    // second only while the reader waits.
    std::function<std::vector<testsupport::RecordWrite>(ReadersAtTheGate&)> writes;
    // What the reader shows, as one text.
    std::function<std::string(ReadersAtTheGate&)> read;
    // What it shows when it may read nothing of the group.
    std::string nothing;
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

// The gate wait's progress window while it is up, else nullptr.
fw::DLGPROGRESS* gateWaitWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        auto* progress = dynamic_cast<fw::DLGPROGRESS*>(gui::Window::of(top));
        if (progress != nullptr && progress->caption() == fw::kGateWaitCaption) return progress;
    }
    return nullptr;
}

class ReadersAtTheGate : public ctrtest::ContractWindowTest,
                         public ::testing::WithParamInterface<ReaderCase> {
protected:
    void SetUp() override {
        ContractWindowTest::SetUp();
        saved_ = dbf::dbSettings();
        build(4, 3, 30);
        dbf::dbSettings().changeGroups = fw::officeChangeGroups(fw::officeFolders(folder_));
        dbf::dbSettings().readsUnderGates = true;
        dbf::dbSettings().durable = false;
    }
    void TearDown() override {
        dbf::endReadBatch();
        ContractWindowTest::TearDown();
        dbf::dbSettings() = saved_;
    }

public:
    std::string table(const char* name) const { return file(name); }
    // A write of a contract's field (its row number from 0).
    testsupport::RecordWrite contract(int row, const char* field, double value) const {
        return {file("Vertrag.dbf"), std::uint32_t(row + 1), field, rt::Value(value)};
    }
    const testdata::ContractDataSpec& spec() const { return spec_; }
    using ContractWindowTest::openWindow;
    using ContractWindowTest::page;
    bool windowOpen = false;

protected:
    dbf::DbSettings saved_;
};

std::string quickSearchAnreden(ReadersAtTheGate& t) {
    std::string seen;
    for (int customer = 0; customer < 2; ++customer) {
        const std::string name = testdata::customerAt(customer, t.spec().customers).nname;
        const search::QuickHits hits = search::quickSearch(search::QuickCriterion::PKNACHNAME, name,
                                                           {t.table(""), t.table("")});
        for (const rt::Array& row : hits.rows)
            seen += rt::alltrim(row[2].asString()) + "|";  // Anrede
    }
    return seen;
}

std::string insurerArrears(ReadersAtTheGate& t) {
    const std::string insurer = testdata::contractAt(0, t.spec()).insurer;
    const customers::PortfolioTotals totals =
        insurers::insurerTotals(t.table(""), insurer, "", customers::DisplayCurrency{});
    return std::to_string(totals.arrears);
}

std::string listedPremiums(ReadersAtTheGate& t) {
    dbf::DbServer contracts;
    if (!contracts.open(t.table("Vertrag.dbf"), true, true)) return "not opened";
    for (std::string_view index : schema::contractIndexFiles())
        contracts.setIndex(t.table(std::string(index).c_str()));
    contracts::RowSelection selection;
    selection.kind = contracts::PageKind::Insurer;
    selection.allRows = true;
    selection.fields = {"V_NR", "BEITRAG"};
    std::string seen;
    for (const contracts::ListRow& row : contracts::selectRows(contracts, selection))
        seen +=
            contracts::cellText(row.cells[0], 0) + "=" + contracts::cellText(row.cells[1], 2) + "|";
    return seen;
}

std::string windowPremiums(ReadersAtTheGate& t) {
    if (!t.windowOpen) {
        t.openWindow();
        t.windowOpen = true;
    }
    contracts::TABVERTRAEGE& page = t.page();
    page.DELETELISTVIEWITEMS();
    page.BUILDLISTVIEWITEMS();
    gui::ListView& list = page.listView();
    std::string seen;
    for (int r = 0; r < list.rowCount(); ++r) seen += list.rowText(r, 9) + "|";  // "Beitrag"
    return seen;
}

// The first contract and the next one of the same insurer.
std::vector<testsupport::RecordWrite> arrearsOfOneInsurer(ReadersAtTheGate& t) {
    const std::string insurer = testdata::contractAt(0, t.spec()).insurer;
    int other = 1;
    while (other < t.spec().contracts && testdata::contractAt(other, t.spec()).insurer != insurer)
        ++other;
    return {t.contract(0, "RUECKSTAND", 333.33), t.contract(other, "RUECKSTAND", 444.44)};
}

const ReaderCase kReaderCases[] = {
    {"QuickSearch",
     [](ReadersAtTheGate& t) {
         return std::vector<testsupport::RecordWrite>{
             {t.table("Adressen.dbf"), 1, "ANREDE", rt::Value("Familie")},
             {t.table("Adressen.dbf"), 2, "ANREDE", rt::Value("Familie")}};
     },
     quickSearchAnreden, ""},
    {"InsurerStatistics", arrearsOfOneInsurer, insurerArrears, std::to_string(0.0)},
    {"ContractList",
     [](ReadersAtTheGate& t) {
         return std::vector<testsupport::RecordWrite>{
             t.contract(0, "BEITRAG", 4711.11),
             t.contract(t.spec().contracts - 1, "BEITRAG", 815.5)};
     },
     listedPremiums, ""},
    {"CustomerWindowContracts",
     [](ReadersAtTheGate& t) {
         return std::vector<testsupport::RecordWrite>{t.contract(0, "BEITRAG", 4711.11),
                                                      t.contract(1, "BEITRAG", 815.5)};
     },
     windowPremiums, ""},
};

TEST_P(ReadersAtTheGate, WaitForAHalfWrittenChangeSaySoAndReadItWhole) {
    const ReaderCase& c = GetParam();
    const dbf::ChangeGroup group = fw::contractChanges(folder_);
    const std::string before = c.read(*this);
    EXPECT_EQ(dbf::endReadBatch(), "");

    std::string seen;
    bool saidSo = false;
    {
        testsupport::ChangeElsewhere other(group, c.writes(*this));
        ASSERT_TRUE(other.halfWritten());
        fw::showGateWaits();
        const auto shown = dbf::dbSettings().gateWaiting;
        // The other workstation's change goes on once the wait is shown.
        dbf::dbSettings().gateWaiting = [&](const dbf::GateWait& wait) {
            const bool goOn = shown(wait);
            if (!wait.ended && !saidSo && gateWaitWindow() != nullptr) {
                saidSo = true;
                other.finish();
            }
            return goOn;
        };
        seen = c.read(*this);
        EXPECT_EQ(dbf::endReadBatch(), "");
        EXPECT_TRUE(other.committed());
        fw::stopShowingGateWaits();
    }
    EXPECT_TRUE(saidSo) << "the reader waited in view of the clerk";
    const std::string after = c.read(*this);
    EXPECT_EQ(dbf::endReadBatch(), "");
    EXPECT_NE(after, before) << "the change shows";
    EXPECT_EQ(seen, after) << "the reader read the whole change, not half of it";

    // A change that keeps the gate for the whole wait: nothing of the group is shown, and the
    // clerk is told after the command.
    dbf::dbSettings().changeGateWaitMilliseconds = 50;
    testsupport::ChangeElsewhere keeping(group, c.writes(*this));
    ASSERT_TRUE(keeping.halfWritten());
    EXPECT_EQ(c.read(*this), c.nothing);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "wird daher nicht gezeigt");
    fw::endReadBatch();
    QApplication::processEvents();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text,
              fw::readRefusedText(dbf::changeGateBusyText(fw::contractChanges(folder_))));
}

INSTANTIATE_TEST_SUITE_P(EachReader, ReadersAtTheGate, ::testing::ValuesIn(kReaderCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
