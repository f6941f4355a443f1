#pragma once
// Fonts of the printer device, measured at the device's one fixed resolution.
//
// A report names a font as the Windows desktop knew it ("Arial", 10 points, bold). The device
// makes it with an em height in device units (points × units per inch ÷ 72) and reads the
// metrics the reports lay out with: ascent, descent, external leading, the average character
// width and whether the font has a fixed pitch. The metrics come from the font file's own
// tables (the Windows rules for them), not from a screen or printer driver, so that a page
// breaks at the same place in the preview, in a PDF and on paper.
//
// Arial, Times New Roman and Courier New are drawn with the installed metric-compatible
// Liberation fonts (gui::fontFamilyFor), whose glyph advances equal the originals'.

#include <QFont>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace report {

// A font as the program asks for it.
struct FontSpec {
    std::string face = "Arial";
    // Height in device units, as the desktop's font call takes it: negative, the character
    // (em) height; positive, the cell height (ascent plus descent); 0, the height of 12 points.
    int height = -100;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Tenths of a degree, anticlockwise; escapement turns the text line, orientation is kept
    // for the record (the characters follow the line, as they do on the desktop's printers).
    int escapement = 0;
    int orientation = 0;
    // The size the report asked for, kept for the record and for tests.
    double pointSize = 12.0;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The metrics of a made font, in device units.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    // The weighted average width of the lower-case letters and the blank (the classic
    // definition the desktop reports for the fonts the program was written for).
    int averageCharWidth = 0;
    bool fixedPitch = false;
    int height() const { return ascent + descent; }
    int lineHeight() const { return ascent + descent + externalLeading; }
};

// A font made once and measured once: the font handle of the printer device.
class DeviceFont {
public:
    explicit DeviceFont(const FontSpec& spec);

    const FontSpec& spec() const { return spec_; }
    const FontMetrics& metrics() const { return metrics_; }
    // The Qt font to draw with (pixel size in device units, unhinted, no kerning).
    const QFont& qfont() const { return font_; }
    // The family actually used after the mapping and the font system's own substitution.
    std::string familyUsed() const;

    // Advance width of the text in device units, rounded.
    int textWidth(std::string_view utf8) const;
    int widthOf(const QString& text) const;

private:
    FontSpec spec_;
    QFont font_;
    FontMetrics metrics_;
};

// The installed family drawn for a face named by a report (any case).
std::string installedFamily(std::string_view face);

// The height for a point size as the program's font call computes it: -(points × units per
// inch ÷ 72), made whole by rounding half away from zero and kept within 16 bits (clamped, so
// that an absurd size cannot wrap into a small one). Negative for positive sizes.
int fontHeightForPoints(double points, int unitsPerInch);

}  // namespace report
