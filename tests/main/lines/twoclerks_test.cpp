// Two clerks on one row of a line table: the first has a window of the contract dialog open over
// the row (motor page II, an accessory, the occupants' names, a glass pane), the second (a table
// server of its own on the folder) saves a field of that row meanwhile, then the first saves a
// box. Both changes are kept; a box both changed keeps what was saved first, the first clerk is
// told in German what was not saved, and a window that stays open shows the row as stored.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/buildcontext.h"
#include "framework/slenumeric.h"
#include "main/lines/dlgglas.h"
#include "main/lines/dlgglaspos.h"
#include "main/lines/dlgkfz2.h"
#include "main/lines/dlgkfz3.h"
#include "main/lines/dlgkfznamen.h"
#include "main/lines/dlgkfzszb.h"
#include "main/schema/builders.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/lines/contractdialogfixture.h"

namespace {

using contracts::DLGTABVERTRAEGE;

enum class LineWindow { MotorPageTwo, Accessory, Occupants, Pane };

struct LinesTwoClerksCase {
    LineWindow window;
    // What the second clerk saves: a text, or (text nullptr) a number.
    const char* secondField;
    const char* secondText;
    double secondNumber;
    // What the first clerk types into the window and saves.
    const char* firstBox;
    const char* firstField;
    const char* firstText;
    double firstNumber;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

// The first clerk's window over its row.
struct OpenWindow {
    gui::Window* window = nullptr;
    const char* table = "";
    std::uint32_t record = 0;
    bool staysOpen = false;  // the save leaves the window open
};

class LinesTwoClerks : public linetest::ContractDialogFixture,
                       public ::testing::WithParamInterface<LinesTwoClerksCase> {
protected:
    template <class Window>
    static Window* childOf(gui::Window& page) {
        Window* found = nullptr;
        for (gui::Window* child : page.children())
            if (auto* w = dynamic_cast<Window*>(child); w != nullptr && !w->isDestroyed())
                found = w;
        return found;
    }

    OpenWindow openWindow(DLGTABVERTRAEGE& dialog, int number) {
        switch (GetParam().window) {
            case LineWindow::MotorPageTwo:
                return {dialog.linePage(1), "VKFZ.dbf", motorRecord(number), true};
            case LineWindow::Accessory: {
                // The accessory dialog keeps the master list of kinds.
                schema::BuildContext ctx;
                ctx.programFolder = folder_;
                schema::SZBTAB(ctx, "Voll");
                auto& page = dynamic_cast<lines::DLGKFZ2&>(*dialog.linePage(1));
                page.control<gui::ListView>("LVSZB")->selectRow(0);
                page.control<gui::PushButton>("PSHSZBBEARBEITEN")->click();
                auto* editor = childOf<lines::DLGKFZSZB>(page);
                if (editor == nullptr) return {};
                const std::string kind = rt::trim(editor->control("SLESZBART")->text());
                for (const linetest::Row& row : rowsOf("VKFZSZB.dbf", number))
                    if (text(row.at("SZBART")) == kind)
                        return {editor, "VKFZSZB.dbf", std::uint32_t(row.at("#").asNumber()),
                                false};
                return {};
            }
            case LineWindow::Occupants: {
                auto& page = dynamic_cast<lines::DLGKFZ3&>(*dialog.linePage(2));
                page.PSHNAMEN();
                return {childOf<lines::DLGKFZNAMEN>(page), "VKFZ.dbf", motorRecord(number), false};
            }
            case LineWindow::Pane: {
                auto& page = dynamic_cast<lines::DLGGLAS&>(*dialog.linePage(0));
                page.control<gui::ListView>("LVGLASPOS")->selectRow(0);
                page.control<gui::PushButton>("PSHGLASPOSBEARBEITEN")->click();
                auto* editor = childOf<lines::DLGGLASPOS>(page);
                if (editor == nullptr) return {};
                return {editor, "VGlasP.dbf", editor->recordNumber(), false};
            }
        }
        return {};
    }

    std::uint32_t motorRecord(int number) const {
        const auto rows = rowsOf("VKFZ.dbf", number);
        return rows.empty() ? 0 : std::uint32_t(rows[0].at("#").asNumber());
    }

    static void save(gui::Window& window, LineWindow kind) {
        if (kind == LineWindow::MotorPageTwo)
            window.runCommand("PSHSPEICHERN");
        else
            window.control<gui::PushButton>("PSHOK")->click();
    }

    static rt::Value value(const char* text, double number) {
        return text != nullptr ? rt::Value(std::string(text)) : rt::Value(number);
    }
    static bool same(const rt::Value& stored, const char* text, double number) {
        return text != nullptr ? rt::trim(stored.asString()) == text : stored.asNumber() == number;
    }
};

TEST_P(LinesTwoClerks, BothChangesAreKeptAndABoxBothChangedIsTold) {
    const LinesTwoClerksCase& c = GetParam();
    const bool glass = c.window == LineWindow::Pane;
    const int number = glass ? firstOf("Glas") : firstOfLine("Kraftfahrt");
    if (glass) writeRows("VGlas.dbf", number, {{"BERECHNUNG", rt::Value("qm Scheibenfläche")}});
    if (c.window == LineWindow::Occupants)
        writeRows("VKFZ.dbf", number, {{"IUNFART", rt::Value("Namentlich benannte Personen")}});
    auto dialog = open(number);
    const OpenWindow first = openWindow(*dialog, number);
    ASSERT_NE(first.window, nullptr);
    ASSERT_NE(first.record, 0u);
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(file(first.table)));
        ASSERT_TRUE(other.goTo(first.record));
        ASSERT_TRUE(other.fieldPut(c.secondField, value(c.secondText, c.secondNumber)));
        ASSERT_TRUE(other.commit());
        other.close();
    }
    gui::Control* box = first.window->control(c.firstBox);
    ASSERT_NE(box, nullptr);
    if (c.firstText != nullptr)
        box->setText(c.firstText);
    else
        dynamic_cast<fw::SLENUMERIC&>(*box).VALUE(c.firstNumber);
    gui::test::ModalScript script;
    if (c.lostLine != nullptr) script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
    save(*first.window, c.window);
    ASSERT_EQ(script.pending(), 0u);

