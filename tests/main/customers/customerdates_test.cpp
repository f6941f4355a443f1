// The birth date on the customer window's address page typed from the keyboard: with or without
// dots it is what the table stores after OK; a date that does not exist is refused on leaving
// and on OK, and the stored date stays. The mandate's end before its beginning is questioned.

#include <QApplication>

#include <string>

#include "main/customers/dtaadress.h"
#include "main/customers/subadresse2.h"
#include "main/customers/tabadress1.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/singlelineedit.h"
#include "tests/framework/fwtest.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using custtest::CustomerTest;

using CustomerDatesTest = CustomerTest;

TEST_F(CustomerDatesTest, TypedBirthDatesReachTheTableWithOrWithoutDots) {
    build(6);
    struct Case {
        const char* keys;
        rt::Date stored;
    } cases[] = {
        {"15031968", rt::makeDate(1968, 3, 15)},
        {"15.03.1968", rt::makeDate(1968, 3, 15)},
        {"1.3.68", rt::makeDate(1968, 3, 1)},
        {"24.12.1950", rt::makeDate(1950, 12, 24)},
    };
    for (const Case& c : cases) {
        openWindow();
        // Ctrl+A, then typed over what the field showed.
        testsupport::typeInto(page(), "GEBDAT", std::string("^A") + c.keys + "^T");
        EXPECT_EQ(page().control("GEBDAT")->text(), rt::dtoc(c.stored)) << c.keys;
        page().PSHOK();
        window_ = nullptr;  // OK closed it
        EXPECT_EQ(value("200001", "GEBDAT").asDate(), c.stored) << c.keys;
    }
}

TEST_F(CustomerDatesTest, ADateThatDoesNotExistIsRefusedAndTheStoredOneStays) {
    build(6);
    const rt::Date before = value("200001", "GEBDAT").asDate();
    openWindow();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Das Datum \"31.02.2025\" gibt es nicht.")
        .expectBox(gui::BoxAnswer::Ok, "Das Datum \"31.02.2025\" gibt es nicht.");
    testsupport::typeInto(page(), "GEBDAT", "^H31.02.2025^T");
    QWidget* edit = page().control("GEBDAT")->widget();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(edit->hasFocus()) << "the field keeps the focus";
    EXPECT_TRUE(testsupport::screenshot(*window_, "customer_wrong_birth_date"));
    // OK says it again and leaves the window open on the field.
    page().PSHOK();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_TRUE(window_->frameWidget()->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    // Corrected with Backspace and the right day, it is stored.
    testsupport::typeKeys(edit, "^E^B^B^B^B^B^B^B^B^B^B28022025");
    page().PSHOK();
    window_ = nullptr;
    EXPECT_EQ(value("200001", "GEBDAT").asDate(), rt::makeDate(2025, 2, 28));
    EXPECT_NE(before, rt::makeDate(2025, 2, 28));
}

// A birth date after today is hinted at once when the clerk leaves the field, who stays in it
// with the date typed; the hint's own focus change asks nothing again.
TEST_F(CustomerDatesTest, AnImplausibleBirthDateIsHintedAtOnceForOneTypedDate) {
    build(6);
    openWindow();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Bitte überprüfen Sie das eingegebene Geburtsdatum!");
    testsupport::typeInto(page(), "GEBDAT", "^A01.01.2099^T");
    QWidget* edit = page().control("GEBDAT")->widget();
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(edit->hasFocus()) << "the field keeps the focus";
    EXPECT_EQ(page().control("GEBDAT")->text(), "01.01.2099");
    // Corrected, the clerk leaves the field without another word.
    testsupport::typeInto(page(), "GEBDAT", "^A01.01.1999^T");
    EXPECT_EQ(script.shown().size(), 1u);

    // As a clerk does it: a click into the field, the date, a click on OK.
    script.expectBox(gui::BoxAnswer::Ok, "Bitte überprüfen Sie das eingegebene Geburtsdatum!");
    fwtest::activate(*window_);
    QApplication::setActiveWindow(window_->frameWidget()->window());
    fwtest::clickInto(edit, QPoint(8, edit->height() / 2));
    fwtest::settle();
    testsupport::typeKeys(edit, "^A01.01.2099");
    QWidget* ok = page().control("PSHOK")->widget();
    fwtest::clickInto(ok, QPoint(4, ok->height() / 2));
    fwtest::settle();
    EXPECT_EQ(script.shown().size(), 2u);
}

TEST_F(CustomerDatesTest, AMandateEndingBeforeItBeginsIsQuestionedOnOK) {
    build(6);
    openWindow();
    gui::Window& panel = *page().subAdresse2();
    const char* before = "Das Ende des Maklerauftrags liegt vor seinem Beginn.";
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, before).expectBox(gui::BoxAnswer::Yes, before);
    testsupport::typeInto(panel, "MABEGINN", "^A01.07.2025^T");
    testsupport::typeInto(panel, "MAENDE", "^A30.06.2025^T");
    page().PSHOK();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(window_->frameWidget()->isVisible());
    EXPECT_TRUE(panel.control("MAENDE")->widget()->hasFocus());
    page().PSHOK();
    window_ = nullptr;
    EXPECT_EQ(value("200001", "MABEGINN").asDate(), rt::makeDate(2025, 7, 1));
    EXPECT_EQ(value("200001", "MAENDE").asDate(), rt::makeDate(2025, 6, 30));
}

}  // namespace
