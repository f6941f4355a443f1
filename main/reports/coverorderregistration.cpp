// Starts the cover order by name for the contracts' cover-order dialog, opening what it reads.
#include "main/reports/coverorderregistration.h"

#include "main/documents/register.h"
#include "main/reports/registrationargs.h"
#include "main/reports/rptdeckungsauftrag.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Arguments: mode (1 print, 2 preview), customer number, contract number, record of the
// contract's text-block row in PDeckA.dbf, head-office flag, policy-to-policyholder flag, the
// four block flags, the title (not printed) and the origin code. The letter reads the contract
// as stored; a contract that is not there prints nothing. The result is the mode, 0 for
// nothing done.
int printCoverOrder(gui::Window* owner, const shell::Arguments& a) {
    const std::string customer = rt::trim(text(a, 1));
    dbf::DbServer contract;
    if (!openContract(contract, customer, argument(a, 2).asNumber())) return 0;
    dbf::DbServer blocks;
    const fw::TableFolders folders = shell::programFolders();
    if (blocks.open(folders.inProgram("PDeckA.dbf"), true, true)) {
        const int row = number(a, 3);
        if (row <= 0 || !blocks.goTo(std::uint32_t(row))) toBlankRow(blocks);
    }
    dbf::DbServer address;
    if (!documents::seekCustomer(address, folders, customer)) toBlankRow(address);
    RPTDECKUNGSAUFTRAG::Choice choice;
    choice.headOffice = logic(a, 4);
    choice.toPolicyholder = logic(a, 5);
    for (std::size_t n = 0; n < 4; ++n) choice.blocks[n] = logic(a, 6 + n);
    const std::string origin = text(a, 11);
    if (!origin.empty()) choice.origin = origin;
    const int mode = number(a, 0);
    RPTDECKUNGSAUFTRAG letter(owner, mode, contract, blocks, address, choice);
    return mode;
}

}  // namespace

void registerCoverOrder() {
    shell::registerDialog("RPTDECKUNGSAUFTRAG", &printCoverOrder);
}

}  // namespace reports
