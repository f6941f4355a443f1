// The resubmission page through the real calendar window: its filters, entries linked to a
// customer and to a broker by their whole keys, done, undone and deleted with the master
// records' dates following, the document register's date, lines bound to their own rows, and
// the right-click entry of the address last shown.

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/tabstandard.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/rightclick.h"
#include "main/calendar/tabwv.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/main/calendar/calendartest.h"
#include "tests/support/fulldisk.h"
#include "tests/support/killedsave.h"
#include "tests/support/recordheld.h"
#include "tests/support/refusedstep.h"

namespace {

using caltest::CalendarTest;

class ResubmissionPage : public CalendarTest {
protected:
    TABWV& page() {
        if (window_ == nullptr) open();
        window_->TABCONTROL().SELECTTAB("TABWV");
        return *window_->resubmissionPage();
    }
    std::vector<std::string> texts(TABWV& p) {
        std::vector<std::string> out;
        for (int line = 1; line <= p.lists().count(); ++line)
            out.push_back(rt::trim(p.lists().text(line, 2)));
        return out;
    }
    void select(TABWV& p, int line) { p.control<gui::ListBox>("LSTWV")->chooseItem(line - 1); }
    void tick(TABWV& p) { p.control<gui::CheckBox>("CHKERLEDIGT")->click(); }
    // Types into a field of the edit row and leaves it.
    void type(TABWV& p, const char* field, const std::string& text) {
        auto* edit = p.control<gui::SingleLineEdit>(field);
        p.EDITFOCUSCHANGE({edit, true});
        edit->setText(text);
        p.EDITFOCUSCHANGE({edit, false});
    }
};

TEST_F(ResubmissionPage, FiltersFollowTheDay) {
    testdata::addResubmission(folder_, {date(2026, 3, 10), "alt offen", "a"});
    testdata::addResubmission(folder_, {date(2026, 3, 12), "alt erledigt", "b", true});
    testdata::addResubmission(folder_, {date(2026, 3, 17), "heute", "c"});
    testdata::addResubmission(folder_, {date(2026, 3, 20), "später offen", "d"});
    testdata::addResubmission(folder_, {date(2026, 3, 25), "später erledigt", "e", true});
    TABWV& p = page();
    EXPECT_EQ(texts(p), std::vector<std::string>({"heute"}));
    EXPECT_EQ(p.control("RDBWVVOMDATUM")->text(), "Wiedervorlagen vom 17.03.2026");
    EXPECT_EQ(p.control("TXTWV")->text(), "Wiedervorlagen  -  vom 17.03.2026");
    EXPECT_TRUE(p.control("PSHNEU")->isEnabled());

    p.control<gui::RadioButton>("RDBWVUNERLEDIGTEBIS")->click();
    EXPECT_EQ(texts(p), std::vector<std::string>({"alt offen", "heute"}));
    EXPECT_FALSE(p.control("PSHNEU")->isEnabled());
    p.control<gui::RadioButton>("RDBWVALLEUNERLEDIGTE")->click();
    EXPECT_EQ(texts(p), std::vector<std::string>({"alt offen", "heute", "später offen"}));
    p.control<gui::RadioButton>("RDBWVERLEDIGTE")->click();
    EXPECT_EQ(texts(p), std::vector<std::string>({"alt erledigt", "später erledigt"}));

    // Another day chosen in the day planner takes effect when the page is shown again.
    p.control<gui::RadioButton>("RDBWVVOMDATUM")->click();
    window_->TABCONTROL().SELECTTAB("DTATERMIN1");
    window_->SKIPPREVIOUS();
    window_->SKIPPREVIOUS();
    window_->SKIPPREVIOUS();
    window_->SKIPPREVIOUS();
    window_->SKIPPREVIOUS();
    window_->SKIPPREVIOUS();
    window_->SKIPPREVIOUS();
    TABWV& again = page();
    EXPECT_EQ(texts(again), std::vector<std::string>({"alt offen"}));
    EXPECT_EQ(again.control("SLEWV")->text().substr(0, 9), "alt offen");
}

// Regression: a line was found again by its date and text, and a fallback took a row of any
// date with the same text; each line now leads to its own row.
TEST_F(ResubmissionPage, EqualLinesLeadToTheirOwnRows) {
    testdata::addResubmission(folder_, {date(2026, 3, 1), "Anruf", "Grund"});
    const unsigned first =
        testdata::addResubmission(folder_, {date(2026, 3, 17), "Anruf", "Grund"});
    const unsigned second =
        testdata::addResubmission(folder_, {date(2026, 3, 17), "Anruf", "Grund"});
    TABWV& p = page();
    ASSERT_EQ(p.lists().count(), 2);
    EXPECT_EQ(p.currentRecord(), first);
    select(p, 2);
    EXPECT_EQ(p.currentRecord(), second);
    type(p, "SLEWVGRUND", "zweiter");
    tick(p);
    EXPECT_EQ(testdata::fieldOf(folder_, "Datwv.dbf", "WVGRUND", "zweiter", "ERLEDIGT"), "X");
    EXPECT_EQ(texts(p), std::vector<std::string>({"Anruf", "Anruf"}));
    EXPECT_EQ(rt::trim(p.lists().text(1, 3)), "Grund");
    EXPECT_EQ(rt::trim(p.lists().text(1, 4)), "");
}

TEST_F(ResubmissionPage, CustomerDateFollowsDoneUndoneAndDeletedEntries) {
    const std::string customer = "K 200001 Hans Muster";
    testdata::addResubmission(folder_, {date(2026, 5, 3), customer, "eins"});
    testdata::addResubmission(folder_, {date(2026, 5, 10), customer, "zwei"});
    // The same six digits as a broker entry count for nobody's customer date.
    testdata::addResubmission(folder_, {date(2026, 4, 1), "V 200001 Vermittler", "x"});
    TABWV& p = page();
    p.control<gui::RadioButton>("RDBWVALLEUNERLEDIGTE")->click();
    ASSERT_EQ(p.lists().count(), 3);
    select(p, 2);  // 03.05.
    EXPECT_EQ(customerField("200001", "WV"), "03.05.2026");

    tick(p);
    EXPECT_EQ(customerField("200001", "WV"), "10.05.2026");
    tick(p);  // undone
    EXPECT_EQ(customerField("200001", "WV"), "03.05.2026");
    EXPECT_EQ(testdata::fieldOf(folder_, "Datwv.dbf", "WVGRUND", "eins", "ERLEDIGT"), "");

    gui::test::ModalScript script;
    script
        .expectBox(gui::BoxAnswer::No,
                   "Die Wiedervorlage  vom 03.05.2026 K 200001 Hans Muster / eins löschen ?")
        .expectBox(gui::BoxAnswer::Yes, "löschen ?");
    p.PSHLOESCHEN();
    EXPECT_EQ(p.lists().count(), 3);
    p.PSHLOESCHEN();
    EXPECT_EQ(customerField("200001", "WV"), "10.05.2026");
    EXPECT_EQ(p.lists().count(), 2);
    EXPECT_EQ(p.currentRecord(), 0u);

    select(p, 2);
    tick(p);
    EXPECT_EQ(customerField("200001", "WV"), "");
}

// An entry ticked done, killed at each kind of write in a process of its own (the window made
// there), then the next start: the entry's mark and the customer's date are both as before or both
// as after, never one without the other.
TEST_F(ResubmissionPage, AKilledTickIsAfterTheNextStartWholeOrNotAtAll) {
    const std::string customer = "K 200001 Hans Muster";
    testdata::addResubmission(folder_, {date(2026, 5, 3), customer, "eins"});
    testdata::addResubmission(folder_, {date(2026, 5, 10), customer, "zwei"});
    {
        TABWV& p = page();
        p.control<gui::RadioButton>("RDBWVALLEUNERLEDIGTE")->click();
        select(p, 1);  // 03.05.
        ASSERT_EQ(customerField("200001", "WV"), "03.05.2026");
        close();
    }
    const auto state = [&] {
        return testdata::fieldOf(folder_, "Datwv.dbf", "WVGRUND", "eins", "ERLEDIGT") + "|" +
               customerField("200001", "WV");
    };
    const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
        folder_, {"datwv.dbf", "adressen.dbf", "vertrag.dbu"},
        [&] {
            TABWV& p = page();
            p.control<gui::RadioButton>("RDBWVALLEUNERLEDIGTE")->click();
            select(p, 1);
            tick(p);
            return testdata::fieldOf(folder_, "Datwv.dbf", "WVGRUND", "eins", "ERLEDIGT") == "X";
        },
        state);
    EXPECT_EQ(killedsave::problems(rounds), "");
    EXPECT_EQ(rounds.after, "X|10.05.2026");
}

