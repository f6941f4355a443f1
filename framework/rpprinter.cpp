// The printer device reports draw through: units, fonts, text, lines, pictures, page callbacks.
#include "framework/rpprinter.h"

#include <algorithm>
#include <cmath>

#include "framework/dibmp.h"
#include "framework/rtf.h"
#include "platform/os/programlog.h"
#include "platform/report/devicefont.h"
#include "platform/report/textbox.h"

namespace fw {

namespace {

// Text-position records passed to the output around each text.
constexpr std::int32_t kTextBegins = 0xFFFE;
constexpr std::int32_t kTextEnds = 0xFFFF;
// The position record passed before a bitmap.
constexpr std::int32_t kBitmapMark = 999999;

// The alignment values the desktop's text call takes.
constexpr int kSystemLeft = 0;
constexpr int kSystemRight = 2;
// These differ from the numbers the reports pass: textOut turns 1 (centred) into 6, while 2
// (right) stays 2.
constexpr int kSystemCenter = 6;

// Characters (code points) of a UTF-8 text.
int charCount(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "Größe" has seven bytes
    // and counts 5.
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A text that is one figure as the reports print them, blanks around it aside: a sign, digits
// grouped by points, a decimal comma, and a trailing per cent sign or the mark of a sum that
// lacks an amount ("-1.234,50", "200.000", "12,5%", "310,75*").
bool isPrintedFigure(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A text that is empty or all blanks ends here, so the trimmed text has at least one character
    // and `front()` below is valid.
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // One leading sign is passed over. The loop then takes digits, points and commas in any order;
    // the grouping is not checked, so "1.2,3" counts as a figure too.
    std::size_t i = text.front() == '-' || text.front() == '+' ? 1 : 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c != '.' && c != ',')
            break;
    }
    // What follows the digits decides: "12,5%" leaves "%" and passes, "12 kg" leaves " kg" and
    // does not. A lone "-" fails for want of a digit.
    const std::string_view rest = text.substr(i);
    return digits && (rest.empty() || rest == "%" || rest == "*");
}

// Rounded to whole device units; absurd values are held to a range that cannot overflow.
long roundUnits(double v) {
    // NaN compares false with both bounds and would pass through the clamp, and lround has no
    // defined result for it.
    if (std::isnan(v)) return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The bounds also fit a 32-bit
    // int, to which the callers cast the result.
    return std::lround(std::clamp(v, -1.0e9, 1.0e9));
}

}  // namespace

// --- PageCallbacks ------------------------------------------------------------------------------

PageCallbacks::~PageCallbacks() = default;
// These defaults let a report override only the callbacks it needs. PRINTSETPAGE hands back the
// page it was given; the others that have a default here return -1.
long PageCallbacks::PRINTSTART(RPPRINTER&) {
    return -1;
}
long PageCallbacks::PRINTSETPAGE(RPPRINTER&, long page) {
    return page;
}
long PageCallbacks::PRINTPAGEHEADER(RPPRINTER&, bool) {
    return -1;
}
long PageCallbacks::PRINTPAGEFOOTER(RPPRINTER&) {
    return -1;
}
long PageCallbacks::PRINTEND() {
    return -1;
}

// --- construction and font --------------------------------------------------------------------

RPPRINTER::RPPRINTER(gui::Window* owner, PageCallbacks& report)
    : report::PrinterDevice(owner), report_(report) {
    setNoSelection(true);
    // The font also sets the width and height of the character cell, which conversions in that
    // unit need, so it is built before anything is drawn.
    _CREATEFONT();
}

RPPRINTER::~RPPRINTER() {
    AXIT();
}

// Drops only the font object. The face, size and style stay, so deviceFont() can build it again,
// and a second call does nothing.
void RPPRINTER::AXIT() {
    font_.reset();
}

// Replaces every property of the font, so a style not passed on is lost. With character cells as
// the unit the same row value then means another place, while the cursor, held in device units,
// stays where it is on the page.
RPPRINTER& RPPRINTER::SETFONT(std::string_view face, double pointSize, bool bold, bool italic,
                              bool underline, int orientation, int escapement) {
    face_ = std::string(face);
    pointSize_ = pointSize;
    bold_ = bold;
    italic_ = italic;
    underline_ = underline;
    orientation_ = orientation;
    escapement_ = escapement;
    _CREATEFONT();
    return *this;
}

