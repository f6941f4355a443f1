// The room a list or grid column needs for its caption and its widest value.
#include "platform/gui/columnfit.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/date.h"

namespace gui {

namespace {

// Texts up to this length are codes, numbers and years ("2024", "10115", "200001"), shown whole.
constexpr int kColumnfitShortText = 8;

}  // namespace

int captionWidth(const QHeaderView& header, const QString& caption, const QFont& font) {
    if (caption.isEmpty()) return 0;
    return captionTextWidth(caption, font) + captionRoom(header);
}

int captionTextWidth(const QString& caption, const QFont& font) {
    return QFontMetrics(font).size(0, caption).width();
}

int captionRoom(const QHeaderView& header) {
    const QStyle* style = header.style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    int room = 2 * margin;
    if (header.isSortIndicatorShown())
        room += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) + margin;
    return room;
}

rt::Value widestValue(char type, int length, int decimals) {
    if (type == 'D') return rt::Value(rt::Date::fromYmd(2028, 12, 28));
    if (type == 'C' && length > 0 && length <= kColumnfitShortText)
        return rt::Value(std::string(std::size_t(length), '0'));
    if (type != 'N') return {};
    const int places = length - (decimals > 0 ? decimals + 1 : 0);
    double value = 1;
    for (int i = 0; i < std::clamp(places, 1, 7); ++i) value *= 10;
    double step = 1;
    for (int i = 0; i < std::max(decimals, 0); ++i) step /= 10;
    return rt::Value(value - step);
}

int cellWidth(const QAbstractItemView& view, const QString& text) {
    if (text.isEmpty()) return 0;
    // The item delegates leave the focus frame's margin and one pixel on either side of the
    // text; one pixel more for the grid line. The text's advance is fractional, and a delegate
    // cuts a text short of it by any part of a pixel: it is rounded up.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const auto advance = int(std::ceil(QFontMetricsF(view.font()).horizontalAdvance(text)));
    return advance + 2 * margin + 1;
}

int contentWidth(const QAbstractItemView& view, const QString& text, bool picture) {
    if (!picture) return cellWidth(view, text);
    const QSize icon =
        view.iconSize().isValid()
            ? view.iconSize()
            : QSize(view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view), 0);
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return std::max(cellWidth(view, text), 2 * margin + 1) + icon.width() + 2 * margin;
}

}  // namespace gui
