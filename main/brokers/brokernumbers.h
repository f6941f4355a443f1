#pragma once
// The broker number (VERMITTNR, up to 10 characters) and the account-manager number (BETREUNR,
// up to 12) of a broker, and the rewrite of a changed number in the tables that refer to it:
// the customers (Adressen.dbf: VERMITTNR, BETREUNR), the contracts (Vertrag.dbf: VERMITTLER)
// and the commission program's tables in Prov/ (ProvSV, TabProA with its key SCHLUESSEL,
// TabProZ).
//
// Every rewrite keeps all index files of its table open, so that each index follows the changed
// keys and no reorganisation is needed afterwards, and walks the rows in record order, so that a
// row whose key moves is still visited exactly once. A blank old number names no broker: the
// rewrite then changes nothing (it would otherwise hand the new number to every row without
// one).

#include <cstdint>
#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace brokers {

struct Rewrite {
    bool ok = true;          // false: the table could not be opened or a row not written
    int rows = 0;            // rows rewritten
    std::string failedFile;  // the table that failed
};

// Customers: every row of Adressen.dbf in the folder whose field ("VERMITTNR" or "BETREUNR")
// holds the old number (stored width, case-sensitive) gets the new one.
Rewrite rewriteCustomers(const std::string& addressFolder, const char* field,
                         std::string_view oldNumber, std::string_view newNumber);
// Contracts: every row of Vertrag.dbf whose VERMITTLER begins with the old number over its ten
// characters gets the new one.
Rewrite rewriteContracts(const std::string& programFolder, std::string_view oldNumber,
                         std::string_view newNumber);
// Commission tables of the folder (Prov/): rows whose VERMITTLER, trimmed and in upper case,
// is the old number so get the trimmed new number; in TabProA the key SCHLUESSEL is built anew
// from it and the row's ABRECHID. A table the commission program has not created yet is no
// failure.
Rewrite rewriteCommission(const std::string& provFolder, std::string_view oldNumber,
                          std::string_view newNumber);

// SCHLUESSEL of TabProA: the trimmed broker number and ABRECHID as seven digits.
std::string settlementKey(std::string_view brokerNumber, double abrechId);

// The generated account-manager number: the first two characters of the first name and the
// first eight of the surname, each padded with blanks (10 characters).
std::string generatedBetreuNr(std::string_view vname, std::string_view nname);

// Whether another row of the broker table (not the record `own`) holds the number in the field
// (compared trimmed, exactly). The server's position is kept.
bool numberTaken(dbf::DbServer& brokers, const char* field, std::string_view number,
                 std::uint32_t own);

// The candidate when no other broker holds it, else the first of candidate + "01" ... "99"
// (within the field's 12 characters) that is free; empty when all are taken.
std::string uniqueBetreuNr(dbf::DbServer& brokers, const std::string& candidate, std::uint32_t own);

}  // namespace brokers
