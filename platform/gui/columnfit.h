#pragma once
// The room a column of a list or a grid needs: its caption in the header's font between the
// header's margins, and the widest value the column shows in the cells' font between the
// cells' text margins.
//
// Column widths of the forms count characters of another font, or pixels measured on another
// system: a date or an amount of the field's full width, or a caption in capitals, does not
// fit them here. The list and the grid show at least the width these give; the widest value is
// kept with the column's caption (header data of kWidestValueRole), so that a check can see
// what the column was made to show.

#include <QString>

#include "platform/runtime/value.h"

class QAbstractItemView;
class QFont;
class QHeaderView;

namespace gui {

// Header data of a list or grid column: the widest value its cells show (a QString).
constexpr int kWidestValueRole = 0x0100 + 40;  // Qt::UserRole + 40

// Pixels the caption needs in the header (several lines: the widest), sort mark included when
// the header shows one.
int captionWidth(const QHeaderView& header, const QString& caption, const QFont& font);
// The two parts of it for a caption that is not empty: the widest line of its text in the font,
// which a caller showing the same caption again may keep, and what the header adds to that.
int captionTextWidth(const QString& caption, const QFont& font);
int captionRoom(const QHeaderView& header);

// The widest value a column of that field type shows: for a number the field's whole places
// (up to millions: a column as wide as an amount of the field's full width would push the
// others out of sight) and all its decimals, for a date one with two-digit day and month, for a
// short text (a code, a year, a postcode: up to 8 characters) as many digits; nil for longer
// texts, memos and logicals, whose width the column's own width decides.
rt::Value widestValue(char type, int length, int decimals);

// Pixels a cell needs to show the text in the view's font.
int cellWidth(const QAbstractItemView& view, const QString& text);
// The same for a cell that shows a picture before its text (the view's icon size and the
// delegate's spacing).
int contentWidth(const QAbstractItemView& view, const QString& text, bool picture);

}  // namespace gui