// On a full disk (tests/support/fulldisk.h) a tick of a window's save of several tables
// (fw::WindowChange) is told as a full disk with what to do, and the entry and the customer's
// date stay as they were.
TEST_F(ResubmissionPage, OnAFullDiskATickNamesTheFullDiskAndChangesNothing) {
    const std::string customer = "K 200001 Hans Muster";
    testdata::addResubmission(folder_, {date(2026, 5, 3), customer, "eins"});
    testdata::addResubmission(folder_, {date(2026, 5, 10), customer, "zwei"});
    const auto state = [&] {
        return testdata::fieldOf(folder_, "Datwv.dbf", "WVGRUND", "eins", "ERLEDIGT") + "|" +
               customerField("200001", "WV");
    };
    // The page shows the entry once, as before the save: the customer's date follows it.
    const auto shown = [&] {
        TABWV& p = page();
        p.control<gui::RadioButton>("RDBWVALLEUNERLEDIGTE")->click();
        select(p, 1);
        close();
    };
    using fulldisk::Point;
    fulldisk::runRows(fulldisk::inFolder(
        folder_, {{"a resubmission ticked done", fulldisk::kEveryPoint, shown, state, [&] {
                       TABWV& p = page();
                       p.control<gui::RadioButton>("RDBWVALLEUNERLEDIGTE")->click();
                       select(p, 1);
                       gui::test::ModalScript script;
                       script.expectBox(gui::BoxAnswer::Ok);
                       tick(p);
                       close();
                       return script.shown().empty() ? std::string() : script.shown()[0].text;
                   }}}));
}

