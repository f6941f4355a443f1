// The position lists of the line pages show what they hold, in the real contract dialog over
// the shared data: a position number, a factor and an amount as wide as their fields, and
// every caption, fit their columns (the form check over the open page), and the lists draw
// grid lines between their cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/contracts/dlgtabvertraege.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/listview.h"
#include "platform/gui/tabcontrol.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/formcheck.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;

class PositionListsTest : public linetest::LinePageTest {};

struct PositionListCase {
    const char* line;   // the contract's line: its dialog has the page
    const char* page;   // the page's class
    const char* list;   // its list
    const char* table;  // the position table
    std::vector<const char*> indexes;
    std::vector<std::pair<const char*, rt::Value>> row;  // a position with the widest values
    std::vector<std::string> shown;                      // texts the list shows of it
};

TEST_F(PositionListsTest, ListsShowTheirWidestValuesAndCaptionsWithGridLines) {
    const std::vector<PositionListCase> cases = {
        {"technische Vers.",
         "DLGTMV",
         "LVTMV",
         "VTMV.dbf",
         {"VTMV.ntx", "VTMV2.ntx"},
         {{"MSATZ", rt::Value(900.0)},
          {"MPOSIT", rt::Value(12345.0)},
          {"MART", rt::Value("Bearbeitungszentrum")},
          {"MBJ", rt::Value("2024")},
          {"MSF", rt::Value(12.3456)},
          {"MVSUNEU", rt::Value(1234567.89)},
          {"MVSU371", rt::Value(1234567.89)},
          {"MPS", rt::Value(12.5)},
          {"MPF", rt::Value(1.25)},
          {"MNTOJP", rt::Value(123456.78)}},
         {"12345", "2024", "12,3456", "1.234.567,89", "123.456,78"}},
        {"Kraftfahrt",
         "DLGKFZ2",
         "LVSZB",
         "VKFZSZB.dbf",
         {"VKFZSZB.ntx", "VKFZSZB2.ntx"},
         {{"SZBART", rt::Value("Navigationssystem")}, {"SZBWERT", rt::Value(123456.78)}},
         {"123.456,78"}},
    };
    for (const PositionListCase& c : cases) {
        SCOPED_TRACE(c.page);
        const int number = firstOfLine(c.line);
        std::vector<std::pair<const char*, rt::Value>> row = c.row;
        row.emplace_back("V_NR", rt::Value(double(number)));
        {
            dbf::DbServer t;
            ASSERT_TRUE(t.open(file(c.table)));
            for (const char* index : c.indexes) ASSERT_TRUE(t.setIndex(file(index)));
            ASSERT_TRUE(t.append());
            for (const auto& [field, value] : row) ASSERT_TRUE(t.fieldPut(field, value)) << field;
            ASSERT_TRUE(t.commit());
        }
        std::unique_ptr<DLGTABVERTRAEGE> dialog = open(number);
        gui::Window* page = nullptr;
        for (int i = 0; i < 3 && page == nullptr; ++i)
            if (gui::Window* p = dialog->linePage(i); p != nullptr && p->className() == c.page)
                page = p;
        ASSERT_NE(page, nullptr);
        auto* list = page->control<gui::ListView>(c.list);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->gridLines());
        std::vector<std::string> texts;
        for (int r = 0; r < list->rowCount(); ++r)
            for (int col = 0; col < list->columnCount(); ++col)
                texts.push_back(list->rowText(r, col));
        for (const std::string& s : c.shown)
            EXPECT_NE(std::find(texts.begin(), texts.end(), s), texts.end()) << s;
        std::string misfits;
        for (const gui::test::Misfit& m : gui::test::misfits(*page))
            if (m.control.rfind(c.list, 0) == 0) misfits += gui::test::describe(c.page, m) + "\n";
        EXPECT_TRUE(misfits.empty()) << misfits;
        dialog->tabs().selectTab(c.page);
        EXPECT_TRUE(
            testsupport::screenshot(dialog->frameWidget(), std::string("positionlist_") + c.page));
        close(*dialog);
    }
}

}  // namespace
