// Reading a Value by type, equality and order between values, their empty and display forms.
#include "platform/runtime/value.h"

#include <array>

#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace rt {

// The first virtual function defined out of line, so with the usual C++ ABI of GCC and clang the
// vtable of Object is emitted in this file alone.
Object::~Object() = default;

// upper changes a-z only, so names that differ in the case of an umlaut stay different symbols.
Symbol::Symbol(std::string_view name) : name_(upper(name)) {}

Value Value::array(Array elements) {
    return Value(std::make_shared<Array>(std::move(elements)));
}

char Value::typeLetter() const {
    // Indexed by the position in the variant, which type() also casts to ValueType: the letters,
    // the enumerators and the variant's alternatives must keep the same order.
    static constexpr std::array<char, 9> kLetters = {'U', 'L', 'N', 'C', 'D', 'S', 'A', 'O', 'B'};
    return kLetters[v_.index()];
}

// The accessors do not convert: a number 1 gives false here, while usual2Logic gives true.
bool Value::asLogic() const {
    const bool* p = std::get_if<bool>(&v_);
    return p ? *p : false;
}

double Value::asNumber() const {
    const double* p = std::get_if<double>(&v_);
    return p ? *p : 0.0;
}

const std::string& Value::asString() const {
    // A static empty text lets the function return a reference in every case. A reference to a
    // held text lasts at most until the value is given another type or destroyed.
    static const std::string kEmpty;
    const std::string* p = std::get_if<std::string>(&v_);
    return p ? *p : kEmpty;
}

Date Value::asDate() const {
    const Date* p = std::get_if<Date>(&v_);
    return p ? *p : Date();
}

const Symbol& Value::asSymbol() const {
    static const Symbol kEmpty;
    const Symbol* p = std::get_if<Symbol>(&v_);
    return p ? *p : kEmpty;
}

// Null for another type, but also for an array value built from a null pointer, so isArray() alone
// does not permit dereferencing.
const ArrayPtr& Value::asArray() const {
    static const ArrayPtr kNone;
    const ArrayPtr* p = std::get_if<ArrayPtr>(&v_);
    return p ? *p : kNone;
}

const ObjectPtr& Value::asObject() const {
    static const ObjectPtr kNone;
    const ObjectPtr* p = std::get_if<ObjectPtr>(&v_);
    return p ? *p : kNone;
}

Value Value::call(std::vector<Value>& args) const {
    const CodeBlockPtr* p = std::get_if<CodeBlockPtr>(&v_);
    // Three cases give nil: another type, a null pointer, and an empty std::function, whose call
    // would throw std::bad_function_call.
    if (!p || !*p || !**p) return Value();
    return (**p)(args);
}

Value Value::call() const {
    std::vector<Value> none;
    return call(none);
}

std::string& Value::textForWriting() {
    if (auto* text = std::get_if<std::string>(&v_)) return *text;
    // emplace destroys what the value held; for an array or object that drops only this reference,
    // and other holders keep theirs.
    return v_.emplace<std::string>();
}

namespace {

bool sameReference(const Value& a, const Value& b) {
    switch (a.type()) {
        case ValueType::Array:
            // Pointers are compared, not elements: two separate arrays with the same content are
            // unequal, two null ones equal.
            return a.asArray() == b.asArray();
        case ValueType::Object:
            return a.asObject() == b.asObject();
        default:
            return false;
    }
}

bool equalsWith(const Value& a, const Value& b, bool exactText) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case ValueType::Nil:
            return true;
        case ValueType::Logic:
            return a.asLogic() == b.asLogic();
        case ValueType::Number:
            // Exact comparison of doubles without tolerance: 0.1 + 0.2 does not equal 0.3.
            return a.asNumber() == b.asNumber();
        case ValueType::String:
            // The order of a and b counts with equalsPrefix: "abc" = "ab" is true, "ab" = "abc" is
            // false.
            return exactText ? equalsExact(a.asString(), b.asString())
                             : equalsPrefix(a.asString(), b.asString());
        case ValueType::Date:
            return a.asDate() == b.asDate();
        case ValueType::Symbol:
            return a.asSymbol() == b.asSymbol();
        case ValueType::Block:
            return false;  // code blocks have no identity the program could compare
        default:
            return sameReference(a, b);
    }
}

}  // namespace

