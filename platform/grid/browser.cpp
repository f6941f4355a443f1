// The grid's public face: its properties, events and moves, and the "bBrowser" form control.
#include "platform/grid/browser.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <utility>

#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browserimpl.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/form.h"
#include "platform/gui/menu.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace grid {

namespace {

// Forwards the grid's public calls to an Impl, which holds the columns, the layout settings, the
// row source and the model that the Qt view displays. Rows and columns are numbered from 1 at this
// surface and from 0 in the model and in Qt, so conversions by one happen here. Events travel the
// other way: the view's selection signal enters Impl, and clicks and keys are offered to the owner
// window, first as a BrowserOwner and, for clicks, otherwise as a named command. Moves go to the
// bound server rather than to the view. Initialising this constant registers the control class
// while the program's statics are set up.
[[maybe_unused]] const bool kRegistered = (registerGridClasses(), true);

// The owner's method of that name without arguments, when its class has one.
bool runOwnerCommand(gui::Window& owner, std::string_view name) {
    if (const gui::CommandTable::Handler* handler = owner.commands().find(name)) {
        (*handler)(owner);
        return true;
    }
    // The result matters to captionClicked, which sorts by itself only when no command of that
    // name was found.
    return false;
}

}  // namespace

void registerGridClasses() {
    gui::registerControlClass("bBrowser", [](gui::Window& window, const gui::ControlRow& row) {
        // A control row may come without a name; a null pointer must not reach the string_view
        // parameter, so it becomes an empty name.
        return std::make_unique<Browser>(window, row.id, row.name != nullptr ? row.name : "");
    });
}

namespace detail {

// The place of a grid in a data window's browse view. The window deletes it when another
// browse view takes its place; the grid's widget is the grid's, so it goes back to the
// window's surface, hidden, before the place goes.
class BrowseHost final : public QWidget {
public:
    explicit BrowseHost(Browser& browser)
        : view_(browser.widget()), surface_(browser.owner().surface()) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (view_) {
            // Adding the widget to the layout makes it a child of this host, which is why the
            // destructor has to hand it back.
            layout->addWidget(view_);
            view_->show();
        }
    }
    ~BrowseHost() override {
        // Qt deletes a widget's remaining children with it, so the view must have another parent
        // before this destructor ends. Both pointers are QPointers because the view or the surface
        // may have been destroyed earlier, and then there is nothing to hand back or nowhere to
        // put it.
        if (view_ && surface_) {
            view_->hide();
            view_->setParent(surface_);
        }
    }

private:
    QPointer<QWidget> view_;
    QPointer<QWidget> surface_;
};

}  // namespace detail

void setAsBrowseView(gui::DataWindow& window, Browser& browser) {
    window.setBrowser(new detail::BrowseHost(browser));
}

// --- events --------------------------------------------------------------------------------------

Column* BrowserEvent::col() const {
    // The column number counts open columns from 1; a number outside them gives nullptr, just as
    // an event without a browser does.
    return browser != nullptr ? browser->GetOpenColumn(column) : nullptr;
}

std::string BrowserEvent::name() const {
    return browser != nullptr ? browser->name() : std::string();
}

BrowserOwner::~BrowserOwner() = default;
void BrowserOwner::CELLSELECT(const BrowserEvent&) {}
void BrowserOwner::CELLDOUBLECLICK(const BrowserEvent&) {}
// Sorting is the default reaction of an owner derived from BrowserOwner. An override replaces it
// and has to call this version, or sortByColumn, to keep it.
void BrowserOwner::CAPTIONCLICK(const BrowserEvent& event) {
    if (event.browser != nullptr) event.browser->sortByColumn(event.column);
}
void BrowserOwner::browserKeyDown(const BrowserEvent&, gui::KeyEvent&) {}
void BrowserOwner::browserKeyUp(const BrowserEvent&, const gui::KeyEvent&) {}
void BrowserOwner::browserContextMenu(const BrowserEvent&, gui::Point) {}

