#pragma once
// The printed broker settlement: a landscape list of the contract lines of one booked
// settlement, grouped by line of business. Each group opens with a framed heading and the
// column captions and closes with a framed group sum; a page that ends inside a group closes
// with a framed carry-over ("Übertrag") and the next page repeats the heading and carries the
// running sums over. After the last group a framed block gives the settlement's totals, the
// broker's tax number and office and the balance of his cancellation-reserve account as booked
// with the settlement. The foot of every page names the sending firm and the page.
//
// The object is one output: the constructor reads what the pages need, output() runs the
// preview or the print. The page methods draw in centimetres, rows from the top and columns
// from the left of the print area.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/firmname.h"
#include "framework/rpprinter.h"

namespace dbf {
class DbServer;
}
namespace grid {
class ArrayServer;
}

namespace prov {

class SettlementPrintout : public fw::PageCallbacks {
public:
    // header: TabProA.dbf standing on the settlement; items: its lines (the settlement
    // window's in-memory table), sorted here by line of business. The reserve balance is the one
    // booked with the settlement (StornoKto of the header); a settlement without one shows the
    // balance of today from ProvSV.dbf for the broker of the items' current row.
    SettlementPrintout(dbf::DbServer& header, grid::ArrayServer& items, std::string taxNumber,
                       std::string taxOffice);
    ~SettlementPrintout() override;

    // Unit, orientation and margins of the job.
    static void setUpDevice(fw::RPPRINTER& device);
    // 2 preview, 1 print without preview, anything else nothing. False when nothing was output.
    bool output(gui::Window* owner, int mode);

    double reserveBalance() const { return reserveBalance_; }
    // False when the balance had to be read from ProvSV.dbf and that could not be opened.
    bool balanceReadable() const { return balanceReadable_; }

    // --- page protocol ------------------------------------------------------------------------
    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    long PRINTEND() override;

    // --- blocks of a page -----------------------------------------------------------------------
    void SORTIERUNG(std::string_view key);
    void PRINTSPARTE(fw::RPPRINTER& device, const std::string& line);
    void PRINTLEERZEILE(fw::RPPRINTER& device);
    void PRINTZEILE(fw::RPPRINTER& device);
    void PRINTZEILEUEBERTRAG(fw::RPPRINTER& device, const std::string& commission,
                             const std::string& reserve, const std::string& payout);
    void PRINTSPARTENUEBERTRAG(fw::RPPRINTER& device, const std::string& line,
                               const std::string& commission, const std::string& reserve,
                               const std::string& payout);
    void PRINTSPARTENSUMME(fw::RPPRINTER& device, const std::string& line,
                           const std::string& commission, const std::string& reserve,
                           const std::string& payout);
    void PRINTABRECHNUNGENDE(fw::RPPRINTER& device);

private:
    struct Sums {
        double commission = 0;
        double reserve = 0;
        double payout = 0;
    };

    void readReserveBalance(const std::string& broker);
    void startOver();
    void suspendItems();
    void resumeItems();
    void addRow(Sums& sums) const;
    // A framed sum line: carry-over box and group sum.
    void sumBox(fw::RPPRINTER& device, const std::string& text, const std::string& commission,
                const std::string& reserve, const std::string& payout);
    void amounts(fw::RPPRINTER& device, const std::string& commission, const std::string& reserve,
                 const std::string& payout);
    void gridRules(fw::RPPRINTER& device);
    std::string title();

    dbf::DbServer& header_;
    std::uint32_t headerPosition_ = 0;
    grid::ArrayServer& items_;
    std::string face_ = "ARIAL";
    bool carryOver_ = false;
    // The item rows' notifications are held back from the first page to the end block; the
    // flag makes sure they are resumed once, also when a job stops before its last page.
    bool itemsSuspended_ = false;
    Sums group_;
    Sums totals_;
    double reserveBalance_ = 0;
    // The settlement holds no balance of its own: the account's balance of today is printed.
    bool balanceOfToday_ = false;
    bool balanceReadable_ = true;
    std::string taxNumber_;
    std::string taxOffice_;
    fw::FirmLetterhead firm_;
};

}  // namespace prov
