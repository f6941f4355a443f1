// The reminder tests' fixture: a filled data folder, a fixed clock, INI and table writers, readers.
#include "tests/main/memo/memotest.h"

#include <algorithm>
#include <filesystem>

#include "framework/inifile.h"
#include "main/memo/memosettings.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace memotest {

// Gives each reminder test a folder of its own with customers, contracts and the tables for
// appointments, resubmissions and tasks, under a fixed clock. A test adds records and settings,
// has the reminders generated from them, and reads Memo.dbf and Memo.ini back as plain text.
// Program data and address data share the one folder. The folder path ends in a slash because file
// names are simply appended to it, and the clock is set before any table is built.
void MemoTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("memo");
    const std::filesystem::path& dir = scratch_->path();
    folder_ = dir.string() + "/";
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    testdata::buildCustomerData(folder_, {.customers = 6});
    testdata::buildContractData(folder_, {.contracts = 12, .customers = 6});
    schema::BuildContext ctx;
    ctx.programFolder = folder_;
    ctx.addressFolder = folder_;
    schema::DATERMINDBF(ctx, "Voll");
    schema::DATWVDBF(ctx, "Voll");
    schema::DATODODBF(ctx, "Voll");
}

void MemoTest::TearDown() {
    // The clock guard goes first, while the clock it refers to still exists, and the folder last.
    clockGuard_.reset();
    shell::resetProgramVariables();
    scratch_.reset();
}

namespace {

// Attaches every index declared for the table, so that records added or removed through it are
// carried into the index files as well. Stops at the first file that fails to open.
bool openWithIndexes(dbf::DbServer& t, const std::string& folder, std::string_view table) {
    if (!t.open(folder + std::string(table), false)) return false;
    for (const schema::IndexDecl& index : schema::declaredTable(table).indexes)
        if (!t.setIndex(folder + std::string(index.fileName))) return false;
    return true;
}

// Gives each type one fixed text form to compare with: dates as 20260317, logic values as T or F,
// blanks trimmed. An empty date and a value of another type both come out as an empty text.
std::string shown(const rt::Value& v) {
    if (v.isString()) return rt::trim(v.asString());
    if (v.isDate()) return rt::trim(rt::dtos(v.asDate()));
    if (v.isLogic()) return v.asLogic() ? "T" : "F";
    if (v.isNumber()) {
        const double n = v.asNumber();
        // Whole numbers lose their decimals, so 3.0 reads "3"; others are shown with two places.
        return n == static_cast<long>(n) ? std::to_string(static_cast<long>(n)) : rt::ntrim(n, 2);
    }
    return {};
}

}  // namespace

// A failing ASSERT leaves only this function, and the calling test goes on. It also requires a
// function without a result, which is why the readers below use EXPECT.
void MemoTest::empty(std::string_view table) {
    dbf::DbServer t;
    ASSERT_TRUE(openWithIndexes(t, folder_, table)) << table;
    ASSERT_TRUE(t.zap()) << table;
}

void MemoTest::add(std::string_view table, const Row& values) {
    dbf::DbServer t;
    ASSERT_TRUE(openWithIndexes(t, folder_, table)) << table;
    ASSERT_TRUE(t.append());
    for (const auto& [field, value] : values) {
        // The table decides how the text is converted, so tests can write every value as a string.
        // A field without a type, such as a misspelled one, fails here under its name.
        const rt::Value type = t.fieldInfo(dbf::FieldInfoKind::Type, t.fieldPos(field));
        ASSERT_TRUE(type.isString()) << table << "." << field;
        rt::Value v(value);
        // Two different functions of one name: std::stod reads a number, rt::stod in the next line
        // a date written as 20260317.
        if (type.asString() == "N") v = rt::Value(std::stod(value));
        if (type.asString() == "D") v = rt::Value(rt::stod(value));
        if (type.asString() == "L") v = rt::Value(value == "T");
        ASSERT_TRUE(t.fieldPut(field, v)) << field;
    }
    // Written out before the table closes, so that the generator finds the record when it opens
    // the file.
    ASSERT_TRUE(t.commit());
}

void MemoTest::writeIni(std::string_view name, std::string_view section, std::string_view entry,
                        std::string_view value) {
    fw::INIFILE(file(name)).WRITESTRING(section, entry, value);
}

void MemoTest::switchOn(std::initializer_list<int> kinds) {
    // Writes all the kinds, not just those named, so each call replaces the choice before it and
    // an empty list turns everything off.
    for (int kind = 1; kind <= 14; ++kind) {
        const bool on = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
        writeIni("MemoAus.ini", "Katalog", memo::switchKey(kind), on ? "JA" : "NEIN");
    }
}

void MemoTest::horizonDays(int days) {
    // The other two rules are set to "Nein" so that only the number of days is in force, whatever
    // an earlier call has written.
    writeIni("Memo.ini", "Kalender", "Standard", "Nein");
    writeIni("Memo.ini", "Kalender", "Datum", "Nein");
    writeIni("Memo.ini", "Kalender", "PersAuswahl", "Ja");
    writeIni("Memo.ini", "Kalender", "Auswahl", std::to_string(days));
}

memo::ReplaceResult MemoTest::run(std::string_view currency) {
    memo::GenerationOptions options;
    options.programFolder = folder_;
    options.addressFolder = folder_;
    options.currency.code = std::string(currency);
    // Step number and text are joined without a separator. The list grows over several runs in one
    // test.
    options.progress = [this](int step, std::string_view text) {
        progress_.push_back(std::to_string(step) + std::string(text));
    };
    return memo::generateReminders(options);
}

std::vector<Row> MemoTest::rows(int kind, std::initializer_list<std::string_view> fields) {
    std::vector<Row> out;
    dbf::DbServer t;
    EXPECT_TRUE(t.open(file("Memo.dbf")));
    // No index is attached, so the rows come in the order in which they were stored.
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.fieldGet("MEMOITEM").asNumber() != kind) continue;
        Row row;
        for (std::string_view f : fields) row[std::string(f)] = shown(t.fieldGet(f));
        out.push_back(row);
    }
    return out;
}

std::string MemoTest::kinds() {
    std::string out;
    dbf::DbServer t;
    EXPECT_TRUE(t.open(file("Memo.dbf")));
    // One number for each record, in stored order and with repeats: two records of kind 3 and one
    // of kind 5 give "3,3,5".
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (!out.empty()) out += ",";
        out += shown(t.fieldGet("MEMOITEM"));
    }
    return out;
}

std::string MemoTest::key(std::string_view name) {
    return fw::INIFILE(file("Memo.ini")).GETSTRING("Daten", name);
}

}  // namespace memotest
