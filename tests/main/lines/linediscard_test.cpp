// A contract left without insurer and risk key and discarded at "&Schließen" takes its line
// page's detail row with it, for every line whose page appends a row when it opens.

#include <gtest/gtest.h>

#include "main/contracts/dlgtabvertraege.h"
#include "platform/gui/modalscript.h"
#include "tests/main/lines/linetest.h"

namespace {

class DiscardedContract : public linetest::LinePageTest {};

TEST_F(DiscardedContract, LeavesNoDetailRowBehind) {
    const struct {
        const char* line;
        const char* table;
    } lines[] = {{"Leben", "VLV.dbf"},        {"Rente-privat", "VLV.dbf"},
                 {"Haftpflicht", "VPHV.dbf"}, {"Unfall", "VUnfall.dbf"},
                 {"Rechtsschutz", "VRS.dbf"}, {"Berufsunfähigkeit", "VBUSelb.dbf"},
                 {"Kraftfahrt", "VKFZ.dbf"},  {"Glas", "VGlas.dbf"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const int number = firstOfLine(l.line);
        prepare(
            number,
            {{"GESELL", rt::Value("")}, {"RISIKONR", rt::Value("")}, {"RISIKOBEZ", rt::Value("")}});
        auto dialog = open(number);
        ASSERT_NE(dialog->linePage(0), nullptr);
        gui::test::ModalScript script;
        script
            .expectDialog(
                "DLGTABVERTRAEGE",
                [](gui::DialogWindow& d) { close(static_cast<contracts::DLGTABVERTRAEGE&>(d)); })
            .expectBox(gui::BoxAnswer::No, "relevanten Felder leer gelassen");
        dialog->show();
        EXPECT_TRUE(dialog->LDELETE());
        EXPECT_EQ(rowsWith("Vertrag.dbf", number), 0);
        EXPECT_EQ(rowsWith(l.table, number), 0);
    }
}

}  // namespace
