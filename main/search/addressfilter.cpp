// The address filters as rules: own conditions built from the user's picks, birthdays, trials.
#include "main/search/addressfilter.h"

#include <cctype>
#include <utility>

#include "main/search/conditiontext.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using enum FilterValueKind;

// A year whose February has 29 days: the longest each month can be.
constexpr int kAnyLeapYear = 2000;

// Maps the name the user picks to the column written into the expression, with the kind that
// decides how the value is checked. The two names can differ: Firma1 is looked up in Vname, and
// Firma2 in Nname, which the entry Nname reaches as well.
constexpr FilterField kAddressfilterFields[] = {
    {"Kennz", "Kennz", Text},
    {"AdressNr", "AdressNr", Text},
    {"Anrede", "Anrede", Text},
    {"Fmst", "Fmst", Text},
    {"Nname", "Nname", Text},
    {"Firma1", "Vname", Text},
    {"Firma2", "Nname", Text},
    {"GebDat", "GebDat", Date},
    {"Land", "Land", Text},
    {"PLZ", "PLZ", Text},
    {"Ort", "Ort", Text},
    {"BStatus1", "BStatus1", Text},
    {"BStatus2", "BStatus2", Text},
    {"Beruf", "Beruf", Text},
    {"Ursprung", "Ursprung", Text},
    {"BruttoEK", "BruttoEK", Number},
    {"NettoEK", "NettoEK", Number},
    {"Sonstiges", "Sonstiges", Text},
    {"Termin", "Termin", Date},
    {"WV", "WV", Date},
    {"Maklerauf", "Maklerauf", Text},
    {"Eigen", "Eigen", Logic},
    {"Fremd", "Fremd", Logic},
    {"Nation", "Nation", Text},
    {"Vermittnr", "Vermittnr", Text},
    {"Betreunr", "Betreunr", Text},
    {"Werbemail", "Werbemail", Logic},
};

// The blanks belong to the operators, since condition() joins column, operator and value without
// adding any. The entries are matched byte for byte, so a pick with ö or ß must arrive in the
// encoding of this source.
constexpr FilterChoice kComparisons[] = {
    {"Gleich", " = "},
    {"Ungleich", " # "},
    {"größer als", " > "},
    {"kleiner als", " < "},
    {"größer oder gleich", " >= "},
    {"kleiner oder gleich", " <= "},
};

// No brackets are ever added, and .and. binds more tightly than .or.: A .or. B .and. C is read as
// A .or. (B .and. C), whatever the order of the rows suggests.
constexpr FilterChoice kJoiners[] = {{"Und", " .and. "}, {"Oder", " .or. "}};

const FilterField* fieldOf(std::string_view entry) {
    for (const FilterField& f : kAddressfilterFields)
        if (entry == f.entry) return &f;
    return nullptr;
}

const char* textOf(std::span<const FilterChoice> list, std::string_view entry) {
    for (const FilterChoice& c : list)
        if (entry == c.entry) return c.text;
    return nullptr;
}

// An empty text is refused, so a number such as ",5" or "5," fails for want of digits on one side.
// The cast keeps isdigit defined for characters above 127.
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    return true;
}

// A number as typed ("1500", "-3", "1500,50" or "1500.50") in the form of the expression
// language; nothing for anything else.
std::optional<std::string> numberConstant(std::string_view typed) {
    std::string text(typed);
    std::string sign;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        if (text[0] == '-') sign = "-";
        text.erase(0, 1);
    }
    // The first point or comma is the decimal separator and there are no thousands separators:
    // "1500,50" becomes 1500.50, "1.500" means one and a half, and "1.500,50" fails because
    // "500,50" is not all digits.
    const std::size_t point = text.find_first_of(".,");
    if (point == std::string::npos) {
        if (!allDigits(text)) return std::nullopt;
        return sign + text;
    }
    const std::string whole = text.substr(0, point);
    const std::string decimals = text.substr(point + 1);
    if (!allDigits(whole) || !allDigits(decimals)) return std::nullopt;
    return sign + whole + "." + decimals;
}

std::optional<std::string> logicConstant(std::string_view typed) {
    const std::string t = rt::upper(typed);
    for (const char* yes : {".T.", "T", ".Y.", "Y", "J", "JA"})
        if (t == yes) return ".T.";
    for (const char* no : {".F.", "F", ".N.", "N", "NEIN"})
        if (t == no) return ".F.";
    return std::nullopt;
}

