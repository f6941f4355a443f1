// Drawing a page model's texts, lines, shapes, pictures and rich text onto a QPainter.
#include "platform/report/pagerenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/report/page.h"
#include "platform/report/units.h"

namespace report {

namespace {

QColor qcolor(gui::Color c) {
    return QColor(c.red, c.green, c.blue);
}

// Fonts made once per distinct font of a page.
class FontCache {
public:
    // The whole spec is the key, so texts that differ only in escapement or the recorded point
    // size get fonts of their own.
    const DeviceFont& get(const FontSpec& spec) {
        for (const auto& f : fonts_)
            if (f->spec() == spec) return *f;
        fonts_.push_back(std::make_unique<DeviceFont>(spec));
        return *fonts_.back();
    }

private:
    // Held by pointer so that a reference handed out by get() stays valid when the vector grows.
    std::vector<std::unique_ptr<DeviceFont>> fonts_;
};

Qt::PenStyle qtPenStyle(int style) {
    switch (style) {
        case pen::Dash:
            return Qt::DashLine;
        case pen::Dot:
            return Qt::DotLine;
        case pen::DashDot:
            return Qt::DashDotLine;
        case pen::DashDotDot:
            return Qt::DashDotDotLine;
        case pen::None:
            return Qt::NoPen;
        default:  // solid, inside frame and unknown styles
            return Qt::SolidLine;
    }
}

QPen makePen(int width, int style, gui::Color color) {
    QPen p(qcolor(color));
    p.setStyle(qtPenStyle(style));
    // A flat cap stops the stroke at its end points; Qt's default square cap would lengthen it by
    // half the pen width at each end.
    p.setCapStyle(Qt::FlatCap);
    // Mitred joins keep the corners of a rectangle's frame pointed, where Qt's default bevel would
    // cut them off.
    p.setJoinStyle(Qt::MiterJoin);
    if (width <= 0) {
        p.setWidth(0);  // the output's thinnest line
        // A cosmetic pen keeps its width whatever scaling the painter has; the wider pens below
        // scale with the page.
        p.setCosmetic(true);
    } else {
        p.setWidthF(width);
    }
    return p;
}

// For a hatch the colour is that of its lines; what lies beneath shows between them.
QBrush makeBrush(int style, gui::Color color) {
    const QColor c = qcolor(color);
    switch (style) {
        case brush::Hollow:
            return Qt::NoBrush;
        case brush::Solid:
            return QBrush(c);
        case 0:
            return QBrush(c, Qt::HorPattern);
        case 1:
            return QBrush(c, Qt::VerPattern);
        case 2:
            return QBrush(c, Qt::FDiagPattern);
        case 3:
            return QBrush(c, Qt::BDiagPattern);
        case 4:
            return QBrush(c, Qt::CrossPattern);
        case 5:
            return QBrush(c, Qt::DiagCrossPattern);
        default:  // no such hatch: the desktop makes no brush, nothing is filled
            return Qt::NoBrush;
    }
}

void drawText(QPainter& p, const TextItem& t, FontCache& fonts) {
    const DeviceFont& font = fonts.get(t.font);
    const QString text = QString::fromStdString(t.text);
    // Keeps the turn, font and pen of this text from reaching the items drawn after it.
    p.save();
    if (t.font.escapement != 0) {
        // The line turns about the point the text was placed by.
        p.translate(t.anchorX, t.y);
        // Qt turns clockwise for positive angles, while escapement counts tenths of a degree
        // anticlockwise: 900 becomes -90 degrees. The translations around it hold the anchor point
        // still.
        p.rotate(-t.font.escapement / 10.0);
        p.translate(-t.anchorX, -t.y);
    }
    // Filled after the turn so that the cell turns with its text, and before the text so as not to
    // cover it.
    if (t.background) p.fillRect(QRectF(t.x, t.y, t.width, t.height), qcolor(*t.background));
    p.setFont(font.qfont());
    p.setPen(qcolor(t.color));
    // Qt places text by its baseline, the item by its top edge: y 100 with ascent 90 draws at 190.
    p.drawText(QPointF(t.x, t.y + t.ascent), text);
    p.restore();
}

// The filling is painted first without a pen and the frame over it, since the two use different
// boxes.
void drawShape(QPainter& p, const ShapeItem& s) {
    // No 1 is added, because right and bottom already lie one beyond: left 10 and right 110 make a
    // width of 100.
    const QRectF box(s.left, s.top, s.right - s.left, s.bottom - s.top);
    p.save();
    p.setPen(Qt::NoPen);
    QBrush b = makeBrush(s.brushStyle, s.fillColor);
    // Qt's hatches are small pixel patterns. Scaling them from 96 per inch to device units keeps
    // their lines from crowding together; at 600 units per inch the factor would be 6.25.
    if (b.style() != Qt::NoBrush && b.style() != Qt::SolidPattern)
        b.setTransform(QTransform::fromScale(kUnitsPerInch / 96.0, kUnitsPerInch / 96.0));
    p.setBrush(b);
    if (s.kind == ShapeKind::Rectangle)
        p.drawRect(box);
    else
        p.drawEllipse(box);
    // The frame lies inside the box, as the desktop draws it.
    const QPen pen = makePen(s.penWidth, s.penStyle, s.penColor);
    if (pen.style() != Qt::NoPen) {
        // A stroke is centred on its path, so the path moves in by half the pen: a width of 4 on a
        // box from 0 to 100 runs at 2 and 98 and covers 0 to 4 and 96 to 100. The thinnest pen
        // counts as 1.
        const double half = std::max(1, s.penWidth) / 2.0;
        const QRectF frame = box.adjusted(half, half, -half, -half);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (s.kind == ShapeKind::Rectangle)
            p.drawRect(frame);
        else
            p.drawEllipse(frame);
    }
    p.restore();
}

void drawRichText(QPainter& p, const RichTextItem& r) {
    // The scale is a divisor below, so zero must not get past here.
    if (!r.document || r.scale <= 0) return;
    p.save();
    p.translate(r.x, r.y);
    p.scale(r.scale, r.scale);
    // The painter is already scaled, so the clip box is given in document units: a width of 600 at
    // scale 6.25 is 96.
    r.document->drawContents(&p, QRectF(0, 0, r.width / r.scale, r.height / r.scale));
    p.restore();
}

}  // namespace

void renderPage(QPainter& painter, const Page& page) {
    FontCache fonts;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Items are measured from the print area's corner. This only shifts them; nothing is clipped
    // to the area.
    painter.translate(page.setup().areaLeft, page.setup().areaTop);
    // Following order_ instead of the separate lists lets a later item cover an earlier one of
    // another kind.
    for (const Page::Entry& e : page.order()) {
        switch (e.kind) {
            case Page::Kind::Text:
                drawText(painter, page.texts()[e.index], fonts);
                break;
            case Page::Kind::Line: {
                const LineItem& l = page.lines()[e.index];
                painter.setPen(makePen(l.penWidth, l.penStyle, l.color));
                painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
                break;
            }
            case Page::Kind::Shape:
                drawShape(painter, page.shapes()[e.index]);
                break;
            case Page::Kind::Picture: {
                const PictureItem& pic = page.pictures()[e.index];
                // The image is stretched to the item's box, whatever its own proportions.
                painter.drawImage(QRectF(pic.x, pic.y, pic.width, pic.height), pic.image);
                break;
            }
            case Page::Kind::RichText:
                drawRichText(painter, page.richTexts()[e.index]);
                break;
            case Page::Kind::Comment:
                break;
        }
    }
    painter.restore();
}

QPageLayout pageLayoutOf(const PageSetup& setup) {
    // The portrait size is looked up by code instead of using paperWidth and paperLength, which
    // are already turned; QPageLayout turns the paper itself for landscape.
    const PaperSize portrait = paperSizeOf(setup.paperSizeCode);
    const QSizeF mm(portrait.width * 25.4 / kUnitsPerInch, portrait.length * 25.4 / kUnitsPerInch);
    // Rounding to whole units shifts the size slightly: at 600 per inch, 210 mm would come back as
    // 210.016. The fuzzy match still recognises the standard paper.
    const QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

}  // namespace report