TEST_F(ResubmissionPage, BrokerDateAndReasonFollowTheWholeBrokerNumber) {
    testdata::addBroker(folder_, "4711000012", "Jan", "Vogt");
    testdata::addBroker(folder_, "4711000099", "Ute", "Vogt");
    caltest::BrokerWindowRecorder broker(shell_.get());
    testdata::addResubmission(folder_, {date(2026, 3, 17), "V 4711000099 Ute Vogt", "Provision"});
    testdata::addResubmission(folder_,
                              {date(2026, 3, 30), "V 4711000012 Jan Vogt", "Jahresgespräch"});
    TABWV& p = page();
    EXPECT_EQ(brokerField("4711000099", "WV"), "17.03.2026");
    EXPECT_EQ(brokerField("4711000099", "WVGRUND"), "Provision");
    EXPECT_EQ(brokerField("4711000012", "WV"), "");
    EXPECT_GT(broker.refreshed, 0);

    type(p, "SLEWVGRUND", "Provision neu");
    EXPECT_EQ(brokerField("4711000099", "WVGRUND"), "Provision neu");
    tick(p);
    EXPECT_EQ(brokerField("4711000099", "WV"), "");
    EXPECT_EQ(brokerField("4711000099", "WVGRUND"), "");

    // A new date moves the entry out of the day's list and the broker's date with it.
    tick(p);
    type(p, "SLETAG", "01.04.2026");
    EXPECT_EQ(brokerField("4711000099", "WV"), "01.04.2026");
    EXPECT_EQ(p.lists().count(), 0);
    EXPECT_EQ(p.control("SLEWV")->text(), "");
}