// The typed value as a constant of the field's kind, or the message why it is none.
BuiltFilter valueConstant(const FilterField& field, std::string_view typed) {
    const std::string value = rt::alltrim(typed);
    const std::string shown = "\"" + value + "\"";
    switch (field.kind) {
        case Text: {
            // Leading blanks are part of a text; only the trailing ones go.
            if (auto constant = textConstant(rt::trim(typed))) return {*constant, {}};
            return {{},
                    "Der Wert " + rt::trim(typed) +
                        " enthält beide Arten von Anführungszeichen und kann nicht verglichen "
                        "werden !"};
        }
        case Date: {
            // Handled before parsing, because ctod also answers unreadable input with an empty
            // date and the two could not be told apart afterwards. Only dates and texts may be
            // left empty; a number or a logic value then gets its message.
            if (value.empty()) return {"ctod(\"\")", {}};
            const rt::Date date = rt::ctod(value);
            if (date.isEmpty())
                return {{},
                        "Der Wert " + shown + " für " + field.entry +
                            " ist kein gültiges Datum (TT.MM.JJJJ) !"};
            return {"ctod(\"" + rt::dtoc(date) + "\")", {}};
        }
        case Number:
            if (auto constant = numberConstant(value)) return {*constant, {}};
            return {{}, "Der Wert " + shown + " für " + field.entry + " ist keine Zahl !"};
        case Logic:
            if (auto constant = logicConstant(value)) return {*constant, {}};
            return {{},
                    "Der Wert " + shown + " für " + field.entry +
                        " muss .T. (ja) oder .F. (nein) sein !"};
    }
    return {};
}

// Has three results: an error for a bad value, an expression, or both empty when no known column
// or comparison is picked, which the caller judges. NettoEK, "größer als" and "1500,50" give
// NettoEK > 1500.50.
BuiltFilter condition(const ConditionRow& row) {
    const FilterField* field = fieldOf(row.field);
    const char* comparison = textOf(kComparisons, row.comparison);
    if (field == nullptr || comparison == nullptr) return {};
    BuiltFilter value = valueConstant(*field, row.value);
    if (!value.error.empty()) return value;
    return {std::string(field->field) + comparison + value.expression, {}};
}

std::optional<int> wholeNumber(std::string_view typed) {
    const std::string text = rt::alltrim(typed);
    // The limit of two characters keeps stoi within range. "07" gives 7, while "007", "-1" and an
    // empty text give nothing.
    if (!allDigits(text) || text.size() > 2) return std::nullopt;
    return std::stoi(text);
}

}  // namespace

std::span<const FilterField> ownFilterFields() {
    return kAddressfilterFields;
}

std::span<const FilterChoice> filterComparisons() {
    return kComparisons;
}

std::span<const FilterChoice> filterJoiners() {
    return kJoiners;
}

// Builds the expression from left to right and stops at the first bad value, returning its message
// instead of a partial filter. The first row must be complete and its joiner is ignored; later
// rows may be incomplete and are then left out.
BuiltFilter buildOwnFilter(std::span<const ConditionRow> rows) {
    if (rows.empty()) return {{}, "Bitte wählen Sie in der ersten Zeile ein Feld aus !"};
    BuiltFilter first = condition(rows[0]);
    if (!first.error.empty()) return first;
    if (first.expression.empty())
        return {{}, "Bitte wählen Sie in der ersten Zeile ein Feld und einen Vergleich aus !"};
    std::string expression = first.expression;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const char* joiner = textOf(kJoiners, rows[k].joiner);
        // A row without a joiner is passed over before its value is checked, so a wrong value
        // there raises no message. The rows after it are still joined on.
        if (joiner == nullptr) continue;
        BuiltFilter next = condition(rows[k]);
        if (!next.error.empty()) return next;
        if (next.expression.empty()) continue;
        expression += joiner + next.expression;
    }
    return {expression, {}};
}

