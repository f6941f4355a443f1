#pragma once
// The states a contract can be in (VERTRAG of Vertrag.dbf), in the order every list of both
// programs offers them: the contract lists' filters, the evaluations, the allocation's filter and
// the commission program's state checklist; and the picture each state shows in the lists of
// contracts.

#include <span>
#include <string_view>

namespace fw {

std::span<const char* const> contractStates();

// The image (1 to 15, the order of the contract-state image list) of the state that the stored
// text `vertrag` begins with; where it begins with two states, the longer one's ("Antrag an VN"
// before "Antrag", "Stornogefahr" before "Storno"). 0 when it begins with none.
int contractStateImage(std::string_view vertrag);

}  // namespace fw
