// The contract rules without a window: dates and terms, notice periods, renewal, change and
// leaving reasons, the customer flags at close, the currency of a row and its claims, and the
// discard of an empty contract with what hangs on it.

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "main/contracts/contractcurrency.h"
#include "main/contracts/contractdates.h"
#include "main/contracts/contractcascade.h"
#include "main/contracts/contractdiscard.h"
#include "main/contracts/contractreasons.h"
#include "main/contracts/customerflags.h"
#include "main/contracts/linepages.h"
#include "main/schema/customerstates.h"
#include "main/schema/migrations.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;
using rt::makeDate;

// Checks the contract rules on two levels. Functions for dates, reasons, flags and line pages run
// through lists of literal cases, with d() turning the date texts into rt::Date. Functions that
// change data run over generated tables in a scratch folder: one test compares the customer mark
// of a save with that of the reorganisation, and the ContractTables fixture serves currency
// conversion and discard. That fixture keeps the builder's contracts in memory, so a test picks
// one by its properties and then finds its rows by V_NR.
rt::Date d(const char* text) {
    return rt::ctod(text);
}

TEST(ContractDates, EndFromBeginIsTheYearEndAfterTheBeginYear) {
    // Only the year of the begin counts: 01.01.2005 and 31.12.2005 both lead to 31.12.2006, the
    // one after two full years, the other after one.
    const struct {
        const char* begin;
        const char* end;
    } cases[] = {{"15.03.2005", "31.12.2006"},
                 {"01.01.2005", "31.12.2006"},
                 {"31.12.2005", "31.12.2006"},
                 {"29.02.2004", "31.12.2005"},
                 {"01.01.1975", "31.12.1976"}};
    for (const auto& c : cases) EXPECT_EQ(contracts::endFromBegin(d(c.begin)), d(c.end)) << c.begin;
    // An empty begin gives an empty end, not a date worked out from year zero.
    EXPECT_TRUE(contracts::endFromBegin({}).isEmpty());
}

