#pragma once
// Draws a page of the page model onto a QPainter.
//
// The painter must measure in device units (kUnitsPerInch per inch) with its origin at the
// top-left corner of the paper; the renderer moves to the print area itself. The preview, the
// PDF writer and the printer all draw through here, so that they show the same page.

class QPainter;
class QPageLayout;

namespace report {

class Page;
struct PageSetup;

void renderPage(QPainter& painter, const Page& page);

// The Qt page layout (paper, orientation, no margins) of a page setup.
QPageLayout pageLayoutOf(const PageSetup& setup);

}  // namespace report
