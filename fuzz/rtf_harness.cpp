// The RTF harness: any bytes through the reader, the layout and the writer. Needs a
// QGuiApplication (the fuzzer and the test program make one).

#include "fuzz/harness.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"

#include <QSizeF>
#include <QTextDocument>

#include <string>

namespace fuzz {

std::string checkRtf(std::string_view input) {
    QTextDocument doc;
    if (rtf::readRtf(input, doc) != rtf::looksLikeRtf(input)) {
        return "the reader refuses what looks like RTF, or takes what does not";
    }
    doc.setPageSize(QSizeF(400, 600));
    if (doc.pageCount() < 1) return "the document read does not lay out";
    const std::string first = rtf::writeRtf(doc);
    QTextDocument again;
    if (!rtf::readRtf(first, again)) return "the reader refuses what the writer wrote";
    again.setPageSize(QSizeF(400, 600));
    if (again.pageCount() < 1) return "the document read again does not lay out";
    if (rtf::writeRtf(again) != first) return "writing what was read back gives other bytes";
    return {};
}

}  // namespace fuzz
