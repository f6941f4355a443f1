// The drawings of the icon classes (iconclasses.h). The product icon is the application
// icon's picture, so that every window of the program carries the same one.

#include <QPainter>

#include <functional>

#include "framework/aatarvik.h"
#include "main/shell/picturemotifs.h"
#include "main/shell/shellpictures.h"

namespace shell::detail {

namespace {

using Drawing = std::function<void(QPainter&, const QRectF&)>;

// Builds the list of named icon pictures that iconPictures() hands back. A static table pairs a
// name and a pixel size with a drawing function, and drawn() runs that function on a blank square
// image, so a drawing works in pixel coordinates from the top left corner. The two product names
// bypass the table and share one image taken from the application icon.
struct IconEntry {
    const char* name;
    int size;
    Drawing draw;
};

QImage drawn(int size, const Drawing& draw) {
    QImage image = fw::blankPicture(size, size);
    // Calling an empty std::function would throw, so an entry given as {} leaves here with the
    // blank picture; DOKLEER is made this way.
    if (!draw) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, size, size));
    return image;
}

// The route through a pixmap needs a running QGuiApplication, so the icon list cannot be built
// before that exists.
QImage productIcon() {
    return fw::AATARVIK().pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The page goes down first so that the letter lies on top. "E" passes 9 as the last value and "ER"
// passes 7, because both share the same box 10 pixels wide.
void letterPage(QPainter& p, const QString& text) {
    fw::drawPage(p, QRectF(2.5, 0.5, 11, 15), true);
    fw::drawLetter(p, QRectF(3, 5, 10, 10), text, kRed, text.size() > 1 ? 7 : 9);
}

void table(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    // For the 15 pixel icon the grid is 12 by 10 with its corner at (1.5, 2.5). The half pixels
    // let a line one pixel wide fill whole pixels instead of smearing over two. The column lines
    // then fall at x = 5.5 and 9.5.
    const QRectF grid = b.adjusted(1.5, 2.5, -1.5, -2.5);
    p.drawRect(grid);
    p.setBrush(QColor(180, 200, 240));
    p.drawRect(QRectF(grid.left(), grid.top(), grid.width(), 3));
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(grid.left() + grid.width() * i / 3, grid.top()),
                   QPointF(grid.left() + grid.width() * i / 3, grid.bottom()));
    // The header's lower edge at top + 3 is already drawn, so the rows start at top + 6: y = 8.5
    // and 11.5 here, while 14.5 lies below the grid.
    for (qreal y = grid.top() + 6; y < grid.bottom(); y += 3)
        p.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
}

// The state is captured by value, and its picture is fetched when the icon is drawn, not when the
// table is built. It is painted unscaled at the corner.
Drawing stateIcon(ContractState s) {
    return [s](QPainter& p, const QRectF&) { p.drawImage(0, 0, contractStatePicture(s)); };
}

const std::vector<IconEntry>& iconEntries() {
    // Built on the first call and kept, so the returned reference stays valid; the images
    // themselves are drawn anew on each call of iconPictures().
    static const std::vector<IconEntry> list = {
        {"BRIEF", 16,
         [](QPainter& p, const QRectF&) { fw::drawPage(p, QRectF(2.5, 0.5, 11, 15), true); }},
        {"BROWSEVIEW", 15, table},
        {"DOKLEER", 16, {}},
        {"EBRIEF", 16, [](QPainter& p, const QRectF&) { letterPage(p, QStringLiteral("E")); }},
        {"EMAIL", 16,
         [](QPainter& p, const QRectF&) {
             fw::drawEnvelope(p, QRectF(0.5, 3.5, 15, 9), QColor(250, 240, 200));
         }},
        {"ERBRIEF", 16, [](QPainter& p, const QRectF&) { letterPage(p, QStringLiteral("ER")); }},
        {"FAXDOK", 16,
         [](QPainter& p, const QRectF& b) { faxMachine(p, b.adjusted(0.5, 0.5, -0.5, -0.5)); }},
        {"FORMVIEW", 15,
         [](QPainter& p, const QRectF&) { fw::drawPage(p, QRectF(2.5, 0.5, 10, 14), true); }},
        {"ICOCHKOFF", 16,
         [](QPainter& p, const QRectF&) {
             checkBox(p, QRectF(1.5, 1.5, 13, 13), false);
             cross(p, QRectF(4, 4, 8, 8), kRed, 2);
         }},
        {"ICOCHKON", 16,
         [](QPainter& p, const QRectF&) { checkBox(p, QRectF(1.5, 1.5, 13, 13), true); }},
        {"SCHADEN", 16,
         [](QPainter& p, const QRectF& b) { fw::drawLetter(p, b, QStringLiteral("S"), kRed, 15); }},
        {"SCHADENERL", 16,
         [](QPainter& p, const QRectF&) {
             // The letter keeps to the left 12 pixels; the check mark starts at x = 8 and is drawn
             // last, so it lies over the letter's edge.
             fw::drawLetter(p, QRectF(0, 0, 12, 16), QStringLiteral("S"), kRed, 15);
             fw::drawCheck(p, QRectF(8, 8, 7, 7), kGreen, 2);
         }},
        {"SERIEN", 16,
         [](QPainter& p, const QRectF&) {
             // Drawn from back to front: each page sits 2.5 pixels further left and 1.5 lower than
             // the one before and covers part of it.
             fw::drawPage(p, QRectF(5.5, 0.5, 10, 12), false);
             fw::drawPage(p, QRectF(3, 2, 10, 12), false);
             fw::drawPage(p, QRectF(0.5, 3.5, 10, 12), true);
         }},
        {"SPARTEALTVERTRAG", 16, stateIcon(ContractState::AltVertrag)},
        {"SPARTEANTRAG", 16, stateIcon(ContractState::Antrag)},
        {"SPARTEANTRAGA", 16, stateIcon(ContractState::AntragA)},
        {"SPARTEANTRAGN", 16, stateIcon(ContractState::AntragN)},
        {"SPARTEANTRAGX", 16, stateIcon(ContractState::AntragX)},
        {"SPARTEDECK", 16, stateIcon(ContractState::Deck)},
        {"SPARTEEIGEN", 16, stateIcon(ContractState::Eigen)},
        {"SPARTEFRAGE", 16, stateIcon(ContractState::Frage)},
        {"SPARTEFREMD", 16, stateIcon(ContractState::Fremd)},
        {"SPARTELEER", 16, stateIcon(ContractState::Leer)},
        {"SPARTERUHTA", 16, stateIcon(ContractState::RuhtA)},
        {"SPARTERUHTB", 16, stateIcon(ContractState::RuhtB)},
        {"SPARTESTORNO", 16, stateIcon(ContractState::Storno)},
        {"SPARTESTORNOG", 16, stateIcon(ContractState::StornoG)},
        {"SPARTEWI", 16, stateIcon(ContractState::Widerruf)},
        {"SPARTEWIDERRUF", 16, stateIcon(ContractState::Widerruf)},
    };
    return list;
}

}  // namespace

std::vector<ShellPicture> iconPictures() {
    std::vector<ShellPicture> pictures;
    const QImage product = productIcon();
    pictures.push_back({"ATARVIK", product});
    pictures.push_back({"Tarvik", product});
    for (const IconEntry& e : iconEntries()) pictures.push_back({e.name, drawn(e.size, e.draw)});
    return pictures;
}

}  // namespace shell::detail
