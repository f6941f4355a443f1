#pragma once
// What a window, page or browser attached to a DbServer hears of it.
//
// The codes are fixed: the program's pages test the numbers.
//   FieldChange  -1  a field of the current record was changed (description: the field's name
//                    as a symbol)
//   Close         0  the server closes
//   IntentToMove  2  the server is about to leave the current record (also before an append
//                    and before closing); a client answering false refuses the move
//   RecordChange  3  the current record changed (a move, a seek, a refresh)
//   GoBottom      4  moved to the last record
//   GoTop         5  moved to the first record
//   Delete        6  the current record was marked as deleted
//   Append        7  a record was appended and is now current
//
// A client may move the server from inside its own notification; see DbServer.

#include "platform/runtime/value.h"

namespace dbf {

enum class Notification : int {
    FieldChange = -1,
    Close = 0,
    IntentToMove = 2,
    RecordChange = 3,
    GoBottom = 4,
    GoTop = 5,
    Delete = 6,
    Append = 7,
};

class DbClient {
public:
    virtual ~DbClient();
    // The answer counts only for IntentToMove (false refuses the move); otherwise it is ignored.
    virtual bool notify(Notification code, const rt::Value& description) = 0;
};

}  // namespace dbf
