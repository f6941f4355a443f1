// A data window bound to a table server: controls named after fields show them and write
// them back into the record buffer.

#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/platform/gui/guitest.h"
#include "tests/support/scratchfolder.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

class KUNDE : public gui::DataWindow {
    TARVIK_COMMANDS
public:
    using gui::DataWindow::DataWindow;
    std::string seen;
    int ran = 0;
    // A command reads the record buffer: what the user typed must be there.
    void PSHPRUEFEN() {
        seen = rt::rtrim(server()->fieldGet("NAME").asString());
        ++ran;
    }
};
TARVIK_COMMAND_TABLE(KUNDE, gui::DataWindow, {"PSHPRUEFEN", &KUNDE::PSHPRUEFEN})

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder / "Kunde.dbf";
        ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 20, 0},
                                                 {"BETRAG", 'N', 10, 2},
                                                 {"DATUM", 'D', 8, 0},
                                                 {"AKTIV", 'L', 1, 0},
                                                 {"NOTIZ", 'M', 10, 0}}));
        ASSERT_TRUE(server.open(path));
        addRecord("Meier", 1234.5, rt::makeDate(2003, 2, 1), true, "erste\r\nZeile");
        addRecord("Schulz", 7, rt::Date(), false, "");
        ASSERT_TRUE(server.goTop());

        name = add<gui::SingleLineEdit>("NAME");
        amount = add<gui::SingleLineEdit>("BETRAG");
        date = add<gui::SingleLineEdit>("DATUM");
        active = add<gui::CheckBox>("AKTIV");
        memo = add<gui::MultiLineEdit>("NOTIZ");
        loose = add<gui::SingleLineEdit>("GIBTESNICHT");
        loose->setText("bleibt");
        window.use(&server);
    }
    void TearDown() override { window.use(nullptr); }

    void addRecord(const char* n, double betrag, rt::Date d, bool aktiv, const char* notiz) {
        ASSERT_TRUE(server.append());
        server.fieldPut("NAME", rt::Value(n));
        server.fieldPut("BETRAG", rt::Value(betrag));
        server.fieldPut("DATUM", rt::Value(d));
        server.fieldPut("AKTIV", rt::Value(aktiv));
        server.fieldPut("NOTIZ", rt::Value(notiz));
        ASSERT_TRUE(server.commit());
    }
    template <class T>
    T* add(const char* n) {
        return static_cast<T*>(&window.addControl(std::make_unique<T>(window, next++, n)));
    }
    QLineEdit* line(gui::Control* c) { return static_cast<QLineEdit*>(c->widget()); }
    std::string field(const char* n) { return rt::rtrim(server.fieldGet(n).asString()); }

    testsupport::ScratchFolder folder;
    std::string path;
    dbf::DbServer server;
    KUNDE window;
    int next = 100;
    gui::SingleLineEdit* name = nullptr;
    gui::SingleLineEdit* amount = nullptr;
    gui::SingleLineEdit* date = nullptr;
    gui::CheckBox* active = nullptr;
    gui::MultiLineEdit* memo = nullptr;
    gui::SingleLineEdit* loose = nullptr;
};

TEST_F(BindingTest, ControlsNamedAfterFieldsShowTheCurrentRecord) {
    EXPECT_EQ(name->text(), "Meier");
    EXPECT_EQ(amount->text(), "1234,50");
    EXPECT_EQ(date->text(), "01.02.2003");
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(memo->text(), "erste\r\nZeile");
    EXPECT_EQ(loose->text(), "bleibt") << "no such field: left alone";
    EXPECT_EQ(window.boundField(*loose), 0);
    EXPECT_FALSE(name->valueChanged());

    // Whoever moves the server, the window shows the record it moved to (3, 4, 5, 7).
    ASSERT_TRUE(server.goBottom());
    EXPECT_EQ(name->text(), "Schulz");
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(memo->text(), "");
    ASSERT_TRUE(server.goTop());
    EXPECT_EQ(name->text(), "Meier");
    ASSERT_TRUE(server.append());
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(amount->text(), "0,00");
}

TEST_F(BindingTest, WhatTheUserTypedIsWrittenBeforeTheServerLeavesTheRecord) {
    name->setCaretPosition(5);
    gui::testing::typeText(line(name), "-Lüdenscheid");
    active->click();
    ASSERT_TRUE(server.skip(1)) << "the window refuses nothing";
    EXPECT_EQ(name->text(), "Schulz");
    ASSERT_TRUE(server.goTop());
    EXPECT_EQ(field("NAME"), "Meier-Lüdenscheid");
    EXPECT_FALSE(server.fieldGet("AKTIV").asLogic());
}

