// The clerk reads what a table holds, never its file: every table either program declares has
// its words, found by its name or path in any case; the words about a group's gate (the wait
// window, the refusal, a save left unfinished) name its data so, for every group of the office.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/changegroups.h"
#include "framework/commissiontables.h"
#include "framework/gatewait.h"
#include "framework/maintables.h"
#include "framework/officefolders.h"
#include "framework/tablewords.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbsettings.h"

namespace {

TEST(TableWords, EveryDeclaredTableOfBothProgramsHasItsWords) {
    std::vector<schema::TableDecl> tables = schema::allTables();
    for (const schema::TableDecl& table : schema::commissionTables()) tables.push_back(table);
    for (const schema::TableDecl& table : tables) {
        const std::string name(table.fileName);
        const std::string words = fw::tableWords(name);
        EXPECT_EQ(words.find(".dbf"), std::string::npos) << name << ": " << words;
        EXPECT_EQ(words.find(".DBF"), std::string::npos) << name << ": " << words;
        EXPECT_FALSE(words.empty()) << name;
    }
}

TEST(TableWords, ATableIsFoundByItsNameOrPathInAnyCase) {
    const struct {
        const char* asNamed;
        const char* words;
    } cases[] = {
        {"ProvGB.dbf", "Provisionsbelege"},
        {"/office/Prov/PROVGB.DBF", "Provisionsbelege"},
        {"C:\\Tarvik\\vertrag.dbf", "Verträge"},
        {"TabAGPro.dbf", "Agenturprovisionen"},
        // No table of the programs: named by its file.
        {"/office/Fremd.dbf", "„Fremd.dbf“"},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::tableWords(c.asNamed), c.words) << c.asNamed;
}

TEST(TableWords, TheWordsAboutEveryGroupsGateNameItsDataAndNoFile) {
    fw::OfficeFolders office;
    office.program = "/office/";
    office.address = "/office/";
    office.commission = "/office/Prov/";
    const std::vector<std::string> expected = {"Provisionsbelege", "Anwender", "Verträge",
                                               "Dokumente"};
    const std::vector<dbf::ChangeGroup> groups = fw::officeChangeGroups(office);
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const dbf::ChangeGroup& group = groups[i];
        dbf::GateWait wait;
        wait.anchor = group.anchor;
        wait.words = group.words;
        for (const std::string& text : {fw::gateWaitText(wait), dbf::changeGateBusyText(group),
                                        dbf::changeLeftText(group, "")}) {
            EXPECT_NE(text.find(expected[i]), std::string::npos) << text;
            EXPECT_EQ(text.find(".dbf"), std::string::npos) << text;
        }
    }
}

}  // namespace