bool exactEquals(const Value& a, const Value& b) {
    return equalsWith(a, b, true);
}
bool xbaseEquals(const Value& a, const Value& b) {
    return equalsWith(a, b, false);
}

std::optional<int> xbaseCompare(const Value& a, const Value& b) {
    if (a.type() != b.type()) return std::nullopt;
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (a.type()) {
        case ValueType::Logic:
            return sign(int(a.asLogic()), int(b.asLogic()));
        case ValueType::Number:
            return sign(a.asNumber(), b.asNumber());
        case ValueType::String: {
            const int c = compareXbase(a.asString(), b.asString());
            // compareXbase may hand on memcmp's result, of which only the sign is defined, so it
            // is reduced to -1, 0 or 1.
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case ValueType::Date:
            return sign(a.asDate().julian(), b.asDate().julian());
        case ValueType::Nil:
            return 0;
        default:
            return std::nullopt;
    }
}

bool isEmpty(const Value& v) {
    switch (v.type()) {
        case ValueType::Nil:
            return true;
        case ValueType::Logic:
            return !v.asLogic();
        case ValueType::Number:
            return v.asNumber() == 0.0;
        case ValueType::String:
            return isBlank(v.asString());
        case ValueType::Date:
            return v.asDate().isEmpty();
        case ValueType::Symbol:
            return v.asSymbol().name().empty();
        case ValueType::Array:
            // Only the number of elements counts: an array holding one nil is not empty.
            return !v.asArray() || v.asArray()->empty();
        case ValueType::Object:
            return !v.asObject();
        case ValueType::Block:
            return false;
    }
    return true;
}

Value emptyValue(char typeLetter) {
    switch (typeLetter) {
        case 'C':
        case 'M':
            return Value(std::string());
        case 'N':
            return Value(0.0);
        case 'D':
            return Value(Date());
        case 'L':
            return Value(false);
        case 'A':
            return Value::array();
        case 'S':
            return Value(Symbol());
        // 'U', 'O', 'B' and lower-case letters such as 'c' end here, so the letters of
        // typeLetter() do not all lead back to their type.
        default:
            return Value();
    }
}

bool usual2Logic(const Value& v) {
    switch (v.type()) {
        case ValueType::Logic:
            return v.asLogic();
        case ValueType::Number:
            return v.asNumber() != 0.0;
        case ValueType::String: {
            // Whole words only: the word list is matched as a set, so a text that happens to
            // span two words of the list ("ja_/_yes") is not taken for true.
            static constexpr std::array<std::string_view, 8> kTrue = {"ein",  "on", "ja", "yes",
                                                                      "true", "j",  "y",  "1"};
            // "JA" matches as "ja". Numbers in texts are not read: the text "2" is false though
            // the number 2 is true.
            const std::string l = lower(v.asString());
            for (std::string_view w : kTrue)
                if (l == w) return true;
            return false;
        }
        default:
            return false;
    }
}

std::string toDisplayText(const Value& v) {
    switch (v.type()) {
        case ValueType::Nil:
            return "NIL";
        case ValueType::Logic:
            return v.asLogic() ? ".T." : ".F.";
        case ValueType::Number:
            return ntrim(v.asNumber());
        case ValueType::String:
            return v.asString();
        case ValueType::Date:
            return dtoc(v.asDate());
        case ValueType::Symbol:
            return "#" + v.asSymbol().name();
        case ValueType::Array:
            // The elements are not visited, so an array that contains itself cannot cause endless
            // recursion.
            return "{...}";
        case ValueType::Object:
            return v.asObject() ? "{" + v.asObject()->className() + "}" : "{NULL_OBJECT}";
        case ValueType::Block:
            return "{||...}";
    }
    return std::string();
}

}  // namespace rt
