#pragma once
// The background of the commission program's main window: the painter of its MDI client area
// (the area the data windows lie on), and its painting functions.
//
// Modes of a painted client area, switched by the four requests the shell's background methods
// send (numbered as the messages of the old client procedure, wParam 0):
//
//   mode 0  none (the start)        the area's standard background
//   mode 1  gradient and caption    1025 GRADIENTCAPTION(caption)
//   mode 2  tiled bitmap, caption   1026 TILEDBITMAP(bitmap), 1027 TILEDCAPTION(caption)
//   mode 3  centred bitmap          1028 CENTREDBITMAP(bitmap)
//
// An empty caption draws none. The painter keeps caption and bitmap for every later repaint
// (the bitmap is a shared picture; the shell keeps its own until it closes). A size change
// repaints the whole area. Each client area has its own painter, installed by the first
// background request (SUBCLASSWINDOW) and living as long as the area.

#include <QObject>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <string_view>

class QPainter;
class QRect;
class QWidget;

namespace fwc {

// The packed colour value red + green * 256 + blue * 65536, each component taken modulo 256.
std::uint32_t RGB(int red, int green, int blue);

// One solid band per pixel row of the client rectangle: row i (from 1) of h gets
// n = max(i * 255 div h, 1) and the grey (255 - n, 255 - n, 255 - n), from nearly white at the
// top to black on the last row. Width and height are taken as 16-bit values.
void GRADIENTFILL(QPainter& dc, const QRect& client);
// The caption on one line, centred across and down: 40-point bold italic Arial, first a black
// shadow moved 6 pixels right and down, then the text in white. The font's size follows the
// device's vertical resolution.
void PEDRAWTEXT(QPainter& dc, const QRect& client, const QString& caption);
// The whole bitmap copied at (x * bw, y * bh) for x from 0 to right div bw and y from 0 to
// bottom div bh, both inclusive (cells that are only partly visible too). Returns the number of
// copies; a null or empty bitmap draws nothing.
int DRAWSHELLBITMAP(QPainter& dc, const QRect& client, const QPixmap& bitmap);
// A bitmap smaller than the client area in both directions (or equal) at its own size, centred;
// one larger in either direction stretched over the whole area.
void CENTREBITMAP(QPainter& dc, const QRect& client, const QPixmap& bitmap);

class MdiClientPainter : public QObject {
public:
    enum class Mode { None = 0, GradientCaption = 1, TiledBitmap = 2, CentredBitmap = 3 };
    static constexpr unsigned kGradientCaption = 1025;
    static constexpr unsigned kTiledBitmap = 1026;
    static constexpr unsigned kTiledCaption = 1027;
    static constexpr unsigned kCentredBitmap = 1028;

    // Paints the client widget from now on; the painter becomes the widget's child.
    explicit MdiClientPainter(QWidget* client);

    void GRADIENTCAPTION(std::string_view caption);
    void TILEDBITMAP(const QPixmap& bitmap);
    void TILEDCAPTION(std::string_view caption);
    void CENTREDBITMAP(const QPixmap& bitmap);

    Mode mode() const { return mode_; }
    const QString& caption() const { return caption_; }
    const QPixmap& bitmap() const { return bitmap_; }
    // Paints the client rectangle as the mode says (mode 0: nothing).
    void paint(QPainter& dc, const QRect& client) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void switchTo(Mode mode);

    QWidget* client_;
    QString caption_;
    QPixmap bitmap_;
    Mode mode_ = Mode::None;
};

// The painter of the client widget: the one installed before, or a new one.
MdiClientPainter* SUBCLASSWINDOW(QWidget* client);

}  // namespace fwc
