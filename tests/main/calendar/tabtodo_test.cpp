// The to-do page through the real calendar window: filters, a new to-do for the day, priority
// and done written at once, a changed date, deleting, and the right-click entry into the text.

#include <gtest/gtest.h>

#include "framework/tabstandard.h"
#include "main/calendar/calendarrules.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/dtatermin1.h"
#include "main/calendar/rightclick.h"
#include "main/calendar/tabtodo.h"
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

namespace {

using caltest::CalendarTest;

// Drives the to-do page inside the real calendar window, acting through its controls and checking
// the list, the edit fields and, for a day-planner slot, the table on disk. Records added before
// the first page() call are there when the window opens; page() opens it once and brings the to-do
// tab to the front on each call. The helpers count list lines from 1.
class ToDoPage : public CalendarTest {
protected:
    TABTODO& page() {
        if (window_ == nullptr) open();
        window_->TABCONTROL().SELECTTAB("TABTODO");
        return *window_->todoPage();
    }
    // Reads column 1 of each line in list order, so a comparison checks the sorting as well as the
    // filter; trimming removes the padding of the stored text.
    std::vector<std::string> texts(TABTODO& p) {
        std::vector<std::string> out;
        for (int line = 1; line <= p.lists().count(); ++line)
            out.push_back(rt::trim(p.lists().text(line, 1)));
        return out;
    }
    void select(TABTODO& p, int line) { p.control<gui::ListBox>("LSTTODO")->chooseItem(line - 1); }
    // Reports focus gained, then focus lost around the new text, because a bare setText does not
    // go through the page's handling of leaving a field.
    void type(TABTODO& p, const char* field, const std::string& text) {
        auto* edit = p.control<gui::SingleLineEdit>(field);
        p.EDITFOCUSCHANGE({edit, true});
        edit->setText(text);
        p.EDITFOCUSCHANGE({edit, false});
    }
};

// The page stands on 17.03.2026. The four entries cover open and done on either side of that day
// and none on it, so each filter gives a different list.
TEST_F(ToDoPage, FiltersNewPriorityDoneAndDelete) {
    testdata::addToDo(folder_, {date(2026, 3, 10), "alt offen", "1"});
    testdata::addToDo(folder_, {date(2026, 3, 12), "alt erledigt", "2", true});
    testdata::addToDo(folder_, {date(2026, 3, 20), "später erledigt", "", true});
    testdata::addToDo(folder_, {date(2026, 3, 21), "später offen", "3"});
    TABTODO& p = page();
    EXPECT_TRUE(texts(p).empty());
    EXPECT_EQ(p.control("RDBTODOVOMDATUM")->text(), "Todo's vom 17.03.2026");
    p.control<gui::RadioButton>("RDBTODOUNERLEDIGTEBIS")->click();
    EXPECT_EQ(texts(p), std::vector<std::string>({"alt offen"}));
    EXPECT_TRUE(p.control("PSHNEU")->isEnabled());
    // Without the date limit the open entry of 21.03. joins that of 10.03.; no new to-do can be
    // made under this filter.
    p.control<gui::RadioButton>("RDBTODOALLEUNERLEDIGTE")->click();
    EXPECT_EQ(texts(p), std::vector<std::string>({"alt offen", "später offen"}));
    EXPECT_FALSE(p.control("PSHNEU")->isEnabled());
    p.control<gui::RadioButton>("RDBTODOERLEDIGTE")->click();
    EXPECT_EQ(texts(p), std::vector<std::string>({"alt erledigt", "später erledigt"}));

    p.control<gui::RadioButton>("RDBTODOVOMDATUM")->click();
    p.control<gui::PushButton>("PSHNEU")->click();
    ASSERT_EQ(p.lists().count(), 1);
    {
        // A text beyond the field's 50 characters (put in as no typing can) is refused in
        // words naming the box, never stored cut; the clerk keeps it to correct.
        gui::test::ModalScript refused;
        refused.expectBox(gui::BoxAnswer::Ok,
                          "Der Text im Feld „aktuelles To do“ ist zu lang: er hat 60 Zeichen.");
        type(p, "SLETODO", std::string(60, 'x'));
    }
    EXPECT_EQ(rt::trim(p.lists().text(1, 1)), "");
    EXPECT_EQ(p.control("SLETODO")->text(), std::string(60, 'x'));
    // Exactly 50 characters is the longest text accepted, and it reaches the list as soon as the
    // field is left.
    type(p, "SLETODO", std::string(50, 'x'));
    EXPECT_EQ(rt::trim(p.lists().text(1, 1)), std::string(50, 'x'));
    p.control<gui::RadioButton>("RDB2")->click();
    EXPECT_EQ(p.lists().text(1, 2), "2");
    p.control<gui::CheckBox>("CHKERLEDIGT")->click();
    EXPECT_EQ(p.lists().text(1, 3), "X");  // stays listed until the next refresh
    p.LISTBOXREFRESH();
    // The day's filter leaves out done entries, so the only line disappears on refresh.
    EXPECT_EQ(p.lists().count(), 0);

    p.control<gui::RadioButton>("RDBTODOALLEUNERLEDIGTE")->click();
    select(p, 2);
    // A date that does not exist leaves the entry where it was.
    type(p, "SLETAG", "30.02.2026");
    EXPECT_EQ(texts(p), std::vector<std::string>({"alt offen", "später offen"}));
    type(p, "SLETAG", "01.03.2026");
    EXPECT_EQ(texts(p), std::vector<std::string>({"später offen", "alt offen"}));
    EXPECT_EQ(p.lists().selected(), 1);
    EXPECT_EQ(p.control("SLETODO")->text(), "");

    select(p, 2);
    gui::test::ModalScript script;
    // The answer has to be queued before the double click, which asks at once.
    script.expectBox(gui::BoxAnswer::Yes, "To do Eintrag  vom 10.03.2026 alt offen      löschen ?");
    p.control<gui::ListBox>("LSTTODO")->doubleClickItem(1);
    EXPECT_EQ(texts(p), std::vector<std::string>({"später offen"}));
}

TEST_F(ToDoPage, RightClickPastesTheAddressIntoTodayButNotIntoThePast) {
    TABTODO& p = page();
    p.control<gui::PushButton>("PSHNEU")->click();
    // The lookup is by control type, so the check that follows also proves the field is the
    // right-click kind.
    auto* text = p.control<calendar::SLERIGHTTERMIN>("SLETODO");
    ASSERT_NE(text, nullptr);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Der Adressspeicher ist leer !");
    text->ENTERADDRESS();
    GETSETGLOBAL("TERMINADRESSE", rt::Value("G 0815 Nordsee"));
    text->setText("Anruf ");
    // Position 6 is the end of "Anruf ", so the address lands after the typed text.
    text->setCaretPosition(6);
    text->ENTERADDRESS();
    EXPECT_EQ(text->text(), "Anruf G 0815 Nordsee");

    window_->TABCONTROL().SELECTTAB("DTATERMIN1");
    // One step back shows 16.03.; the address is still stored, so the refusal comes from the date
    // alone.
    window_->SKIPPREVIOUS();
    script.expectBox(gui::BoxAnswer::Ok, "Der gewählte Tag ist bereits vorüber !");
    auto* slot = window_->dayPlanner()->control<calendar::SLERIGHTTERMIN>("TERMIN10");
    slot->ENTERADDRESS();
    EXPECT_EQ(slot->text(), "");
}

// Nothing leaves the field or saves after the click, and the row is read through a separate
// server, so the text found there was written by the right click itself.
TEST_F(ToDoPage, RightClickOnASlotWritesTheDay) {
    DTATERMIN& w = open();
    GETSETGLOBAL("TERMINADRESSE", rt::Value("K 200001 Hans Muster"));
    auto* slot = w.dayPlanner()->control<calendar::SLERIGHTTERMIN>("TERMIN10");
    gui::MouseEvent right;
    right.button = gui::MouseButton::Right;
    slot->MOUSEBUTTONDOWN(right);
    EXPECT_EQ(slot->text(), "K 200001 Hans Muster");
    dbf::DbServer days;
    ASSERT_TRUE(calendar::openDeclared(days, folder_, "Datermin.dbf"));
    ASSERT_TRUE(days.seek(rt::Value(date(2026, 3, 17))));
    EXPECT_EQ(rt::trim(days.fieldGet("TERMIN10").asString()), "K 200001 Hans Muster");
}

}  // namespace
