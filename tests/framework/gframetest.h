#pragma once
// Support for the tests of the browser classes, the column view, the column chooser and the
// lookup-table dialog: the table switches as the program sets them, small tables built in a
// scratch folder, and a client that writes down what a server tells it.

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"

namespace gframe {

// Deleted records hidden and tables shared, as the program runs; restored afterwards.
class TableSettings {
public:
    TableSettings() : saved_(dbf::dbSettings()) {
        dbf::dbSettings().hideDeleted = true;
        dbf::dbSettings().sharedByDefault = true;
        dbf::dbSettings().durable = false;
    }
    ~TableSettings() { dbf::dbSettings() = saved_; }
    TableSettings(const TableSettings&) = delete;
    TableSettings& operator=(const TableSettings&) = delete;

private:
    dbf::DbSettings saved_;
};

// Character fields of the given names and length.
inline std::vector<dbf::FieldSpec> textFields(const std::vector<std::string>& names,
                                              std::uint16_t length) {
    std::vector<dbf::FieldSpec> fields;
    for (const std::string& n : names) fields.push_back({n, 'C', length, 0});
    return fields;
}

// A table with the fields and one record per row (values by field position, texts only).
inline void makeTable(const std::string& path, const std::vector<dbf::FieldSpec>& fields,
                      const std::vector<std::vector<std::string>>& rows = {}) {
    ASSERT_TRUE(dbf::DbServer::create(path, fields));
    dbf::DbServer s;
    ASSERT_TRUE(s.open(path));
    for (const auto& row : rows) {
        ASSERT_TRUE(s.append());
        for (std::size_t i = 0; i < row.size(); ++i) {
            const dbf::FieldSpec& f = fields[i];
            if (f.type == 'N')
                s.fieldPut(static_cast<int>(i + 1), rt::Value(rt::val(row[i])));
            else
                s.fieldPut(static_cast<int>(i + 1), rt::Value(row[i]));
        }
    }
    ASSERT_TRUE(s.close());
}

// The field of a record as it stands in the file, trailing blanks kept.
inline std::string stored(const std::string& path, std::uint32_t recno, const char* field) {
    dbf::DbServer s;
    if (!s.open(path)) return "(not opened)";
    s.goTo(recno);
    return s.fieldGet(field).asString();
}

// Writes down the notifications of a server.
class Listener : public dbf::DbClient {
public:
    explicit Listener(dbf::DbServer& server) : server_(server) { server_.registerClient(this); }
    ~Listener() override { server_.unregisterClient(this); }
    bool notify(dbf::Notification code, const rt::Value&) override {
        heard.push_back(code);
        return true;
    }
    int count(dbf::Notification code) const {
        int n = 0;
        for (dbf::Notification c : heard) n += c == code ? 1 : 0;
        return n;
    }
    std::vector<dbf::Notification> heard;

private:
    dbf::DbServer& server_;
};

// The user's double click on a cell of a grid's view (row and column from 1).
inline void doubleClickCell(QTableView* view, int row, int column) {
    const QPoint p = view->visualRect(view->model()->index(row - 1, column - 1)).center();
    QWidget* vp = view->viewport();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
}

}  // namespace gframe
