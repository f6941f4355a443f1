// Every builder of the program: all of them run in full mode on an empty folder and then in
// index mode, and every table they leave is compared with its declaration, field by field and
// index by index.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "buildtest_support.h"
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "platform/runtime/strings.h"

namespace {

using schema::TableDecl;

// Holds one built table against its declaration. The ASSERT lines leave only this helper, so a
// missing file or a wrong field count ends the check of this table while the caller's loop goes on
// to the next. The trace puts the table's file name on every failure below.
void expectMatchesDeclaration(const buildtest::Scratch& scratch, const TableDecl& t) {
    SCOPED_TRACE(std::string(t.fileName));
    const std::string table = scratch.tableFile(t);
    ASSERT_TRUE(buildtest::fileThere(table));
    const std::vector<dbf::FieldSpec> fields = buildtest::structureOf(table);
    // Must stop here on a difference: the loop below uses one index for both lists and would run
    // past the end of the declared fields if the table had more.
    ASSERT_EQ(fields.size(), t.fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The declared name is put in upper case first, so the declaration may use mixed case;
        // type, length and decimals have to agree exactly.
        EXPECT_EQ(fields[i].name, rt::upper(t.fields[i].name)) << i + 1;
        EXPECT_EQ(fields[i].type, t.fields[i].type) << t.fields[i].name;
        EXPECT_EQ(fields[i].length, t.fields[i].len) << t.fields[i].name;
        EXPECT_EQ(fields[i].decimals, t.fields[i].dec) << t.fields[i].name;
    }
    // Checked in both directions: a memo file without a memo field fails just as a missing one
    // does.
    EXPECT_EQ(buildtest::fileThere(buildtest::memoOf(table)), t.hasMemoFields());
    // This count is what each index is measured by: with 1 record in the table, every index must
    // hold exactly 1 key.
    const std::uint32_t records = buildtest::physicalCount(table);
    for (const auto& index : t.indexes) {
        const buildtest::IndexFacts facts =
            buildtest::indexFacts(table, scratch.fileBeside(t, index.fileName));
        EXPECT_EQ(facts.key, index.key) << index.fileName;
        EXPECT_EQ(facts.keys, records) << index.fileName;
    }
    // A first build leaves no backup copy behind.
    if (!t.backupName.empty()) {
        EXPECT_FALSE(buildtest::fileThere(scratch.fileBeside(t, t.backupName)));
    }
}

// Builders and declarations pair off one to one: each entry finds a table that names it back, no
// name comes twice, and the two counts are equal, so no table is left without a builder.
TEST(EveryBuilder, IsListedOnceUnderTheNameOfItsDeclaration) {
    std::set<std::string_view> names;
    for (const schema::BuilderEntry& b : schema::builderList()) {
        const TableDecl* t = schema::findTable(b.fileName);
        ASSERT_NE(t, nullptr) << b.name;
        EXPECT_EQ(t->builder, b.name);
        EXPECT_EQ(b.withMode != nullptr, t->takesMode()) << b.name;
        // Exactly one of the two function pointers is set; both or neither fails.
        EXPECT_NE(b.withMode != nullptr, b.withoutMode != nullptr) << b.name;
        EXPECT_TRUE(names.insert(b.name).second) << b.name;
    }
    EXPECT_EQ(names.size(), schema::allTables().size());
    EXPECT_FALSE(schema::runBuilder({}, "KEINDBF", "Voll"));
}

// All builders finish one mode before anything is compared, and a complaint from any of them shows
// in the handler's list after the loop.
TEST(EveryBuilder, CreatesItsTableOnAnEmptyFolderAndReindexesIt) {
    buildtest::EngineSettings settings;
    buildtest::Scratch scratch;
    buildtest::Handler handler;
    for (const schema::BuilderEntry& b : schema::builderList()) {
        schema::runBuilder(scratch.context(), b.name, "Voll");
    }
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
    for (const TableDecl& t : schema::allTables()) {
        // Full mode must not create the file of an index-only table, so there is nothing to
        // compare.
        if (t.buildMode == schema::BuildMode::IndexOnly) {
            EXPECT_FALSE(buildtest::fileThere(scratch.tableFile(t))) << t.fileName;
            continue;
        }
        expectMatchesDeclaration(scratch, t);
    }

    // Index mode over what full mode left: no complaint, the same tables and indexes.
    for (const schema::BuilderEntry& b : schema::builderList()) {
        schema::runBuilder(scratch.context(), b.name, "Index");
    }
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
    for (const TableDecl& t : schema::allTables()) {
        if (t.buildMode != schema::BuildMode::IndexOnly) {
            // The same helper runs again, so index mode must not leave a backup copy either.
            expectMatchesDeclaration(scratch, t);
        }
    }
}

TEST(EveryBuilder, LeavesTheMailListsAloneWhileTheMailFolderIsNotInUse) {
    buildtest::EngineSettings settings;
    buildtest::Scratch scratch;
    buildtest::Handler handler;
    schema::BuildContext ctx = scratch.context();
    // Only this copy of the context loses its mail folder; the scratch folder itself stays as it
    // was, which the listings below confirm for one builder in each mode.
    ctx.mailFolder.clear();
    schema::MAILTABANREDEDBF(ctx, "Voll");
    schema::MAILTABGRUSSDBF(ctx, "Index");
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
    EXPECT_EQ(buildtest::listing(scratch.path()), "Mailvorlagen Orvath");
    EXPECT_EQ(buildtest::listing(scratch.path() + "/Mailvorlagen"), "");
}

TEST(EveryBuilder, AddsTheSampleBrokerOnlyToAnEmptyTable) {
    buildtest::EngineSettings settings;
    buildtest::Scratch scratch;
    buildtest::Handler handler;
    const TableDecl& t = schema::declaredTable("Vermitt.dbf");
    const std::string table = scratch.tableFile(t);
    schema::VERMITTDBF(scratch.context(), "Voll");
    // The second full run finds 100001 already there and must not add it again: the column still
    // holds one entry.
    schema::VERMITTDBF(scratch.context(), "Voll");
    EXPECT_EQ(buildtest::column(table, "VermittNr"), (std::vector<std::string>{"100001"}));
    EXPECT_EQ(buildtest::column(table, "Ort"), (std::vector<std::string>{"Lindental"}));

    // A table whose records were all deleted gets it again; index mode never adds it.
    buildtest::writeTable(table, buildtest::specsOf(t), {{{{"VermittNr", "100002"}}, true}});
    schema::VERMITTDBF(scratch.context(), "Index");
    // The empty column shows two things: the deleted 100002 does not count as a record, and index
    // mode added no 100001.
    EXPECT_TRUE(buildtest::column(table, "VermittNr").empty());
    schema::VERMITTDBF(scratch.context(), "Voll");
    EXPECT_EQ(buildtest::column(table, "VermittNr"), (std::vector<std::string>{"100001"}));
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
}

}  // namespace
