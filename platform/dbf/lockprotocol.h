#pragma once
// Which lock protocol a program speaks on a folder's tables (FORMAT.md, "The protocol mark").
// Builds that lock differently must never work on one table at once: two writers that take an
// index's lock in different places would change the index together. Every file the engine opens
// therefore holds the mark of its protocol, a shared lock on the byte kProtocolMarkBase + the
// protocol's number, taken before the in-use byte (realfilesystem.cpp). A table opened shared or
// read-only then looks at what the others hold (the marks once, the in-use byte without our mark
// three times, lockprotocol.cpp says why) and refuses to work beside:
//
//   - a mark of another protocol (a later build, or an earlier one that marks);
//   - an in-use byte held where no mark of ours is: a build of the former protocol, which locked
//     byte kFormerIndexLockOffset of the table around its index changes and marks nothing (a
//     program of ours always takes its mark first, so that a fellow opener is never taken for one);
//   - that former index lock held exclusively: such a build is changing an index now.
//
// It also holds the former index lock shared for as long as the table is open, so that a build
// of the former protocol that opens the table later cannot change an index beside it (its writer
// waits for the byte and reports a lock error) while its readers go on. Other xBase programs take
// neither the in-use byte nor any of these bytes and are never refused.

#include "platform/dbf/fileio.h"

#include <string>
#include <string_view>

namespace dbf {

// SUBCODE of the open error for a table another program version works on (GENCODE: open). Its
// DESCRIPTION is the sentence of otherProgramVersionText, meant for the person at the screen.
inline constexpr int kSubCodeOtherProgramVersion = 3;

// Thrown by an open that met another lock protocol. protocol(): 1 for the former protocol, which
// holds no mark; for a mark, the number next to ours on the side the mark lies.
class LockProtocolError : public IoError {
public:
    LockProtocolError(const std::string& path, int protocol);
    int protocol() const { return protocol_; }

private:
    int protocol_;
};

// "Eine andere Programmversion arbeitet mit diesem Datenverzeichnis …": that the table is not
// opened, why, and what to do.
std::string otherProgramVersionText(std::string_view tablePath);

namespace detail {

// Looks at the marks and locks others hold on an open table file (which holds our mark and the
// in-use byte already) and takes the former index lock shared. Throws LockProtocolError when
// another protocol works on the table.
void joinLockProtocol(File& table);

// Takes the former index lock shared on a table file that was held exclusively until now.
void holdFormerIndexLock(File& table);

}  // namespace detail

}  // namespace dbf
