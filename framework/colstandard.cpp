// Making a grid column from a width in characters and a hyperlabel, and its width in pixels.
#include "framework/colstandard.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <utility>

namespace fw {

namespace {

// Room for the cell's left and right text margins.
constexpr int kCellMargins = 10;

}  // namespace

int columnPixels(int widthChars, int charWidth) {
    if (widthChars <= 0) return 0;
    if (charWidth <= 0)
        charWidth = std::max(1, QFontMetrics(QApplication::font()).averageCharWidth());
    return widthChars * charWidth + kCellMargins;
}

std::unique_ptr<grid::Column> COLSTANDARD(int widthChars, const gui::HyperLabel& label,
                                          int charWidth) {
    auto column = std::make_unique<grid::Column>(label.name);
    column->Caption(label.caption);
    column->Width(columnPixels(widthChars, charWidth));
    return column;
}

std::unique_ptr<grid::Column> COLSTANDARD(int widthChars, const gui::HyperLabel& label,
                                          rt::CodeBlock block, int charWidth) {
    std::unique_ptr<grid::Column> column = grid::Column::block(std::move(block), label.caption);
    column->Width(columnPixels(widthChars, charWidth));
    return column;
}

std::uint32_t PXLWIDTH(const grid::Column* column) {
    return column != nullptr ? static_cast<std::uint32_t>(std::max(0, column->Width())) : 0u;
}

}  // namespace fw
