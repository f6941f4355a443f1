// The column-view page: the fixed column set of each owner class, the grid settings, the
// shading of rows at even positions of the server's order, and the link made each time the
// page is shown.

#include "framework/tabbrowser.h"

#include "framework/dbowner.h"
#include "framework/dtawindow.h"
#include "framework/gridbrush.h"
#include "framework/tabstandard.h"
#include "platform/grid/browser.h"
#include "tests/framework/datawintest.h"
#include "tests/framework/gframetest.h"

namespace {

// The order of the names matters: each set is compared as a whole with the grid's columns in
// display order. The sets also supply the fields of the test tables.
const std::vector<std::string> kAddressSet{
    "ADRESSNR", "ANREDE",   "VNAME",    "NNAME",    "GEBDAT", "STRASSE", "PLZ",      "ORT",
    "TELEFONA", "TELEFONB", "TELEFONC", "TELEFOND", "FAX",    "BERUFNR", "BSTATUS1", "BSTATUS2"};
const std::vector<std::string> kBrokerSet{"VERMITTNR", "ANREDE", "VNAME", "NNAME",    "GEBDAT",
                                          "STRASSE",   "PLZ",    "ORT",   "TELEFONA", "VERMEMAIL1"};
const std::vector<std::string> kInsurerSet{"GESNR",  "GKURZ",    "GESELL",   "SPARTE",
                                           "EIGENE", "HVFIRMA1", "HVFIRMA2", "HVSTRASSE",
                                           "HVPLZ",  "HVORT",    "HVTEL1"};

// A data window of the class Name whose DB is the server it is given, with a tab control.
template <const char* Name>
class Owner : public fw::DTAWINDOW, public fw::DbOwner {
public:
    Owner(gui::Window* shell, dbf::DbServer* db) : fw::DTAWINDOW(shell), db_(db) {
        // The window takes ownership of the tab control; tabs is only a typed pointer to it, valid
        // as long as the window lives.
        tabs = static_cast<fw::TABSTANDARD*>(
            &addControl(std::make_unique<fw::TABSTANDARD>(*this, 100, "TABCONTROL")));
    }
    dbf::DbServer* DB() const override { return db_; }
    static const gui::CommandTable& classCommands() {
        // The table is a static of the template instance, so each Name has its own command table,
        // chained to that of DTAWINDOW. This gives the otherwise identical owners different class
        // names.
        static const gui::CommandTable table =
            gui::CommandTable::of<Owner>(Name, &fw::DTAWINDOW::classCommands(), {});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    fw::TABSTANDARD* tabs;

private:
    // Not owned: the server has to outlive the window, which is why the tests declare their
    // servers first.
    dbf::DbServer* db_;
};

// The names are arrays at namespace scope because a string literal cannot be a template argument.
constexpr char kAdress[] = "DTAADRESS";
constexpr char kVermittler[] = "DTAVERMITTLER";
constexpr char kGesell[] = "DTAGESELL";
// Starts with the broker's class name on purpose: a comparison by prefix would wrongly choose the
// broker set.
constexpr char kOther[] = "DTAVERMITTLERNEU";

// The fields a grid shows, in display order.
std::vector<std::string> shownFields(const grid::Browser& b) {
    std::vector<std::string> names;
    for (const grid::Column* c : b.ColumnOpenList()) names.push_back(c->FieldSym().name());
    return names;
}

class TabBrowserTest : public ::testing::Test {
protected:
    // A table with the set's fields and two more, and five records whose first field counts
    // down, so that an index on it reverses the record order.
    std::string makeTable(const std::string& name, std::vector<std::string> fields) {
        // The two additional fields, one in second place and one at the end, must not turn up in
        // the grid. A grid that simply showed all fields of the table would fail. The parameter is
        // a copy, so the shared set stays unchanged, and it must not be empty because of the
        // insert position.
        fields.insert(fields.begin() + 1, "MEMOTEXT");
        fields.push_back("EXTRA");
        const std::string path = folder / name;
        std::vector<std::vector<std::string>> rows;
        // Record 1 gets the value 5 and record 5 the value 1. Single digits sort the same as text
        // and as numbers, so an index on the first field yields records 5, 4, 3, 2, 1.
        for (int i = 5; i >= 1; --i) rows.push_back({std::to_string(i), "x"});
        gframe::makeTable(path, gframe::textFields(fields, 10), rows);
        return path;
    }

