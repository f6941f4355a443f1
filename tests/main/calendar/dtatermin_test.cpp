// The calendar window and its day planner, driven through the real window over the tables of
// the shared builders: day records around today, the hour slots in quarter hours, the month
// grid with ISO week numbers, holidays and Sundays, choosing days, the record commands and
// the print choice.

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "framework/inifile.h"
#include "framework/mendata.h"
#include "framework/tabstandard.h"
#include "main/calendar/calendarrules.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/dtatermin1.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/menu.h"
#include "platform/runtime/strings.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/main/calendar/calendartest.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using caltest::CalendarTest;

std::vector<std::string> days(const std::string& folder) {
    dbf::DbServer t;
    std::vector<std::string> out;
    if (!calendar::openDeclared(t, folder, "Datermin.dbf")) return out;
    for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip())
        out.push_back(calendar::dateText(t.fieldGet("TAG").asDate()));
    return out;
}

DTATERMIN1& plan(DTATERMIN& w) {
    return *w.dayPlanner();
}

std::string shownDay(DTATERMIN& w) {
    return calendar::dateText(w.dayTable().fieldGet("TAG").asDate());
}

TEST_F(CalendarTest, OpeningCreatesTheDaysAroundTodayAndKeepsExistingOnes) {
    testdata::buildCalendarData(folder_, {.from = date(2026, 3, 5), .days = 5});
    DTATERMIN& w = open();
    const std::vector<std::string> all = days(folder_);
    // 5 March to 26 March: the five built days (5 to 9 March) and the missing ones up to
    // today + 9.
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all.front(), "05.03.2026");
    EXPECT_EQ(all[2], "07.03.2026");
    EXPECT_EQ(all.back(), "26.03.2026");
    // The built day kept its appointment.
    dbf::DbServer t;
    ASSERT_TRUE(calendar::openDeclared(t, folder_, "Datermin.dbf"));
    ASSERT_TRUE(t.seek(rt::Value(date(2026, 3, 9))));
    EXPECT_EQ(rt::trim(t.fieldGet("TERMIN09").asString()), "Termin 09.03.2026 09");
    // Another workstation can enter appointments into the days this one created.
    ASSERT_TRUE(t.seek(rt::Value(date(2026, 3, 26))));
    EXPECT_TRUE(t.rlock());
    t.unlock();

    EXPECT_EQ(shownDay(w), "17.03.2026");
    EXPECT_EQ(w.TABCONTROL().selectedTab(), "DTATERMIN1");
    EXPECT_EQ(plan(w).control("TXTTAG")->text(), "Dienstag, 17. März 2026");
    EXPECT_EQ(plan(w).control("PSHTODAY")->text(), "heute = 17.03.2026");
    EXPECT_EQ(w.caption(), "Termine");
}

// The program's own calendar with a table missing used to answer "Datwv.dbf fehlt" and stay
// shut: the missing table is made and the window opens on the days there are. Another
// program's calendar is not the program's to make: the message names the file and the
// settings page that decides where the calendar lies.
TEST_F(CalendarTest, AMissingCalendarTableIsMadeOrTheMessageSaysWhatToDo) {
    testdata::buildCalendarData(folder_, {.from = date(2026, 3, 5), .days = 5});
    std::filesystem::remove(file("Datwv.dbf"));
    std::filesystem::remove(file("Datwv.ntx"));
    shell_->show();
    {
        gui::test::ModalScript script;
        DTATERMIN& w = open();
        EXPECT_TRUE(std::filesystem::exists(file("Datwv.dbf")));
        EXPECT_TRUE(std::filesystem::exists(file("Datwv.ntx")));
        EXPECT_TRUE(script.shown().empty());
        EXPECT_EQ(w.caption(), "Termine");
        close();
    }

    const std::string program = PROGRAMMPFAD;
    PROGRAMMPFAD = folder_ + "programm/";
    std::filesystem::create_directories(PROGRAMMPFAD);
    std::filesystem::remove(file("Datodo.dbf"));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Datodo.dbf fehlt im Ordner der Adressdaten");
    EXPECT_EQ(shell::createWindow("DTATERMIN", *shell_), nullptr);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_NE(script.shown().back().text.find("auf der Seite \"Pfade\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file("Datodo.dbf")));
    PROGRAMMPFAD = program;
}

TEST_F(CalendarTest, SlotsOfferQuarterHoursAndAnEmptyTimeShowsTheFullHour) {
    DTATERMIN& w = open();
    auto* list = plan(w).control<gui::ComboBox>("UHRZEIT13");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->itemCount(), 4);
    EXPECT_EQ(list->itemText(0), "13:00");
    EXPECT_EQ(list->itemText(3), "13:45");
    EXPECT_EQ(list->text(), "13:00");
    EXPECT_EQ(plan(w).control<gui::ComboBox>("UHRZEIT21")->itemText(3), "21:45");

    // A time and a text chosen for today reach the day record when the day changes.
    list->chooseItem(2);
    auto* slot = plan(w).control<gui::SingleLineEdit>("TERMIN13");
    slot->setFocus();
    slot->setText("Besuch Muster");
    slot->setValueChanged(true);
    plan(w).control<gui::PushButton>("PSH26")->click();  // Friday 20 March
    EXPECT_EQ(shownDay(w), "20.03.2026");
    dbf::DbServer t;
    ASSERT_TRUE(calendar::openDeclared(t, folder_, "Datermin.dbf"));
    ASSERT_TRUE(t.seek(rt::Value(date(2026, 3, 17))));
    EXPECT_EQ(rt::trim(t.fieldGet("UHRZEIT13").asString()), "13:30");
    EXPECT_EQ(rt::trim(t.fieldGet("TERMIN13").asString()), "Besuch Muster");
}

// A slot's text stops at its field's width, and the notice names the slot by its hour: its form
// labels it by its time list alone, and the day's heading above the first slot is no label.
TEST_F(CalendarTest, ASlotsWidthBoxNamesTheSlotByItsHour) {
    DTATERMIN& w = open();
    ASSERT_NE(plan(w).control("TXTTAG")->text().find("2026"), std::string::npos);
    const std::string fifty(50, 'x');
    for (const auto& [slot, name] :
         {std::pair{"TERMIN08", "Termin 8 Uhr"}, std::pair{"TERMIN17", "Termin 17 Uhr"}}) {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         std::string("Das Feld „") + name + "“ nimmt höchstens 50 Zeichen auf.");
        plan(w).control(slot)->setText("");
        testsupport::typeInto(plan(w), slot, fifty + "y");
        EXPECT_EQ(plan(w).control(slot)->text(), fifty) << slot;
        EXPECT_EQ(script.shown().size(), 1u) << slot;
    }
}