void Browser::cellSelected(const BrowserEvent& event) {
    // The cast goes sideways, from the window to an interface its class may also implement. Such
    // an owner receives the event's details; any other owner only has its command of this name
    // run, without the event.
    if (auto* o = dynamic_cast<BrowserOwner*>(&owner()))
        o->CELLSELECT(event);
    else
        runOwnerCommand(owner(), "CELLSELECT");
}

void Browser::cellDoubleClicked(const BrowserEvent& event) {
    if (auto* o = dynamic_cast<BrowserOwner*>(&owner()))
        o->CELLDOUBLECLICK(event);
    else
        runOwnerCommand(owner(), "CELLDOUBLECLICK");
}

void Browser::captionClicked(const BrowserEvent& event) {
    if (auto* o = dynamic_cast<BrowserOwner*>(&owner()))
        o->CAPTIONCLICK(event);
    else if (!runOwnerCommand(owner(), "CAPTIONCLICK"))
        sortByColumn(event.column);
}

void Browser::contextMenuRequested(const BrowserEvent& event, gui::Point screenPosition) {
    // The grid's own menu does not replace the owner's hook: the menu is shown first and the hook
    // is called as well, so an override that opens a menu adds a second one.
    if (gui::Menu* menu = contextMenu()) menu->showPopup(owner(), screenPosition, -1, false);
    if (auto* o = dynamic_cast<BrowserOwner*>(&owner()))
        o->browserContextMenu(event, screenPosition);
}

void Browser::KEYDOWN(gui::KeyEvent& event) {
    // Keys are dropped while the owner's events are quiet. Unlike clicks, they have no named
    // command to fall back on, so an owner that is not a BrowserOwner does not hear of them here.
    if (owner().eventsQuiet()) return;
    if (auto* o = dynamic_cast<BrowserOwner*>(&owner()))
        o->browserKeyDown(impl_->event(impl_->currentRow, -1), event);
}

void Browser::KEYUP(gui::KeyEvent& event) {
    if (owner().eventsQuiet()) return;
    if (auto* o = dynamic_cast<BrowserOwner*>(&owner()))
        o->browserKeyUp(impl_->event(impl_->currentRow, -1), event);
}

// --- construction
// ----------------------------------------------------------------------------------

Browser::Browser(gui::Window& owner, int id, std::string_view name)
    : gui::CustomControl(owner, id, name, "bBrowser"), impl_(std::make_unique<Impl>(*this)) {
    auto* view = new detail::GridView(impl_.get());
    setWidget(view);
    impl_->view = view;
    // The model has to be in place before the connection below, because Qt gives a view a new
    // selection model whenever its model is set; a connection made earlier would listen to the
    // wrong one.
    view->setGridModel(impl_->model.get());
    Impl* impl = impl_.get();
    QObject::connect(
        view->selectionModel(), &QItemSelectionModel::currentChanged, impl->context.get(),
        [impl](const QModelIndex& current, const QModelIndex& previous) {
            // Only a change of row counts: going from column 2 to column 4 within row 5 ends here.
            // Without a valid previous index the change is passed on, so the first selection is
            // not lost.
            if (current.row() == previous.row() && previous.isValid()) return;
            rt::runFromLoop([&] {
                // Rows are still counted from 0 here, and -1 tells Impl that no row is current.
                impl->userChangedRow(current.isValid() ? current.row() : -1, current.column());
            });
        });
    impl_->applyLayout();
}

Browser::~Browser() {
    // The view is a Qt widget that may already be gone, or may live on after this body. It holds a
    // plain pointer to Impl and uses Impl's model, so both ties are cut before impl_ is destroyed.
    if (impl_->view) {
        impl_->view->forget();
        impl_->view->setGridModel(nullptr);
    }
    impl_->release();
}

// --- binding -------------------------------------------------------------------------------------

bool Browser::Use(dbf::DbServer* server, const std::vector<std::string>& fields) {
    // An empty field list given here is not the same as calling the overload without one, which
    // passes true as the last argument. A null server is passed on as a null source.
    return impl_->use(server != nullptr ? detail::RowSource::of(*server) : nullptr, fields, false);
}

