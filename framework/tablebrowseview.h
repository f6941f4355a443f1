#pragma once
// TableBrowseView: a plain read-only browse view of a table server for a data window's browse
// view (gui::DataWindow::setBrowser), until the grid kit's browser takes its place.
//
// It shows one row per visible record (deleted ones hidden as everywhere) in record-number
// order, one column per field with the field's name as caption, texts as the table holds
// them without trailing blanks, numbers with their decimals, dates as dd.mm.yyyy, logicals as
// "T" or "F", memos as their text. The row of the server's current record is the current row.
//
// Reading. The rows are read into the view when it is made and again on refresh(): through a
// reader of its own on the same file while the server is open shared, so that the server's
// position, flags and clients are not touched; through the server itself (notifications
// suspended, position restored) while it is open exclusively. The reader is closed at once,
// so it never keeps others from using the table exclusively.
//
// The view is a client of the server: it reads again after records were appended or deleted
// (once the event loop runs) and whenever it is shown, and lets the server go when it closes.
// Ownership: the data window owns the view (setBrowser); the server must outlive it or close
// first.

#include <QTableView>

#include <cstdint>
#include <memory>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace fw {

class TableBrowseView : public QTableView {
public:
    explicit TableBrowseView(dbf::DbServer* server, QWidget* parent = nullptr);
    ~TableBrowseView() override;

    dbf::DbServer* server() const;
    // Reads the rows again now.
    void refresh();
    int rowCount() const;
    int columnCount() const;
    // The text of a cell (row and column from 0), "" outside the table.
    QString cellText(int row, int column) const;
    QString columnCaption(int column) const;
    // The record number of a row, 0 outside the table.
    std::uint32_t recordOf(int row) const;

protected:
    // A view shown again reads the rows again: the record may have been edited in form view.
    void showEvent(QShowEvent* event) override;

private:
    class Model;
    class Listener;
    void scheduleRefresh();
    void followServer();

    std::unique_ptr<Model> model_;
    std::unique_ptr<Listener> listener_;
    bool refreshPending_ = false;
    bool following_ = false;  // the view moves its current row after the server
};

}  // namespace fw
