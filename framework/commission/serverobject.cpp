// Wraps a table server as a program value so windows can hand it on, and unwraps it again.

#include "framework/commission/serverobject.h"

#include <memory>

namespace fwc {

rt::Value SERVEROBJECT::make(dbf::DbServer& server) {
    return rt::Value(rt::ObjectPtr(std::make_shared<SERVEROBJECT>(server)));
}

dbf::DbServer* serverOf(const rt::Value& value) {
    if (!value.isObject()) return nullptr;
    const auto* object = dynamic_cast<const SERVEROBJECT*>(value.asObject().get());
    return object != nullptr ? &object->server() : nullptr;
}

}  // namespace fwc
