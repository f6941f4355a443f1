// The work behind the grid: binding columns, gathering rows, keeping step with the server.
#include "platform/grid/browserimpl.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>

#include <algorithm>

#include "platform/dbf/dbserver.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/controllabel.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/editrules.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/later.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/typingnotice.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace grid {

namespace {

// Widths derived from a field: at most this many characters, so that a long text or memo
// field does not push every other column out of sight.
constexpr int kMaxDerivedChars = 60;
// Pixels added to the width of the text for the space around it in a cell. derivedWidth adds it
// both to the data width and to the limit on the caption's share.
constexpr int kCellPadding = 10;

// Takes the bytes as UTF-8 and passes the length along, so a NUL byte inside a value does not cut
// the text short.
QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QColor qcolor(gui::Color c) {
    return QColor(c.red, c.green, c.blue);
}

// An explicit alignment wins; Auto is decided by the type, numbers to the right and every other
// type to the left. Captions and footers pass 'C', so their Auto means left even above a column of
// numbers.
Qt::Alignment horizontal(ColumnAlignment a, char type) {
    switch (a) {
        case ColumnAlignment::Left:
            return Qt::AlignLeft;
        case ColumnAlignment::Right:
            return Qt::AlignRight;
        case ColumnAlignment::Center:
            return Qt::AlignHCenter;
        case ColumnAlignment::Auto:
            break;
    }
    return type == 'N' ? Qt::AlignRight : Qt::AlignLeft;
}

// A column's caption as its header shows it: CR LF and CR break lines.
QString captionText(const Column& column) {
    QString text = qs(column.Caption());
    // CR LF must be replaced before the single CR: in the other order "Name\r\nOrt" would become
    // "Name\n\nOrt" and show an empty line between the two words.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

// The text of a value as a cell shows it without a picture.
std::string cellTextOf(const rt::Value& v, char type, int length, int decimals) {
    switch (v.type()) {
        case rt::ValueType::Nil:
            return {};
        case rt::ValueType::String: {
            const std::string& s = v.asString();
            // Everything from the first CR or LF on is dropped, so "Line one\r\nLine two" shows
            // "Line one", and a memo that begins with a line break shows empty. Other strings keep
            // their line breaks.
            if (type == 'M') {
                // A memo shows its first line.
                const std::size_t end = s.find_first_of("\r\n");
                return rt::rtrim(end == std::string::npos ? s : s.substr(0, end));
            }
            return rt::rtrim(s);
        }
        case rt::ValueType::Number:
            // Numbers as the user reads them: decimal comma, the field's decimals, the
            // thousands point of every shown amount; a number wider than its field shows
            // whole, never as asterisks.
            if (type == 'N' && length > 0) return rt::germanAmount(v.asNumber(), decimals);
            // Numbers that do not come from a numeric field, such as a block's result, have no
            // declared decimals to go by, hence -1 in place of a count.
            return rt::germanAmount(v.asNumber(), -1);
        case rt::ValueType::Date:
            return rt::dtoc(v.asDate());
        default:
            return rt::toDisplayText(v);
    }
}

// The text of a value as a picture shows it; a number the picture's template cannot hold shows
// whole, as without a picture, rather than as asterisks.
std::string pictureTextOf(const rt::Value& v, const std::string& picture, char type, int length,
                          int decimals) {
    // An asterisk in the result counts as overflow only if the picture's own mask has no * or $,
    // since those fill with asterisks on purpose. With the picture "999", 12345 comes out as
    // asterisks and falls back to cellTextOf, which for a field of two decimals gives "12.345,00".
    std::string text = rt::rtrim(rt::transform(v, picture));
    if (v.isNumber() && text.find('*') != std::string::npos &&
        rt::EditPicture::parse(picture).mask.find_first_of(U"*$") == std::u32string::npos)
        return cellTextOf(v, type, length, decimals);
    return text;
}

// The current record of a server other than the grid's, for a colour condition made for it.
class ForeignValues final : public detail::RowValues {
public:
    // Record number, key position and deleted mark are taken once, here, while fieldValue reads
    // the server at the time of the call. An instance therefore describes one record only as long
    // as the server does not move; readRowsOrThrow makes a new one for each evaluation. With both
    // pointers null the values keep their defaults.
    ForeignValues(dbf::DbServer* table, ArrayServer* array) : table_(table), array_(array) {
        if (table_ != nullptr) {
            recNo = table_->recNo();
            keyNo = table_->orderKeyNo();
            keyCount = table_->orderKeyCount();
            deleted = table_->deleted();
        } else if (array_ != nullptr) {
            recNo = array_->recNo();
            keyNo = array_->orderKeyNo();
            keyCount = array_->orderKeyCount();
            deleted = array_->deleted();
        }
    }

protected:
    rt::Value fieldValue(int pos) const override {
        if (table_ != nullptr) return table_->fieldGet(pos);
        if (array_ != nullptr) return array_->fieldGet(pos);
        return {};
    }

private:
    dbf::DbServer* table_;
    ArrayServer* array_;
};

// Brings a table's fields into the same form as an array server's, so that compileConditions can
// build one kind of resolver for either.
std::vector<detail::FieldDesc> fieldsOf(dbf::DbServer& table) {
    std::vector<detail::FieldDesc> out;
    for (int pos = 1; pos <= table.fCount(); ++pos) {
        if (std::optional<dbf::FieldSpec> f = table.fieldInfo(pos))
            out.push_back({f->name, f->type, f->length, f->decimals});
    }
    return out;
}

std::vector<detail::FieldDesc> fieldsOf(const ArrayServer& array) {
    std::vector<detail::FieldDesc> out;
    for (const ArrayField& f : array.structure())
        out.push_back({f.name, f.type, f.length, f.decimals});
    return out;
}

}  // namespace

Browser::Impl::Impl(Browser& browser)
    : self(browser),
      model(std::make_unique<detail::BrowserModel>(*this)),
      context(std::make_unique<QObject>()) {}

Browser::Impl::~Impl() = default;

// --- binding -------------------------------------------------------------------------------------

void Browser::Impl::release() {
    // Detaches before the source is destroyed, so that the server keeps no reference to this grid.
    // Does nothing without a source, so it may be called again, as use does after a Close has
    // already released it.
    if (source) source->detach(*this);
    source.reset();
}

bool Browser::Impl::use(std::unique_ptr<detail::RowSource> newSource,
                        const std::vector<std::string>& names, bool allFields) {
    // The old server is let go first, then the lists are cleared from the dependent to the owner:
    // open holds plain pointers into columns, and compiled is keyed by column addresses. Column
    // pointers the caller kept from the earlier binding are dangling after this.
    release();
    open.clear();
    compiled.clear();
    columns.clear();
    // Conditions are compiled against the fields of the bound server, so a new binding must
    // compile them again even when the list's revision has not changed.
    conditionsCompiled = false;
    source = std::move(newSource);
    bool ok = true;
    if (source) {
        source->attach(*this);
        std::vector<std::string> wanted = names;
        if (allFields) {
            wanted.clear();
            for (const detail::FieldDesc& f : source->fields()) wanted.push_back(f.name);
        }
        for (const std::string& name : wanted) {
            const int pos = source->fieldPos(name);
            if (pos == 0) {
                // An unknown name is reported and skipped; if the handler returns, the remaining
                // names still get their columns and only the answer turns false.
                detail::raiseGridError(rt::kGenArgument, "bBrowser:Use", "no field " + name,
                                       rt::Value(name));
                ok = false;
                continue;
            }
            // Field positions count from 1, the vector from 0. The column gets the name as the
            // server spells it, not as the caller wrote it.
            const std::string& stored = source->fields()[std::size_t(pos - 1)].name;
            Column* c = addColumn(std::make_unique<Column>(stored));
            // The width can be derived only after addColumn, which compiles the column and so
            // makes its type and length known.
            c->width_ = derivedWidth(*c);
            open.push_back(c);
        }
    }
    // The model learns of the new columns before the rows are gathered, and the layout comes last
    // because a model reset forgets the section widths.
    model->resetColumns();
    rebuild();
    applyLayout();
    return ok;
}

Column* Browser::Impl::addColumn(std::unique_ptr<Column> column) {
    // A null column is refused with nullptr. Otherwise the grid owns the column from here on, but
    // it is not shown until openColumn puts it into the open list as well.
    if (!column) return nullptr;
    Column* c = column.get();
    c->browser_ = &self;
    columns.push_back(std::move(column));
    compileColumn(*c);
    return c;
}

// Works out once per column what reading its cells needs: the field position or compiled
// expression, and the type, length and decimals that decide text, alignment and width. Without a
// source the entry stays at its defaults. The result is stored under the column's address, so the
// entry must not outlive the column.
void Browser::Impl::compileColumn(const Column& column) {
    Compiled info;
    if (source) {
        const std::vector<detail::FieldDesc>& fields = source->fields();
        switch (column.kind()) {
            case Column::Kind::Field:
                info.field = source->fieldPos(column.source());
                if (info.field == 0) {
                    // The position stays 0 after the report, and 0 is what the readers test: the
                    // column's cells show empty and editable refuses them.
                    detail::raiseGridError(rt::kGenArgument, "bBrowser:AddColumn",
                                           "no field " + column.source(),
                                           rt::Value(column.source()));
                } else {
                    const detail::FieldDesc& f = fields[std::size_t(info.field - 1)];
                    info.type = f.type;
                    info.length = f.length;
                    info.decimals = f.decimals;
                }
                break;
            case Column::Kind::Expression: {
                const detail::RowResolver resolver(fields);
                info.expression = rt::Expression::compileOrRaise(column.source(), resolver);
                if (info.expression) {
                    const rt::StaticType t = info.expression->resultType();
                    info.type = t.type;
                    info.length = t.length;
                    info.decimals = t.decimals;
                }
                break;
            }
            // A block has no type before it runs, so the column keeps the default type; each cell
            // is then formatted by the type of the value the block returns.
            case Column::Kind::Block:
                break;
        }
    }
    compiled[&column] = std::move(info);
}

bool Browser::Impl::openColumn(Column* column, int position) {
    if (column == nullptr || column->browser_ != &self) return false;
    if (std::find(open.begin(), open.end(), column) != open.end()) return false;
    // With three columns open, position 2 gives index 1, so the new column stands before the
    // second. Position 0, a negative one or 4 falls outside 1 to 3 and appends at the right end.
    const std::size_t at = position >= 1 && std::size_t(position) <= open.size()
                               ? std::size_t(position - 1)
                               : open.size();
    open.insert(open.begin() + static_cast<std::ptrdiff_t>(at), column);
    columnsChanged();
    return true;
}

bool Browser::Impl::closeColumn(Column* column) {
    // Only the open list loses the column. It stays owned and compiled, so openColumn can show it
    // again without compiling it anew.
    const auto it = std::find(open.begin(), open.end(), column);
    if (it == open.end()) return false;
    open.erase(it);
    columnsChanged();
    return true;
}

void Browser::Impl::columnsChanged() {
    // The open list has already changed when this is reached; only the model's reset, the layout
    // and the selection wait while a batch lives.
    if (layoutBatches > 0) {
        columnsPending = true;
        return;
    }
    model->resetColumns();
    // Widths are set after the reset, which forgets them. The reset also loses the current cell,
    // so the server's row is selected again at the end.
    applyLayout();
    selectServerRow();
}

int Browser::Impl::derivedWidth(const Column& column) const {
    const auto it = compiled.find(&column);
    // Ten characters serve for types without a usable length, such as memos, and for columns that
    // were never compiled.
    int chars = 10;
    if (it != compiled.end()) {
        switch (it->second.type) {
            case 'C':
            case 'N':
                if (it->second.length > 0) chars = it->second.length;
                break;
            case 'D':
                chars = 10;
                break;
            case 'L':
                chars = 3;
                break;
            default:
                break;
        }
    }
    // A text field of 200 characters is cut to 60; with an average character width of 7 pixels
    // that gives 60 * 7 + 10 = 430. A caption may widen a narrower column, but to no more than the
    // same 430.
    chars = std::min(chars, kMaxDerivedChars);
    const QFontMetrics cells(view ? view->font() : QApplication::font());
    const int charWidth = std::max(1, cells.averageCharWidth());
    const int data = chars * charWidth + kCellPadding;
    if (!view) return data;
    // Capitals are wider than the average character, so a count of characters is not enough
    // for a caption ("ADRESSNR"); a long caption is held to the widest derived width.
    const int title = captionWidth(column);
    return std::max(data, std::min(title, kMaxDerivedChars * charWidth + kCellPadding));
}

int Browser::Impl::captionWidth(const Column& column) const {
    const QString text = captionText(column);
    if (!view || text.isEmpty()) return 0;
    const QHeaderView& header = *view->horizontalHeader();
    const QString font = header.font().key();
    // The cached widths hold for one header font only, so a changed font empties the cache. The
    // header's extra room is not cached: it is added at each call and may change without touching
    // the text widths.
    if (font != captionFont) {
        captionTextWidths.clear();
        captionFont = font;
    }
    auto known = captionTextWidths.find(text);
    if (known == captionTextWidths.end())
        known = captionTextWidths.insert(text, gui::captionTextWidth(text, header.font()));
    return known.value() + gui::captionRoom(header);
}

QString Browser::Impl::widestValue(const Column& column) const {
    // The program's own widest value goes before the sample built from the field's type. The
    // sample is formatted by the same picture and text rules as the cells, so that the measured
    // text matches what a full field would show.
    if (!column.WidestValue().empty()) return qs(column.WidestValue());
    const auto it = compiled.find(&column);
    if (it == compiled.end()) return {};
    const Compiled& info = it->second;
    const rt::Value sample = gui::widestValue(info.type, info.length, info.decimals);
    if (sample.isNil()) return {};
    if (!column.Picture().empty()) return qs(rt::rtrim(rt::transform(sample, column.Picture())));
    return qs(cellTextOf(sample, info.type, info.length, info.decimals));
}

int Browser::Impl::shownWidth(const Column& column) const {
    // A column marked as exact keeps its width even if the caption or the values are cut off.
    // Without a view there is no font to measure with, so the stored width is the answer there
    // too.
    if (!view || column.exactWidth_) return column.width_;
    // The width the program asked for, but never less than the caption and the widest value
    // need: the program's widths count characters or pixels of another system's font.
    const QHeaderView& header = *view->horizontalHeader();
    int title = captionWidth(column);
    // A grid sorted by a click on a caption shows the sort mark beside it.
    if (captionClick && !header.isSortIndicatorShown() && title > 0) {
        // The room is added before the first sort, so that the mark, once shown, finds its place
        // beside the caption. A column without a caption text gets none.
        const QStyle* style = header.style();
        title += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) +
                 style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    }
    // The result is not written back to width_: the width asked for stays known, and a later
    // layout can shrink the column again when the caption or font changes. For example, 50 asked,
    // 80 for the caption and 65 for the widest value give 80.
    return std::max({column.width_, title, gui::cellWidth(*view, widestValue(column))});
}

