#pragma once
// RPTBESTUBER: the request to an insurer's head office to transfer a contract into the firm's
// portfolio on the strength of the customer's broker mandate, naming the firm's agency numbers
// at that insurer. Printed for real, it is entered in the document register.

#include "main/reports/contractletter.h"

namespace reports {

class RPTBESTUBER : public ContractLetter {
public:
    // The servers belong to the caller and stand on the customer and the contract.
    RPTBESTUBER(gui::Window* owner, dbf::DbServer& customer, int mode, dbf::DbServer& contract);
    // Sets up the letter without running a job.
    RPTBESTUBER(dbf::DbServer& customer, dbf::DbServer& contract);

    static const JobFrame& frame();

protected:
    void buildRecord(RowFlow& flow) override;
    // The trailer: the request for confirmation, the greeting and the firm's name line.
    void PRINTNACHSATZ(RowFlow& flow);

private:
    InsurerAddress headOffice_;
    std::string agency1_;
    std::string agency2_;
};

}  // namespace reports