TEST_F(CalendarTest, GridMarksHolidaysSundaysAndToday) {
    fw::INIFILE(file("Datermin.ini")).WRITESTRING("Feiertage", "Tag1", "1.5.2026");
    fw::INIFILE(file("Datermin.ini")).WRITESTRING("Feiertage", "Tag2", "03.04.2026");
    DTATERMIN& w = open();
    DTATERMIN1& p = plan(w);
    const gui::Color red{255, 0, 0};

    // March 2026 begins on a Sunday: PSH7 is the first, today (17th) is PSH23.
    EXPECT_EQ(p.control("TXTMONAT")->text(), "März 2026");
    EXPECT_EQ(p.control("PSH7")->text(), "1");
    EXPECT_EQ(p.control("PSH7")->textColor(), red);
    EXPECT_EQ(p.control("PSH1")->text(), "23");
    EXPECT_EQ(p.control("PSH1")->font().pointSize, 8);  // February: small
    EXPECT_EQ(p.control("PSH23")->text(), "17");
    EXPECT_TRUE(p.control("PSH23")->background().has_value());
    EXPECT_TRUE(p.control("PSH23")->font().underline);
    EXPECT_FALSE(p.control("PSH22")->background().has_value());

    // April: 1 May is a next-month cell in red; the holiday with leading zeros never matches.
    p.PSHRECHTS();
    EXPECT_EQ(p.control("TXTMONAT")->text(), "April 2026");
    EXPECT_EQ(p.control("PSH33")->text(), "1");
    EXPECT_EQ(p.control("PSH33")->textColor(), red);
    EXPECT_EQ(p.control("PSH5")->text(), "3");
    EXPECT_NE(p.control("PSH5")->textColor(), red);
    for (const char* sunday : {"PSH7", "PSH14", "PSH21", "PSH28", "PSH35", "PSH42"})
        EXPECT_EQ(p.control(sunday)->textColor(), red) << sunday;
    EXPECT_FALSE(p.control("PSH16")->background().has_value());
    // The month buttons leave the day alone.
    EXPECT_EQ(shownDay(w), "17.03.2026");
}

TEST_F(CalendarTest, WeekButtonsShowIsoWeeksForEveryMonth) {
    DTATERMIN& w = open();
    DTATERMIN1& p = plan(w);
    struct Case {
        int year, month;
        const char* weeks;
    };
    const Case cases[] = {{2004, 3, "10 11 12 13 14 15"},
                          {2004, 12, "49 50 51 52 53 1"},
                          {2020, 12, "49 50 51 52 53 1"},
                          {2026, 12, "49 50 51 52 53 1"},
                          {2027, 1, "53 1 2 3 4 5"}};
    for (const Case& c : cases) {
        p.KALENDER(date(c.year, c.month, 1));
        std::string shown;
        for (int r = 1; r <= 6; ++r)
            shown += (r > 1 ? " " : "") + p.control("PSHKW" + std::to_string(r))->text();
        EXPECT_EQ(shown, c.weeks) << c.month << "/" << c.year;
    }
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Kalenderwochen folgt");
    p.control<gui::PushButton>("PSHKW2")->click();
    EXPECT_EQ(shownDay(w), "17.03.2026");
}

