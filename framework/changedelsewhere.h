#pragma once
// Telling the user what a write could not keep because another workstation had changed the same
// field of the record meanwhile (dbf::DbServer::takeWriteConflicts): the other value stays in
// the table, and what this user typed is shown, so that nothing typed is lost without a word.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbserver.h"

namespace gui {
class Window;
}

namespace fw {

// One input that was not saved: what it was for ("11 Uhr", "Grund") and what was typed.
struct LostInput {
    std::string label;
    std::string typed;
};

// The inputs of a conflict list, labelled by label(field name) (else by the field's name); a
// text value without its padding, a number or date as the table shows it.
std::vector<LostInput> lostInputs(
    const std::vector<dbf::WriteConflict>& conflicts,
    const std::function<std::string(std::string_view field)>& label = {});

// "<what> wurde inzwischen an einem anderen Arbeitsplatz geändert. …" with one line per input.
std::string changedElsewhereText(std::string_view what, const std::vector<LostInput>& lost);

// Shows that text in an information box when anything was lost.
void reportChangedElsewhere(gui::Window* owner, std::string_view title, std::string_view what,
                            const std::vector<LostInput>& lost);

// A field's name in the words of the window.
struct FieldLabel {
    const char* field;
    const char* label;
};

// Takes the server's conflicts (dbf::DbServer::takeWriteConflicts) and shows them, each input
// named by its field's label; true when there were any.
bool reportWriteConflicts(gui::Window* owner, dbf::DbServer& server, std::string_view title,
                          std::string_view what, std::span<const FieldLabel> labels);

}  // namespace fw
