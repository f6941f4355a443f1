#pragma once
// Support for the bookkeeper's road through the commission program: a scratch program folder
// with the main program's customers, contracts, brokers and letterhead beside every commission
// table, every service registered as the program registers them, the real main window, today
// fixed (and moved on from month to month), and the user's steps through the real windows:
// entering a voucher, allocating it, booking its payment, booking and printing the broker
// settlement and reprinting an earlier one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/recordingdesktop.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

namespace grid {
class Browser;
}
namespace prov {
class WINSHELL;
class DTAPROVGESELLPA;
class DTAPROVGESELLZUORDNEN;
class DTAPROVVERMITTLERPA;
}  // namespace prov

namespace roadtest {

// The firm of the letterhead, and the insurer, broker and contracts of the road.
inline constexpr const char* kFirm = "Versicherungsmakler Brandt & Ohm";
inline constexpr const char* kInsurer = "Alsenia";
inline constexpr const char* kBroker = "V100";

struct RoadContract {
    int vnr = 0;
    std::string line;
    std::string policy;  // VersNr, also what identifies the row in the allocation grids
    std::string state;
    double netto = 0;
    double bewSumme = 0;  // the valuation sum, the base of a life contract's commission
};

// A voucher as the bookkeeper types it into the voucher dialog.
struct VoucherInput {
    std::string number;  // GesBelegNr
    std::string date;    // GesDatum as typed
    double sum = 0;      // Provisionssumme
    double payout = 0;   // Auszahlungsbetrag
};

// What one "Drucken" of the settlement window printed: the text of each PDF, as pdftotext
// reads it with its layout kept (empty when that printout did not come).
struct Printout {
    std::string settlement;
    std::string letter;
};

class CommissionRoad : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& program() const { return program_; }
    const std::string& data() const { return data_; }
    prov::WINSHELL& mainWindow() const { return *main_; }
    void setToday(rt::Date day);
    static void processEvents();

    // --- the firm's data ------------------------------------------------------------------------
    // Appends the contracts to Vertrag.dbf (insurer kInsurer, broker kBroker, customer 1).
    void addContracts(const std::vector<RoadContract>& contracts) const;
    // Writes a contract's state as the main program stores it.
    void setContractState(int vnr, const std::string& state) const;
    // A scheme row of kInsurer for the line: agency percentage and scheme 1's broker percentage.
    void addSchemeRow(const std::string& line, double agency, double broker) const;
    // Ticks the lines of business in the cancellation-reserve dialog ("Stornoreserve") of the
    // main window's menu and confirms it.
    void markReserveLines(const std::vector<std::string>& lines);

    // --- the user's steps through the real windows ----------------------------------------------
    // Opens the voucher list (or brings it to the front).
    prov::DTAPROVGESELLPA& voucherList();
    // "Neu" in the voucher list: the voucher dialog filled and confirmed. Returns its BelegID.
    int enterVoucher(const VoucherInput& voucher);
    // "Zuordnen" in the voucher list on the voucher's row: the allocation window it opens.
    prov::DTAPROVGESELLZUORDNEN& openAllocation(int belegId);
    // "Gesellschaft [Provisionseingang buchen]": the voucher's payment booked with the date.
    void bookPayment(int belegId, const std::string& date);
    // The settlement window: books the broker's open settlement ("Buchen", its notice
    // answered) and prints it with its cover letter ("Drucken", both previews printed to PDF).
    // Returns the number the booking gave.
    Printout bookAndPrint(const std::string& broker, int expectedNumber);
    // The settlement window: the booked settlement with that id printed again, as a
    // bookkeeper does from "Abrechnung gebucht".
    Printout reprint(int abrechId);
    // Closes every window of the class that the main window holds.
    void closeWindows(const char* className);

    // --- reading the stored data as another workstation would -----------------------------------
    // A field of a record of a commission table (texts trimmed on the right).
    rt::Value field(const std::string& table, std::uint32_t record, const std::string& name) const;
    // The record of the first row whose field equals the value (0: none).
    std::uint32_t recordOf(const std::string& table, const std::string& name,
                           const rt::Value& value) const;
    // The visible rows of a commission table.
    std::uint32_t rows(const std::string& table) const;
    // A field of the contract with the number, from the main program's Vertrag.dbf.
    rt::Value contractField(int vnr, const std::string& name) const;
    // The visible lines of a voucher in TabProZ.dbf, in record order.
    std::vector<std::uint32_t> linesOf(int belegId) const;
    // {AGProvP, VProvP1} of kInsurer's scheme row of the line.
    std::pair<double, double> scheme(const std::string& line) const;

    os::RecordingDesktop desktop_;

private:
    prov::DTAPROVVERMITTLERPA& openSettlementWindow();
    Printout printSelected(prov::DTAPROVVERMITTLERPA& window, const std::string& tag);
    // The open window of the class; an exception when there is none.
    template <class W>
    W& child(const char* className) const;
    // Runs the main window's command and returns the window it opened (or brought up).
    template <class W>
    W& openThrough(void (prov::WINSHELL::*command)(), const char* className);

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string program_;
    std::string data_;
    std::string previousFolder_;
    int printRuns_ = 0;
    std::unique_ptr<rt::FixedClock> clock_;
    std::unique_ptr<rt::ScopedClock> clockGuard_;
    std::unique_ptr<os::ScopedDesktop> desktopGuard_;
    std::unique_ptr<prov::WINSHELL> main_;
};

// --- grids
// ----------------------------------------------------------------------------------------

// The position (from 0) of the column showing the field; -1 for none.
int columnOf(const grid::Browser& grid, const std::string& field);
// The grid row (from 1) whose cell in the column (from 1) shows the text, trimmed; 0 for none.
int rowShowing(const grid::Browser& grid, int column, const std::string& text);
// The grid row (from 1) whose cell of the field shows the text (trimmed); 0 for none.
int rowWhere(const grid::Browser& grid, const std::string& field, const std::string& text);
// What the cells of a column show, top to bottom, trimmed.
std::vector<std::string> columnTexts(const grid::Browser& grid, const std::string& field);
std::string cellOf(const grid::Browser& grid, int row, const std::string& field);
// Ticks or clears a check box cell, or types a value into a cell, as the user does.
bool tick(grid::Browser& grid, int row, const std::string& field, bool on);
bool typeInto(grid::Browser& grid, int row, const std::string& field, const std::string& text);

// --- printed text
// ---------------------------------------------------------------------------------

// The words that follow the label on the first line of the text that holds it.
std::vector<std::string> wordsAfter(const std::string& text, const std::string& label);
// The text without the line that holds the label.
std::string withoutLineOf(const std::string& text, const std::string& label);

}  // namespace roadtest
