// Discards an empty contract: its dependent rows in every table first, then the contract row.
#include "main/contracts/contractdiscard.h"

#include "framework/changegroups.h"
#include "main/contracts/contractcascade.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"

namespace contracts {

int discardContract(const fw::TableFolders& folders, dbf::DbServer& contracts,
                    std::span<dbf::DbServer* const> held) {
    if (contracts.eof()) return 0;
    const int number = static_cast<int>(contracts.fieldGet("V_NR").asNumber());
    const std::string addressNumber = contracts.fieldGet("ADRESSNR").asString();
    // One change: a kill leaves the contract with its rows, or neither. Another workstation's
    // save that keeps the contract tables for the whole wait: discarded one table at a time.
    dbf::ChangeSet change(fw::contractChanges(folders.programFolder()));
    const bool one = change.begin() == dbf::ChangeBegin::Ready && change.enrol(contracts);
    for (dbf::DbServer* server : held) {
        if (server == nullptr || server == &contracts || !server->used()) continue;
        if (one) change.enrol(*server);
        server->unlock();
    }
    int locked = 0;
    const int deleted = deleteDependentRows(folders.program, number, addressNumber, true, locked,
                                            one ? &change : nullptr);
    contracts.deleteRecord();
    contracts.commit();
    if (one) change.commit();
    return deleted;
}

}  // namespace contracts
