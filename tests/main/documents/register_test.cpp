// The register's numbers and stored paths: numbers taken under the table's lock, also by two
// servers (two workstations) filing into the same table, and paths that the 60-character
// ABLAGE can hold.

#include "main/documents/register.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "tests/main/documents/doctest.h"

namespace {

using documents::appendNumbered;
using documents::kDocumentNumberOrder;

class RegisterTest : public doctest::DocTest {};

TEST_F(RegisterTest, NumbersStartAtOneAndFollowTheHighest) {
    dbf::DbServer table;
    ASSERT_TRUE(documents::openDocumentRegister(table, folders()));
    EXPECT_EQ(appendNumbered(table, "DOKNR", kDocumentNumberOrder), 1u);
    // A row filed with a high number elsewhere: the next one follows it, not the row count.
    addDocument({{"DOKNR", rt::Value(40)}});
    EXPECT_EQ(appendNumbered(table, "DOKNR", kDocumentNumberOrder), 41u);
    EXPECT_EQ(table.fieldGet("DOKNR").asNumber(), 41);  // the new row is current
    dbf::DbServer templates;
    ASSERT_TRUE(documents::openTemplateRegister(templates, folders()));
    EXPECT_EQ(appendNumbered(templates, "VORNR", documents::kTemplateNumberOrder), 1u);
}

// A deleted last row keeps its number: the next filing does not give it again.
TEST_F(RegisterTest, ANumberFreedByADeleteIsNotGivenAgain) {
    dbf::DbServer table;
    ASSERT_TRUE(documents::openDocumentRegister(table, folders()));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(appendNumbered(table, "DOKNR", kDocumentNumberOrder));
    ASSERT_TRUE(table.deleteRecord());
    ASSERT_TRUE(table.commit());
    EXPECT_EQ(documentCount(), 2);
    EXPECT_EQ(appendNumbered(table, "DOKNR", kDocumentNumberOrder), 4u);
    EXPECT_TRUE(dbf::dbSettings().hideDeleted);
}

// Packing the register or rebuilding it in the reorganisation drops the deleted last row; its
// number is still never given again.
TEST_F(RegisterTest, ANumberFreedByADeleteStaysGivenAfterPackAndReorganisation) {
    for (const bool reorganise : {false, true}) {
        SCOPED_TRACE(reorganise ? "reorganisation" : "pack");
        std::uint32_t given = 0;
        {
            dbf::DbServer table;
            ASSERT_TRUE(documents::openDocumentRegister(table, folders()));
            for (int i = 0; i < 3; ++i) {
                const auto n = appendNumbered(table, "DOKNR", kDocumentNumberOrder);
                ASSERT_TRUE(n);
                given = *n;
            }
            ASSERT_TRUE(table.deleteRecord());
            ASSERT_TRUE(table.commit());
        }
        if (reorganise) {
            const schema::BuildContext ctx{.programFolder = folder_, .addressFolder = folder_};
            ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable("DokVW.dbf"), "Voll"));
        } else {
            dbf::DbServer exclusive;
            ASSERT_TRUE(exclusive.open(file("DokVW.dbf"), false));
            ASSERT_TRUE(exclusive.pack());
        }
        {
            // The deleted row is gone from the file, not merely hidden.
            const dbf::DeletedRowsInView inView;
            dbf::DbServer table;
            ASSERT_TRUE(documents::openDocumentRegister(table, folders()));
            table.setOrder(kDocumentNumberOrder);
            table.goBottom();
            ASSERT_LT(table.fieldGet("DOKNR").asNumber(), given);
            EXPECT_EQ(appendNumbered(table, "DOKNR", kDocumentNumberOrder), given + 1);
        }
    }
}

// Two workstations, each with its register open since before the other filed: every filing
// reads the last number afresh under the lock, so no number is given twice.
TEST_F(RegisterTest, TwoServersFilingInTurnNeverShareANumber) {
    dbf::DbServer first;
    dbf::DbServer second;
    ASSERT_TRUE(documents::openDocumentRegister(first, folders()));
    ASSERT_TRUE(documents::openDocumentRegister(second, folders()));
    first.setOrder(kDocumentNumberOrder);
    second.setOrder(kDocumentNumberOrder);
    first.goBottom();
    second.goBottom();
    std::vector<std::uint32_t> numbers;
    for (int i = 0; i < 6; ++i) {
        dbf::DbServer& station = i % 3 == 0 ? first : second;
        const auto number = appendNumbered(station, "DOKNR", kDocumentNumberOrder);
        ASSERT_TRUE(number.has_value());
        numbers.push_back(*number);
    }
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(documentCount(), 6);
}

