#pragma once
// RPTDECKBEST: the cover confirmation to the customer: the firm has placed the contract's risk
// with the insurer, which has confirmed cover from the contract's start. Printed for real, it is
// entered in the document register as a letter to the customer.

#include "main/reports/contractletter.h"

namespace reports {

class RPTDECKBEST : public ContractLetter {
public:
    // directDelivery: the insurer sends the policy itself (the letter adds the note on premium
    // payment). The servers belong to the caller and stand on the customer and the contract.
    RPTDECKBEST(gui::Window* owner, dbf::DbServer& customer, int mode, dbf::DbServer& contract,
                bool directDelivery);
    // Sets up the letter without running a job.
    RPTDECKBEST(dbf::DbServer& customer, dbf::DbServer& contract, bool directDelivery);

    static const JobFrame& frame();

protected:
    void buildRecord(RowFlow& flow) override;

private:
    bool directDelivery_;
};

}  // namespace reports