void Browser::Impl::applyLayout() {
    if (!view) return;
    if (layoutBatches > 0) {
        layoutPending = true;
        return;
    }
    for (std::size_t c = 0; c < open.size(); ++c) {
        Column& col = *open[c];
        // Zero or less means that no width was set. The derived one is stored, so later layouts
        // use it unchanged until the width is set to zero or less again.
        if (col.width_ <= 0) col.width_ = derivedWidth(col);
        view->setColumnWidthBoth(static_cast<int>(c), shownWidth(col));
    }
    if (rowHeight > 0) view->setRowHeight(rowHeight);
    view->setCaptionHeight(captionHeight);
    view->setGridLines(gridStyle != 0);
    view->setGridInEmptyArea(gridInEmptyArea);
    view->setCaptionsClickable(captionClick);
    view->setEditTriggers(editableGrid ? QAbstractItemView::DoubleClicked |
                                             QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::AnyKeyPressed
                                       : QAbstractItemView::NoEditTriggers);
    view->setFrozenColumns(freeze);
    // The view keeps this function and may call it after columns were opened or closed. It
    // therefore looks the column up in the current open list each time, checks the index and
    // answers nullopt for one that is gone.
    view->setFooter(footerHeight, [this](int column) -> std::optional<detail::FooterCell> {
        if (column < 0 || std::size_t(column) >= open.size()) return std::nullopt;
        const Column& col = *open[std::size_t(column)];
        if (!col.FooterVisible()) return std::nullopt;
        const ViewStyle& style = col.FooterView();
        detail::FooterCell cell;
        cell.text = QString::fromStdString(col.Footer());
        cell.alignment = horizontal(style.alignment, 'C');
        if (style.foreground) cell.foreground = qcolor(*style.foreground);
        if (style.background) cell.background = qcolor(*style.background);
        return cell;
    });
    // Without open columns the last section would be -1, which is no valid range for the signal.
    if (!open.empty())
        Q_EMIT model->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(open.size()) - 1);
    updateSortIndicator();
    view->layoutFrozen();
    view->viewport()->update();
}

