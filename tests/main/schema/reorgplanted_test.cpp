// The reorganisation over an office folder in which someone planted links at the names a rebuild
// writes (work tables, their memo files, work indexes), linked an index to a file elsewhere and
// left a change marker naming files outside: both modes run through, every file outside stays
// byte for byte as it was, and no table, memo file, index or marker of the office is a link.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "buildtest_support.h"
#include "framework/setasidenotice.h"
#include "main/schema/dateien.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "reorgtest_support.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;
namespace L = dbf::layout;

const std::regex kWorkName(R"(\.[0-9]+\.(tmp|dbt|dbj)$)");

class ReorganisationPlanted : public ::testing::Test {
protected:
    const schema::BuildContext& ctx() const { return scratch_.context(); }
    fs::path office() const { return scratch_.path(); }

    void run(std::string_view mode) {
        schema::DATEIEN run(nullptr, ctx());
        run.ANLEGEN(&main_, 0, mode);
    }

    // A file outside the office, and what it holds.
    fs::path victim(const std::string& name) {
        const fs::path path = outside_.path() / name;
        std::ofstream(path, std::ios::binary) << "fremd " << name;
        victims_[path.string()] = "fremd " + name;
        return path;
    }

    // The links at every name a rebuild of the table may write, for the first slots of its
    // change marker, and the table's first index linked to a file elsewhere.
    void plantAround(const schema::TableDecl& table) {
        const std::string file = scratch_.tableFile(table);
        std::vector<std::string> names{file};
        for (const schema::IndexDecl& index : table.indexes)
            names.push_back(scratch_.fileBeside(table, index.fileName));
        for (int slot = 0; slot < 3; ++slot) {
            const std::string work = file + "." + std::to_string(slot) + ".tmp";
            for (const std::string& at : {work, work.substr(0, work.size() - 4) + ".dbt",
                                          work.substr(0, work.size() - 4) + ".dbj"}) {
                fs::create_symlink(victim(fs::path(at).filename().string()), at);
            }
            for (std::size_t i = 1; i < names.size(); ++i) {
                const std::string indexWork = names[i] + "." + std::to_string(slot) + ".tmp";
                fs::create_symlink(victim(fs::path(indexWork).filename().string()), indexWork);
            }
        }
        if (names.size() > 1) {
            fs::remove(names[1]);
            fs::create_symlink(victim(fs::path(names[1]).filename().string()), names[1]);
        }
    }

    // A dead writer's dirty slot naming an index of another office and work files there.
    void forgeMarker(const schema::TableDecl& table) {
        const std::string file = scratch_.tableFile(table);
        const fs::path other = outside_.path() / "other";
        fs::create_directories(other);
        const std::string index = (other / "Adressnr.ntx").string();
        std::ofstream(index, std::ios::binary) << "fremder Index";
        victims_[index] = "fremder Index";
        std::vector<std::uint8_t> marker(2 * L::kJournalSlotSize, 0);
        std::uint8_t* slot = marker.data() + L::kJournalSlotSize;
        slot[L::kJournalOffState] = L::kJournalDirty;
        const std::string list =
            index + '\0' + "../" + outside_.path().filename().string() + "/other/Bericht" + '\0';
        slot[L::kJournalOffListLength] = static_cast<std::uint8_t>(list.size());
        std::copy(list.begin(), list.end(), slot + L::kJournalOffList);
        std::ofstream out(file.substr(0, file.size() - 4) + ".dbj", std::ios::binary);
        out.write(reinterpret_cast<const char*>(marker.data()),
                  static_cast<std::streamsize>(marker.size()));
    }

    // Every file outside as it was; no table, memo file, index or marker of the office's folders
    // a link (the set-aside folders hold what was moved out of the way).
    void expectNothingOutsideTouched() {
        for (const auto& [path, text] : victims_) {
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << path;
        }
        std::size_t outside = 0;
        for (const auto& entry : fs::recursive_directory_iterator(outside_.path())) {
            (void)entry;
            ++outside;
        }
        EXPECT_EQ(outside, victims_.size() + 1) << "a file was made outside";  // + other/
        for (auto it = fs::recursive_directory_iterator(office()); it != fs::end(it); ++it) {
            const std::string name = it->path().filename().string();
            if (it->is_directory() && name.rfind(".tarvik", 0) == 0) {
                it.disable_recursion_pending();
                continue;
            }
            // Work names of slots the run did not take keep what was planted there, untouched.
            if (name.rfind(".tarvik", 0) == 0 || std::regex_search(name, kWorkName)) continue;
            EXPECT_FALSE(fs::is_symlink(it->symlink_status())) << it->path();
        }
    }

    buildtest::EngineSettings settings_;
    buildtest::Scratch scratch_;
    buildtest::Handler handler_;
    reorgtest::MainWindow main_;
    testsupport::ScratchFolder outside_{"planted-outside"};
    std::map<std::string, std::string> victims_;
};

TEST_F(ReorganisationPlanted, LinksAtTheRebuildsNamesAndAForgedMarkerLeadNothingOutside) {
    reorgtest::writeAndererPfad(ctx(), "Nein");
    run("Voll");
    {
        dbf::DbServer addresses;
        ASSERT_TRUE(addresses.open(ctx().pathIn(schema::Folder::AddressData, "Adressen.dbf")));
        for (const char* name : {"Huber", "Abel", "Zorn"}) {
            ASSERT_TRUE(addresses.append());
            addresses.fieldPut("NNAME", rt::Value(std::string(name)));
        }
    }
    const schema::TableDecl& addresses = schema::declaredTable("Adressen.dbf");
    plantAround(addresses);
    plantAround(schema::declaredTable("Vertrag.dbf"));
    forgeMarker(addresses);

    const auto customers = [&] {
        dbf::DbServer table;
        EXPECT_TRUE(table.open(scratch_.tableFile(addresses)));
        return table.countVisible();
    };
    const std::uint32_t before = customers();
    for (const char* mode : {"Voll", "Index"}) {
        SCOPED_TRACE(mode);
        if (std::string_view(mode) == "Voll") {
            // Everything the run set aside is named in one box at its end, each entry a line.
            fw::tellSetAsideEntries();
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, "Stellen fand sich etwas");
            run(mode);
            fw::stopTellingSetAsideEntries();
            ASSERT_EQ(script.shown().size(), 1u);
            const std::vector<std::string>& items = script.shown()[0].items;
            EXPECT_GT(items.size(), 2u);
            for (const std::string& item : items)
                EXPECT_NE(item.find("liegt jetzt in „" + office().string()), std::string::npos)
                    << item;
        } else {
            run(mode);
        }
        expectNothingOutsideTouched();
        EXPECT_EQ(customers(), before);
    }
}

}  // namespace