// The server leaves the record only when the window could write what the user typed: a refused
// entry keeps the record and the entry, whoever moves the server (a list, the program).
TEST_F(BindingTest, ARefusedEntryKeepsTheServerOnItsRecord) {
    amount->setText("");
    gui::testing::typeText(line(amount), "abc");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "\"abc\" ist keine Zahl.");
        EXPECT_FALSE(server.skip(1));
    }
    EXPECT_EQ(server.recNo(), 1u);
    EXPECT_EQ(amount->text(), "abc");
    EXPECT_EQ(name->text(), "Meier");
    QApplication::processEvents();  // the next action of the user
    amount->setText("");
    gui::testing::typeText(line(amount), "12,5");
    ASSERT_TRUE(server.skip(1));
    EXPECT_EQ(name->text(), "Schulz");
    ASSERT_TRUE(server.goTop());
    EXPECT_DOUBLE_EQ(server.fieldGet("BETRAG").asNumber(), 12.5);
}

// Bytes another program left in a number or date field that are none show as unreadable, never
// as 0,00 or an empty date, and are named once; the record keeps them when the window saves,
// until the user types a new value over the mark.
TEST_F(BindingTest, AStoredValueThatIsNoNumberOrDateShowsAsUnreadableAndStays) {
    window.use(nullptr);
    ASSERT_TRUE(server.goTo(1));
    ASSERT_TRUE(server.fieldPutRaw("BETRAG", "     1.2.3"));
    ASSERT_TRUE(server.fieldPutRaw("DATUM", "20261345"));
    ASSERT_TRUE(server.commit());
    gui::test::ModalScript script;
    // A box the form gives no label is named by its field.
    script.expectBox(gui::BoxAnswer::Ok,
                     "Im Datensatz 1 der Tabelle Kunde.dbf enthalten die Felder „BETRAG“ und "
                     "„DATUM“ keine lesbaren Werte");
    window.use(&server);
    EXPECT_EQ(amount->text(), "########");
    EXPECT_EQ(date->text(), "########");
    EXPECT_EQ(name->text(), "Meier");
    // The window is not up yet: it tells once events run, over the window.
    EXPECT_EQ(script.shown().size(), 0u);
    QApplication::processEvents();
    EXPECT_EQ(script.shown().size(), 1u);
    // Shown again (a save, another window's change): not told again.
    window.refreshControls();
    QApplication::processEvents();
    EXPECT_EQ(script.shown().size(), 1u);

    name->setCaretPosition(5);
    gui::testing::typeText(line(name), "-Lüdenscheid");
    ASSERT_TRUE(window.save());
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.goTo(1));
    EXPECT_EQ(rt::rtrim(other.fieldGet("NAME").asString()), "Meier-Lüdenscheid");
    EXPECT_EQ(other.fieldGetRaw("BETRAG"), "     1.2.3");
    EXPECT_EQ(other.fieldGetRaw("DATUM"), "20261345");

    // A value typed over the mark is stored.
    amount->setText("");
    gui::testing::typeText(line(amount), "12,5");
    ASSERT_TRUE(window.save());
    ASSERT_TRUE(other.goTo(1));
    EXPECT_DOUBLE_EQ(other.fieldGet("BETRAG").asNumber(), 12.5);
    EXPECT_EQ(other.fieldGetRaw("DATUM"), "20261345");
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST_F(BindingTest, TheProgramsOwnSettingsAreNotWritten) {
    name->setText("vom Programm");
    ASSERT_TRUE(server.skip(1));
    ASSERT_TRUE(server.goTop());
    EXPECT_EQ(field("NAME"), "Meier");
}

TEST_F(BindingTest, ACommandFindsTheEditedValueInTheBuffer) {
    name->setText("");
    gui::testing::typeText(line(name), "Neu");
    window.addControl(std::make_unique<gui::PushButton>(window, 1, "PSHPRUEFEN"));
    window.control<gui::PushButton>("PSHPRUEFEN")->click();
    EXPECT_EQ(window.seen, "Neu");

    amount->setText("");
    gui::testing::typeText(line(amount), "99.95");
    date->setText("");
    gui::testing::typeText(line(date), "24.12.2024");
    EXPECT_TRUE(window.runCommand("PSHPRUEFEN"));
    EXPECT_DOUBLE_EQ(server.fieldGet("BETRAG").asNumber(), 99.95);
    EXPECT_EQ(server.fieldGet("DATUM").asDate(), rt::makeDate(2024, 12, 24));
}