void Browser::Impl::compileConditions() {
    // Called before every block of rows is read, so the usual case must be cheap: nothing happens
    // while the list's revision is the one compiled last.
    if (conditionsCompiled && conditionsRevision == conditions.revision()) return;
    compiledConditions.clear();
    // Marked as done before the work starts: a condition that fails to compile is not tried again
    // at each paint, but only after the list or the binding has changed.
    conditionsCompiled = true;
    conditionsRevision = conditions.revision();
    if (!source) return;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const grid::ColorCondition& c = conditions[i];
        CompiledCondition cc;
        cc.foreground = c.foreground();
        cc.background = c.background();
        const void* server = c.tableServer() != nullptr ? static_cast<const void*>(c.tableServer())
                                                        : static_cast<const void*>(c.arrayServer());
        // A condition without a server, or one made for the grid's own server, is evaluated for
        // each row. One for another server is resolved against that server's fields and has a
        // single answer for a whole block of rows.
        cc.rowWise = server == nullptr || server == source->identity();
        std::vector<detail::FieldDesc> foreign;
        if (!cc.rowWise) {
            cc.table = c.tableServer();
            cc.array = c.arrayServer();
            foreign = cc.table != nullptr ? fieldsOf(*cc.table) : fieldsOf(*cc.array);
        }
        const detail::RowResolver resolver(cc.rowWise ? source->fields() : foreign);
        cc.expression = rt::Expression::compileOrRaise(c.condition(), resolver);
        compiledConditions.push_back(std::move(cc));
    }
}

