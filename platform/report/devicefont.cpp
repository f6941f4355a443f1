// Printer fonts measured from the font file's own tables, so pages break alike on every output.
#include "platform/report/devicefont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gui/font.h"
#include "platform/report/units.h"

namespace report {

namespace {

// Big-endian fields of the font file's tables.
int s16(const QByteArray& t, int at) {
    // A field that would run past the end of the table reads as 0, so an absent table yields
    // zeros.
    if (at + 2 > t.size()) return 0;
    // Each byte is made unsigned before the shift, because a signed char of 0x80 or more would
    // smear its sign over the high byte. The 16-bit cast then restores the field's own sign: FF 38
    // is 65336 and becomes -200.
    return std::int16_t((std::uint8_t(t[at]) << 8) | std::uint8_t(t[at + 1]));
}
int u16(const QByteArray& t, int at) {
    if (at + 2 > t.size()) return 0;
    return (std::uint8_t(t[at]) << 8) | std::uint8_t(t[at + 1]);
}
std::uint32_t u32(const QByteArray& t, int at) {
    if (at + 4 > t.size()) return 0;
    return std::uint32_t(u16(t, at)) << 16 | std::uint32_t(u16(t, at + 2));
}

// The classic weights (per thousand) of the lower-case letters a to z and the blank, by which
// the desktop averages a font's character width.
constexpr int kLetterWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                    56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

// The weights add up to 1000, so a font whose 27 advances are all 60 averages exactly 60. The
// result is in pixels of the raw font's size; 0 means the glyphs could not be matched one to one,
// and the constructor then falls back on the OS/2 table.
double weightedAverageWidth(const QRawFont& raw) {
    QString letters;
    // The letters must stand in the order of kLetterWeights, a to z and then the blank, since both
    // are read with the same index.
    for (char c = 'a'; c <= 'z'; ++c) letters += QLatin1Char(c);
    letters += QLatin1Char(' ');
    const QList<quint32> glyphs = raw.glyphIndexesForString(letters);
    if (glyphs.size() != 27) return 0;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    double sum = 0;
    for (int i = 0; i < 27 && i < advances.size(); ++i) sum += kLetterWeights[i] * advances[i].x();
    return sum / 1000.0;
}

int roundToInt(double v) {
    return int(std::lround(v));
}

}  // namespace

std::string installedFamily(std::string_view face) {
    return gui::fontFamilyFor(face);
}

int fontHeightForPoints(double points, int unitsPerInch) {
    const double h = -(points * unitsPerInch / 72.0);
    // The limit is applied while the value is still a double, before lround has to fit it into a
    // whole number.
    const double clamped = std::clamp(h, -32768.0, 32767.0);
    return int(std::lround(clamped));
}

// spec_ keeps the request unchanged, even a height of 0, so a font can be found again by comparing
// specs.
DeviceFont::DeviceFont(const FontSpec& spec) : spec_(spec) {
    font_.setFamily(QString::fromStdString(installedFamily(spec.face)));
    font_.setBold(spec.bold);
    font_.setItalic(spec.italic);
    font_.setUnderline(spec.underline);
    font_.setKerning(false);
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setStyleStrategy(QFont::PreferOutline);

    int height = spec.height;
    if (height == 0) height = fontHeightForPoints(12.0, kUnitsPerInch);

    // The tables do not depend on the size; read them once at a size of one em unit per pixel.
    font_.setPixelSize(std::max(1, std::abs(height)));
    QRawFont raw = QRawFont::fromFont(font_);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    const QByteArray hhea = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
    const QByteArray post = raw.isValid() ? raw.fontTable("post") : QByteArray();
    const double unitsPerEm = raw.isValid() ? raw.unitsPerEm() : 0;
    // The sizes reach just past the last fields read below: bytes 76 and 77 of OS/2, 8 and 9 of
    // hhea. The post table is not required, as fixed pitch has another source.
    const bool tables = os2.size() >= 78 && hhea.size() >= 10 && unitsPerEm > 0;

    if (tables) {
        const int winAscent = u16(os2, 74);
        const int winDescent = u16(os2, 76);
        // A negative height is the em size itself: -83 gives 83. A positive one is a cell height
        // and is converted: 115 with 2048 units per em and a cell of 2355 gives 100.
        int em = -height;
        if (height > 0 && winAscent + winDescent > 0)
            em = roundToInt(double(height) * unitsPerEm / (winAscent + winDescent));
        em = std::max(1, em);
        font_.setPixelSize(em);
        // The raw font is made again because its advances depend on the pixel size just set.
        raw = QRawFont::fromFont(font_);

        const double scale = em / unitsPerEm;
        const int hheaAscent = s16(hhea, 4);
        const int hheaDescent = s16(hhea, 6);
        const int lineGap = s16(hhea, 8);
        metrics_.ascent = roundToInt(winAscent * scale);
        metrics_.descent = roundToInt(winDescent * scale);
        // hheaDescent is negative below the baseline, so subtracting it adds its depth. The gap
        // shrinks by whatever the Windows cell already covers: gap 100, cell 2300 and hhea 1900
        // and -300 leave 100 - (2300 - 2200) = 0.
        const int leading = lineGap - ((winAscent + winDescent) - (hheaAscent - hheaDescent));
        metrics_.externalLeading = std::max(0, roundToInt(leading * scale));
        metrics_.fixedPitch =
            post.size() >= 16 ? u32(post, 12) != 0 : QFontInfo(font_).fixedPitch();
        double average = raw.isValid() ? weightedAverageWidth(raw) : 0;
        // This average is in font units and needs the scale; the weighted one is already in
        // pixels.
        if (average <= 0) average = s16(os2, 2) * scale;
        metrics_.averageCharWidth = std::max(1, roundToInt(average));
    } else {
        // A font without the usual tables: take what the font system says.
        if (height > 0) font_.setPixelSize(std::max(1, roundToInt(height * 0.87)));
        // For a negative height the pixel size set before the tables were read still holds here.
        const QFontMetricsF fm(font_);
        metrics_.ascent = roundToInt(fm.ascent());
        metrics_.descent = roundToInt(fm.descent());
        metrics_.externalLeading = std::max(0, roundToInt(fm.leading()));
        metrics_.averageCharWidth = std::max(1, roundToInt(fm.averageCharWidth()));
        metrics_.fixedPitch = QFontInfo(font_).fixedPitch();
    }
}

std::string DeviceFont::familyUsed() const {
    return QFontInfo(font_).family().toStdString();
}

int DeviceFont::textWidth(std::string_view utf8) const {
    return widthOf(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

int DeviceFont::widthOf(const QString& text) const {
    if (text.isEmpty()) return 0;
    // The sum is rounded once, so widths of parts need not add up to the whole: three advances of
    // 10.4 give 31, not 30.
    return roundToInt(QFontMetricsF(font_).horizontalAdvance(text));
}

}  // namespace report
