// The account-manager export: his customers, brokers and their rows in every customer table,
// written into a fresh subfolder and readable as tables again; the live folders refused;
// the brokers' passwords left out.

#include "main/documents/dlgvexport.h"

#include "main/documents/betreuerexport.h"
#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/progressbar.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"
#include "tests/main/documents/doctest.h"

namespace {

// The live folder is filled so that each selection rule has a row that must be exported and one
// that must stay behind: BT07 owns customers 0, 4 and 7, BT08 owns customer 1, and contracts,
// claims and brokers are spread over both sides. appendRow writes such rows into the live tables,
// and column reads a field back from an exported table, which also proves that the copy opens as a
// table. One test drives the dialog, the other calls exportBetreuer directly with folders it must
// refuse.
class ExportTest : public doctest::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        schema::BuildContext ctx{.programFolder = folder_, .addressFolder = folder_};
        // The four tables skipped in the loop are there once DocTest::SetUp has run; building them
        // again could cost the customers it put in.
        for (const std::string& name : documents::exportedTables()) {
            if (name == "Adressen" || name == "AdressG" || name == "Vertrag" || name == "Vermitt")
                continue;
            ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable(name + ".dbf"), "Voll"))
                << name;
        }
        ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable("GesellEi.dbf"), "Voll"));
        ASSERT_TRUE(dbf::DbServer::create(file("Gesell.DBF"), {{"GESELL", 'C', 15, 0}}));
        // Customers 0, 4 (a firm with contacts) and 7 belong to BT07, written in other cases
        // and with blanks around.
        setCustomer(customers_.at(0).number, {{"BETREUNR", rt::Value("BT07")}});
        // The blank in front and the lower case must not keep this customer out of the export; the
        // next one has its blank behind.
        setCustomer(customers_.at(4).number, {{"BETREUNR", rt::Value(" bt07")}});
        setCustomer(customers_.at(7).number, {{"BETREUNR", rt::Value("Bt07 ")}});
        setCustomer(customers_.at(1).number, {{"BETREUNR", rt::Value("BT08")}});
        // Contract V-1 belongs to the BT08 customer and is the one that must be missing from the
        // export.
        for (int i : {0, 1, 4})
            appendRow("Vertrag.dbf", {{"ADRESSNR", rt::Value(customers_.at(i).number)},
                                      {"VERSNR", rt::Value("V-" + std::to_string(i))}});
        appendRow("Schaden.dbf", {{"ADRESSNR", rt::Value(customers_.at(7).number)}});
        // Customer 2 is not given to BT07, so this claim has to stay behind.
        appendRow("Schaden.dbf", {{"ADRESSNR", rt::Value(customers_.at(2).number)}});
        // The password is filled so that the empty PW in the exported row shows it was removed and
        // not merely never there.
        addBroker({{"VERMITTNR", rt::Value("V1")},
                   {"BETREUNR", rt::Value("BT07")},
                   {"PW", rt::Value("geheim")}});
        addBroker({{"VERMITTNR", rt::Value("V2")}, {"BETREUNR", rt::Value("BT08")}});
        GETSETGLOBAL("BETREUER",
                     rt::Value::array({rt::Value("BT07"), rt::Value("BT08"), rt::Value(" ")}));
        // The target must exist beforehand, since a missing folder is refused; the export only
        // creates its subfolder in it.
        std::filesystem::create_directories(folder_ + "Export");
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    // The server is local, so each call opens the table anew.
    void appendRow(const std::string& table, const doctest::Fields& fields) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        ASSERT_TRUE(t.append());
        for (const auto& [name, value] : fields) ASSERT_TRUE(t.fieldPut(name, value)) << name;
        ASSERT_TRUE(t.commit());
    }
    // EXPECT is used for the opening because ASSERT can only stand in functions returning void.
    // Values are trimmed, since character fields are padded to their full width.
    std::vector<std::string> column(const std::string& path, const char* field) {
        std::vector<std::string> values;
        dbf::DbServer t;
        EXPECT_TRUE(t.open(path)) << path;
        for (t.goTop(); !t.eof(); t.skip())
            values.push_back(rt::trim(t.fieldGet(field).asString()));
        return values;
    }
};