// --- rows ----------------------------------------------------------------------------------------

bool Browser::Impl::changedSinceSync() const {
    // The shape is compared beside the serial, so a difference in either one counts as a change.
    // Without a source nothing has changed.
    return source && (source->effectiveSerial() != syncedSerial || source->shape() != syncedShape);
}

void Browser::Impl::markSynced() {
    if (!source) return;
    syncedSerial = source->effectiveSerial();
    syncedShape = source->shape();
}

void Browser::Impl::rebuild() {
    // Whatever was noted during a suspension is settled by this rebuild. The serial is recorded
    // only after the rows were gathered, so that anything the gathering itself changes in it is
    // not taken for a new change later.
    pending = false;
    std::vector<std::uint32_t> ids;
    if (source) ids = source->visibleRows();
    markSynced();
    // Remembered before the reset, which would lose it, so that the user stays in the same column
    // when the server's row is selected again.
    const int column = view ? view->currentIndex().column() : -1;
    // The column count must agree too: with equal rows but a different number of columns, values
    // refreshed in place would not fit the model.
    if (ids == model->ids() && model->columnCount() == shownColumns()) {
        // The same rows in the same order (a value written, a refresh): shown again in place,
        // so that an editor the user has open (Tab went on to the next cell) and the current
        // cell stay.
        model->dropCache();
    } else {
        // A reset closes the editors, and a view that takes the focus back from one makes its
        // first cell current: not a move of the user's, so the server stays where it is.
        ++programSelect;
        try {
            model->resetRows(std::move(ids));
        } catch (...) {
            --programSelect;
            throw;
        }
        --programSelect;
        if (view) {
            // A model reset forgets the sections' widths.
            for (std::size_t c = 0; c < open.size(); ++c)
                view->setColumnWidthBoth(static_cast<int>(c), shownWidth(*open[c]));
            view->layoutFrozen();
        }
    }
    updateSortIndicator();
    selectServerRow(column);
}

