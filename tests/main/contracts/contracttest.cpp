// The contract tests' fixture: its own data folder, a fixed clock, and row writers and readers.
#include "tests/main/contracts/contracttest.h"

#include <QApplication>

#include <filesystem>
#include <string>

#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/runtime/strings.h"

namespace ctrtest {

// Gives each case a folder of its own and a clean program state, then reads and writes dbf rows in
// it. SetUp resets the global state, points PROGRAMMPFAD and DATENPFAD at the new folder and holds
// the clock still; TearDown takes this back. buildTables must run before a case opens a table it
// creates. appendRow and column work on a server the caller has already opened, and move its
// record pointer.
void ContractTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("ctr");
    const std::filesystem::path& dir = scratch_->path();
    // Ends in a slash because file() and the path globals join names to it by plain concatenation.
    folder_ = dir.string() + "/";
    // The resets come before the two paths are assigned, so they cannot undo them.
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    fw::registerFrameworkPictures();
    fw::registerEditClasses();
    grid::registerGridClasses();
}

void ContractTest::TearDown() {
    // Events still queued run here, while the fixed clock, the program state and the folder they
    // may use are still there.
    QApplication::processEvents();
    clockGuard_.reset();
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    // The folder goes last, after everything that points at it has been reset.
    scratch_.reset();
}

void ContractTest::buildTables(std::initializer_list<std::string_view> builders) {
    schema::BuildContext ctx;
    ctx.programFolder = folder_;
    ctx.addressFolder = folder_;
    // A failed ASSERT skips the remaining builders but returns only from this method, so the
    // caller carries on.
    for (std::string_view b : builders) ASSERT_TRUE(schema::runBuilder(ctx, b, "Voll")) << b;
}

std::uint32_t appendRow(dbf::DbServer& s, const std::map<std::string, std::string>& values) {
    EXPECT_TRUE(s.append());
    for (const auto& [field, value] : values) {
        // The table's own field type picks the conversion: "200001" becomes the number 200001 in
        // an N field but stays text in a C field. Without a type the value is written as text.
        const rt::Value type = s.fieldInfo(dbf::FieldInfoKind::Type, s.fieldPos(field));
        const std::string t = type.isString() ? type.asString() : std::string("C");
        rt::Value v(value);
        // The text must start with a number: std::stod throws on an empty string.
        if (t == "N") v = rt::Value(std::stod(value));
        if (t == "D") v = rt::Value(rt::stod(value));
        if (t == "L") v = rt::Value(value == "T");
        EXPECT_TRUE(s.fieldPut(field, v)) << field;
    }
    const std::uint32_t recno = s.recNo();
    EXPECT_TRUE(s.commit());
    EXPECT_TRUE(s.unlock());
    return recno;
}

std::vector<std::string> column(dbf::DbServer& s, std::string_view field) {
    std::vector<std::string> out;
    // Follows the index and restriction set on the server and leaves it at the end of the table.
    for (s.goTop(); !s.eof(); s.skip(1)) out.push_back(rt::trim(s.fieldText(field)));
    return out;
}

}  // namespace ctrtest