// Builds the font from the stored properties and derives the cell from its metrics. Whatever
// changes one of those properties must call this, or the text and the cell sizes no longer match.
void RPPRINTER::_CREATEFONT() {
    report::FontSpec spec;
    spec.face = face_;
    spec.pointSize = pointSize_;
    spec.height = report::fontHeightForPoints(pointSize_, logPixelsPerInchY());
    spec.bold = bold_;
    spec.italic = italic_;
    spec.underline = underline_;
    spec.escapement = escapement_;
    spec.orientation = orientation_;
    font_ = std::make_unique<report::DeviceFont>(spec);
    const report::FontMetrics& m = font_->metrics();
    // A variable-pitch font counts one and a half times the average width.
    avgCharWidth_ = m.averageCharWidth;
    // The shift halves in whole numbers: an average width of 11 becomes 11 + 5 = 16.
    if (!m.fixedPitch) avgCharWidth_ += avgCharWidth_ >> 1;
    // The external leading belongs to the cell, so this is the distance from one line to the next
    // and not the height of the letters alone.
    lineHeight_ = m.height() + m.externalLeading;
}

// Builds the font on first use after AXIT. The cast is needed because const methods measure text
// too. The reference is valid only until `font_` is replaced.
const report::DeviceFont& RPPRINTER::deviceFont() const {
    if (!font_) const_cast<RPPRINTER*>(this)->_CREATEFONT();
    return *font_;
}

// --- conversions
// ----------------------------------------------------------------------------------

long RPPRINTER::toUnits(double value, bool horizontal) const {
    const double perInch = horizontal ? logPixelsPerInchX() : logPixelsPerInchY();
    switch (unit_) {
        case unit::Inch:
            return roundUnits(value * perInch);
        case unit::Centimetre:
            return roundUnits(value * perInch / 2.54);
        case unit::Millimetre:
            return roundUnits(value * perInch / 25.4);
        case unit::CharacterCell:
            // With a cell 16 units wide, column 2 lies at 32.
            return roundUnits(value * (horizontal ? avgCharWidth_ : lineHeight_));
        default:
            return roundUnits(value);
    }
}

// The reverse of toUnits, without rounding. A value that went through both comes back as the
// nearest whole device unit: 1 mm at 300 pixels per inch becomes 12 units and returns as 1.016 mm.
double RPPRINTER::fromUnits(double units, bool horizontal) const {
    const double perInch = horizontal ? logPixelsPerInchX() : logPixelsPerInchY();
    switch (unit_) {
        case unit::Inch:
            return units / perInch;
        case unit::Centimetre:
            return units / perInch * 2.54;
        case unit::Millimetre:
            return units / perInch * 25.4;
        case unit::CharacterCell: {
            const int cell = horizontal ? avgCharWidth_ : lineHeight_;
            // A cell of size 0 would mean a division by zero; the units are then returned as they
            // are.
            return cell != 0 ? units / cell : units;
        }
        default:
            return units;
    }
}

// Serves the margins, which the device takes in inches. Unlike toUnits it does not round.
double RPPRINTER::toInches(double value, bool horizontal) const {
    const double perInch = horizontal ? logPixelsPerInchX() : logPixelsPerInchY();
    switch (unit_) {
        case unit::Inch:
            return value;
        case unit::Centimetre:
            return value / 2.54;
        case unit::Millimetre:
            return value / 25.4;
        case unit::CharacterCell:
            // Cells go through device units: 10 columns of 16 units at 300 per inch are 160 / 300,
            // about 0.533 inches.
            return value * (horizontal ? avgCharWidth_ : lineHeight_) / perInch;
        case unit::DeviceUnit:
            return value / perInch;
        default:  // taken as inches
            return value;
    }
}

// The reverse of toInches, used to report a margin in the current unit.
double RPPRINTER::fromInches(double inches, bool horizontal) const {
    const double perInch = horizontal ? logPixelsPerInchX() : logPixelsPerInchY();
    switch (unit_) {
        case unit::Inch:
            return inches;
        case unit::Centimetre:
            return inches * 2.54;
        case unit::Millimetre:
            return inches * 25.4;
        case unit::CharacterCell: {
            const int cell = horizontal ? avgCharWidth_ : lineHeight_;
            return cell != 0 ? inches * perInch / cell : inches;
        }
        case unit::DeviceUnit:
            // Device units come in whole numbers only: 0.1234 inches at 300 per inch are 37.02 and
            // give 37.
            return double(roundUnits(inches * perInch));
        default:
            return inches;
    }
}

