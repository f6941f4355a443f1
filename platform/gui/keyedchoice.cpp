// The key of an entry an editable box names, or its refusal in words.
#include "platform/gui/keyedchoice.h"

#include "platform/gui/control.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

// The text without the blanks around it and with each run of blanks inside taken as one: an
// entry shows its parts padded to their fields' widths, which nobody types.
std::string keyedchoiceWords(const std::string& text) {
    std::string words;
    for (const char c : rt::alltrim(text)) {
        if (c == ' ' && !words.empty() && words.back() == ' ') continue;
        words += c;
    }
    return words;
}

}  // namespace

std::optional<std::string> keyOfText(const std::string& text,
                                     const std::vector<KeyedEntry>& entries) {
    const std::string wanted = keyedchoiceWords(text);
    if (wanted.empty()) return std::string();
    for (const KeyedEntry& e : entries)
        if (keyedchoiceWords(e.entry) == wanted) return e.key;
    for (const KeyedEntry& e : entries)
        if (keyedchoiceWords(e.key) == wanted) return e.key;
    return std::nullopt;
}

std::string notInListNotice(const std::string& text, const std::string& label) {
    const std::string box =
        label.empty() ? std::string("dieses Feldes") : "des Feldes „" + label + "“";
    return "„" + rt::alltrim(text) + "“ steht nicht in der Liste " + box +
           ".\r\nBitte wählen Sie einen Eintrag aus der Liste oder lassen Sie das Feld leer. Es "
           "wurde nichts gespeichert.";
}

std::optional<std::string> chosenKey(Control& box, const std::vector<KeyedEntry>& entries) {
    const std::string text = box.text();
    std::optional<std::string> key = keyOfText(text, entries);
    if (key) return key;
    infoBox(&box.owner(), "Hinweis", notInListNotice(text, controlLabel(box)));
    box.setFocus();
    return std::nullopt;
}

}  // namespace gui