bool Browser::Use(ArrayServer* server, const std::vector<std::string>& fields) {
    return impl_->use(server != nullptr ? detail::RowSource::of(*server) : nullptr, fields, false);
}

bool Browser::Use(dbf::DbServer* server) {
    return impl_->use(server != nullptr ? detail::RowSource::of(*server) : nullptr, {}, true);
}

bool Browser::Use(ArrayServer* server) {
    return impl_->use(server != nullptr ? detail::RowSource::of(*server) : nullptr, {}, true);
}

dbf::DbServer* Browser::server() const {
    return impl_->source ? impl_->source->table() : nullptr;
}

ArrayServer* Browser::arrayServer() const {
    return impl_->source ? impl_->source->array() : nullptr;
}

// --- columns -------------------------------------------------------------------------------------

Column* Browser::AddColumn(std::unique_ptr<Column> column) {
    return impl_->addColumn(std::move(column));
}

bool Browser::OpenColumn(Column* column, int position) {
    return impl_->openColumn(column, position);
}

bool Browser::CloseColumn(Column* column) {
    return impl_->closeColumn(column);
}

std::vector<Column*> Browser::ColumnList() const {
    // The list is a copy, but the columns remain the grid's. It includes columns that are not
    // open, whereas ColumnOpenList gives a reference to the grid's live list.
    std::vector<Column*> out;
    for (const auto& c : impl_->columns) out.push_back(c.get());
    return out;
}

const std::vector<Column*>& Browser::ColumnOpenList() const {
    return impl_->open;
}

int Browser::ColumnCount() const {
    return static_cast<int>(impl_->open.size());
}

Column* Browser::GetColumn(std::string_view fieldName) const {
    const rt::Symbol wanted(fieldName);
    for (const auto& c : impl_->columns) {
        // Closed columns are searched too, and the first match wins when two columns show the same
        // field.
        if (c->kind() == Column::Kind::Field && c->FieldSym() == wanted) return c.get();
    }
    return nullptr;
}

Column* Browser::GetOpenColumn(int n) const {
    // With three open columns, 1 to 3 map to indexes 0 to 2, while 0 and 4 give nullptr. The lower
    // bound is tested first because 0 would otherwise wrap to a huge index.
    return n >= 1 && std::size_t(n) <= impl_->open.size() ? impl_->open[std::size_t(n - 1)]
                                                          : nullptr;
}

void Browser::columnChanged(Column& column, bool layout) {
    // A column that is not open shows nothing, so its changes need no work.
    if (std::find(impl_->open.begin(), impl_->open.end(), &column) == impl_->open.end()) return;
    if (layout) impl_->applyLayout();
    if (impl_->view) impl_->view->updateFooter();
    impl_->model->dropCache();
    const int n = ColumnCount();
    // Without open columns the range would run from 0 to -1, which is no valid section range to
    // announce.
    if (n > 0) Q_EMIT impl_->model->headerDataChanged(Qt::Horizontal, 0, n - 1);
}

LayoutBatch::LayoutBatch(Browser& browser) : browser_(browser) {
    ++browser_.impl_->layoutBatches;
}

LayoutBatch::~LayoutBatch() {
    Browser::Impl& impl = *browser_.impl_;
    // Batches nest, and only the end of the outermost one does the postponed work. The browser
    // must outlive the batch, which keeps a reference to it.
    if (--impl.layoutBatches > 0) return;
    // Both flags are taken and cleared before any work starts, so nothing is left over for the
    // next batch. When both were set, columnsChanged alone runs.
    const bool columns = std::exchange(impl.columnsPending, false);
    const bool layout = std::exchange(impl.layoutPending, false);
    if (columns)
        impl.columnsChanged();
    else if (layout)
        impl.applyLayout();
}

// --- settings ------------------------------------------------------------------------------------

bool Browser::Editable() const {
    return impl_->editableGrid;
}
void Browser::Editable(bool editable) {
    impl_->editableGrid = editable;
    impl_->applyLayout();
}

bool Browser::GridInEmptyArea() const {
    return impl_->gridInEmptyArea;
}
void Browser::GridInEmptyArea(bool draw) {
    impl_->gridInEmptyArea = draw;
    impl_->applyLayout();
}