// In this family the H methods use the horizontal resolution and the cell's width, the V methods
// the vertical resolution and the line height. Passing a column to a V method gives a wrong place
// wherever the two differ.
long RPPRINTER::_XLATEHUNITOFMEASURE2LOGICAL(double value) const {
    return toUnits(value, true);
}
long RPPRINTER::_XLATEVUNITOFMEASURE2LOGICAL(double value) const {
    return toUnits(value, false);
}
double RPPRINTER::_XLATEHLOGICAL2UNITOFMEASURE(double units) const {
    return fromUnits(units, true);
}
double RPPRINTER::_XLATEVLOGICAL2UNITOFMEASURE(double units) const {
    return fromUnits(units, false);
}
double RPPRINTER::_XLATEHUNITOFMEASURE2INCHES(double value) const {
    return toInches(value, true);
}
double RPPRINTER::_XLATEVUNITOFMEASURE2INCHES(double value) const {
    return toInches(value, false);
}
double RPPRINTER::_XLATEHINCHES2UNITOFMEASURE(double inches) const {
    return fromInches(inches, true);
}
double RPPRINTER::_XLATEVINCHES2UNITOFMEASURE(double inches) const {
    return fromInches(inches, false);
}

// --- metrics, cursor, area ----------------------------------------------------------------------

double RPPRINTER::AVGCHARWIDTH() const {
    return fromUnits(avgCharWidth_, true);
}
double RPPRINTER::AVGCHARHEIGHT() const {
    return fromUnits(lineHeight_, false);
}
// The cursor is stored in whole device units and converted on reading, so it keeps its place on
// the page when the unit changes.
double RPPRINTER::PROW() const {
    return fromUnits(row_, false);
}
// The value is rounded to a device unit, so reading it back can differ a little from what was set.
void RPPRINTER::PROW(double row) {
    row_ = int(toUnits(row, false));
}
double RPPRINTER::PCOL() const {
    return fromUnits(column_, true);
}
void RPPRINTER::PCOL(double column) {
    column_ = int(toUnits(column, true));
}
// Only calculates the row one line below the cursor; the cursor itself does not move.
double RPPRINTER::NEXTPROW() const {
    return PROW() + AVGCHARHEIGHT();
}
double RPPRINTER::PRINTAREAWIDTH() const {
    return fromUnits(logPrintAreaWidth(), true);
}
double RPPRINTER::PRINTAREALENGTH() const {
    return fromUnits(logPrintAreaLength(), false);
}
double RPPRINTER::TOPMARGIN() const {
    return fromInches(topMargin(), false);
}
void RPPRINTER::TOPMARGIN(double margin) {
    // Margins are stored in inches, independent of the current unit, so one set in centimetres can
    // be read back in millimetres.
    setTopMargin(toInches(margin, false));
}
double RPPRINTER::BOTTOMMARGIN() const {
    return fromInches(bottomMargin(), false);
}
void RPPRINTER::BOTTOMMARGIN(double margin) {
    setBottomMargin(toInches(margin, false));
}
double RPPRINTER::LEFTMARGIN() const {
    return fromInches(leftMargin(), true);
}
void RPPRINTER::LEFTMARGIN(double margin) {
    setLeftMargin(toInches(margin, true));
}
double RPPRINTER::RIGHTMARGIN() const {
    return fromInches(rightMargin(), true);
}
void RPPRINTER::RIGHTMARGIN(double margin) {
    setRightMargin(toInches(margin, true));
}

// --- text ---------------------------------------------------------------------------------------

void RPPRINTER::textComment(std::int32_t marker, int align, int x, int y, int w, int h) {
    // The order of the numbers is fixed, with x before y, while the drawing methods take the row
    // before the column.
    output().add(report::CommentItem{{marker, align, x, y, w, h}});
}

