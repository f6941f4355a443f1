// The date picker, opened by a double-click on a date field and answered through the modal
// script: a double-click on a day ends it with that day; any other end leaves the field.

#include "framework/dlgcalendar.h"
#include "framework/pedatesle.h"
#include "platform/gui/form.h"
#include "platform/gui/modalscript.h"
#include "tests/framework/fwtest.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fwtest::d;

using fwtest::cell;

// Puts a date field with 15.03.2024 into a window and sets today to 20.06.2024, so that a date in
// the picker shows which of the two it came from. A double-click on the field opens the picker
// modally; the script's handler then acts inside it, and the field is checked once the
// double-click returns. Only a day chosen in the picker may reach the field. The last test builds
// pickers directly to check their size and place. The window holds the field; the fixture keeps
// just a pointer to it.
class DLGCALENDARTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setOrigin({100, 50});
        window.setClientSize({300, 200});
        field = &window.add<fw::PEDATESLE>(100, "DATUM");
        field->setGeometry({20, 30, 80, 20});
        field->setText("15.03.2024");
        fwtest::activate(window);
    }
    // The field's bottom-left corner on the screen.
    gui::Point fieldCorner(bool left = true) const {
        // Taken from the live widget, so the expected corner follows wherever the window really
        // stands. With left false it is the bottom-right corner.
        const QWidget* w = field->widget();
        const QPoint p = w->mapToGlobal(QPoint(left ? 0 : w->width(), w->height()));
        return {p.x(), p.y()};
    }

    fwtest::Today today{d(20, 6, 2024)};
    fwtest::FieldWindow window;
    fw::PEDATESLE* field = nullptr;
};

TEST_F(DLGCALENDARTest, ADoubleClickOnADayWritesItIntoTheField) {
    gui::test::ModalScript script;
    // Set inside the handler, because its checks would be passed over silently if no picker
    // opened.
    bool ran = false;
    script.expectDialog("DLGCALENDAR", [&](gui::DialogWindow& dialog) {
        ran = true;
        auto& picker = static_cast<fw::DLGCALENDAR&>(dialog);
        EXPECT_EQ(picker.caption(), "QUENDOR Kalender");
        // The picker opens on today, not on the 15.03.2024 standing in the field.
        EXPECT_EQ(picker.calendar().CURRENTDATE(), d(20, 6, 2024));
        EXPECT_EQ(picker.origin(), fieldCorner()) << "the picker's top edge on the field's bottom";
        // June 2024 begins on a Saturday: Wednesday the 5th lies in column 3 of row 2.
        fw::CALENDARCONTROL& calendar = picker.calendar();
        fwtest::doubleClick(calendar.widget(), cell(calendar, 3, 2));
        EXPECT_EQ(picker.DSELECTED(), d(5, 6, 2024));
    });
    // Does not return before the picker has ended, so the handler above has run by the next line.
    fwtest::doubleClick(field->widget(), QPoint(10, 10));
    EXPECT_TRUE(ran);
    EXPECT_EQ(field->text(), "05.06.2024");
    EXPECT_TRUE(field->valueChanged());
}

TEST_F(DLGCALENDARTest, AnyOtherEndLeavesTheField) {
    gui::test::ModalScript script;
    script
        .expectDialog("DLGCALENDAR",
                      [](gui::DialogWindow& dialog) {
                          auto& picker = static_cast<fw::DLGCALENDAR&>(dialog);
                          // Moving through the calendar by key chooses nothing: DSELECTED is still
                          // empty after the picker closes.
                          fwtest::key(picker.calendar().widget(), Qt::Key_Right);
                          EXPECT_TRUE(picker.close()) << "the close box";
                          EXPECT_TRUE(picker.DSELECTED().isEmpty());
                      })
        .expectDialog("DLGCALENDAR", [](gui::DialogWindow& dialog) { dialog.endDialog(0); });
    // The first double-click meets the close box answer, the second the endDialog(0) answer.
    fwtest::doubleClick(field->widget(), QPoint(10, 10));
    EXPECT_EQ(field->text(), "15.03.2024");
    fwtest::doubleClick(field->widget(), QPoint(10, 10));
    EXPECT_EQ(field->text(), "15.03.2024");
    // Also shows that the setText in SetUp does not count as a change, so the flag in the test
    // above comes from the picker.
    EXPECT_FALSE(field->valueChanged());
}

TEST_F(DLGCALENDARTest, AReadOnlyFieldOpensNoPicker) {
    gui::test::ModalScript script;  // expects nothing: a picker would fail the test
    field->setReadOnly(true);
    fwtest::doubleClick(field->widget(), QPoint(10, 10));
    EXPECT_EQ(field->text(), "15.03.2024");
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(DLGCALENDARTest, FormAndPlacement) {
    const gui::FormSpec& form = fw::DLGCALENDAR::form();
    EXPECT_EQ(form.width, 135);
    EXPECT_EQ(form.height, 88);
    ASSERT_EQ(form.controls.size(), 1u);
    EXPECT_EQ(form.controls[0].id, 100);
    EXPECT_EQ(form.controls[0].kind, gui::ControlKind::CustomControl);

    // Built directly and never run, so no script is needed; size and place are already settled by
    // the constructor.
    fw::DLGCALENDAR left(window, *field);
    const gui::DialogUnits units = gui::DialogUnits::of(form.font.font());
    // The form is measured in dialog units, which depend on the font. The expected pixels are
    // therefore worked out from the form's own font: 133 by 86 units inside the 135 by 88 form.
    EXPECT_EQ(left.calendar().widget()->size(), QSize(units.x(133), units.y(86)));
    EXPECT_EQ(left.calendar().NRIGHT(), units.x(133));
    EXPECT_EQ(left.origin(), fieldCorner(true));

    // Set before the second picker is built, since the place is read right after construction.
    field->PICKERLEFT(false);
    fw::DLGCALENDAR right(window, *field);
    EXPECT_EQ(right.origin(), fieldCorner(false)) << "at the field's right edge";
}

}  // namespace
