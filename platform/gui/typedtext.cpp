// Typed and pasted text as the text edits take it in.
#include "platform/gui/typedtext.h"

#include "platform/dbf/tabletext.h"
#include "platform/gui/qtconvert.h"

namespace gui {

QString typedText(const QString& text, bool oneLine) {
    QString out = detail::qs(dbf::plainText(detail::str(text)));
    if (oneLine) {
        out.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (QChar& c : out)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
    }
    return out;
}

std::string cutPasteNotice(std::size_t width, std::size_t taken) {
    const std::string limit =
        "Dieses Feld nimmt höchstens " + std::to_string(width) + " Zeichen auf.";
    if (taken == 0) return "Der eingefügte Text passt nicht mehr in das Feld. " + limit;
    return "Der eingefügte Text ist zu lang: übernommen wurden nur die ersten " +
           std::to_string(taken) + " Zeichen.\r\n" + limit;
}

}  // namespace gui
