/*
 * Answers two questions about contract states from one table: which names to offer, in table
 * order, and which image belongs to a stored text. Both answers come from the same rows, so a row
 * added there reaches the name list and the lookup together.
 */
#include "framework/contractstates.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "platform/runtime/strings.h"

namespace fw {

namespace {

struct ContractState {
    const char* name;
    int image;
};

// Image numbers do not follow row order: "Deckungsauftrag" stands sixth but has image 10.
constexpr ContractState kContractStates[] = {
    {"nicht versichert", 1},
    {"Eigen", 2},
    {"Fremd", 3},
    {"nicht bekannt", 4},
    {"Antrag", 5},
    {"Deckungsauftrag", 10},
    {"nicht zustandegek.", 6},
    {"beendet", 7},
    {"Stornogefahr", 8},
    {"Storno", 9},
    {"Altvertrag", 11},
    {"ruht-Anwartschaft", 12},
    {"ruht-beitragsfrei", 13},
    {"Widerruf", 14},
    {"Antrag an VN", 15},
};

constexpr auto kContractStateNames = [] {
    std::array<const char*, std::size(kContractStates)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kContractStates[i].name;
    return names;
}();

}  // namespace

std::span<const char* const> contractStates() {
    return kContractStateNames;
}

int contractStateImage(std::string_view vertrag) {
    const ContractState* found = nullptr;
    // Every row is tried, because a longer match may come later: "Antrag an VN" first meets
    // "Antrag" (5), then the last row, and yields 15.
    for (const ContractState& s : kContractStates)
        if (rt::equalsPrefix(vertrag, s.name) &&
            (found == nullptr ||
             std::string_view(s.name).size() > std::string_view(found->name).size()))
            found = &s;
    return found != nullptr ? found->image : 0;
}

}  // namespace fw
