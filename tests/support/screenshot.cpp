// Saves pictures of windows and printed pages into build/screenshots/ and tells an empty one.

#include "tests/support/screenshot.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <set>

#include "platform/gui/window.h"

namespace testsupport {

// The folder is found from the running program, not the working directory: a test in build/bin/
// gives build/, then build/screenshots/. A failure to make it is not reported here; it shows when
// the save returns false.
std::filesystem::path screenshotFolder() {
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() /
        "screenshots";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

bool saveScreenshot(const QImage& picture, const std::string& name) {
    if (picture.isNull()) return false;
    const std::filesystem::path file = screenshotFolder() / (name + ".png");
    return picture.save(QString::fromStdString(file.string()), "PNG");
}

bool saveScreenshot(const QPixmap& picture, const std::string& name) {
    return !picture.isNull() && saveScreenshot(picture.toImage(), name);
}

bool screenshot(QWidget* widget, const std::string& name) {
    return widget != nullptr && saveScreenshot(widget->grab(), name);
}

bool screenshot(const gui::Window& window, const std::string& name) {
    return screenshot(window.frameWidget(), name);
}

bool screenshotOfPdf(const std::string& pdf, const std::string& name, int dpi, int page) {
    // Kept without an extension, because pdftoppm appends ".png" to the output name itself.
    const std::filesystem::path out = screenshotFolder() / name;
    std::error_code ignored;
    // A picture left by an earlier run must go first, or the existence check at the end would
    // accept it as this run's result.
    std::filesystem::remove(out.string() + ".png", ignored);
    QProcess render;
    // First and last page are the same, and -singlefile keeps the page number out of the file
    // name, so the result is exactly name.png.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                  QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                  QString::number(page), QStringLiteral("-singlefile"), QString::fromStdString(pdf),
                  QString::fromStdString(out.string())});
    // A program that could not be started also ends here with false, as does one still running
    // after 30 seconds.
    return render.waitForFinished(30000) && render.exitStatus() == QProcess::NormalExit &&
           render.exitCode() == 0 && std::filesystem::exists(out.string() + ".png", ignored);
}

// Two colours settle it, so the count stops at the second; a null picture counts 0 and a plain one
// 1.
bool isBlank(const QImage& picture) {
    return colourCount(picture, 2) < 2;
}

int colourCount(const QImage& picture, int enough) {
    if (picture.isNull()) return 0;
    // Four bytes a pixel whatever the source format, which the cast of each scan line to QRgb
    // relies on. Alpha is part of the value, so pixels differing only in it count as two colours.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seen.insert(line[x]);
            if (static_cast<int>(seen.size()) >= enough) return enough;
        }
    }
    return static_cast<int>(seen.size());
}

}  // namespace testsupport
