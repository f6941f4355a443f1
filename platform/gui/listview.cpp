// The list of rows in columns over QTreeWidget: columns, rows, pictures, sorting, row events.
#include "platform/gui/listview.h"

#include <algorithm>

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVariant>

#include "platform/gui/columnfit.h"
#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

// Shows rows in columns on a QTreeWidget whose top-level items are the rows, each carrying its
// program value beside its texts. The state lives in the widget: column alignment and widest value
// in the header item, pictures in a widget property, grid lines in the kind of delegate installed.
// Columns should be added before rows, because a row takes its alignment from the header when it
// is inserted. Program changes of rows and selection run under ProgramSet, while chooseRow,
// doubleClickRow and clickColumn go through the widget's signals like the user's actions.
class Item : public QTreeWidgetItem {
public:
    rt::Value value;
};

QTreeWidget& tree(QWidget* w) {
    return *static_cast<QTreeWidget*>(w);
}

// The cast to Item holds because insertRow, which creates the rows, creates nothing else. A
// position outside the rows gives null, which callers have to check.
Item* itemAt(QWidget* w, int position) {
    return static_cast<Item*>(tree(w).topLevelItem(position));
}

Qt::Alignment toQtAlignment(Alignment a) {
    switch (a) {
        case Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Alignment::Left:
            break;
    }
    // The vertical flag is part of each result because setTextAlignment replaces the cell's whole
    // alignment, not just its horizontal part.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Draws each cell as usual, then the lines on its right and lower edge.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The cell is painted first, since its background or selection colour would otherwise
        // cover the lines. The right and bottom of a QRect lie inside it: a cell starting at x = 0
        // with width 80 gets its line at x = 79.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

}  // namespace

ListView::ListView(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QTreeWidget) {
    QTreeWidget& t = tree(widget());
    t.setRootIsDecorated(false);
    t.setItemsExpandable(false);
    t.setAllColumnsShowFocus(true);
    t.setUniformRowHeights(true);
    t.setSelectionMode(QAbstractItemView::SingleSelection);
    // A new QTreeWidget already has one column. Starting from 0 makes the column count the
    // position of the next column in addColumn.
    t.setColumnCount(0);
    t.header()->setSectionsClickable(true);
    // A stretched last section would take up the free width by itself, so its width would no
    // longer be the one set by addColumn and the fitting methods.
    t.header()->setStretchLastSection(false);
    QObject::connect(&t, &QTreeWidget::currentItemChanged, context(),
                     [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         // The lambda captures the signal's arguments by reference, so it has to
                         // run before the slot returns. Either item can be null: before at the
                         // first selection, now when the current row is cleared.
                         rt::runFromLoop([&] {
                             QTreeWidget& tw = tree(widget());
                             if (before != nullptr)
                                 notifyListView(ListViewNotice::ItemChanged,
                                                tw.indexOfTopLevelItem(before), -1, false);
                             if (now != nullptr)
                                 notifyListView(ListViewNotice::ItemChanged,
                                                tw.indexOfTopLevelItem(now), -1, true);
                         });
                     });
    QObject::connect(&t, &QTreeWidget::itemDoubleClicked, context(),
                     [this](QTreeWidgetItem* item, int column) {
                         rt::runFromLoop([&] {
                             notifyListView(ListViewNotice::DoubleClick,
                                            tree(widget()).indexOfTopLevelItem(item), column, true);
                         });
                     });
    QObject::connect(t.header(), &QHeaderView::sectionClicked, context(), [this](int column) {
        rt::runFromLoop([&] { notifyListView(ListViewNotice::ColumnClick, -1, column, false); });
    });
}

std::string ListView::text() const {
    const int r = selectedRow();
    return r >= 0 ? rowText(r, 0) : std::string();
}

rt::Value ListView::value() const {
    return rowValue(selectedRow());
}

void ListView::setValue(const rt::Value& value) {
    int match = -1;
    for (int r = 0; r < rowCount() && match < 0; ++r)
        if (rt::exactEquals(rowValue(r), value)) match = r;
    // With no match this is selectRow(-1), which clears the selection. The changed mark is reset
    // after it, so that the selection itself cannot leave the mark set.
    selectRow(match);
    setValueChanged(false);
}