RPPRINTER& RPPRINTER::TEXTOUT(std::optional<double> row, std::optional<double> column,
                              std::string_view text, int alignment, std::optional<gui::Color> color,
                              std::optional<gui::Color> background) {
    // Without an output nothing is drawn and the cursor stays; the other drawing methods keep the
    // same rule.
    if (!producesOutput()) return *this;
    // A missing row or column comes from the cursor, so calls without a position continue where
    // the last text ended.
    return textOut(row.value_or(PROW()), column.value_or(PCOL()), text,
                   deviceFont().textWidth(text), alignment, color, background);
}

// Takes the width already measured, so that FIGUREOUT need not measure twice. The width must come
// from the current font, as it places aligned text and moves the cursor.
RPPRINTER& RPPRINTER::textOut(double row, double column, std::string_view text, int width,
                              int alignment, std::optional<gui::Color> color,
                              std::optional<gui::Color> background) {
    const int y = int(toUnits(row, false));
    const int x = int(toUnits(column, true));
    const report::DeviceFont& font = deviceFont();

    report::TextItem t;
    t.text = std::string(text);
    t.font = font.spec();
    t.width = width;
    t.height = font.metrics().height();
    t.ascent = font.metrics().ascent;
    t.y = y;
    t.anchorX = x;
    t.color = color.value_or(gui::colors::black);
    t.background = background;
    int system = kSystemLeft;
    // `anchorX` keeps the point the caller gave, `x` becomes the left edge. At column 500 with a
    // width of 120, right-aligned text starts at 380 and centred text at 440.
    if (alignment == 2) {
        system = kSystemRight;
        t.align = report::TextAlign::Right;
        t.x = x - t.width;
    } else if (alignment == 1) {
        system = kSystemCenter;
        t.align = report::TextAlign::Center;
        t.x = x - t.width / 2;
    } else {
        t.x = x;
    }

    // The records carry an estimate, the average width times the number of characters and two line
    // heights, not the measured size of the text.
    const int commentWidth = int(toUnits(AVGCHARWIDTH() * charCount(text), true)) + 1;
    const int commentHeight = int(toUnits(2 * AVGCHARHEIGHT(), false)) + 1;
    textComment(kTextBegins, system, x, y, commentWidth, commentHeight);
    output().add(std::move(t));
    textComment(kTextEnds, system, x, y, commentWidth, commentHeight);

    // The row stays at the top of this text, so a following text without a row lands on the same
    // line; NEXTPROW gives the one below.
    row_ = y;
    // The column moves by the text's width from the point it was placed by, whatever the
    // alignment: right-aligned text leaves the cursor beyond its own right end.
    PCOL(fromUnits(x, true) + fromUnits(width, true));
    return *this;
}

