// The expression harness: any text as an index key, filter or column expression.

#include "fuzz/harness.h"
#include "fuzz/harnesssupport.h"
#include "platform/runtime/date.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/strings.h"

#include <iterator>
#include <string>

namespace fuzz {

namespace {

// Compiles a text as an expression over a fixed set of fields and evaluates it on a filled and an
// empty record. A field's position in kFields is its slot: Fields gives the slot to the compiler,
// and Record turns the same slot into a value, so both must keep to the table's order.
// checkExpression ties them together under a Session, whose error count decides whether the type
// of a result is checked.
struct FieldOfRecord {
    const char* name;
    char type;
    int length, decimals;
};

const FieldOfRecord kFields[] = {
    {"NNAME", 'C', 30, 0}, {"PLZ", 'C', 5, 0},   {"BETRAG", 'N', 12, 2}, {"ANZAHL", 'N', 6, 0},
    {"DATUM", 'D', 8, 0},  {"EIGEN", 'L', 1, 0}, {"NOTIZ", 'M', 10, 0},
};
// The seven fields take slots 0 to 6, so the deleted flag gets 7.
constexpr int kDeletedSlot = static_cast<int>(std::size(kFields));

class Fields : public rt::Resolver {
public:
    std::optional<rt::SlotInfo> field(std::string_view name) const override {
        const std::string wanted = rt::upper(name);
        for (int i = 0; i < kDeletedSlot; ++i) {
            if (wanted == kFields[i].name) {
                return rt::SlotInfo{i, kFields[i].type, kFields[i].length, kFields[i].decimals};
            }
        }
        return std::nullopt;
    }
    std::optional<rt::SlotInfo> deletedFlag() const override {
        return rt::SlotInfo{kDeletedSlot, 'L', 1, 0};
    }
};

// A record as the table layer delivers it (texts padded to their field's length), filled or
// empty.
class Record : public rt::Source {
public:
    explicit Record(bool filled) : filled_(filled) {}
    rt::Value value(int slot) const override {
        // This test must come first: slot 7 lies past the end of kFields. The empty record counts
        // as deleted, so both values of the flag occur.
        if (slot == kDeletedSlot) return rt::Value(!filled_);
        const FieldOfRecord& f = kFields[slot];
        switch (f.type) {
            case 'C':
                return rt::Value(rt::padR(filled_ ? "M\xC3\xBCller" : "", f.length));
            case 'N':
                return rt::Value(filled_ ? -1234.5 : 0.0);
            case 'D':
                return rt::Value(filled_ ? rt::Date::fromYmd(2004, 12, 31) : rt::Date());
            case 'L':
                return rt::Value(filled_);
            default:
                return rt::Value(filled_ ? "Notiz\r\nzweite Zeile" : "");
        }
    }

private:
    bool filled_;
};

}  // namespace

std::string checkExpression(std::string_view input) {
    detail::Session session;
    const Fields fields;
    rt::CompileResult compiled = rt::Expression::compile(input, fields);
    if (!compiled.ok()) {
        // A position one past the text's length is still accepted: for a text of 5 bytes 6 passes
        // and 7 is a fault.
        if (compiled.error().position > input.size() + 1) {
            return "a compile error points beyond the text";
        }
        return {};
    }
    const rt::Expression& expression = compiled.expression();
    // A memo's text is a text.
    const char type = expression.resultType().type == 'M' ? 'C' : expression.resultType().type;
    try {
        for (bool filled : {true, false}) {
            // The count is taken anew for each record, so an error on the filled one leaves the
            // type check on for the empty one. evalLogic runs before the comparison, so its errors
            // switch the check off too.
            const int errors = session.errors();
            const rt::Value result = expression.eval(Record(filled));
            expression.evalLogic(Record(filled));
            if (session.errors() == errors && type != 'U' && result.typeLetter() != type) {
                return std::string("an expression of type ") + type + " gave a value of type " +
                       result.typeLetter();
            }
        }
    } catch (const rt::AbortError&) {
        // An error that allowed no default: the handler's answer, not a fault.
    }
    return {};
}

}  // namespace fuzz
