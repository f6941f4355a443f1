// The address page's combo-box choices over real tables: the salutation rules, the chosen
// contact person of a firm (WAHL on one row, GF rebuilt), and the address filter with its
// messages and its fall-back when it shows no record.

#include "main/customers/addressfieldaids.h"

#include "main/shell/globalstore.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"
#include "platform/os/desktop.h"
#include "tests/main/customers/custtables.h"

namespace {

using custtest::appendRow;
using custtest::column;

// Each test gets freshly built tables and an open address server, ordered by number. The built
// address table already holds one record, 200001, which the tests below count on: two appended
// rows make three addresses, and 200001 is where the server stands once a filter has been cleared.
class FieldAids : public ::testing::Test {
protected:
    void SetUp() override {
        tables.build("ADRESSENDBF");
        tables.build("ADRESSGDBF");
        custtest::Tables::open(addresses, tables.address("Adressen.dbf"),
                               tables.address("Adressnr.ntx"));
    }
    custtest::Tables tables;
    // Declared after tables, so it is destroyed first and the server goes before the tables it was
    // opened on.
    dbf::DbServer addresses;
};

TEST_F(FieldAids, SalutationRules) {
    // The first three rows fill one family field and then choose a salutation for several people
    // or a firm: the warning comes back with both flags false. The last row shows that a filled
    // FMST does not matter for "Herr". "Eheleute" carries a message and still has notify set, so a
    // message alone does not mean a refusal.
    const struct {
        const char* field;
        const char* chosen;
        const char* message;
        bool firmLayout;
        bool notify;
    } cases[] = {
        {"FMST", "Firma", "Achtung! Der Familienstand ist gefüllt!", false, false},
        {"EHEGATTE", "An", "Achtung! Ein Ehegatte ist vorhanden!", false, false},
        {"KIND1", "Firma", "Achtung! Ein Kind ist vorhanden!", false, false},
        {nullptr, "Firma", "", true, true},
        {nullptr, "Eheleute",
         "Achtung! Erfassen Sie den Mann auf dieser Seite und die Ehefrau unter Familie.", false,
         true},
        {"FMST", "Herr", "", false, true},
    };
    for (const auto& c : cases) {
        // A new row for each case keeps the field filled by one case from triggering the warning
        // in the next. The number may repeat because the rule is asked about the current record,
        // which is the one just appended.
        appendRow(addresses, {{"ADRESSNR", "200009"}});
        if (c.field != nullptr) {
            addresses.fieldPut(c.field, rt::Value("x"));
            addresses.commit();
        }
        const customers::SalutationChoice got = customers::chooseSalutation(addresses, c.chosen);
        EXPECT_EQ(got.message, c.message) << c.chosen;
        EXPECT_EQ(got.firmLayout, c.firmLayout) << c.chosen;
        EXPECT_EQ(got.notify, c.notify) << c.chosen;
    }
}

TEST_F(FieldAids, ChoosingTheSecondDirectorMarksOnlyItsRow) {
    // The call below gets only the folders, not this server, so the marks read through it at the
    // end show what reached the table itself.
    dbf::DbServer g;
    custtest::Tables::open(g, tables.program("AdressG.dbf"), tables.program("AdressG.ntx"));
    appendRow(g, {{"ADRESSNR", "200002"},
                  {"ANREDE", "Herr"},
                  {"VNAME", "A"},
                  {"NNAME", "Eins"},
                  {"WAHL", "T"}});
    appendRow(g, {{"ADRESSNR", "200002"},
                  {"ANREDE", "Frau"},
                  {"TITEL", "Dr."},
                  {"VNAME", "B"},
                  {"NNAME", "Zwei"}});
    appendRow(g, {{"ADRESSNR", "200002"}, {"ANREDE", "Herr"}, {"VNAME", "C"}, {"NNAME", "Drei"}});
    // Same salutation and name as the chosen person apart from the title, but under another firm's
    // number. Its mark must stay F, as the choice concerns the rows of 200002 alone.
    appendRow(g, {{"ADRESSNR", "200003"}, {"ANREDE", "Frau"}, {"VNAME", "B"}, {"NNAME", "Zwei"}});
    const rt::Value gf =
        customers::chooseManagingDirector(tables.folders(), "200002", "Frau Dr. B Zwei");
    ASSERT_TRUE(gf.isArray());
    const rt::Array& list = *gf.asArray();
    // Three directors give four elements. Element 0 is counted but not checked, and the directors
    // start at 1. Stopping here on a wrong size keeps the indexing below within the array.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].asString(), " 200002Herr A Eins");
    // An entry is one mark character, X for the chosen person and a blank otherwise, then the
    // number, then salutation, title and name. An empty title leaves no double blank, as "Herr A
    // Eins" shows.
    EXPECT_EQ(list[2].asString(), "X200002Frau Dr. B Zwei");
    EXPECT_EQ(list[3].asString(), " 200002Herr C Drei");
    std::vector<std::string> marks;
    for (g.goTop(); !g.eof(); g.skip(1)) marks.push_back(g.fieldGet("WAHL").asLogic() ? "T" : "F");
    // The first row began with WAHL set, so F, T, F, F proves both that the old mark was taken
    // away and that the new one was written.
    EXPECT_EQ(marks, (std::vector<std::string>{"F", "T", "F", "F"}));
}

TEST_F(FieldAids, AFilterTellsItsCountAndOneWithoutRecordsIsCleared) {
    appendRow(addresses, {{"ADRESSNR", "200002"}, {"ORT", "Bremen"}});
    appendRow(addresses, {{"ADRESSNR", "200003"}, {"ORT", "Bremen"}});
    gui::test::ModalScript script;
    // The answer is queued before the call because the box is shown during it. The name is passed
    // with four trailing blanks, yet the text has just two before the count, so the padding is
    // trimmed.
    script.expectBox(gui::BoxAnswer::Ok, "Filter:  Bremer  2  Einträge vorhanden !");
    customers::FilterResult r =
        customers::setAddressFilter(nullptr, addresses, "Bremer    ", "ORT = 'Bremen'  ");
    EXPECT_TRUE(r.set);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(script.shown().at(0).title, "Filter setzen");
    EXPECT_EQ(column(addresses, "ADRESSNR"), (std::vector<std::string>{"200002", "200003"}));

    script.expectBox(gui::BoxAnswer::Ok, "Filter:  Kieler  keine Einträge vorhanden !");
    r = customers::setAddressFilter(nullptr, addresses, "Kieler", "ORT = 'Kiel'");
    EXPECT_FALSE(r.set);
    EXPECT_EQ(r.shownEntry, customers::kAllRecords);
    // The count is that of the whole table again, 200001 and the two appended rows, not the zero
    // matches of the failed filter.
    EXPECT_EQ(r.count, 3);
    EXPECT_FALSE(addresses.hasFilter());
    EXPECT_EQ(rt::trim(addresses.fieldText("ADRESSNR")), "200001");

    // No box is queued here: going back to all records happens without a message.
    r = customers::setAddressFilter(nullptr, addresses, customers::kAllRecords, "");
    EXPECT_FALSE(r.set);
    EXPECT_EQ(r.count, 3);
}

TEST_F(FieldAids, TheFilterListOffersTheFlaggedFiltersWithAnExpression) {
    tables.build("FILTERDBF");
    dbf::DbServer f;
    ASSERT_TRUE(f.open(tables.program("Filter.dbf")));
    // Of the four rows, "Versteckt" drops out because SELECT is F and "Leer" because its
    // expression is only blanks. The entry for all records is not in the table; it is added at the
    // end of the list.
    appendRow(f, {{"BEZ", "Bremer"}, {"FILTER1", "ORT = 'Bremen'"}, {"SELECT", "T"}});
    appendRow(f, {{"BEZ", "Versteckt"}, {"FILTER1", "ORT = 'Kiel'"}, {"SELECT", "F"}});
    appendRow(f, {{"BEZ", "Leer"}, {"FILTER1", "   "}, {"SELECT", "T"}});
    appendRow(f, {{"BEZ", "Kunden"}, {"FILTER1", "KENNZ = 'K'"}, {"SELECT", "T"}});
    const std::vector<customers::FilterEntry> entries = customers::filterEntries(tables.folders());
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bremer", "Kunden", customers::kAllRecords}));
    // The entry is found by its expression with surrounding blanks ignored. The Kiel expression
    // belongs to the hidden row, so it falls back to all records just as an empty one does.
    EXPECT_EQ(customers::shownFilterEntry(entries, " KENNZ = 'K' "), "Kunden");
    EXPECT_EQ(customers::shownFilterEntry(entries, "ORT = 'Kiel'"), customers::kAllRecords);
    EXPECT_EQ(customers::shownFilterEntry(entries, ""), customers::kAllRecords);
}

// The desktop of a test: writes down the addresses it is asked to open.
class RecordingDesktop : public os::Desktop {
public:
    // Every way of opening something other than a URL reports failure and records nothing, so an
    // action that took one of them would be missing from urls.
    bool openPath(const std::string&) override { return false; }
    bool openUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    bool startProgram(const std::string&, const std::vector<std::string>&,
                      const std::string&) override {
        return false;
    }
    bool startProgramFile(const os::ProgramToStart&, const std::vector<std::string>&) override {
        return false;
    }
    std::optional<std::string> chooseFolder(const os::FolderRequest&) override { return {}; }
    std::vector<std::string> urls;
};

// The main window as the page reaches it: records the broker command.
class BrokerShell : public gui::Window {
public:
    static const gui::CommandTable& classCommands() {
        // Built once, on first use, and linked to the base window's table, so the inherited
        // commands stay part of it.
        static const gui::CommandTable table = gui::CommandTable::of<BrokerShell>(
            "BROKERSHELL", &gui::Window::classCommands(),
            {{"DATEIVERMITTLER", &BrokerShell::DATEIVERMITTLER}});
        return table;
    }
    // Virtual, so code that holds this window only as a gui::Window still gets the table with the
    // broker command.
    const gui::CommandTable& commands() const override { return classCommands(); }
    void DATEIVERMITTLER() { ++opened; }
    int opened = 0;
};

TEST_F(FieldAids, PanelActionsDialBrowseAndShowTheBroker) {
    RecordingDesktop desk;
    // Puts desk in place for the length of the test. It must come after desk, so that it is gone
    // before the object it refers to.
    os::ScopedDesktop scope(desk);
    appendRow(addresses, {{"ADRESSNR", "200002"},
                          {"NNAME", "Berger"},
                          {"TELEFONB", "0421 4711"},
                          {"INTERNET", "www.berger-bau.de   "},
                          {"VERMITTNR", "12"}});
    customers::dialField(addresses, "TELEFONB");
    customers::openCustomerWeb(addresses);
    ASSERT_EQ(desk.urls.size(), 2u);
    EXPECT_EQ(desk.urls[0].rfind("tel:", 0), 0u);
    // Only the local part is looked for, which leaves open how the blank after the area code is
    // written in the tel: address.
    EXPECT_NE(desk.urls[0].find("4711"), std::string::npos);
    EXPECT_NE(desk.urls[1].find("www.berger-bau.de"), std::string::npos);
    // The field is stored with trailing blanks, and none of them may end up in the address.
    EXPECT_EQ(desk.urls[1].find(' '), std::string::npos);

    // Clears what earlier tests left in the global stores, so that the broker number read below
    // can only come from this call.
    shell::resetGlobalStores();
    BrokerShell main;
    EXPECT_TRUE(customers::showBroker(main, addresses));
    EXPECT_EQ(main.opened, 1);
    EXPECT_EQ(GETSETGLOBAL("VERMITTLERADRESSE").asString(), "12");
    // 200001 has no broker number, so the call returns false and the command is not run a second
    // time.
    ASSERT_TRUE(addresses.seek(rt::Value("200001")));
    EXPECT_FALSE(customers::showBroker(main, addresses));
    EXPECT_EQ(main.opened, 1);
}

}  // namespace
