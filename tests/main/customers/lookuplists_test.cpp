// Lookup lists over the schema's lookup tables (entries in index order with the blank entry,
// the shown text kept across a refill, maintenance through the lookup dialog reaching the
// owner's refill method) and the birth-date check with the injectable clock.

#include "main/customers/lookuplists.h"

#include "framework/dlgdatentabelle.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/clock.h"
#include "tests/main/customers/custtables.h"

namespace {

// Runs the lookup functions against a real TabTitel table that the fixture builds for each test.
// addTitles writes rows through a server of its own, and lookupEntries or refillLookup then read
// them by way of tables.folders(). TitleWindow plays the owner: its constructor fills the combo
// box, and the maintenance dialog, opened as its child, reaches TITELREFRESH once the entry is
// saved. The birth-date test needs no table, just a fixed clock.
class LookupLists : public ::testing::Test {
protected:
    void SetUp() override { tables.build("TABTITELDBF"); }
    void addTitles(const std::vector<std::string>& titles) {
        dbf::DbServer s;
        custtest::Tables::open(s, tables.program("TabTitel.dbf"), tables.program("TabTitel.ntx"));
        for (const std::string& t : titles) custtest::appendRow(s, {{"TABINHALT", t}});
    }
    custtest::Tables tables;
};

TEST_F(LookupLists, EntriesInIndexOrderThenTheBlank) {
    EXPECT_EQ(customers::lookupEntries(tables.folders(), "TabTitel"),
              std::vector<std::string>{" "});
    // A table that does not exist gives the same lone blank as an empty one, so the result does
    // not tell the two apart.
    EXPECT_EQ(customers::lookupEntries(tables.folders(), "TabGibtEsNicht"),
              std::vector<std::string>{" "});
    // Appended out of order, so the sorting comes from the index. The blank stands last although a
    // space sorts before letters, so the sort does not place it.
    addTitles({"Prof.", "Dr.", "Dipl.-Ing."});
    EXPECT_EQ(customers::lookupEntries(tables.folders(), "TabTitel"),
              (std::vector<std::string>{"Dipl.-Ing.", "Dr.", "Prof.", " "}));
}

// The window of a lookup list: its refill method is what the maintenance dialog calls on OK.
class TitleWindow : public gui::Window {
public:
    explicit TitleWindow(const fw::TableFolders& folders) : folders_(folders) {
        // The window owns the control; box is a plain pointer to it and must be set before
        // TITELREFRESH dereferences it.
        box = &static_cast<gui::ComboBox&>(
            addControl(std::make_unique<gui::ComboBox>(*this, 100, "TITEL", true)));
        TITELREFRESH();
    }
    static const gui::CommandTable& classCommands() {
        // The maintenance is handed no pointer to the refill method, so the method has to be
        // registered here by name.
        static const gui::CommandTable table =
            gui::CommandTable::of<TitleWindow>("TITLEWINDOW", &gui::Window::classCommands(),
                                               {{"TITELREFRESH", &TitleWindow::TITELREFRESH}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    void TITELREFRESH() { customers::refillLookup(*box, folders_, "TabTitel"); }

    gui::ComboBox* box = nullptr;

private:
    fw::TableFolders folders_;
};

std::vector<std::string> items(const gui::ComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.itemCount(); ++i) out.push_back(box.itemText(i));
    return out;
}

TEST_F(LookupLists, AnEntryAddedInTheMaintenanceIsListedAndTheShownTitleStays) {
    addTitles({"Prof.", "Dr."});
    TitleWindow window(tables.folders());
    // The refill moves this title from position 1 to 2, counted from 0, so keeping the position
    // instead of the text would show "Dr.".
    window.box->setText("Prof.");
    customers::openLookupMaintenance(window, "TITEL", tables.folders());
    fw::DLGDATENTABELLE* dialog = nullptr;
    for (gui::Window* w : window.children())
        if (auto* d = dynamic_cast<fw::DLGDATENTABELLE*>(w)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    dialog->PSHNEU();
    dialog->control<gui::SingleLineEdit>("SLEEINGABE")->setText("Dipl.-Kfm.");
    dialog->PSHOK();  // saves the entry
    EXPECT_EQ(items(*window.box), (std::vector<std::string>{"Dr.", "Prof.", " "}));
    dialog->PSHOK();  // ends the dialog and refills the owner's list
    EXPECT_EQ(items(*window.box), (std::vector<std::string>{"Dipl.-Kfm.", "Dr.", "Prof.", " "}));
    EXPECT_EQ(window.box->text(), "Prof.");
}

TEST(BirthDate, PlausibleFrom1890UpToToday) {
    // Fixes today at 17 May 2024, so that the 17th passes and the 18th fails on whatever day the
    // test runs.
    rt::FixedClock clock(rt::Date::fromYmd(2024, 5, 17), {});
    rt::ScopedClock scope(clock);
    // An empty date passes, and both ends of the range, 1 January 1890 and today, belong to it.
    const struct {
        rt::Date date;
        bool plausible;
    } cases[] = {
        {rt::Date(), true},
        {rt::Date::fromYmd(2024, 5, 17), true},
        {rt::Date::fromYmd(2024, 5, 18), false},
        {rt::Date::fromYmd(1890, 1, 1), true},
        {rt::Date::fromYmd(1889, 12, 31), false},
    };
    for (const auto& c : cases) EXPECT_EQ(customers::DATUMPRUEFEN(c.date), c.plausible);

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Bitte überprüfen Sie das eingegebene Geburtsdatum!");
    EXPECT_FALSE(customers::checkBirthDate(nullptr, rt::Date::fromYmd(2030, 1, 1)));
    EXPECT_EQ(script.shown().at(0).title, "Hinweis");
    EXPECT_TRUE(customers::checkBirthDate(nullptr, rt::Date::fromYmd(1960, 1, 1)));
}

}  // namespace
