// Two workstations on one calendar folder, each with its own calendar window: a day, a
// resubmission and a to-do changed on both keep both changes; an input both made to the same
// slot or field keeps the one saved first and tells the other clerk what was not saved.

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "framework/tabstandard.h"
#include "main/calendar/calendarrules.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/dtatermin1.h"
#include "main/calendar/tabtodo.h"
#include "main/calendar/tabwv.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/main/calendar/calendartest.h"

namespace {

using caltest::CalendarTest;

class SharedCalendar : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        clock_.setToday(date(2026, 12, 17));  // a Thursday
    }
    void TearDown() override {
        closeSecond();
        CalendarTest::TearDown();
    }

    // The calendar of a second workstation: its own main window, its own tables.
    DTATERMIN& openSecond() {
        otherShell_ = std::make_unique<caltest::TestShell>();
        otherShell_->show();
        second_ = dynamic_cast<DTATERMIN*>(shell::createWindow("DTATERMIN", *otherShell_));
        EXPECT_NE(second_, nullptr);
        second_->show();
        return *second_;
    }
    void closeSecond() {
        if (second_ != nullptr) second_->FENSTERSCHLIESSEN();
        second_ = nullptr;
        processEvents();
        otherShell_.reset();
        processEvents();
    }

    // Types a slot of the shown day as a clerk does: the time chosen, the text typed, the edit
    // left.
    static void book(DTATERMIN& w, int hour, int quarter, const std::string& text) {
        DTATERMIN1& plan = *w.dayPlanner();
        const std::string hh = (hour < 10 ? "0" : "") + std::to_string(hour);
        plan.control<gui::ComboBox>("UHRZEIT" + hh)->chooseItem(quarter);
        auto* slot = plan.control<gui::SingleLineEdit>("TERMIN" + hh);
        slot->setFocus();
        slot->setText(text);
        slot->setValueChanged(true);
        plan.control<gui::PushButton>("PSHTODAY")->setFocus();
    }
    // Changes the day: a click on Friday 18 December (cell 19 of the December grid, which
    // begins on Monday 30 November).
    static void nextDay(DTATERMIN& w) {
        w.dayPlanner()->control<gui::PushButton>("PSH19")->click();
    }

    std::string slot(const char* field) {
        dbf::DbServer t;
        EXPECT_TRUE(calendar::openDeclared(t, folder_, "Datermin.dbf"));
        EXPECT_TRUE(t.seek(rt::Value(date(2026, 12, 17))));
        return rt::trim(t.fieldText(field));
    }

    std::unique_ptr<caltest::TestShell> otherShell_;
    DTATERMIN* second_ = nullptr;
};

