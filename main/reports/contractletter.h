#pragma once
// What the letters about one contract share (the cancellation to the insurer, the cover
// confirmation to the customer, the portfolio transfer request): one page laid out through the
// page flow, the letter page head and foot, and the entry in the document register.
//
// A letter is entered in the register each time it really goes to the printer (a print from the
// preview counts, the preview itself does not), once per print. The register is opened for each
// entry and closed again, so a second print from the same preview writes a second entry into an
// open register. The caller's servers stand on the customer and the contract; the letter neither
// moves nor closes them.

#include <string>
#include <string_view>
#include <vector>

#include "main/reports/recordframe.h"

namespace reports {

// The insurer category of the cancellation, which knows no "Invest": a funds contract is
// looked up as "Sach".
std::string cancellationCategory(std::string_view versSparte);

// The parts of an insurer's address without which a letter cannot reach it, for the question
// before printing: "Anschrift des Versicherers „Name“ (Straße, Ort)"; empty when the name, street
// and town are all there. A missing name line names the insurer as the contract does.
std::string missingAddress(const InsurerAddress& address, std::string_view insurer);
// Before the job of mode 1 (print) or 2 (preview) of a letter that lacks the listed data, asks
// whether it goes out anyway ("Brief unvollständig", No on Return). True without a question
// when nothing is missing or the mode runs no job.
bool acceptIncompleteLetter(gui::Window* owner, int mode, const std::vector<std::string>& missing);

class ContractLetter : public FlowReport {
public:
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    // The register entry the letter writes when printed (filled once the page is laid out).
    const RegisterEntry& entry() const { return entry_; }

protected:
    ContractLetter(dbf::DbServer& customer, dbf::DbServer& contract);

    void rewind() override { finished_ = false; }
    bool atEnd() override { return finished_; }
    bool advance() override;
    void recordDone(fw::RPPRINTER& device, bool draw) override;
    // Whether the letter, entered in the register, marks its contract too; the register's row and
    // the mark are then written as one change.
    virtual bool marksContract() const { return false; }
    // Writes that mark into the contract's row; whether it was written.
    virtual bool markContract() { return true; }
    // Whether the firm writes the letter and so heads it with its letterhead; a letter in the
    // customer's name bears the customer's sender block instead.
    virtual bool writtenByFirm() const { return true; }

    // Field texts as stored of the customer (a) and the contract (v).
    std::string a(std::string_view field) const;
    std::string v(std::string_view field) const;
    // ANREDE trimmed + " " + TITEL; VNAME trimmed + " " + NNAME.
    std::string salutationLine() const;
    std::string nameLine() const;
    std::string customerTown() const;
    // The register entry of this letter: customer, insurer and line from the servers.
    void setEntry(std::string origin, std::string dispatch, std::string title);

    dbf::DbServer& customer_;
    dbf::DbServer& contract_;

private:
    bool finished_ = false;
    RegisterEntry entry_;
};

}  // namespace reports
