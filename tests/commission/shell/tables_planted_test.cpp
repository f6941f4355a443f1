// The commission program's reorganisation over a data folder in which someone planted links at
// the names its rebuilds write and linked an index to a file elsewhere: both modes run through,
// every file outside stays as it was, and no table, memo file or index of the folder is a link.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "commission/shell/dateien.h"
#include "commission/shell/tablesdecl.h"
#include "framework/globalstore.h"
#include "framework/setasidenotice.h"
#include "framework/serviceregistry.h"
#include "platform/gui/modalscript.h"
#include "tables_support.h"
#include "tests/support/commissiondata.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class CommissionReorganisationPlanted : public ::testing::Test {
protected:
    CommissionReorganisationPlanted() { shell::resetGlobalStores(); }
    ~CommissionReorganisationPlanted() override {
        shell::resetGlobalStores();
        fw::clearServiceRegistry();
    }

    fs::path victim(const std::string& name) {
        const fs::path path = outside_.path() / name;
        std::ofstream(path, std::ios::binary) << "fremd " << name;
        victims_[path.string()] = "fremd " + name;
        return path;
    }

    void plant(const std::string& at) { fs::create_symlink(victim(fs::path(at).filename()), at); }

    tablestest::Scratch dir;
    testsupport::ScratchFolder outside_{"planted-outside"};
    std::map<std::string, std::string> victims_;
};

TEST_F(CommissionReorganisationPlanted, LinksAtTheRebuildsNamesLeadNothingOutside) {
    testdata::buildCommissionData(dir.program());
    SETGLOBAL("USERNAME", rt::Value(std::string("ADMIN")));
    // The texts table with its memo file and copy, and a table of the index run.
    for (const char* table : {"ProvMtxt.dbf", "ProvGB.dbf"}) {
        for (int slot = 0; slot < 2; ++slot) {
            const std::string work = dir.file(table) + "." + std::to_string(slot);
            for (const char* end : {".tmp", ".dbt", ".dbj"}) plant(work + end);
            for (const auto& index : prov::commissionTable(table).indexes)
                plant(dir.file(std::string(index.fileName)) + "." + std::to_string(slot) + ".tmp");
        }
    }
    plant(dir.file("ProvMtxt1.dbf"));
    fs::remove(dir.file("ProvMtxt.ntx"));
    plant(dir.file("ProvMtxt.ntx"));
    const std::size_t texts = tablestest::readRows(dir.file("ProvMtxt.dbf")).size();

    for (const char* mode : {"Voll", "Index"}) {
        SCOPED_TRACE(mode);
        if (std::string_view(mode) == "Voll") {
            // Everything the run set aside is named in one box at its end, each entry a line.
            fw::tellSetAsideEntries();
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, "Stellen fand sich etwas");
            prov::DATEIEN(nullptr, dir.data()).ANLEGEN(nullptr, false, mode);
            fw::stopTellingSetAsideEntries();
            ASSERT_EQ(script.shown().size(), 1u);
            const std::vector<std::string>& items = script.shown()[0].items;
            EXPECT_GT(items.size(), 2u);
            for (const std::string& item : items)
                EXPECT_NE(item.find("liegt jetzt in „" + dir.data()), std::string::npos) << item;
        } else {
            prov::DATEIEN(nullptr, dir.data()).ANLEGEN(nullptr, false, mode);
        }
        for (const auto& [path, text] : victims_) {
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << path;
        }
        const std::regex workName(R"(\.[0-9]+\.(tmp|dbt|dbj)$)");
        for (const auto& entry : fs::directory_iterator(dir.data())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".tarvik", 0) == 0 || std::regex_search(name, workName)) continue;
            EXPECT_FALSE(fs::is_symlink(entry.symlink_status())) << entry.path();
        }
        EXPECT_EQ(tablestest::readRows(dir.file("ProvMtxt.dbf")).size(), texts);
    }
}

}  // namespace
