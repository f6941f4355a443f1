// Lends a window's table server to a search dialog and gives back position, order, filter, lock.
#include "main/search/seekserverhold.h"

#include "platform/dbf/dbserver.h"

namespace search {

SeekServerHold::SeekServerHold(dbf::DbServer& server)
    : server_(server),
      record_(server.recNo()),
      order_(server.order()),
      hadFilter_(server.hasFilter()),
      filterText_(server.filterText()),
      locked_(server.isLocked(server.recNo())) {}

SeekServerHold::~SeekServerHold() {
    restore();
}

void SeekServerHold::suspend() {
    if (suspended_ || !server_.used()) return;
    server_.notify(dbf::Notification::IntentToMove);
    if (server_.isLocked(record_)) server_.unlock(record_);
    server_.suspendNotification();
    suspended_ = true;
}

void SeekServerHold::backToStart() {
    if (server_.used()) server_.goTo(record_);
}

void SeekServerHold::resume() {
    if (!suspended_) return;
    suspended_ = false;
    if (server_.used()) server_.resetNotification();
}

void SeekServerHold::handOver() {
    resume();
}

void SeekServerHold::restore() {
    if (!suspended_) return;
    if (!server_.used()) {
        suspended_ = false;
        return;
    }
    // A filter is given back by its text, read as a stored condition; one that was set without
    // a readable text cannot be, and the records stay unfiltered.
    if (!hadFilter_) {
        server_.clearFilter();
    } else if (!filterText_.empty() && filterText_ != server_.filterText() &&
               !server_.checkExpression(filterText_, dbf::ExprScope::Stored)) {
        server_.setFilter(filterText_, dbf::ExprScope::Stored);
    }
    server_.setOrder(order_);
    server_.goTo(record_);
    const bool relocked = !locked_ || server_.rlock(record_);
    resume();
    if (!relocked) server_.notify(dbf::Notification::RecordChange);
}

}  // namespace search

#include "framework/dbowner.h"
#include "platform/gui/datawindow.h"

namespace search {

dbf::DbServer* ownerTable(gui::Window* owner) {
    dbf::DbServer* server = nullptr;
    if (auto* window = dynamic_cast<gui::DataWindow*>(owner)) server = window->server();
    if (server == nullptr && owner != nullptr) {
        if (auto* db = dynamic_cast<const fw::DbOwner*>(owner->owner())) server = db->DB();
    }
    return server != nullptr && server->used() ? server : nullptr;
}

}  // namespace search