// A command works on the record: after an entry was refused on its way there (told in a box,
// the entry kept), neither the button nor the menu's or the program's command runs on what the
// record held before. Corrected, it runs.
TEST_F(BindingTest, ACommandDoesNotRunAfterAnEntryWasRefused) {
    window.addControl(std::make_unique<gui::PushButton>(window, 1, "PSHPRUEFEN"));
    struct Refused {
        gui::SingleLineEdit* edit;
        const char* typed;
        const char* notice;
        const char* corrected;
    };
    const Refused cases[] = {
        {amount, "12,5,5", "\"12,5,5\" ist keine Zahl.", "12,55"},
        {date, "31.02.2025", "Das Datum \"31.02.2025\" gibt es nicht.", "28.02.2025"},
        {name, "Haken \u2713", "\u2713", "Haken"},
    };
    enum class Road { Button, Command };
    for (const Refused& c : cases) {
        for (const Road road : {Road::Button, Road::Command}) {
            SCOPED_TRACE(std::string(c.typed) + (road == Road::Button ? " button" : " command"));
            QApplication::processEvents();  // another action of the user
            window.refreshControls();
            window.ran = 0;
            c.edit->setText("");
            gui::testing::typeText(line(c.edit), QString::fromUtf8(c.typed));
            {
                gui::test::ModalScript script;
                script.expectBox(gui::BoxAnswer::Ok, c.notice);
                if (road == Road::Button)
                    window.control<gui::PushButton>("PSHPRUEFEN")->click();
                else
                    EXPECT_FALSE(window.runCommand("PSHPRUEFEN"));
            }
            EXPECT_EQ(window.ran, 0) << "the command waits for the entry to be corrected";
            EXPECT_EQ(c.edit->text(), c.typed);
        }
        QApplication::processEvents();
        c.edit->setText("");
        gui::testing::typeText(line(c.edit), QString::fromUtf8(c.corrected));
        EXPECT_TRUE(window.runCommand("PSHPRUEFEN"));
        EXPECT_EQ(window.ran, 1);
    }
}

// An amount typed the German way is read as the user means it; one wider than its field is
// refused with a message and never reaches the table (as stars or cut).
TEST_F(BindingTest, AmountsAreReadWithTheDecimalCommaAndATooWideOneIsRefused) {
    amount->setText("");
    gui::testing::typeText(line(amount), "1.234,56");
    ASSERT_TRUE(window.save());
    EXPECT_DOUBLE_EQ(server.fieldGet("BETRAG").asNumber(), 1234.56);

    amount->setText("");
    gui::testing::typeText(line(amount), "12345678,5");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "höchstens 7 Stellen");
    EXPECT_FALSE(window.save());
    EXPECT_EQ(amount->text(), "12345678,5") << "the entry stays for correction";
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path));
    EXPECT_DOUBLE_EQ(other.fieldGet("BETRAG").asNumber(), 1234.56);
    EXPECT_EQ(other.fieldGetRaw("BETRAG").find('*'), std::string::npos);
}

// A plain edit bound to a number field reads what was typed as every number edit and grid cell
// does: a text that is no number, or holds more than the field, is refused in their words and
// stays in the edit; the field keeps its number.
TEST_F(BindingTest, ATypedTextThatIsNoNumberIsRefusedInTheWordsOfEveryNumberEdit) {
    struct Case {
        const char* typed;
        const char* notice;  // empty: stored as `stored`
        double stored;
    };
    const Case cases[] = {
        {"abc", "\"abc\" ist keine Zahl.", 0},
        {"12,5,5", "\"12,5,5\" ist keine Zahl.", 0},
        {"1.234,56 EUR", "\"1.234,56 EUR\" ist keine Zahl.", 0},
        {"1,234", "Die Zahl hat zu viele Stellen nach dem Komma.", 0},
        {"-1234567,00", "Es sind höchstens 6 Stellen vor dem Komma möglich.", 0},
        {"1.234.567", "", 1234567},
        {"1.234", "", 1234},  // a thousands point, as in every amount edit and grid cell
        {"-1.234,5", "", -1234.5},
        {" 99.95 ", "", 99.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case is another action of the user; a refused entry of the one before is gone.
        QApplication::processEvents();
        window.refreshControls();
        amount->setText("");
        gui::testing::typeText(line(amount), c.typed);
        {
            gui::test::ModalScript script;
            if (*c.notice != 0) script.expectBox(gui::BoxAnswer::Ok, c.notice);
            EXPECT_EQ(window.save(), *c.notice == 0);
            EXPECT_EQ(amount->text(), c.typed) << "the entry stays as typed";
        }
        dbf::DbServer other;
        ASSERT_TRUE(other.open(path));
        EXPECT_DOUBLE_EQ(other.fieldGet("BETRAG").asNumber(), *c.notice == 0 ? c.stored : 1234.5);
        if (*c.notice != 0) continue;
        // Back to the record's first amount for the next case.
        ASSERT_TRUE(server.fieldPut("BETRAG", rt::Value(1234.5)));
        ASSERT_TRUE(server.commit());
    }
}

// A refused number names the box by the label the form gives it, in each of the refusals.
TEST_F(BindingTest, ARefusedNumberNamesTheBoxByItsLabel) {
    amount->hyperLabel().caption = "&Beitrag:";
    struct Case {
        const char* typed;
        const char* notice;
    };
    const Case cases[] = {
        {"abc", "\"abc\" ist keine Zahl.\r\nBitte geben Sie in das Feld „Beitrag“ eine Zahl ein"},
        {"1,234", "Die Zahl für das Feld „Beitrag“ hat zu viele Stellen nach dem Komma."},
        {"-1234567,00",
         "Die Zahl ist zu groß für das Feld „Beitrag“.\r\nEs sind höchstens 6 Stellen vor dem "
         "Komma möglich."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QApplication::processEvents();
        window.refreshControls();
        amount->setText("");
        gui::testing::typeText(line(amount), c.typed);
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, c.notice);
        EXPECT_FALSE(window.save());
    }
}

TEST_F(BindingTest, FocusLossWritesTheControl) {
    gui::testing::activate(window.frameWidget());
    name->setFocus();
    name->setCaretPosition(0);
    gui::testing::typeText(line(name), "X");
    amount->setFocus();
    EXPECT_EQ(field("NAME"), "XMeier");
}

TEST_F(BindingTest, RecordMovesAndSaveOfTheWindow) {
    EXPECT_TRUE(window.runCommand("SKIPNEXT"));
    EXPECT_EQ(name->text(), "Schulz");
    window.SKIPNEXT();
    EXPECT_EQ(name->text(), "Schulz") << "stays on the last record";
    EXPECT_FALSE(server.eof());
    window.GOTOP();
    EXPECT_EQ(name->text(), "Meier");

    memo->setText("");
    gui::testing::typeText(memo->widget(), "neu");
    ASSERT_TRUE(window.save());
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path));
    EXPECT_EQ(other.fieldGet("NOTIZ").asString(), "neu") << "written to the file";
}

