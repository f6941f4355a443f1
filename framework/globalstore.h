#pragma once
// The program-wide stores of named values through which windows and functions of every
// subsystem hand values to each other.
//
// Two stores, both lists of {key symbol, value} pairs in the order keys were first stored,
// looked up by a linear scan (they hold a few dozen keys):
// - the first store (GETSETGLOBAL) holds plain values: paths, the record a window is to show
//   next, filters, pick lists, flags. It lives for the whole run and is never released.
// - the second store (SETGLOBAL / GETGLOBAL) holds graphics objects (brushes, colours). At
//   program end AXITGLOBAL destroys the objects it owns and drops the store.
// The same key name in the two stores names two different entries. Nothing here fails: an
// absent key reads as NIL, and callers treat NIL as "use your own default".
//
// Single-threaded: the stores belong to the GUI thread.

#include <string_view>

#include "platform/runtime/value.h"

namespace shell {

// An object of the second store that holds a resource of the platform and gives it back on
// DESTROY. AXITGLOBAL sends DESTROY only to objects of exactly the classes FONT, BRUSH,
// DRAWOBJECT and HELPDISPLAY (compared by class name, so subclasses are left alone).
class Destroyable {
public:
    virtual ~Destroyable();
    virtual void DESTROY() = 0;
};

// Empties both stores; for tests, which need a fresh program state per case. Objects in the
// second store are dropped without DESTROY.
void resetGlobalStores();

}  // namespace shell

// First store. With a NIL value (or none): the value stored under the key, or NIL; nothing is
// stored. With any other value: replaces the key's value or appends {key, value}; returns the
// value. There is no removal: callers "clear" a key with an empty text, FALSE or {}.
rt::Value GETSETGLOBAL(const rt::Symbol& key, const rt::Value& value = {});
rt::Value GETSETGLOBAL(std::string_view key, const rt::Value& value = {});

// Second store. Appends {key, value} when the key is absent and returns the value; when the key
// is present, replaces the value and returns the PREVIOUS value, which is not destroyed (the
// caller that replaced it decides). NIL may be stored explicitly.
rt::Value SETGLOBAL(const rt::Symbol& key, const rt::Value& value);
rt::Value SETGLOBAL(std::string_view key, const rt::Value& value);
// The same operation under a second name (the commission program's start-up and login use it).
rt::Value ADDGLOBAL(const rt::Symbol& key, const rt::Value& value);
rt::Value ADDGLOBAL(std::string_view key, const rt::Value& value);

// Second store: the value under the key, or NIL; nothing is appended.
rt::Value GETGLOBAL(const rt::Symbol& key);
rt::Value GETGLOBAL(std::string_view key);

// Destroys every object of exactly the class FONT, BRUSH, DRAWOBJECT or HELPDISPLAY in the
// second store, then drops the store (a later use starts a new empty one). Returns NIL. The last
// step of program shut-down.
rt::Value AXITGLOBAL();

// The worker behind SETGLOBAL and ADDGLOBAL (any action symbol but GET and AXIT), GETGLOBAL (#GET)
// and AXITGLOBAL (#AXIT).
rt::Value FUNGLOBAL(const rt::Symbol& key, const rt::Value& value, const rt::Symbol& action);

// TRUE when the value is an object whose class name equals one of the symbols of the array.
bool ISINSTANCEINLIST(const rt::Value& object, const rt::Value& classNames);
