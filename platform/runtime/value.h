#pragma once
// The dynamic value of table fields, expressions and the program-wide value store.
//
// A Value holds one of: nil, logic, number (double), string (UTF-8), date, symbol, array,
// object or code block. Arrays, objects and code blocks are shared by reference like the
// program's own arrays and objects: copying a Value that holds an array copies the reference,
// and a change through one copy is seen by the other. Everything else is copied by value.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/runtime/date.h"

namespace rt {

class Value;

using Array = std::vector<Value>;
using ArrayPtr = std::shared_ptr<Array>;
using CodeBlock = std::function<Value(std::vector<Value>&)>;
using CodeBlockPtr = std::shared_ptr<const CodeBlock>;

// Base of every object a Value can hold. The class name is the program's name of the class in
// capitals ("BRUSH", "FONT"); code that asks for "exactly this class" compares it.
class Object {
public:
    virtual ~Object();
    virtual std::string className() const = 0;
};
using ObjectPtr = std::shared_ptr<Object>;

// A symbol: a name compared without regard to case. The name is kept in capitals.
class Symbol {
public:
    Symbol() = default;
    explicit Symbol(std::string_view name);
    const std::string& name() const { return name_; }
    friend bool operator==(const Symbol&, const Symbol&) = default;

private:
    std::string name_;
};

enum class ValueType { Nil, Logic, Number, String, Date, Symbol, Array, Object, Block };

class Value {
public:
    Value() = default;  // nil
    Value(bool b) : v_(b) {}
    Value(double n) : v_(n) {}
    // Every integer type becomes a number (a size_t or long long as well as an int).
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T n) : v_(double(n)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(Symbol s) : v_(std::move(s)) {}
    Value(ArrayPtr a) : v_(std::move(a)) {}
    Value(ObjectPtr o) : v_(std::move(o)) {}
    Value(CodeBlock b) : v_(std::make_shared<const CodeBlock>(std::move(b))) {}

    // A new array value holding these elements (a fresh array, not shared with anything).
    static Value array(Array elements = {});

    ValueType type() const { return ValueType(v_.index()); }
    // The type letter of the runtime's ValType: "U" nil, "L", "N", "C", "D", "S", "A", "O", "B".
    char typeLetter() const;

    bool isNil() const { return type() == ValueType::Nil; }
    bool isLogic() const { return type() == ValueType::Logic; }
    bool isNumber() const { return type() == ValueType::Number; }
    bool isString() const { return type() == ValueType::String; }
    bool isDate() const { return type() == ValueType::Date; }
    bool isSymbol() const { return type() == ValueType::Symbol; }
    bool isArray() const { return type() == ValueType::Array; }
    bool isObject() const { return type() == ValueType::Object; }
    bool isBlock() const { return type() == ValueType::Block; }

    // Accessors. Asking for a type the value does not hold gives that type's empty value
    // (false, 0, "", the empty date, an empty symbol, null pointers), never undefined behaviour.
    bool asLogic() const;
    double asNumber() const;
    const std::string& asString() const;
    Date asDate() const;
    const Symbol& asSymbol() const;
    const ArrayPtr& asArray() const;
    const ObjectPtr& asObject() const;
    // Calls the code block with these arguments; nil when the value is no code block.
    Value call(std::vector<Value>& args) const;
    Value call() const;

    // Makes the value a text and gives it for writing. A value that already holds a text keeps
    // it, with its buffer: a value filled again and again (a reused row) grows its buffer once.
    std::string& textForWriting();
    // The value becomes this text; a text it held keeps its buffer.
    void assignText(std::string_view text) { textForWriting().assign(text); }

private:
    std::variant<std::monostate, bool, double, std::string, Date, Symbol, ArrayPtr, ObjectPtr,
                 CodeBlockPtr>
        v_;
};

// `==` of the runtime: same type and equal content; strings compare exactly (trailing blanks
// count); arrays, objects and code blocks are equal when they are the same one. Nil equals nil.
bool exactEquals(const Value& a, const Value& b);
// `=` of the runtime: as exactEquals, except that strings compare with equalsPrefix (a text
// equals another when it begins with it; the empty right-hand text matches everything).
bool xbaseEquals(const Value& a, const Value& b);
// Order for `<`, `<=`, `>`, `>=` of values of one type (strings by compareXbase, numbers,
// dates with the empty date first, logicals with false first); nullopt when the two values
// cannot be ordered (different types, arrays, objects, blocks).
std::optional<int> xbaseCompare(const Value& a, const Value& b);

// EMPTY(): nil, false, 0, a text of blanks only, the empty date, an empty array or symbol.
bool isEmpty(const Value& v);
// The empty value of a type letter ("C" -> "", "N" -> 0, "D" -> empty date, "L" -> false,
// "A" -> a new empty array, anything else -> nil).
Value emptyValue(char typeLetter);
// A logical made of any value: a logical as it is; a number when not zero; a text when it is,
// in lower case, one of the words "ein", "on", "ja", "yes", "true", "j", "y", "1" (not
// trimmed: "ja " is false); anything else is false.
bool usual2Logic(const Value& v);
// A short text of the value for messages and logs: texts as they are, numbers without
// padding, dates "dd.mm.yyyy", logicals ".T."/".F.", nil "NIL", arrays "{...}", objects
// "{CLASSNAME}", symbols "#NAME", code blocks "{||...}".
std::string toDisplayText(const Value& v);

}  // namespace rt