// A write of the window that fails (its table is open read-only) reaches the error handler
// while the activation stack names the window's operation and the command that ran it.
TEST_F(BindingTest, AFailingWriteNamesTheWindowsOperationInTheActivationStack) {
    dbf::DbServer readOnly;
    ASSERT_TRUE(readOnly.open(path, true, true));
    window.use(&readOnly);
    std::vector<std::vector<std::string>> stacks;
    struct HandlerGuard {
        rt::ErrorHandler previous;
        ~HandlerGuard() { rt::setErrorHandler(previous); }
    } guard{rt::setErrorHandler([&stacks](rt::ErrorObject& e) {
        std::vector<std::string> names;
        for (const rt::ActivationInfo& a : rt::activationStack()) names.push_back(a.procName);
        stacks.push_back(names);
        return e.canDefault ? rt::ErrorAnswer::byDefault() : rt::ErrorAnswer::abort();
    })};
    const auto contains = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };

    memo->setText("");
    gui::testing::typeText(memo->widget(), "nicht erlaubt");
    try {
        window.save();
    } catch (const rt::AbortError&) {
    }
    ASSERT_FALSE(stacks.empty()) << "a read-only table must refuse the write";
    EXPECT_TRUE(contains(stacks.front(), "DATAWINDOW:WRITECONTROL"));
    EXPECT_TRUE(contains(stacks.front(), "DATAWINDOW:SAVE"))
        << ::testing::PrintToString(stacks.front());

    stacks.clear();
    name->setText("");
    gui::testing::typeText(line(name), "Neu");
    try {
        EXPECT_FALSE(window.runCommand("SKIPNEXT"));
    } catch (const rt::AbortError&) {
    }
    // The edits are written for the command; refused, the command does not run.
    ASSERT_FALSE(stacks.empty());
    EXPECT_TRUE(contains(stacks.front(), "DATAWINDOW:WRITECONTROL") &&
                contains(stacks.front(), "KUNDE:SKIPNEXT"))
        << ::testing::PrintToString(stacks.front());
    EXPECT_FALSE(std::any_of(stacks.begin(), stacks.end(), [&](const auto& names) {
        return contains(names, "DATAWINDOW:SKIP");
    })) << ::testing::PrintToString(stacks);
    EXPECT_EQ(readOnly.recNo(), 1u);
    window.use(nullptr);
    EXPECT_TRUE(rt::activationStack().empty());
}

TEST_F(BindingTest, ClosingTheServerReleasesTheWindow) {
    ASSERT_TRUE(server.close());
    EXPECT_EQ(window.server(), nullptr);
    EXPECT_TRUE(server.clients().empty());
    window.refreshControls();
    EXPECT_EQ(name->text(), "Meier") << "what was shown stays";
}

}  // namespace
