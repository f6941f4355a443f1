#pragma once
// What the reader leaves in a QTextDocument for the writer: the length unit, the properties
// that carry RTF details Qt has no place for, and the font names with their stand-ins.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextFormat>

#include "platform/rtf/rtfmodel.h"

namespace rtf::detail {

// Lengths in the document are pixels at 96 per inch, the unit QTextDocument lays out in.
inline constexpr double kTwipsPerPixel = 15.0;

inline double toPixels(int twips) {
    return twips / kTwipsPerPixel;
}
int toTwips(double pixels);

// Properties of formats in a document read from RTF.
enum Property : int {
    // Image formats of pictures read from a file keep the original bytes so that the writer
    // puts back the same picture, also one this program cannot show (a metafile).
    kPictureKind = QTextFormat::UserProperty + 0x5210,  // QString: "pngblip", "wmetafile", ...
    kPictureKindParam,                                  // int, -1 when none
    kPictureData,                                       // QByteArray
    kPicturePicW,                                       // int, \picw as read
    kPicturePicH,                                       // int, \pich as read
    // Character formats: the \fcharset of the font, kept for fonts such as Symbol.
    kFontCharset,
    // Block formats: the empty block Qt keeps before a table that starts a document; it has
    // no paragraph of its own in the file.
    kImplicitBlock,
    // Table formats: the border width of the file in twips (int). Borders are drawn at least
    // one pixel wide, so that thin ones show; the file keeps its own width.
    kTableBorderTwips,
};

// The cell format properties of the paddings left, top, right and bottom, in the order of
// RowDef::Padding.
inline constexpr int kCellPaddingSides[4] = {
    QTextFormat::TableCellLeftPadding, QTextFormat::TableCellTopPadding,
    QTextFormat::TableCellRightPadding, QTextFormat::TableCellBottomPadding};

// The families to set on a format for a font named in the file: the name itself first (it is
// what the writer puts back) and then the installed stand-in for the common Windows fonts or
// for the font's family class.
QStringList fontFamiliesFor(const QString& name, FontFamily family);
QFont::StyleHint styleHintFor(FontFamily family);
FontFamily familyForHint(QFont::StyleHint hint, const QString& name);
const char* familyKeyword(FontFamily family);

}  // namespace rtf::detail
