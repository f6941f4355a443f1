// The commission program's about box form and its drawn logo.

#include "commission/shell/dlgabout.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "platform/gui/bitmaps.h"
#include "platform/gui/form.h"

namespace prov {

namespace {

using gui::ControlKind;

// Describes the about box as a constant table of controls and paints its logo at run time instead
// of loading an image. The rows feed the form description that aboutForm hands out by reference.
// Before returning it, aboutForm makes sure a bitmap is registered under the name the logo row
// carries, so a form built from the description can find it.
constexpr gui::ControlRow kTablesaboutRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPLOGO",
     .x = 68,
     .y = 6,
     .width = 193,
     .height = 32,
     .bitmap = "bmpQuessaLogo"},
    {.id = 101,
     .kind = ControlKind::FixedIcon,
     .name = "ICOPROGRAMM",
     .x = 11,
     .y = 7,
     .width = 33,
     .height = 30,
     .bitmap = "AATARVIK"},
    {.id = 102,
     .kind = ControlKind::GroupBox,
     .name = "GRPTEXTE",
     .x = 11,
     .y = 42,
     .width = 249,
     .height = 47},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTAPP",
     .text = "App",
     .x = 18,
     .y = 51,
     .width = 173,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::FixedText,
     .name = "TXTVERSION",
     .text = "Version",
     .x = 18,
     .y = 63,
     .width = 182,
     .height = 12},
    {.id = 105,
     .kind = ControlKind::FixedText,
     .name = "TXTCOPYRIGHT",
     .text = "Copyright",
     .x = 18,
     .y = 75,
     .width = 180,
     .height = 12},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .text = "Arbeitsspeicher:",
     .x = 13,
     .y = 97,
     .width = 73,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::FixedText,
     .name = "TXTFREEMEMORY",
     .text = "0000/0000",
     .x = 135,
     .y = 97,
     .width = 63,
     .height = 12},
    {.id = 108,
     .kind = ControlKind::FixedText,
     .text = "Systemressourcen",
     .x = 13,
     .y = 109,
     .width = 80,
     .height = 12},
    {.id = 109,
     .kind = ControlKind::FixedText,
     .name = "TXTFREERESSOURCES",
     .text = "00",
     .x = 135,
     .y = 109,
     .width = 69,
     .height = 12},
    {.id = 110,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 206,
     .y = 114,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
};

constexpr gui::FormSpec kTablesaboutForm{.name = "dlgAbout_vo",
                                         .caption = "Info...",
                                         .width = 266,
                                         .height = 132,
                                         .controls = kTablesaboutRows};

// The firm's logo in landscape format: the product name on a blue band.
QPixmap drawLogo() {
    // Twice the logo control's 193 x 32 dialog units in each direction, which keeps its
    // proportions. The fill is needed because a new QImage holds undefined pixels; it also leaves
    // white strips of 8 pixels above and below the band, which covers rows 8 to 55.
    QImage image(386, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 386, 0);
    band.setColorAt(0, QColor(0, 40, 130));
    band.setColorAt(1, QColor(120, 160, 230));
    p.fillRect(QRect(0, 8, 386, 48), band);
    QFont font("Liberation Sans", 26, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(16, 8, 360, 48), Qt::AlignVCenter | Qt::AlignLeft, "Quessa");
    // The painter must let go of the image before the image is converted to a pixmap.
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace

const gui::FormSpec& aboutForm() {
    // The name must match the one in row 100 of the form. A bitmap already registered under it is
    // kept and nothing is drawn. Drawing creates a QPixmap, so the first call needs a running
    // QGuiApplication.
    if (gui::bitmap("bmpQuessaLogo").isNull()) gui::registerBitmap("bmpQuessaLogo", drawLogo());
    return kTablesaboutForm;
}

}  // namespace prov
