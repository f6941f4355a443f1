#pragma once
// The firm's bank accounts in ProvKto.dbf: numbering, saving and the main-account rule, as plain
// functions over the open account table (shared, ProvKto1.NTX = Konto and ProvKto2.NTX =
// Upper(Bezeich) attached, order 2 current).
//
// Accounts are numbered from 1: a new one gets the highest Konto of every record, those marked
// deleted included, plus 1, drawn and appended under the table's file lock, so that two
// workstations never draw one number and the number of a deleted account (which vouchers may
// still name) is not given out again. At most one account is the main account: saving an
// account ticked as main account clears the mark of every other one.

#include <cstdint>
#include <string>
#include <vector>

namespace dbf {
class DbServer;
}

namespace prov {

// Konto holds three digits.
inline constexpr int kHighestAccount = 999;

struct KONTODATEN {
    std::string bezeich;
    std::string institut;
    std::string ort;
    std::string blz;
    std::string kontonr;
    bool hauptkonto = false;
};

// The fields of the current account (texts without trailing blanks).
KONTODATEN KONTOEINLESEN(dbf::DbServer& accounts);

// The number a new account gets: the highest Konto of all records, deleted ones included, + 1;
// 1 for an empty table. The table returns to its record.
int nextAccountNumber(dbf::DbServer& accounts);

// Writes the account: a new one (isNew) is appended with the next number, drawn under the file
// lock (waited for briefly; 0 when another user keeps it), and stamped "NEU";
// otherwise the current row is written and stamped "AEND". Texts are stored without trailing
// blanks. A ticked main account clears the mark of the others; the names of those another user
// holds, whose mark stays, go to `stillMain`. Returns the record number of the saved account
// (the table stands on it), 0 when the write failed: then nothing of it is in the table (a new
// account is never written without all its values, and its number stays free), and errors of
// the table layer have not ended the command.
std::uint32_t KONTOSPEICHERN(dbf::DbServer& accounts, const KONTODATEN& data, bool isNew,
                             std::vector<std::string>* stillMain = nullptr);

// The firm's main account, as a letter that asks for a transfer names it.
struct FirmAccount {
    bool readable = true;  // false: ProvKto.dbf is there but could not be read
    bool found = false;    // an account is marked as the main account
    std::string bezeich, institut, blz, kontonr;  // without trailing blanks

    // Account number, bank and bank code are all there.
    bool complete() const { return found && !kontonr.empty() && !institut.empty() && !blz.empty(); }
};

// The main account of ProvKto.dbf in the data folder (the last one marked, as the voucher
// dialog takes it); nothing found without the table or without a marked account.
FirmAccount readMainAccount(const std::string& dataFolder);

// Clears HauptKonto of every account but `keep`; the table returns to `keep`. Answers the names
// of the accounts whose mark could not be cleared (held by another user).
std::vector<std::string> HAUPTKONTOSETZEN(dbf::DbServer& accounts, std::uint32_t keep);

}  // namespace prov
