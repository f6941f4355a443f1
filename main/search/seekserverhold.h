#pragma once
// What a search dialog borrows of its owner's table server and gives back on every way out.
//
// The search dialogs work on the calling window's own server: they clear its filter, change its
// order, move it and suspend its notifications while they scan. A hold remembers how the server
// stood when the dialog opened (position, order, filter, the record lock the window held) and
// gives all of it back when the dialog ends without handing a record over, whichever way it
// ends (button, close box, Escape, or the dialog simply going away).
//
//   open ──suspend()──▶ suspended ──handOver()──▶ released (notifications flow, no restore)
//                          │
//                          └──────restore()─────▶ released (position, order, filter and
//                                                 lock back; notifications flow)
//
// Both ends are idempotent, and the destructor restores a hold still suspended.

#include <cstdint>
#include <string>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

class SeekServerHold {
public:
    // Remembers the server's state; nothing is changed yet.
    explicit SeekServerHold(dbf::DbServer& server);
    ~SeekServerHold();
    SeekServerHold(const SeekServerHold&) = delete;
    SeekServerHold& operator=(const SeekServerHold&) = delete;

    dbf::DbServer& server() const { return server_; }
    std::uint32_t startRecord() const { return record_; }
    int startOrder() const { return order_; }
    bool wasLocked() const { return locked_; }

    // Lets the server's clients leave the current record as on every move (the address page
    // saves its panels), releases the window's lock on it and suspends the notifications.
    void suspend();
    // Goes back to the record the server stood on (its order and filter as they are now).
    void backToStart();
    // The dialog handed a record over: the notifications flow again; nothing is put back.
    void handOver();
    // The dialog ends without a hand-over: filter, order and record as they were, the window's
    // lock taken again, notifications flowing. When the lock cannot be had any more (another
    // station took the record meanwhile) the clients are told the record changed, so that the
    // window handles it as on any move.
    void restore();
    bool released() const { return !suspended_; }

private:
    void resume();

    dbf::DbServer& server_;
    std::uint32_t record_ = 0;
    int order_ = 0;
    bool hadFilter_ = false;
    std::string filterText_;
    bool locked_ = false;
    bool suspended_ = false;
};

}  // namespace search

namespace gui {
class Window;
}  // namespace gui

namespace search {

// The table server of the window that opened a search dialog: its own (a data window's or
// page's server), else its owner's main table; nullptr when it has none open.
dbf::DbServer* ownerTable(gui::Window* owner);

}  // namespace search