int ListView::addColumn(std::string_view caption, int width, Alignment alignment) {
    QTreeWidget& t = tree(widget());
    const int column = t.columnCount();
    t.setColumnCount(column + 1);
    QTreeWidgetItem* header = t.headerItem();
    header->setText(column, detail::qs(caption));
    header->setTextAlignment(column, toQtAlignment(alignment));
    // Kept for insertRow, which copies it to each new cell. Rows that exist already are not
    // realigned when a column is added.
    header->setData(column, Qt::UserRole, int(toQtAlignment(alignment)));
    // The caption sets the lower limit: width 60 with a caption needing 75 gives 75.
    if (width > 0)
        t.setColumnWidth(column, std::max(width, captionWidth(*t.header(), detail::qs(caption),
                                                              t.header()->font())));
    else
        t.resizeColumnToContents(column);
    return column;
}

void ListView::fitColumn(int column, std::string_view widest) {
    QTreeWidget& t = tree(widget());
    if (column < 0 || column >= t.columnCount()) return;
    const QString text = detail::qs(widest);
    // Stored before the check for a hidden column, so that fitColumnsToContent still knows the
    // value if the column is shown later.
    t.headerItem()->setData(column, kWidestValueRole, text);
    if (t.columnWidth(column) == 0 || t.header()->isSectionHidden(column)) return;
    t.setColumnWidth(column, std::max(t.columnWidth(column), cellWidth(t, text)));
}

void ListView::fitColumnsToRows() {
    QTreeWidget& t = tree(widget());
    for (int column = 0; column < t.columnCount(); ++column) {
        if (t.columnWidth(column) == 0 || t.header()->isSectionHidden(column)) continue;
        // Starting from the present width means this pass can only widen: at width 80, rows
        // needing 60, 95 and 70 give 95. Rows added later are not measured until the next call.
        int widest = t.columnWidth(column);
        for (int row = 0; row < t.topLevelItemCount(); ++row)
            widest = std::max(widest, contentWidth(t, t.topLevelItem(row)->text(column),
                                                   !t.topLevelItem(row)->icon(column).isNull()));
        t.setColumnWidth(column, widest);
    }
}

namespace {

// The least a shown column needs: its caption and the widest value it was made for.
int leastWidth(const QTreeWidget& t, int column) {
    const QTreeWidgetItem* header = t.headerItem();
    return std::max(captionWidth(*t.header(), header->text(column), t.header()->font()),
                    cellWidth(t, header->data(column, kWidestValueRole).toString()));
}

bool columnShown(const QTreeWidget& t, int column) {
    return t.columnWidth(column) > 0 && !t.header()->isSectionHidden(column);
}

}  // namespace

void ListView::fitColumnsToContent() {
    QTreeWidget& t = tree(widget());
    // Each shown column first shrinks to its least width, because fitColumnsToRows never narrows
    // one. The width stays at 1 or more, since 0 counts as hidden and the second pass would skip
    // the column.
    for (int column = 0; column < t.columnCount(); ++column)
        if (columnShown(t, column)) t.setColumnWidth(column, std::max(1, leastWidth(t, column)));
    fitColumnsToRows();
}

void ListView::giveRoomTo(int column) {
    QTreeWidget& t = tree(widget());
    if (column < 0 || column >= t.columnCount() || !columnShown(t, column)) return;
    // Across the list inside its frame, less a vertical scroll bar that may come with the rows.
    const int across = t.width() - 2 * t.frameWidth() -
                       t.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &t);
    // Example: a list 400 wide with a frame of 1 and a scroll bar of 17 has 381 across. Shown
    // columns of 100 and 150 use 250, so giving the room to the second makes it 281. If the
    // columns already fill the width, nothing changes, and a later resize of the list is not
    // followed.
    int used = 0;
    for (int c = 0; c < t.columnCount(); ++c)
        if (columnShown(t, c)) used += t.columnWidth(c);
    if (used < across) t.setColumnWidth(column, t.columnWidth(column) + across - used);
}

void ListView::setGridLines(bool shown) {
    QTreeWidget& t = tree(widget());
    if (shown == gridLines()) return;
    // setItemDelegate neither owns nor deletes the delegate it replaces, so the old one is
    // remembered here and deleted once the view uses the new one. Otherwise each switch would
    // leave another child on the tree.
    QAbstractItemDelegate* before = t.itemDelegate();
    if (shown)
        t.setItemDelegate(new GridLineDelegate(&t));
    else
        t.setItemDelegate(new QStyledItemDelegate(&t));
    delete before;
}

