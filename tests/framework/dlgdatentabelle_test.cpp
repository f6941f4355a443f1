// The lookup-table dialog: the table of each key, entries added, changed and deleted in index
// order, the owner's refresh method run once on OK and never on cancel, and nothing done on an
// empty table.

#include "framework/dlgdatentabelle.h"

#include <filesystem>

#include "framework/gridbrush.h"
#include "framework/mltitel.h"
#include "platform/grid/browser.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/framework/datawintest.h"
#include "tests/framework/gframetest.h"
#include "tests/support/typing.h"

namespace {

// The window that opens the dialog: counts the refresh messages it receives.
class PickListWindow : public gui::Window {
public:
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table = gui::CommandTable::of<PickListWindow>(
            "TABADRESS1", &gui::Window::classCommands(),
            {{"TITELREFRESH", &PickListWindow::TITELREFRESH},
             {"DECKREFRESH", &PickListWindow::DECKREFRESH},
             {"ANREDEREFRESH", &PickListWindow::ANREDEREFRESH}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    void TITELREFRESH() { refreshed.push_back("TITELREFRESH"); }
    void DECKREFRESH() { refreshed.push_back("DECKREFRESH"); }
    void ANREDEREFRESH() { refreshed.push_back("ANREDEREFRESH"); }
    std::vector<std::string> refreshed;
};

class DlgDatenTabelleTest : public ::testing::Test {
protected:
    void SetUp() override { folders.program = folder / ""; }

    // A lookup table with its index; the entries in record order.
    std::string makeLookup(const std::string& folderPath, const std::string& name, int width,
                           const std::string& key, const std::vector<std::string>& entries) {
        std::string path = folderPath + "/" + name + ".DBF";
        std::vector<std::vector<std::string>> rows;
        rows.reserve(entries.size());
        for (const std::string& e : entries) rows.push_back({e});
        gframe::makeTable(path, {{"TABINHALT", 'C', std::uint16_t(width), 0}}, rows);
        dbf::DbServer s;
        EXPECT_TRUE(s.open(path));
        EXPECT_TRUE(s.createIndex(folderPath + "/" + name + ".NTX", key));
        return path;
    }
    std::string makeTitles(const std::vector<std::string>& entries) {
        return makeLookup(folder / "", "TabTitel", 25, "TabInhalt", entries);
    }
    // The entries as the grid lists them.
    static std::vector<std::string> rows(const fw::DLGDATENTABELLE& d) {
        std::vector<std::string> out;
        const grid::Browser& b = *d.OBROWSER();
        for (int r = 1; r <= b.rowCount(); ++r) out.push_back(b.cellText(r, 1));
        return out;
    }
    static gui::SingleLineEdit& input(fw::DLGDATENTABELLE& d) {
        return *d.control<gui::SingleLineEdit>("SLEEINGABE");
    }

    gframe::TableSettings settings;
    testsupport::ScratchFolder folder;
    fw::TableFolders folders;
    PickListWindow owner;
};

TEST_F(DlgDatenTabelleTest, TheKeyInAnyCaseChoosesTheTableAndItsTexts) {
    makeTitles({"Prof.", "Dr.", "Dipl.-Ing."});
    fw::DLGDATENTABELLE d(&owner, "titel", folders);
    EXPECT_EQ(d.caption(), "Tabellenpflege der Auswahldaten");
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(d.CTABELLE(), "titel");
    ASSERT_NE(d.OTABSERVER(), nullptr);
    EXPECT_TRUE(d.OTABSERVER()->used());
    EXPECT_EQ(d.control<fw::MLTITEL>("CCTABELLENPFLEGE")->title(), "Tabelle: 'Akademische Titel'");
    EXPECT_EQ(d.control<gui::GroupBox>("GRPVORHANDENE")->text(), "vorhandene Titel");
    EXPECT_TRUE(d.control<gui::GroupBox>("GRPVORHANDENE")->font().bold);
    EXPECT_EQ(d.control<gui::FixedText>("TXTEINGABE")->text(), "Titel:");
    EXPECT_FALSE(input(d).isEnabled());
    EXPECT_EQ(d.LNEU(), 0);
    EXPECT_EQ(d.LBEARBEITEN(), 0);

    const grid::Browser& b = *d.OBROWSER();
    EXPECT_EQ(b.name(), "BBROWSERTABELLE");
    EXPECT_EQ(b.CurrentMode(), 49);
    EXPECT_EQ(b.RowHeight(), 20);
    ASSERT_EQ(b.ColumnCount(), 1);
    EXPECT_EQ(b.GetOpenColumn(1)->Caption(), "Bezeichnung");
    EXPECT_EQ(b.GetOpenColumn(1)->Width(), 285);
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Dipl.-Ing.", "Dr.", "Prof."}));
    EXPECT_FALSE(b.rowBackground(1).has_value());
    EXPECT_EQ(b.rowBackground(2), fw::kDefaultGridBrush);
    EXPECT_FALSE(b.rowBackground(3).has_value());
}

TEST_F(DlgDatenTabelleTest, ANewEntryIsSavedInIndexOrderAndTheSecondOkRefreshesTheOwnerOnce) {
    const std::string path = makeTitles({"Prof.", "Dr."});
    fw::DLGDATENTABELLE d(&owner, "TITEL", folders);
    d.show();
    // The buttons as the user presses them.
    const auto press = [&d](const char* name) { d.control<gui::PushButton>(name)->click(); };
    press("PSHNEU");
    EXPECT_EQ(d.LNEU(), 1);
    EXPECT_TRUE(input(d).isEnabled());

    press("PSHOK");  // nothing typed: nothing happens
    EXPECT_EQ(d.LNEU(), 1);
    EXPECT_FALSE(d.isEnded());

    input(d).setText("  Mag.  ");
    press("PSHOK");
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Dr.", "Mag.", "Prof."}));
    EXPECT_EQ(gframe::stored(path, 3, "TABINHALT"), rt::padR("Mag.", 25));
    EXPECT_EQ(d.LNEU(), 0);
    EXPECT_EQ(input(d).text(), "");
    EXPECT_FALSE(input(d).isEnabled());
    EXPECT_FALSE(d.isEnded()) << "saving keeps the dialog open";
    EXPECT_TRUE(owner.refreshed.empty());

    press("PSHOK");
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(owner.refreshed, (std::vector<std::string>{"TITELREFRESH"}));
    EXPECT_FALSE(d.OTABSERVER()->used()) << "the table closes with the dialog";
}

TEST_F(DlgDatenTabelleTest, ADoubleClickedEntryIsChangedInPlace) {
    const std::string path = makeTitles({"Prof.", "Dr.", "Dipl.-Ing."});
    fw::DLGDATENTABELLE d(&owner, "TITEL", folders);
    d.show();
    QApplication::processEvents();
    gframe::doubleClickCell(d.OBROWSER()->view(), 2, 1);  // "Dr."
    EXPECT_EQ(d.LBEARBEITEN(), 1);
    EXPECT_EQ(input(d).text(), "Dr.");
    input(d).setText("Ass.");
    d.PSHOK();
    EXPECT_EQ(rt::rtrim(gframe::stored(path, 2, "TABINHALT")), "Ass.");
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Ass.", "Dipl.-Ing.", "Prof."}));
    EXPECT_EQ(d.LBEARBEITEN(), 0);
    d.PSHABBRECHEN();
    EXPECT_TRUE(d.isEnded());
    EXPECT_TRUE(owner.refreshed.empty()) << "cancel never tells the owner";
}

TEST_F(DlgDatenTabelleTest, DeletingAsksFirstAndNoKeepsTheEntry) {
    const std::string path = makeTitles({"Prof.", "Dr.", "Dipl.-Ing."});
    fw::DLGDATENTABELLE d(&owner, "TITEL", folders);
    ASSERT_TRUE(d.OBROWSER()->SetCurrentRow(2));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No).expectBox(gui::BoxAnswer::Yes);
    d.PSHLOESCHEN();
    EXPECT_EQ(rows(d).size(), 3u);
    d.PSHLOESCHEN();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].title, "Löschen");
    EXPECT_EQ(script.shown()[0].text, "Möchten Sie den Eintrag 'Dr.' löschen?");
    EXPECT_EQ(script.shown()[0].boxKind, gui::BoxKind::Question);
    EXPECT_EQ(script.shown()[0].buttons, gui::BoxButtons::YesNo);
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Dipl.-Ing.", "Prof."}));
    dbf::DbServer check;
    ASSERT_TRUE(check.open(path));
    check.goTo(2);
    EXPECT_TRUE(check.deleted());

