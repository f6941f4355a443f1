// What someone who can write the table's folder plants there (a link at a work or index name, a
// FIFO, a second name of an outside file, a change marker naming files elsewhere) makes the
// engine do no more than writing the folder by hand could: nothing outside changes, no table,
// index or marker of the folder becomes a link, nothing waits, and what was moved out of the way
// is told.

#include "server_testutil.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablecheck.h"
#include "platform/dbf/tablefiles.h"
#include "platform/dbf/tablereplace.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/folder/setaside.h"
#include "tests/support/plantedentries.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;
namespace L = dbf::layout;
namespace fs = std::filesystem;

class Planted : public ::testing::Test {
protected:
    void SetUp() override {
        table_ = servertest::smallTable(dir_, "t.dbf", {{"ANNA", 1}, {"BERT", 2}, {"CARL", 3}});
        dbf::DbServer build;
        ASSERT_TRUE(build.open(table_));
        ASSERT_TRUE(build.createIndex(dir_.file("name.ntx"), "NAME"));
        build.close();
        fs::create_directory(outside_.file("other"));
        storetest::writeBytes(outsideFile(), std::vector<std::uint8_t>(2000, 'o'));
        saved_ = os::listenToSetAside([this](const os::SetAsideNotice& n) { told_.push_back(n); });
    }
    void TearDown() override {
        os::listenToSetAside(saved_);
        os::holdFolders({});
    }

    std::string outsideFile() const { return outside_.file("other/Bericht"); }
    bool outsideUnchanged() const {
        return storetest::readBytes(outsideFile()) == std::vector<std::uint8_t>(2000, 'o') &&
               fs::directory_iterator(outside_.file("other")) != fs::directory_iterator() &&
               std::distance(fs::directory_iterator(outside_.file("other")),
                             fs::directory_iterator()) == 1;
    }
    bool isLink(const std::string& name) const { return fs::is_symlink(dir_.file(name)); }

    // A dirty slot of a writer that died, naming the given index files.
    void writeOrphanSlot(const std::vector<std::string>& names) {
        std::vector<std::uint8_t> marker(2 * L::kJournalSlotSize, 0);
        std::uint8_t* slot = marker.data() + L::kJournalSlotSize;
        slot[L::kJournalOffState] = L::kJournalDirty;
        std::string list;
        for (const std::string& name : names) list += name + '\0';
        slot[L::kJournalOffListLength] = static_cast<std::uint8_t>(list.size());
        std::copy(list.begin(), list.end(), slot + L::kJournalOffList);
        storetest::writeBytes(dir_.file("t.dbj"), marker);
    }

    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_{"planted"};
    TempDir outside_{"outside"};
    std::string table_;
    std::vector<os::SetAsideNotice> told_;
    os::SetAsideListener saved_;
};

// A forged marker naming an index of another office and work files there, by an absolute and by
// a relative name: the open that repairs does nothing of it, keeps a copy of the marker aside,
// cleans the slot and tells it.
TEST_F(Planted, AMarkerNamingFilesOutsideItsFolderIsSetAsideWithNothingItSaysDone) {
    for (const std::string& foreign :
         {outsideFile(),
          std::string("../") + fs::path(outside_.path()).filename().string() + "/other/Bericht"}) {
        SCOPED_TRACE(foreign);
        told_.clear();
        storetest::writeBytes(outsideFile() + ".1.tmp", std::vector<std::uint8_t>(10, 't'));
        writeOrphanSlot({"name.ntx", foreign});
        {
            dbf::DbServer server;
            ASSERT_TRUE(server.open(table_));
            EXPECT_EQ(server.lastRec(), 3U);
        }
        EXPECT_TRUE(fs::exists(outsideFile() + ".1.tmp"));
        fs::remove(outsideFile() + ".1.tmp");
        EXPECT_TRUE(outsideUnchanged());
        ASSERT_EQ(told_.size(), 1U);
        EXPECT_TRUE(told_[0].copyKept);
        EXPECT_NE(told_[0].why.find("außerhalb seines Ordners"), std::string::npos);
        EXPECT_TRUE(fs::exists(told_[0].movedTo)) << told_[0].movedTo;
        EXPECT_FALSE(fs::exists(dir_.file("t.dbj")));  // clean, and gone with its last server
        EXPECT_TRUE(dbf::validateTable(table_, {dir_.file("name.ntx")}).empty());
    }
}