void Browser::Impl::follow() {
    // A server that stands on no record gives 0, and the row -1 then clears the selection. That
    // alone is no reason to rebuild, whereas a record that is missing among the rows is.
    const std::uint32_t current = source->current();
    const int row = current != 0 ? model->rowOf(current) : -1;
    // One step of the serial is the move itself (none: a notification sent to show the state
    // again); more means the record was written or something changed in silence before.
    const bool onlyMoved = source->effectiveSerial() - syncedSerial <= 1;
    if (!onlyMoved || source->shape() != syncedShape || (current != 0 && row < 0)) {
        // While the user's own move is under way, Qt is still changing the current cell, and
        // resetting the model beneath it must wait for the event loop.
        if (userMoving > 0)
            scheduleSync(true);
        else
            rebuild();
        return;
    }
    markSynced();
    selectRow(row);
}

void Browser::Impl::scheduleSync(bool force) {
    // Several requests share one posted call. A forced request stays forced even if unforced ones
    // follow before the call runs.
    syncForced = syncForced || force;
    if (syncPosted) return;
    syncPosted = true;
    gui::later(context.get(), [this] { syncNow(); });
}

void Browser::Impl::syncNow() {
    // Both flags are cleared before the work, so that a change noticed during the rebuild can post
    // another call instead of being swallowed.
    syncPosted = false;
    const bool force = syncForced;
    syncForced = false;
    if (!source) return;
    if (suspended > 0) {
        // A forced sync is kept as pending. An unforced one may be dropped, because the serial was
        // not marked as synced and the difference can still be found afterwards.
        pending = pending || force;
        return;
    }
    if (force || changedSinceSync())
        rebuild();
    else
        selectServerRow();
}

void Browser::Impl::selectRow(int row, int column) {
    // Rows count from 0 here, and anything out of range becomes -1, meaning none. It is set before
    // the view is looked at, so a grid without a view has a current row too.
    currentRow = row >= 0 && row < model->rowCount() ? row : -1;
    if (!view || view->selectionModel() == nullptr) return;
    // While this counter is above zero, userChangedRow takes the selection change for the
    // program's: the server is not moved and no CELLSELECT is reported. It is a counter because
    // such sections can nest.
    ++programSelect;
    QItemSelectionModel* sel = view->selectionModel();
    if (currentRow < 0) {
        sel->clearSelection();
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        if (column < 0) column = sel->currentIndex().column();
        // Keeps the column within the open ones: with three columns open, 5 becomes 2, and -1,
        // when no cell was current, becomes 0.
        column = std::max(0, std::min(column, static_cast<int>(open.size()) - 1));
        const QModelIndex index = model->index(currentRow, column);
        sel->setCurrentIndex(index,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(index);
    }
    --programSelect;
}

void Browser::Impl::selectServerRow(int column) {
    const std::uint32_t current = source ? source->current() : 0;
    selectRow(current != 0 ? model->rowOf(current) : -1, column);
}

void Browser::Impl::userChangedRow(int row, int column) {
    // Recorded for the program's selections as well, so it must come before the test that ends
    // those.
    currentRow = row;
    if (programSelect > 0 || row < 0 || !source) return;
    const std::uint32_t id = model->idAt(row);
    if (id != 0 && source->current() != id) {
        // Moving the server notifies this grid too, from within the call. The counter makes follow
        // and notify post a rebuild instead of resetting the model at once, and it must come down
        // again on an exception, or later rebuilds would keep being postponed.
        ++userMoving;
        bool moved = false;
        try {
            moved = source->moveTo(id);
        } catch (...) {
            --userMoving;
            throw;
        }
        --userMoving;
        if (!moved) {
            // A client refused, or the server stands elsewhere: back to its row, once Qt has
            // finished with this change.
            scheduleSync(false);
            return;
        }
    }
    // The report comes after the move, so the owner finds the server already on the new record. It
    // is also sent when the server stood there before and no move was needed.
    if (self.owner().eventsQuiet()) return;
    self.cellSelected(event(row, column));
}

void Browser::Impl::updateSortIndicator() {
    if (!view) return;
    QHeaderView* header = view->horizontalHeader();
    ArrayServer* array = source ? source->array() : nullptr;
    if (array == nullptr || array->order() == 0) {
        header->setSortIndicatorShown(false);
        return;
    }
    // Both sides are put in capitals, so a column of the field "Name" matches an order on
    // "Server:Name" as "SERVER:NAME". The first matching open column gets the mark; an order on
    // any other expression shows none.
    const std::string key = rt::upper(array->OrderInfo(ArrayOrderInfo::Expression).asString());
    for (std::size_t c = 0; c < open.size(); ++c) {
        if (open[c]->kind() == Column::Kind::Field &&
            key == rt::upper("Server:" + open[c]->source())) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(static_cast<int>(c),
                                     array->OrderInfo(ArrayOrderInfo::Descending).asLogic()
                                         ? Qt::DescendingOrder
                                         : Qt::AscendingOrder);
            return;
        }
    }
    header->setSortIndicatorShown(false);
}

