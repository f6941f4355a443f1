#pragma once
// The rules of the own contract selection builder: the pieces its picks append to the condition
// over Vertrag.dbf, the checks of typed values, and the test count of a condition. Plain
// functions, so the dialog only drives them.
//
// A pick-list choice becomes trimmed exact equality (ALLTRIM(VERTRAG) == "Storno" does not take
// "Stornogefahr", broker "1" does not take "12"); an empty choice adds no clause. A risk key
// keeps all five characters. Text fields of the free rows compare upper-cased on both sides, so
// that a policy number or a licence plate is found however it was typed. Every typed value goes
// in as a checked constant: a number as a number, a date as a valid date, a text through
// textConstant; what cannot be written so is refused with a message and nothing is appended.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

enum class StandardField { Line, Insurer, RiskKey, State, Broker };

// A piece for the condition: text to append, or a refusal to show (then text is empty).
struct ConditionPiece {
    std::string text;
    std::string refusal;
};

// The clause of a standard field for a pick-list choice; empty text when the choice is empty.
// A risk key choice is an entry "12345 Bezeichnung": its number is the first five characters.
ConditionPiece standardClause(StandardField field, std::string_view choice);

// Appends a clause, with " .and. " before it when the condition is not empty.
void appendClause(std::string& condition, std::string_view clause);

// The joiner combos: item 1 "Und" (" .and. "), 2 "Oder" (" .or. "); appended only to a condition
// that is not empty.
const std::vector<std::string>& joinerNames();
std::string joinerText(int item, std::string_view condition);

// The comparison combos: items 1 to 6, "Gleich" " = " ... "kleiner oder gleich" " <= ".
const std::vector<std::string>& comparisonNames();
std::string comparisonText(int item);

// The 25 fields of the free rows, in the order of the field combos.
const std::vector<std::string>& selectionFieldNames();

enum class ValueKind { Text, Number, Date };
// The kind of a field of the free rows (name compared trimmed, without regard to case);
// nullopt for a name that is not one of them.
std::optional<ValueKind> valueKindOf(std::string_view field);

// The piece a field choice appends: a text field upper-cased (UPPER(VERSNR)), others by name.
std::string fieldPiece(std::string_view field);
// The piece a typed value appends for the row's field: a number as typed ("," read as the
// decimal point; empty: nothing), a date as ctod("dd.mm.yyyy") (empty: ctod("")), a text
// upper-cased as a constant. Refused: no field chosen, no number, no valid date, both kinds of
// quote.
ConditionPiece valuePiece(std::string_view field, std::string_view typed);

// The value-store key of the insurer list for a line of insurance (GESELLSACH for any other
// line and for none).
const char* insurerListKey(std::string_view line);

// The risk keys of a line from Risiko.dbf (without those described as "reserviert") and the
// firm's own Risiko2.dbf in the program folder, each as "number description": of every line
// when the line is empty, else of exactly that line.
std::vector<std::string> riskKeyEntries(const std::string& programFolder, std::string_view line);

// The test of a condition over the contracts: how many live contracts meet it and how many
// live contracts there are.
struct SelectionCount {
    bool compiled = false;
    std::uint64_t found = 0;
    std::uint64_t total = 0;
};
SelectionCount countSelection(dbf::DbServer& contracts, const std::string& condition);
// A test that allows saving: some contracts, but not all.
bool testPassed(const SelectionCount& count);
// The message of a test.
std::string testMessage(const SelectionCount& count);

}  // namespace search
