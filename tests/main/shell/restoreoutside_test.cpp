// A restore that puts a document back outside the data folders (the clerk confirmed it), killed
// at any step: the main program's start then finds the office of before or the restored one,
// and the document outside is written only once the office's files are all in place; a file
// outside that the backup does not name is never touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "main/schema/tabledecl.h"
#include "main/shell/app.h"
#include "platform/dbf/dbserver.h"
#include "shelltest.h"
#include "tests/support/restoreoffice.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

std::string outsideBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The backup's document register naming the places.
void writeBackupRegister(const std::string& path, const std::vector<std::string>& places) {
    std::vector<dbf::FieldSpec> fields;
    for (const schema::FieldDecl& f : schema::declaredTable("DokVW.dbf").fields)
        fields.push_back({std::string(f.name), f.type,
                          static_cast<std::uint16_t>(f.name == "Ablage" ? 200 : f.len),
                          static_cast<std::uint8_t>(f.dec)});
    dbf::DbServer::create(path, fields);
    dbf::DbServer server;
    ASSERT_TRUE(server.open(path, /*shared=*/false));
    for (const std::string& place : places) {
        ASSERT_TRUE(server.append());
        server.fieldPut("Ablage", rt::Value(place));
    }
    server.close();
}

class RestoreOutsideKilled : public shelltest::ShellTest {
protected:
    testsupport::ScratchFolder backup_{"restore-backup"};
    testsupport::ScratchFolder outside_{"restore-outside"};

    void startAndEnd() {
        {
            // An undone restore names the files it had put in place, which went aside.
            restoreoffice::UndoNoticeScript script;
            APP app(folder().string());
            ASSERT_TRUE(app.startUp());
            app.shutDown();
        }
        processEvents();
    }
};

TEST_F(RestoreOutsideKilled, NothingOutsideIsWrittenBeforeTheOfficeIsRestored) {
    restoreoffice::Office office(folder(), backup_.path());
    office.write();
    const std::string document = outside_.file("Scans/Police.pdf");
    const std::string victim = outside_.file("Opfer.txt");
    std::ofstream(victim, std::ios::binary) << "vorher";
    const fs::path weekday = backup_.path() / "1Montag";
    writeBackupRegister((weekday / "DokVW.dbf").string(), {document});
    fs::create_directories(weekday / ("Ablage" + outside_.string() + "/Scans"));
    std::ofstream(weekday.string() + "/Ablage" + document, std::ios::binary) << "Police";
    office.answerOutsideQuestion("ja");

    // Killed at every rename up to the first one past its commit point: before it, the start
    // finds the office as it was and nothing written outside.
    int before = 0;
    bool toTheEnd = false;
    for (int at = 1;; ++at) {
        ASSERT_LT(at, 200);
        if (toTheEnd) at = 0;  // never killed
        SCOPED_TRACE("killed at rename " + std::to_string(at));
        office.reset();
        fs::remove_all(outside_.file("Scans"));
        const int exit = office.restoreAndDie(at, 0);
        ASSERT_TRUE(exit == 9 || exit == 0) << exit;
        const bool pastCommit = office.diedAfterItsCommitPoint();
        const bool written = fs::exists(document);
        startAndEnd();
        const std::string side = office.side();
        EXPECT_EQ(outsideBytes(victim), "vorher");
        if (exit == 0) {
            EXPECT_EQ(side, "gesichert");
            EXPECT_EQ(outsideBytes(document), "Police");
            break;
        }
        if (side == "live") {
            EXPECT_FALSE(written);
            ++before;
        }
        if (written) {
            EXPECT_EQ(side, "gesichert");
        }
        // Past the commit point only the document and the index run are left: the next run
        // goes to its end.
        toTheEnd = pastCommit;
    }
    EXPECT_GT(before, 3);
}

}  // namespace