BrowserEvent Browser::Impl::event(int row0, int column0) const {
    BrowserEvent e;
    e.browser = &self;
    // Turns Qt's positions, which count from 0, into the program's, which count from 1 with 0 for
    // none: row 4 becomes 5 and row -1 becomes 0. A column beyond the open ones is reported as
    // none.
    e.row = row0 >= 0 ? row0 + 1 : 0;
    e.column = column0 >= 0 && std::size_t(column0) < open.size() ? column0 + 1 : 0;
    return e;
}

// --- the server's notifications ------------------------------------------------------------------

bool Browser::Impl::notify(dbf::Notification code, const rt::Value&) {
    // Every path answers true, so the grid itself never refuses a move of its server.
    if (!source) return true;
    switch (code) {
        case dbf::Notification::IntentToMove:
            return true;
        case dbf::Notification::Close:
            // Handled before the suspension test, since the source must be let go at once even
            // while the grid is suspended. The rows are emptied but the columns stay, and code
            // that runs later must check for a missing source.
            release();
            model->resetRows({});
            currentRow = -1;
            return true;
        default:
            break;
    }
    if (suspended > 0) {
        pending = true;
        return true;
    }
    switch (code) {
        case dbf::Notification::FieldChange:
            // When the written field takes part in the order or filter, the row may move or
            // vanish, so all rows are gathered again. During writeCell this waits, because the
            // cell's editor is still being finished.
            if (source->putReorders()) {
                if (writing)
                    rebuildAfterWrite = true;
                else
                    rebuild();
            } else if (source->effectiveSerial() - syncedSerial > 1 ||
                       source->shape() != syncedShape) {
                rebuild();
            } else {
                markSynced();
                // A single write that cannot reorder drops just the current record's values, which
                // are read again when next shown. A serial that went up by more than one leads to
                // a full rebuild instead, as in follow.
                model->dropRow(model->rowOf(source->current()));
            }
            break;
        case dbf::Notification::Append:
        case dbf::Notification::Delete:
            // Resetting the model inside the user's own move or write would pull it away from
            // under the running Qt call.
            if (userMoving > 0 || writing)
                scheduleSync(true);
            else
                rebuild();
            break;
        default:
            follow();
            break;
    }
    return true;
}

// --- reading rows ----------------------------------------------------------------------------

void Browser::Impl::readRows(const std::vector<std::uint32_t>& ids, std::size_t first,
                             std::size_t last, std::vector<detail::RowData>& rows) {
    if (!source) return;
    // Rows are read while Qt paints, where no command can be ended: after an abort the rows
    // not read show empty, and the handler has already told the user.
    rt::runFromLoop([&] { readRowsOrThrow(ids, first, last, rows); });
}