TEST_F(ResubmissionPage, InvalidDateIsIgnoredAndDoneClearsTheDocumentsDate) {
    testdata::addDocument(folder_, 7, date(2026, 3, 17));
    testdata::addResubmission(folder_, {date(2026, 3, 17), "Angebot.rtf", "prüfen", false, "K", 7});
    TABWV& p = page();
    EXPECT_EQ(rt::trim(p.lists().text(1, 1)), "K");
    type(p, "SLETAG", "30.02.2026");
    EXPECT_EQ(p.lists().count(), 1);
    EXPECT_EQ(testdata::fieldOf(folder_, "Datwv.dbf", "WV", "Angebot.rtf", "TAG"), "17.03.2026");
    tick(p);
    EXPECT_EQ(testdata::fieldOf(folder_, "DokVW.dbf", "DOKNR", "7", "WVDATUM"), "");
}

// Another workstation holds the document a resubmission names while the clerk ticks it done or
// deletes it: the resubmission, its document and the customer's date stay as they were, and the
// clerk is told that nothing was saved and which record was held. Once the other lets go, the
// same steps tried again go through whole.
TEST_F(ResubmissionPage, AStepWhoseDocumentIsHeldElsewhereSavesNothingAndSaysSo) {
    const std::string customer = "K 200001 Hans Muster";
    testdata::addDocument(folder_, 7, date(2026, 3, 17));
    testdata::addResubmission(folder_, {date(2026, 3, 17), customer, "prüfen", false, "K", 7});
    testdata::addResubmission(folder_, {date(2026, 5, 10), customer, "später"});
    TABWV& p = page();
    p.control<gui::RadioButton>("RDBWVALLEUNERLEDIGTE")->click();
    select(p, 1);
    const auto state = [&] {
        return testdata::fieldOf(folder_, "Datwv.dbf", "WVGRUND", "prüfen", "ERLEDIGT") + "|" +
               testdata::fieldOf(folder_, "Datwv.dbf", "WVGRUND", "prüfen", "TAG") + "|" +
               testdata::fieldOf(folder_, "DokVW.dbf", "DOKNR", "7", "WVDATUM") + "|" +
               customerField("200001", "WV");
    };
    const std::string before = state();
    ASSERT_EQ(before, "|17.03.2026|17.03.2026|17.03.2026");
    struct Step {
        const char* what;
        bool asked;         // the deletion asks first
        const char* after;  // the state once the step went through
    };
    const Step steps[] = {
        {"ticked done", false, "X|17.03.2026||10.05.2026"},
        {"deleted", true, "|||10.05.2026"},
    };
    const auto take = [&](const Step& step) {
        if (step.asked)
            p.PSHLOESCHEN();
        else
            tick(p);
    };
    const testsupport::DefaultAnswers answers;
    {
        testsupport::RecordHeldElsewhere other(file("DokVW.dbf"), 1);
        ASSERT_TRUE(other.held());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const std::string told = testsupport::refusedStepTold(
                step.asked ? "löschen ?" : nullptr, "Die Wiedervorlage wurde nicht gespeichert.",
                [&] { take(step); });
            EXPECT_NE(told.find("Satz 1 der Tabelle „DokVW.dbf“"), std::string::npos) << told;
            EXPECT_EQ(state(), before) << "a part of the step stayed";
            select(p, 1);
        }
    }
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.what) + ", tried again");
        gui::test::ModalScript script;
        if (step.asked) script.expectBox(gui::BoxAnswer::Yes, "löschen ?");
        take(step);
        EXPECT_EQ(script.pending(), 0u);
        EXPECT_EQ(state(), step.after);
        if (!step.asked) tick(p);  // undone, so that the deletion finds the entry open
    }
}

TEST_F(ResubmissionPage, NewEntryAndDeleteWithoutSelection) {
    TABWV& p = page();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Bitte zuerst eine Wiedervorlage anklicken!");
    p.PSHLOESCHEN();
    p.control<gui::PushButton>("PSHNEU")->click();
    ASSERT_EQ(p.lists().count(), 1);
    EXPECT_NE(p.currentRecord(), 0u);
    type(p, "SLEWV", "Rückruf Müller");
    EXPECT_EQ(testdata::fieldOf(folder_, "Datwv.dbf", "WV", "Rückruf Müller", "TAG"), "17.03.2026");
}