RPPRINTER& RPPRINTER::DRAWTEXT(std::optional<double> row, std::optional<double> column,
                               std::string_view text, std::optional<double> height,
                               std::optional<double> width, int alignment,
                               std::optional<gui::Color> seventh,
                               std::optional<gui::Color> background, bool wrap) {
    if (!producesOutput()) return *this;
    // Without a position the box starts at the cursor. Without a size it is one line high and one
    // average width per character wide: three characters of 16 units make 48.
    const double r = row.value_or(PROW());
    const double c = column.value_or(PCOL());
    const double h = height.value_or(AVGCHARHEIGHT());
    const double w = width.value_or(AVGCHARWIDTH() * charCount(text));
    if (background)
        DRAWRECTANGLE(r, c, r + h, c + w, 1, 0, *background, report::brush::Solid, *background);

    const int top = int(toUnits(r, false));
    const int left = int(toUnits(c, true));
    const int boxHeight = int(toUnits(h, false)) + 1;
    // The box is one unit larger than asked for in both directions, so `boxWidth - 1` below is the
    // width the caller gave.
    const int boxWidth = int(toUnits(w, true)) + 1;
    // Only 1, 2 and 4 reach the layout as flags; any other alignment becomes 0 and is anchored at
    // the left edge.
    const int flags = (alignment == 1 || alignment == 2 || alignment == 4) ? alignment : 0;
    const int right = left + boxWidth;
    int bottom = top + boxHeight;

    // Measuring pass, then the drawing pass.
    // A box whose width the caller left to the device was made to hold the text on one line;
    // a text a little wider than the average (capitals) stays on that line.
    const bool wordWrap = wrap && width.has_value();
    report::TextBoxLayout laid =
        report::layoutTextBox(deviceFont(), text, left, top, right, bottom, flags, wordWrap);
    // A figure the box given does not hold is neither broken nor run over the box's
    // neighbours: it takes a smaller size of the font on the line's base line, or is marked.
    std::unique_ptr<report::DeviceFont> smaller;
    // Applies only to a box whose width was given. A figure that wrapped or is wider than the box
    // goes on; other text keeps its first layout. The test reads the first line, so it relies on
    // the layout holding one.
    if (width.has_value() && (laid.lines.size() > 1 || laid.lines.front().width > boxWidth - 1) &&
        isPrintedFigure(text)) {
        // Gives nothing when even the smallest size is too wide; the marks are then set in the
        // normal font instead of the figure.
        smaller = smallerFigureFont(text, boxWidth - 1);
        const std::string_view shown = smaller ? text : std::string_view("***");
        // Laid out again without wrapping, because both the smaller figure and the marks belong on
        // one line.
        laid = report::layoutTextBox(smaller ? *smaller : deviceFont(), shown, left, top, right,
                                     bottom, flags, false);
        if (smaller) {
            // The smaller font has a smaller ascent. With 40 and 32 the lines move down by 8
            // units, and both sizes share one base line.
            const int lower = deviceFont().metrics().ascent - smaller->metrics().ascent;
            for (report::TextBoxLine& line : laid.lines) line.y += lower;
        }
    }
    const report::DeviceFont& font = smaller ? *smaller : deviceFont();
    // Reaches from the top of the box to the top of the last line, plus one line height.
    const int commentHeight = (laid.lastLineTop - top) + int(toUnits(AVGCHARHEIGHT(), false));
    // A text longer than its box goes on below it; the box grows to hold it.
    bottom = std::max(bottom, laid.textBottom + 1);

    // The records before and after the lines carry the same numbers and enclose all lines of the
    // box, so a wrapped text still has one pair.
    textComment(kTextBegins, flags, left, top, boxWidth, commentHeight);
    for (const report::TextBoxLine& line : laid.lines) {
        report::TextItem t;
        t.text = line.text;
        t.font = font.spec();
        t.width = line.width;
        t.height = font.metrics().height();
        t.ascent = font.metrics().ascent;
        t.x = line.x;
        t.y = line.y;
        // The layout has already set `line.x`. The alignment and the anchor add the point the line
        // hangs on: the right edge, the middle or the left edge of the box.
        if ((flags & report::boxalign::Right) != 0) {
            t.align = report::TextAlign::Right;
            t.anchorX = right;
        } else if ((flags & report::boxalign::Center) != 0) {
            t.align = report::TextAlign::Center;
            t.anchorX = left + boxWidth / 2;
        } else {
            t.anchorX = left;
        }
        // `seventh` is the colour of the text; black when none is given.
        t.color = seventh.value_or(gui::colors::black);
        output().add(std::move(t));
    }
    textComment(kTextEnds, flags, left, top, boxWidth, commentHeight);

    // The cursor goes to the last line's place in the box. For a box at 100 with a line height of
    // 50 and the default height, `bottom` is 151 and the row becomes 100 again; a box that grew
    // moves it down accordingly.
    row_ = bottom - lineHeight_ - 1;
    // One unit back from the widened edge, which is the left edge plus the width asked for.
    column_ = right - 1;
    return *this;
}

// Keeps a figure within `width`: one that fits is drawn as it is, a wider one in a smaller size,
// and one too wide even then as "***". So a column never shows a figure with digits missing.
RPPRINTER& RPPRINTER::FIGUREOUT(std::optional<double> row, std::optional<double> column,
                                std::string_view figure, double width, int alignment) {
    if (!producesOutput()) return *this;
    const double r = row.value_or(PROW());
    const double c = column.value_or(PCOL());
    const int cell = int(toUnits(width, true));
    const int wide = deviceFont().textWidth(figure);
    // The comparison is made in device units, and a figure exactly as wide as the cell still fits.
    if (wide <= cell) return textOut(r, c, figure, wide, alignment, {}, {});
    std::unique_ptr<report::DeviceFont> smaller = smallerFigureFont(figure, cell);
    if (!smaller) return TEXTOUT(r, c, "***", alignment);
    // The smaller figure stands on the base line of its row.
    const int lower = deviceFont().metrics().ascent - smaller->metrics().ascent;
    // TEXTOUT measures and draws with `font_`, so the smaller font takes its place for this one
    // call. The cell sizes stay those of the normal font, since only _CREATEFONT sets them.
    std::swap(font_, smaller);
    TEXTOUT(r + fromUnits(lower, false), c, figure, alignment);
    // Puts the normal font back; without this every later text would be drawn in the small size.
    std::swap(font_, smaller);
    // The lowered text moved the row cursor with it. Setting it back keeps the next figure of the
    // row on the same line; the column stays where TEXTOUT left it.
    PROW(r);
    return *this;
}

