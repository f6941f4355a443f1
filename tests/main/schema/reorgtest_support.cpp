// Control files the reorganisation tests write: USER of SteuB.dbf and AndererPfad of Tarvik.ini.
#include "reorgtest_support.h"

#include <gtest/gtest.h>

#include "framework/inifile.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"

namespace reorgtest {

// Rebuilds SteuB.dbf with mode Voll first, so that a record exists for goTop to stand on and
// fieldPut to write. A failed ASSERT_TRUE leaves this helper only; the calling test runs on.
void writeUserCounter(const schema::BuildContext& ctx, std::string_view user) {
    schema::STEUBDBF(ctx, "Voll");
    dbf::DbServer steub;
    ASSERT_TRUE(steub.open(ctx.pathIn(schema::Folder::Program, "SteuB.dbf")));
    steub.goTop();
    ASSERT_TRUE(steub.fieldPut("USER", rt::Value(std::string(user))));
    ASSERT_TRUE(steub.commit());
    steub.close();
}

// The key goes through the program folder of the given context, so the ini file is the scratch
// one.
void writeAndererPfad(const schema::BuildContext& ctx, std::string_view value) {
    fw::INIFILE(ctx.pathIn(schema::Folder::Program, "Tarvik.ini"))
        .WRITESTRING("Start", "AndererPfad", value);
}

}  // namespace reorgtest
