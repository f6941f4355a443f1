// Loading an RTF document for the printer device to lay out slice by slice into boxes.
#include "framework/rtf.h"

#include <QTextDocument>

#include "framework/officefolder.h"
#include "framework/rpprinter.h"
#include "platform/os/paths.h"
#include "platform/report/richtextslice.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"

namespace fw {

// Moves RTF between disk and QTextDocument, and keeps one loaded document that is placed box by
// box on a printer device. A path is first split by entryAt into a folder and a name, and the
// reader or writer works on that pair. Both loaders fill a fresh document and adopt it only on
// success. DrawText then cuts a slice from a start character, and the next box starts at
// LastChar() + 1.
bool readRtfDocument(const std::string& path, QTextDocument& into, std::string* error) {
    std::string why;
    const std::optional<FolderEntry> at = entryAt(path, &why);
    if (!at) {
        into.clear();
        if (error != nullptr) *error = "Die Datei " + path + " kann nicht gelesen werden: " + why;
        return false;
    }
    return rtf::readRtfFile(at->folder, at->name, into, error);
}

bool writeRtfDocument(const QTextDocument& doc, const std::string& path, std::string* error) {
    std::string why;
    const std::optional<FolderEntry> at = entryAt(path, &why);
    if (!at) {
        if (error != nullptr)
            *error = "Die Datei " + path + " kann nicht geschrieben werden: " + why;
        return false;
    }
    return rtf::writeRtfFile(doc, at->folder, at->name, error);
}

RTF::RTF() = default;
RTF::~RTF() = default;

bool RTF::LoadRTFFromFile(const std::string& fileName) {
    // Clearing first means a failed load leaves nothing loaded, and an old Error() does not
    // outlive a good one.
    Destroy();
    auto doc = std::make_unique<QTextDocument>();
    std::string error;
    if (!readRtfDocument(os::resolvePath(os::nativePath(fileName)), *doc, &error)) {
        error_ = error.empty() ? "RTF-Datei nicht lesbar: " + fileName : error;
        return false;
    }
    doc_ = std::move(doc);
    return true;
}

bool RTF::LoadRTFFromString(std::string_view rtfText) {
    Destroy();
    auto doc = std::make_unique<QTextDocument>();
    std::string error;
    if (!rtf::readRtf(rtfText, *doc, &error)) {
        error_ = error.empty() ? std::string("Kein lesbarer RTF-Text.") : error;
        return false;
    }
    doc_ = std::move(doc);
    return true;
}

long RTF::TextLength() const {
    return doc_ ? report::richTextLength(*doc_) : 0;
}

bool RTF::DrawText(RPPRINTER& device, int row, int column, int height, int width, long start,
                   bool draw) {
    // Reset before the check below, so a call without a document does not leave the previous box's
    // result standing.
    last_ = 0;
    placed_.clear();
    if (!doc_) return false;
    const long first = std::max(1L, start);
    // The slicer counts from 0, callers from 1: start 43 goes in as 42, and a lastChar of 99 comes
    // back as 100.
    report::RichTextSlice slice = report::sliceRichText(*doc_, int(first - 1), width, height);
    last_ = slice.lastChar + 1;
    placed_ = slice.placedText;
    if (!slice.document) return false;
    // Without draw, last_ and placed_ are set just the same, so a box can be measured first.
    if (draw) {
        report::RichTextItem item;
        item.x = column;
        item.y = row;
        item.width = width;
        item.height = height;
        item.scale = slice.scale;
        item.text = slice.placedText.toStdString();
        item.document = std::move(slice.document);
        device.output().add(std::move(item));
    }
    return true;
}

void RTF::Destroy() {
    doc_.reset();
    last_ = 0;
    placed_.clear();
    error_.clear();
}

}  // namespace fw
