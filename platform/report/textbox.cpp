// Breaking a text into the lines of a box, at line ends and, with word wrap, at blanks.
#include "platform/report/textbox.h"

#include <QString>
#include <QStringList>

#include "platform/report/devicefont.h"

namespace report {

namespace {

// The lines one paragraph takes in a box `width` wide.
QStringList wrapParagraph(const DeviceFont& font, QString rest, int width) {
    QStringList out;
    while (!rest.isEmpty()) {
        if (font.widthOf(rest) <= width) {
            out << rest;
            break;
        }
        // The longest part before a blank that fits.
        int best = -1;
        for (int i = 1; i < rest.size(); ++i) {
            if (rest[i] != QLatin1Char(' ') || rest[i - 1] == QLatin1Char(' ')) continue;
            if (font.widthOf(rest.left(i)) > width) break;
            best = i;
        }
        int take = best;
        if (take <= 0) {
            // The first word alone is too wide: break it between characters (at least one).
            take = 1;
            while (take < rest.size() && font.widthOf(rest.left(take + 1)) <= width) ++take;
        }
        out << rest.left(take);
        rest = rest.mid(take);
        int blanks = 0;
        while (blanks < rest.size() && rest[blanks] == QLatin1Char(' ')) ++blanks;
        rest = rest.mid(blanks);
    }
    if (out.isEmpty()) out << QString();
    return out;
}

}  // namespace

TextBoxLayout layoutTextBox(const DeviceFont& font, std::string_view text, int left, int top,
                            int right, int bottom, int flags, bool wordWrap) {
    QString all = QString::fromUtf8(text.data(), qsizetype(text.size()));
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int width = right - left;

    QStringList lines;
    for (const QString& paragraph : all.split(QLatin1Char('\n'))) {
        if (wordWrap)
            lines << wrapParagraph(font, paragraph, width);
        else
            lines << paragraph;
    }

    const int lineHeight = font.metrics().lineHeight();
    const int total = int(lines.size()) * lineHeight;
    int y = top;
    if ((flags & boxalign::VCenter) != 0 && total < bottom - top) y += (bottom - top - total) / 2;

    TextBoxLayout layout;
    for (const QString& line : lines) {
        TextBoxLine l;
        l.text = line.toStdString();
        l.width = font.widthOf(line);
        if ((flags & boxalign::Right) != 0)
            l.x = right - l.width;
        else if ((flags & boxalign::Center) != 0)
            l.x = left + (width - l.width) / 2;
        else
            l.x = left;
        l.y = y;
        layout.lines.push_back(std::move(l));
        y += lineHeight;
    }
    layout.lastLineTop = layout.lines.back().y;
    layout.textBottom = y;
    return layout;
}

}  // namespace report