    // The dialog stands on a visible entry again: a change concerns what the user sees.
    d.PSHBEARBEITEN();
    EXPECT_NE(input(d).text(), "Dr.");
    EXPECT_FALSE(input(d).text().empty());
}

// A save that failed (another user held the table) used to clear the typed entry and leave
// the typing mode, so the user had to type it again.
TEST_F(DlgDatenTabelleTest, ASaveThatFailsKeepsTheTextAndTheModeForAnotherTry) {
    const std::string path = makeTitles({"Prof.", "Dr."});
    fw::DLGDATENTABELLE d(&owner, "TITEL", folders);
    d.show();
    dbf::DbServer other;  // another user's window on the same table
    ASSERT_TRUE(other.open(path));
    dwtest::QuietErrors errors;

    // A new entry while the other user holds the whole table.
    ASSERT_TRUE(other.flock());
    d.PSHNEU();
    input(d).setText("Mag.");
    d.PSHOK();
    EXPECT_GT(errors.count, 0);
    EXPECT_EQ(d.LNEU(), 1);
    EXPECT_EQ(input(d).text(), "Mag.");
    EXPECT_TRUE(input(d).isEnabled());
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Dr.", "Prof."}));
    ASSERT_TRUE(other.unlock());
    d.PSHOK();
    EXPECT_EQ(d.LNEU(), 0);
    EXPECT_EQ(input(d).text(), "");
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Dr.", "Mag.", "Prof."}));

    // A change of the entry the other user holds locked.
    ASSERT_TRUE(d.OBROWSER()->SetCurrentRow(1));  // "Dr.", record 2
    d.PSHBEARBEITEN();
    input(d).setText("Ass.");
    ASSERT_TRUE(other.rlock(2));
    const int before = errors.count;
    d.PSHOK();
    EXPECT_GT(errors.count, before);
    EXPECT_EQ(d.LBEARBEITEN(), 1);
    EXPECT_EQ(input(d).text(), "Ass.");
    EXPECT_EQ(rt::rtrim(gframe::stored(path, 2, "TABINHALT")), "Dr.");
    ASSERT_TRUE(other.unlock());
    d.PSHOK();
    EXPECT_EQ(d.LBEARBEITEN(), 0);
    EXPECT_EQ(rt::rtrim(gframe::stored(path, 2, "TABINHALT")), "Ass.");
    other.close();
}

