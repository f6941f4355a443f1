// Copies and deletes a contract together with every dependent row that carries its number.
#include "main/contracts/contractcascade.h"

#include <algorithm>

#include "framework/changegroups.h"
#include "framework/collectederrors.h"
#include "framework/windowchange.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using Row = std::vector<rt::Value>;

// Takes the values out of the current record so that they outlast any move of the pointer. Fields
// count from 1 and the vector from 0, so field i is found at i - 1.
Row readRow(dbf::DbServer& t) {
    Row row;
    const int n = t.fCount();
    row.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) row.push_back(t.fieldGet(i));
    return row;
}

// Leaves the new record current, which copyContract relies on when it then overwrites single
// fields. The row must come from a table with the same field order. False means that the append
// itself was refused.
bool appendRow(dbf::DbServer& t, const Row& row) {
    if (!t.append()) return false;
    for (int i = 1; i <= static_cast<int>(row.size()); ++i) t.fieldPut(i, row[std::size_t(i - 1)]);
    return true;
}

int numberOf(dbf::DbServer& t) {
    return static_cast<int>(t.fieldGet("V_NR").asNumber());
}

// Deletes the row with that record number after taking its lock and checking that it still
// carries the number. Counts a row held elsewhere in `locked`.
bool deleteChecked(dbf::DbServer& t, std::uint32_t recno, int contractNumber, int& locked) {
    // The record number comes from an earlier walk, so the row may have been deleted since. That
    // case returns false without being counted as locked.
    if (!t.goTo(recno) || t.eof() || t.deleted()) return false;
    if (!t.rlock()) {
        ++locked;
        return false;
    }
    // The number is read again under the lock, since the row could have changed between the walk
    // and the lock. The lock is released whether or not the row was deleted.
    const bool ours = numberOf(t) == contractNumber;
    const bool done = ours && t.deleteRecord() && t.commit();
    t.unlock(recno);
    return done;
}

// Accepts only an index whose whole expression is V_NR, ignoring case and outer blanks. A compound
// key does not count, because rowsOfContract seeks with the bare number. Zero tells it to find the
// rows another way.
int vnrOrder(dbf::DbServer& t) {
    for (int i = 1; i <= t.orderCount(); ++i) {
        const rt::Value key = t.orderInfo(dbf::OrderInfoKind::Expression, i);
        if (key.isString() && rt::upper(rt::alltrim(key.asString())) == "V_NR") return i;
    }
    return 0;
}

}  // namespace

// Each entry names the line of business, the table, whether copies carry its rows, and whether it
// holds the one detail row of a contract. A table may stand under several lines, as VGlas.dbf does
// under Hausrat and Glas, so deletion has to drop repeated names.
const std::vector<DependentTable>& dependentTables() {
    static const std::vector<DependentTable> tables{
        {"Bausparen", "VBausp.dbf", true, true},
        {"Fonds", "VFonds.dbf", true, true},
        {"Hausrat", "VHausr.dbf", true, true},
        {"Hausrat", "VGlas.dbf", true, false},
        {"Hausrat", "VGlasP.dbf", true, false},
        {"Glas", "VGlas.dbf", true, false},
        {"Glas", "VGlasP.dbf", true, false},
        {"Haftpflicht", "VPHV.dbf", true, true},
        {"Kraftfahrt", "VKFZ.dbf", true, true},
        {"Kraftfahrt", "VKFZSZB.dbf", true, false},
        {"Kranken-PKV", "VKranken.dbf", true, true},
        {"Leben", "VLV.dbf", true, true},
        {"Rente-privat", "VLV.dbf", true, true},
        {"Rente-gesetzlich", "VRenteg.dbf", true, true},
        {"Rechtsschutz", "VRS.dbf", true, true},
        {"Unfall", "VUnfall.dbf", true, true},
        {"Wohngebäude", "VWohn.dbf", true, true},
        {"technische Vers.", "VTMV.dbf", true, false},
        // Kept with the contract but not carried into a copy.
        {"Berufsunfähigkeit", "VBUSelb.dbf", false, true},
        {"", "Vertrago.dbf", false, false},
        {"", "Protokol.dbf", false, false},
    };
    return tables;
}

