// The selection builder's rules: the condition pieces from picks and typed values, the test count.
#include "main/search/selectionbuilder.h"

#include <cctype>

#include "main/contracts/dlgrisikoschluessel.h"
#include "main/search/conditiontext.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

// Builds the text of a contract selection piece by piece and tests the result. A field name picked
// from the table below decides through its ValueKind how fieldPiece writes the field and
// valuePiece the typed value, so that both sides of a comparison fit together. Standard fields
// take the shorter way through standardClause and appendClause. A ConditionPiece carries either
// text for the condition or a message that refuses the input. countSelection then runs the
// finished condition as a filter, and testPassed and testMessage judge its counts.
struct FieldRow {
    const char* name;
    ValueKind kind;
};

// The order here is the order of selectionFieldNames. A wrong kind would pair a field with a
// constant of another type in the condition.
constexpr FieldRow kSelectionbuilderFields[] = {
    {"VersNr", ValueKind::Text},       {"Beginn", ValueKind::Date},
    {"Laufzeit", ValueKind::Text},     {"Ende", ValueKind::Date},
    {"Ort_S_FZKz", ValueKind::Text},   {"Person", ValueKind::Text},
    {"Netto", ValueKind::Number},      {"Gebuehr", ValueKind::Number},
    {"VSteuer", ValueKind::Number},    {"Beitrag", ValueKind::Number},
    {"Zahlweise", ValueKind::Text},    {"Zahlart", ValueKind::Text},
    {"Feld1", ValueKind::Text},        {"Feld2", ValueKind::Text},
    {"Feld3", ValueKind::Text},        {"Feld4", ValueKind::Text},
    {"angelegt", ValueKind::Date},     {"geaendert", ValueKind::Date},
    {"Rueckstand", ValueKind::Number}, {"RueckDat", ValueKind::Date},
    {"DatHaupt", ValueKind::Date},     {"DatNaechst", ValueKind::Date},
    {"VorlDeckAm", ValueKind::Date},   {"VorlDeckV", ValueKind::Date},
    {"VorlDeckB", ValueKind::Date},
};

const char* standardFieldName(StandardField field) {
    switch (field) {
        case StandardField::Line:
            return "VERSSPARTE";
        case StandardField::Insurer:
            return "GESELL";
        case StandardField::RiskKey:
            return "RISIKONR";
        case StandardField::State:
            return "VERTRAG";
        case StandardField::Broker:
            return "VERMITTLER";
    }
    return "";
}

// A refusal has a message and no text. A piece with neither means that there is nothing to add and
// nothing to complain about.
ConditionPiece refused(std::string text) {
    return {{}, std::move(text)};
}

const char* const kBothQuotes =
    "Ein Wert darf nicht zugleich einfache und doppelte Anführungszeichen enthalten.";

// A typed number as the condition writes it: digits with at most one decimal point, followed
// by a digit.
std::optional<std::string> numberText(std::string_view typed) {
    std::string text = rt::alltrim(typed);
    // The comma becomes a point, so "12,5" gives "12.5". Thousands separators are not taken:
    // "1.234,50" ends up with two points and is refused.
    for (char& c : text)
        if (c == ',') c = '.';
    // One leading sign is skipped by the check but kept in the result. A sign alone is refused
    // because no digit follows.
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // "4." is no number to the condition's compiler: a point needs a digit behind it.
    if (!digits || text.back() == '.') return std::nullopt;
    return text;
}

// Appends one table's risk keys to out. A table that does not exist or cannot be opened adds
// nothing, and the caller is not told.
void appendKeys(const std::string& path, const std::string& index, std::string_view line,
                bool dropReserved, std::vector<std::string>& out) {
    if (!os::fileExists(path)) return;
    dbf::DbServer keys;
    if (!keys.open(path, /*shared=*/true, /*readOnly=*/true)) return;
    // Without the index file the keys are still read, in the order of the records.
    if (os::fileExists(index)) keys.setIndex(index);
    const std::string wanted = rt::alltrim(line);
    for (keys.goTop(); !keys.eof(); keys.skip(1)) {
        const std::string keyLine = rt::alltrim(keys.fieldGet("VERSSPARTE").asString());
        const std::string description = keys.fieldGet("RISIKOBEZ").asString();
        // An empty line of insurance lets the keys of all lines through.
        if (!wanted.empty() && keyLine != wanted) continue;
        if (dropReserved && rt::equalsPrefix(description, "reserviert")) continue;
        out.push_back(contracts::riskEntry(keys.fieldGet("RISIKONR").asString(), description));
    }
}

}  // namespace