bool ListView::gridLines() const {
    // The delegate's type is the only record of the setting, so any other delegate installed on
    // the tree reads as no grid lines.
    return dynamic_cast<GridLineDelegate*>(tree(widget()).itemDelegate()) != nullptr;
}

int ListView::columnCount() const {
    return tree(widget()).columnCount();
}

std::string ListView::columnCaption(int column) const {
    return detail::str(tree(widget()).headerItem()->text(column));
}

int ListView::columnWidth(int column) const {
    return tree(widget()).columnWidth(column);
}
void ListView::setColumnWidth(int column, int width) {
    tree(widget()).setColumnWidth(column, width);
}

void ListView::clearColumns() {
    ProgramSet program(*this);
    QTreeWidget& t = tree(widget());
    // clear() removes the rows but leaves the header, so the columns have to be taken away
    // separately.
    t.clear();
    t.setColumnCount(0);
    t.setHeaderLabels({});
}

namespace {
constexpr int kImageRole = Qt::UserRole + 1;
constexpr const char* kImagesProperty = "tarvikImages";
}  // namespace

void ListView::setImageList(const std::vector<QPixmap>& images) {
    QVariantList list;
    for (const QPixmap& p : images) list.push_back(QVariant::fromValue(p));
    tree(widget()).setProperty(kImagesProperty, list);
    // The first picture sets the icon size for the list. Rows hold icons of their own, so those
    // already showing a picture keep it until setRowImage is called again.
    if (!images.empty()) tree(widget()).setIconSize(images.front().size());
}

void ListView::setRowImage(int position, int image) {
    Item* item = itemAt(widget(), position);
    if (item == nullptr) return;
    const QVariantList list = tree(widget()).property(kImagesProperty).toList();
    // The number is stored even when it lies outside the list, so rowImage returns what was asked
    // for although no picture shows.
    item->setData(0, kImageRole, image);
    // Numbers start at 1, the list at 0: image 3 shows list[2], image 0 removes the icon.
    if (image >= 1 && image <= list.size())
        item->setIcon(0, QIcon(list[image - 1].value<QPixmap>()));
    else
        item->setIcon(0, QIcon());
}

int ListView::rowImage(int position) const {
    const Item* item = itemAt(widget(), position);
    return item != nullptr ? item->data(0, kImageRole).toInt() : 0;
}

int ListView::addRow(const std::vector<std::string>& texts, const rt::Value& value) {
    insertRow(rowCount(), texts, value);
    return rowCount() - 1;
}

void ListView::insertRow(int position, const std::vector<std::string>& texts,
                         const rt::Value& value) {
    ProgramSet program(*this);
    QTreeWidget& t = tree(widget());
    auto* item = new Item;
    item->value = value;
    // Texts beyond the last column are stored in the item without an alignment. A row with fewer
    // texts than columns stays short, so row() can return fewer texts than there are columns.
    for (int c = 0; c < int(texts.size()); ++c) {
        item->setText(c, detail::qs(texts[std::size_t(c)]));
        if (c < t.columnCount())
            item->setTextAlignment(c, Qt::Alignment(t.headerItem()->data(c, Qt::UserRole).toInt()));
    }
    t.insertTopLevelItem(std::clamp(position, 0, rowCount()), item);
}

void ListView::deleteRow(int position) {
    if (position < 0 || position >= rowCount()) return;
    ProgramSet program(*this);
    // takeTopLevelItem passes ownership to the caller, so the item is deleted here. ProgramSet
    // covers the move of the current row to a neighbour that the removal can cause.
    delete tree(widget()).takeTopLevelItem(position);
}

void ListView::clear() {
    ProgramSet program(*this);
    tree(widget()).clear();
}

int ListView::rowCount() const {
    return tree(widget()).topLevelItemCount();
}

ListView::Row ListView::row(int position) const {
    Row r;
    const Item* item = itemAt(widget(), position);
    if (item == nullptr) return r;
    for (int c = 0; c < item->columnCount(); ++c) r.texts.push_back(detail::str(item->text(c)));
    r.value = item->value;
    return r;
}

std::string ListView::rowText(int position, int column) const {
    const Item* item = itemAt(widget(), position);
    return item != nullptr ? detail::str(item->text(column)) : std::string();
}

void ListView::setRowText(int position, int column, std::string_view text) {
    if (Item* item = itemAt(widget(), position)) item->setText(column, detail::qs(text));
}

