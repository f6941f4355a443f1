#pragma once
// The painting of the main window's empty MDI client area: a vertical colour gradient with a
// large shadowed caption, or a bitmap. The start-up of the main program does not switch it on
// (the client area keeps the platform's plain background); WINSHELL::SHELLWITHGRADIENT does,
// for a shell that wants it.
//
// Modes of the client area, switched by the four messages of the old client procedure:
//   0 none (initial)                   platform background
//   1 gradient and caption             setCaption            (WM_USER + 1)
//   2 bitmap mode with caption         setBitmap (WM_USER + 2), setBitmapCaption (WM_USER + 3);
//                                      the bitmap itself is not drawn, only the caption
//   3 centred bitmap                   setCentredBitmap      (WM_USER + 4)
//
// Also here: RGBCOLORREF, the packed colour value used throughout the program.

#include <QObject>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <string_view>

class QPainter;
class QRect;
class QSize;
class QWidget;

// red | green << 8 | blue << 16, each component taken as its lowest 8 bits.
std::uint32_t RGBCOLORREF(int red, int green, int blue);

// One band per pixel row of an area `size` high: row y (from 1) gets v = max(y * 255 / height
// cut to a whole number, 1) and the colour (0, 255 - v, 255 - v), from almost cyan at the top to
// black at the bottom.
void GRADIENTFILL(QPainter& painter, const QSize& size);
// The text in 40-point bold italic "Times New Roman", centred on one line: a black shadow
// moved 6 pixels right and down, then the text in white.
void PEDRAWTEXT(QPainter& painter, const QRect& client, const QString& text);
// A bitmap smaller than the client in both directions at natural size, centred; one larger in
// either direction stretched over the whole client area.
void CENTREBITMAP(QPainter& painter, const QRect& client, const QPixmap& bitmap);

namespace shell {

class MdiClientBackground : public QObject {
public:
    enum class Mode { None = 0, GradientCaption = 1, BitmapCaption = 2, CentredBitmap = 3 };

    // Paints the client widget (the MDI area's viewport) from now on; the object becomes the
    // widget's child.
    explicit MdiClientBackground(QWidget* client);

    void setCaption(std::string_view text);
    void setBitmap(const QPixmap& bitmap);
    void setBitmapCaption(std::string_view text);
    void setCentredBitmap(const QPixmap& bitmap);

    Mode mode() const { return mode_; }
    const QString& caption() const { return caption_; }
    // Paints the whole client rectangle as the mode says.
    void paint(QPainter& painter, const QRect& client) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* client_;
    QString caption_;
    QPixmap bitmap_;
    Mode mode_ = Mode::None;
};

}  // namespace shell
