// Pixel lengths to twips, and the installed stand-ins and family keywords of RTF font names.
#include "platform/rtf/rtfformat.h"

#include <cmath>

namespace rtf::detail {

// Rounds to the nearest twip, halves away from zero: 1.5 pixels are 22.5 twips and give 23. The
// cut to a thousand million either way comes before the cast, because casting a double outside the
// range of int is undefined.
int toTwips(double pixels) {
    const double t = std::round(pixels * kTwipsPerPixel);
    if (t > 1e9) return 1000000000;
    if (t < -1e9) return -1000000000;
    return static_cast<int>(t);
}

namespace {

struct Substitute {
    const char* name;
    const char* installed;
};

// Compared as whole names without regard to case, so "Arial" does not catch "Arial Narrow" and the
// order of the entries does not matter.
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

}  // namespace

QStringList fontFamiliesFor(const QString& name, FontFamily family) {
    QStringList result;
    if (!name.isEmpty()) result << name;
    for (const Substitute& s : kSubstitutes) {
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
            result << QString::fromLatin1(s.installed);
            return result;
        }
    }
    switch (family) {
        case FontFamily::Swiss:
            result << QStringLiteral("Liberation Sans");
            break;
        case FontFamily::Modern:
            result << QStringLiteral("Liberation Mono");
            break;
        case FontFamily::Roman:
            result << QStringLiteral("Liberation Serif");
            break;
        default:
            break;
    }
    if (result.isEmpty()) result << QStringLiteral("Liberation Serif");
    return result;
}

QFont::StyleHint styleHintFor(FontFamily family) {
    switch (family) {
        case FontFamily::Roman:
            return QFont::Serif;
        case FontFamily::Swiss:
            return QFont::SansSerif;
        case FontFamily::Modern:
            return QFont::TypeWriter;
        case FontFamily::Script:
            return QFont::Cursive;
        case FontFamily::Decor:
            return QFont::Decorative;
        default:
            return QFont::AnyStyle;
    }
}

// An explicit hint wins over the name.
FontFamily familyForHint(QFont::StyleHint hint, const QString& name) {
    switch (hint) {
        case QFont::Serif:
            return FontFamily::Roman;
        case QFont::SansSerif:
            return FontFamily::Swiss;
        case QFont::TypeWriter:
        case QFont::Monospace:
            return FontFamily::Modern;
        case QFont::Cursive:
            return FontFamily::Script;
        case QFont::Decorative:
            return FontFamily::Decor;
        default:
            break;
    }
    // A font set by a user of the editor carries no hint; the common names have a known class.
    const QStringList families = fontFamiliesFor(name, FontFamily::Nil);
    if (families.size() > 1) {
        const QString& installed = families.at(1);
        // The prefix test takes in Liberation Sans Narrow as well.
        if (installed.startsWith(QLatin1String("Liberation Sans"))) return FontFamily::Swiss;
        if (installed == QLatin1String("Liberation Mono")) return FontFamily::Modern;
        return FontFamily::Roman;
    }
    return FontFamily::Nil;
}

// The keyword comes without its backslash. It is a string literal, so the caller must not free it.
const char* familyKeyword(FontFamily family) {
    switch (family) {
        case FontFamily::Roman:
            return "froman";
        case FontFamily::Swiss:
            return "fswiss";
        case FontFamily::Modern:
            return "fmodern";
        case FontFamily::Script:
            return "fscript";
        case FontFamily::Decor:
            return "fdecor";
        case FontFamily::Tech:
            return "ftech";
        case FontFamily::Bidi:
            return "fbidi";
        default:
            return "fnil";
    }
}

}  // namespace rtf::detail
