// Resubmission texts typed and pasted into the calendar's edit row as a clerk does it, and what
// reaches Datwv.dbf: a new entry takes the text typed into it, a click into a filled text and
// typing adds to the text (the edit holds no padding blanks), a paste stops at the field's width
// and says so once, and pasted tabs and typographic characters arrive as plain characters.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/tabstandard.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/tabwv.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/calendar/calendartest.h"
#include "tests/support/typing.h"

namespace {

using caltest::CalendarTest;

class ResubmissionTextsTest : public CalendarTest {
protected:
    TABWV& page() {
        if (window_ == nullptr) open();
        window_->TABCONTROL().SELECTTAB("TABWV");
        return *window_->resubmissionPage();
    }
    // "WV / WVGRUND" of every row of Datwv.dbf, as another workstation reads them.
    std::vector<std::string> rows() const {
        dbf::DbServer table;
        std::vector<std::string> out;
        if (!table.open(file("Datwv.dbf"))) return {"cannot open"};
        for (table.goTop(); !table.eof(); table.skip(1))
            out.push_back(table.fieldText("WV") + "/" + table.fieldText("WVGRUND"));
        return out;
    }
    static std::string padded(const std::string& text, std::size_t width) {
        std::string out = text;
        std::size_t shown = 0;
        for (const char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        out.append(width - shown, ' ');
        return out;
    }
    // A click into the edit near its right end, as the mouse gives it.
    static void clickNearEnd(gui::Control& edit) {
        auto* line = static_cast<QLineEdit*>(edit.widget());
        const QPointF at(line->width() - 3, line->height() / 2);
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(t, at, line->mapToGlobal(at), Qt::LeftButton,
                              t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(line, &click);
        }
    }
};

TEST_F(ResubmissionTextsTest, ANewEntryTakesItsTypedText) {
    TABWV& p = page();
    p.control<gui::PushButton>("PSHNEU")->click();
    ASSERT_EQ(p.lists().count(), 1);
    testsupport::typeInto(p, "SLEWV", "Rückruf Müller^T");
    testsupport::typeInto(p, "SLEWVGRUND", "Angebot^T");
    EXPECT_EQ(rows(),
              std::vector<std::string>{padded("Rückruf Müller", 40) + "/" + padded("Angebot", 30)});
}

TEST_F(ResubmissionTextsTest, TypingIntoAFilledTextAddsToIt) {
    testdata::addResubmission(folder_, {date(2026, 3, 17), "Angebot", "prüfen"});
    TABWV& p = page();
    ASSERT_EQ(p.control("SLEWV")->text(), "Angebot") << "no padding blanks in the edit";
    gui::Control& edit = *p.control("SLEWV");
    QApplication::setActiveWindow(window_->frameWidget()->window());
    edit.setFocus();
    clickNearEnd(edit);
    testsupport::typeKeys(edit.widget(), " Meier^T");
    EXPECT_EQ(rows(),
              std::vector<std::string>{padded("Angebot Meier", 40) + "/" + padded("prüfen", 30)});
}

TEST_F(ResubmissionTextsTest, PastesStopAtTheFieldsWidthAndArriveAsPlainText) {
    testdata::addResubmission(folder_, {date(2026, 3, 17), "alt", "alt"});
    TABWV& p = page();
    const std::string long60 = "Rueckruf wegen der Hausratversicherung und der Glasversicherung";
    struct Case {
        const char* field;
        std::string clipboard;
        std::string wv;      // the row's WV afterwards, trimmed
        std::string reason;  // and its WVGRUND
        const char* notice;
    };
    const Case cases[] = {
        {"SLEWV", long60, long60.substr(0, 40), "alt", "die ersten 40 Zeichen"},
        {"SLEWVGRUND", "„prüfen“ – bis…", long60.substr(0, 40), "\"prüfen\" - bis...", nullptr},
        {"SLEWV", "Müller\tHans\r\n", "Müller Hans", "\"prüfen\" - bis...", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QApplication::clipboard()->setText(QString::fromStdString(c.clipboard));
        gui::test::ModalScript script;
        if (c.notice != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.notice);
        testsupport::typeInto(p, c.field, "^A^V^T");
        EXPECT_EQ(script.shown().size(), c.notice != nullptr ? 1u : 0u);
        EXPECT_EQ(rows(), std::vector<std::string>{padded(c.wv, 40) + "/" + padded(c.reason, 30)});
    }
}

}  // namespace