// Returns the largest font that fits the cell, or nothing when none does. The caller owns it, and
// the device's own font is not changed.
std::unique_ptr<report::DeviceFont> RPPRINTER::smallerFigureFont(std::string_view figure,
                                                                 int cell) const {
    // Starts from a copy of the current font's description, so face, weight and slant stay and
    // only the size and height change.
    report::FontSpec spec = deviceFont().spec();
    // Goes down in half points, the smallest size included: from 10 points it tries 9.5, then 9,
    // and so on. The first that fits is the largest of these steps.
    for (double size = pointSize_ - 0.5; size >= kSmallestFigurePoints; size -= 0.5) {
        spec.pointSize = size;
        spec.height = report::fontHeightForPoints(size, logPixelsPerInchY());
        auto font = std::make_unique<report::DeviceFont>(spec);
        if (font->textWidth(figure) <= cell) return font;
    }
    return nullptr;
}

// Answers 0 while there is no output, so a layout calculated from it holds only while printing or
// previewing.
double RPPRINTER::GETTEXTLENGTH(std::string_view text) const {
    if (!producesOutput()) return 0;
    return fromUnits(deviceFont().textWidth(text), true);
}

std::string RPPRINTER::GETTEXTFACE() const {
    if (!inPrint() && !inPreview()) return {};
    const report::DeviceFont& font = deviceFont();
    const std::string used = font.familyUsed();
    // When the family in use is the one installed for the requested face, the requested name is
    // returned; otherwise the name of the family that stands in for it.
    std::string face = used == report::installedFamily(face_) ? face_ : used;
    // The name is held to 79 bytes. The cut moves back while it points at a continuation byte, so
    // no character is split: if byte 79 is the second half of an "ö", the name ends after 78
    // bytes.
    if (face.size() > 79) {
        std::size_t cut = 79;
        while (cut > 0 && (static_cast<unsigned char>(face[cut]) & 0xC0) == 0x80) --cut;
        face.resize(cut);
    }
    return face;
}

// --- drawing ------------------------------------------------------------------------------------

RPPRINTER::Brush RPPRINTER::_RPCREATEBRUSH(int style, gui::Color color) {
    return {style, color};
}

// Ends that are not given come from the cursor, and the cursor does not move, so several lines can
// start from the same point.
RPPRINTER& RPPRINTER::DRAWLINE(std::optional<double> row1, std::optional<double> column1,
                               std::optional<double> row2, std::optional<double> column2,
                               int penWidth, int penStyle, std::optional<gui::Color> color) {
    if (!producesOutput()) return *this;
    report::LineItem l;
    l.y1 = int(toUnits(row1.value_or(PROW()), false));
    l.x1 = int(toUnits(column1.value_or(PCOL()), true));
    l.y2 = int(toUnits(row2.value_or(PROW()), false));
    l.x2 = int(toUnits(column2.value_or(PCOL()), true));
    // A pen that is not solid gets width 0 in place of 1. A solid pen keeps its 1, and any other
    // width passes unchanged whatever the style.
    l.penWidth = (penStyle == report::pen::Solid || penWidth != 1) ? penWidth : 0;
    l.penStyle = penStyle;
    l.color = color.value_or(gui::colors::black);
    output().add(l);
    return *this;
}

