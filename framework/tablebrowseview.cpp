// A plain read-only grid of a table for a data window's browse view, refreshed as it changes.
#include "framework/tablebrowseview.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/later.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

// The declared field type picks the format, not the type of the value. Character and memo fields
// share the default branch, where a value that is not a string gives an empty cell.
QString cellOf(const rt::Value& v, const dbf::FieldSpec& spec) {
    switch (spec.type) {
        case 'N':
            return QString::fromStdString(rt::germanAmount(v.asNumber(), spec.decimals));
        case 'D':
            return v.asDate().isEmpty() ? QString() : QString::fromStdString(rt::dtoc(v.asDate()));
        case 'L':
            return v.asLogic() ? QStringLiteral("T") : QStringLiteral("F");
        default:
            return QString::fromStdString(rt::rtrim(v.isString() ? v.asString() : std::string()));
    }
}

}  // namespace

// The rows as read at the last refresh.
class TableBrowseView::Model : public QAbstractTableModel {
public:
    explicit Model(dbf::DbServer* server) : server_(server) {}

    dbf::DbServer* server() const { return server_; }
    // Runs between beginResetModel and endResetModel so that Qt drops its indexes along with the
    // rows. With server_ null, a later reload() leaves the table empty.
    void forgetServer() {
        beginResetModel();
        server_ = nullptr;
        captions_.clear();
        records_.clear();
        cells_.clear();
        endResetModel();
    }

    // Replaces the whole snapshot. The reset also loses the view's current row, so callers run
    // followServer() afterwards. A null or closed server leaves no rows and no columns.
    void reload() {
        beginResetModel();
        captions_.clear();
        records_.clear();
        cells_.clear();
        if (server_ != nullptr && server_->used()) {
            if (server_->isShared())
                readThroughReader();
            else
                readThroughServer();
        }
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat: Qt asks for the children of a cell with a valid parent, and there are
        // none.
        return parent.isValid() ? 0 : int(records_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(captions_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return text(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal)
            return section >= 0 && section < int(captions_.size())
                       ? QVariant(captions_[std::size_t(section)])
                       : QVariant();
        // Row headers count positions from 1; they are not record numbers, which have gaps where
        // records are hidden.
        return section + 1;
    }

    QString text(int row, int column) const {
        // Checking the column against captions_ is enough for every row, because readRows() stores
        // one cell per caption.
        if (row < 0 || row >= int(cells_.size()) || column < 0 || column >= int(captions_.size()))
            return {};
        return cells_[std::size_t(row)][std::size_t(column)];
    }
    QString caption(int column) const {
        return column >= 0 && column < int(captions_.size()) ? captions_[std::size_t(column)]
                                                             : QString();
    }
    std::uint32_t record(int row) const {
        return row >= 0 && row < int(records_.size()) ? records_[std::size_t(row)] : 0;
    }
    // Searches the rows of the last reading. With records 1, 2 and 4 read, record 4 gives row 2
    // and record 3 gives -1, as does a record appended since.
    int rowOf(std::uint32_t recno) const {
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (records_[i] == recno) return int(i);
        return -1;
    }

private:
    // Appends to the three lists, so reload() clears them first. records_ and cells_ grow
    // together: the same index means the same row in both.
    void readRows(dbf::DbServer& source) {
        const std::vector<dbf::FieldSpec> fields = source.structure();
        for (const dbf::FieldSpec& f : fields) captions_.push_back(QString::fromStdString(f.name));
        source.goTop();
        while (source.used() && !source.eof()) {
            std::vector<QString> row;
            row.reserve(fields.size());
            // Field positions count from 1 in fieldGet but from 0 in the structure, hence i + 1.
            for (int i = 0; i < int(fields.size()); ++i)
                row.push_back(cellOf(source.fieldGet(i + 1), fields[std::size_t(i)]));
            records_.push_back(source.recNo());
            cells_.push_back(std::move(row));
            const std::uint32_t before = source.recNo();
            // A skip that fails or stays on the same record ends the reading; otherwise the loop
            // could run forever on one record.
            if (!source.skip(1) || source.recNo() == before) break;
        }
    }

    // A reader of its own, open only while reading.
    void readThroughReader() {
        dbf::DbServer reader;
        // When the open fails, the view stays empty, since reload() has already cleared the old
        // rows.
        if (!reader.open(server_->path(), true, true)) return;
        readRows(reader);
        reader.close();
    }

    // The server itself, held exclusively: its clients hear nothing and it ends where it was.
    void readThroughServer() {
        const std::uint32_t at = server_->recNo();
        server_->suspendNotification();
        readRows(*server_);
        // The position is restored while notifications are still suspended, so clients do not hear
        // of this move either.
        server_->goTo(at);
        server_->resetNotification();
    }

    dbf::DbServer* server_;
    std::vector<QString> captions_;
    std::vector<std::uint32_t> records_;
    std::vector<std::vector<QString>> cells_;
};

class TableBrowseView::Listener : public dbf::DbClient {
public:
    explicit Listener(TableBrowseView& view) : view_(view) {}
    bool notify(dbf::Notification code, const rt::Value&) override {
        switch (code) {
            case dbf::Notification::Close:
                // Unregistering comes first because forgetServer() clears the pointer that
                // server() returns. The destructor then finds null and does not unregister again.
                view_.model_->server()->unregisterClient(this);
                view_.model_->forgetServer();
                break;
            case dbf::Notification::Append:
            case dbf::Notification::Delete:
                // The rows are read later, but the position is followed at once. A newly appended
                // record is not among the rows yet, so followServer() does nothing for it until
                // the refresh calls it again.
                view_.scheduleRefresh();
                view_.followServer();
                break;
            case dbf::Notification::RecordChange:
            case dbf::Notification::GoTop:
            case dbf::Notification::GoBottom:
                // Only the current row moves here; the cell texts stay as last read.
                view_.followServer();
                break;
            default:
                break;
        }
        return true;
    }

private:
    TableBrowseView& view_;
};

TableBrowseView::TableBrowseView(dbf::DbServer* server, QWidget* parent)
    : QTableView(parent),
      model_(std::make_unique<Model>(server)),
      listener_(std::make_unique<Listener>(*this)) {
    // Must precede the connect below: setModel gives the view a new selection model, and a
    // connection to an earlier one would miss the user's picks.
    setModel(model_.get());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    if (server != nullptr) server->registerClient(listener_.get());
    model_->reload();
    followServer();
    // A row the user picks becomes the server's current record.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The row change came from followServer(), so the server is already on that record
                // and must not be moved again.
                if (following_) return;
                dbf::DbServer* s = model_->server();
                // An invalid index has row -1, for which record() returns 0, so a lost current row
                // never moves the server.
                const std::uint32_t recno = model_->record(current.row());
                if (s != nullptr && s->used() && recno != 0 && recno != s->recNo())
                    rt::runFromLoop([&] { s->goTo(recno); });
            });
}