int Browser::CurrentMode() const {
    return impl_->currentMode;
}
void Browser::CurrentMode(int mode) {
    impl_->currentMode = mode;
}

int Browser::Freeze() const {
    return impl_->freeze;
}
void Browser::Freeze(int columns) {
    impl_->freeze = std::max(0, columns);
    impl_->applyLayout();
}

int Browser::RowHeight() const {
    // A stored height of 0 means none was chosen. After RowHeight(-5) the setter has stored 0, and
    // this returns the view's default section size, or 0 when there is no view.
    return impl_->rowHeight > 0 || !impl_->view
               ? impl_->rowHeight
               : impl_->view->verticalHeader()->defaultSectionSize();
}
void Browser::RowHeight(int pixels) {
    impl_->rowHeight = std::max(0, pixels);
    impl_->applyLayout();
}

int Browser::CaptionHeight() const {
    return impl_->captionHeight;
}
void Browser::CaptionHeight(int pixels) {
    impl_->captionHeight = std::max(0, pixels);
    impl_->applyLayout();
}

int Browser::FooterHeight() const {
    return impl_->footerHeight;
}
void Browser::FooterHeight(int pixels) {
    impl_->footerHeight = std::max(0, pixels);
    impl_->applyLayout();
}

std::string Browser::footerText(int column) const {
    const Column* c = GetOpenColumn(column);
    // Text is given only for a footer that is displayed: a footer height of 0 or a column with its
    // footer switched off yields an empty string.
    if (c == nullptr || impl_->footerHeight <= 0 || !c->FooterVisible()) return {};
    return c->Footer();
}

int Browser::Grid() const {
    return impl_->gridStyle;
}
void Browser::Grid(int style) {
    impl_->gridStyle = style;
    impl_->applyLayout();
}

int Browser::ViewLogicAs() const {
    return impl_->viewLogicAs;
}
void Browser::ViewLogicAs(int mode) {
    impl_->viewLogicAs = mode;
}

void Browser::EnableCaptionClick(bool enable) {
    impl_->captionClick = enable;
    impl_->applyLayout();
}
bool Browser::captionClickEnabled() const {
    return impl_->captionClick;
}

ColorConditionList& Browser::ColorCondition() {
    return impl_->conditions;
}
const ColorConditionList& Browser::ColorCondition() const {
    return impl_->conditions;
}

// --- layout and repaint --------------------------------------------------------------------------

void Browser::Recalculate() {
    impl_->applyLayout();
}

void Browser::FitColumnsToRows() {
    if (!impl_->view || arrayServer() == nullptr) return;
    const std::vector<Column*>& open = ColumnOpenList();
    for (std::size_t c = 0; c < open.size(); ++c) {
        int widest = 0;
        for (int row = 1; row <= rowCount(); ++row) {
            // Trailing blanks are cut so that padded field values do not widen the column. Check
            // cells have empty text here and so ask for no room of their own.
            const std::string text = rt::rtrim(cellText(row, int(c) + 1));
            widest = std::max(widest, gui::cellWidth(*impl_->view, QString::fromStdString(text)));
        }
        // Columns only grow: at a width of 80, a widest text of 120 sets 120, while one of 50
        // leaves 80.
        if (widest > open[c]->Width()) open[c]->Width(widest);
    }
}

void Browser::Refresh(bool) {
    // The argument is ignored; either value rebuilds the rows. Redraw is the lighter call, which
    // drops the cached cells and repaints.
    impl_->rebuild();
}

void Browser::Redraw() {
    impl_->model->dropCache();
    // The cells are painted on the viewport, so that is the widget to update, not the view around
    // it.
    if (impl_->view) impl_->view->viewport()->update();
}

void Browser::SuspendNotification() {
    // Only the first of nested calls stops painting; two suspensions need two resets before the
    // grid paints again.
    if (impl_->suspended++ == 0 && impl_->view) impl_->view->setUpdatesEnabled(false);
}