// Two programs filing at the same moment, as two workstations on one share: every number once.
TEST_F(RegisterTest, TwoProcessesFilingAtOnceNeverShareANumber) {
    constexpr int kEach = 40;
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dbf::DbServer table;
            if (!documents::openDocumentRegister(table, folders())) ::_exit(2);
            for (int i = 0; i < kEach; ++i)
                if (!appendNumbered(table, "DOKNR", kDocumentNumberOrder, 20000)) ::_exit(3);
            table.close();
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::set<int> numbers;
    dbf::DbServer table;
    ASSERT_TRUE(table.open(file("DokVW.dbf")));
    for (table.goTop(); !table.eof(); table.skip())
        numbers.insert(static_cast<int>(table.fieldGet("DOKNR").asNumber()));
    EXPECT_EQ(table.countVisible(), 2u * kEach);
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
}

// While another station holds the lock (it is between reading its number and appending), a
// filing waits and then gives up without appending anything.
TEST_F(RegisterTest, ALockHeldElsewhereStopsTheFilingWithoutARow) {
    addDocument({{"DOKNR", rt::Value(7)}});
    dbf::DbServer other;
    ASSERT_TRUE(documents::openDocumentRegister(other, folders()));
    ASSERT_TRUE(other.flock());
    dbf::DbServer table;
    ASSERT_TRUE(documents::openDocumentRegister(table, folders()));
    EXPECT_FALSE(appendNumbered(table, "DOKNR", kDocumentNumberOrder, 100).has_value());
    EXPECT_EQ(documentCount(), 1);
    other.unlock();
    EXPECT_EQ(appendNumbered(table, "DOKNR", kDocumentNumberOrder, 100), 8u);
}

TEST_F(RegisterTest, PathsAreStoredWhereTheFieldHoldsThem) {
    const fw::TableFolders f = folders();
    const std::string texts = documents::textsFolder(f);
    const std::string deep = texts + "Kunden/" + std::string(70, 'x') + ".rtf";
    EXPECT_EQ(documents::storedDocumentPath("/tmp/a.rtf", f), "/tmp/a.rtf");
    // Longer than 60 characters inside the texts folder: relative to it, and found again.
    const std::string longInside = texts + "Kunden/K200001HM2026_0001.RTF";
    ASSERT_GT(longInside.size(), 60u);
    EXPECT_EQ(documents::storedDocumentPath(longInside, f), "Kunden/K200001HM2026_0001.RTF");
    // Too long even there, or outside it: not storable (a cut path would name another file).
    EXPECT_FALSE(documents::storedDocumentPath(deep, f).has_value());
    EXPECT_FALSE(documents::storedDocumentPath("/" + std::string(70, 'y') + "/a.rtf", f));

    // Read back: a relative place in the texts folder, one stored absolute below the office as
    // that place, an empty field as none, all without a question; a stored form outside the
    // office only as the clerk allows it.
    gui::test::ModalScript script;
    const std::string_view source = documents::kDocumentRegisterSource;
    EXPECT_EQ(documents::documentToUse(nullptr, "Kunden/K200001HM2026_0001.RTF  ", f, source),
              longInside);
    EXPECT_EQ(documents::documentToUse(nullptr, longInside, f, source), longInside);
    EXPECT_EQ(documents::documentToUse(nullptr, "   ", f, source), "");
    script.expectBox(gui::BoxAnswer::No, "/Texte/a.rtf")
        .expectBox(gui::BoxAnswer::Ok, "/Texte/a.rtf");
    EXPECT_EQ(documents::documentToUse(nullptr, "C:\\Texte\\a.rtf", f, source), std::nullopt);
}

TEST_F(RegisterTest, FileNameOfAPath) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {{"C:\\Tarvik\\Texte\\Brief.rtf", "Brief.rtf"},
                          {"C:Brief.rtf", "Brief.rtf"},
                          {"Brief.rtf", "Brief.rtf"},
                          {"C:\\Texte\\", ""},
                          {"/home/buero/Texte/ Brief 1.rtf ", " Brief 1.rtf "}};
    for (const Case& c : cases) EXPECT_EQ(documents::DATEINAME(c.path), c.name) << c.path;
}

}  // namespace