TEST_F(CalendarTest, ChoosingADayOfAnotherMonthSwitchesTheGridAndCreatesTheDay) {
    DTATERMIN& w = open();
    DTATERMIN1& p = plan(w);
    p.KALENDER(date(2004, 3, 1));
    p.control<gui::PushButton>("PSH32")->click();  // 1 April 2004, a next-month cell
    EXPECT_EQ(p.control("TXTMONAT")->text(), "April 2004");
    EXPECT_EQ(shownDay(w), "01.04.2004");
    EXPECT_EQ(p.control("TXTTAG")->text(), "Donnerstag, 1. April 2004");
    p.control<gui::PushButton>("PSH1")->click();  // 29 March 2004
    EXPECT_EQ(p.control("TXTMONAT")->text(), "März 2004");
    EXPECT_EQ(shownDay(w), "29.03.2004");
    const std::vector<std::string> all = days(folder_);
    EXPECT_EQ(all.front(), "29.03.2004");
    EXPECT_EQ(all[1], "01.04.2004");
    EXPECT_EQ(all.size(), 22u);

    // Today goes back to today's record and month.
    p.PSHTODAY();
    EXPECT_EQ(shownDay(w), "17.03.2026");
    EXPECT_EQ(p.control("TXTMONAT")->text(), "März 2026");
}

TEST_F(CalendarTest, RecordCommandsMoveTheDayFromEveryTab) {
    DTATERMIN& w = open();
    w.TABCONTROL().SELECTTAB("TABTODO");
    w.GOTOP();
    EXPECT_EQ(shownDay(w), "07.03.2026");
    w.SKIPNEXT();
    EXPECT_EQ(shownDay(w), "08.03.2026");
    w.GOBOTTOM();
    EXPECT_EQ(shownDay(w), "26.03.2026");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Letzter Datensatz erreicht");
    w.SKIPNEXT();
    EXPECT_EQ(shownDay(w), "26.03.2026");
    w.SKIPPREVIOUS();
    EXPECT_EQ(shownDay(w), "25.03.2026");
}

TEST_F(CalendarTest, OneWindowOnlyAndACancelledPrintPrintsNothing) {
    DTATERMIN& w = open();
    EXPECT_EQ(shell_->FINDCHILDCLASS("DTATERMIN"), &w);
    EXPECT_FALSE(w.menu()->isItemEnabled(fw::mendata::DATENSATZNEU));
    gui::test::ModalScript script;
    script.expectDialog("DLGDRUCKTERMIN", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    w.DATENSATZDRUCKEN();
    EXPECT_TRUE(w.DDRUCKTERMIN1().isEmpty());
    EXPECT_TRUE(w.DDRUCKTERMIN2().isEmpty());
    w.DATEITEXTVERARBEITUNG();
    close();
    EXPECT_EQ(shell_->FINDCHILDCLASS("DTATERMIN"), nullptr);
}

// The window over two weeks of appointments, as build/screenshots/ keeps it: today's month in
// the grid with today marked, today's appointments in the day planner.
TEST_F(CalendarTest, TheMonthGridAndTheDayPlannerShowToday) {
    fw::INIFILE(file("Datermin.ini")).WRITESTRING("Feiertage", "Tag1", "3.4.2026");
    testdata::buildCalendarData(folder_, {.from = date(2026, 3, 10), .days = 14});
    DTATERMIN& w = open();
    processEvents();
    DTATERMIN1& p = plan(w);
    EXPECT_EQ(w.caption(), "Termine");
    EXPECT_EQ(shownDay(w), "17.03.2026");
    EXPECT_EQ(p.control("TXTMONAT")->text(), "März 2026");
    EXPECT_EQ(p.control("TXTTAG")->text(), "Dienstag, 17. März 2026");
    EXPECT_EQ(p.control("PSH23")->text(), "17");
    EXPECT_TRUE(p.control("PSH23")->background().has_value()) << "today is marked";
    EXPECT_EQ(rt::trim(p.control("TERMIN09")->text()), "Termin 17.03.2026 09");
    EXPECT_EQ(rt::trim(p.control("TERMIN12")->text()), "Termin 17.03.2026 12");
    EXPECT_EQ(rt::trim(p.control("TERMIN10")->text()), "");
    EXPECT_TRUE(testsupport::screenshot(w.frameWidget(), "calendar_window"));
}

}  // namespace