// The first clerk types 11:00 and stays on the day; the second, in another program, types
// 14:00 and changes the day; then the first changes the day. Both appointments are in the day,
// and neither clerk saw a message.
TEST_F(SharedCalendar, TwoProgramsBookingOneDayKeepBothAppointments) {
    gui::test::ModalScript script;
    DTATERMIN& first = open();
    ASSERT_EQ(calendar::dateText(first.dayTable().fieldGet("TAG").asDate()), "17.12.2026");
    book(first, 11, 0, "Termin Frau Schmitz");

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        {
            gui::test::ModalScript childScript;
            caltest::TestShell shell;
            shell.show();
            auto* w = dynamic_cast<DTATERMIN*>(shell::createWindow("DTATERMIN", shell));
            if (w == nullptr) ::_exit(2);
            w->show();
            book(*w, 14, 0, "Termin Herr Klein");
            nextDay(*w);
            if (calendar::dateText(w->dayTable().fieldGet("TAG").asDate()) != "18.12.2026")
                code = 3;
            if (!childScript.shown().empty()) code = 4;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(slot("TERMIN14"), "Termin Herr Klein");

    nextDay(first);
    EXPECT_EQ(slot("TERMIN11"), "Termin Frau Schmitz");
    EXPECT_EQ(slot("TERMIN14"), "Termin Herr Klein");
    EXPECT_TRUE(script.shown().empty());
}

// Both clerks book 11 o'clock: the booking saved first stays, the other clerk's other slots are
// saved, and the message names the day, the hour and what was typed.
TEST_F(SharedCalendar, ASlotBothBookedKeepsTheFirstAndTellsTheOtherClerk) {
    DTATERMIN& first = open();
    DTATERMIN& second = openSecond();
    book(first, 11, 2, "Termin Frau Schmitz");
    book(first, 16, 2, "Rückruf Versicherer");
    book(second, 11, 1, "Termin Herr Klein");
    nextDay(second);

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
    nextDay(first);
    ASSERT_EQ(script.shown().size(), 1u);
    const std::string text = script.shown()[0].text;
    EXPECT_NE(text.find("Donnerstag, 17. Dezember 2026"), std::string::npos) << text;
    EXPECT_NE(text.find("11 Uhr: \"Termin Frau Schmitz\""), std::string::npos) << text;
    EXPECT_NE(text.find("Uhrzeit 11 Uhr: \"11:30\""), std::string::npos) << text;
    EXPECT_EQ(slot("TERMIN11"), "Termin Herr Klein");
    EXPECT_EQ(slot("UHRZEIT11"), "11:15");
    EXPECT_EQ(slot("TERMIN16"), "Rückruf Versicherer");
    EXPECT_EQ(slot("UHRZEIT16"), "16:30");
}

// A resubmission and a to-do open on both workstations: each clerk changes another field of the
// entry and both changes are kept; a field both changed keeps the first and is told.
TEST_F(SharedCalendar, ResubmissionsAndToDosChangedOnTwoWorkstationsKeepBothChanges) {
    testdata::addResubmission(folder_, {date(2026, 12, 17), "Anruf Meier", "Police"});
    testdata::addToDo(folder_, {date(2026, 12, 17), "Akte ablegen", "1"});
    DTATERMIN& first = open();
    DTATERMIN& second = openSecond();
    const auto type = [](gui::Window& page, const char* field, const std::string& text) {
        auto* edit = page.control<gui::SingleLineEdit>(field);
        page.EDITFOCUSCHANGE({edit, true});
        edit->setText(text);
        page.EDITFOCUSCHANGE({edit, false});
    };
    first.TABCONTROL().SELECTTAB("TABWV");
    second.TABCONTROL().SELECTTAB("TABWV");
    TABWV& wv1 = *first.resubmissionPage();
    TABWV& wv2 = *second.resubmissionPage();
    ASSERT_NE(wv1.currentRecord(), 0u);
    ASSERT_EQ(wv2.currentRecord(), wv1.currentRecord());
    type(wv1, "SLEWVGRUND", "Police fehlt");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Die Wiedervorlage wurde inzwischen");
        type(wv2, "SLEWVGRUND", "Police da");
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find("Grund: \"Police da\""), std::string::npos);
    }
    EXPECT_EQ(wv2.control("SLEWVGRUND")->text(), "Police fehlt");
    // The second clerk marks it done, the first changes its text: all three changes stay.
    wv2.control<gui::CheckBox>("CHKERLEDIGT")->click();
    type(wv1, "SLEWV", "Anruf Meier zurück");
    const auto stored = [this](const char* field) {
        return testdata::fieldOf(folder_, "Datwv.dbf", "WV", "Anruf Meier zurück", field);
    };
    EXPECT_EQ(stored("WVGRUND"), "Police fehlt");
    EXPECT_EQ(stored("ERLEDIGT"), "X");

    first.TABCONTROL().SELECTTAB("TABTODO");
    second.TABCONTROL().SELECTTAB("TABTODO");
    TABTODO& todo1 = *first.todoPage();
    TABTODO& todo2 = *second.todoPage();
    todo1.control<gui::ListBox>("LSTTODO")->chooseItem(0);
    todo2.control<gui::ListBox>("LSTTODO")->chooseItem(0);
    type(todo1, "SLETODO", "Akte Meier ablegen");
    todo2.control<gui::RadioButton>("RDB3")->click();
    EXPECT_EQ(testdata::fieldOf(folder_, "Datodo.dbf", "PRIORIT", "3", "TODO"),
              "Akte Meier ablegen");
}