ConditionPiece standardClause(StandardField field, std::string_view choice) {
    std::string value = rt::alltrim(choice);
    // The choice is a whole list entry; its first five characters hold the key, and the
    // description behind them must not get into the comparison.
    if (field == StandardField::RiskKey) value = rt::alltrim(rt::left(value, 5));
    // No choice gives an empty piece, which appendClause passes over, so unset fields leave no
    // trace in the condition.
    if (value.empty()) return {};
    const std::optional<std::string> constant = textConstant(value);
    if (!constant) return refused(kBothQuotes);
    // The field is trimmed because table fields are padded with blanks, and == compares the whole
    // value, not just its beginning.
    return {"ALLTRIM(" + std::string(standardFieldName(field)) + ") == " + *constant, {}};
}

void appendClause(std::string& condition, std::string_view clause) {
    if (clause.empty()) return;
    if (!condition.empty()) condition += " .and. ";
    condition += clause;
}

const std::vector<std::string>& joinerNames() {
    static const std::vector<std::string> names{"Und", "Oder"};
    return names;
}

std::string joinerText(int item, std::string_view condition) {
    // A joiner needs something to its left, so an empty condition gets none. Items count from 1,
    // in the order of joinerNames.
    if (condition.empty()) return {};
    if (item == 1) return " .and. ";
    if (item == 2) return " .or. ";
    return {};
}

const std::vector<std::string>& comparisonNames() {
    static const std::vector<std::string> names{
        "Gleich",      "Ungleich",           "größer als",
        "kleiner als", "größer oder gleich", "kleiner oder gleich"};
    return names;
}

std::string comparisonText(int item) {
    // Must stay in the order of comparisonNames: item 4, "kleiner als", takes index 3 and gives "
    // < ". The sign # means "not equal" in the condition language.
    static const char* const texts[] = {" = ", " # ", " > ", " < ", " >= ", " <= "};
    if (item < 1 || item > 6) return {};
    return texts[item - 1];
}

const std::vector<std::string>& selectionFieldNames() {
    // Built from the table at the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const FieldRow& row : kSelectionbuilderFields) list.emplace_back(row.name);
        return list;
    }();
    return names;
}

std::optional<ValueKind> valueKindOf(std::string_view field) {
    // Case and outer blanks do not matter: " netto " finds the row "Netto".
    const std::string wanted = rt::upper(rt::alltrim(field));
    for (const FieldRow& row : kSelectionbuilderFields)
        if (rt::upper(row.name) == wanted) return row.kind;
    return std::nullopt;
}

std::string fieldPiece(std::string_view field) {
    const std::optional<ValueKind> kind = valueKindOf(field);
    if (!kind) return {};
    const std::string name = rt::upper(rt::alltrim(field));
    // Text fields are wrapped in UPPER because valuePiece upper-cases the typed text; changing one
    // without the other would lose matches. "Person" gives UPPER(PERSON), "Netto" plain NETTO.
    return *kind == ValueKind::Text ? "UPPER(" + name + ")" : name;
}

ConditionPiece valuePiece(std::string_view field, std::string_view typed) {
    const std::optional<ValueKind> kind = valueKindOf(field);
    const std::string name = rt::alltrim(field);
    if (!kind) return refused("Bitte wählen Sie zuerst ein Feld für den Vergleich aus.");
    const std::string value = rt::alltrim(typed);
    switch (*kind) {
        case ValueKind::Number: {
            // An empty number gives an empty piece without a message, unlike an empty date, which
            // becomes a value of its own.
            if (value.empty()) return {};
            const std::optional<std::string> number = numberText(value);
            if (!number) return refused("Bitte geben Sie für das Feld " + name + " eine Zahl ein.");
            return {*number, {}};
        }
        case ValueKind::Date: {
            // Lets a date field be compared with the empty date, for example to find contracts
            // where it is not filled in.
            if (value.empty()) return {"ctod(\"\")", {}};
            const rt::Date date = rt::ctod(value);
            if (date.isEmpty())
                return refused("Bitte geben Sie für das Feld " + name +
                               " ein gültiges Datum ein (TT.MM.JJJJ).");
            // The date is written from its parsed value and not as typed, so the condition does
            // not depend on how it was entered.
            return {"ctod(\"" + rt::dtoc(date) + "\")", {}};
        }
        case ValueKind::Text: {
            const std::optional<std::string> constant = textConstant(rt::upper(value));
            if (!constant) return refused(kBothQuotes);
            return {*constant, {}};
        }
    }
    return {};
}

