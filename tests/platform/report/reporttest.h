#pragma once
// Support for the report kit's tests: the scratch folder each test writes into, the text of a
// PDF file as pdftotext reads it, the document properties the file carries, and the texts of a
// recorded page that run into each other.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include "platform/report/page.h"

#include "tests/support/scratchfolder.h"

namespace reporttest {

// The text of a PDF with its layout kept; pages are separated by form feeds.
inline std::string pdfText(const std::string& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "(pdftotext failed)";
    return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

// Number of pages pdftotext finds (form feeds end every page).
inline int pdfPageCount(const std::string& text) {
    int n = 0;
    for (char c : text)
        if (c == '\f') ++n;
    return n;
}

// The title and author of a PDF: as its document information holds them (read by pdfinfo),
// and as the XMP packet holds them, read straight from the file's bytes, so that a packet a
// reader could not find without decompressing counts as missing.
struct PdfProperties {
    std::string title;
    std::string author;
    std::string xmpTitle;
    std::string xmpAuthor;
};

// The text of the first <rdf:li> inside the element `name` of an XMP packet, unescaped.
inline std::string xmpValue(std::string_view xmp, std::string_view name) {
    const std::size_t element = xmp.find("<" + std::string(name) + ">");
    if (element == std::string_view::npos) return {};
    const std::size_t li = xmp.find("<rdf:li", element);
    const std::size_t start = li == std::string_view::npos ? li : xmp.find('>', li);
    const std::size_t end = xmp.find("</rdf:li>", element);
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) return {};
    std::string text(xmp.substr(start + 1, end - start - 1));
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::string_view(entity).size(), c);
        }
    }
    return text;
}

inline PdfProperties pdfProperties(const std::string& path) {
    PdfProperties properties;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QString::fromStdString(path)});
    if (p.waitForFinished(30000) && p.exitCode() == 0) {
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& line : info.split(QLatin1Char('\n'))) {
            const auto value = [&] {
                return line.section(QLatin1Char(':'), 1, -1).trimmed().toStdString();
            };
            if (line.startsWith(QLatin1String("Title:"))) properties.title = value();
            if (line.startsWith(QLatin1String("Author:"))) properties.author = value();
        }
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const std::size_t packet = bytes.find("<x:xmpmeta");
    if (packet != std::string::npos) {
        const std::string_view xmp =
            std::string_view(bytes).substr(packet, bytes.find("</x:xmpmeta>", packet) - packet);
        properties.xmpTitle = xmpValue(xmp, "dc:title");
        properties.xmpAuthor = xmpValue(xmp, "dc:creator");
    }
    return properties;
}

// The texts of a recorded page that stand on one line and run into each other (a figure wider
// than its cell over its neighbour): each pair as "left | right"; empty when none do. Two texts
// share a line when their base lines are less than half a line apart.
inline std::vector<std::string> overlappingTexts(const report::Page& page) {
    std::vector<std::string> pairs;
    const std::vector<report::TextItem>& texts = page.texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const report::TextItem& a = texts[i];
            const report::TextItem& b = texts[j];
            if (a.text.find_first_not_of(' ') == std::string::npos ||
                b.text.find_first_not_of(' ') == std::string::npos)
                continue;
            const int lineApart = std::abs((a.y + a.ascent) - (b.y + b.ascent));
            if (lineApart * 2 >= std::max(a.height, b.height)) continue;
            if (a.x < b.x + b.width && b.x < a.x + a.width)
                pairs.push_back(a.x <= b.x ? a.text + " | " + b.text : b.text + " | " + a.text);
        }
    }
    return pairs;
}

}  // namespace reporttest