TableBrowseView::~TableBrowseView() {
    // The listener dies with the view, so the server must drop its pointer first. After a close
    // there is no server left to tell.
    if (dbf::DbServer* s = model_->server()) s->unregisterClient(listener_.get());
    // model_ is destroyed before the QTableView base, which must not keep pointing at it.
    setModel(nullptr);
}

dbf::DbServer* TableBrowseView::server() const {
    return model_->server();
}

void TableBrowseView::refresh() {
    // Cleared first, so that a refresh still waiting in the event loop finds nothing to do after a
    // direct one.
    refreshPending_ = false;
    model_->reload();
    followServer();
}

void TableBrowseView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // Qt calls in here: an abort of a failed read ends the work, not the event handler.
    rt::runFromLoop([this] { refresh(); });
}

void TableBrowseView::scheduleRefresh() {
    // Several changes before the loop runs share one reading: ten appends in a row read the table
    // once.
    if (refreshPending_) return;
    refreshPending_ = true;
    gui::later(this, [this] {
        if (refreshPending_) refresh();
    });
}

void TableBrowseView::followServer() {
    dbf::DbServer* s = model_->server();
    if (s == nullptr || !s->used()) return;
    const int row = model_->rowOf(s->recNo());
    // Leaves the selection alone when the record is not among the rows read or its row is already
    // current.
    if (row < 0 || (currentIndex().isValid() && currentIndex().row() == row)) return;
    // setCurrentIndex emits currentRowChanged before it returns, so the flag has to cover both
    // calls.
    following_ = true;
    setCurrentIndex(model_->index(row, 0));
    selectRow(row);
    following_ = false;
}

int TableBrowseView::rowCount() const {
    return model_->rowCount();
}

int TableBrowseView::columnCount() const {
    return model_->columnCount();
}

QString TableBrowseView::cellText(int row, int column) const {
    return model_->text(row, column);
}

QString TableBrowseView::columnCaption(int column) const {
    return model_->caption(column);
}

std::uint32_t TableBrowseView::recordOf(int row) const {
    return model_->record(row);
}

}  // namespace fw
