#pragma once
// Waiting for the lock of a whole table that another workstation holds for a moment (while it
// numbers a row or adds a day): the lock is tried at once, then again after short pauses until
// the wait runs out.

#include <chrono>

namespace dbf {

class DbServer;

// Takes the file lock of the table, trying again while another holder has it, for at most
// `wait`. True when this server holds the lock; false when the wait ran out, and at once when
// the table cannot be locked at all (not open, or open read-only).
bool flockWithin(DbServer& table, std::chrono::milliseconds wait);

}  // namespace dbf