// The names are compared exactly, case included. Whatever is not listed, an empty line too, falls
// back to GESELLSACH.
const char* insurerListKey(std::string_view line) {
    const std::string l = rt::alltrim(line);
    if (l == "Kranken-GKV") return "GESELLGKV";
    if (l == "Kranken-PKV") return "GESELLPKV";
    if (l == "Leben" || l == "Rente-privat") return "GESELLLV";
    if (l == "Rente-gesetzlich") return "GESELLRENTE";
    if (l == "Bausparen") return "GESELLBAUSP";
    if (l == "Fonds") return "GESELLINVEST";
    return "GESELLSACH";
}

// The entries of Risiko.dbf come before those of Risiko2.dbf. Reserved keys are dropped from the
// first table only, and a key found in both is listed twice.
std::vector<std::string> riskKeyEntries(const std::string& programFolder, std::string_view line) {
    std::vector<std::string> entries;
    appendKeys(os::joinPath(programFolder, "Risiko.dbf"), os::joinPath(programFolder, "Risiko.ntx"),
               line, true, entries);
    appendKeys(os::joinPath(programFolder, "Risiko2.dbf"),
               os::joinPath(programFolder, "Risiko2.ntx"), line, false, entries);
    return entries;
}

SelectionCount countSelection(dbf::DbServer& contracts, const std::string& condition) {
    SelectionCount count;
    const std::string text = rt::alltrim(condition);
    // The condition is checked before any filter is touched, so a faulty one leaves the contracts'
    // filter as it was. checkExpression yields something true when it finds an error.
    if (!contracts.used() || text.empty() ||
        contracts.checkExpression(text, dbf::ExprScope::Stored))
        return count;
    // The total has to be counted without a filter, or testPassed would compare the hits with an
    // already reduced number.
    contracts.clearFilter();
    count.total = contracts.countVisible();
    if (!contracts.setFilter(text, dbf::ExprScope::Stored)) return count;
    count.compiled = true;
    count.found = contracts.countVisible();
    // After a completed count the contracts are unfiltered; a filter set before the test is not
    // put back.
    contracts.clearFilter();
    return count;
}

bool testPassed(const SelectionCount& count) {
    // A selection must narrow the list: of 120 contracts, 1 to 119 hits pass, while 0 and 120 do
    // not.
    return count.compiled && count.found > 0 && count.found < count.total;
}

std::string testMessage(const SelectionCount& count) {
    // Comes first because the counts mean nothing when the condition was not compiled.
    if (!count.compiled)
        return "Die Selektion ist unvollständig oder fehlerhaft und kann so nicht verwendet "
               "werden. Bitte überprüfen Sie Ihre Selektion.";
    // Tested before the comparison with the total, so an empty table, 0 of 0, reports that nothing
    // was found and not that everything was.
    if (count.found == 0) return "Es wurden keine Verträge mit dieser Selektionsvorgabe gefunden!";
    const std::string n = std::to_string(count.found);
    if (count.found == count.total)
        return "Es wurden " + n +
               " Verträge mit dieser Selektionsvorgabe gefunden! Dies entspricht aber aller "
               "vorhandenen Verträge! Bitte überprüfen Sie Ihre Selektion.";
    if (count.found == 1) return "Es wurde 1 Vertrag mit dieser Selektionsvorgabe gefunden!";
    return "Es wurden " + n + " Verträge mit dieser Selektionsvorgabe gefunden!";
}

}  // namespace search
