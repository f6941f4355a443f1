// The lock protocol's mark: what an opener looks at before it works on a table beside others.
#include "platform/dbf/lockprotocol.h"

#include "platform/dbf/dbf_layout.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace dbf {

namespace L = layout;

LockProtocolError::LockProtocolError(const std::string& path, int protocol)
    : IoError(EACCES, "open", path,
              "open " + path + ": another program version works on the table with lock protocol " +
                  std::to_string(protocol) + " (this one speaks " +
                  std::to_string(L::kLockProtocol) + ")"),
      protocol_(protocol) {}

std::string otherProgramVersionText(std::string_view tablePath) {
    const std::size_t slash = tablePath.find_last_of("/\\");
    const std::string name(slash == std::string_view::npos ? tablePath
                                                           : tablePath.substr(slash + 1));
    return "Eine andere Programmversion arbeitet mit diesem Datenverzeichnis: Die Datei „" + name +
           "“ ist an einem anderen Arbeitsplatz mit einer Version geöffnet, die ihre Sperren "
           "anders setzt. Damit keine Daten verloren gehen, arbeitet dieses Programm nicht "
           "gleichzeitig mit ihr.\r\n\r\nBitte beenden Sie das Programm an den anderen "
           "Arbeitsplätzen und installieren Sie überall dieselbe Programmversion.";
}

namespace detail {

namespace {

// The number of another protocol whose mark another open file holds, else 0.
int otherMark(File& table) {
    const std::uint64_t below = L::kLockProtocol;
    const std::uint64_t above = L::kProtocolMarkCount - L::kLockProtocol - 1;
    // A test with an exclusive lock meets any lock another open file holds in the range; the
    // marks of our own protocol lie outside both ranges.
    if (below > 0 && table.lockedElsewhere(L::kProtocolMarkBase, below, true)) {
        return static_cast<int>(L::kLockProtocol) - 1;
    }
    if (above > 0 && table.lockedElsewhere(L::kProtocolMarkOffset + 1, above, true)) {
        return static_cast<int>(L::kLockProtocol) + 1;
    }
    return 0;
}

}  // namespace

// Whether another open file holds the in-use byte while no other holds our mark: a build of the
// former protocol has the table open. A look at the two bytes is two calls, between which a
// program of ours may open or close the table: a look that tests the in-use byte first is never
// misled by an opener (which takes the mark before the in-use byte), one that tests the mark first
// never by a closer (which gives both back at once). The looks alternate, and only what three
// looks a millisecond apart all see counts.
bool formerProtocolOpener(File& table) {
    auto inUse = [&] { return table.lockedElsewhere(L::kInUseOffset, L::kInUseLength, true); };
    auto marked = [&] { return table.lockedElsewhere(L::kProtocolMarkOffset, 1, true); };
    for (int look = 0; look < 3; ++look) {
        if (look > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool unmarked = look % 2 == 0 ? inUse() && !marked() : !marked() && inUse();
        if (!unmarked) return false;
    }
    return true;
}

void joinLockProtocol(File& table) {
    if (const int other = otherMark(table); other != 0)
        throw LockProtocolError(table.path(), other);
    if (formerProtocolOpener(table)) throw LockProtocolError(table.path(), 1);
    // A writer of the former protocol is changing an index now.
    if (!table.tryLock(L::kFormerIndexLockOffset, 1, false))
        throw LockProtocolError(table.path(), 1);
}

void holdFormerIndexLock(File& table) {
    table.tryLock(L::kFormerIndexLockOffset, 1, false);
}

}  // namespace detail

}  // namespace dbf
