#pragma once
// The contract states that make the holder of a contract a customer: his address row's Kennz
// is "K" while he has a contract in one of them, else "I" (a prospect). Saving a contract sets
// "K" for such a state; a full reorganisation sets every address from its contracts. Both read
// this one list, so a contract's state gives the same mark on either road.

#include <array>
#include <string_view>

namespace schema {

// Compared by leading text, so "Antrag" also holds "Antrag an VN" and the blanks that pad the
// field never matter. The resting and old contracts are still the customer's contracts.
inline constexpr std::array<std::string_view, 9> kCustomerStates = {
    "Eigen",  "Antrag",     "Deckungsauftrag",   "nicht zustandegek.", "Stornogefahr",
    "Storno", "Altvertrag", "ruht-Anwartschaft", "ruht-beitragsfrei"};

// Whether a contract in that state (Vertrag.dbf VERTRAG, as stored) makes its holder a customer.
bool makesCustomer(std::string_view state);

}  // namespace schema