// The entry is held to the width of the table the dialog is opened over, whichever it is: the
// clerk's typing stops at it (said once), and a longer text the program put into the box is
// refused in words by OK, the table gaining no row, until the clerk shortens it.
TEST_F(DlgDatenTabelleTest, TheEntryIsHeldToTheWidthOfTheTablePicked) {
    const std::string titles = makeLookup(folder / "", "TabTitel", 8, "TabInhalt", {"Dr."});
    const std::string currencies = makeLookup(folder / "", "TabWKZ", 3, "TabInhalt", {"EUR"});
    struct Case {
        const char* key;
        const std::string& path;
        int width;
        const char* typed;
        const char* kept;
        const char* tooLong;
    } cases[] = {
        {"TITEL", titles, 8, "Dipl.-Ing.", "Dipl.-In", "Prof. Dr."},
        {"WKZ", currencies, 3, "CHF€", "CHF", "Euro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        fw::DLGDATENTABELLE d(&owner, c.key, folders);
        d.show();
        d.PSHNEU();
        EXPECT_EQ(input(d).maxLength(), c.width);
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok,
                             "höchstens " + std::to_string(c.width) + " Zeichen auf");
            testsupport::typeInto(d, "SLEEINGABE", c.typed);
        }
        EXPECT_EQ(input(d).text(), c.kept);

        input(d).setText(c.tooLong);
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, "ist zu lang");
            d.PSHOK();
        }
        EXPECT_EQ(d.OTABSERVER()->lastRec(), 1u) << "no row for a refused entry";
        EXPECT_EQ(d.LNEU(), 1);
        EXPECT_EQ(input(d).text(), c.tooLong) << "kept for the clerk to shorten";

        input(d).setText(c.kept);
        d.PSHOK();
        EXPECT_EQ(d.LNEU(), 0);
        EXPECT_EQ(rt::rtrim(gframe::stored(c.path, 2, "TABINHALT")), c.kept);
        d.PSHABBRECHEN();
    }
}

