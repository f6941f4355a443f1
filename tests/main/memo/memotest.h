#pragma once
// Support for the reminder tests: a data folder of the test's own, filled by the shared test
// data builders (customers, contracts and what hangs on them) and by the schema's calendar
// builders, the clock fixed, and small writers and readers: source rows by field name, the
// switches and horizon of the INI files, the rows of Memo.dbf and the keys of Memo.ini.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "main/memo/memodatenerzeugen.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "tests/support/scratchfolder.h"

namespace memotest {

using Row = std::map<std::string, std::string>;

class MemoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string file(std::string_view name) const { return folder_ + std::string(name); }
    void setToday(int year, int month, int day) { clock_.setToday(rt::makeDate(year, month, day)); }

    // Empties a table of the folder (keeping its structure and indexes).
    void empty(std::string_view table);
    // Appends a row (N a number, D "yyyymmdd", L "T"/"F") with every declared index of the
    // table open, so that the indexes stay whole.
    void add(std::string_view table, const Row& values);

    // MemoAus.ini: exactly these kinds switched on.
    void switchOn(std::initializer_list<int> kinds);
    void writeIni(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value);
    // Memo.ini [Kalender]: only PersAuswahl "Ja" with so many days.
    void horizonDays(int days);

    memo::ReplaceResult run(std::string_view currency = "EURO");

    // The rows of Memo.dbf of one kind in record order, with the named fields' trimmed values
    // (dates as "yyyymmdd", numbers as written with two decimals when not whole).
    std::vector<Row> rows(int kind, std::initializer_list<std::string_view> fields);
    // The number of rows of each kind in record order, e.g. "1,1,2,5".
    std::string kinds();
    std::string key(std::string_view name);

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{7, 45, 12}};
    std::vector<std::string> progress_;

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

}  // namespace memotest
