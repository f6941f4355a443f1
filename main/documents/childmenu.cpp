// The word processor's menu with its keys, and its editor and format toolbars with their pictures.
#include "main/documents/childmenu.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include "framework/picturedrawing.h"
#include "platform/gui/font.h"

namespace documents {

namespace {

// Rows with level 0 head a menu and the rows after them belong to it; an empty row parts two
// groups. The text behind \t is only the label of a key: the key itself is bound in kKeys, so both
// must be changed together. Ränder and Absatz share the command PARAGRAPH and differ only by id.
constexpr gui::MenuRow kMenu[] = {
    {.level = 0, .id = 30804, .text = "&Datei", .command = "FILE", .helpContext = "File"},
    {.id = cmd::Neu, .text = "&Neu", .command = "DATEINEU"},
    {.id = cmd::Oeffnen, .text = "&Öffnen", .command = "DATEIÖFFNEN"},
    {.id = cmd::Speichern,
     .text = "&Speichern",
     .command = "SAVE",
     .description = "Datei speichern"},
    {.id = cmd::SpeichernAls, .text = "Speichern als...", .command = "SAVEAS"},
    {},
    {.id = cmd::Drucken,
     .text = "&Drucken...",
     .command = "DATEIDRUCKEN",
     .description = "Text drucken...",
     .helpContext = "File_Print"},
    {.id = cmd::Vorschau, .text = "&Druck Vorschau", .command = "DATEIVORSCHAU"},
    {.id = cmd::DruckerSetup,
     .text = "Dr&ucker Setup...",
     .command = "FILEPRINTERSETUP",
     .description = "Setup printer options",
     .helpContext = "File_Printer_Setup"},
    {},
    {.id = cmd::Schliessen,
     .text = "Schließen\tSTRG+F4",
     .command = "FILECLOSE",
     .description = "Text schließen...",
     .helpContext = "File_Exit"},
    {.level = 0,
     .id = 30815,
     .text = "&Bearbeiten",
     .command = "EDIT",
     .description = "Edit information",
     .helpContext = "Edit"},
    {.id = cmd::Ausschneiden,
     .text = "&Ausschneiden\tSTRG+X",
     .command = "CUT",
     .description = "Text auschneiden...",
     .helpContext = "Cut"},
    {.id = cmd::Kopieren,
     .text = "&Kopieren\tSTRG+C",
     .command = "COPY",
     .description = "Text kopieren...",
     .helpContext = "Copy"},
    {.id = cmd::Einfuegen,
     .text = "&Einfügen\tSTRG+V",
     .command = "PASTE",
     .description = "Paste from Clipboard",
     .helpContext = "Text einfügen..."},
    {},
    {.id = cmd::Suchen,
     .text = "&Suchen\tALT+F3",
     .command = "FIND",
     .description = "Find a specific record",
     .helpContext = "Text suchen..."},
    {.level = 0, .id = 30821, .text = "&Ansicht", .command = "_ANSICHT"},
    {.id = cmd::Einstellungen, .text = "Einstellun&gen", .command = "SHOWSETTINGS"},
    {.id = cmd::Optionen, .text = "&Optionen", .command = "RTFOPTIONS"},
    {.id = cmd::Raender, .text = "Ränder", .command = "PARAGRAPH"},
    {.level = 0, .id = 30825, .text = "F&ormat", .command = "_FORMAT"},
    {.id = cmd::Absatz,
     .text = "&Absatz",
     .command = "PARAGRAPH",
     .description = "Set Left and Right margins"},
    {.id = cmd::Fett, .text = "&Fett", .command = "FETT", .description = "Fettschrift..."},
    {.id = cmd::Kursiv, .text = "&Kursiv", .command = "ITALIC", .description = "Kursivschrift..."},
    {.id = cmd::Unterstrichen,
     .text = "&Unterstrichen",
     .command = "UNDERLINED",
     .description = "Unterstrichen..."},
    {.id = cmd::Linksbuendig, .text = "&Linksbündig", .description = "Linksbündig..."},
    {.id = cmd::Zentriert,
     .text = "&Zentriert",
     .command = "CENTRE",
     .description = "Zentriert..."},
    {.id = cmd::Rechtsbuendig,
     .text = "&Rechtsbündig",
     .description = "Rechtsbündig...",
     .helpContext = " "},
    {.id = cmd::Aufzaehlung,
     .text = "A&ufzählungszeichen",
     .command = "BULLETS",
     .description = "Aufzählungszeichen..."},
    {.id = cmd::Ausruecken, .text = "Ausrücken", .command = "UNINDENT"},
    {.id = cmd::Einruecken, .text = "Einrücken", .command = "INDENT"},
};

// Each key sends the id of a menu row, and these five are the rows whose text shows a key, there
// written STRG for Ctrl.
constexpr gui::AcceleratorRow kKeys[] = {
    {"Ctrl+F4", cmd::Schliessen}, {"Ctrl+X", cmd::Ausschneiden}, {"Ctrl+C", cmd::Kopieren},
    {"Ctrl+V", cmd::Einfuegen},   {"Alt+F3", cmd::Suchen},
};

// The first number of a row is the picture's place in the strip, not its order in the bar. It
// needs an entry in kChildmenuPictures, otherwise the button's cell stays blank. New and open use
// DateiNeu and DateiOeffnen here, not the ids Neu and Oeffnen of the menu rows.
constexpr gui::ToolBarRow kEditorBar[] = {
    {3, cmd::Schliessen, "Schließen"},
    {1, cmd::DateiNeu, "Neuen Text"},
    {2, cmd::DateiOeffnen, "Datei öffnen"},
    {4, cmd::Speichern, "Datei speichern"},
    {5, cmd::Drucken, "Drucken"},
    {6, cmd::Vorschau, "Druck Vorschau"},
    {},
    {126, cmd::Suchen, "Suchen"},
    {101, cmd::Ausschneiden, "Ausschneiden"},
    {31, cmd::Kopieren, "Kopieren"},
    {102, cmd::Einfuegen, "Einfügen"},
};

// The font and size boxes stand left of these buttons in the editor window itself.
constexpr gui::ToolBarRow kFormatBar[] = {
    {8, cmd::Fett, "Fett"},
    {9, cmd::Kursiv, "Kursiv"},
    {10, cmd::Unterstrichen, "Unterstrichen"},
    {21, cmd::Linksbuendig, "Linksbündig"},
    {22, cmd::Zentriert, "Zentriert"},
    {23, cmd::Rechtsbuendig, "Rechtsbündig"},
    {104, cmd::Aufzaehlung, "Aufzählungszeichen"},
    {105, cmd::Ausruecken, "Ausrücken"},
    {106, cmd::Einruecken, "Einrücken"},
};

// The pictures of the standard toolbar strip that the two bars use, drawn in code like the
// program's other pictures: the strip holds picture n (from 1) at x = 16 * (n - 1).
constexpr int kPictureWidth = 16;

// Shared by the drawings below, so a change of one colour shows in several pictures.
const QColor kChildmenuDark(40, 40, 40);
const QColor kChildmenuRed(200, 30, 30);
const QColor kChildmenuGreen(20, 140, 40);
const QColor kChildmenuBlue(40, 90, 200);
const QColor kChildmenuYellow(235, 195, 50);

// Each drawing fills the 16 x 16 cell whose top-left corner is the painter's origin.
using ChildmenuDrawing = void (*)(QPainter&);

void newText(QPainter& p) {
    fw::drawPage(p, QRectF(1.5, 0.5, 10, 13), false);
    // The plus is centred on (12, 12.5) with arms of equal length, over the page's lower right
    // corner. The flat caps end the upright stroke exactly at the cell's edge, y = 16.
    p.setPen(QPen(kChildmenuGreen, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12, 9), QPointF(12, 16));
    p.drawLine(QPointF(8.5, 12.5), QPointF(15.5, 12.5));
}

void openFolder(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    // The darker back and its tab come first; the slanted front drawn afterwards covers their
    // lower part, which makes the folder look open.
    p.setBrush(kChildmenuYellow.darker(115));
    p.drawRect(QRectF(0.5, 3.5, 13, 10));
    p.drawRect(QRectF(0.5, 2.5, 5, 1));
    p.setBrush(kChildmenuYellow);
    p.drawPolygon(QPolygonF() << QPointF(3, 7.5) << QPointF(15.5, 7.5) << QPointF(13, 13.5)
                              << QPointF(0.5, 13.5));
}

void closeCross(QPainter& p) {
    // The round caps reach 1.25 beyond the end points, so the cross spans about 2.25 to 13.75 and
    // stays within the cell.
    p.setPen(QPen(kChildmenuRed, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void diskette(QPainter& p) {
    p.setPen(QPen(kChildmenuDark, 1));
    p.setBrush(kChildmenuBlue);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    // The white and grey fields lie on the blue body and must be drawn after it.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 5));
    p.setBrush(QColor(130, 130, 130));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
}

// Shared by preview() and search(); the handle has a fixed length while its start follows the size
// of the lens.
void magnifier(QPainter& p, const QRectF& lens) {
    p.setPen(QPen(kChildmenuDark, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(lens);
    p.setPen(QPen(QColor(120, 70, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    // 0.36 of the width along both axes is about 0.51 of it along the diagonal, just past the rim:
    // a lens 7 wide has radius 3.5 and the handle starts about 3.56 from its centre.
    const QPointF from = lens.center() + QPointF(lens.width() * 0.36, lens.height() * 0.36);
    p.drawLine(from, from + QPointF(4, 4));
}

void preview(QPainter& p) {
    fw::drawPage(p, QRectF(0.5, 0.5, 11, 14), true);
    // Drawn over the page. This handle ends at 15.52 and its round cap reaches past 16, so it
    // relies on the clipping in pictureStrip() to stay out of the next cell.
    magnifier(p, QRectF(5.5, 5.5, 7, 7));
}

void search(QPainter& p) {
    magnifier(p, QRectF(1.5, 1.5, 9, 9));
}

void copyPages(QPainter& p) {
    fw::drawPage(p, QRectF(0.5, 0.5, 9, 11), true);
    // The second page is set off by 5 and 4 and drawn last, so it covers the corner of the first.
    fw::drawPage(p, QRectF(5.5, 4.5, 9, 11), true);
}

void scissors(QPainter& p) {
    p.setPen(QPen(kChildmenuDark, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Each blade starts at the inner side of one ring and runs up to the opposite side, so the two
    // cross above the rings.
    p.drawLine(QPointF(5, 10), QPointF(11.5, 1));
    p.drawLine(QPointF(11, 10), QPointF(4.5, 1));
    p.setPen(QPen(kChildmenuRed, 1.5));
    // Without a fill the rings stay open and the blade ends remain visible inside them.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1, 9.5, 5, 5));
    p.drawEllipse(QRectF(10, 9.5, 5, 5));
}

void clipboard(QPainter& p) {
    p.setPen(QPen(QColor(110, 70, 30), 1));
    p.setBrush(QColor(190, 140, 80));
    p.drawRect(QRectF(1.5, 2.5, 11, 13));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(4.5, 1, 5, 3));
    // The page comes last, as it overlaps the board and sticks out at its lower right, ending at
    // 15.5 both ways.
    fw::drawPage(p, QRectF(6.5, 5.5, 9, 10), true);
}

void printer(QPainter& p) {
    fw::drawPrinter(p, QRectF(0.5, 1, 15, 14));
}

// Text lines aligned 0 left, 1 centred, 2 right: long and short lines in turn.
void alignedLines(QPainter& p, int alignment) {
    p.setPen(QPen(kChildmenuDark, 1.5, Qt::SolidLine, Qt::FlatCap));
    for (int row = 0; row < 5; ++row) {
        // Rows 0, 2 and 4 are long, rows 1 and 3 short.
        const qreal width = row % 2 == 0 ? 13 : 8;
        // A long line starts at 1.5 in all three cases (8 - 6.5 and 14.5 - 13 give the same), so
        // only the short ones show the alignment: they start at 1.5, 4 or 6.5.
        const qreal left = alignment == 0 ? 1.5 : alignment == 1 ? 8 - width / 2 : 14.5 - width;
        // Five rows at a distance of 2.75 run from 2.5 to 13.5, which leaves an equal margin above
        // and below.
        const qreal y = 2.5 + row * 2.75;
        p.drawLine(QPointF(left, y), QPointF(left + width, y));
    }
}

void bullets(QPainter& p) {
    for (int row = 0; row < 3; ++row) {
        const qreal y = 3 + row * 5;
        // The dot is drawn without an outline, so the pen has to be set again for the line in each
        // pass.
        p.setPen(Qt::NoPen);
        p.setBrush(kChildmenuBlue);
        p.drawEllipse(QPointF(2.5, y), 1.7, 1.7);
        p.setPen(QPen(kChildmenuDark, 1.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(6, y), QPointF(15, y));
    }
}

// Lines moved in (+1) or out (-1), the arrow showing which way.
void indentLines(QPainter& p, int direction) {
    p.setPen(QPen(kChildmenuDark, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(1, 1.5), QPointF(15, 1.5));
    p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
    // The three short lines at y = 5, 8 and 11 begin at x = 8 and leave the left side free for the
    // arrow, which lies level with the middle one.
    for (int row = 0; row < 3; ++row) {
        const qreal y = 5 + row * 3;
        p.drawLine(QPointF(8, y), QPointF(15, y));
    }
    // For +1 the arrow runs from 1 to 6.5, pointing right at the lines; for -1 tail and head
    // change places. Only the arrow differs between the two pictures.
    const QPointF tail(direction > 0 ? 1 : 6.5, 8);
    const QPointF head(direction > 0 ? 6.5 : 1, 8);
    fw::drawArrow(p, tail, head, kChildmenuBlue, 1.5);
}

// A letter standing for a character format: F bold, K italic, U underlined.
void formatLetter(QPainter& p, const char* letter, bool bold, bool italic, bool underline) {
    QFont f(QString::fromStdString(gui::fontFamilyFor("Arial")));
    // A size in pixels keeps the letter fitting the 16-pixel cell whatever the screen's
    // resolution; a point size would grow with it.
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(kChildmenuDark);
    p.drawText(QRectF(0, 0, kPictureWidth, kPictureWidth), Qt::AlignCenter,
               QString::fromUtf8(letter));
}

// Ties a strip position, counted from 1, to the function that draws it.
struct ChildmenuPicture {
    int picture;
    ChildmenuDrawing draw;
};

// Holds an entry for each picture number used in kEditorBar and kFormatBar. The order does not
// matter, but a number must lie between 1 and the strip's 126 places. The lambdas capture nothing,
// which lets them convert to the plain function pointer.
constexpr ChildmenuPicture kChildmenuPictures[] = {
    {1, newText},
    {2, openFolder},
    {3, closeCross},
    {4, diskette},
    {5, printer},
    {6, preview},
    {8, [](QPainter& p) { formatLetter(p, "F", true, false, false); }},
    {9, [](QPainter& p) { formatLetter(p, "K", false, true, false); }},
    {10, [](QPainter& p) { formatLetter(p, "U", false, false, true); }},
    {21, [](QPainter& p) { alignedLines(p, 0); }},
    {22, [](QPainter& p) { alignedLines(p, 1); }},
    {23, [](QPainter& p) { alignedLines(p, 2); }},
    {31, copyPages},
    {101, scissors},
    {102, clipboard},
    {104, bullets},
    {105, [](QPainter& p) { indentLines(p, -1); }},
    {106, [](QPainter& p) { indentLines(p, +1); }},
    {126, search},
};

// Draws the whole strip, 126 * 16 = 2016 pixels wide and 16 high; cells without an entry keep the
// blank background. It makes a QPixmap, so the GUI application object must exist before the call.
QPixmap pictureStrip() {
    constexpr int kStripPictures = 126;
    QImage strip = fw::blankPicture(kPictureWidth * kStripPictures, kPictureWidth);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (const ChildmenuPicture& c : kChildmenuPictures) {
        // Saving and restoring gives each drawing a fresh pen, brush and font and undoes the
        // shift; otherwise the translations would add up from picture to picture.
        p.save();
        // Picture 1 lands at x = 0, picture 8 at 112 and picture 126 at 2000, the last cell.
        p.translate(kPictureWidth * (c.picture - 1), 0);
        // Set after the shift, so the rectangle means this cell; strokes that reach over its edge
        // do not spoil the neighbour.
        p.setClipRect(0, 0, kPictureWidth, kPictureWidth);
        c.draw(p);
        p.restore();
    }
    // The painter must let go of the image before the image is turned into a pixmap.
    p.end();
    return QPixmap::fromImage(strip);
}

}  // namespace

CHILDMENU_ACCELERATOR::CHILDMENU_ACCELERATOR() : gui::Accelerator(kKeys) {}

// The menu brings its own keys, so whoever creates it need not attach an accelerator separately.
CHILDMENU::CHILDMENU() : gui::Menu(kMenu) {
    setAccelerator(std::make_unique<CHILDMENU_ACCELERATOR>());
}

// The name is compared exactly: "MENSHELL_VO" gets the editor buttons, "CHILDMENU" the format
// buttons, and another name a bar without buttons rather than a null pointer.
std::unique_ptr<gui::ToolBar> BUILDTOOLBAR(std::string_view menuClass) {
    std::unique_ptr<gui::ToolBar> bar;
    if (menuClass == "MENSHELL_VO")
        bar = std::make_unique<gui::ToolBar>(kEditorBar);
    else if (menuClass == "CHILDMENU")
        bar = std::make_unique<gui::ToolBar>(kFormatBar);
    else
        bar = std::make_unique<gui::ToolBar>();
    // Set for the empty bar too. The strip is drawn anew on each call, and the width passed here
    // must be the cell width it was drawn with, or the buttons would cut out the wrong parts.
    bar->setStrip(pictureStrip(), kPictureWidth);
    return bar;
}

}  // namespace documents