// A clerk types into the day, a resubmission or a to-do and closes the calendar window by its
// menu with the focus still in the edit: what was typed is saved.
TEST_F(SharedCalendar, ClosingTheWindowKeepsTheTextInTheFocusedEdit) {
    testdata::addResubmission(folder_, {date(2026, 12, 17), "Anruf Meier", "Police"});
    testdata::addToDo(folder_, {date(2026, 12, 17), "Akte ablegen", "1"});
    struct Case {
        const char* tab;
        const char* edit;
        const char* text;
    };
    const Case cases[] = {{"DTATERMIN1", "TERMIN11", "Termin Frau Schmitz"},
                          {"TABWV", "SLEWVGRUND", "Police fehlt"},
                          {"TABTODO", "SLETODO", "Akte Meier ablegen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        DTATERMIN& w = openSecond();
        w.TABCONTROL().SELECTTAB(c.tab);
        processEvents();
        gui::Window* page = w.dayPlanner();
        if (std::string(c.tab) == "TABWV") page = w.resubmissionPage();
        if (std::string(c.tab) == "TABTODO") page = w.todoPage();
        if (std::string(c.tab) == "TABTODO") page->control<gui::ListBox>("LSTTODO")->chooseItem(0);
        auto* edit = page->control<gui::SingleLineEdit>(c.edit);
        edit->setFocus();
        processEvents();
        edit->setText(c.text);
        edit->setValueChanged(true);
        // "Fenster schließen" of the window's menu.
        w.runCommand("FENSTERSCHLIESSEN");
        second_ = nullptr;
        closeSecond();
    }
    EXPECT_EQ(slot("TERMIN11"), "Termin Frau Schmitz");
    EXPECT_EQ(testdata::fieldOf(folder_, "Datwv.dbf", "WV", "Anruf Meier", "WVGRUND"),
              "Police fehlt");
    EXPECT_EQ(testdata::fieldOf(folder_, "Datodo.dbf", "PRIORIT", "1", "TODO"),
              "Akte Meier ablegen");
}

}  // namespace

namespace {

// Two workstations opening the calendar at the same moment each add the days ahead that are
// missing: every day is added once, never twice (a second row of a day would take the
// appointments of one clerk while the other's stay in the first).
TEST_F(CalendarTest, TwoProgramsAddingTheSameDaysAtOnceAddEachDayOnce) {
    for (int round = 0; round < 8; ++round) {
        const rt::Date from = rt::makeDate(2030 + round, 1, 1);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t children[2] = {0, 0};
        for (pid_t& child : children) {
            child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                dbf::DbServer days;
                if (!calendar::openDeclared(days, folder_, "Datermin.dbf")) ::_exit(2);
                char start = 0;
                if (::read(go[0], &start, 1) != 1) ::_exit(3);
                calendar::ensureDays(days, from, from + 19);
                ::_exit(0);
            }
        }
        ::close(go[0]);
        const char start[2] = {'g', 'g'};
        ASSERT_EQ(::write(go[1], start, 2), 2);
        ::close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0);
        }
        dbf::DbServer days;
        ASSERT_TRUE(calendar::openDeclared(days, folder_, "Datermin.dbf"));
        std::map<std::string, int> rows;
        for (days.goTop(); !days.eof(); days.skip(1)) {
            const rt::Date day = calendar::dateField(days, "TAG");
            if (day >= from && day <= from + 19) ++rows[calendar::dateText(day)];
        }
        ASSERT_EQ(rows.size(), 20u) << "round " << round;
        for (const auto& [day, count] : rows) EXPECT_EQ(count, 1) << day << " round " << round;
    }
}

}  // namespace