// Rectangles and ellipses share this path and differ only in the kind. The cursor stands in for
// missing corners and is not moved.
RPPRINTER& RPPRINTER::drawShape(bool ellipse, std::optional<double> row1,
                                std::optional<double> column1, std::optional<double> row2,
                                std::optional<double> column2, int penWidth, int penStyle,
                                std::optional<gui::Color> color, std::optional<int> brushStyle,
                                std::optional<gui::Color> fill) {
    if (!producesOutput()) return *this;
    report::ShapeItem s;
    s.kind = ellipse ? report::ShapeKind::Ellipse : report::ShapeKind::Rectangle;
    s.top = int(toUnits(row1.value_or(PROW()), false));
    s.left = int(toUnits(column1.value_or(PCOL()), true));
    // The caller's lower and right edges belong to the shape.
    s.bottom = int(toUnits(row2.value_or(PROW()), false)) + 1;
    // One is added because the item's right and bottom edges lie just outside the shape: columns
    // 10 to 20 are stored as 10 and 21.
    s.right = int(toUnits(column2.value_or(PCOL()), true)) + 1;
    s.penWidth = (penStyle == report::pen::Solid || penWidth != 1) ? penWidth : 0;
    s.penStyle = penStyle;
    s.penColor = color.value_or(gui::colors::black);
    // The fill colour counts only together with a brush style. With a style and no colour the
    // shape is filled white; without a style it stays hollow and `fill` is ignored.
    if (brushStyle) {
        const Brush b = _RPCREATEBRUSH(*brushStyle, fill.value_or(gui::colors::white));
        s.brushStyle = b.style;
        s.fillColor = b.color;
    } else {
        s.brushStyle = report::brush::Hollow;
    }
    output().add(s);
    return *this;
}

RPPRINTER& RPPRINTER::DRAWRECTANGLE(std::optional<double> row1, std::optional<double> column1,
                                    std::optional<double> row2, std::optional<double> column2,
                                    int penWidth, int penStyle, std::optional<gui::Color> color,
                                    std::optional<int> brushStyle, std::optional<gui::Color> fill) {
    return drawShape(false, row1, column1, row2, column2, penWidth, penStyle, color, brushStyle,
                     fill);
}

RPPRINTER& RPPRINTER::DRAWELLIPSE(std::optional<double> row1, std::optional<double> column1,
                                  std::optional<double> row2, std::optional<double> column2,
                                  int penWidth, int penStyle, std::optional<gui::Color> color,
                                  std::optional<int> brushStyle, std::optional<gui::Color> fill) {
    return drawShape(true, row1, column1, row2, column2, penWidth, penStyle, color, brushStyle,
                     fill);
}

RPPRINTER& RPPRINTER::_DRAWBMP(std::optional<double> row, std::optional<double> column,
                               DIBMP& bitmap, std::optional<double> extent1,
                               std::optional<double> extent2, std::optional<double> extent3,
                               std::optional<double> extent4, const rt::Value& further) {
    if (!producesOutput()) return *this;
    const int y = int(toUnits(row.value_or(PROW()), false));
    const int x = int(toUnits(column.value_or(PCOL()), true));
    // The extents alternate: the first and third are vertical, the second and fourth horizontal. A
    // missing one stays missing and is not replaced by the cursor, so DrawDIB can tell that it was
    // not given.
    auto vertical = [this](std::optional<double> v) -> std::optional<int> {
        if (!v) return std::nullopt;
        return int(toUnits(*v, false));
    };
    auto horizontal = [this](std::optional<double> v) -> std::optional<int> {
        if (!v) return std::nullopt;
        return int(toUnits(*v, true));
    };
    // The mark must come directly before the picture's own items, since it announces the bitmap
    // and its row.
    output().add(report::CommentItem{{kBitmapMark, y}});
    bitmap.DrawDIB(output(), y, x, vertical(extent1), horizontal(extent2), vertical(extent3),
                   horizontal(extent4), further);
    return *this;
}

RPPRINTER& RPPRINTER::DRAWBMP(std::optional<double> row, std::optional<double> column,
                              const std::string& fileName, std::optional<double> extent1,
                              std::optional<double> extent2, std::optional<double> extent3,
                              std::optional<double> extent4, const rt::Value& further) {
    // Returns before loading, so no file is read and nothing is logged when there is no output.
    if (!producesOutput()) return *this;
    DIBMP bitmap;
    // A picture that cannot be read is left out of the page; the program's log tells why.
    if (bitmap.LoadDIBFromFile(fileName))
        _DRAWBMP(row, column, bitmap, extent1, extent2, extent3, extent4, further);
    else
        os::logNote(bitmap.Error());
    // Runs whether or not the picture was loaded.
    bitmap.Destroy();
    return *this;
}