// Where no copy of such a marker can be kept (a file stands at the set-aside folder's name and
// the name beside the marker is taken), the marker stays as it was, nothing it says is done, and
// the clerk is told that no copy was kept, never of a copy in no place.
TEST_F(Planted, AMarkerWhoseCopyCannotBeKeptStaysAsItWasAndSaysSo) {
    storetest::writeBytes(dir_.file(std::string(os::kSetAsideFolderName)), {'x'});
    writeOrphanSlot({"name.ntx", outsideFile()});
    const std::vector<std::uint8_t> marker = storetest::readBytes(dir_.file("t.dbj"));
    // The copy's scratch name is made in the set-aside folder, which a file takes here.
    {
        dbf::DbServer server;
        ASSERT_TRUE(server.open(table_));
        EXPECT_EQ(server.lastRec(), 3U);
    }
    EXPECT_TRUE(outsideUnchanged());
    ASSERT_EQ(told_.size(), 1U);
    EXPECT_TRUE(told_[0].copyKept);
    EXPECT_TRUE(told_[0].movedTo.empty());
    EXPECT_EQ(storetest::readBytes(dir_.file("t.dbj")).size(), marker.size());
    EXPECT_EQ(storetest::readBytes(dir_.file("t.dbj"))[L::kJournalSlotSize + L::kJournalOffState],
              L::kJournalDirty);
}

// A folder the program holds open for its run that is exchanged for a link to elsewhere
// afterwards: a table named below it still goes into the folder held, never where the link
// leads.
TEST_F(Planted, AHeldFolderExchangedForALinkStillTakesItsTables) {
    const std::string office = dir_.file("Buero");
    fs::create_directories(office + "/Prov");
    fs::create_directory(outside_.file("Prov"));
    os::holdFolders({{office, std::make_shared<const os::Folder>(*os::Folder::open(office))},
                     {office + "/Prov",
                      std::make_shared<const os::Folder>(*os::Folder::open(office + "/Prov"))}});
    fs::rename(office + "/Prov", office + "/Prov.alt");
    fs::create_directory_symlink(outside_.file("Prov"), office + "/Prov");
    ASSERT_TRUE(dbf::DbServer::create(office + "/Prov/ProvGB.dbf", {{"NAME", 'C', 10, 0}}));
    EXPECT_TRUE(fs::exists(office + "/Prov.alt/ProvGB.dbf"));
    EXPECT_FALSE(fs::exists(outside_.file("Prov/ProvGB.dbf")));
    // A folder below the held one is entered from it, no link at any step.
    fs::create_directory(office + "/Prov.alt/Archiv");
    ASSERT_TRUE(dbf::DbServer::create(office + "/Prov/Archiv/Alt.dbf", {{"NAME", 'C', 10, 0}}));
    EXPECT_TRUE(fs::exists(office + "/Prov.alt/Archiv/Alt.dbf"));
    EXPECT_TRUE(outsideUnchanged());
}

