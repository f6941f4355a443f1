#pragma once
// Pictures of windows and printouts for a person to look at, all in build/screenshots/ (beside
// build/bin/, where the test programs run from), and the check that a picture shows something.
//
//   EXPECT_TRUE(testsupport::screenshot(window, "customer_window"));

#include <filesystem>
#include <string>

class QImage;
class QPixmap;
class QWidget;

namespace gui {
class Window;
}

namespace testsupport {

// build/screenshots/, made when missing.
std::filesystem::path screenshotFolder();

// Saves the picture as build/screenshots/<name>.png; false for a null picture or when it could
// not be written.
bool saveScreenshot(const QImage& picture, const std::string& name);
bool saveScreenshot(const QPixmap& picture, const std::string& name);
// The widget as it stands, grabbed and saved the same way; false without a widget.
bool screenshot(QWidget* widget, const std::string& name);
// The window with its frame.
bool screenshot(const gui::Window& window, const std::string& name);

// Renders one page of a PDF with pdftoppm as build/screenshots/<name>.png at the resolution
// given; false when the program failed or wrote nothing.
bool screenshotOfPdf(const std::string& pdf, const std::string& name, int dpi = 60, int page = 1);

// True when every pixel of the picture has one colour (or it is null): nothing was drawn.
bool isBlank(const QImage& picture);
// The number of distinct colours in the picture, counted up to `enough`.
int colourCount(const QImage& picture, int enough = 64);

}  // namespace testsupport
