// The customer window's saves of several tables on a full disk (tests/support/fulldisk.h): a
// customer's deletion, a link made, a link deleted. Each is told as a full disk with what to do,
// and leaves the tables as they were.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "main/customers/addressdeletion.h"
#include "main/customers/addresslinks.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "tests/main/customers/custtables.h"
#include "tests/support/fulldisk.h"

namespace {

using custtest::appendRow;
using custtest::column;
using fulldisk::Point;

std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += value + " ";
    return text;
}

// The texts of every box shown.
std::string boxTexts(const gui::ScriptedModalDriver& driver) {
    std::string text;
    for (const gui::ShownModal& box : driver.shown()) text += box.text + "\n";
    return text;
}

TEST(FullDisk, TheCustomerSavesNameTheFullDiskAndLeaveTheTables) {
    custtest::Tables tables;
    for (const char* builder : {"ADRESSENDBF", "ADRESSVDBF", "ADRESSGDBF", "VERTRAGDBF"})
        tables.build(builder);
    // The address folder is the office's, as Tarvik.ini names it.
    std::ofstream(tables.program("Tarvik.ini")) << "[Verzeichnisse]\r\nOrvath=Orvath\r\n";
    // The servers of each save are opened on the disk it meets, as the window opens them.
    const auto open = [&](dbf::DbServer& addresses, dbf::DbServer& links) {
        custtest::Tables::open(addresses, tables.address("Adressen.dbf"),
                               tables.address("Adressnr.ntx"));
        custtest::Tables::open(links, tables.program("AdressV.dbf"), tables.program("AdressV.ntx"));
    };
    {
        dbf::DbServer addresses, links;
        open(addresses, links);
        appendRow(addresses, {{"ADRESSNR", "200002"}, {"ANREDE", "Herr"}, {"NNAME", "Berger"}});
        appendRow(addresses, {{"ADRESSNR", "200003"}, {"ANREDE", "Frau"}, {"NNAME", "Adam"}});
        ASSERT_EQ(customers::makeLink(links, {"200002", "Berger"}, {"200003", "Adam"}),
                  customers::LinkResult::Made);
    }
    const auto state = [&] {
        dbf::DbServer addresses, links;
        open(addresses, links);
        return joined(column(addresses, "ADRESSNR")) + "| " + joined(column(links, "ADRESSNR1"));
    };
    const std::vector<Point>& all = fulldisk::kEveryPoint;
    fulldisk::runRows(fulldisk::inFolder(
        tables.program(""),
        {
            {"a customer's deletion", all, [] {}, state,
             [&] {
                 dbf::DbServer addresses, links;
                 open(addresses, links);
                 EXPECT_TRUE(addresses.seek(rt::Value("200002")));
                 gui::ScriptedModalDriver driver(
                     [](const std::string& what) { ADD_FAILURE() << what; });
                 driver.expectBox(gui::BoxAnswer::Yes, "löschen ?").expectBox(gui::BoxAnswer::Ok);
                 EXPECT_EQ(customers::DATENSATZLOESCHEN(nullptr, driver, addresses, links,
                                                        tables.folders(), false),
                           customers::DeleteOutcome::Failed);
                 return boxTexts(driver);
             }},
            {"a link made", all, [] {}, state,
             [&] {
                 dbf::DbServer addresses, links;
                 open(addresses, links);
                 std::string failure;
                 EXPECT_EQ(
                     customers::makeLink(links, {"200001", "Muster"}, {"200003", "Adam"}, &failure),
                     customers::LinkResult::Failed);
                 return failure;
             }},
            {"a link deleted", all, [] {}, state,
             [&] {
                 dbf::DbServer addresses, links;
                 open(addresses, links);
                 std::string failure;
                 EXPECT_EQ(customers::deleteLink(links, "200002", "200003", &failure), 0);
                 return failure;
             }},
        }));
}

}  // namespace
