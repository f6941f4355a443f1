#pragma once
// Support for the report kit's tests: the scratch folder each test writes into and the text of a
// PDF file as pdftotext reads it.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <stdlib.h>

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

}  // namespace reporttest
