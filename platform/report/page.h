#pragma once
// The page model: everything the printer device drew on one page, in device units
// (kUnitsPerInch per inch), in the order it was drawn.
//
// The device computes pages into this model; the renderers (preview, PDF, printer) only draw
// it, and tests read it. Positions of items are measured from the top-left corner of the print
// area, y downwards; the page's setup says where the print area lies on the paper.

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/color.h"
#include "platform/report/devicefont.h"

class QTextDocument;

namespace report {

// Paper, orientation and print area of a page, in device units.
struct PageSetup {
    int paperSizeCode = 9;  // the desktop's paper-size code (9: A4)
    bool landscape = false;
    int paperWidth = 0;  // in the orientation printed
    int paperLength = 0;
    int areaLeft = 0;  // the print area on the paper
    int areaTop = 0;
    int areaWidth = 0;
    int areaLength = 0;
};

// Paper size (portrait, device units) of a paper-size code of the desktop; codes this program
// does not know give A4.
struct PaperSize {
    int width = 0;
    int length = 0;
};
PaperSize paperSizeOf(int code);

enum class TextAlign { Left, Center, Right };

// One line of text. y is its top edge; x its left end. anchorX is the point the text was
// placed by (the left end, the centre or the right end, as align says).
struct TextItem {
    int x = 0;
    int y = 0;
    int anchorX = 0;
    TextAlign align = TextAlign::Left;
    std::string text;
    FontSpec font;
    int width = 0;   // advance width
    int height = 0;  // cell height of the font (ascent + descent)
    int ascent = 0;
    gui::Color color = gui::colors::black;
    std::optional<gui::Color> background;  // an opaque text cell
};

// Pen styles as the desktop numbers them.
namespace pen {
inline constexpr int Solid = 0;
inline constexpr int Dash = 1;
inline constexpr int Dot = 2;
inline constexpr int DashDot = 3;
inline constexpr int DashDotDot = 4;
inline constexpr int None = 5;
inline constexpr int InsideFrame = 6;
}  // namespace pen

// Brush styles of the printer device: hollow, solid, or a hatch pattern 0 to 5 (horizontal,
// vertical, forward diagonal, backward diagonal, cross, diagonal cross).
namespace brush {
inline constexpr int Hollow = -2;
inline constexpr int Solid = -1;
}  // namespace brush

// A straight line from (x1, y1) to (x2, y2); the end point itself is not part of it.
// penWidth 0 is the thinnest line the output can draw.
struct LineItem {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int penWidth = 1;
    int penStyle = pen::Solid;
    gui::Color color = gui::colors::black;
};

enum class ShapeKind { Rectangle, Ellipse };

// A rectangle or the ellipse inscribed in it. right and bottom lie one beyond the shape, as the
// desktop's shape calls take them.
struct ShapeItem {
    ShapeKind kind = ShapeKind::Rectangle;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int penWidth = 1;
    int penStyle = pen::Solid;
    gui::Color penColor = gui::colors::black;
    int brushStyle = brush::Hollow;
    gui::Color fillColor = gui::colors::white;
};

struct PictureItem {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QImage image;
    std::string name;  // the file it came from
};

// A part of a rich-text document placed in a box. The document is laid out in its own units
// (96 per inch, as documents read from RTF measure); `scale` turns them into device units.
struct RichTextItem {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Laid out for this box alone and only drawn afterwards (drawing a document is not a
    // const operation in Qt, hence the plain pointer type).
    std::shared_ptr<QTextDocument> document;
    double scale = 1.0;
    std::string text;  // the plain text placed on the page, paragraphs separated by "\n"
};

// A comment record passed to the output beside a drawing (text position records before and
// after a text, the position record of a bitmap); kept, not drawn.
struct CommentItem {
    std::vector<std::int32_t> values;
};

class Page {
public:
    enum class Kind { Text, Line, Shape, Picture, RichText, Comment };
    struct Entry {
        Kind kind;
        std::size_t index;
    };

    Page() = default;
    Page(int number, const PageSetup& setup) : number_(number), setup_(setup) {}

    int number() const { return number_; }
    const PageSetup& setup() const { return setup_; }

    void add(TextItem item);
    void add(LineItem item);
    void add(ShapeItem item);
    void add(PictureItem item);
    void add(RichTextItem item);
    void add(CommentItem item);
    void clear();

    const std::vector<TextItem>& texts() const { return texts_; }
    const std::vector<LineItem>& lines() const { return lines_; }
    const std::vector<ShapeItem>& shapes() const { return shapes_; }
    const std::vector<PictureItem>& pictures() const { return pictures_; }
    const std::vector<RichTextItem>& richTexts() const { return richTexts_; }
    const std::vector<CommentItem>& comments() const { return comments_; }
    // Every drawing in the order it was made (comments included).
    const std::vector<Entry>& order() const { return order_; }
    // Nothing visible was drawn (comments do not count).
    bool isBlank() const;

    // The first text item whose text is `text`, nullptr for none (for tests and checks).
    const TextItem* findText(std::string_view text) const;
    // The first text item whose text contains `part`.
    const TextItem* findTextContaining(std::string_view part) const;

private:
    int number_ = 0;
    PageSetup setup_;
    std::vector<TextItem> texts_;
    std::vector<LineItem> lines_;
    std::vector<ShapeItem> shapes_;
    std::vector<PictureItem> pictures_;
    std::vector<RichTextItem> richTexts_;
    std::vector<CommentItem> comments_;
    std::vector<Entry> order_;
};

}  // namespace report
