// Reading RTF bytes or a file into a QTextDocument, and the page set-up kept in the document.
#include "platform/rtf/rtfreader.h"

#include <QString>
#include <QTextDocument>
#include <QVariant>

#include <optional>

#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/rtf/rtfbuilder.h"
#include "platform/rtf/rtfparser.h"

namespace rtf {
namespace {

// Where the page setup of a document is kept: dynamic properties of the document object.
constexpr const char* kPaperWidth = "rtfPaperWidth";
constexpr const char* kPaperHeight = "rtfPaperHeight";
constexpr const char* kMarginLeft = "rtfMarginLeft";
constexpr const char* kMarginRight = "rtfMarginRight";
constexpr const char* kMarginTop = "rtfMarginTop";
constexpr const char* kMarginBottom = "rtfMarginBottom";

// A caller that passes no error pointer simply gets no message. toStdString gives UTF-8, like the
// other strings of this interface.
void setError(std::string* error, const QString& message) {
    if (error) *error = message.toStdString();
}

// A property that was not set comes back as an invalid QVariant, for which toInt clears ok, so the
// fallback is used, as it is for a value that is not a number.
int intProperty(const QTextDocument& doc, const char* name, int fallback) {
    const QVariant v = doc.property(name);
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

// A UTF-8 byte order mark is stepped over first, then white space. Input "\r\n{\rtf1" gives i = 2
// and is accepted. substr shortens at the end of the bytes, and i stays at or below the size, so
// empty or very short input returns false without throwing.
bool looksLikeRtf(std::string_view bytes) {
    std::size_t i = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

bool readRtf(std::string_view rtfBytes, QTextDocument& into, std::string* error) {
    if (!looksLikeRtf(rtfBytes)) {
        into.clear();
        setError(error, QStringLiteral("Der Text ist kein RTF-Dokument."));
        return false;
    }
    detail::buildDocument(detail::parseRtf(rtfBytes), into);
    return true;
}

// Splits the path into an open folder and a name, then hands over to the folder overload; a path
// without a folder is refused here with the reason from os::fileAt.
bool readRtfFile(const std::string& path, QTextDocument& into, std::string* error) {
    std::string why;
    const os::FileInFolder at = os::fileAt(path, &why);
    if (!at.folder) {
        into.clear();
        setError(error, QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                            .arg(QString::fromStdString(path), QString::fromStdString(why)));
        return false;
    }
    return readRtfFile(*at.folder, at.name, into, error);
}

bool readRtfFile(const os::Folder& folder, std::string_view fileName, QTextDocument& into,
                 std::string* error) {
    const QString name = QString::fromStdString(folder.pathOf(fileName));
    const os::ReadEntry read = folder.readAll(fileName, kLargestRtfFile);
    if (!read) {
        into.clear();
        setError(error, QString::fromStdString(
                            os::entryRefusal(read.problem, read.error, folder.pathOf(fileName))));
        return false;
    }
    const std::string& bytes = read.bytes;
    // readRtf makes the same test, but its message speaks only of a text. Testing here first lets
    // the message name the file.
    if (!looksLikeRtf(bytes)) {
        into.clear();
        setError(error, QStringLiteral("Die Datei %1 ist kein RTF-Dokument.").arg(name));
        return false;
    }
    return readRtf(bytes, into, error);
}

// Each length falls back by itself to the default of PageSetup, so a document that carries only
// some of the properties still gives a complete set-up.
PageSetup pageSetup(const QTextDocument& doc) {
    PageSetup d;
    PageSetup s;
    s.paperWidth = intProperty(doc, kPaperWidth, d.paperWidth);
    s.paperHeight = intProperty(doc, kPaperHeight, d.paperHeight);
    s.marginLeft = intProperty(doc, kMarginLeft, d.marginLeft);
    s.marginRight = intProperty(doc, kMarginRight, d.marginRight);
    s.marginTop = intProperty(doc, kMarginTop, d.marginTop);
    s.marginBottom = intProperty(doc, kMarginBottom, d.marginBottom);
    return s;
}

// The lengths are stored as plain int properties under the names pageSetup reads; a new field of
// PageSetup needs its line in both functions.
void setPageSetup(QTextDocument& doc, const PageSetup& setup) {
    doc.setProperty(kPaperWidth, setup.paperWidth);
    doc.setProperty(kPaperHeight, setup.paperHeight);
    doc.setProperty(kMarginLeft, setup.marginLeft);
    doc.setProperty(kMarginRight, setup.marginRight);
    doc.setProperty(kMarginTop, setup.marginTop);
    doc.setProperty(kMarginBottom, setup.marginBottom);
}

}  // namespace rtf
