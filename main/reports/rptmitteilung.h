#pragma once
// RPTMITTEILUNG: the change notice. One letter per insurer of the customer's active contracts,
// listing that insurer's contracts and showing the customer's current address, marital status
// or legal form, owners and managing directors, bank accounts, profession and name, each block
// marked "X" when the user named it as changed. A letter longer than a page goes on on the
// next. Printed for real, each letter is entered in the document register under the customer.
//
// The insurers' addresses are read from the insurer lists themselves (Gesell.dbf, GesellEi.dbf,
// GesellA.dbf); the letter writes no working table that other windows use.

#include <string>
#include <vector>

#include "main/reports/recordframe.h"

namespace reports {

// A contract state that takes part in a change notice.
bool activeForChangeNotice(std::string_view vertrag, std::string_view versSparte);

class RPTMITTEILUNG : public FlowReport {
public:
    // choice: the customer print choice (elements 5 to 10 name the changed items). headOffice:
    // to the head office, else to the managing office of the contracts' line.
    RPTMITTEILUNG(gui::Window* owner, int mode, dbf::DbServer& customer, const rt::Value& choice,
                  bool headOffice);
    // Sets up the letter without running a job.
    RPTMITTEILUNG(dbf::DbServer& customer, const rt::Value& choice, bool headOffice);

    static const JobFrame& frame();

    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    // The changed items as the register title names them ("'Adresse' 'Name '").
    const std::string& changedItems() const { return changed_; }

    struct Group {
        std::string insurer;
        std::string category;
        std::vector<std::string> policies, lines, risks;
    };
    // One group per insurer of the customer's active contracts, in contract order.
    const std::vector<Group>& groups() const { return groups_; }

protected:
    void rewind() override;
    bool atEnd() override { return next_ >= groups_.size(); }
    bool advance() override;
    void buildRecord(RowFlow& flow) override;
    void recordDone(fw::RPPRINTER& device, bool draw) override;

private:
    void readGroups();

    dbf::DbServer& customer_;
    rt::Value choice_;
    bool headOffice_ = true;
    std::string marks_[6];
    std::string changed_;
    std::vector<Group> groups_;
    std::size_t next_ = 0;
};

}  // namespace reports
