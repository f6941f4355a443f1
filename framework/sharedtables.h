#pragma once
// The tables both programs open, declared once. The commission program reads the main program's
// contracts and brokers and writes contract values back; the main program rewrites a changed
// broker number in the commission program's agreements, allocations and settlements. Each
// program's own list of tables takes its ones from here, and each program holds the other
// program's ones to their declared keys beside its own (declaredkeys.h): an index of a shared
// table is held to the one key whichever program opens it.

#include <vector>

#include "framework/tableschema.h"

namespace schema {

// The fields that identify a contract, the first seven of the contract table and of the claims
// (Adressnr, Nname, GebDat, V_Nr, Verssparte, Gesell, VersNr), with their captions.
std::vector<FieldDecl> contractHeadFields();
// The insurance contracts, the central table of contract management (main program folder); the
// commission program allocates commissions to them and writes contract values back.
TableDecl contractTableDecl();
// Brokers and account managers (main program folder); PW holds the scrambled password. The
// commission program reads names, addresses and bank details for its settlements.
TableDecl brokerTableDecl();
// The brokers' commission agreements (commission data folder); the main program rewrites a broker
// number that changes.
TableDecl brokerAgreementTableDecl();
// The vouchers' lines allocated to contracts (commission data folder); the main program rewrites a
// broker number that changes.
TableDecl allocationTableDecl();
// The broker settlements (commission data folder); the main program rewrites a broker number that
// changes, with the settlement key.
TableDecl settlementTableDecl();

// The main program's tables the commission program opens, and the other way round.
std::vector<TableDecl> mainTablesTheCommissionProgramOpens();
std::vector<TableDecl> commissionTablesTheMainProgramOpens();

// The fields followed by the four change stamps that close every commission table with stamps:
// UNameNeu C 15, UDatumNeu D, UNameAend C 15, UDatumAend D.
std::vector<FieldDecl> withChangeStamps(std::vector<FieldDecl> fields);

}  // namespace schema