RPPRINTER& RPPRINTER::_DRAWRTF(std::optional<double> row, std::optional<double> column, RTF& rtf,
                               std::optional<double> height, std::optional<double> width,
                               std::optional<long> further, std::optional<bool> flag) {
    if (!producesOutput()) return *this;
    const int y = int(toUnits(row.value_or(PROW()), false));
    const int x = int(toUnits(column.value_or(PCOL()), true));
    // A missing height or width reaches from the start point to the end of the print area: with a
    // length of 3000 units and y at 400, 2600 remain.
    const int h = height ? int(toUnits(*height, false)) : logPrintAreaLength() - y;
    const int w = width ? int(toUnits(*width, true)) : logPrintAreaWidth() - x;
    rtf.DrawText(*this, y, x, h, w, further.value_or(1), flag.value_or(true));
    return *this;
}

RPPRINTER& RPPRINTER::DRAWRTF(std::optional<double> row, std::optional<double> column,
                              const std::string& fileName, std::optional<double> height,
                              std::optional<double> width, std::optional<long> further) {
    if (!producesOutput()) return *this;
    RTF rtf;
    // An RTF file that cannot be read is left out of the page; the program's log tells why.
    if (rtf.LoadRTFFromFile(fileName)) {
        _DRAWRTF(row, column, rtf, height, width, further, true);
    } else {
        std::string note = "RTF-Datei nicht lesbar: " + fileName;
        // The reason is added only when there is one that says more than the note, so the log does
        // not show the same sentence twice.
        if (!rtf.Error().empty() && rtf.Error() != note) note += " (" + rtf.Error() + ")";
        os::logNote(note);
    }
    rtf.Destroy();
    return *this;
}

// --- page callbacks -----------------------------------------------------------------------------

long RPPRINTER::CALLPRINTSETPAGE(long page) {
    // The cursor returns to the top left before the report is called, so a page does not begin
    // where the previous one ended.
    row_ = 0;
    column_ = 0;
    return report_.PRINTSETPAGE(*this, page);
}

long RPPRINTER::CALLPRINTPAGEHEADER() {
    // Reset once more, because the report may have moved the cursor in PRINTSETPAGE.
    row_ = 0;
    column_ = 0;
    return report_.PRINTPAGEHEADER(*this, true);
}

long RPPRINTER::callPrintStart() {
    return report_.PRINTSTART(*this);
}
long RPPRINTER::callPrintSetPage(int page) {
    // Goes through the public method, so the cursor is reset on this way as well.
    return CALLPRINTSETPAGE(page);
}
long RPPRINTER::callPrintPageHeader() {
    return CALLPRINTPAGEHEADER();
}
long RPPRINTER::callPrintPageBody() {
    // The cursor is not reset for the body or the footer: the body goes on where the header left
    // it, and the footer where the body ended.
    return report_.PRINTPAGEBODY(*this, true);
}
long RPPRINTER::callPrintPageFooter() {
    return report_.PRINTPAGEFOOTER(*this);
}
long RPPRINTER::callPrintEnd() {
    return report_.PRINTEND();
}

// --- jobs
// -----------------------------------------------------------------------------------------

bool RPPRINTER::PRINT(std::string_view jobName, std::string_view printFile,
                      std::string_view caption, std::string_view, bool, bool) {
    // The unnamed parameters have no effect; only the three names are passed on, as strings of
    // their own.
    return print(std::string(jobName), std::string(printFile), std::string(caption));
}

bool RPPRINTER::PRINTPREVIEW(std::string_view jobName, std::string_view printFile,
                             std::string_view title, std::string_view progressText, bool, bool,
                             bool, std::optional<int> kind, const rt::Value&,
                             report::PreviewWindowFactory windowClass) {
    report::PreviewOptions options;
    options.jobName = std::string(jobName);
    options.printFile = std::string(printFile);
    options.title = std::string(title);
    options.progressText = std::string(progressText);
    // Only the value 1 asks for a child window; a missing or any other value does not.
    options.asChildWindow = kind.has_value() && *kind == 1;
    options.windowFactory = std::move(windowClass);
    return printPreview(options);
}

}  // namespace fw
