#pragma once
// Support for the grid tests: a fresh folder per test, the table switches as the program sets
// them, an error handler that keeps what it is asked, an owner window that writes down what
// its grids report, and a recording client of a server.

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/grid/browser.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"
#include "tests/support/scratchfolder.h"

namespace gridtest {

// Deleted records hidden, tables shared, no syncing; restored afterwards.
class Settings {
public:
    Settings() : saved_(dbf::dbSettings()) {
        dbf::dbSettings().hideDeleted = true;
        dbf::dbSettings().sharedByDefault = true;
        dbf::dbSettings().durable = false;
        dbf::dbSettings().lockWaitMilliseconds = 50;
    }
    ~Settings() { dbf::dbSettings() = saved_; }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    dbf::DbSettings saved_;
};

// Answers every error Default and keeps it.
class Errors {
public:
    Errors() {
        previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
            seen.push_back(e);
            return rt::ErrorAnswer::byDefault();
        });
    }
    ~Errors() { rt::setErrorHandler(std::move(previous_)); }
    Errors(const Errors&) = delete;
    Errors& operator=(const Errors&) = delete;
    std::vector<rt::ErrorObject> seen;

private:
    rt::ErrorHandler previous_;
};

// A window that owns grids and writes down their reports ("CELLSELECT BB 2").
class OwnerWindow : public gui::Window, public grid::BrowserOwner {
public:
    OwnerWindow() : gui::Window(nullptr, gui::Placement::TopLevel) {}
    std::vector<std::string> events;

    void CELLSELECT(const grid::BrowserEvent& e) override { record("CELLSELECT", e); }
    void CELLDOUBLECLICK(const grid::BrowserEvent& e) override { record("CELLDOUBLECLICK", e); }
    void CAPTIONCLICK(const grid::BrowserEvent& e) override {
        record("CAPTIONCLICK", e);
        grid::BrowserOwner::CAPTIONCLICK(e);
    }
    void browserKeyUp(const grid::BrowserEvent& e, const gui::KeyEvent& key) override {
        record("KEYUP " + std::to_string(key.key), e);
    }
    void browserContextMenu(const grid::BrowserEvent& e, gui::Point) override {
        record("CONTEXTMENU", e);
    }

private:
    void record(const std::string& what, const grid::BrowserEvent& e) {
        events.push_back(what + " " + e.name() + " " + std::to_string(e.row));
    }
};

class RecordingClient : public dbf::DbClient {
public:
    std::vector<int> codes;
    bool refuseMoves = false;
    bool notify(dbf::Notification code, const rt::Value&) override {
        codes.push_back(static_cast<int>(code));
        return !(refuseMoves && code == dbf::Notification::IntentToMove);
    }
};

// The texts of one column, top to bottom, as the grid's Qt model gives them.
inline std::vector<std::string> columnTexts(const grid::Browser& b, int column) {
    std::vector<std::string> out;
    const QAbstractItemModel* m = b.model();
    for (int r = 0; r < m->rowCount(); ++r)
        out.push_back(m->data(m->index(r, column - 1), Qt::DisplayRole).toString().toStdString());
    return out;
}

// The user's double click on a cell: press, release, double click, release, as a mouse sends.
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

}  // namespace gridtest
