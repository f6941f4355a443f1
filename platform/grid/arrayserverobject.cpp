// Wrapping an array server in a Value, so a reminder page can pass its rows to a report.
#include "platform/grid/arrayserverobject.h"

#include <memory>

namespace grid {

rt::Value asValue(ArrayServer& server) {
    return rt::Value(rt::ObjectPtr(std::make_shared<ArrayServerObject>(server)));
}

ArrayServer* arrayServerOf(const rt::Value& value) {
    if (!value.isObject()) return nullptr;
    auto* object = dynamic_cast<const ArrayServerObject*>(value.asObject().get());
    return object != nullptr ? &object->server() : nullptr;
}

}  // namespace grid
