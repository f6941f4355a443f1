#pragma once
// The broker agreements' rules over their tables, without a window: the merge of the stored
// agreements of ProvSV.dbf with every broker number of the main program's Vermitt.dbf, the
// scheme choice and the rewrite of ProvSV.dbf.
//
// The row set has 6 columns: Vermittler C15, Provision L1, Schema C8, StornoRes N5.2,
// StornoMax N7.2, StornoKto N8.2.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/arrayserver.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace prov {

using BrokerRows = std::vector<std::vector<rt::Value>>;
using BrokerProgress = std::function<void(std::uint32_t counter)>;

const std::vector<grid::ArrayField>& brokerFields();

// The choices of the scheme column: " " (none), "Schema 1" ... "Schema 9".
const std::vector<std::string>& brokerSchemeChoices();

// ProvSV.dbf of the data folder, shared, with ProvSV_1.ntx in order 1; created first when
// missing.
bool openBrokerAgreements(dbf::DbServer& server, const std::string& dataFolder);
// Vermitt.dbf of the program folder, shared, in the order of VTemp.ntx (Upper(VermittNr)),
// which is built afresh in the data folder.
bool openBrokerTable(dbf::DbServer& server, const std::string& programFolder,
                     const std::string& dataFolder);

// Every stored agreement with a broker number (two records of one broker give two rows),
// followed by one new row {number, false, "", 0, 0, 0} for every broker of the main program
// that no row's number begins with (upper and lower case differ).
// Without brokers (nullptr: Vermitt.dbf could not be opened) only the stored agreements.
BrokerRows mergeBrokerRows(dbf::DbServer& agreements, dbf::DbServer* brokers,
                           const BrokerProgress& progress = {});

// Whether a scheme text chosen in the grid means an agreement: any text but blanks.
bool brokerHasAgreement(std::string_view scheme);

// The number typed into a cell as the grid reads it: with a decimal comma the points are
// thousands separators ("1.234,5"), without one the point is the decimal point.
double brokerTypedNumber(std::string_view typed);

// Whether a number fits a numeric column of that length and decimals (sign included).
bool brokerNumberFits(double value, int length, int decimals);

// The icon name of the status column for a Provision value.
const char* brokerStatusIcon(bool provision);

// Rewrites ProvSV.dbf from the rows in the row set's current order, each stamped as new. The
// table must not be open here. Empty message when saved; else what went wrong.
std::string saveBrokerAgreements(const std::string& dataFolder, grid::ArrayServer& rows);

}  // namespace prov