void Browser::Impl::readRowsOrThrow(const std::vector<std::uint32_t>& ids, std::size_t first,
                                    std::size_t last, std::vector<detail::RowData>& rows) {
    compileConditions();
    // Taken before any row is visited, because visiting can change the serial itself. Both moments
    // are tested at the end, and the sync is only posted, since this may run during a paint.
    const bool staleBefore = changedSinceSync();
    // A condition made for another server reads that server as it stands: once for the block.
    std::vector<char> foreignHits(compiledConditions.size(), 0);
    for (std::size_t i = 0; i < compiledConditions.size(); ++i) {
        const CompiledCondition& cc = compiledConditions[i];
        // Its answer does not depend on the row, so evaluating it here saves one evaluation for
        // every row read.
        if (!cc.rowWise && cc.expression) {
            const ForeignValues values(cc.table, cc.array);
            foreignHits[i] = cc.expression->evalLogic(values) ? 1 : 0;
        }
    }
    const auto visit = [&](std::size_t i, const detail::RowReader& reader) {
        detail::RowData& row = rows[i];
        row.cells.assign(open.size(), detail::CellData{});
        for (std::size_t c = 0; c < open.size(); ++c) {
            const Column& col = *open[c];
            const Compiled& info = compiled[&col];
            rt::Value v;
            switch (col.kind()) {
                case Column::Kind::Field:
                    if (info.field > 0) v = reader.field(info.field);
                    break;
                case Column::Kind::Expression:
                    if (info.expression) v = info.expression->eval(reader);
                    break;
                case Column::Kind::Block:
                    if (const rt::CodeBlock* block = col.codeBlock()) {
                        // The block gets the record number of the row being read as its only
                        // argument.
                        std::vector<rt::Value> args{rt::Value(reader.recNo)};
                        v = (*block)(args);
                    }
                    break;
            }
            detail::CellData& cell = row.cells[c];
            // Bytes that are no number or date show as unreadable, not as 0,00 or no date.
            if (col.kind() == Column::Kind::Field && info.field > 0 &&
                !reader.readable(info.field)) {
                cell.text = qs(std::string(gui::kUnreadableText));
                continue;
            }
            // A logical value becomes a check mark only without a picture; with one it is shown as
            // text by that picture.
            if (v.isLogic() && col.Picture().empty()) {
                cell.check = v.asLogic() ? 1 : 0;
            } else if (!col.Picture().empty()) {
                cell.text =
                    qs(pictureTextOf(v, col.Picture(), info.type, info.length, info.decimals));
            } else {
                cell.text = qs(cellTextOf(v, info.type, info.length, info.decimals));
            }
        }
        row.foreground.reset();
        row.background.reset();
        for (std::size_t k = 0; k < compiledConditions.size(); ++k) {
            const CompiledCondition& cc = compiledConditions[k];
            if (!cc.expression) continue;
            const bool hit = cc.rowWise ? cc.expression->evalLogic(reader) : foreignHits[k] != 0;
            if (!hit) continue;
            // Text and background colour are settled separately, and for each the first matching
            // condition that sets it wins. If the first gives only a red text and the second a
            // blue text on yellow, the row is red on yellow.
            if (!row.foreground && cc.foreground) row.foreground = cc.foreground;
            if (!row.background && cc.background) row.background = cc.background;
        }
        // Set last, so a row whose reading was broken off by an exception is not marked as read.
        row.valid = true;
    };
    source->visitRows(ids, first, last, visit);
    // Standing on the rows wrote a pending record buffer, or the server had changed in
    // silence before: the rows may be out of date.
    if (staleBefore || changedSinceSync()) scheduleSync(false);
}

QVariant Browser::Impl::caption(int column, int role) const {
    if (column < 0 || std::size_t(column) >= open.size()) return {};
    const Column& col = *open[std::size_t(column)];
    const ViewStyle& style = col.CaptionView();
    switch (role) {
        case Qt::DisplayRole:
            return captionText(col);
        case Qt::ForegroundRole:
            return style.foreground ? QVariant(QBrush(qcolor(*style.foreground))) : QVariant();
        case Qt::BackgroundRole:
            return style.background ? QVariant(QBrush(qcolor(*style.background))) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(horizontal(style.alignment, 'C') | Qt::AlignVCenter);
        // Hands out the same text that shownWidth measures, so that code asking the header and the
        // grid's own layout agree on the widest value.
        case gui::kWidestValueRole:
            return widestValue(col);
        default:
            return {};
    }
}

Qt::Alignment Browser::Impl::alignment(int column) const {
    if (column < 0 || std::size_t(column) >= open.size()) return Qt::AlignLeft | Qt::AlignVCenter;
    const Column& col = *open[std::size_t(column)];
    const auto it = compiled.find(&col);
    // An uncompiled column counts as type 'U', which Auto aligns to the left.
    const char type = it != compiled.end() ? it->second.type : 'U';
    return horizontal(col.Alignment(), type) | Qt::AlignVCenter;
}

bool Browser::Impl::editable(int column) const {
    if (!editableGrid || !source || column < 0 || std::size_t(column) >= open.size()) return false;
    const Column& col = *open[std::size_t(column)];
    if (!col.Editable() || col.kind() != Column::Kind::Field) return false;
    const auto it = compiled.find(&col);
    // Memos are left out because their cell shows only the first line; writing that text back
    // would lose the rest.
    return it != compiled.end() && it->second.field > 0 && it->second.type != 'M';
}

