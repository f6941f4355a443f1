// The first day of a new installation, as a clerk meets it, through the program's real windows
// with every class registered as the program registers them and nothing written behind them:
// the first start on an empty folder, the settings window accepted as it opens, a customer
// recorded, an appointment for today in the calendar, the memo data rebuilt with "Memo-Daten
// neu erstellen" (the appointment counted), and a letter to the customer from one of the
// program's own text templates.

#include <gtest/gtest.h>

#include <QTextDocument>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/calendar/dtatermin.h"
#include "main/calendar/dtatermin1.h"
#include "main/customers/dtaadress.h"
#include "main/documents/rtfeditor.h"
#include "main/memo/dtamemo.h"
#include "main/memo/tabmemo.h"
#include "main/shell/app.h"
#include "main/shell/tabeinstell.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;

class FirstDay : public roadtest::RoadTest {};

TEST_F(FirstDay, ANewInstallationRecordsRemindsAndWritesOnItsFirstDay) {
    gui::test::ModalScript script;

    // First start on the empty folder: the tables, the start window and the settings window,
    // which the clerk accepts as it stands.
    app_ = std::make_unique<APP>(folder().string());
    app_->startUp();
    WINSHELL& main = app_->openMainWindow();
    ASSERT_TRUE(main.lastReorganisationCompleted());
    TABEINSTELL* settings = child<TABEINSTELL>("TABEINSTELL");
    ASSERT_NE(settings, nullptr);
    click(*settings, "PSHOK");
    processEvents();
    EXPECT_EQ(main.FINDCHILDCLASS("TABEINSTELL"), nullptr) << "the settings were accepted";
    EXPECT_TRUE(testsupport::screenshot(main, "firstday_start"));

    // A customer: a new record in the customer window, named and saved.
    DTAADRESS* customers = recordCustomer(main);
    ASSERT_NE(customers, nullptr);

    // An appointment today, typed into the calendar's day planner, which is closed.
    main.DATEITERMIN();
    auto* calendarWindow = child<DTATERMIN>("DTATERMIN");
    ASSERT_NE(calendarWindow, nullptr) << "the calendar opens at once";
    DTATERMIN1& plan = *calendarWindow->dayPlanner();
    auto* slot = plan.control<gui::SingleLineEdit>("TERMIN10");
    slot->setFocus();
    slot->setText("Beratung Mustermann");
    slot->setValueChanged(true);
    click(plan, "PSHOK");  // "&Schließen"
    processEvents();
    EXPECT_EQ(main.FINDCHILDCLASS("DTATERMIN"), nullptr);

    // The memo: the first opening builds the data of today; the second offers the stored data
    // or "Memo-Daten neu erstellen", which the clerk takes.
    main.DATEIMEMO();
    processEvents();
    auto* memoWindow = child<DTAMEMO>("DTAMEMO");
    ASSERT_NE(memoWindow, nullptr);
    memoWindow->FENSTERSCHLIESSEN();
    processEvents();
    script.expectDialog("DLGMEMODATENABFRAGE", [](gui::DialogWindow& d) {
        d.control<gui::RadioButton>("RDBDATENAKTUELL")->click();
        d.control<gui::PushButton>("PSHOK")->click();
    });
    main.DATEIMEMO();
    processEvents();
    memoWindow = child<DTAMEMO>("DTAMEMO");
    ASSERT_NE(memoWindow, nullptr);
    TABMEMO& overview = *memoWindow->overview();
    EXPECT_EQ(overview.control("TXTTERMINEHEUTE")->text(), "1");
    EXPECT_EQ(overview.control("TXTDATUMBIS")->text(), "31.03.2026");
    testsupport::screenshot(*memoWindow, "firstday_memo");
    memoWindow->FENSTERSCHLIESSEN();
    processEvents();

    // A letter to the customer from the program's own template.
    documents::RTFEDITOR* editor =
        letterFromTemplate(main, *customers, script, "Terminbestätigung");
    ASSERT_NE(editor, nullptr);
    const std::string text = editor->ORICHEDIT()->document()->toPlainText().toStdString();
    EXPECT_NE(text.find("Mustermann"), std::string::npos) << text;
    EXPECT_NE(text.find("Gern bestätige ich Ihnen unseren Termin"), std::string::npos) << text;
    editor->destroy();
    processEvents();
}

}  // namespace
