// The shell table-server registry: servers by key and class, opening from definitions, building
// only the missing index files, compacting the tables and reopening them.

#include "framework/commission/winshellserver.h"

#include <QApplication>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/dbf/dbsettings.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// The class registry builds servers with a factory that takes no arguments, so the folder reaches
// the constructor through this shared variable. SetUp must assign it before the first server is
// built.
fs::path& tableFolder() {
    static fs::path folder;
    return folder;
}

// A shell server over Kunden.dbf with two index files, as the class library's servers are.
class KUNDENSERVER : public fwc::ShellServer {
public:
    // The order matters: INDEXCHECK walks the index list and asks the open table for its record
    // count, and INDEXOPEN attaches files only after a check that found them all.
    KUNDENSERVER() {
        indexes_ = {{"Name", "Kund1.ntx", "NAME", {}, false},
                    {"Ort", "Kund2.ntx", "ORT", {}, false}};
        table_.open((tableFolder() / "Kunden.dbf").string());
        INDEXCHECK();
        INDEXOPEN();
    }
    std::string className() const override { return "KUNDENSERVER"; }
    dbf::DbServer& TABLE() override { return table_; }
    const std::vector<fwc::ShellIndexEntry>& INDEXARRAY() const override { return indexes_; }
    bool INDEXOPENED() const override { return opened_; }
    std::uint32_t INDEXITEMS() const override { return items_; }
    // Counts the records still to be indexed, one table length for each missing file. With 3
    // records and both files missing that is 6; with Kund2.ntx alone missing it is 3.
    void INDEXCHECK() override {
        checked_ = true;
        // The sum starts again at zero, so the check can be repeated after files were built
        // without adding to the old count.
        items_ = 0;
        for (const auto& entry : indexes_) {
            if (fs::exists(tableFolder() / entry.file)) continue;
            checked_ = false;
            items_ += table_.lastRec();
        }
    }
    void INDEXOPEN() override {
        // One missing file leaves the table without any of its indexes. After the files are built,
        // INDEXCHECK must run again first, because this flag is not refreshed here.
        if (!checked_) return;
        opened_ = true;
        for (const auto& entry : indexes_) table_.setIndex((tableFolder() / entry.file).string());
    }
    void AUTOCLOSE(bool on) override { autoClose = on; }
    // Starts as true, so finding it false later proves that AUTOCLOSE(false) was called.
    bool autoClose = true;

private:
    dbf::DbServer table_;
    std::vector<fwc::ShellIndexEntry> indexes_;
    bool checked_ = false;
    bool opened_ = false;
    std::uint32_t items_ = 0;
};

class ShellServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tableFolder() = scratch_.path();
        // The settings are shared by the whole process. Resetting them keeps values left by
        // another test from changing how the table is created or opened.
        dbf::dbSettings() = dbf::DbSettings{};
        const std::string path = (tableFolder() / "Kunden.dbf").string();
        ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 10, 0}, {"ORT", 'C', 10, 0}}));
        dbf::DbServer table;
        ASSERT_TRUE(table.open(path));
        // The names are appended out of alphabetical order. Without an index Berg is the first
        // record, so a test that finds Adler at the top knows the name index is in use.
        for (const char* name : {"Berg", "Adler", "Cramer"}) {
            ASSERT_TRUE(table.append());
            table.fieldPut("NAME", name);
            table.fieldPut("ORT", "Lindental");
        }
        table.commit();
        table.close();
        fwc::registerShellServerClass("KUNDENSERVER",
                                      [] { return std::make_unique<KUNDENSERVER>(); });
    }
    void TearDown() override {
        // The class registry outlives the fixture, so the factory is overwritten with an empty one
        // and cannot be used by a later test.
        fwc::registerShellServerClass("KUNDENSERVER", {});
        QApplication::processEvents();
    }

    testsupport::ScratchFolder scratch_{"fwshell-servers"};
};

