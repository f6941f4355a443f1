#pragma once
// Drawing helpers for the pictures of shellpictures.h; for those picture sources only. Each
// motif fills the box it is given, on a painter with antialiasing. The motifs the framework's
// pictures share (page, letter, arrow, check, envelope ...) are in framework/picturedrawing.h.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "framework/picturedrawing.h"

class QPainter;

namespace shell::detail {

inline const QColor kRed(210, 30, 30);
inline const QColor kGreen(20, 150, 40);
inline const QColor kBlue(40, 90, 200);
inline const QColor kYellow(240, 200, 40);
inline const QColor kGrey(140, 140, 140);
inline const QColor kDark(40, 40, 40);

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

// A red stroke from the bottom left to the top right.
void strikeThrough(QPainter& p, const QRectF& box, qreal width);
void cross(QPainter& p, const QRectF& box, const QColor& color, qreal width);
void diskette(QPainter& p, const QRectF& box, const QColor& body);
void person(QPainter& p, const QRectF& box, const QColor& color, bool skirt);
void clockFace(QPainter& p, const QRectF& box);
void lightning(QPainter& p, const QRectF& box, const QColor& color);
// An arrow that curves back to the left.
void curvedBack(QPainter& p, const QRectF& box, const QColor& color, qreal width);
void openBook(QPainter& p, const QRectF& box);
void faxMachine(QPainter& p, const QRectF& box);
// A square box, ticked or empty.
void checkBox(QPainter& p, const QRectF& box, bool ticked);
// A filled triangle pointing right (+1) or left (-1).
void triangle(QPainter& p, const QRectF& box, int direction, const QColor& color);

}  // namespace shell::detail