// A missing table returns false, and the callers here simply pass over it. A missing index file is
// no failure: the table opens without it, and rowsOfContract picks its search by the orders that
// are there.
bool openDependent(dbf::DbServer& table, const std::string& programFolder,
                   const std::string& fileName) {
    const std::string path = os::joinPath(programFolder, fileName);
    if (!os::fileExists(path) || !table.open(path)) return false;
    for (const schema::IndexDecl& index : schema::declaredTable(fileName).indexes) {
        const std::string indexPath = os::joinPath(programFolder, index.fileName);
        if (os::fileExists(indexPath)) table.setIndex(indexPath);
    }
    table.setOrder(table.orderCount() > 0 ? 1 : 0);
    return true;
}

// Searches by the V_NR index if there is one, else through the customer's block in the first
// order, else through the whole table. Record numbers are collected before anything is changed, so
// callers can append or delete without disturbing the walk. Afterwards the first order controls,
// whatever was set before, and the record pointer has moved.
std::vector<std::uint32_t> rowsOfContract(dbf::DbServer& table, int contractNumber,
                                          const std::string& addressNumber) {
    std::vector<std::uint32_t> rows;
    const int byNumber = vnrOrder(table);
    if (byNumber > 0) {
        table.setOrder(byNumber);
        for (table.seek(rt::Value(contractNumber));
             !table.eof() && numberOf(table) == contractNumber; table.skip())
            rows.push_back(table.recNo());
    } else if (!rt::isBlank(addressNumber) && table.orderCount() > 0 &&
               table.fieldPos("ADRESSNR") > 0) {
        // The first index of these tables begins with the address number.
        table.setOrder(1);
        const std::string key = rt::rtrim(addressNumber);
        for (table.seek(rt::Value(key)); !table.eof(); table.skip()) {
            // Leaving the customer's block ends the walk, while his other contracts inside it are
            // merely passed over.
            if (!rt::equalsPrefix(table.fieldGet("ADRESSNR").asString(), key)) break;
            if (numberOf(table) == contractNumber) rows.push_back(table.recNo());
        }
    } else {
        // Natural order reaches every record, whatever the indexes contain; this is the slow way,
        // used when neither key can help.
        table.setOrder(0);
        for (table.goTop(); !table.eof(); table.skip())
            if (numberOf(table) == contractNumber) rows.push_back(table.recNo());
    }
    table.setOrder(table.orderCount() > 0 ? 1 : 0);
    return rows;
}

