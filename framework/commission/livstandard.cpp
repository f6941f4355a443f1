// The list view: named columns, items with values and check boxes, sorting by heading, listings.

#include "framework/commission/livstandard.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <iostream>

#include "framework/commission/fwdataviewkeys.h"
#include "platform/gui/qtconvert.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fwc {

namespace {

QTreeWidget& tree(QWidget* w) {
    return *static_cast<QTreeWidget*>(w);
}

// Names are stored and looked up in this form, so " Betrag " and "BETRAG" mean the same column. An
// entry filed under another form would not be found.
std::string columnKey(std::string_view column) {
    return rt::upper(rt::alltrim(column));
}

// Takes off the mark SETSORTCOLUMN puts before a heading, so that marks do not pile up: " / Name"
// becomes "Name".
std::string withoutArrows(const std::string& caption) {
    return rt::strTran(rt::strTran(caption, " / ", ""), " \\ ", "");
}

// The number a text shows with German separators ("1.234,50").
double numberIn(const std::string& text) {
    // The dots must go before the comma turns into one, or the decimal point would be lost too:
    // "1.234,50" becomes "1234,50", then "1234.50", read as 1234.5.
    return rt::val(rt::strTran(rt::strTran(rt::alltrim(text), ".", ""), ",", "."));
}

}  // namespace

// --- LISTVIEWITEM
// -----------------------------------------------------------------------------------

std::string LISTVIEWITEM::GETTEXT(std::string_view column) const {
    const auto it = texts.find(columnKey(column));
    return it != texts.end() ? it->second : std::string();
}

void LISTVIEWITEM::SETTEXT(std::string_view column, std::string_view text) {
    texts[columnKey(column)] = std::string(text);
}

rt::Value LISTVIEWITEM::GETVALUE(std::string_view column) const {
    const auto it = values.find(columnKey(column));
    return it != values.end() ? it->second : rt::Value();
}

void LISTVIEWITEM::SETVALUE(std::string_view column, const rt::Value& value) {
    values[columnKey(column)] = value;
    // A text is made only when the column has none; one already there, from SETTEXT or an earlier
    // SETVALUE, stays as it is. Numbers get German notation.
    if (texts.count(columnKey(column)) == 0)
        texts[columnKey(column)] = value.isString()   ? value.asString()
                                   : value.isNumber() ? rt::germanAmount(value.asNumber(), -1)
                                                      : rt::toDisplayText(value);
}

// --- LIVSTANDARD
// ------------------------------------------------------------------------------------

LIVSTANDARD::LIVSTANDARD(gui::Window& owner, int id, std::string_view name)
    : gui::ListView(owner, id, name) {}

LIVSTANDARD::~LIVSTANDARD() = default;

// The layer counts columns from 0, the answer counts from 1. The resize also gives an empty name
// to columns added before through the layer directly, so that an index means the same column in
// columnNames_ and in the list.
int LIVSTANDARD::ADDCOLUMN(std::string_view name, std::string_view caption, int width,
                           gui::Alignment alignment) {
    const int column = addColumn(caption, width, alignment);
    columnNames_.resize(std::size_t(column) + 1);
    columnNames_[std::size_t(column)] = columnKey(name);
    return column + 1;
}

std::string LIVSTANDARD::COLUMNNAME(int column) const {
    return column >= 0 && std::size_t(column) < columnNames_.size()
               ? columnNames_[std::size_t(column)]
               : std::string();
}

int LIVSTANDARD::columnIndex(std::string_view column) const {
    const std::string key = columnKey(column);
    for (std::size_t i = 0; i < columnNames_.size(); ++i)
        if (columnNames_[i] == key) return int(i);
    return -1;
}

std::string LIVSTANDARD::CAPTION(std::string_view column) const {
    const int c = columnIndex(column);
    return c >= 0 ? columnCaption(c) : std::string();
}

void LIVSTANDARD::setCaption(int column, const std::string& caption) {
    if (column >= 0 && column < columnCount())
        tree(widget()).headerItem()->setText(column, gui::detail::qs(caption));
}

