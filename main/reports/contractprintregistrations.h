#pragma once
// The claim and contract printouts the contract list page starts by name (serviceregistry.h).
// Each opens its own servers over the tables named by its arguments and closes them again:
//   RPTSCHADEN         {mode, claims table, kind symbol}
//   DLGSCHADENAUSWAHL  {mode, claims table, kind symbol, head office}: the claim chooser; with
//                      "&Drucken" the claim notice of the chosen claim follows. Its result.
//   RPTSCHADENANZEIGE  {mode, claims table, kind symbol, head office, running claim number}
//   RPTPOLICENVERSAND  {mode, customer number, contract number (V_NR)}
// The claims table is the caller's copy (Temp.dbf); a report answers its mode, or 0 when a
// table or record was not found and nothing was started.

namespace reports {

void registerContractPrints();

}  // namespace reports