void Browser::ResetNotification() {
    // A surplus reset is ignored. A count below 0 would keep the next suspension from seeing 0 and
    // stopping the updates.
    if (impl_->suspended == 0) return;
    if (--impl_->suspended > 0) return;
    if (impl_->view) impl_->view->setUpdatesEnabled(true);
    // Changes that arrived during the suspension are caught up with one rebuild, either because
    // one was marked pending or because the source differs from the last synchronisation. The mark
    // is cleared below even when no source is bound.
    if (impl_->source && (impl_->pending || impl_->changedSinceSync())) impl_->rebuild();
    impl_->pending = false;
}

bool Browser::notificationSuspended() const {
    return impl_->suspended > 0;
}

// --- rows ----------------------------------------------------------------------------------------

int Browser::rowCount() const {
    return impl_->model->rowCount();
}

int Browser::CurrentRow() const {
    return impl_->currentRow + 1;
}

bool Browser::SetCurrentRow(int row) {
    // Record numbers start at 1, so an id of 0 stands for a row that does not exist.
    const std::uint32_t id = impl_->model->idAt(row - 1);
    if (id == 0 || !impl_->source) return false;
    // The server moves before the grid selects, because its clients may refuse the move. On a
    // refusal the selection returns to the server's row. When the server already stands on the
    // record no move is made, so no notifications are sent for it.
    if (impl_->source->current() != id && !impl_->source->moveTo(id)) {
        impl_->selectServerRow();
        return false;
    }
    impl_->selectRow(row - 1);
    return true;
}

bool Browser::GoTop() {
    if (dbf::DbServer* s = server()) return s->goTop();
    if (ArrayServer* a = arrayServer()) return a->goTop();
    return false;
}

bool Browser::GoBottom() {
    if (dbf::DbServer* s = server()) return s->goBottom();
    if (ArrayServer* a = arrayServer()) return a->goBottom();
    return false;
}

std::uint32_t Browser::recNoOfRow(int row) const {
    return impl_->model->idAt(row - 1);
}

int Browser::rowOfRecNo(std::uint32_t recno) const {
    return impl_->model->rowOf(recno) + 1;
}

std::string Browser::cellText(int row, int column) const {
    const detail::RowData* r = impl_->model->row(row - 1);
    if (r == nullptr || column < 1 || std::size_t(column) > r->cells.size()) return {};
    const detail::CellData& cell = r->cells[std::size_t(column - 1)];
    // A negative check value marks a text cell; 0 and above are the off and on states of a check
    // cell, which cellCheck reports instead. A cell therefore answers through one of the two
    // methods, not both.
    return cell.check >= 0 ? std::string() : cell.text.toStdString();
}

std::optional<bool> Browser::cellCheck(int row, int column) const {
    const detail::RowData* r = impl_->model->row(row - 1);
    if (r == nullptr || column < 1 || std::size_t(column) > r->cells.size()) return std::nullopt;
    const detail::CellData& cell = r->cells[std::size_t(column - 1)];
    if (cell.check < 0) return std::nullopt;
    return cell.check != 0;
}

std::optional<gui::Color> Browser::rowForeground(int row) const {
    const detail::RowData* r = impl_->model->row(row - 1);
    return r != nullptr ? r->foreground : std::nullopt;
}

std::optional<gui::Color> Browser::rowBackground(int row) const {
    const detail::RowData* r = impl_->model->row(row - 1);
    return r != nullptr ? r->background : std::nullopt;
}

bool Browser::sortByColumn(int column) {
    ArrayServer* array = arrayServer();
    const Column* col = GetOpenColumn(column);
    // Only an array server can be sorted this way, and only by a column bound to a field, since
    // toggleSort looks up a field name.
    if (array == nullptr || col == nullptr || col->kind() != Column::Kind::Field) return false;
    // The server goes to the top of the new order; the grid follows its notification (or
    // catches up when its own notifications flow again).
    return array->toggleSort(col->source());
}

QTableView* Browser::view() const {
    return impl_->view.data();
}

QAbstractItemModel* Browser::model() const {
    return impl_->model.get();
}

}  // namespace grid
