// A window's save of several tables as one change, as the clerk meets it: a save whose write of
// the second table fails for a full disk stores nothing, also when the window looked only at its
// last write, and says that the disk is full; a page's part of its dialog's save that is short (it
// says so, or its write was refused) is no saved part, and the dialog's save then stores nothing
// either.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/collectederrors.h"
#include "framework/windowchange.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/recordheld.h"
#include "tests/support/refusedstep.h"
#include "tests/support/scratchfolder.h"

namespace {

// Two tables changed together: the vouchers (the anchor, one row) and their lines, so many rows
// that the file is larger than the disk lets any file grow in the test.
struct SaveOffice {
    testsupport::ScratchFolder dir{"windowchange"};
    dbf::ChangeGroup group;
    std::string vouchers, lines;
    static constexpr int kLines = 400;  // 400 rows of 11 bytes: beyond kRoom

    SaveOffice() {
        vouchers = dir / "Belege.dbf";
        lines = dir / "Zeilen.dbf";
        group.anchor = vouchers;
        fill(vouchers, 1);
        fill(lines, kLines);
    }
    static void fill(const std::string& table, int rows) {
        ASSERT_TRUE(dbf::DbServer::create(table, {{"NAME", 'C', 10, 0}}));
        dbf::DbServer server;
        ASSERT_TRUE(server.open(table, /*shared=*/false));
        for (int n = 1; n <= rows; ++n) {
            ASSERT_TRUE(server.append());
            ASSERT_TRUE(server.fieldPut("NAME", rt::Value("alt")));
        }
        ASSERT_TRUE(server.close());
    }
    // The first voucher's name and how many lines there are.
    std::string state() const {
        dbf::DbServer v, l;
        if (!v.open(vouchers, true, true) || !l.open(lines, true, true)) return "(unreadable)";
        v.goTo(1);
        int count = 0;
        for (l.goTop(); !l.eof(); l.skip(1)) ++count;
        return rt::trim(v.fieldGet("NAME").asString()) + " " + std::to_string(count);
    }
};

// How far any file may grow in the test: the journal and the markers stay below it.
constexpr rlim_t kRoom = 4096;

// The save: the voucher renamed, then a line appended, which the full disk refuses. The window
// checks only what it looks at (the line's write or nothing).
bool saveWithFullDisk(const SaveOffice& office, bool checkLine) {
    const testsupport::FileSizeLimit full(kRoom);
    EXPECT_TRUE(full.held());
    fw::WindowChange change(nullptr, office.group, "Der Beleg wurde nicht gespeichert.");
    EXPECT_TRUE(change.ready());
    dbf::DbServer vouchers, lines;
    EXPECT_TRUE(vouchers.open(office.vouchers, true) && lines.open(office.lines, true));
    vouchers.goTo(1);
    vouchers.fieldPut("NAME", rt::Value("neu"));
    EXPECT_TRUE(vouchers.commit());
    bool written = lines.appendOnWrite() && lines.fieldPut("NAME", rt::Value("Zeile"));
    written = lines.commit() && written;
    EXPECT_FALSE(written) << "the disk let the line through";
    EXPECT_TRUE(change.diskFull());
    return change.commit(checkLine ? written : true);
}

TEST(WindowChange, ASaveWhoseSecondTableFindsTheDiskFullStoresNothingAndSaysWhy) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().durable = false;
    const testsupport::DefaultAnswers answers;
    for (const bool checkLine : {false, true}) {
        SCOPED_TRACE(checkLine ? "the window checks the line's write" : "it does not");
        SaveOffice office;
        const std::string before = office.state();
        ASSERT_EQ(before, "alt " + std::to_string(SaveOffice::kLines));
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Der Beleg wurde nicht gespeichert.");
        EXPECT_FALSE(saveWithFullDisk(office, checkLine));
        EXPECT_EQ(office.state(), before) << "a part of the save stayed";
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find(fw::kMakeRoomWords), std::string::npos)
            << script.shown()[0].text;
        EXPECT_NE(script.shown()[0].text.find("zurückgenommen"), std::string::npos);
    }
    dbf::dbSettings() = saved;
}

// A page's part of its dialog's save joins the dialog's change; a part that is short answers so,
// and the dialog stores nothing of the whole and says why. Short: the page says so itself, or its
// write was refused by another workstation holding the record (the page written by a move it does
// not look at, the dialog not told by the page: the change knows).
TEST(WindowChange, AJoinedPartWhoseWriteWasRefusedIsNoSavedPart) {
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().durable = false;
    dbf::dbSettings().lockWaitMilliseconds = 50;
    const testsupport::DefaultAnswers answers;
    for (const bool heldElsewhere : {false, true}) {
        SCOPED_TRACE(heldElsewhere ? "the page's record held elsewhere" : "the page says so");
        SaveOffice office;
        const std::string before = office.state();
        std::optional<testsupport::RecordHeldElsewhere> held;
        if (heldElsewhere) {
            held.emplace(office.lines, 1);
            ASSERT_TRUE(held->held());
        }
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Der Vertrag wurde nicht gespeichert.");
        {
            fw::WindowChange dialog(nullptr, office.group, "Der Vertrag wurde nicht gespeichert.");
            ASSERT_TRUE(dialog.ready());
            dbf::DbServer vouchers;
            ASSERT_TRUE(vouchers.open(office.vouchers, true));
            vouchers.goTo(1);
            vouchers.fieldPut("NAME", rt::Value("neu"));
            ASSERT_TRUE(vouchers.commit());
            bool pageSaved = false;
            {
                fw::WindowChange page(nullptr, office.group, "Die Seite wurde nicht gespeichert.");
                EXPECT_TRUE(page.ready()) << "the page joins the dialog's save";
                if (heldElsewhere) {
                    dbf::DbServer lines;
                    ASSERT_TRUE(lines.open(office.lines, true));
                    lines.goTo(1);
                    lines.fieldPut("NAME", rt::Value("Zeile"));
                    lines.goTo(2);
                    pageSaved = page.commit();
                } else {
                    pageSaved = page.commit(/*written=*/false);
                    EXPECT_TRUE(page.commit(/*written=*/true)) << "a part without a refusal";
                }
            }
            EXPECT_FALSE(pageSaved) << "a refused part was reported as saved";
            EXPECT_TRUE(script.shown().empty()) << "the page tells nothing of its own";
            EXPECT_FALSE(dialog.commit(heldElsewhere || pageSaved));
        }
        EXPECT_EQ(office.state(), before);
        EXPECT_EQ(script.pending(), 0u);
        if (heldElsewhere && script.shown().size() == 1) {
            EXPECT_NE(script.shown()[0].text.find("Satz 1 der Tabelle „Zeilen.dbf“"),
                      std::string::npos)
                << script.shown()[0].text;
        }
    }
    dbf::dbSettings() = saved;
}

}  // namespace
