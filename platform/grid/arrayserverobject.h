#pragma once
// An array server handed on as a value: the reminder pages pass the rows they show to the
// reports they start by name (shell::Arguments), as the program passes its bArrayServer object.
// The value only points at the server; the page owns it and keeps it alive while the report
// runs (a report runs to its end inside the call that starts it).

#include <string>

#include "platform/runtime/value.h"

namespace grid {

class ArrayServer;

class ArrayServerObject : public rt::Object {
public:
    explicit ArrayServerObject(ArrayServer& server) : server_(&server) {}
    // The program's class name, which a report compares to refuse any other kind of server.
    std::string className() const override { return "BARRAYSERVER"; }
    ArrayServer& server() const { return *server_; }

private:
    ArrayServer* server_;
};

// The server as a value for an argument list.
rt::Value asValue(ArrayServer& server);
// The server a value holds; nullptr for any other value.
ArrayServer* arrayServerOf(const rt::Value& value);

}  // namespace grid