// The contract must be the current record of the server. Dependent rows are copied first and the
// contract row last, all within one change set. On success the pointer stands on the new contract,
// and after a takeback on the one copied from.
CopyOutcome copyContract(dbf::DbServer& contracts, const std::string& programFolder, int oldNumber,
                         CopyKind kind, rt::Date today) {
    CopyOutcome outcome;
    if (contracts.eof() || contracts.deleted() || numberOf(contracts) != oldNumber) return outcome;
    outcome.found = true;
    // Row, line and address number are read now, while the pointer is still on the contract;
    // appending the copy moves it.
    Row contract = readRow(contracts);
    const std::string line = contracts.fieldGet("VERSSPARTE").asString();
    const std::string addressNumber = contracts.fieldGet("ADRESSNR").asString();

    // The number drawn from the counter belongs to the change: a kill before the copy is
    // whole leaves the counter as it was. A write that fails for a full disk fails at once, and
    // the whole copy is taken back and told with what to do.
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    dbf::ChangeSet change(fw::contractChanges(programFolder));
    if (change.begin() != dbf::ChangeBegin::Ready) {
        outcome.refusal = fw::changeRefusal(change);
        return outcome;
    }
    change.enrol(contracts);
    outcome.number = takeContractNumber(programFolder);
    if (!outcome.number.taken()) {
        // Only a full disk fills the refusal here; for other causes the caller has the state in
        // outcome.number.
        if (fullDisk.diskFull())
            outcome.refusal =
                contractNumberMessage(outcome.number) + fw::fullDiskWords(change, fullDisk);
        return outcome;
    }
    const int newNumber = outcome.number.number;

    for (const DependentTable& d : dependentTables()) {
        // The line decides which tables take part: a Hausrat contract carries over one VHausr.dbf
        // row but all its VGlas.dbf and VGlasP.dbf rows.
        if (!d.copied || !rt::equalsPrefix(line, d.line)) continue;
        dbf::DbServer table;
        if (!openDependent(table, programFolder, d.table)) continue;
        change.enrol(table);
        // All rows are read before the first is appended, so the search never runs over the
        // copies.
        std::vector<Row> copies;
        for (std::uint32_t recno : rowsOfContract(table, oldNumber, addressNumber)) {
            table.goTo(recno);
            if (numberOf(table) != oldNumber) continue;
            copies.push_back(readRow(table));
            // A contract has one line detail row; a second one would be a leftover.
            if (d.detail) break;
        }
        const int numberPos = table.fieldPos("V_NR");
        const int policyPos = table.fieldPos("VERSNR");
        for (Row& row : copies) {
            // fieldPos counts from 1, hence the - 1. Copying contract 120 as 341 puts 341 into
            // each row here, which ties it to the new contract.
            row[std::size_t(numberPos - 1)] = rt::Value(newNumber);
            if (d.detail && policyPos > 0) row[std::size_t(policyPos - 1)] = "Deckungsauftrag";
            if (appendRow(table, row)) ++outcome.dependentRows;
        }
        table.commit();
    }

    // The append below makes the copy current; this record number is the way back to the original,
    // both for marking it as the old contract and after a takeback.
    const std::uint32_t marked = contracts.recNo();
    if (appendRow(contracts, contract)) {
        // The appended row is still an exact duplicate, old number included, until these fields
        // are overwritten.
        contracts.fieldPut("V_NR", newNumber);
        contracts.fieldPut("ANGELEGT", today);
        contracts.fieldPut("GEAENDERT", today);
        if (kind == CopyKind::CoverOrder) {
            contracts.fieldPut("VERTRAG", "Deckungsauftrag");
            contracts.fieldPut("VERSNR", "Deckungsauftrag");
        }
        contracts.commit();
        contracts.unlock();
        if (kind == CopyKind::OldContract) {
            // "künftig 'Altvertrag'": the marked contract becomes the old one; the new contract
            // carries on in the state the marked one had.
            const std::uint32_t copy = contracts.recNo();
            if (contracts.goTo(marked)) {
                contracts.fieldPut("VERTRAG", "Altvertrag");
                contracts.fieldPut("GEAENDERT", today);
                contracts.commit();
                contracts.unlock();
            }
            contracts.goTo(copy);
        }
        // A full disk noticed at any point since the start prevents the commit, even if the later
        // writes succeeded.
        if (!fullDisk.diskFull() && change.commit()) return outcome;
    }
    // A row that could not be written, or a write that failed for a full disk on the way, leaves
    // no copy at all, the number drawn with it.
    change.takeBack();
    outcome.dependentRows = 0;
    outcome.refusal = fw::changeGivenUpWords("Der Vertrag wurde nicht kopiert.", change, fullDisk);
    contracts.goTo(marked);
    return outcome;
}