    // Members are destroyed in reverse order: the shell goes first, then the folder with the
    // tables, and the settings last.
    gframe::TableSettings settings;
    testsupport::ScratchFolder folder;
    dwtest::TestShell shell;
};

TEST_F(TabBrowserTest, EachOwnerClassGetsItsFixedColumnSet) {
    struct Case {
        const char* table;
        const std::vector<std::string>* fields;
    };
    dbf::DbServer addresses, brokers, insurers, others;
    ASSERT_TRUE(addresses.open(makeTable("Adressen.dbf", kAddressSet)));
    ASSERT_TRUE(brokers.open(makeTable("Vermitt.dbf", kBrokerSet)));
    ASSERT_TRUE(insurers.open(makeTable("GesTemp.dbf", kInsurerSet)));
    ASSERT_TRUE(others.open(makeTable("AdrTemp.dbf", kAddressSet)));

    Owner<kAdress> customer(&shell, &addresses);
    Owner<kVermittler> broker(&shell, &brokers);
    Owner<kGesell> insurer(&shell, &insurers);
    Owner<kOther> other(&shell, &others);  // not exactly one of the three: the address set
    // The owners are held as plain gui::Window pointers, so the page has to find the class name
    // and the server from the object itself.
    const std::pair<gui::Window*, const std::vector<std::string>*> cases[] = {
        {&customer, &kAddressSet},
        {&broker, &kBrokerSet},
        {&insurer, &kInsurerSet},
        {&other, &kAddressSet}};
    for (const auto& [owner, expected] : cases) {
        SCOPED_TRACE(owner->className());
        fw::TABBROWSER page(owner);
        const grid::Browser& grid = page.BROWSER();
        EXPECT_EQ(shownFields(grid), *expected);
        // A cast across the two base classes of Owner; it cannot give null here, since each owner
        // in the list derives from DbOwner.
        EXPECT_EQ(grid.server(), dynamic_cast<fw::DbOwner*>(owner)->DB());
        EXPECT_EQ(grid.rowCount(), 5);
        EXPECT_EQ(grid.id(), 100);
        EXPECT_EQ(grid.name(), "BROWSER");
        EXPECT_EQ(grid.CurrentMode(), 49);
        EXPECT_EQ(grid.Freeze(), 4);
        EXPECT_EQ(grid.RowHeight(), 18);
        EXPECT_FALSE(grid.Editable());
        EXPECT_FALSE(grid.GridInEmptyArea());
        EXPECT_EQ(page.caption(), "tabWindow Caption");
        EXPECT_EQ(page.HYPERLABEL().name, "TABBROWSER_VO");
    }
}

TEST_F(TabBrowserTest, RowsAtEvenPositionsOfTheOrderAreShaded) {
    const std::string path = makeTable("Vermitt.dbf", kBrokerSet);
    dbf::DbServer brokers;
    ASSERT_TRUE(brokers.open(path));
    Owner<kVermittler> broker(&shell, &brokers);
    fw::TABBROWSER page(&broker);
    grid::Browser& grid = page.BROWSER();
    // Checks each row and returns the record numbers of the shaded ones in row order. The grid is
    // captured by reference, so the second call sees the refreshed rows. Rows count from 1.
    const auto shadedRecords = [&grid] {
        std::vector<std::uint32_t> recnos;
        for (int row = 1; row <= grid.rowCount(); ++row) {
            const bool even = row % 2 == 0;
            EXPECT_EQ(grid.rowBackground(row).has_value(), even) << "row " << row;
            if (even) {
                EXPECT_EQ(grid.rowBackground(row), fw::kDefaultGridBrush);
                recnos.push_back(grid.recNoOfRow(row));
            }
        }
        return recnos;
    };
    // Without an index, rows and record numbers agree.
    EXPECT_EQ(shadedRecords(), (std::vector<std::uint32_t>{2, 4}));

    // After the order changes, the shading follows the new positions.
    ASSERT_TRUE(brokers.createIndex(folder / "VermNr.ntx", "VERMITTNR"));
    // The grid reads its rows again in index order. Row 1 is now record 5, and the shaded rows 2
    // and 4 hold records 4 and 2.
    grid.Refresh();
    EXPECT_EQ(grid.recNoOfRow(1), 5u);
    EXPECT_EQ(shadedRecords(), (std::vector<std::uint32_t>{4, 2}));
}

TEST_F(TabBrowserTest, TheBrushComesFromTheProgramsValueStore) {
    const gui::Color chosen{10, 120, 230};
    // The source is shared by the whole program, so the one in place before is kept and put back
    // at the end; otherwise later tests would shade with this test's colour.
    const fw::GridBrushSource previous =
        fw::setGridBrushSource([chosen] { return std::optional<gui::Color>(chosen); });
    dbf::DbServer brokers;
    ASSERT_TRUE(brokers.open(makeTable("Vermitt.dbf", kBrokerSet)));
    Owner<kVermittler> broker(&shell, &brokers);
    {
        fw::TABBROWSER page(&broker);
        EXPECT_EQ(page.BROWSER().rowBackground(2), chosen);
        EXPECT_FALSE(page.BROWSER().rowBackground(3).has_value());
    }
    // A source that returns no colour switches the shading off; the default brush does not step
    // in. A new page is built for this check, after the source was changed.
    fw::setGridBrushSource([] { return std::optional<gui::Color>(); });
    {
        fw::TABBROWSER page(&broker);
        EXPECT_FALSE(page.BROWSER().rowBackground(2).has_value()) << "no brush stored";
    }
    fw::setGridBrushSource(previous);
}

TEST_F(TabBrowserTest, ShowingThePageLinksTheServerAndRefreshesItsViewsWithoutRebuilding) {
    // Registration comes before ADDTABPAGES so that the name TABBROWSER can be turned into a page.
    fw::registerTabBrowser();
    dbf::DbServer insurers;
    ASSERT_TRUE(insurers.open(makeTable("GesTemp.dbf", kInsurerSet)));
    // Attached before the window and its page exist, so that the notification from the first
    // showing is counted as well.
    gframe::Listener listener(insurers);
    Owner<kGesell> insurer(&shell, &insurers);
    insurer.ADDTABPAGES(*insurer.tabs,
                        {{"TABBROWSER", " ", 2, "Spaltendarstellung"}, {"TABANDERE", "Andere"}});
    auto* page = dynamic_cast<fw::TABBROWSER*>(insurer.tabs->GETPAGESYM("TABBROWSER"));
    ASSERT_NE(page, nullptr) << "the insurer window opens on the column view";
    EXPECT_EQ(page->server(), &insurers);
    EXPECT_EQ(listener.count(dbf::Notification::RecordChange), 1);
    // Keeps the column pointers, not the names: the comparison at the end fails if the columns
    // were built anew, even with the same fields.
    const std::vector<grid::Column*> columns = page->BROWSER().ColumnOpenList();

    page->hide();
    // Hiding cuts only the page's own link to the server; the grid keeps its binding.
    EXPECT_EQ(page->server(), nullptr);
    EXPECT_EQ(page->BROWSER().server(), &insurers) << "the grid stays bound";
    page->show();
    EXPECT_EQ(page->server(), &insurers);
    // One notification came from the first showing and one from this one; hiding the page sent
    // none.
    EXPECT_EQ(listener.count(dbf::Notification::RecordChange), 2);
    EXPECT_EQ(page->BROWSER().ColumnOpenList(), columns);
}

TEST(SubTabBrowserTest, IsAnEmptySubForm) {
    // A plain window is enough as owner here, since the sub-form needs no server. It is declared
    // first so that it outlives the form.
    gui::Window owner;
    fw::SUBTABBROWSER_VO sub(&owner);
    EXPECT_TRUE(sub.controls().empty());
    EXPECT_EQ(sub.caption(), "subWindow Caption");
    EXPECT_EQ(sub.HYPERLABEL().name, "SUBTABBROWSER_VO");
}

}  // namespace
