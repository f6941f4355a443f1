// The date picker dialog a date field opens on a double-click, placed below the field.
#include "framework/dlgcalendar.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "framework/pedatesle.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/customcontrol.h"

namespace fw {

namespace {

// Builds a modal dialog around a single calendar control and places it at the date field that
// opened it. The form supplies only an empty place, which the constructor fills with the calendar
// before it sets caption, icon and focus. Positioning comes last and depends on the field's widget
// and, for a PEDATESLE, on its chosen side.
constexpr gui::ControlRow kDlgcalendarRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::CustomControl,
     .name = "CALENDAR",
     .x = 0,
     .y = 0,
     .width = 133,
     .height = 86},
};

constexpr gui::FormSpec kDlgcalendarForm{.name = "dlgCalendar",
                                         .caption = "QUENDOR Kalender",
                                         .width = 135,
                                         .height = 88,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgcalendarRows};

}  // namespace

// Adds no commands of its own; lookups go on to the table of the dialog base class.
const gui::CommandTable& DLGCALENDAR::classCommands() {
    static const gui::CommandTable table("DLGCALENDAR", &gui::DialogWindow::classCommands(), {});
    return table;
}

const gui::FormSpec& DLGCALENDAR::form() {
    return kDlgcalendarForm;
}

DLGCALENDAR::DLGCALENDAR(gui::Window& owner, gui::Control& field)
    : gui::DialogWindow(&owner, true) {
    gui::buildForm(*this, kDlgcalendarForm);
    // The form must be built first, because the calendar takes the place with id 100 that it
    // creates.
    calendar_ = std::make_unique<CALENDARCONTROL>(*this, 100);
    calendar_->control().hyperLabel().name = "CALENDAR";
    setCaption("QUENDOR Kalender");
    const QPixmap icon = gui::bitmap("AATARVIK");
    if (!icon.isNull()) frameWidget()->setWindowIcon(QIcon(icon));
    setResizable(false);
    if (QWidget* w = calendar_->widget()) w->setFocus(Qt::OtherFocusReason);
    POSTINIT(owner, field);
}

DLGCALENDAR::~DLGCALENDAR() = default;

void DLGCALENDAR::POSTINIT(gui::Window&, gui::Control& field) {
    const QWidget* w = field.widget();
    if (w == nullptr) return;
    const auto* dateField = dynamic_cast<const PEDATESLE*>(&field);
    // A field of any other class counts as left-aligned.
    const bool left = dateField == nullptr || dateField->PICKERLEFT();
    // The field's bottom-left (or bottom-right) corner on the screen is the dialog's top-left.
    const QPoint corner = w->mapToGlobal(QPoint(left ? 0 : w->width(), w->height()));
    setOrigin({corner.x(), corner.y()});
}

}  // namespace fw
