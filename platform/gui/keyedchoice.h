#pragma once
// An editable box whose stored value is the key of an entry of its list (an insurer, a Betreuer,
// a customer): the clerk may type to find an entry, but what is stored is the key of an entry
// the box names, never a piece of whatever text stands in it. A text that names no entry is
// refused in words naming the box, so that a typed name is not stored as the first characters
// of itself.

#include <optional>
#include <string>
#include <vector>

namespace gui {

class Control;

// One entry of such a box: the text the list shows and the key stored for it.
struct KeyedEntry {
    std::string entry;
    std::string key;
};

// The key of the entry the text names: an entry's text or an entry's key, each compared without
// the blanks around it. "" for an empty text (no entry chosen). Nothing when it names none.
std::optional<std::string> keyOfText(const std::string& text,
                                     const std::vector<KeyedEntry>& entries);

// keyOfText of the control's text; when it names no entry, the clerk is told in German, naming
// the box by its label (controlLabel) and the text, and the focus goes to the box.
std::optional<std::string> chosenKey(Control& box, const std::vector<KeyedEntry>& entries);

// "„Allgemeine Versicherungs-AG“ steht nicht in der Liste des Feldes „Gesellschaft“. …"
std::string notInListNotice(const std::string& text, const std::string& label);

}  // namespace gui
