#pragma once
// Drawing helpers for the pictures of shellpictures.h; for those picture sources only. Each
// motif fills the box it is given, on a painter with antialiasing.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace shell::detail {

inline const QColor kRed(210, 30, 30);
inline const QColor kGreen(20, 150, 40);
inline const QColor kBlue(40, 90, 200);
inline const QColor kYellow(240, 200, 40);
inline const QColor kGrey(140, 140, 140);
inline const QColor kDark(40, 40, 40);

// A transparent picture of that size, ready to paint on.
QImage blank(int width, int height);

// The contract states, in the order of the contract-state image lists (image 1 = Leer).
enum class ContractState {
    Leer,
    Eigen,
    Fremd,
    Frage,
    Antrag,
    AntragN,
    AntragX,
    StornoG,
    Storno,
    Deck,
    AltVertrag,
    RuhtA,
    RuhtB,
    Widerruf,
    AntragA,
};
// The 16 x 16 picture of a contract state; the legend bitmaps and the list icons share it.
QImage contractStatePicture(ContractState state);

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width);
void check(QPainter& p, const QRectF& box, const QColor& color, qreal width);
// A red stroke from the bottom left to the top right.
void strikeThrough(QPainter& p, const QRectF& box, qreal width);
void cross(QPainter& p, const QRectF& box, const QColor& color, qreal width);
void letter(QPainter& p, const QRectF& box, const QString& text, const QColor& color, int pixelSize,
            bool underline = false);
void page(QPainter& p, const QRectF& box, bool lines);
void envelope(QPainter& p, const QRectF& box, const QColor& fill);
void diskette(QPainter& p, const QRectF& box, const QColor& body);
void person(QPainter& p, const QRectF& box, const QColor& color, bool skirt);
void calendarLeaf(QPainter& p, const QRectF& box);
void clockFace(QPainter& p, const QRectF& box);
void lightning(QPainter& p, const QRectF& box, const QColor& color);
// An arrow that curves back to the left.
void curvedBack(QPainter& p, const QRectF& box, const QColor& color, qreal width);
void openBook(QPainter& p, const QRectF& box);
void telephone(QPainter& p, const QRectF& box, const QColor& color);
void faxMachine(QPainter& p, const QRectF& box);
// A square box, ticked or empty.
void checkBox(QPainter& p, const QRectF& box, bool ticked);
// A filled triangle pointing right (+1) or left (-1).
void triangle(QPainter& p, const QRectF& box, int direction, const QColor& color);

}  // namespace shell::detail
