// Small functions the commission windows share: change stamps, amount texts, the descending key.

#include "commission/shell/tablescommon.h"

#include <QByteArray>
#include <QUrl>

#include "framework/globalstore.h"
#include "framework/systemcolor.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/desktop.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

// Stamps the record the server stands on: "NEU" fills the creation and the change fields alike,
// "AEND" the change fields only, and another kind writes nothing. The kinds are compared exactly,
// in capitals. Committing the record is left to the caller.
void ANWENDERINFO(dbf::DbServer& server, std::string_view kind) {
    const bool created = kind == "NEU";
    if (!created && kind != "AEND") return;
    const rt::Value stored = GETGLOBAL("USERNAME");
    // A USERNAME that is not a string gives an empty name, so the date is stamped all the same.
    const std::string name = stored.isString() ? rt::rtrim(stored.asString()) : std::string();
    const rt::Value today(rt::today());
    if (created) {
        server.fieldPut("UNameNeu", rt::Value(name));
        server.fieldPut("UDatumNeu", today);
    }
    server.fieldPut("UNameAend", rt::Value(name));
    server.fieldPut("UDatumAend", today);
}

// Formats an amount in German style, with dots between thousands and a decimal comma: 1234.5 with
// 2 decimals and the currency behind gives "1.234,50 EUR". Any decimals above 0 show exactly two
// places; with 0, 1234.56 gives "1.234".
std::string FORMNUMERIC(double number, int decimals, bool currency, int currencyPosition) {
    std::string text;
    if (number == 0) {
        text = decimals == 0 ? "0" : "0,00";
    } else {
        // Whole cents of the number rounded to two places; the integer part and the cents are
        // taken from them, so that the decimals are cut rather than rounded when not shown.
        const std::int64_t cents = rt::toCents(rt::round(number, 2));
        const bool negative = cents < 0;
        // Adding 1 before the sign is turned keeps the smallest 64-bit number from overflowing;
        // the 1 is added back in unsigned arithmetic.
        const std::uint64_t magnitude =
            negative ? std::uint64_t(-(cents + 1)) + 1 : std::uint64_t(cents);
        const std::string digits = std::to_string(magnitude / 100);
        std::string grouped;
        const std::size_t n = digits.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t fromRight = n - i;  // 1 for the last digit
            // A dot goes before each digit that has a multiple of three digits from itself to the
            // end, except the first: 1234567 gets dots before the 2 and the 5.
            if (i > 0 && fromRight % 3 == 0) grouped += '.';
            grouped += digits[i];
        }
        text = (negative ? "-" : "") + grouped;
        if (decimals > 0) {
            const unsigned rest = unsigned(magnitude % 100);
            text += ',';
            text += char('0' + rest / 10);
            text += char('0' + rest % 10);
        }
    }
    // Only position 84 puts the currency in front; every other value puts it behind.
    if (currency) text = currencyPosition == 84 ? "EUR " + text : text + " EUR";
    return rt::alltrim(text);
}

// Turns an ascending id into a descending key, so that newer, higher ids sort first: 1 gives
// 9999998 and 500 gives 9999499. Ids from kTop upwards skip the subtraction, which would wrap
// around in unsigned arithmetic.
std::uint32_t SORTABSBELEG(std::uint32_t id) {
    constexpr std::uint32_t kTop = 9999999;
    return id < kTop ? kTop - id : kTop;
}

// Each entry of the list is a row with the area's name first and then five flags in the order of
// kKinds, so "FW" reads column 2. Whatever cannot be resolved, such as an unknown kind, a missing
// area or a flag that is not logical, means no right.
bool ZUGANG(const rt::Value& rightsList, std::string_view area, std::string_view kind) {
    static constexpr std::string_view kKinds[] = {"FR", "FW", "FN", "FD", "FP"};
    std::size_t column = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (rt::upper(kind) == kKinds[i]) column = i + 1;
    }
    if (column == 0 || !rightsList.isArray()) return false;
    for (const rt::Value& entry : *rightsList.asArray()) {
        // Rows too short for the wanted column are passed over; the first remaining row with the
        // area's name decides.
        if (!entry.isArray() || entry.asArray()->size() <= column) continue;
        const rt::Array& row = *entry.asArray();
        const rt::Value& key = row[0];
        const std::string name = key.isSymbol()   ? key.asSymbol().name()
                                 : key.isString() ? key.asString()
                                                  : std::string();
        if (rt::upper(name) != rt::upper(area)) continue;
        const rt::Value& flag = row[column];
        return flag.isLogic() && flag.asLogic();
    }
    return false;
}

bool SENDEMAIL(std::string_view recipient, std::string_view subject, std::string_view body) {
    // Percent-encoding keeps characters such as "&" in the text from ending a field of the URL: "A
    // & B" becomes "A%20%26%20B".
    const auto encode = [](std::string_view text) {
        return QUrl::toPercentEncoding(QString::fromStdString(rt::alltrim(text))).toStdString();
    };
    const std::string url = os::mailUrl(rt::alltrim(recipient)) + "?subject=" + encode(subject) +
                            "&body=" + encode(body);
    return os::desktop().openUrl(url);
}

// The error's description becomes the title of the box and the call details its text. Without an
// error no box appears and the answer is Ok.
gui::BoxAnswer SHOWERROR(const rt::ErrorObject* error) {
    if (error == nullptr) return gui::BoxAnswer::Ok;
    const std::string self =
        error->methodSelf.isNil() ? std::string("NIL") : rt::toDisplayText(error->methodSelf);
    const std::string text = "Subsys: " + error->subSystem + " MethodSelf: " + self +
                             " FuncSym: " + error->funcSym + " CallFuncSym: " + error->callFuncSym;
    return gui::messageBox(nullptr, gui::BoxKind::Information, error->description, text);
}

gui::Color VOGETSYSCOLOR(int index) {
    return fw::SYSTEMCOLOR(index);
}

}  // namespace prov