bool Browser::Impl::isCheck(int column) const {
    if (column < 0 || std::size_t(column) >= open.size()) return false;
    const auto it = compiled.find(open[std::size_t(column)]);
    // Goes by the compiled type, so it also holds for logical expressions, but not for block
    // columns, whose type is unknown before they run.
    return it != compiled.end() && it->second.type == 'L';
}

bool Browser::Impl::writeCell(int row, int column, const QVariant& value, int role) {
    // Everything that can refuse the write is tested before the server is touched; after that the
    // record is made current, because put writes to the record the server stands on.
    if (!editable(column)) return false;
    const std::uint32_t id = model->idAt(row);
    if (id == 0) return false;
    // The cell's record must be the current one: a user's move, which the clients hear of.
    if (source->current() != id) {
        ++userMoving;
        const bool moved = source->moveTo(id);
        --userMoving;
        if (!moved) return false;
    }
    const Compiled& info = compiled[open[std::size_t(column)]];
    rt::Value v;
    const std::string text = value.toString().toStdString();
    switch (info.type) {
        case 'L':
            // A click on the check box delivers a check state, other roles a plain logical value,
            // so the role decides how the value is read.
            v = rt::Value(role == Qt::CheckStateRole ? value.toInt() == Qt::Checked
                                                     : value.toBool());
            break;
        case 'N':
            // typedRefusal has let only numbers through.
            v = rt::Value(
                gui::readFieldNumber(text, info.decimals).value_or(rt::TypedNumber{}).value);
            break;
        case 'D':
            v = rt::Value(rt::ctod(text));
            break;
        default:
            v = rt::Value(text);
            break;
    }
    // Tells notify, which is called during put, to postpone rebuilds. The request it leaves in
    // rebuildAfterWrite is carried out through the event loop, and the flag is cleared on an
    // exception too, or rebuilds would stay postponed.
    writing = true;
    rebuildAfterWrite = false;
    bool ok = false;
    try {
        ok = source->put(info.field, v);
    } catch (...) {
        writing = false;
        throw;
    }
    writing = false;
    if (rebuildAfterWrite) scheduleSync(true);
    return ok;
}

std::optional<std::string> Browser::Impl::typedRefusal(int column, const QString& typed) const {
    // An empty answer means that there is no objection to the text. Columns without a field are
    // not judged here, as they cannot be edited anyway.
    if (column < 0 || std::size_t(column) >= open.size()) return std::nullopt;
    const auto it = compiled.find(open[std::size_t(column)]);
    if (it == compiled.end() || it->second.field == 0) return std::nullopt;
    const Compiled& info = it->second;
    const std::string text = typed.toStdString();
    // The cell's field as the clerk sees it: by its column's caption.
    const std::string label = gui::labelName(open[std::size_t(column)]->Caption());
    switch (info.type) {
        case 'N':
            return gui::typedNumberNotice(text, info.length, info.decimals, label);
        case 'D':
            return gui::wrongDateNotice(text);
        case 'C':
        case 'M': {
            // The cell's text is stored by the width rule of every window.
            dbf::FieldSpec spec;
            spec.type = info.type;
            spec.length = std::uint16_t(info.length);
            // The table's path goes along with the text; an array server has none and passes an
            // empty one.
            const std::string why = gui::fieldTextRefusal(
                spec, text, label, source->table() != nullptr ? source->table()->path() : "");
            if (why.empty()) return std::nullopt;
            return why;
        }
        default:
            return std::nullopt;
    }
}

void Browser::Impl::tellRefusal(const std::string& notice) {
    gui::infoBox(&self.owner(), "Hinweis", notice);
}

// --- the view's reports --------------------------------------------------------------------------

void Browser::Impl::viewDoubleClicked(const QModelIndex& index) {
    if (self.owner().eventsQuiet()) return;
    self.cellDoubleClicked(event(index.row(), index.column()));
}

void Browser::Impl::viewContextMenu(const QPoint& globalPosition, const QModelIndex& index) {
    // A click beside the rows still concerns the current row, but no column, so the event carries
    // column 0.
    const int row = index.isValid() ? index.row() : currentRow;
    self.contextMenuRequested(event(row, index.isValid() ? index.column() : -1),
                              gui::Point{globalPosition.x(), globalPosition.y()});
}

void Browser::Impl::viewPainting() {
    // Catches changes that sent no notification. It runs while the view paints, so it only posts a
    // sync, and it does nothing when one is already on its way or when the grid or server is
    // suspended.
    if (syncPosted || suspended > 0 || !source || source->suspended()) return;
    if (changedSinceSync()) scheduleSync(false);
}

void Browser::Impl::viewCaptionClicked(int column) {
    if (!captionClick || self.owner().eventsQuiet()) return;
    // A caption belongs to no row, so the event names the current one, or 0 when there is none.
    self.captionClicked(event(currentRow, column));
}

}  // namespace grid