TEST_F(DlgDatenTabelleTest, OnAnEmptyTableDeleteAndChangeDoNothing) {
    makeTitles({});
    fw::DLGDATENTABELLE d(&owner, "TITEL", folders);
    EXPECT_EQ(d.OBROWSER()->rowCount(), 0);
    d.PSHLOESCHEN();  // no question: the test program's script fails on any box
    d.PSHBEARBEITEN();
    EXPECT_EQ(d.LBEARBEITEN(), 0);
    EXPECT_FALSE(input(d).isEnabled());
    EXPECT_EQ(d.OTABSERVER()->lastRec(), 0u);
}

TEST_F(DlgDatenTabelleTest, NumericTablesListByTheValueOfTheirText) {
    makeLookup(folder / "", "TabDeck", 15, "val(TabInhalt)",
               {"10 Mio", "unbegrenzt", "2.5 Mio", "5 Mio"});
    fw::DLGDATENTABELLE d(&owner, "deck", folders);
    EXPECT_EQ(rows(d), (std::vector<std::string>{"unbegrenzt", "2.5 Mio", "5 Mio", "10 Mio"}));
    EXPECT_EQ(d.control<fw::MLTITEL>("CCTABELLENPFLEGE")->title(), "Tabelle: 'Deckungssumme'");
    d.PSHNEU();
    input(d).setText("3 Mio");
    d.PSHOK();
    EXPECT_EQ(rows(d),
              (std::vector<std::string>{"unbegrenzt", "2.5 Mio", "3 Mio", "5 Mio", "10 Mio"}));
    d.PSHOK();
    EXPECT_EQ(owner.refreshed, (std::vector<std::string>{"DECKREFRESH"}));
}

TEST_F(DlgDatenTabelleTest, MailTablesLieInTheMailTemplateFolder) {
    const std::string mail = folder / "Mailvorlagen";
    ASSERT_TRUE(std::filesystem::create_directory(mail));
    makeLookup(mail, "TabAnred", 150, "TabInhalt", {"Hallo", "Guten Tag"});
    fw::DLGDATENTABELLE d(&owner, "MailAnrede", folders);
    EXPECT_EQ(rows(d), (std::vector<std::string>{"Guten Tag", "Hallo"}));
    EXPECT_EQ(d.control<gui::FixedText>("TXTEINGABE")->text(), "Anrede:");
    d.PSHOK();
    EXPECT_EQ(owner.refreshed, (std::vector<std::string>{"ANREDEREFRESH"}));
}

// An unknown key, and a mail table while the mail folder holds none: the dialog opens without a
// table, adds and deletes nothing, and refreshes nobody.
TEST_F(DlgDatenTabelleTest, WithoutItsTableTheDialogOpensEmptyAndRefreshesNobody) {
    for (const char* key : {"GIBTESNICHT", "MAILGRUSS"}) {
        fw::DLGDATENTABELLE d(&owner, key, folders);
        EXPECT_EQ(d.OTABSERVER(), nullptr) << key;
        EXPECT_EQ(d.OBROWSER()->rowCount(), 0) << key;
        EXPECT_FALSE(d.control("PSHNEU")->isEnabled()) << key;
        d.PSHNEU();
        d.PSHLOESCHEN();
        EXPECT_EQ(d.LNEU(), 0) << key;
        d.PSHOK();
        EXPECT_TRUE(d.isEnded()) << key;
        EXPECT_TRUE(owner.refreshed.empty()) << key;
    }
}

}  // namespace