TEST_F(ExportTest, TheDialogExportsIntoAFreshSubfolder) {
    documents::DLGVEXPORT dialog(nullptr, folders());
    // The button stays disabled until both a manager and a folder are given.
    EXPECT_FALSE(dialog.control("PSHEXPORT")->isEnabled());
    auto* box = dialog.control<gui::ComboBox>("CMBBETREUER");
    box->chooseItem(box->findItem("BT07"));
    EXPECT_EQ(dialog.betreuer(), "BT07");
    dialog.control("SLEORDNER")->setText(folder_ + "Export");
    EXPECT_TRUE(dialog.control("PSHEXPORT")->isEnabled());

    gui::test::ModalScript script;
    // Two boxes per export, in this order: the notice about the duration before it starts and the
    // message of success at its end.
    script.expectBox(gui::BoxAnswer::Ok, "Die Dauer des Datenexports")
        .expectBox(gui::BoxAnswer::Ok, "Export wurde durchgeführt");
    dialog.PSHEXPORT();
    const std::string out = dialog.exportedFolder();
    ASSERT_FALSE(out.empty());
    // The subfolder's name is made of the manager's number and the day as year, month and day.
    EXPECT_EQ(out, folder_ + "Export/Export BT07 20260317");
    EXPECT_EQ(dialog.control<gui::ProgressBar>("PBEXPORT")->position(), 100);
    EXPECT_NE(dialog.control("TXTHINWEIS")->text().find("bearbeite Satz: "), std::string::npos);

    for (const std::string& name : documents::exportedTables())
        EXPECT_TRUE(os::fileExists(out + "/" + name + ".DBF")) << name;
    for (const char* name : {"Gesell.DBF", "GesellA.DBF", "GesellEi.DBF", "Target.ntx"})
        EXPECT_TRUE(os::fileExists(out + "/" + name)) << name;
    const std::vector<std::string> exported = column(out + "/Adressen.DBF", "ADRESSNR");
    // Customers 0, 4 and 7 are found despite three spellings of BT07.
    EXPECT_EQ(exported, (std::vector<std::string>{customers_.at(0).number, customers_.at(4).number,
                                                  customers_.at(7).number}));
    // The contract rows name no manager; they are picked by the customer's number, which leaves
    // out V-1.
    EXPECT_EQ(column(out + "/Vertrag.DBF", "VERSNR"), (std::vector<std::string>{"V-0", "V-4"}));
    EXPECT_EQ(column(out + "/Schaden.DBF", "ADRESSNR"),
              (std::vector<std::string>{customers_.at(7).number}));
    // All exported contacts are those of customer 4, so the count also shows that no other
    // customer's contacts came along.
    EXPECT_EQ(column(out + "/AdressG.DBF", "ADRESSNR").size(),
              static_cast<std::size_t>(customers_.at(4).contacts));
    // A table without matching rows is still exported, empty but readable.
    EXPECT_TRUE(column(out + "/VKFZ.DBF", "ADRESSNR").empty());
    EXPECT_EQ(column(out + "/Vermitt.DBF", "VERMITTNR"), (std::vector<std::string>{"V1"}));
    // One empty value and not an empty list: the broker's row is kept and only its password
    // blanked.
    EXPECT_EQ(column(out + "/Vermitt.DBF", "PW"), (std::vector<std::string>{""}));

    // A second export the same day goes into a folder of its own.
    script.expectBox(gui::BoxAnswer::Ok, "Die Dauer").expectBox(gui::BoxAnswer::Ok, "Export wurde");
    // The first export's folder is neither reused nor overwritten; the name gets a number added,
    // here (2).
    dialog.PSHEXPORT();
    EXPECT_EQ(dialog.exportedFolder(), folder_ + "Export/Export BT07 20260317 (2)");
}

TEST_F(ExportTest, LiveAndMissingFoldersAreRefused) {
    struct Case {
        std::string target;
        const char* message;
    };
    // The second target is the program folder in another spelling, which a plain comparison of the
    // strings would let through. The empty target is reported like a missing folder.
    const Case cases[] = {{folder_, "Programmverzeichnis"},
                          {folder_ + ".", "Programmverzeichnis"},
                          {folder_ + "gibtsnicht", "existiert nicht"},
                          {"", "existiert nicht"}};
    for (const Case& c : cases) {
        const documents::ExportOutcome outcome =
            documents::exportBetreuer(folders(), "BT07", c.target);
        EXPECT_FALSE(outcome.done) << c.target;
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << c.target;
    }
    // Nothing was written beside the live tables.
    EXPECT_TRUE(std::filesystem::is_empty(folder_ + "Export"));
    // The twelve customers are still in the live table after the refused exports.
    EXPECT_EQ(rowCount("Adressen.dbf"), 12);
}

}  // namespace
