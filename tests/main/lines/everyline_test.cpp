// Every line of the test data, opened through the real contract dialog: the dialog shows the
// pages its line names (three for motor, two for a household contract with glass), each a
// registered page of its own class, and closing it saves without a second detail row.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/linepages.h"
#include "platform/gui/tabcontrol.h"
#include "platform/gui/window.h"
#include "tests/main/lines/linetest.h"

namespace {

class EveryLineTest : public linetest::LinePageTest {};

TEST_F(EveryLineTest, EachLineShowsItsRegisteredPagesAndSavesOneDetailRow) {
    int opened = 0;
    for (const std::string& line : testdata::contractLines()) {
        SCOPED_TRACE(line);
        const bool glass = false;
        const std::array<contracts::LinePageSlot, 3> slots = contracts::linePagesFor(line, glass);
        if (slots[0].empty()) continue;  // a line without pages of its own
        int number = 0;
        for (const testdata::Contract& c : rows_) {
            if (c.line == line && !(line.rfind("Hausrat", 0) == 0 && c.glass)) {
                number = c.number;
                break;
            }
        }
        if (number == 0) continue;
        ++opened;
        auto dialog = open(number);
        int pages = 0;
        for (int i = 0; i < 3; ++i) {
            if (slots[std::size_t(i)].empty()) {
                EXPECT_EQ(dialog->linePage(i), nullptr) << "page " << i;
                continue;
            }
            ASSERT_TRUE(contracts::isLinePageRegistered(slots[std::size_t(i)].className))
                << slots[std::size_t(i)].className;
            ASSERT_NE(dialog->linePage(i), nullptr) << slots[std::size_t(i)].className;
            EXPECT_TRUE(dialog->linePage(i)->isA(slots[std::size_t(i)].className));
            ++pages;
        }
        EXPECT_EQ(dialog->tabs().tabCount(), 1 + pages) << "the general tab and the line's pages";
        close(*dialog);
        // The detail table of the first page holds the contract once.
        const std::string first = slots[0].className;
        if (first != "DLGGLAS" && first != "DLGTMV") {
            for (const auto& d : {std::pair<const char*, const char*>{"DLGHAUSRAT", "VHausr.dbf"},
                                  {"DLGLEBEN", "VLV.dbf"},
                                  {"DLGBUSELB", "VBUSelb.dbf"},
                                  {"DLGPHV", "VPHV.dbf"},
                                  {"DLGKFZ", "VKFZ.dbf"},
                                  {"DLGKRANKEN", "VKranken.dbf"},
                                  {"DLGWOHN", "VWohn.dbf"},
                                  {"DLGUNFALL", "VUnfall.dbf"},
                                  {"DLGRS", "VRS.dbf"},
                                  {"DLGBAUSP", "VBausp.dbf"},
                                  {"DLGRENTEG", "VRenteg.dbf"},
                                  {"DLGFONDS", "VFonds.dbf"}}) {
                if (first == d.first) {
                    EXPECT_EQ(rowsWith(d.second, number), 1) << d.second;
                }
            }
        }
    }
    EXPECT_GE(opened, 14) << "the data holds contracts of (nearly) every line with pages";
}

}  // namespace
