#pragma once
// Support for the report kit's tests: a scratch folder per test and the text of a PDF file
// as pdftotext reads it.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace reporttest {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvik-report-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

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
