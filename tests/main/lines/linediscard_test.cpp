// A contract made in the contract dialog (new, or copied for it), left without insurer and risk
// key and discarded at "&Schließen", takes its line page's detail row with it, for every line
// whose page appends a row when it opens; a stored contract is never discarded.

#include <gtest/gtest.h>

#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/lines/dlgkfznamen.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/typing.h"

namespace {

class DiscardedContract : public linetest::LinePageTest {
protected:
    // Names a person in the occupants dialog of motor page III and closes it with
    // "&Schließen", which writes the name into the motor row.
    static void nameOccupants(contracts::DLGTABVERTRAEGE& dialog) {
        gui::Window* page = dialog.linePage(2);
        ASSERT_NE(page, nullptr);
        auto* kinds = page->control<gui::ComboBox>("CMBIUART");
        kinds->chooseItem(kinds->findItem("Namentlich benannte Personen"));
        page->control<gui::PushButton>("PSHNAMEN")->click();
        lines::DLGKFZNAMEN* names = nullptr;
        for (gui::Window* child : page->children())
            if (auto* d = dynamic_cast<lines::DLGKFZNAMEN*>(child); d && !d->isDestroyed())
                names = d;
        ASSERT_NE(names, nullptr);
        testsupport::typeInto(*names, "SLEIUNAME01", "Max Mustermann");
        names->control<gui::PushButton>("PSHOK")->click();
    }
};

// A stored contract closed without insurer and risk key is never discarded: "Nein" keeps it as it
// was stored, also without the line row its page appended on opening. "Ja" stores that row; a
// copy as "Neu anlegen" makes it then goes on "Nein" with the detail row copied for it, and the
// stored contract, left the same way, keeps its row.
TEST_F(DiscardedContract, LeavesNoDetailRowBehind) {
    const struct {
        const char* line;
        const char* table;
    } lines[] = {{"Leben", "VLV.dbf"},        {"Rente-privat", "VLV.dbf"},
                 {"Haftpflicht", "VPHV.dbf"}, {"Unfall", "VUnfall.dbf"},
                 {"Rechtsschutz", "VRS.dbf"}, {"Berufsunfähigkeit", "VBUSelb.dbf"},
                 {"Kraftfahrt", "VKFZ.dbf"},  {"Glas", "VGlas.dbf"}};
    enum class Opened { Stored, Copy };
    const struct {
        Opened opened;
        gui::BoxAnswer answer;
    } steps[] = {{Opened::Stored, gui::BoxAnswer::No},
                 {Opened::Stored, gui::BoxAnswer::Yes},
                 {Opened::Copy, gui::BoxAnswer::No},
                 {Opened::Stored, gui::BoxAnswer::No}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const int number = firstOfLine(l.line);
        prepare(
            number,
            {{"GESELL", rt::Value("")}, {"RISIKONR", rt::Value("")}, {"RISIKOBEZ", rt::Value("")}});
        for (const auto& step : steps) {
            const bool copy = step.opened == Opened::Copy;
            SCOPED_TRACE(std::string(copy ? "copy " : "stored ") +
                         (step.answer == gui::BoxAnswer::Yes ? "Ja" : "Nein"));
            // The builder gives some stored contracts their line row, others none.
            const int storedLineRows = rowsWith(l.table, number);
            const int blankRows = rowsWith(l.table, 0);
            auto dialog = copy ? openCopy(number) : open(number);
            const int shown = int(dialog->general()->contractNumber());
            ASSERT_NE(dialog->linePage(0), nullptr);
            gui::test::ModalScript script;
            script
                .expectDialog("DLGTABVERTRAEGE",
                              [](gui::DialogWindow& d) {
                                  close(static_cast<contracts::DLGTABVERTRAEGE&>(d));
                              })
                .expectBox(step.answer, "relevanten Felder leer gelassen");
            dialog->show();
            EXPECT_EQ(dialog->LDELETE(), copy);
            dialog.reset();
            EXPECT_EQ(rowsWith("Vertrag.dbf", shown), copy ? 0 : 1);
            const int lineRows = copy ? 0 : step.answer == gui::BoxAnswer::Yes ? 1 : storedLineRows;
            EXPECT_EQ(rowsWith(l.table, shown), lineRows);
            EXPECT_EQ(rowsWith(l.table, 0), blankRows) << "no blank row left behind";
        }
    }
}

// A new contract as the contract list opens it ("Neu anlegen", "Neuvertrag anlegen"): the line
// chosen appends its detail row, held by the dialog's servers until it closes; discarded, the
// contract takes that row with it, also after the occupants dialog wrote names into it.
TEST_F(DiscardedContract, NewContractTakesTheRowItsLineAppended) {
    const struct {
        const char* line;
        const char* table;
        bool names;
    } cases[] = {{"Kraftfahrt", "VKFZ.dbf", false},
                 {"Kraftfahrt", "VKFZ.dbf", true},
                 {"Glas", "VGlas.dbf", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.names ? " with names" : ""));
        const testdata::Contract& marked = contract(1);
        ASSERT_TRUE(addresses_.seek(rt::Value(marked.adressnr)));
        ASSERT_TRUE(addresses_.rlock());
        host_->use(&addresses_);
        auto dialog = std::make_unique<contracts::DLGTABVERTRAEGE>(
            host_.get(), table_, marked.adressnr, marked.nname, rt::makeDate(1970, 5, 5), " ",
            double(marked.number), rt::Symbol("ADRESS"), true);
        const int number = int(dialog->general()->contractNumber());
        ASSERT_EQ(rowsWith("Vertrag.dbf", number), 1);
        gui::test::ModalScript script;
        script
            .expectDialog("DLGTABVERTRAEGE",
                          [&](gui::DialogWindow& d) {
                              auto& contract = static_cast<contracts::DLGTABVERTRAEGE&>(d);
                              contracts::DLGVERTRAEGE1& general = *contract.general();
                              testsupport::typeInto(general, "SLEVERSNR", "KFZ-Test2^T");
                              auto* lines = general.control<gui::ComboBox>("CMBVERSSPARTE");
                              lines->chooseItem(lines->findItem(c.line));
                              if (c.names) nameOccupants(contract);
                              close(contract);
                          })
            .expectBox(gui::BoxAnswer::No, "relevanten Felder leer gelassen");
        dialog->show();
        EXPECT_TRUE(dialog->LDELETE());
        dialog.reset();
        EXPECT_EQ(rowsWith("Vertrag.dbf", number), 0);
        EXPECT_EQ(rowsWith(c.table, number), 0);
        addresses_.unlock();
    }
}

}  // namespace
