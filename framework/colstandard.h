#pragma once
// COLSTANDARD: the framework's data column — a column of the grid kit made from a width in
// characters and a hyperlabel that carries the column's name and caption — and PXLWIDTH, its
// width in pixels as the grid keeps it.
//
// The grid kit's columns (grid::Column) belong to their grid, which deletes them as what they
// are; they are not made to be derived from (no virtual destructor, kinds fixed by the kit's
// own makers). So COLSTANDARD is the maker of such a column rather than a class of its own:
// it returns a configured grid::Column for the caller to hand to a grid (AddColumn), and
// PXLWIDTH reads any column of a grid.

#include <cstdint>
#include <memory>

#include "platform/grid/column.h"
#include "platform/gui/control.h"

namespace fw {

// Pixels of a width in characters: the characters at the given average character width, plus
// room for the cell's text margins (the grid's own field widths leave the same room). A
// charWidth of 0 or less takes the application font's average character width; a width of 0
// or less gives 0, which lets the grid derive the width from its field.
int columnPixels(int widthChars, int charWidth = 0);

// A column showing the field named by label.name (any case), captioned label.caption.
std::unique_ptr<grid::Column> COLSTANDARD(int widthChars, const gui::HyperLabel& label,
                                          int charWidth = 0);
// A column showing what the block returns for each row (the grid calls it with the row's
// record number while its server stands on the row), captioned label.caption.
std::unique_ptr<grid::Column> COLSTANDARD(int widthChars, const gui::HyperLabel& label,
                                          rt::CodeBlock block, int charWidth = 0);

// The column's current width in pixels (0 for none).
std::uint32_t PXLWIDTH(const grid::Column* column);

}  // namespace fw
