// Discards an empty contract: its dependent rows in every table first, then the contract row.
#include "main/contracts/contractdiscard.h"

#include "main/contracts/contractcascade.h"
#include "platform/dbf/dbserver.h"

namespace contracts {

int discardContract(const fw::TableFolders& folders, dbf::DbServer& contracts) {
    if (contracts.eof()) return 0;
    const int number = static_cast<int>(contracts.fieldGet("V_NR").asNumber());
    const std::string addressNumber = contracts.fieldGet("ADRESSNR").asString();
    int locked = 0;
    const int deleted = deleteDependentRows(folders.program, number, addressNumber, true, locked);
    contracts.deleteRecord();
    contracts.commit();
    return deleted;
}

}  // namespace contracts
