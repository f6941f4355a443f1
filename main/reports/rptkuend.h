#pragma once
// RPTKUEND: the cancellation of one contract to its insurer, on one page, either in the
// policyholder's own name (the customer signs it) or by the firm as the broker holding the
// customer's mandate (signed with the firm's name line), sent registered with or without return
// receipt. Printed for real, it is entered in the document register and the contract's
// KUENDSCHR (a cancellation letter went out) is set and committed.

#include "main/reports/contractletter.h"

namespace reports {

class RPTKUEND : public ContractLetter {
public:
    // inCustomersName: written by the policyholder; headOffice: to the insurer's head office,
    // else to its managing office for the contract's line; returnReceipt: "Einschreiben
    // Rückschein". The servers belong to the caller and stand on the customer and the contract.
    // A letter without the insurer's address, the contract's end or its number is printed only
    // when the user says so.
    RPTKUEND(gui::Window* owner, dbf::DbServer& customer, int mode, dbf::DbServer& contract,
             bool inCustomersName, bool headOffice, bool returnReceipt);
    // Sets up the letter without running a job.
    RPTKUEND(dbf::DbServer& customer, dbf::DbServer& contract, bool inCustomersName,
             bool headOffice, bool returnReceipt);

    static const JobFrame& frame();

protected:
    void buildRecord(RowFlow& flow) override;
    bool marksContract() const override { return true; }
    bool markContract() override;
    bool writtenByFirm() const override { return !inCustomersName_; }

private:
    // The office the letter goes to, looked up once when the letter is made.
    InsurerAddress insurer_;
    bool inCustomersName_;
    bool headOffice_;
    bool returnReceipt_;
};

}  // namespace reports