// Fills either error or both name and expression. The numbers are written anew from the parsed
// values, so "07" appears as 7 in the name and in the expression.
BirthdayFilter birthdayFilter(std::string_view fromText, std::string_view toText,
                              std::string_view monthText) {
    const std::optional<int> from = wholeNumber(fromText);
    const std::optional<int> to = wholeNumber(toText);
    const std::optional<int> month = wholeNumber(monthText);
    BirthdayFilter result;
    if (!from || !to || *from < 1 || *from > 31 || *to < 1 || *to > 31) {
        result.error = "Bitte geben Sie als Monatstage Zahlen von 1 bis 31 ein !";
        return result;
    }
    if (!month || *month < 1 || *month > 12) {
        result.error = "Bitte geben Sie als Monat eine Zahl von 1 bis 12 ein !";
        return result;
    }
    // Both ends of the span must be days the calendar has (29 February counts, the birthday
    // of a leap year): a span such as 30. to 31. February would find nobody.
    // A last day before the first lies in the following month (January after December).
    const int following = *month % 12 + 1;
    // For 28 to 5 in month 12, following is 12 % 12 + 1 = 1 and the last day is checked against
    // January. Equal days stay in the same month and give a span of one day.
    const int lastMonth = *from <= *to ? *month : following;
    // Each day is checked against its own month: 25 to 31 in month 4 stops at 31, as April has 30
    // days, and the message names 31.4.
    for (const auto& [day, inMonth] : {std::pair{*from, *month}, std::pair{*to, lastMonth}}) {
        if (day > rt::daysInMonth(kAnyLeapYear, inMonth)) {
            result.error =
                "Den " + std::to_string(day) + "." + std::to_string(inMonth) +
                ". gibt es nicht !\r\nBitte geben Sie Monatstage ein, die der Monat hat.";
            return result;
        }
    }
    const std::string f = std::to_string(*from);
    const std::string t = std::to_string(*to);
    const std::string m = std::to_string(*month);
    if (*from <= *to) {
        result.name = "Geburtstage vom " + f + "." + m + ". bis " + t + "." + m + ".";
        result.expression =
            "day(GebDat) >= " + f + " .and. day(GebDat) <= " + t + " .and. month(GebDat) = " + m;
        return result;
    }
    // The span runs into the following month: from the first day to the end of the month,
    // then from the start of the next month to the last day.
    const std::string next = std::to_string(following);
    result.name = "Geburtstage vom " + f + "." + m + ". bis " + t + "." + next + ".";
    // One month test cannot cover both parts, so each part carries its own. 28 to 5 in month 12
    // gives (month(GebDat) = 12 .and. day(GebDat) >= 28) .or. (month(GebDat) = 1 .and. day(GebDat)
    // <= 5).
    result.expression = "(month(GebDat) = " + m + " .and. day(GebDat) >= " + f +
                        ") .or. (month(GebDat) = " + next + " .and. day(GebDat) <= " + t + ")";
    return result;
}

// Counts through a second server on the same file, so the filter and the record position of the
// caller's server stay as they are. A server without an open table counts as 0.
std::uint64_t liveRecordCount(dbf::DbServer& addresses) {
    if (!addresses.used()) return 0;
    dbf::DbServer all;
    // A table held exclusively cannot be opened beside; its count then includes the deleted.
    if (!addresses.isShared() || !all.open(addresses.path(), true, true))
        return addresses.lastRec();
    const std::uint64_t count = all.countVisible();
    all.close();
    return count;
}

bool openFilterTable(dbf::DbServer& filters) {
    const std::string path = shell::programFolders().inProgram(kFilterTable);
    return os::fileExists(path) && filters.open(path);
}

// A default StoredAppend comes back when the filter table is missing or cannot be opened. The
// expression is stored as given, so checking it, for instance with tryOwnFilter, is up to the
// caller.
StoredAppend storeAddressFilter(std::string_view name, std::string_view expression) {
    dbf::DbServer filters;
    if (!openFilterTable(filters)) return {};
    const StoredAppend stored =
        appendStoredEntry(filters, StoredKind::AddressFilter, name, expression);
    filters.close();
    return stored;
}

// Tries the filter on the caller's own server and leaves it set only when the outcome is Applied.
// A failed expression check returns before anything is touched, so an earlier filter survives;
// every later refusal ends with no filter and the first record.
FilterTrialResult tryOwnFilter(dbf::DbServer& addresses, const std::string& expression) {
    FilterTrialResult result;
    result.error = addresses.checkExpression(expression, dbf::ExprScope::Stored);
    if (result.error) return result;
    const auto refuse = [&](FilterTrial outcome) {
        addresses.clearFilter();
        addresses.goTop();
        result.outcome = outcome;
        return result;
    };
    // The earlier filter has to go before counting, or total would cover only its records and the
    // comparison with count below would mean nothing.
    addresses.clearFilter();
    result.total = addresses.countVisible();
    if (!addresses.setFilter(expression, dbf::ExprScope::Stored))
        return refuse(FilterTrial::Invalid);
    addresses.goTop();
    if (addresses.eof()) addresses.goTop();
    if (addresses.eof()) return refuse(FilterTrial::NoRecords);
    result.count = addresses.countVisible();
    if (result.count == 0) return refuse(FilterTrial::NoneCounted);
    // A filter that keeps every record narrows nothing: with 120 of 120 records it is refused,
    // with 119 it is applied. Both counts stay in the result.
    if (result.count == result.total) return refuse(FilterTrial::Everything);
    result.outcome = FilterTrial::Applied;
    return result;
}

}  // namespace search