    const auto storedField = [&](const char* field) {
        dbf::DbServer row;
        EXPECT_TRUE(row.open(file(first.table)));
        EXPECT_TRUE(row.goTo(first.record));
        return row.fieldGet(field);
    };
    EXPECT_TRUE(same(storedField(c.secondField), c.secondText, c.secondNumber));
    if (c.lostLine == nullptr) {
        EXPECT_TRUE(same(storedField(c.firstField), c.firstText, c.firstNumber));
    } else {
        const std::string message = script.shown().back().text;
        EXPECT_NE(message.find(c.lostLine), std::string::npos) << message;
        if (first.staysOpen) {
            EXPECT_EQ(rt::trim(box->text()), c.secondText);
        }
    }
    // Closing the contract dialog writes nothing over the other clerk's change.
    close(*dialog);
    EXPECT_TRUE(same(storedField(c.secondField), c.secondText, c.secondNumber));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LinesTwoClerks,
    ::testing::Values(
        // Motor page II: another box, the same box, a pick beside another pick.
        LinesTwoClerksCase{LineWindow::MotorPageTwo, "VORVERSNR", "VV-7", 0, "SLEVORGES", "VORGES",
                           "Hanseatica", 0, nullptr},
        LinesTwoClerksCase{LineWindow::MotorPageTwo, "VORGES", "Elbtal", 0, "SLEVORGES", "VORGES",
                           "Hanseatica", 0, "\"Hanseatica\""},
        LinesTwoClerksCase{LineWindow::MotorPageTwo, "STELLPLATZ", "Carport", 0, "CMBNUTZUNG",
                           "NUTZUNG", "überwiegend privat", 0, nullptr},
        LinesTwoClerksCase{LineWindow::MotorPageTwo, "NUTZUNG", "ausschließlich Privat", 0,
                           "CMBNUTZUNG", "NUTZUNG", "überwiegend privat", 0,
                           "\"überwiegend privat\""},
        // An accessory's value changed while another workstation renamed or revalued it.
        LinesTwoClerksCase{LineWindow::Accessory, "SZBART", "Navigation alt", 0, "SLESZBWERT",
                           "SZBWERT", nullptr, 499.5, nullptr},
        LinesTwoClerksCase{LineWindow::Accessory, "SZBWERT", nullptr, 111, "SLESZBWERT", "SZBWERT",
                           nullptr, 499.5, "Wert: \"499,50\""},
        // The occupants' names.
        LinesTwoClerksCase{LineWindow::Occupants, "IUNAME02", "Anna Berg", 0, "SLEIUNAME01",
                           "IUNAME01", "Max Mustermann", 0, nullptr},
        LinesTwoClerksCase{LineWindow::Occupants, "IUNAME01", "Erika Muster", 0, "SLEIUNAME01",
                           "IUNAME01", "Max Mustermann", 0, "Person 01: \"Max Mustermann\""},
        // A glass pane.
        LinesTwoClerksCase{LineWindow::Pane, "GART", "Bleiverglasung", 0, "SLEPWERT", "PWERT",
                           nullptr, 9000, nullptr},
        LinesTwoClerksCase{LineWindow::Pane, "GART", "Bleiverglasung", 0, "SLEGART", "GART",
                           "Haustür", 0, "Glas-Art: \"Haustür\""}));

}  // namespace
