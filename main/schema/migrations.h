#pragma once
// Data carried from the contracts into the customers and claims during a full reorganisation.
// Each opens the tables it needs in the program-wide shared mode, reports a table that cannot
// be opened through the error handler (and then changes nothing) and closes what it opened.
// The two transfers into the addresses change nothing in a run that keeps the addresses'
// records as they are (BuildContext::recordsKept).

#include <string_view>

#include "framework/buildcontext.h"

namespace schema {

// Full mode only: Eigen becomes true exactly for the addresses with at least one contract in
// the state "Eigen", Fremd for those with one in the state "Fremd" (both may be true); every
// other address gets false. Runs after Vertrag.dbf and Adressen.dbf were rebuilt and indexed.
void ADRESSENREPLACE(const BuildContext& ctx, std::string_view mode);

// Full mode only: Kennz becomes "K" for the addresses with at least one contract in a state
// that makes a customer (customerstates.h, the list the contract save uses too), and "I" for
// every other address.
void ADRESSENREPLACE2(const BuildContext& ctx, std::string_view mode);

// Copies the state of every contract with open claims (Schaden > 0) into the claims of the same
// customer whose line, insurer and policy number equal the contract's; a later contract in
// Vertrag.ntx order wins. No command of the program calls it.
void SCHADENREPLACE(const BuildContext& ctx);

}  // namespace schema