TEST(ContractDates, EndFromTermUsesMonthArithmetic) {
    // The end is the same calendar day in the later year, not the day before it, and a term of 0
    // years ends on the begin itself.
    const struct {
        const char* begin;
        int years;
        const char* end;
    } cases[] = {
        {"01.07.2005", 3, "01.07.2008"},
        {"29.02.2004", 1, "28.02.2005"},  // no empty date for a day the year lacks
        {"29.02.2004", 4, "29.02.2008"},
        {"01.01.1975", 1, "01.01.1976"},  // not 2076
        {"31.12.2005", 1, "31.12.2006"},  // not a year late near the year end
        {"30.12.2007", 2, "30.12.2009"},
        {"15.06.2010", 0, "15.06.2010"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contracts::endFromTerm(d(c.begin), c.years), d(c.end))
            << c.begin << " + " << c.years;
    EXPECT_TRUE(contracts::endFromTerm({}, 3).isEmpty());
}

TEST(ContractDates, TermTexts) {
    // termYears reads the number at the beginning and gives 0 when there is none. completedTerm
    // adds the word where it is lacking: " 12  " loses its trailing blanks, keeps the leading one
    // and becomes " 12 Jahre". Blank text stays as it is, and "x5" is completed although it counts
    // as 0 years.
    const struct {
        const char* text;
        int years;
        const char* completed;
    } cases[] = {{"3 Jahre", 3, "3 Jahre"},
                 {"10", 10, "10 Jahre"},
                 {" 12  ", 12, " 12 Jahre"},
                 {"Jahre", 0, "Jahre"},
                 {"", 0, ""},
                 {"   ", 0, "   "},
                 {"x5", 0, "x5 Jahre"}};
    for (const auto& c : cases) {
        EXPECT_EQ(contracts::termYears(c.text), c.years) << c.text;
        EXPECT_EQ(contracts::completedTerm(c.text), c.completed) << c.text;
    }
    EXPECT_EQ(contracts::termFromSpinner(3), "3 Jahre");
}

TEST(ContractDates, NoticePeriodDecidesWhetherACancellationIsStillPossible) {
    // The last possible day is the end minus the notice in months, cut to the length of the month:
    // 31.12.2030 less 3 months is 30.09.2030, and 31.03.2030 less 1 month is 28.02.2030. On that
    // day a cancellation is still in time, a day later it is missed. With notice 0 the end itself
    // is the last day. Without an end the notice counts as missed.
    const struct {
        const char* end;
        int notice;
        const char* today;
        bool missed;
    } cases[] = {
        {"31.12.2030", 3, "30.09.2030", false}, {"31.12.2030", 3, "01.10.2030", true},
        {"31.12.2030", 3, "01.01.2025", false}, {"31.03.2030", 1, "28.02.2030", false},
        {"31.03.2030", 1, "01.03.2030", true},  {"17.03.2026", 0, "17.03.2026", false},
        {"16.03.2026", 0, "17.03.2026", true},  {"", 0, "17.03.2026", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contracts::noticeMissed(d(c.end), c.notice, d(c.today)), c.missed)
            << c.end << " notice " << c.notice << " on " << c.today;
    EXPECT_EQ(contracts::cancellationDeadline(d("31.12.2030"), 3), d("30.09.2030"));
    EXPECT_TRUE(contracts::cancellationBeforeEnd(d("30.06.2030"), d("31.12.2030")));
    // A cancellation on the day of the end is not before it; the comparison is strict.
    EXPECT_FALSE(contracts::cancellationBeforeEnd(d("31.12.2030"), d("31.12.2030")));
}

TEST(ContractDates, CheckingTheCancellationSwitchesRenewalOffAndUncheckingLeavesIt) {
    // The first argument is the box, the second the renewal as it stood. A checked box gives
    // false; an unchecked one hands the second argument back.
    EXPECT_FALSE(contracts::renewalAfterCancellationBox(true, true));
    EXPECT_FALSE(contracts::renewalAfterCancellationBox(false, false));
    EXPECT_TRUE(contracts::renewalAfterCancellationBox(false, true));
}

TEST(ContractReasons, StatesThatEndedOfferTheLeavingReasons) {
    // The whole state is compared without its trailing blanks, so "Stornogefahr" does not count as
    // ended although it begins with "Storno".
    const struct {
        const char* state;
        bool gone;
    } cases[] = {{"Eigen", false},        {"Storno", true},  {"Storno            ", true},
                 {"Stornogefahr", false}, {"beendet", true}, {"nicht zustandegek.", true},
                 {"Antrag an VN", false}, {"", false}};
    for (const auto& c : cases) {
        const auto list = contracts::reasonsFor(c.state);
        EXPECT_EQ(contracts::contractGone(c.state), c.gone) << c.state;
        EXPECT_STREQ(list.label, c.gone ? "Abgangsgrund:" : "Änderungsgrund:") << c.state;
        // Both counts include the blank first entry, so the last positions are 26 and 34, the ones
        // read below.
        EXPECT_EQ(list.entries.size(), c.gone ? 27u : 35u) << c.state;
        EXPECT_STREQ(list.entries[0], " ");
    }
    EXPECT_STREQ(contracts::leavingReasons()[26], "Rückkauf");
    EXPECT_STREQ(contracts::changeReasons()[34], "sonstige Änderung");
}

TEST(CustomerFlags, StateAndFlagsDecideWhatTheAddressRowLearns) {
    // eigen and fremd are the flags the address has before the contract is closed. A flag is set
    // only when it is still missing: "Eigen" with the flag already set changes nothing more and
    // asks for no refresh. "Fremd" sets its own flag but does not make a customer.
    const struct {
        const char* state;
        bool eigen, fremd;
        bool customer, setEigen, setFremd, refresh;
    } cases[] = {
        {"Eigen", false, false, true, true, false, true},
        {"Eigen", true, false, true, false, false, false},
        {"Fremd", false, false, false, false, true, false},
        {"Fremd", false, true, false, false, false, false},
        {"Antrag an VN", false, false, true, false, false, false},
        {"Deckungsauftrag", false, false, true, false, false, false},
        {"Stornogefahr", false, false, true, false, false, false},
        {"nicht zustandegek.", false, false, true, false, false, false},
        {"beendet", false, false, false, false, false, false},
        {"nicht versichert", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto change = contracts::customerFlagsAtClose(c.state, c.eigen, c.fremd);
        EXPECT_EQ(change.customer, c.customer) << c.state;
        EXPECT_EQ(change.setEigen, c.setEigen) << c.state;
        EXPECT_EQ(change.setFremd, c.setFremd) << c.state;
        EXPECT_EQ(change.refreshWindows, c.refresh) << c.state;
    }
}

// Saving a contract and the full reorganisation read one list of the states that make a
// customer: for every state the program knows (and a blank one), a customer whose only contract
// is in it gets the same Kennz on either road. "Altvertrag" and the resting contracts once made
// a customer only in the reorganisation.
TEST(CustomerFlags, TheSaveAndTheReorganisationMarkTheSameCustomers) {
    std::vector<std::string> states = testdata::contractStates();
    // Adds the blank state to the list, so a contract without a state is checked as well.
    states.emplace_back();
    testsupport::ScratchFolder scratch("ctrmarks");
    const std::string folder = scratch.withSlash();
    // One customer per state, so the mark of an address can come from one contract alone. The
    // index i ties state, owner and row together throughout the test.
    const int customers = static_cast<int>(states.size());
    const std::vector<testdata::Customer> owners =
        testdata::buildCustomerData(folder, {.customers = customers});
    // With 0 contracts the builder leaves the contract table without rows, and the ones appended
    // below are the only contracts.
    testdata::buildContractData(folder,
                                {.contracts = 0, .customers = customers, .dependents = false});
    std::vector<testdata::ContractFields> rows;
    for (std::size_t i = 0; i < states.size(); ++i)
        rows.push_back({{"ADRESSNR", rt::Value(owners[i].number)},
                        {"VERTRAG", rt::Value(states[i])},
                        {"GESELL", rt::Value("Allbruck")}});
    testdata::appendContracts(folder, rows);

    // The save: each customer a prospect before, then the contract closed.
    std::map<std::string, std::string> saved;
    {
        dbf::DbServer addresses;
        ASSERT_TRUE(addresses.open(folder + "Adressen.dbf"));
        for (addresses.goTop(); !addresses.eof(); addresses.skip(1)) {
            const std::string number = rt::trim(addresses.fieldGet("ADRESSNR").asString());
            for (std::size_t i = 0; i < states.size(); ++i) {
                // The owner is found by number, so the test does not rely on the record order of
                // the address table.
                if (owners[i].number != number) continue;
                // The mark is set to "I" first, so a "K" after the next call comes from that call.
                addresses.fieldPut("KENNZ", rt::Value("I"));
                contracts::updateCustomerFlags(addresses, states[i]);
                ASSERT_TRUE(addresses.commit());
                saved[states[i]] = addresses.fieldGet("KENNZ").asString();
            }
        }
    }
    // The map is keyed by state, so equal sizes show that each state had an owner and that no
    // state occurs twice.
    ASSERT_EQ(saved.size(), states.size());

    // The reorganisation over the same contracts.
    schema::BuildContext ctx;
    ctx.programFolder = folder;
    // The server used for the save was closed with its block, so the reorganisation does not meet
    // it on the same table.
    schema::ADRESSENREPLACE2(ctx, "Voll");
    dbf::DbServer addresses;
    ASSERT_TRUE(addresses.open(folder + "Adressen.dbf"));
    int marked = 0;
    for (addresses.goTop(); !addresses.eof(); addresses.skip(1)) {
        const std::string number = rt::trim(addresses.fieldGet("ADRESSNR").asString());
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (owners[i].number != number) continue;
            const std::string kennz = addresses.fieldGet("KENNZ").asString();
            EXPECT_EQ(kennz, saved[states[i]]) << "state \"" << states[i] << "\"";
            // Comparing the two roads alone would not show an error they share, so the mark is
            // also held against makesCustomer.
            EXPECT_EQ(kennz == "K", schema::makesCustomer(states[i])) << states[i];
            marked += kennz == "K";
        }
    }
    // The nine states of the list, and "Antrag an VN" by its leading "Antrag".
    EXPECT_EQ(marked, 10);
    EXPECT_TRUE(schema::makesCustomer("ruht-Anwartschaft   "));
    EXPECT_FALSE(schema::makesCustomer("beendet"));
}

TEST(LinePages, EachLineHasItsPagesAndUnknownLinesNone) {
    const auto motor = contracts::linePagesFor("Kraftfahrt           ", false);
    EXPECT_STREQ(motor[0].className, "DLGKFZ");
    EXPECT_STREQ(motor[1].className, "DLGKFZ2");
    EXPECT_STREQ(motor[2].caption, " Haftpflicht/Fahrzeug/Insassenunfall ");
    // For household contracts the second argument decides on the second page: it is empty with
    // false and DLGGLAS with true.
    EXPECT_TRUE(contracts::linePagesFor("Hausrat", false)[1].empty());
    EXPECT_STREQ(contracts::linePagesFor("Hausrat", true)[1].className, "DLGGLAS");
    // The caption contains the name of the line itself, here Rente-privat.
    EXPECT_STREQ(contracts::linePagesFor("Rente-privat", false)[0].caption,
                 "  Daten zu Rente-privat  ");
    // An unknown or blank line gives an empty first page rather than an error, so callers have to
    // test for empty().
    EXPECT_TRUE(contracts::linePagesFor("Transport", false)[0].empty());
    EXPECT_TRUE(contracts::linePagesFor(" ", false)[0].empty());
    EXPECT_TRUE(contracts::hasLinePages("Glas                 "));
    EXPECT_FALSE(contracts::hasLinePages("Transport"));
}

// --- rules over the shared contract tables --------------------------------------------------

class ContractTables : public ::testing::Test {
protected:
    // Runs for each test, because these tests write to the tables. The customers come first, and
    // both builders get the same count of 12, so the contracts have owners that exist.
    void SetUp() override {
        folders_.program = scratch_.withSlash();
        testdata::buildCustomerData(folders_.program, {12});
        spec_.customers = 12;
        contracts_ = testdata::buildContractData(folders_.program, spec_);
    }
    std::string file(const char* name) const { return folders_.inProgram(name); }
    // The row of the table whose V_NR is the number (the server stays on it).
    bool onContract(dbf::DbServer& table, const char* name, int number) {
        if (!table.open(file(name))) return false;
        // No index is attached, so the walk is in record order and later writes to the row do not
        // move it.
        for (table.goTop(); !table.eof(); table.skip(1))
            if (table.fieldGet("V_NR").asNumber() == number) return true;
        return false;
    }
    int rowsOf(const char* name, int number) {
        dbf::DbServer table;
        // -1 keeps a table that cannot be opened apart from one without matching rows; returning 0
        // would let the discard test pass on a missing file.
        if (!table.open(file(name))) return -1;
        int n = 0;
        for (table.goTop(); !table.eof(); table.skip(1))
            n += table.fieldGet("V_NR").asNumber() == number;
        return n;
    }
    // The first contract with claims and the line that begins with `line` (any line: "").
    const testdata::Contract& firstWith(int minClaims, const std::string& line = "") {
        for (const auto& c : contracts_)
            if (c.claims >= minClaims && c.line.rfind(line, 0) == 0) return c;
        ADD_FAILURE() << "no contract with " << minClaims << " claims and line " << line;
        // A reference has to be returned even after the failure is recorded, so the first contract
        // stands in.
        return contracts_.front();
    }
    testsupport::ScratchFolder scratch_{"ctrrules"};
    fw::TableFolders folders_;
    testdata::ContractDataSpec spec_;
    std::vector<testdata::Contract> contracts_;
};

TEST_F(ContractTables, ADmContractConvertsEveryAmountOnceAndBack) {
    dbf::DbServer table;
    ASSERT_TRUE(onContract(table, "Vertrag.dbf", 1));
    // The euro amounts come from dividing by 1.95583 and rounding to cents: 100.00 gives 51.13,
    // 195.58 gives 100.00 and 19.56 gives 10.00.
    table.fieldPut("WAEHRUNG", rt::Value("DEM"));
    table.fieldPut("NETTO", rt::Value(100.0));
    table.fieldPut("ZUSCHLAG1", rt::Value(10.0));
    table.fieldPut("BEITRAG", rt::Value(195.58));
    table.fieldPut("BEWSUMME", rt::Value(1955.83));
    table.fieldPut("STORESERVE", rt::Value(19.56));
    table.fieldPut("VSTEUER", rt::Value(19.0));

    EXPECT_TRUE(contracts::convertContractRow(table, contracts::Currency::EUR));
    EXPECT_DOUBLE_EQ(table.fieldGet("NETTO").asNumber(), 51.13);
    EXPECT_DOUBLE_EQ(table.fieldGet("ZUSCHLAG1").asNumber(), 5.11);
    EXPECT_DOUBLE_EQ(table.fieldGet("BEITRAG").asNumber(), 100.00);
    EXPECT_DOUBLE_EQ(table.fieldGet("BEWSUMME").asNumber(), 1000.00);
    EXPECT_DOUBLE_EQ(table.fieldGet("STORESERVE").asNumber(), 10.00);
    EXPECT_DOUBLE_EQ(table.fieldGet("VSTEUER").asNumber(), 19.0) << "a rate is no amount";
    EXPECT_EQ(rt::trim(table.fieldGet("WAEHRUNG").asString()), "EUR");

    // Already in euro: a second press converts nothing.
    EXPECT_FALSE(contracts::convertContractRow(table, contracts::Currency::EUR));
    EXPECT_DOUBLE_EQ(table.fieldGet("NETTO").asNumber(), 51.13);

    EXPECT_TRUE(contracts::convertContractRow(table, contracts::Currency::DEM));
    // 51.13 times 1.95583 is 100.0016 and rounds back to 100.00, while 5.11 gives 9.9943, so the
    // surcharge does not return to 10.00.
    EXPECT_DOUBLE_EQ(table.fieldGet("NETTO").asNumber(), 100.00);
    EXPECT_DOUBLE_EQ(table.fieldGet("ZUSCHLAG1").asNumber(), 9.99);  // rounded at each step
    EXPECT_EQ(rt::trim(table.fieldGet("WAEHRUNG").asString()), "DEM");
}

TEST_F(ContractTables, ABlankCurrencyCountsAsDm) {
    dbf::DbServer table;
    ASSERT_TRUE(onContract(table, "Vertrag.dbf", 2));
    table.fieldPut("WAEHRUNG", rt::Value(""));
    table.fieldPut("NETTO", rt::Value(195.58));
    // The result is false because no amount changed, yet the blank field is filled with "DEM" on
    // the way.
    EXPECT_FALSE(contracts::convertContractRow(table, contracts::Currency::DEM));
    EXPECT_DOUBLE_EQ(table.fieldGet("NETTO").asNumber(), 195.58);
    EXPECT_EQ(rt::trim(table.fieldGet("WAEHRUNG").asString()), "DEM");
    EXPECT_TRUE(contracts::convertContractRow(table, contracts::Currency::EUR));
    EXPECT_DOUBLE_EQ(table.fieldGet("NETTO").asNumber(), 100.0);
}

TEST_F(ContractTables, EveryClaimOfTheContractIsConvertedOnceAndNoOther) {
    // At least two claims are needed: one is put into DM beforehand, and one must be left to
    // convert.
    const testdata::Contract& target = firstWith(2);
    const int claims = target.claims;
    dbf::DbServer table;
    ASSERT_TRUE(table.open(file("Schaden.dbf")));
    // One claim of the contract is in DM already; the builder writes euro claims.
    bool first = true;
    for (table.goTop(); !table.eof(); table.skip(1)) {
        if (table.fieldGet("V_NR").asNumber() != target.number) continue;
        if (first) {
            table.fieldPut("WAEHRUNG", rt::Value("DEM"));
            first = false;
        }
        // Both kinds of claim get the same amounts, so the value afterwards tells them apart:
        // 100.00 was left alone, 195.58 was converted once, and a second conversion would give
        // neither.
        table.fieldPut("REGUBETRAG", rt::Value(100.0));
        table.fieldPut("SBVERRBETR", rt::Value(50.0));
        table.commit();
    }
    // The return value counts the converted claims, so the one already in DM is missing from it.
    EXPECT_EQ(contracts::convertClaims(table, target.number, contracts::Currency::DEM), claims - 1);
    // The call leaves the server at the end of the table, and whoever reads on has to position it
    // first.
    EXPECT_TRUE(table.eof());
    int seen = 0;
    for (table.goTop(); !table.eof(); table.skip(1)) {
        const bool ours = table.fieldGet("V_NR").asNumber() == target.number;
        const std::string currency = rt::trim(table.fieldGet("WAEHRUNG").asString());
        if (!ours) {
            EXPECT_EQ(currency, "EUR") << "a claim of another contract changed";
            continue;
        }
        ++seen;
        const double paid = table.fieldGet("REGUBETRAG").asNumber();
        EXPECT_EQ(currency, "DEM");
        EXPECT_TRUE(paid == 100.0 || paid == 195.58) << paid;
        // The builder's amount is 250 times SCHADZAHL, so the expected value follows from the row:
        // with 1 it is 250.00 unconverted or 488.96 converted.
        const int k = static_cast<int>(table.fieldGet("SCHADZAHL").asNumber());
        const double amount = table.fieldGet("SCHADEN").asNumber();
        EXPECT_TRUE(amount == 250.0 * k || amount == rt::round(250.0 * k * 1.95583, 2)) << amount;
    }
    EXPECT_EQ(seen, claims);
}

TEST_F(ContractTables, DiscardingLeavesNoRowWithTheContractNumber) {
    // A household contract with glass, claims and places, and a motor contract with its special
    // equipment: tables that hold several rows of one contract.
    std::vector<const testdata::Contract*> chosen;
    // The pointers lead into contracts_, which must not change while they are in use. Testing
    // chosen.empty() stops at the first household contract with glass.
    for (const auto& c : contracts_) {
        if (c.line.rfind("Hausrat", 0) == 0 && c.glass && chosen.empty()) chosen.push_back(&c);
    }
    for (const auto& c : contracts_)
        if (c.line.rfind("Kraftfahrt", 0) == 0) {
            chosen.push_back(&c);
            break;
        }
    // Both contracts must be found, since chosen[0] is read again after the loop.
    ASSERT_EQ(chosen.size(), 2u);
    for (const testdata::Contract* c : chosen) {
        // Claims and places for the discarded contract, whatever the builder gave it.
        for (const char* name : {"Schaden.dbf", "Vertrago.dbf"}) {
            dbf::DbServer extra;
            // With its indexes, as the program keeps them.
            ASSERT_TRUE(contracts::openDependent(extra, folders_.program, name));
            // Six rows in each of the two tables give a contract several rows under one number, so
            // a discard that stops after the first match would leave some behind.
            for (int k = 0; k < 6; ++k) {
                ASSERT_TRUE(extra.append());
                extra.fieldPut("V_NR", rt::Value(c->number));
                extra.fieldPut("ADRESSNR", rt::Value(c->adressnr));
            }
            // The added rows must be written before discardContract looks for them through servers
            // of its own.
            extra.commit();
        }
        dbf::DbServer table;
        // The discard takes the contract from the row the server stands on, so the position has to
        // be right before the call.
        ASSERT_TRUE(onContract(table, "Vertrag.dbf", c->number));
        const int deleted = contracts::discardContract(folders_, table);
        // The twelve rows added above are the least that must go; the contract row and what the
        // builder made come on top.
        EXPECT_GE(deleted, 12);
        // Closed first, so that rowsOf counts what the files hold through a fresh server.
        table.close();
        for (const char* name : {"Vertrag.dbf", "VHausr.dbf", "VGlas.dbf", "VGlasP.dbf", "VKFZ.dbf",
                                 "VKFZSZB.dbf", "Schaden.dbf", "Vertrago.dbf", "Protokol.dbf"})
            EXPECT_EQ(rowsOf(name, c->number), 0) << name << " of contract " << c->number;
    }
    // The neighbours keep theirs.
    EXPECT_EQ(rowsOf("Vertrag.dbf", chosen[0]->number + 1), 1);
}

}  // namespace