// Deletes the contract row first and goes on to claims and dependent rows only if that worked, so
// a contract locked elsewhere keeps all its rows. Locked dependent rows do not stop the deletion:
// with five rows, one of them held elsewhere, it reports four deleted and one locked.
DeleteOutcome deleteContract(dbf::DbServer& contracts, dbf::DbServer& claims,
                             const std::string& programFolder, const std::string& addressNumber,
                             int contractNumber) {
    DeleteOutcome outcome;
    std::uint32_t target = 0;
    // The current record is used if it is the contract; otherwise the first matching row is
    // searched for. That search moves the pointer and may change the order, so it runs with
    // notifications suspended and then returns to the former record.
    if (!contracts.eof() && !contracts.deleted() && numberOf(contracts) == contractNumber) {
        target = contracts.recNo();
    } else {
        const std::uint32_t former = contracts.recNo();
        contracts.suspendNotification();
        for (std::uint32_t recno : rowsOfContract(contracts, contractNumber, addressNumber)) {
            target = recno;
            break;
        }
        contracts.goTo(former);
        contracts.resetNotification();
    }
    if (target == 0) return outcome;
    outcome.found = true;
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    dbf::ChangeSet change(fw::contractChanges(programFolder));
    if (change.begin() != dbf::ChangeBegin::Ready) {
        outcome.refusal = fw::changeRefusal(change) + "\r\nDer Vertrag wurde nicht gelöscht.";
        return outcome;
    }
    // Both servers belong to the caller and are already open, so they are enrolled here; the other
    // tables are enrolled by deleteDependentRows as it opens them.
    change.enrol(contracts);
    change.enrol(claims);

    const std::uint32_t former = contracts.recNo();
    contracts.suspendNotification();
    int locked = 0;
    outcome.deleted = deleteChecked(contracts, target, contractNumber, locked);
    // If the deleted contract was the current record, the pointer stays on it; otherwise the
    // caller's position is restored before notifications resume.
    if (former != target) contracts.goTo(former);
    contracts.resetNotification();
    contracts.setOrder(1);
    outcome.lockedRows = locked;
    // Nothing else has been touched yet. A row held elsewhere shows as lockedRows 1, and the
    // refusal is filled only for a full disk.
    if (!outcome.deleted) {
        if (change.diskFull() || fullDisk.diskFull()) outcome.refusal = fw::diskFullText();
        return outcome;
    }

    auto deleteAll = [&](dbf::DbServer& table) {
        for (std::uint32_t recno : rowsOfContract(table, contractNumber, addressNumber)) {
            if (deleteChecked(table, recno, contractNumber, outcome.lockedRows))
                ++outcome.dependentRows;
        }
    };
    claims.suspendNotification();
    deleteAll(claims);
    claims.setOrder(1);
    claims.resetNotification();

    // False leaves out Schaden.dbf, whose rows were just deleted through the caller's own server.
    // Passing the change set makes these deletions part of the same commit or takeback.
    outcome.dependentRows += deleteDependentRows(programFolder, contractNumber, addressNumber,
                                                 false, outcome.lockedRows, &change);
    // A deletion that could not be written whole is taken back whole, and never told as done.
    if (!fullDisk.diskFull() && change.commit()) return outcome;
    change.takeBack();
    // After the takeback the rows are there again, so the flag and both counts must not report
    // work that no longer stands.
    outcome.deleted = false;
    outcome.dependentRows = 0;
    outcome.lockedRows = 0;
    outcome.refusal = fw::changeGivenUpWords("Der Vertrag wurde nicht gelöscht.", change, fullDisk);
    return outcome;
}

// Goes through every dependent table, whatever the contract's line, and leaves the contract row
// itself alone. The locked count is added to, not reset, so a caller can sum over several calls.
// With a null change set the deletions are not grouped and cannot be taken back together.
int deleteDependentRows(const std::string& programFolder, int contractNumber,
                        const std::string& addressNumber, bool withClaims, int& locked,
                        dbf::ChangeSet* change) {
    std::vector<std::string> names;
    if (withClaims) names.push_back("Schaden.dbf");
    for (const DependentTable& d : dependentTables()) {
        // Tables listed under several lines, such as VLV.dbf for Leben and Rente-privat, are
        // opened and searched just once.
        if (std::find(names.begin(), names.end(), d.table) == names.end()) names.push_back(d.table);
    }
    int deleted = 0;
    for (const std::string& name : names) {
        dbf::DbServer table;
        if (!openDependent(table, programFolder, name)) continue;
        // Enrolling comes before the first deletion so that the change set covers all of them.
        if (change != nullptr) change->enrol(table);
        for (std::uint32_t recno : rowsOfContract(table, contractNumber, addressNumber)) {
            if (deleteChecked(table, recno, contractNumber, locked)) ++deleted;
        }
    }
    return deleted;
}

// Deletes the first row of the contract that has this claim number and looks no further. False
// means either that no such claim exists or that its row could not be deleted, for instance
// because it is locked elsewhere.
bool deleteClaim(dbf::DbServer& claims, const std::string& addressNumber, int contractNumber,
                 int claimNumber) {
    int locked = 0;
    for (std::uint32_t recno : rowsOfContract(claims, contractNumber, addressNumber)) {
        claims.goTo(recno);
        if (static_cast<int>(claims.fieldGet("SCHADZAHL").asNumber()) != claimNumber) continue;
        const bool done = deleteChecked(claims, recno, contractNumber, locked);
        claims.setOrder(1);
        return done;
    }
    return false;
}

}  // namespace contracts