// The right button pressed and let go over the list, where Qt delivers it: on the list's
// viewport. `line` 0 is below the last line.
void tabwvRightClick(calendar::LSTRIGHTWV& list, int line = 0) {
    auto* lines = static_cast<QListWidget*>(list.widget());
    QWidget* viewport = lines->viewport();
    const QPoint at = line > 0 ? lines->visualItemRect(lines->item(line - 1)).center()
                               : QPoint(5, viewport->height() - 5);
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

TEST_F(ResubmissionPage, RightClickEntersTheAddressLastShown) {
    TABWV& p = page();
    auto* column = p.control<calendar::LSTRIGHTWV>("LSTWV");
    ASSERT_NE(column, nullptr);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Der Adressspeicher ist leer !");
        tabwvRightClick(*column);
        EXPECT_EQ(p.lists().count(), 0);
    }
    GETSETGLOBAL("TERMINADRESSE", rt::Value("K 200002 Eva Berg"));
    tabwvRightClick(*column);
    ASSERT_EQ(p.lists().count(), 1);
    EXPECT_EQ(rt::trim(p.control("SLEWV")->text()), "K 200002 Eva Berg");
    EXPECT_EQ(customerField("200002", "WV"), "17.03.2026");
    // A later entry leaves the earlier date alone.
    window_->TABCONTROL().SELECTTAB("DTATERMIN1");
    window_->SKIPNEXT();
    page();
    tabwvRightClick(*column);
    EXPECT_EQ(customerField("200002", "WV"), "17.03.2026");
    EXPECT_EQ(p.lists().count(), 1);
    EXPECT_EQ(p.lists().text(1, 0), "18.03.2026");
}

// The customer's record held by a window that shows it (here a server that holds its lock): the
// right click and the choice of the line raise no error; the date reaches the record with the
// next entry once the hold is gone.
TEST_F(ResubmissionPage, ACustomerHeldElsewhereTakesTheDateLaterWithoutAnError) {
    TABWV& p = page();
    auto* column = p.control<calendar::LSTRIGHTWV>("LSTWV");
    auto holder = std::make_unique<dbf::DbServer>();
    ASSERT_TRUE(holder->open(folder_ + "/Adressen.dbf"));
    for (holder->goTop(); !holder->eof() && rt::trim(holder->fieldText("ADRESSNR")) != "200002";)
        holder->skip();
    ASSERT_FALSE(holder->eof());
    ASSERT_TRUE(holder->rlock());
    GETSETGLOBAL("TERMINADRESSE", rt::Value("K 200002 Eva Berg"));
    {
        gui::test::ModalScript quiet;
        tabwvRightClick(*column);
        ASSERT_EQ(p.lists().count(), 1);
        select(p, 1);
    }
    EXPECT_EQ(customerField("200002", "WV"), "");
    holder.reset();
    tabwvRightClick(*column);
    EXPECT_EQ(customerField("200002", "WV"), "17.03.2026");
}

// A right click over a line of the list enters the address as a new line and shows that line,
// not the one the mouse was over.
TEST_F(ResubmissionPage, RightClickOverALineShowsTheNewEntry) {
    testdata::addResubmission(folder_, {date(2026, 3, 17), "Rückruf Vorhanden", "a"});
    TABWV& p = page();
    auto* column = p.control<calendar::LSTRIGHTWV>("LSTWV");
    ASSERT_EQ(p.lists().count(), 1);
    select(p, 1);
    EXPECT_EQ(rt::trim(p.control("SLEWV")->text()), "Rückruf Vorhanden");
    GETSETGLOBAL("TERMINADRESSE", rt::Value("K 200002 Eva Berg"));
    tabwvRightClick(*column, 1);
    ASSERT_EQ(p.lists().count(), 2);
    EXPECT_EQ(rt::trim(p.control("SLEWV")->text()), "K 200002 Eva Berg");
    EXPECT_EQ(texts(p), std::vector<std::string>({"Rückruf Vorhanden", "K 200002 Eva Berg"}));
}

}  // namespace
