// The two program-wide stores of named values: plain values, and graphics objects.
#include "framework/globalstore.h"

#include <optional>
#include <utility>
#include <vector>

namespace shell {

// Keeps two lists of key and value pairs in function-local statics and serves them through free
// functions. GETSETGLOBAL works on the plain list directly, while every call on the graphics list
// passes through FUNGLOBAL, where the action symbol picks reading, storing or the final teardown.
// The text overloads only turn the key into a symbol. No lock guards either list.
Destroyable::~Destroyable() = default;

namespace {

using Pair = std::pair<rt::Symbol, rt::Value>;
using Store = std::vector<Pair>;

// The first store is created on first use and never released.
Store& plainStore() {
    static Store store;
    return store;
}

// The second store exists between its first use and AXITGLOBAL.
std::optional<Store>& graphicsStore() {
    static std::optional<Store> store;
    return store;
}

// The result points into the vector, so it holds only until the next append, which may move the
// pairs; callers append only when it is null.
Pair* findPair(Store& store, const rt::Symbol& key) {
    for (auto& pair : store) {
        if (pair.first == key) return &pair;
    }
    return nullptr;
}

}  // namespace

void resetGlobalStores() {
    plainStore().clear();
    graphicsStore().reset();
}

}  // namespace shell

rt::Value GETSETGLOBAL(const rt::Symbol& key, const rt::Value& value) {
    auto& store = shell::plainStore();
    auto* pair = shell::findPair(store, key);
    if (value.isNil()) return pair ? pair->second : rt::Value();
    if (pair) {
        pair->second = value;
    } else {
        store.emplace_back(key, value);
    }
    return value;
}

rt::Value GETSETGLOBAL(std::string_view key, const rt::Value& value) {
    return GETSETGLOBAL(rt::Symbol(key), value);
}

rt::Value FUNGLOBAL(const rt::Symbol& key, const rt::Value& value, const rt::Symbol& action) {
    auto& store = shell::graphicsStore();
    // Handled before the store is created below, so a teardown without a store creates none and a
    // second one does nothing.
    if (action == rt::Symbol("AXIT")) {
        if (store) {
            static const rt::Value owned =
                rt::Value::array({rt::Symbol("FONT"), rt::Symbol("BRUSH"), rt::Symbol("DRAWOBJECT"),
                                  rt::Symbol("HELPDISPLAY")});
            // Take the store out first: a DESTROY that reads the store sees it gone, as it
            // will be once this returns.
            shell::Store pairs = std::move(*store);
            store.reset();
            for (auto& pair : pairs) {
                if (!ISINSTANCEINLIST(pair.second, owned)) continue;
                // The list test compares class names only; the cast gives null for an object that
                // does not derive from Destroyable, which is then passed over.
                if (auto* object =
                        dynamic_cast<shell::Destroyable*>(pair.second.asObject().get())) {
                    object->DESTROY();
                }
            }
        }
        return {};
    }
    if (!store) store.emplace();
    auto* pair = shell::findPair(*store, key);
    // Copied before the overwrite below, so a replacing call can still return the old value:
    // storing 5 under a new key returns 5, storing 7 next returns 5, and a GET then returns 7.
    rt::Value result = pair ? pair->second : rt::Value();
    if (action == rt::Symbol("GET")) return result;
    if (pair) {
        pair->second = value;
        return result;
    }
    store->emplace_back(key, value);
    return value;
}

rt::Value SETGLOBAL(const rt::Symbol& key, const rt::Value& value) {
    return FUNGLOBAL(key, value, rt::Symbol("SET"));
}

rt::Value SETGLOBAL(std::string_view key, const rt::Value& value) {
    return SETGLOBAL(rt::Symbol(key), value);
}

rt::Value ADDGLOBAL(const rt::Symbol& key, const rt::Value& value) {
    return FUNGLOBAL(key, value, rt::Symbol("ADD"));
}

rt::Value ADDGLOBAL(std::string_view key, const rt::Value& value) {
    return ADDGLOBAL(rt::Symbol(key), value);
}

rt::Value GETGLOBAL(const rt::Symbol& key) {
    return FUNGLOBAL(key, {}, rt::Symbol("GET"));
}

rt::Value GETGLOBAL(std::string_view key) {
    return GETGLOBAL(rt::Symbol(key));
}

rt::Value AXITGLOBAL() {
    return FUNGLOBAL(rt::Symbol(), {}, rt::Symbol("AXIT"));
}

bool ISINSTANCEINLIST(const rt::Value& object, const rt::Value& classNames) {
    // The null test must precede className, since a value may be of object type and yet hold no
    // object.
    if (!object.isObject() || !object.asObject() || !classNames.isArray()) return false;
    const std::string name = object.asObject()->className();
    for (const auto& entry : *classNames.asArray()) {
        if (entry.isSymbol() && entry.asSymbol().name() == name) return true;
    }
    return false;
}