// Each planted entry at a name the engine makes a file under: replaced as itself or set aside,
// the file made fresh in the folder, the outside file as it was.
TEST_F(Planted, WhatStandsAtANameTheEngineMakesIsSetAsideAndTheFileMadeFresh) {
    struct Case {
        const char* what;
        std::function<void(const std::string& at)> plant;
    };
    const std::vector<Case> cases = {
        {"link", [&](const std::string& at) { fs::create_symlink(outsideFile(), at); }},
        {"dangling link",
         [&](const std::string& at) { fs::create_symlink(outside_.file("nowhere"), at); }},
        {"second name", [&](const std::string& at) { fs::create_hard_link(outsideFile(), at); }},
        {"fifo", [&](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told_.clear();
        // An index made anew, and a table written under a replacement's work name.
        fs::remove(dir_.file("name.ntx"));
        c.plant(dir_.file("name.ntx"));
        {
            dbf::DbServer server;
            ASSERT_TRUE(server.open(table_));
            ASSERT_TRUE(server.createIndex(dir_.file("name.ntx"), "NAME"));
        }
        EXPECT_FALSE(isLink("name.ntx"));
        EXPECT_TRUE(fs::is_regular_file(dir_.file("name.ntx")));
        // The new index is renamed over the entry, which goes as itself; where something had to
        // be moved out of the way first, it lies in the folder's set-aside folder.
        for (const os::SetAsideNotice& notice : told_) {
            EXPECT_FALSE(notice.copyKept);
            EXPECT_EQ(notice.movedTo.find(dir_.file(std::string(os::kSetAsideFolderName))), 0U)
                << notice.movedTo;
        }
        EXPECT_TRUE(outsideUnchanged());
        EXPECT_TRUE(dbf::validateTable(table_, {dir_.file("name.ntx")}).empty());
    }
}

TEST_F(Planted, AReplacementsWorkNamesThatAreLinksNeverLeadTheTableOutOfItsFolder) {
    dbf::TableReplacement replacement(table_, {dir_.file("name.ntx")});
    ASSERT_EQ(replacement.begin(), dbf::ReplaceResult::Replaced);
    for (const std::string& work :
         {replacement.tableWork(), dbf::detail::companionPath(replacement.tableWork(), ".dbt"),
          replacement.workOf(dir_.file("name.ntx"))})
        fs::create_symlink(outsideFile(), work);
    ASSERT_TRUE(dbf::DbServer::create(replacement.tableWork(), replacement.structure()));
    {
        dbf::DbServer fresh;
        ASSERT_TRUE(fresh.open(replacement.tableWork()));
        ASSERT_TRUE(fresh.append());
        fresh.fieldPut("NAME", rt::Value(std::string("DORA")));
        ASSERT_TRUE(fresh.createIndex(replacement.workOf(dir_.file("name.ntx")), "NAME"));
    }
    ASSERT_EQ(replacement.commit(), dbf::ReplaceResult::Replaced);
    EXPECT_TRUE(outsideUnchanged());
    for (const char* name : {"t.dbf", "t.dbt", "name.ntx"}) EXPECT_FALSE(isLink(name)) << name;
    EXPECT_FALSE(told_.empty());
    dbf::DbServer server;
    ASSERT_TRUE(server.open(table_));
    EXPECT_EQ(server.lastRec(), 1U);
}

// A table, memo file or index that is itself a link, a FIFO or a second name: never read or
// written through, refused at once naming the file (a FIFO does not keep the open waiting).
TEST_F(Planted, ATableOrIndexThatIsALinkOrAFifoIsRefusedAtOnce) {
    const std::string moved = dir_.file("t.real");
    fs::rename(table_, moved);
    fs::create_symlink(moved, table_);
    {
        dbf::DbServer server;
        EXPECT_FALSE(server.open(table_));
    }
    ASSERT_FALSE(handler_.seen.empty());
    EXPECT_EQ(handler_.seen.back().osCode, rt::kOsSymbolicLink);
    fs::remove(table_);
    fs::rename(moved, table_);

    fs::remove(dir_.file("name.ntx"));
    ASSERT_EQ(::mkfifo(dir_.file("name.ntx").c_str(), 0600), 0);
    handler_.seen.clear();
    {
        dbf::DbServer server;
        ASSERT_TRUE(server.open(table_));
        EXPECT_FALSE(server.setIndex(dir_.file("name.ntx")));
    }
    ASSERT_FALSE(handler_.seen.empty());
    EXPECT_EQ(handler_.seen.back().osCode, rt::kOsNoPlainFile);
}

// Below an office folder, the folders between are walked without following a link: a "Prov"
// exchanged for a link to another folder is refused, the other folder's tables untouched. The
// office folder itself may be a link the clerk chose.
TEST_F(Planted, BelowAnOfficeFolderAFolderThatIsALinkIsNotEntered) {
    const std::string office = dir_.file("Buero");
    fs::create_directory(office);
    fs::create_directory(outside_.file("Prov"));
    const std::string foreign = servertest::smallTable(outside_, "Prov/ProvGB.dbf", {{"FREMD", 9}});
    const std::vector<std::uint8_t> before = storetest::readBytes(foreign);
    fs::create_directory_symlink(outside_.file("Prov"), office + "/Prov");
    fs::create_directory_symlink(office, dir_.file("Verweis"));
    os::holdFolders(
        {{dir_.file("Verweis"),
          std::make_shared<const os::Folder>(*os::Folder::openFollowing(dir_.file("Verweis")))}});

    {
        dbf::DbServer server;
        EXPECT_FALSE(server.open(dir_.file("Verweis/Prov/ProvGB.dbf")));
        EXPECT_FALSE(
            dbf::DbServer::create(dir_.file("Verweis/Prov/Neu.dbf"), {{"NAME", 'C', 10, 0}}));
    }
    ASSERT_FALSE(handler_.seen.empty());
    EXPECT_EQ(handler_.seen.back().osCode, rt::kOsSymbolicLink);
    EXPECT_EQ(storetest::readBytes(foreign), before);
    EXPECT_FALSE(fs::exists(outside_.file("Prov/Neu.dbf")));

    // Through the office folder itself, a link the clerk chose, tables are reached as ever.
    const std::string own = servertest::smallTable(dir_, "Buero/Adressen.dbf", {{"ANNA", 1}});
    dbf::DbServer server;
    ASSERT_TRUE(server.open(dir_.file("Verweis/Adressen.dbf")));
    EXPECT_EQ(server.lastRec(), 1U);
}

// A table, memo file or index with a second name (a hard link to a file elsewhere) is never
// written through: the name given to create is set aside and made fresh, told; an existing one
// is refused for writing in German, as a link is, and read as it is.
TEST_F(Planted, ASecondNameIsNeverWrittenThroughAtCreateOrAtAnOpenForWriting) {
    const std::string created = dir_.file("neu.dbf");
    fs::create_hard_link(outsideFile(), created);
    ASSERT_TRUE(dbf::DbServer::create(created, {{"NAME", 'C', 10, 0}}));
    EXPECT_TRUE(outsideUnchanged());
    EXPECT_EQ(fs::hard_link_count(created), 1U);
    ASSERT_EQ(told_.size(), 1U);
    EXPECT_EQ(told_[0].path, created);
    EXPECT_NE(told_[0].why.find("zweiter Name"), std::string::npos) << told_[0].why;
    {
        dbf::DbServer server;
        ASSERT_TRUE(server.open(created));
        EXPECT_EQ(server.lastRec(), 0U);
    }

    const std::vector<std::uint8_t> before = storetest::readBytes(table_);
    const std::string second = outside_.file("zweiter.dbf");
    fs::create_hard_link(table_, second);
    handler_.seen.clear();
    {
        dbf::DbServer server;
        EXPECT_FALSE(server.open(table_));
    }
    ASSERT_FALSE(handler_.seen.empty());
    EXPECT_EQ(handler_.seen.back().osCode, rt::kOsSeveralNames);
    {
        dbf::DbServer reader;
        ASSERT_TRUE(reader.open(table_, std::nullopt, /*readOnly=*/true));
        EXPECT_EQ(reader.lastRec(), 3U);
    }
    EXPECT_EQ(storetest::readBytes(second), before);
    fs::remove(second);
}

// A socket at a table's or a marker's name is planted like a FIFO: refused as no regular file,
// never taken for a drive that is not ready, and set aside where the engine makes the file.
TEST_F(Planted, ASocketIsRefusedOrSetAsideLikeAFifo) {
    const auto bindSocket = [](const std::string& at) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(at.size(), sizeof address.sun_path);
        std::copy(at.begin(), at.end(), address.sun_path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    };
    fs::remove(dir_.file("name.ntx"));
    bindSocket(dir_.file("name.ntx"));
    handler_.seen.clear();
    {
        dbf::DbServer server;
        ASSERT_TRUE(server.open(table_));
        EXPECT_FALSE(server.setIndex(dir_.file("name.ntx")));
    }
    ASSERT_FALSE(handler_.seen.empty());
    EXPECT_EQ(handler_.seen.back().osCode, rt::kOsNoPlainFile);

    // At the change marker's name, which the engine makes: set aside and told, the table opens.
    bindSocket(dir_.file("t.dbj"));
    told_.clear();
    {
        dbf::DbServer server;
        ASSERT_TRUE(server.open(table_));
        EXPECT_EQ(server.lastRec(), 3U);
    }
    ASSERT_EQ(told_.size(), 1U);
    EXPECT_EQ(told_[0].path, dir_.file("t.dbj"));
    EXPECT_EQ(fs::symlink_status(told_[0].movedTo).type(), fs::file_type::socket);
}

// The engine's rows of the planted-cases table: every name of a table's files the engine opens
// or makes, with every kind planted there, through the act that touches it. Nothing outside
// changes, no act waits, and what is planted is refused where the engine opens an existing file
// and set aside and told where it makes one.
TEST_F(Planted, EveryKindAtEveryNameOfATablesFilesIsRefusedOrSetAside) {
    testsupport::Outside outside(outside_.path() / "rows");
    const std::string memoTable = dir_.file("m.dbf");
    auto prepare = [&] {
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
        table_ = servertest::smallTable(dir_, "t.dbf", {{"ANNA", 1}, {"BERT", 2}});
        ASSERT_TRUE(dbf::DbServer::create(memoTable, {{"NAME", 'C', 10, 0}, {"TEXT", 'M', 10, 0}}));
        told_.clear();
        handler_.seen.clear();
    };
    auto refusedOpen = [&](const std::function<bool(dbf::DbServer&)>& open) {
        return [&, open] {
            dbf::DbServer server;
            EXPECT_FALSE(open(server));
            EXPECT_FALSE(handler_.seen.empty());
            EXPECT_TRUE(told_.empty());
        };
    };
    auto toldOf = [&](const std::string& path) {
        return std::any_of(told_.begin(), told_.end(),
                           [&](const os::SetAsideNotice& n) { return n.path == path; });
    };
    const std::vector<testsupport::PlantedRow> rows = {
        {"the table", [&] { return fs::path(table_); },
         refusedOpen([&](dbf::DbServer& s) { return s.open(table_); })},
        {"the memo file", [&] { return fs::path(dir_.file("m.dbt")); },
         refusedOpen([&](dbf::DbServer& s) { return s.open(memoTable); })},
        {"an index", [&] { return fs::path(dir_.file("name.ntx")); },
         refusedOpen([&](dbf::DbServer& s) {
             EXPECT_TRUE(s.open(table_));
             return s.setIndex(dir_.file("name.ntx"));
         })},
        {"the change marker", [&] { return fs::path(dir_.file("t.dbj")); },
         [&] {
             dbf::DbServer server;
             ASSERT_TRUE(server.open(table_));
             EXPECT_TRUE(server.append());
             EXPECT_TRUE(server.commit());
             EXPECT_TRUE(toldOf(dir_.file("t.dbj")));
         },
         /*mayStay=*/false},
        {"a table made", [&] { return fs::path(dir_.file("neu.dbf")); },
         [&] {
             EXPECT_TRUE(dbf::DbServer::create(dir_.file("neu.dbf"), {{"NAME", 'C', 10, 0}}));
             EXPECT_TRUE(toldOf(dir_.file("neu.dbf")));
         },
         /*mayStay=*/false},
    };
    testsupport::runPlantedRows(rows, prepare, outside);
}

// A copy or restore puts a table where there may be none: a FIFO or a link planted at that name
// is set aside and told, and the table made there fresh, without waiting on the FIFO.
TEST_F(Planted, ACopysTargetThatIsAFifoOrALinkIsSetAsideAndMadeFresh) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "link");
        told_.clear();
        const std::string copy = dir_.file(fifo ? "t1.dbf" : "t2.dbf");
        if (fifo)
            ASSERT_EQ(::mkfifo(copy.c_str(), 0600), 0);
        else
            fs::create_symlink(outsideFile(), copy);
        dbf::TableReplacement replacement(copy, {}, nullptr, {.anyTarget = true});
        ASSERT_EQ(replacement.begin(), dbf::ReplaceResult::Replaced);
        ASSERT_TRUE(dbf::DbServer::create(replacement.tableWork(), {{"NAME", 'C', 10, 0}}));
        ASSERT_EQ(replacement.commit(), dbf::ReplaceResult::Replaced);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
        ASSERT_EQ(told_.size(), 1U);
        EXPECT_TRUE(fs::exists(fs::symlink_status(told_[0].movedTo)));
        EXPECT_TRUE(outsideUnchanged());
    }
}

}  // namespace