rt::Value ListView::rowValue(int position) const {
    // The check lets value() pass the -1 of selectedRow() straight in and get nil.
    const Item* item = position >= 0 ? itemAt(widget(), position) : nullptr;
    return item != nullptr ? item->value : rt::Value();
}

void ListView::setRowValue(int position, const rt::Value& value) {
    if (Item* item = itemAt(widget(), position)) item->value = value;
}

int ListView::selectedRow() const {
    const QTreeWidget& t = tree(widget());
    const QList<QTreeWidgetItem*> selected = t.selectedItems();
    // Reads the selection, not the current item; with single selection the list holds one row at
    // most.
    return selected.isEmpty() ? -1 : t.indexOfTopLevelItem(selected.front());
}

void ListView::selectRow(int position) {
    ProgramSet program(*this);
    QTreeWidget& t = tree(widget());
    if (Item* item = position >= 0 ? itemAt(widget(), position) : nullptr) {
        t.setCurrentItem(item);
        // Selected explicitly because selectedRow() reads the selection, which Qt keeps apart from
        // the current item. For the same reason the other branch clears both.
        item->setSelected(true);
    } else {
        t.clearSelection();
        t.setCurrentItem(nullptr);
    }
}

void ListView::ensureVisible(int position) {
    if (Item* item = itemAt(widget(), position)) tree(widget()).scrollToItem(item);
}

void ListView::sort(const Order& order) {
    ProgramSet program(*this);
    QTreeWidget& t = tree(widget());
    const int selected = selectedRow();
    // Remembered as a pointer, since the row's position changes with the sorting.
    QTreeWidgetItem* keep = selected >= 0 ? t.topLevelItem(selected) : nullptr;
    std::vector<std::pair<Row, QTreeWidgetItem*>> rows;
    rows.reserve(static_cast<std::size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r) rows.emplace_back(row(r), t.topLevelItem(r));
    // Sorting works on copies of the rows, before any item leaves the tree, so an order that
    // throws leaves the list as it was.
    std::stable_sort(rows.begin(), rows.end(),
                     [&order](const auto& a, const auto& b) { return order(a.first, b.first); });
    while (t.topLevelItemCount() > 0) t.takeTopLevelItem(0);
    // The same items go back in, so their values, pictures and alignment survive; taking them out
    // only passed ownership on for the moment.
    for (auto& r : rows) t.addTopLevelItem(r.second);
    // Taking the items out drops the selection, so the row selected before is selected again at
    // its new place.
    if (keep != nullptr) {
        t.setCurrentItem(keep);
        keep->setSelected(true);
    }
}

void ListView::sortByColumn(int column, bool ascending) {
    // A negative column becomes a very large index, so the length checks below yield empty texts
    // instead of reading outside the row. Short rows are treated the same way.
    const auto c = std::size_t(column);
    sort([c, ascending](const Row& a, const Row& b) {
        const std::string& x = c < a.texts.size() ? a.texts[c] : std::string();
        const std::string& y = c < b.texts.size() ? b.texts[c] : std::string();
        const int cmp = rt::compareXbase(x, y);
        // Equal texts give false in both directions, as the sort requires, so they keep their
        // order even when descending: B1, A, B2 with B1 and B2 equal becomes B1, B2, A.
        return ascending ? cmp < 0 : cmp > 0;
    });
}

void ListView::chooseRow(int position) {
    QTreeWidget& t = tree(widget());
    Item* item = itemAt(widget(), position);
    if (item == nullptr || !t.isEnabled()) return;
    // Without ProgramSet the change reaches the owner as the user's selection. Choosing the row
    // that is already current raises no signal and so sends nothing.
    t.setCurrentItem(item);
}

void ListView::doubleClickRow(int position) {
    QTreeWidget& t = tree(widget());
    Item* item = itemAt(widget(), position);
    if (item == nullptr || !t.isEnabled()) return;
    // The row is chosen first, so the notices of the selection change come before the double
    // click, which is reported for column 0.
    chooseRow(position);
    Q_EMIT t.itemDoubleClicked(item, 0);
}

void ListView::clickColumn(int column) {
    QTreeWidget& t = tree(widget());
    if (column < 0 || column >= columnCount() || !t.isEnabled()) return;
    // Emits the header's own signal, so the owner gets the same notice as for a mouse click; the
    // rows move only if its handler sorts them.
    Q_EMIT t.header()->sectionClicked(column);
}

}  // namespace gui
