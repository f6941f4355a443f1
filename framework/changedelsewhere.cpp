// The message for inputs another workstation's change of the same fields kept out of the table.
#include "framework/changedelsewhere.h"

#include "platform/gui/modaldriver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

// Turns the write conflicts a table server hands over into a German message showing the user what
// was typed but not stored. reportWriteConflicts drives the path: it takes the conflicts,
// lostInputs pairs each one's label with the typed value as text, and reportChangedElsewhere shows
// the finished text in an information box, or nothing for an empty list.
std::vector<LostInput> lostInputs(const std::vector<dbf::WriteConflict>& conflicts,
                                  const std::function<std::string(std::string_view field)>& label) {
    std::vector<LostInput> lost;
    for (const dbf::WriteConflict& c : conflicts) {
        std::string typed;
        // A value of none of these four types leaves the text empty, so its line still appears,
        // with empty quotes.
        if (c.mine.isString())
            typed = rt::alltrim(c.mine.asString());
        else if (c.mine.isNumber())
            typed = rt::alltrim(rt::germanStr(c.mine.asNumber(), 20, 2));
        else if (c.mine.isDate())
            typed = rt::dtoc(c.mine.asDate());
        else if (c.mine.isLogic())
            typed = c.mine.asLogic() ? "ja" : "nein";
        // An empty std::function tests false, which is how the field's own name becomes the label.
        lost.push_back({label ? label(c.field) : c.field, std::move(typed)});
    }
    return lost;
}

std::string changedElsewhereText(std::string_view what, const std::vector<LostInput>& lost) {
    std::string text(what);
    text +=
        " wurde inzwischen an einem anderen Arbeitsplatz geändert.\r\n"
        "Die dort gespeicherten Angaben bleiben erhalten; diese Eingaben wurden daher "
        "nicht gespeichert:\r\n";
    for (const LostInput& input : lost) text += "\r\n" + input.label + ": \"" + input.typed + "\"";
    return text;
}

void reportChangedElsewhere(gui::Window* owner, std::string_view title, std::string_view what,
                            const std::vector<LostInput>& lost) {
    if (lost.empty()) return;
    gui::infoBox(owner, title, changedElsewhereText(what, lost));
}

bool reportWriteConflicts(gui::Window* owner, dbf::DbServer& server, std::string_view title,
                          std::string_view what, std::span<const FieldLabel> labels) {
    const std::vector<dbf::WriteConflict> conflicts = server.takeWriteConflicts();
    if (conflicts.empty()) return false;
    const auto label = [labels](std::string_view field) {
        // Only the conflict's field name is put in capitals, so the table must spell its names in
        // capitals: "Grund" finds an entry "GRUND" but not one written "Grund". The first match
        // wins.
        for (const FieldLabel& l : labels)
            if (rt::upper(field) == l.field) return std::string(l.label);
        return std::string(field);
    };
    reportChangedElsewhere(owner, title, what, lostInputs(conflicts, label));
    return true;
}

}  // namespace fw