// The row must be valid, as it is not checked here. A later call may enlarge data_ and move its
// entries, so the reference must not be kept while rows are added.
LIVSTANDARD::ItemData& LIVSTANDARD::dataAt(int row) {
    // Rows added through the layer directly get their data here.
    if (data_.size() < std::size_t(rowCount())) data_.resize(std::size_t(rowCount()));
    return data_[std::size_t(row)];
}

// A const call cannot fill up data_, so a row that has no entry yet gives null instead.
const LIVSTANDARD::ItemData* LIVSTANDARD::dataAt(int row) const {
    return row >= 0 && std::size_t(row) < data_.size() ? &data_[std::size_t(row)] : nullptr;
}

// The row is added with its texts first; then UPDATETEXT, which needs an existing position, brings
// in values, images, selection and focus. The caller's item keeps its own position, only the copy
// gets the new one.
int LIVSTANDARD::ADDITEM(const LISTVIEWITEM& item) {
    std::vector<std::string> texts;
    for (const std::string& name : columnNames_) texts.push_back(item.GETTEXT(name));
    const int row = addRow(texts);
    LISTVIEWITEM placed = item;
    placed.position = row + 1;
    UPDATETEXT(placed);
    return row + 1;
}

// Builds a copy: texts and image come from the row, values and state from data_, selection and
// focus from the tree. Changes to the copy reach the list only through the UPDATE methods.
std::optional<LISTVIEWITEM> LIVSTANDARD::GETITEM(int position) const {
    const int row = position - 1;
    if (row < 0 || row >= rowCount()) return std::nullopt;
    LISTVIEWITEM item;
    item.position = position;
    for (std::size_t c = 0; c < columnNames_.size(); ++c)
        item.texts[columnNames_[c]] = rowText(row, int(c));
    if (const ItemData* d = dataAt(row)) {
        item.values = d->values;
        item.stateImage = d->stateImage;
        item.overlayImage = d->overlayImage;
    }
    const QTreeWidget& t = tree(widget());
    const QTreeWidgetItem* qi = t.topLevelItem(row);
    // The user's tick changes only the tree item, so with check boxes on the tree's state wins
    // over data_: 2 for ticked, 1 for not.
    if ((exStyle_ & kCheckBoxes) != 0) item.stateImage = qi->checkState(0) == Qt::Checked ? 2 : 1;
    item.image = rowImage(row);
    item.selected = qi->isSelected();
    item.focused = t.currentItem() == qi;
    return item;
}

void LIVSTANDARD::DELETEITEM(int position) {
    const int row = position - 1;
    if (row < 0 || row >= rowCount()) return;
    // Called only for its side effect: data_ must have an entry for this row, or the erase below
    // would go past its end.
    dataAt(row);
    deleteRow(row);
    data_.erase(data_.begin() + row);
}

// Rows and data go together, or rows added later through the layer would take over the old data.
void LIVSTANDARD::DELETEALLITEMS() {
    clear();
    data_.clear();
}

// Writes the whole item, not only its texts: a column the item has no text for is emptied, and the
// stored values are replaced. The item's position, counted from 1, picks the row; one outside the
// list is ignored.
void LIVSTANDARD::UPDATETEXT(const LISTVIEWITEM& item) {
    const int row = item.position - 1;
    if (row < 0 || row >= rowCount()) return;
    for (std::size_t c = 0; c < columnNames_.size(); ++c)
        setRowText(row, int(c), item.GETTEXT(columnNames_[c]));
    dataAt(row).values = item.values;
    UPDATESTATEIMAGE(item);
    UPDATEOVERLAYIMAGE(item);
    UPDATEIMAGE(item);
    UPDATESELECTED(item);
    UPDATEFOCUSED(item);
}

// The state is stored even without check boxes, so that it can be shown when they are switched on.
void LIVSTANDARD::UPDATESTATEIMAGE(const LISTVIEWITEM& item) {
    const int row = item.position - 1;
    if (row < 0 || row >= rowCount()) return;
    dataAt(row).stateImage = item.stateImage;
    applyCheckState(row);
}

