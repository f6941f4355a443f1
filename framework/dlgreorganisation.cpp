// The dialog that lets the user choose between re-indexing and rebuilding the tables.
#include "framework/dlgreorganisation.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "framework/dialogframe.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/radiobuttongroup.h"

namespace schema {

namespace {

using detail::kBold;
using gui::ControlKind;

// Offers two radio buttons and turns the selection into a mode string and a result code. Before
// the form is built, the base class makes sure a picture exists under the name the form uses,
// drawing one if necessary, and then joins the buttons into a group. The derived class preselects
// re-indexing; OK stores the mode and then ends the dialog, while cancelling ends it with the mode
// untouched.
constexpr gui::ControlRow kDlgreorganisationRows[] = {
    detail::okButtonRow(100, 163, 72),
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT2",
     .text = "Reorganisation der Daten und Tabellen",
     .x = 32,
     .y = 4,
     .width = 140,
     .height = 12},
    detail::cancelButtonRow(102, 104, 72),
    {.id = 103,
     .kind = ControlKind::RadioButtonGroup,
     .name = "RDBART",
     .text = "Reorganisationsart",
     .x = 32,
     .y = 20,
     .width = 184,
     .height = 46,
     .font = &kBold},
    {.id = 104,
     .kind = ControlKind::RadioButton,
     .name = "RDBINDEX",
     .text = "Indizierung der Datentabellen (empfohlen)",
     .x = 39,
     .y = 32,
     .width = 160,
     .height = 11},
    {.id = 105,
     .kind = ControlKind::RadioButton,
     .name = "RDBVOLL",
     .text = "Anlegen und Indizierung der Datentabellen",
     .x = 39,
     .y = 48,
     .width = 156,
     .height = 11},
    {.id = 106,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPREORGA",
     .x = 4,
     .y = 4,
     .width = 21,
     .height = 19,
     .bitmap = "bmpReorga"},
};

constexpr gui::FormSpec kDlgreorganisationForm{.name = "dlgReorganisation_vo",
                                               .caption = "Datenreorganisation",
                                               .width = 220,
                                               .height = 89,
                                               .controls = kDlgreorganisationRows};

// Two table drums with a circular arrow between them: the tables are built anew.
QPixmap drawReorgaPicture() {
    QImage image(32, 29, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws one drum from its top left corner, 12 wide and 16 high. The order matters: the lighter
    // lid comes last and covers the upper edge of the body. The second drum, at 17,11, reaches to
    // 29,27 and so still fits the 32 by 29 image.
    const auto drum = [&p](qreal x, qreal y) {
        p.setPen(QPen(QColor(40, 40, 90), 1));
        p.setBrush(QColor(120, 150, 215));
        p.drawRect(QRectF(x, y + 3, 12, 11));
        p.drawEllipse(QRectF(x, y + 11, 12, 5));
        p.setBrush(QColor(180, 200, 240));
        p.drawEllipse(QRectF(x, y, 12, 6));
    };
    drum(2, 2);
    drum(17, 11);
    p.setPen(QPen(QColor(20, 140, 40), 2.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // therefore starts at 200 degrees and sweeps 150 to 350, running below the centre from left to
    // right.
    p.drawArc(QRectF(6, 9, 20, 18), 200 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 140, 40));
    // Sits at the arc's right end, which lies near 25.8,19.6. The pen is off, so only the filled
    // triangle appears.
    const QPointF head[] = {{24.5, 20.5}, {29.5, 18.5}, {26.5, 24.5}};
    p.drawPolygon(head, 3);
    // Painting is finished before the image is converted, so the pixmap gets the complete drawing.
    p.end();
    return QPixmap::fromImage(image);
}

// The dialog's own picture stands in only where the program has not registered one under the
// name: the program's set (the shell's) keeps its picture whichever dialog is opened first.
void registerReorgaPicture() {
    // Once a picture is registered, later dialogs find it and skip the drawing.
    if (gui::bitmap("bmpReorga").isNull()) gui::registerBitmap("bmpReorga", drawReorgaPicture());
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGREORGANISATION_VO, gui::DialogWindow)

DLGREORGANISATION_VO::DLGREORGANISATION_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // Has to run before the frame is built, because the form's bitmap control refers to the
    // picture by name.
    registerReorgaPicture();
    detail::buildDialogFrame(*this, kDlgreorganisationForm);
    rdbArt_ = control<gui::RadioButtonGroup>("RDBART");
    rdbIndex_ = control<gui::RadioButton>("RDBINDEX");
    rdbVoll_ = control<gui::RadioButton>("RDBVOLL");
    // Joins the buttons to the group, each with its own value. PSHOK does not use these values; it
    // asks the index button directly.
    rdbArt_->addButton(*rdbIndex_, rt::Value("rdbIndex"));
    rdbArt_->addButton(*rdbVoll_, rt::Value("rdbVoll"));
}

TARVIK_COMMAND_TABLE(DLGREORGANISATION, DLGREORGANISATION_VO, {"PSHOK", &DLGREORGANISATION::PSHOK},
                     {"PSHABBRECHEN", &DLGREORGANISATION::PSHABBRECHEN})

DLGREORGANISATION::DLGREORGANISATION(gui::Window* owner) : DLGREORGANISATION_VO(owner) {
    // Ensures that OK pressed at once yields "Index".
    rdbIndex_->setChecked(true);
}

void DLGREORGANISATION::PSHOK() {
    // Anything other than a checked index button counts as "Voll", so a third choice would need
    // its own case here. The mode is stored before the dialog ends, so it is ready when the opener
    // sees result 1.
    mode_ = rdbIndex_->isChecked() ? "Index" : "Voll";
    endDialog(1);
}

void DLGREORGANISATION::PSHABBRECHEN() {
    // Leaves mode_ as it was, so the opener must test the result before using CART.
    endDialog(2);
}

}  // namespace schema
