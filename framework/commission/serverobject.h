#pragma once
// SERVEROBJECT: a table server handed from one window to another as a program value, as the
// voucher list hands its voucher server to the allocation window and its dialogs. The server
// stays its owner's: the value only points at it, and the receiver must not keep it beyond
// the owner's life.

#include <string>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/value.h"

namespace fwc {

class SERVEROBJECT : public rt::Object {
public:
    explicit SERVEROBJECT(dbf::DbServer& server) : server_(&server) {}
    std::string className() const override { return "DBSERVER"; }
    dbf::DbServer& server() const { return *server_; }

    // The server as a program value.
    static rt::Value make(dbf::DbServer& server);

private:
    dbf::DbServer* server_;
};

// The server a value carries; nullptr for any other value.
dbf::DbServer* serverOf(const rt::Value& value);

}  // namespace fwc
