// Full-row selection and grid lines of list views, switched through the old extended-style bits.
#include "main/shell/livstyle.h"

#include <QTreeWidget>
#include <QVariant>

#include "platform/gui/listview.h"

namespace {

// The style bits without a look of their own, kept on the widget.
constexpr const char* kOtherBits = "tarvikExtendedStyle";
constexpr const char* kGridLines = "tarvikGridLines";

// Grid lines: a thin line below and right of every cell.
constexpr const char* kGridSheet =
    "QTreeView::item { border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; }";

QTreeWidget* treeOf(const gui::ListView& listView) {
    return qobject_cast<QTreeWidget*>(listView.widget());
}

}  // namespace

namespace shell::detail {

std::uint32_t extendedStyle(const gui::ListView& listView) {
    const QTreeWidget* tree = treeOf(listView);
    if (tree == nullptr) return 0;
    std::uint32_t style = tree->property(kOtherBits).toUInt();
    style &= ~(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    if (tree->allColumnsShowFocus()) style |= LVS_EX_FULLROWSELECT;
    if (tree->property(kGridLines).toBool()) style |= LVS_EX_GRIDLINES;
    return style;
}

void setExtendedStyle(gui::ListView& listView, std::uint32_t style) {
    QTreeWidget* tree = treeOf(listView);
    if (tree == nullptr) return;
    const bool fullRow = (style & LVS_EX_FULLROWSELECT) != 0;
    tree->setAllColumnsShowFocus(fullRow);
    tree->setSelectionBehavior(fullRow ? QAbstractItemView::SelectRows
                                       : QAbstractItemView::SelectItems);
    const bool grid = (style & LVS_EX_GRIDLINES) != 0;
    tree->setProperty(kGridLines, grid);
    tree->setStyleSheet(grid ? QString::fromLatin1(kGridSheet) : QString());
    tree->setProperty(kOtherBits, uint(style & ~(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT)));
}

}  // namespace shell::detail

gui::ListView& ADDEXSTYLE(gui::ListView& listView, std::uint32_t bits) {
    shell::detail::setExtendedStyle(listView, shell::detail::extendedStyle(listView) | bits);
    return listView;
}

gui::ListView& REMOVEEXSTYLE(gui::ListView& listView, std::uint32_t bits) {
    shell::detail::setExtendedStyle(listView, shell::detail::extendedStyle(listView) & bits);
    return listView;
}