void LIVSTANDARD::UPDATEOVERLAYIMAGE(const LISTVIEWITEM& item) {
    const int row = item.position - 1;
    if (row >= 0 && row < rowCount()) dataAt(row).overlayImage = item.overlayImage;
}

void LIVSTANDARD::UPDATEIMAGE(const LISTVIEWITEM& item) {
    const int row = item.position - 1;
    if (row >= 0 && row < rowCount()) setRowImage(row, item.image);
}

void LIVSTANDARD::UPDATESELECTED(const LISTVIEWITEM& item) {
    const int row = item.position - 1;
    if (row < 0 || row >= rowCount()) return;
    if (item.selected)
        selectRow(row);
    else
        tree(widget()).topLevelItem(row)->setSelected(false);
}

void LIVSTANDARD::UPDATEFOCUSED(const LISTVIEWITEM& item) {
    const int row = item.position - 1;
    if (row < 0 || row >= rowCount()) return;
    QTreeWidget& t = tree(widget());
    QTreeWidgetItem* qi = t.topLevelItem(row);
    // NoUpdate moves the current item without touching the selection. The focus is cleared only
    // when this row holds it, so another row's focus stays.
    if (item.focused)
        t.selectionModel()->setCurrentIndex(t.indexFromItem(qi), QItemSelectionModel::NoUpdate);
    else if (t.currentItem() == qi)
        t.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void LIVSTANDARD::applyCheckState(int row) {
    QTreeWidgetItem* qi = tree(widget()).topLevelItem(row);
    if (qi == nullptr) return;
    if ((exStyle_ & kCheckBoxes) != 0) {
        qi->setFlags(qi->flags() | Qt::ItemIsUserCheckable);
        qi->setCheckState(0, dataAt(row).stateImage >= 2 ? Qt::Checked : Qt::Unchecked);
    } else {
        // Clearing the flag alone would leave the box drawn; Qt stops drawing it once the item has
        // no check state.
        qi->setFlags(qi->flags() & ~Qt::ItemIsUserCheckable);
        qi->setData(0, Qt::CheckStateRole, QVariant());
    }
}

// Takes the row from 0, unlike GETITEM and DELETEITEM, which count from 1. With check boxes the
// tree decides; without them the stored state does, where 2 and 3 count as ticked.
bool LIVSTANDARD::ISCHECKED(int index) const {
    if (index < 0 || index >= rowCount()) return false;
    if ((exStyle_ & kCheckBoxes) != 0)
        return tree(widget()).topLevelItem(index)->checkState(0) == Qt::Checked;
    const ItemData* d = dataAt(index);
    return d != nullptr && (d->stateImage == 2 || d->stateImage == 3);
}

// --- sorting
// ----------------------------------------------------------------------------------------

void LIVSTANDARD::SORTCOLUMN(std::string_view column) {
    sortColumn_ = columnKey(column);
}

void LIVSTANDARD::SETSORTCOLUMN(std::string_view column) {
    sortColumn_ = columnKey(column);
    if (!lastSortColumn_.empty() && lastSortColumn_ != sortColumn_) {
        const int last = columnIndex(lastSortColumn_);
        if (last >= 0) setCaption(last, withoutArrows(columnCaption(last)));
    }
    sortUp_ = !sortUp_;
    const int c = columnIndex(sortColumn_);
    if (c >= 0) setCaption(c, (sortUp_ ? " / " : " \\ ") + withoutArrows(columnCaption(c)));

    // The layer sorts rows by their value: for the length of the sort each row's value is its
    // position, so that the comparison sees the whole item and the data beside the rows can
    // follow the new order.
    const int n = rowCount();
    if (data_.size() < std::size_t(n)) data_.resize(std::size_t(n));
    std::vector<LISTVIEWITEM> items;
    std::vector<rt::Value> values;
    // Each row's own value is saved before its position takes its place. GETITEM finds every row
    // here, as r + 1 runs from 1 to n.
    for (int r = 0; r < n; ++r) {
        items.push_back(*GETITEM(r + 1));
        values.push_back(rowValue(r));
        setRowValue(r, rt::Value(r));
    }
    const Comparison comparison = sortUp_ ? up_ : down_;
    sort([&](const Row& a, const Row& b) {
        return (this->*comparison)(items[std::size_t(a.value.asNumber())],
                                   items[std::size_t(b.value.asNumber())]) < 0;
    });
    std::vector<ItemData> data;
    // Puts the saved values back and carries data_ along. Example: rows C, A, B sorted up now hold
    // 1, 2, 0, so the first row gets values[1] and data_[1]. The position must be read before the
    // value overwrites it.
    for (int r = 0; r < n; ++r) {
        const auto from = std::size_t(rowValue(r).asNumber());
        setRowValue(r, values[from]);
        data.push_back(data_[from]);
    }
    data_ = std::move(data);
    lastSortColumn_ = sortColumn_;
}

// Answers below 0 when a belongs before b, above 0 when it belongs after, and 0 when both are
// equal for this key. Up and down differ only in the final sign, so each key needs just one test
// for less.
int LIVSTANDARD::compare(Key key, bool up, bool keepSumRow, const LISTVIEWITEM& a,
                         const LISTVIEWITEM& b) const {
    if (sortColumn_.empty()) return 0;
    // A pair that includes the last row counts as equal. The positions are those before the sort,
    // as SETSORTCOLUMN copied the items then.
    if (keepSumRow && (a.position == ITEMCOUNT() || b.position == ITEMCOUNT())) return 0;
    bool less = false;
    switch (key) {
        case Key::Value: {
            const rt::Value x = a.GETVALUE(sortColumn_);
            const rt::Value y = b.GETVALUE(sortColumn_);
            if (rt::exactEquals(x, y)) return 0;
            const std::optional<int> order = rt::xbaseCompare(x, y);
            // Values of different kinds keep apart by kind.
            less = order ? *order < 0 : x.typeLetter() < y.typeLetter();
            break;
        }
        case Key::Text:
        case Key::Upper: {
            std::string x = a.GETTEXT(sortColumn_);
            std::string y = b.GETTEXT(sortColumn_);
            if (key == Key::Upper) {
                x = rt::upper(x);
                y = rt::upper(y);
            }
            if (x == y) return 0;
            less = rt::compareXbase(x, y) < 0;
            break;
        }
        case Key::Number: {
            // Compares the numbers the texts show, so "9,00" comes before "10,00"; as texts they
            // would stand the other way round.
            const double x = numberIn(a.GETTEXT(sortColumn_));
            const double y = numberIn(b.GETTEXT(sortColumn_));
            if (x == y) return 0;
            less = x < y;
            break;
        }
        case Key::Image: {
            // Unsigned, so a negative image number ranks above the positive ones: -1 becomes
            // 4294967295.
            const auto x = unsigned(a.image);
            const auto y = unsigned(b.image);
            if (x == y) return 0;
            less = x < y;
            break;
        }
    }
    if (up) return less ? -1 : 1;
    return less ? 1 : -1;
}

// The comparisons differ only in what they hand to compare; each gets the signature that the
// Comparison pointers need.
#define TARVIK_LIV_COMPARISON(name, key, up, sum)                               \
    int LIVSTANDARD::name(const LISTVIEWITEM& a, const LISTVIEWITEM& b) const { \
        return compare(key, up, sum, a, b);                                     \
    }
// The name endings choose the key: VAL alone reads the number from the text, VALSUM compares the
// stored values, SUM alone compares texts. The plain names and those with VALUE do the same.
TARVIK_LIV_COMPARISON(SORTINGUP, Key::Value, true, false)
TARVIK_LIV_COMPARISON(SORTINGDOWN, Key::Value, false, false)
TARVIK_LIV_COMPARISON(SORTINGUPVALUE, Key::Value, true, false)
TARVIK_LIV_COMPARISON(SORTINGDOWNVALUE, Key::Value, false, false)
TARVIK_LIV_COMPARISON(SORTINGUPTEXT, Key::Text, true, false)
TARVIK_LIV_COMPARISON(SORTINGDOWNTEXT, Key::Text, false, false)
TARVIK_LIV_COMPARISON(SORTINGUPVAL, Key::Number, true, false)
TARVIK_LIV_COMPARISON(SORTINGDOWNVAL, Key::Number, false, false)
TARVIK_LIV_COMPARISON(SORTINGUPSUM, Key::Text, true, true)
TARVIK_LIV_COMPARISON(SORTINGDOWNSUM, Key::Text, false, true)
TARVIK_LIV_COMPARISON(SORTINGUPIMAGE, Key::Image, true, false)
TARVIK_LIV_COMPARISON(SORTINGDOWNIMAGE, Key::Image, false, false)
TARVIK_LIV_COMPARISON(SORTINGUPTEXTUPPER, Key::Upper, true, false)
TARVIK_LIV_COMPARISON(SORTINGDOWNTEXTUPPER, Key::Upper, false, false)
TARVIK_LIV_COMPARISON(SORTINGUPVALSUM, Key::Value, true, true)
TARVIK_LIV_COMPARISON(SORTINGDOWNVALSUM, Key::Value, false, true)
TARVIK_LIV_COMPARISON(SORTINGUPTEXTUPPERSUM, Key::Upper, true, true)
TARVIK_LIV_COMPARISON(SORTINGDOWNTEXTUPPERSUM, Key::Upper, false, true)
#undef TARVIK_LIV_COMPARISON

LIVSTANDARD::Comparison LIVSTANDARD::comparisonNamed(std::string_view name) {
    // Built once, at the first call. A new comparison must be entered here too before the two
    // setters below can find it by name.
    static const std::map<std::string, Comparison> comparisons = {
        {"SORTINGUP", &LIVSTANDARD::SORTINGUP},
        {"SORTINGDOWN", &LIVSTANDARD::SORTINGDOWN},
        {"SORTINGUPVALUE", &LIVSTANDARD::SORTINGUPVALUE},
        {"SORTINGDOWNVALUE", &LIVSTANDARD::SORTINGDOWNVALUE},
        {"SORTINGUPTEXT", &LIVSTANDARD::SORTINGUPTEXT},
        {"SORTINGDOWNTEXT", &LIVSTANDARD::SORTINGDOWNTEXT},
        {"SORTINGUPVAL", &LIVSTANDARD::SORTINGUPVAL},
        {"SORTINGDOWNVAL", &LIVSTANDARD::SORTINGDOWNVAL},
        {"SORTINGUPSUM", &LIVSTANDARD::SORTINGUPSUM},
        {"SORTINGDOWNSUM", &LIVSTANDARD::SORTINGDOWNSUM},
        {"SORTINGUPIMAGE", &LIVSTANDARD::SORTINGUPIMAGE},
        {"SORTINGDOWNIMAGE", &LIVSTANDARD::SORTINGDOWNIMAGE},
        {"SORTINGUPTEXTUPPER", &LIVSTANDARD::SORTINGUPTEXTUPPER},
        {"SORTINGDOWNTEXTUPPER", &LIVSTANDARD::SORTINGDOWNTEXTUPPER},
        {"SORTINGUPVALSUM", &LIVSTANDARD::SORTINGUPVALSUM},
        {"SORTINGDOWNVALSUM", &LIVSTANDARD::SORTINGDOWNVALSUM},
        {"SORTINGUPTEXTUPPERSUM", &LIVSTANDARD::SORTINGUPTEXTUPPERSUM},
        {"SORTINGDOWNTEXTUPPERSUM", &LIVSTANDARD::SORTINGDOWNTEXTUPPERSUM},
    };
    const auto it = comparisons.find(columnKey(name));
    return it != comparisons.end() ? it->second : nullptr;
}

// An unknown name leaves the present comparison in place, so up_ never becomes null here. The
// change takes effect with the next SETSORTCOLUMN.
bool LIVSTANDARD::SORTINGUPMETHOD(std::string_view comparison) {
    const Comparison c = comparisonNamed(comparison);
    if (c == nullptr) return false;
    up_ = c;
    return true;
}

bool LIVSTANDARD::SORTINGDOWNMETHOD(std::string_view comparison) {
    const Comparison c = comparisonNamed(comparison);
    if (c == nullptr) return false;
    down_ = c;
    return true;
}

// --- styles
// -----------------------------------------------------------------------------------------

void LIVSTANDARD::ADDEXSTYLE(std::uint32_t styles) {
    // The old styles are kept so that applyStyles can see what changed; adding a style that is
    // already on does nothing.
    const std::uint32_t before = exStyle_;
    exStyle_ |= styles;
    applyStyles(before);
}

void LIVSTANDARD::REMOVEEXSTYLE(std::uint32_t styles) {
    const std::uint32_t before = exStyle_;
    exStyle_ &= ~styles;
    applyStyles(before);
}

void LIVSTANDARD::setStyle(std::uint32_t style, bool on) {
    if (on)
        ADDEXSTYLE(style);
    else
        REMOVEEXSTYLE(style);
}

void LIVSTANDARD::applyStyles(std::uint32_t before) {
    QTreeWidget& t = tree(widget());
    // The exclusive or leaves the bits that differ, so styles that stay are not applied again. For
    // the check boxes that would overwrite the user's ticks with the stored state.
    const std::uint32_t changed = before ^ exStyle_;
    if ((changed & kGridLines) != 0)
        t.setStyleSheet((exStyle_ & kGridLines) != 0
                            ? QStringLiteral("QTreeView::item { border-right: 1px solid "
                                             "palette(mid); border-bottom: 1px solid "
                                             "palette(mid); }")
                            : QString());
    if ((changed & kCheckBoxes) != 0) {
        for (int r = 0; r < rowCount(); ++r) {
            // Switching the boxes off keeps what the user ticked.
            if ((exStyle_ & kCheckBoxes) == 0)
                dataAt(r).stateImage = t.topLevelItem(r)->checkState(0) == Qt::Checked ? 2 : 1;
            // Must come after the state is saved, as switching the boxes off removes the check
            // state read above.
            applyCheckState(r);
        }
    }
    if ((changed & kHeaderDragDrop) != 0)
        t.header()->setSectionsMovable((exStyle_ & kHeaderDragDrop) != 0);
    if ((changed & kFullRowSelect) != 0) {
        const bool full = (exStyle_ & kFullRowSelect) != 0;
        t.setSelectionBehavior(full ? QAbstractItemView::SelectRows
                                    : QAbstractItemView::SelectItems);
        t.setAllColumnsShowFocus(full);
    }
}

void LIVSTANDARD::AUTOSIZE() {
    QTreeWidget& t = tree(widget());
    for (int c = 0; c < columnCount(); ++c) t.resizeColumnToContents(c);
}

void LIVSTANDARD::KEYUP(gui::KeyEvent& event) {
    // The view keys go first; the base class sees the key only when viewKeyUp answers false.
    if (!viewKeyUp(*this, event)) gui::ListView::KEYUP(event);
}

// --- listing
// ----------------------------------------------------------------------------------------

void LIVSTANDARD::__OUTPUTLISTVIEW(std::ostream& out) const {
    out << ITEMCOUNT() << " Elemente mit " << COLUMNCOUNT() << " Spalten:\n";
    for (int r = 0; r < ITEMCOUNT(); ++r) {
        for (int c = 0; c < COLUMNCOUNT(); ++c) out << rowText(r, c) << ' ';
        out << '\n';
    }
}

void LIVSTANDARD::__OUTPUTLISTVIEW() const {
    __OUTPUTLISTVIEW(std::cout);
}

}  // namespace fwc