TEST_F(ShellServerTest, ServersByKeyAndClass) {
    fwc::WINSHELLSERVER main;
    auto first = std::make_unique<KUNDENSERVER>();
    KUNDENSERVER* second = nullptr;
    // A null answer means the key was free. Otherwise the displaced server is handed back, and the
    // caller then owns it.
    EXPECT_EQ(main.REGISTERSERVER("KUNDEN", std::move(first)), nullptr);
    {
        auto later = std::make_unique<KUNDENSERVER>();
        // The raw pointer is taken before the move, after which `later` is empty.
        second = later.get();
        // The earlier server comes back to the caller, open.
        std::unique_ptr<fwc::ShellServer> previous =
            main.REGISTERSERVER("KUNDEN", std::move(later));
        ASSERT_NE(previous, nullptr);
        EXPECT_TRUE(previous->TABLE().used());
    }
    // The second registration replaced the entry instead of adding one.
    ASSERT_EQ(main.SERVER().size(), 1u);
    EXPECT_EQ(main.GETSERVER("KUNDEN"), second);
    EXPECT_EQ(main.GETSERVERCLASS("KUNDENSERVER"), second);
    EXPECT_EQ(main.GETSERVER("GIBTESNICHT"), nullptr);
    // Closing shuts the tables but keeps the servers registered, so the key still finds `second`
    // with its table no longer in use.
    main.CLOSEALLSERVER();
    EXPECT_EQ(main.GETSERVER("KUNDEN"), second);
    EXPECT_FALSE(second->TABLE().used());
    // This removes the entry itself. The registry owned the server, so `second` must not be
    // followed from here on.
    main.UNREGISTERSERVER("KUNDEN");
    EXPECT_TRUE(main.SERVER().empty());
}

TEST_F(ShellServerTest, OpeningBuildsOnlyTheMissingIndexes) {
    {
        dbf::DbServer table;
        ASSERT_TRUE(table.open((tableFolder() / "Kunden.dbf").string()));
        // Building just the first index beforehand leaves Kund2.ntx as the one missing file, so
        // OPENSERVER has something to build and something to leave alone.
        ASSERT_TRUE(table.createIndex((tableFolder() / "Kund1.ntx").string(), "NAME"));
        table.close();
    }
    // Taken before OPENSERVER runs. An unchanged time afterwards shows that the existing file was
    // not built again.
    const auto before = fs::last_write_time(tableFolder() / "Kund1.ntx");
    fwc::WINSHELLSERVER main;
    // Each definition gives class, key and caption. The three share one table and its two index
    // files but get separate servers, since the keys differ.
    main.SERVER({{"KUNDENSERVER", "KUNDEN", "Kunden"},
                 {"KUNDENSERVER", "KUNDEN2", "Kunden 2"},
                 {"KUNDENSERVER", "KUNDEN3", "Kunden 3"}});
    // Reading answers the registered servers, not the definitions.
    EXPECT_TRUE(main.SERVER().empty());
    main.OPENSERVER();
    ASSERT_EQ(main.SERVER().size(), 3u);
    EXPECT_EQ(main.progressTexts().front(), "Öffne Datei Kunden");
    EXPECT_TRUE(fs::exists(tableFolder() / "Kund2.ntx"));
    EXPECT_EQ(fs::last_write_time(tableFolder() / "Kund1.ntx"), before);
    // The progress named both indexes of the first table in turn.
    const auto& texts = main.progressTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Kunden, Index Name"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Kunden, Index Ort"), texts.end());
    // The cast gives access to the test class's own autoClose flag and yields null if the key
    // leads to another class.
    auto* server = dynamic_cast<KUNDENSERVER*>(main.GETSERVER("KUNDEN"));
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->INDEXOPENED());
    EXPECT_FALSE(server->autoClose);
    server->TABLE().goTop();
    // Adler was appended second, so finding it at the top shows that the newly opened server is
    // sorted by name. The field is padded to its width, hence the trim.
    EXPECT_EQ(rt::trim(server->TABLE().fieldGet("NAME").asString()), "Adler");

    // Everything in place: no dialog, nothing shown.
    const std::size_t shown = main.progressTexts().size();
    // A second run finds the servers open and their indexes present, so it must add no progress
    // text.
    main.SETUPSERVER();
    EXPECT_EQ(main.progressTexts().size(), shown);
}

TEST_F(ShellServerTest, OpeningCaptionCountsTheDefinitions) {
    {
        dbf::DbServer table;
        ASSERT_TRUE(table.open((tableFolder() / "Kunden.dbf").string()));
        // With both index files in place there is nothing to build. The progress then holds one
        // line per definition and no index lines, which allows the exact comparison below.
        ASSERT_TRUE(table.createIndex((tableFolder() / "Kund1.ntx").string(), "NAME"));
        ASSERT_TRUE(table.createIndex((tableFolder() / "Kund2.ntx").string(), "ORT"));
        table.close();
    }
    fwc::WINSHELLSERVER main;
    main.SERVER(
        {{"KUNDENSERVER", "A", "A"}, {"KUNDENSERVER", "B", "B"}, {"KUNDENSERVER", "C", "C"}});
    main.OPENSERVER();
    // The number in the caption is that of the definitions, 3, although they all name the same
    // class and table.
    EXPECT_EQ(main.progressCaption(), "Öffne 3 Datenbanken...");
    EXPECT_EQ(main.progressTexts(),
              (std::vector<std::string>{"Öffne Datei A", "Öffne Datei B", "Öffne Datei C"}));
}

}  // namespace
