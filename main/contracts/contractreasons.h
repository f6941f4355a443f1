#pragma once
// Change and leaving reasons (ABGGRUND): while a contract is in force the general page offers
// the change reasons under "Änderungsgrund:", once it has ended, did not come about or was
// cancelled the leaving reasons under "Abgangsgrund:".

#include <span>
#include <string>
#include <string_view>

namespace contracts {

// The contract state counts as gone: it begins with "beendet" or "nicht zustandegek.", or it
// is exactly "Storno" without surrounding blanks ("Stornogefahr" is not gone).
bool contractGone(std::string_view state);

// The 27 leaving reasons and 35 change reasons, each list led by one blank.
std::span<const char* const> leavingReasons();
std::span<const char* const> changeReasons();

struct ReasonList {
    const char* label;
    std::span<const char* const> entries;
};

// The label and the list for a contract state.
ReasonList reasonsFor(std::string_view state);

}  // namespace contracts
