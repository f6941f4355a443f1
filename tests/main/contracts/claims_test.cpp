// The claims of a contract: the lookup over every claim of the customer, the claims dialog
// driven from the contract page (numbers by SCHADZAHL, a new claim created on its first save
// only, the question about an empty claim number, 150 claims), the settlement with its totals,
// the loss adjuster and police page with its pictures and dialling, and the currency switch of
// the contract dialog over the claims the list page holds.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "main/contracts/claimrecords.h"
#include "main/contracts/dlgschaden1.h"
#include "main/contracts/dlgschaden2.h"
#include "main/contracts/dlgschaden3.h"
#include "main/contracts/dlgschadenregu.h"
#include "main/contracts/dlgtabschaden.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/tabvertraege.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/tabcontrol.h"
#include "platform/os/recordingdesktop.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/main/contracts/contractwindowtest.h"
#include "tests/support/readonlylook.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using contracts::DLGTABSCHADEN;
using contracts::TABVERTRAEGE;
using ctrtest::ContractWindowTest;

struct StoredClaim {
    int number = 0;
    std::string schadennr;
    std::string ort;
    std::string waehrung;
    bool keysSet = false;
};

// A modal script that also notes the answer each box gives on Return.
class ReturnNotingScript : public gui::test::ModalScript {
public:
    gui::BoxAnswer messageBox(gui::Window* owner, const gui::MessageBoxRequest& request) override {
        onReturn.push_back(request.defaultButton.value_or(gui::answersOf(request.buttons).front()));
        return ModalScript::messageBox(owner, request);
    }
    std::vector<gui::BoxAnswer> onReturn;
};

class ClaimsTest : public ContractWindowTest {
protected:
    // A contract of the first customer with exactly `claims` claims (from the shared data).
    testdata::Contract contractWith(int claims) {
        for (const testdata::Contract& c : testdata::contractsOf(0, spec_))
            if (c.claims == claims && !c.insurer.empty() &&
                (window_ == nullptr || positionOf(c.number) >= 0))
                return c;
        ADD_FAILURE() << "no contract with " << claims << " claims";
        return {};
    }

    // The claims of the contract in Schaden.dbf, read without index, deleted rows hidden.
    std::vector<StoredClaim> stored(int contract) const {
        std::vector<StoredClaim> rows;
        dbf::DbServer t;
        EXPECT_TRUE(t.open(folder_ + "Schaden.dbf"));
        for (t.goTop(); !t.eof(); t.skip()) {
            if (int(t.fieldGet("V_NR").asNumber()) != contract) continue;
            rows.push_back({int(t.fieldGet("SCHADZAHL").asNumber()),
                            rt::trim(t.fieldGet("SCHADENNR").asString()),
                            rt::trim(t.fieldGet("SCHADENORT").asString()),
                            rt::trim(t.fieldGet("WAEHRUNG").asString()),
                            !rt::trim(t.fieldGet("ADRESSNR").asString()).empty() &&
                                !t.fieldGet("ANGELEGT").asDate().isEmpty()});
        }
        return rows;
    }

    // Appends claims 1..n of a contract (place "Ort <n>") to Schaden.dbf with its indexes,
    // with `others` claims of another contract of the same customer in between.
    void addClaims(const testdata::Contract& c, int n, const testdata::Contract& other,
                   int others) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
        ASSERT_TRUE(t.setIndex(folder_ + "Schaden.ntx"));
        ASSERT_TRUE(t.setIndex(folder_ + "Schaden2.ntx"));
        const auto add = [&](const testdata::Contract& k, int number) {
            ASSERT_TRUE(t.append());
            t.fieldPut("ADRESSNR", rt::Value(k.adressnr));
            t.fieldPut("NNAME", rt::Value(k.nname));
            t.fieldPut("VERSSPARTE", rt::Value(k.line));
            t.fieldPut("V_NR", rt::Value(double(k.number)));
            t.fieldPut("SCHADZAHL", rt::Value(double(number)));
            t.fieldPut("SCHADENNR", rt::Value("N-" + std::to_string(number)));
            t.fieldPut("SCHADENORT", rt::Value("Ort " + std::to_string(number)));
            t.fieldPut("ERLEDIGT",
                       rt::Value(std::string(number % 3 == 0 ? "unerledigt" : "erledigt")));
        };
        for (int i = 1; i <= n; ++i) {
            add(c, i);
            if (i <= others) add(other, i);
        }
        ASSERT_TRUE(t.commit());
    }

    // Opens the claims dialog of the contract from the contract page; the script acts in it.
    // given: the modal script to answer with (none: one of its own).
    void openClaims(int contract, const std::function<void(DLGTABSCHADEN&)>& script,
                    const std::function<void(gui::test::ModalScript&)>& more = {},
                    gui::test::ModalScript* given = nullptr) {
        contracts::TABVERTRAEGE& p = page();
        const int row = positionOf(contract);
        ASSERT_GE(row, 0);
        p.listView().chooseRow(row);
        std::optional<gui::test::ModalScript> own;
        gui::test::ModalScript& modal = given != nullptr ? *given : own.emplace();
        modal.expectDialog("DLGTABSCHADEN", [&](gui::DialogWindow& d) {
            auto* dialog = dynamic_cast<DLGTABSCHADEN*>(&d);
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
            if (!d.isEnded()) d.endDialog(0);
        });
        if (more) more(modal);
        p.control<gui::PushButton>("PSHSCHADEN")->click();
    }

    static void choose(DLGTABSCHADEN& d, const std::string& entry) {
        auto* list = d.claimPage().control<gui::ComboBox>("CMBSCHADZAHL");
        const int at = list->findItem(entry);
        ASSERT_GE(at, 0) << entry;
        list->chooseItem(at);
    }
    static void type(gui::Window& page, const char* control, const std::string& text) {
        page.control(control)->setText(text);
    }
    static void close(DLGTABSCHADEN& d) { d.control<gui::PushButton>("PSHOK")->click(); }
    // Claim 1 of the contract as Schaden.dbf holds it: the field's text trimmed, a date as
    // dd.mm.yyyy, a number as it is.
    rt::Value firstClaim(int contract, const char* field) const {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(folder_ + "Schaden.dbf"));
        for (t.goTop(); !t.eof(); t.skip())
            if (int(t.fieldGet("V_NR").asNumber()) == contract &&
                t.fieldGet("SCHADZAHL").asNumber() == 1) {
                const rt::Value v = t.fieldGet(field);
                if (v.isDate()) return rt::Value(v.asDate().isEmpty() ? "" : rt::dtoc(v.asDate()));
                return v.isString() ? rt::Value(rt::trim(v.asString())) : v;
            }
        ADD_FAILURE() << "no claim 1 of contract " << contract;
        return {};
    }
    // Puts values into claim 1 of the contract, as another workstation saves them.
    void changeFirstClaim(int contract,
                          const std::vector<std::pair<const char*, rt::Value>>& fields) const {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
        for (t.goTop(); !t.eof(); t.skip())
            if (int(t.fieldGet("V_NR").asNumber()) == contract &&
                t.fieldGet("SCHADZAHL").asNumber() == 1) {
                for (const auto& [field, value] : fields) t.fieldPut(field, value);
                ASSERT_TRUE(t.commit());
                return;
            }
        ADD_FAILURE() << "no claim 1 of contract " << contract;
    }
    // The claims dialog of the contract as a second workstation has it: a program of its own,
    // with a table server of its own on the same folder.
    struct OtherClerk {
        dbf::DbServer claims;
        std::unique_ptr<DLGTABSCHADEN> dialog;
    };
    void openOtherClerk(OtherClerk& other, const testdata::Contract& c) const {
        ASSERT_TRUE(other.claims.open(folder_ + "Schaden.dbf"));
        ASSERT_TRUE(other.claims.setIndex(folder_ + "Schaden.ntx"));
        ASSERT_TRUE(other.claims.setIndex(folder_ + "Schaden2.ntx"));
        other.claims.setOrder(1);
        other.dialog = std::make_unique<DLGTABSCHADEN>(
            nullptr, other.claims,
            contracts::ClaimKey{c.adressnr, c.nname, rt::today(), c.line, double(c.number),
                                c.insurer, c.policy, rt::Symbol("EUR")});
        ASSERT_EQ(other.dialog->claimPage().claimNumber(), 1);
        ASSERT_FALSE(other.dialog->claimPage().isNewClaim());
    }
    static gui::Window& pageOf(DLGTABSCHADEN& d, int page) {
        if (page == 1) return d.claimPage();
        if (page == 2) return d.notesPage();
        return d.expertPage();
    }
    // An edit's text without the blanks its picture pads it with.
    static std::string shown(gui::Window& page, const char* control) {
        return rt::rtrim(page.control(control)->text());
    }
};

TEST_F(ClaimsTest, LookupWalksEveryClaimOfTheCustomerAndNumbersAfterTheHighest) {
    build(12, 30, 150);
    const testdata::Contract c = contractWith(0);
    testdata::Contract other = c;
    for (const testdata::Contract& k : testdata::contractsOf(0, spec_))
        if (k.number != c.number) other = k;
    // 150 claim rows of the customer: the contract's lie far beyond the first hundred.
    addClaims(c, 90, other, 60);
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
    ASSERT_TRUE(t.setIndex(folder_ + "Schaden.ntx"));
    const auto rows = contracts::claimsOfContract(t, c.adressnr, c.number);
    ASSERT_EQ(rows.size(), 90u);
    for (int i = 0; i < 90; ++i) EXPECT_EQ(rows[std::size_t(i)].number, i + 1);
    EXPECT_EQ(contracts::nextClaimNumber(rows), 91);
    t.goTo(contracts::claimRecord(rows, 90));
    EXPECT_EQ(rt::trim(t.fieldGet("SCHADENORT").asString()), "Ort 90");
    const contracts::ClaimCounts counts = contracts::countClaims(t, c.adressnr, c.number);
    EXPECT_EQ(counts.all, 90u);
    EXPECT_EQ(counts.open, 30u);

    // A gap keeps the numbers: deleted claim 7 is not listed, the next is still 91.
    t.goTo(contracts::claimRecord(rows, 7));
    t.deleteRecord();
    t.commit();
    const auto left = contracts::claimsOfContract(t, c.adressnr, c.number);
    EXPECT_EQ(left.size(), 89u);
    EXPECT_EQ(contracts::claimRecord(left, 7), 0u);
    const auto entries = contracts::claimListEntries(left);
    EXPECT_EQ(entries.front(), "1. Schaden");
    EXPECT_EQ(entries.back(), "91. Schaden <neu>");
    EXPECT_EQ(contracts::claimNumberOfEntry("91. Schaden <neu>"), 91);

    // Claim 99 is the last a contract can take (two digits): no new claim is offered after it.
    const std::vector<contracts::ClaimRow> full{{98, 1}, {99, 2}};
    EXPECT_EQ(contracts::claimListEntries(full).back(), "99. Schaden");
}

TEST_F(ClaimsTest, LookingAtAContractWithoutClaimsCreatesNothing) {
    openWindow();
    const testdata::Contract c = contractWith(0);
    // Closed by the button without input, and by the close box.
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        EXPECT_EQ(d.claimPage().listEntries(), std::vector<std::string>{"1. Schaden <neu>"});
        EXPECT_TRUE(d.claimPage().isNewClaim());
        EXPECT_EQ(shown(d.claimPage(), "SLEVERSSPARTE"), c.line);
        close(d);
        EXPECT_EQ(d.allClaims(), 0u);
    });
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        type(d.claimPage(), "SLESCHADENNR", "typed, then the close box");
        type(d.notesPage(), "MLEHERGANG", "Wasser im Keller");
        d.close();
    });
    EXPECT_TRUE(stored(c.number).empty());
}

TEST_F(ClaimsTest, ANewClaimIsCreatedOnItsFirstSaveWithTheNextNumber) {
    openWindow();
    const testdata::Contract c = contractWith(0);
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        type(d.claimPage(), "SLESCHADENNR", "S-4711");
        type(d.claimPage(), "SLESCHADENORT", "Keller");
        d.claimPage().control("CMBERLEDIGT")->setText("unerledigt");
        type(d.notesPage(), "MLENOTIZEN", "Gutachter bestellt");
        type(d.expertPage(), "SLEPZEILE1", "Polizei Nord");
        close(d);
        EXPECT_EQ(d.openClaims(), 1u);
        EXPECT_EQ(d.allClaims(), 1u);
    });
    auto rows = stored(c.number);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].schadennr, "S-4711");
    EXPECT_EQ(rows[0].waehrung, c.number % 10 == 0 ? "DEM" : "EUR");
    EXPECT_TRUE(rows[0].keysSet);
    // The contract keeps the counts the dialog handed to the page.
    dbf::DbServer contracts;
    ASSERT_TRUE(contracts.open(folder_ + "Vertrag.dbf"));
    for (contracts.goTop(); !contracts.eof(); contracts.skip())
        if (int(contracts.fieldGet("V_NR").asNumber()) == c.number) break;
    EXPECT_EQ(contracts.fieldGet("GESSCHADEN").asNumber(), 1);
    EXPECT_EQ(contracts.fieldGet("SCHADEN").asNumber(), 1);

    // Shown again: the list names it by its number and offers 2 as new; the saved pages read back.
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        EXPECT_EQ(d.claimPage().listEntries(),
                  (std::vector<std::string>{"1. Schaden", "2. Schaden <neu>"}));
        EXPECT_EQ(shown(d.claimPage(), "SLESCHADENORT"), "Keller");
        EXPECT_EQ(shown(d.notesPage(), "MLENOTIZEN"), "Gutachter bestellt");
        EXPECT_EQ(shown(d.expertPage(), "SLEPZEILE1"), "Polizei Nord");
        choose(d, "2. Schaden <neu>");
        EXPECT_EQ(d.claimPage().claimNumber(), 2);
        EXPECT_EQ(shown(d.notesPage(), "MLENOTIZEN"), "");
        type(d.claimPage(), "SLESCHADENNR", "S-2");
        close(d);
    });
    rows = stored(c.number);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].number, 2);
}

TEST_F(ClaimsTest, AClaimWithoutClaimNumberIsKeptOnlyWhenTheUserSaysSo) {
    openWindow();
    testdata::Contract c;
    for (const testdata::Contract& k : testdata::contractsOf(0, spec_))
        if (k.claims >= 3 && positionOf(k.number) >= 0) {
            c = k;
            break;
        }
    ASSERT_GE(c.claims, 3);
    const int n = c.claims;
    ReturnNotingScript modal;
    // The shared data: claims 1..n without claim numbers. Claim 2 is removed by answering "Nein".
    openClaims(
        c.number,
        [&](DLGTABSCHADEN& d) {
            std::vector<std::string> entries;
            for (int i = 1; i <= n; ++i) entries.push_back(std::to_string(i) + ". Schaden");
            entries.push_back(std::to_string(n + 1) + ". Schaden <neu>");
            EXPECT_EQ(d.claimPage().listEntries(), entries);
            EXPECT_EQ(d.claimPage().claimNumber(), 1);
            type(d.claimPage(), "SLESCHADENNR", "S-1");
            choose(d, "2. Schaden");
            EXPECT_EQ(shown(d.claimPage(), "SLESCHADENNR"), "");
            choose(d, "3. Schaden");  // leaving claim 2 asks
            entries.erase(entries.begin() + 1);
            EXPECT_EQ(d.claimPage().listEntries(), entries);
            // A new claim after the deletion takes the number after the highest, not the gap.
            choose(d, std::to_string(n + 1) + ". Schaden <neu>");  // claim 3 asks too: kept
            EXPECT_EQ(d.claimPage().claimNumber(), n + 1);
            type(d.claimPage(), "SLESCHADENORT", "Garage");
            close(d);  // no claim number: asked again, kept
            EXPECT_EQ(d.allClaims(), unsigned(n));
        },
        [](gui::test::ModalScript& m) {
            m.expectBox(gui::BoxAnswer::No, "Schadennummer leer");
            m.expectBox(gui::BoxAnswer::Yes, "Schadennummer leer");
            m.expectBox(gui::BoxAnswer::Yes, "Schadennummer leer");
        },
        &modal);
    // Return keeps no claim: each question preselects "Nein".
    EXPECT_EQ(modal.onReturn, std::vector<gui::BoxAnswer>(3, gui::BoxAnswer::No));
    std::set<int> numbers;
    for (const StoredClaim& s : stored(c.number)) numbers.insert(s.number);
    std::set<int> expected;
    for (int i = 1; i <= n + 1; ++i)
        if (i != 2) expected.insert(i);
    EXPECT_EQ(numbers, expected);
}

// The currency switch of the contract dialog converts the claims through the list page's own
// claims server: a claim row that server holds edited and not yet written is converted with the
// rest, and no old amount is written back over the converted ones afterwards.
TEST_F(ClaimsTest, TheCurrencySwitchConvertsAClaimRowTheListPageHasNotWrittenYet) {
    build(12, 30, 150);
    const testdata::Contract c = contractWith(2);
    // A DM contract whose two claims stand at 100 DM.
    const auto setRows = [this](const char* file, int contract,
                                const std::vector<std::pair<const char*, rt::Value>>& fields) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + file));
        for (t.goTop(); !t.eof(); t.skip())
            if (int(t.fieldGet("V_NR").asNumber()) == contract) {
                for (const auto& [field, value] : fields) t.fieldPut(field, value);
                ASSERT_TRUE(t.commit());
            }
    };
    setRows("Vertrag.dbf", c.number, {{"WAEHRUNG", rt::Value("DEM")}});
    setRows("Schaden.dbf", c.number,
            {{"WAEHRUNG", rt::Value("DEM")}, {"SCHADEN", rt::Value(100.0)}});
    openWindow();
    TABVERTRAEGE& p = page();
    ASSERT_GE(positionOf(c.number), 0);
    p.listView().chooseRow(positionOf(c.number));
    std::uint32_t edited = 0;
    gui::test::ModalScript modal;
    modal.expectDialog("DLGTABVERTRAEGE", [&](gui::DialogWindow& d) {
        // The list page's claims server holds claim 1 with 300 DM typed and not yet written.
        dbf::DbServer& claims = p.DBSCHADEN();
        for (claims.goTop(); !claims.eof(); claims.skip())
            if (int(claims.fieldGet("V_NR").asNumber()) == c.number) break;
        ASSERT_FALSE(claims.eof());
        edited = claims.recNo();
        claims.fieldPut("SCHADEN", rt::Value(300.0));
        auto& dialog = static_cast<contracts::DLGTABVERTRAEGE&>(d);
        dialog.general()->control<gui::PushButton>("PSHDEM2EUR")->click();
        dialog.control<gui::PushButton>("PSHOK")->click();
    });
    p.control<gui::PushButton>("PSHBEARBEITEN")->click();
    p.DBSCHADEN().goTop();  // whatever the server still held is written now
    closeWindow();
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
    int seen = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (int(t.fieldGet("V_NR").asNumber()) != c.number) continue;
        ++seen;
        EXPECT_EQ(rt::trim(t.fieldGet("WAEHRUNG").asString()), "EUR");
        EXPECT_DOUBLE_EQ(t.fieldGet("SCHADEN").asNumber(), t.recNo() == edited ? 153.39 : 51.13);
    }
    EXPECT_EQ(seen, 2);
}

TEST_F(ClaimsTest, AHundredAndFiftyClaimRowsOfTheCustomerAreAllFoundAndTheChosenOneIsShown) {
    build(12, 30, 150);
    const testdata::Contract c = contractWith(0);
    testdata::Contract other = c;
    for (const testdata::Contract& k : testdata::contractsOf(0, spec_))
        if (k.number != c.number && k.claims == 0) other = k;
    addClaims(c, 90, other, 60);
    openWindow();
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        const auto entries = d.claimPage().listEntries();
        ASSERT_EQ(entries.size(), 91u);
        EXPECT_EQ(entries.back(), "91. Schaden <neu>");
        choose(d, "90. Schaden");
        EXPECT_EQ(shown(d.claimPage(), "SLESCHADENORT"), "Ort 90");
        EXPECT_EQ(shown(d.claimPage(), "SLESCHADENNR"), "N-90");
        choose(d, "75. Schaden");
        EXPECT_EQ(shown(d.claimPage(), "SLESCHADENORT"), "Ort 75");
        EXPECT_TRUE(testsupport::screenshot(d, "claims_dialog"));
        choose(d, "91. Schaden <neu>");
        type(d.claimPage(), "SLESCHADENNR", "N-91");
        close(d);
        EXPECT_EQ(d.allClaims(), 91u);
    });
    std::multiset<int> numbers;
    for (const StoredClaim& s : stored(c.number)) numbers.insert(s.number);
    EXPECT_EQ(numbers.size(), 91u);
    for (int n = 1; n <= 91; ++n) EXPECT_EQ(numbers.count(n), 1u) << n;
    EXPECT_EQ(stored(other.number).size(), 60u);
}

// --- settlement ---------------------------------------------------------------------------------

TEST(ClaimSettlement, TotalsAndDifference) {
    struct Case {
        double claims[5];
        double payments[4];
        double deductible;
        double total, paid, difference;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, 0},
        {{1000, 200, 0, 0, 0}, {300, 0, 0, 0}, 150, 1200, 300, 750},
        {{100, 0, 0, 0, 0}, {80, 40, 0, 0}, 0, 100, 120, -20},
        {{0.1, 0.2, 0, 0, 0}, {0.3, 0, 0, 0}, 0, 0.3, 0.3, 0},
    };
    for (const Case& c : cases) {
        const contracts::Settlement s = contracts::settle(c.claims, c.payments, c.deductible);
        EXPECT_DOUBLE_EQ(s.claimTotal, c.total);
        EXPECT_DOUBLE_EQ(s.paymentsTotal, c.paid);
        EXPECT_DOUBLE_EQ(s.difference, c.difference);
    }
}

// A claim amount another program left as no number ("**********") is no 0: the totals over it
// are not worked out and stay as stored, the others are.
TEST_F(ClaimsTest, ATotalOverAnAmountThatIsNoNumberStaysAsStored) {
    openWindow();
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("SCHADEN1", rt::Value(200.0)));
    ASSERT_TRUE(t.fieldPut("REGUBETRAG", rt::Value(300.0)));
    ASSERT_TRUE(t.fieldPut("GESSCHADEN", rt::Value(50.0)));
    ASSERT_TRUE(t.fieldPut("DIFFERENZ", rt::Value(-7.0)));
    const std::size_t width = std::size_t(t.fieldInfo(t.fieldPos("SCHADEN"))->length);
    ASSERT_TRUE(t.fieldPutRaw("SCHADEN", std::string(width, '*')));
    ASSERT_TRUE(t.commit());
    ASSERT_FALSE(t.fieldReadable("SCHADEN"));
    ASSERT_TRUE(contracts::putSettlementTotals(t));
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(t.fieldGet("GESSCHADEN").asNumber(), 50) << "not 200: the first report is none";
    EXPECT_EQ(t.fieldGet("DIFFERENZ").asNumber(), -7);
    EXPECT_EQ(t.fieldGet("GESREGUBET").asNumber(), 300);
    EXPECT_EQ(t.fieldGetRaw("SCHADEN"), std::string(width, '*'));
}

// The claim's total is the sum of its settlement: it takes no typing and looks so.
TEST_F(ClaimsTest, TheClaimTotalTakesNoTypingAndLooksReadOnly) {
    openWindow();
    const testdata::Contract c = contractWith(0);
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        gui::Window& claim = d.claimPage();
        const std::string before = claim.control("SLEGESSCHADEN")->text();
        testsupport::typeInto(claim, "SLEGESSCHADEN", "^A4711^T");
        EXPECT_EQ(claim.control("SLEGESSCHADEN")->text(), before);
        EXPECT_TRUE(testsupport::looksReadOnly(*claim.control("SLEGESSCHADEN")));
        EXPECT_FALSE(testsupport::looksReadOnly(*claim.control("SLESCHADENNR")));
        close(d);
    });
}

TEST_F(ClaimsTest, SettlementFromTheClaimPageStoresTheTotals) {
    openWindow();
    const testdata::Contract c = contractWith(0);
    openClaims(
        c.number,
        [&](DLGTABSCHADEN& d) {
            type(d.claimPage(), "SLESCHADENNR", "R-1");
            // The settlement of a new claim creates its row first.
            d.claimPage().control<gui::PushButton>("PSHSCHADENREGU")->click();
            EXPECT_FALSE(d.claimPage().isNewClaim());
            EXPECT_EQ(shown(d.claimPage(), "SLEGESSCHADEN"), "1.200,00");
            EXPECT_EQ(shown(d.claimPage(), "SLEGESREGUBET"), "300,00");
            // Closed by the close box, the settlement writes nothing.
            d.claimPage().control<gui::PushButton>("PSHSCHADENREGU")->click();
            EXPECT_EQ(shown(d.claimPage(), "SLEGESSCHADEN"), "1.200,00");
            close(d);
        },
        [](gui::test::ModalScript& m) {
            m.expectDialog("DLGSCHADENREGU", [](gui::DialogWindow& r) {
                EXPECT_EQ(r.control("SLEGESSCHADEN")->text(), "0,00");
                r.control("SLESCHADEN")->setText("1000.00");
                r.control("SLESCHADEN1")->setText("200.00");
                r.control("SLEREGUBETRAG")->setText("300.00");
                r.control("SLESBVERRBETR")->setText("150.00");
                EXPECT_EQ(r.control("SLEGESSCHADEN")->text(), "1.200,00");
                EXPECT_EQ(r.control("SLEDIFFERENZ")->text(), "750,00");
                r.control("SLEMWST_ANTEI")->setText("120");  // the hint, the value stays
                r.control<gui::PushButton>("PSHOK")->click();
            });
            m.expectBox(gui::BoxAnswer::Ok, "max. zu 100% MWST");
            // The stored share above 100 is hinted at while the second settlement fills in.
            m.expectBox(gui::BoxAnswer::Ok, "max. zu 100% MWST");
            m.expectDialog("DLGSCHADENREGU", [](gui::DialogWindow& r) {
                r.control("SLESCHADEN")->setText("5.00");
                r.close();
            });
        });
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
    for (t.goTop(); !t.eof(); t.skip())
        if (int(t.fieldGet("V_NR").asNumber()) == c.number) break;
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.fieldGet("GESSCHADEN").asNumber(), 1200);
    EXPECT_EQ(t.fieldGet("GESREGUBET").asNumber(), 300);
    EXPECT_EQ(t.fieldGet("DIFFERENZ").asNumber(), 750);
    EXPECT_EQ(t.fieldGet("SCHADEN").asNumber(), 1000);
    EXPECT_EQ(t.fieldGet("MWST_ANTEI").asNumber(), 120);
}

// The claim dialogs read their dates' texts themselves: a date that does not exist was stored
// as no date without a word. It is said, the claim stays shown and the text stays for correcting,
// whichever button would have saved it.
TEST_F(ClaimsTest, AClaimDateThatIsNoDateIsSaidAndStaysInItsField) {
    openWindow();
    const testdata::Contract c = contractWith(1);
    const std::string notice = "Das Datum \"31.02.2025\" gibt es nicht.";
    openClaims(
        c.number,
        [&](DLGTABSCHADEN& d) {
            gui::Window& claim = d.claimPage();
            type(claim, "SLESCHADENNR", "D-1");
            testsupport::typeInto(claim, "SLESCHADENTAG", "^A31.02.2025");
            choose(d, "2. Schaden <neu>");
            EXPECT_EQ(d.claimPage().claimNumber(), 1);
            EXPECT_EQ(claim.control("CMBSCHADZAHL")->text(), "1. Schaden");
            claim.control<gui::PushButton>("PSHSCHADENREGU")->click();
            close(d);
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(claim.control("SLESCHADENTAG")->text(), "31.02.2025");
            testsupport::typeInto(claim, "SLESCHADENTAG", "^A28.02.2025");
            claim.control<gui::PushButton>("PSHSCHADENREGU")->click();
            close(d);
            EXPECT_TRUE(d.isEnded());
        },
        [&](gui::test::ModalScript& m) {
            m.expectBox(gui::BoxAnswer::Ok, notice)
                .expectBox(gui::BoxAnswer::Ok, notice)
                .expectBox(gui::BoxAnswer::Ok, notice);
            m.expectDialog("DLGSCHADENREGU", [](gui::DialogWindow& r) {
                testsupport::typeInto(r, "SLEREGU_DATUM", "^A31.02.2025");
                r.control<gui::PushButton>("PSHOK")->click();
                EXPECT_FALSE(r.isEnded());
                EXPECT_EQ(r.control("SLEREGU_DATUM")->text(), "31.02.2025");
                testsupport::typeInto(r, "SLEREGU_DATUM", "^A15.03.2025");
                r.control<gui::PushButton>("PSHOK")->click();
                EXPECT_TRUE(r.isEnded());
            });
            m.expectBox(gui::BoxAnswer::Ok, notice);
        });
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
    for (t.goTop(); !t.eof(); t.skip())
        if (int(t.fieldGet("V_NR").asNumber()) == c.number &&
            t.fieldGet("SCHADZAHL").asNumber() == 1)
            break;
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.fieldGet("SCHADENTAG").asDate(), rt::makeDate(2025, 2, 28));
    EXPECT_EQ(t.fieldGet("REGU_DATUM").asDate(), rt::makeDate(2025, 3, 15));
}

// A box the claim's row cannot take stops the whole save, whichever button would have saved it:
// the clerk is told once, stays on the claim with the page of that box in front and the text
// kept, and nothing of what was typed elsewhere is written until the box is corrected.
TEST_F(ClaimsTest, ARefusedEntryStopsTheWholeSaveAndStaysForCorrecting) {
    openWindow();
    const testdata::Contract c = contractWith(1);
    const std::string notice = "Das Zeichen „✓“";
    openClaims(
        c.number,
        [&](DLGTABSCHADEN& d) {
            type(d.claimPage(), "SLESCHADENNR", "A-1");
            type(d.notesPage(), "MLENOTIZEN", "Angebot ✓ angenommen");
            close(d);
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(d.control<gui::TabControl>("TABSCHADEN")->selectedIndex(), 1);
            EXPECT_EQ(d.notesPage().control("MLENOTIZEN")->text(), "Angebot ✓ angenommen");
            EXPECT_EQ(firstClaim(c.number, "SCHADENNR").asString(), "");
            choose(d, "2. Schaden <neu>");
            EXPECT_EQ(d.claimPage().claimNumber(), 1);
            EXPECT_EQ(shown(d.claimPage(), "SLESCHADENNR"), "A-1");
            type(d.notesPage(), "MLENOTIZEN", "Angebot angenommen");
            type(d.expertPage(), "SLESORT", "Köln ✓");
            d.claimPage().control<gui::PushButton>("PSHSCHADENREGU")->click();
            EXPECT_EQ(d.control<gui::TabControl>("TABSCHADEN")->selectedIndex(), 2);
            EXPECT_EQ(firstClaim(c.number, "NOTIZEN").asString(), "");
            type(d.expertPage(), "SLESORT", "Köln");
            d.claimPage().control<gui::PushButton>("PSHSCHADENREGU")->click();
            close(d);
            EXPECT_TRUE(d.isEnded());
        },
        [&](gui::test::ModalScript& m) {
            m.expectBox(gui::BoxAnswer::Ok, notice)
                .expectBox(gui::BoxAnswer::Ok, notice)
                .expectBox(gui::BoxAnswer::Ok, notice);
            m.expectDialog("DLGSCHADENREGU", [](gui::DialogWindow& r) {
                r.control("CMBZAHLTEXT1")->setText("Teilzahlung ✓");
                r.control("SLEREGUBETRAG")->setText("100.00");
                r.control<gui::PushButton>("PSHOK")->click();
                EXPECT_FALSE(r.isEnded());
                EXPECT_EQ(r.control("CMBZAHLTEXT1")->text(), "Teilzahlung ✓");
                r.control("CMBZAHLTEXT1")->setText("Teilzahlung");
                r.control<gui::PushButton>("PSHOK")->click();
                EXPECT_TRUE(r.isEnded());
            });
            m.expectBox(gui::BoxAnswer::Ok, notice);
        });
    EXPECT_EQ(firstClaim(c.number, "SCHADENNR").asString(), "A-1");
    EXPECT_EQ(firstClaim(c.number, "NOTIZEN").asString(), "Angebot angenommen");
    EXPECT_EQ(firstClaim(c.number, "SORT").asString(), "Köln");
    EXPECT_EQ(firstClaim(c.number, "ZAHLTEXT1").asString(), "Teilzahlung");
    EXPECT_EQ(firstClaim(c.number, "REGUBETRAG").asNumber(), 100);
}

// Two clerks have the same claim open, each in the claims dialog of a program of their own, and
// each saves another box: both are kept. A box both changed keeps what was saved first, and the
// later clerk is told in German what was not saved.
struct ClaimClerksCase {
    int firstPage;  // 1 the claim, 2 course and notes, 3 loss adjuster and police
    const char* firstBox;
    const char* firstText;
    int secondPage;
    const char* secondBox;
    const char* secondText;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class ClaimTwoClerks : public ClaimsTest, public ::testing::WithParamInterface<ClaimClerksCase> {};

TEST_P(ClaimTwoClerks, BothChangesAreKeptAndABoxBothChangedIsTold) {
    const ClaimClerksCase& k = GetParam();
    openWindow();
    const testdata::Contract c = contractWith(1);
    // With its claim number, so that saving asks nothing.
    changeFirstClaim(c.number, {{"SCHADENNR", rt::Value("S-1")}});
    OtherClerk other;
    openOtherClerk(other, c);
    if (HasFatalFailure()) return;

    gui::test::ModalScript script;
    openClaims(
        c.number,
        [&](DLGTABSCHADEN& d) {
            type(pageOf(d, k.firstPage), k.firstBox, k.firstText);
            close(d);
        },
        {}, &script);
    if (k.lostLine != nullptr) script.expectBox(gui::BoxAnswer::Ok, "Der Schaden");
    type(pageOf(*other.dialog, k.secondPage), k.secondBox, k.secondText);
    close(*other.dialog);
    EXPECT_TRUE(other.dialog->isEnded());
    ASSERT_EQ(script.pending(), 0u);
    if (k.lostLine != nullptr) {
        const std::string text = script.shown().back().text;
        EXPECT_NE(text.find("anderen Arbeitsplatz"), std::string::npos) << text;
        EXPECT_NE(text.find(k.lostLine), std::string::npos) << text;
    }
    const auto field = [](const char* box) { return std::string(box).substr(3); };
    EXPECT_EQ(firstClaim(c.number, field(k.firstBox).c_str()).asString(), k.firstText);
    if (k.lostLine == nullptr) {
        EXPECT_EQ(firstClaim(c.number, field(k.secondBox).c_str()).asString(), k.secondText);
    }
    EXPECT_EQ(firstClaim(c.number, "SCHADENNR").asString(), "S-1");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ClaimTwoClerks,
    ::testing::Values(
        ClaimClerksCase{1, "SLESCHADENORT", "Keller", 2, "MLENOTIZEN", "Gutachter bestellt",
                        nullptr},
        ClaimClerksCase{2, "MLEHERGANG", "Wasser im Keller", 3, "SLEPZEILE1", "Polizei Nord",
                        nullptr},
        ClaimClerksCase{3, "SLESTEL1", "0221 555", 1, "SLESCHADENTAG", "01.02.2025", nullptr},
        ClaimClerksCase{1, "SLESCHADENORT", "Keller", 1, "SLESCHADENORT", "Garage",
                        "Schadenort: \"Garage\""},
        ClaimClerksCase{2, "MLENOTIZEN", "eins", 2, "MLENOTIZEN", "zwei", "Notizen: \"zwei\""}));

// The second clerk settles the claim while another workstation stores the first report: both
// amounts stay, and the totals follow the amounts as stored.
TEST_F(ClaimsTest, ASettlementKeepsTheAmountsAnotherWorkstationSavedAndTotalsThemAll) {
    openWindow();
    const testdata::Contract c = contractWith(1);
    changeFirstClaim(c.number, {{"SCHADENNR", rt::Value("S-1")}});
    OtherClerk other;
    openOtherClerk(other, c);
    if (HasFatalFailure()) return;
    gui::test::ModalScript script;
    script.expectDialog("DLGSCHADENREGU", [&](gui::DialogWindow& r) {
        changeFirstClaim(c.number, {{"SCHADEN", rt::Value(1000.0)},
                                    {"GESSCHADEN", rt::Value(1000.0)},
                                    {"DIFFERENZ", rt::Value(1000.0)}});
        r.control("SLEREGUBETRAG")->setText("300.00");
        r.control<gui::PushButton>("PSHOK")->click();
    });
    other.dialog->claimPage().control<gui::PushButton>("PSHSCHADENREGU")->click();
    ASSERT_EQ(script.pending(), 0u);
    EXPECT_EQ(shown(other.dialog->claimPage(), "SLEGESSCHADEN"), "1.000,00");
    EXPECT_EQ(firstClaim(c.number, "SCHADEN").asNumber(), 1000);
    EXPECT_EQ(firstClaim(c.number, "REGUBETRAG").asNumber(), 300);
    EXPECT_EQ(firstClaim(c.number, "GESSCHADEN").asNumber(), 1000);
    EXPECT_EQ(firstClaim(c.number, "GESREGUBET").asNumber(), 300);
    EXPECT_EQ(firstClaim(c.number, "DIFFERENZ").asNumber(), 700);
}

// A reported amount another program left as no number (1.Nachmeldung "***********"): the claim's
// total over it is no sum anyone knows. Page 1 and the settlement show it as "########", the
// settlement refuses to store another amount beside the old total, and the row keeps its old
// amounts and total together; typed anew, the amount is summed and the total stored with it.
TEST_F(ClaimsTest, AClaimTotalOverAnUnreadableAmountShowsSoAndIsNeverStoredStale) {
    openWindow();
    const testdata::Contract c = contractWith(1);
    changeFirstClaim(c.number, {{"SCHADENNR", rt::Value("S-1")},
                                {"SCHADEN", rt::Value(2500.0)},
                                {"SCHADEN1", rt::Value(1000.0)},
                                {"SCHADEN2", rt::Value(250.75)},
                                {"GESSCHADEN", rt::Value(3750.75)},
                                {"REGUBETRAG", rt::Value(500.0)},
                                {"GESREGUBET", rt::Value(500.0)},
                                {"DIFFERENZ", rt::Value(3250.75)}});
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "Schaden.dbf"));
        for (t.goTop(); !t.eof(); t.skip())
            if (int(t.fieldGet("V_NR").asNumber()) == c.number) break;
        ASSERT_FALSE(t.eof());
        const std::size_t width = std::size_t(t.fieldInfo(t.fieldPos("SCHADEN1"))->length);
        ASSERT_TRUE(t.fieldPutRaw("SCHADEN1", std::string(width, '*')));
        ASSERT_TRUE(t.commit());
    }
    const std::string notice = "Feld „1.Nachmeldung“ keinen lesbaren Wert";
    const std::string refusal =
        "Der Schaden gesamt kann nicht berechnet werden, solange „1.Nachmeldung“ keinen "
        "lesbaren Wert enthält";
    openClaims(
        c.number,
        [&](DLGTABSCHADEN& d) {
            EXPECT_EQ(shown(d.claimPage(), "SLEGESSCHADEN"), "########");
            // The payments' total sums no unreadable amount.
            EXPECT_EQ(shown(d.claimPage(), "SLEGESREGUBET"), "500,00");
            d.claimPage().control<gui::PushButton>("PSHSCHADENREGU")->click();
            EXPECT_EQ(shown(d.claimPage(), "SLEGESSCHADEN"), "########");
            d.claimPage().control<gui::PushButton>("PSHSCHADENREGU")->click();
            EXPECT_EQ(shown(d.claimPage(), "SLEGESSCHADEN"), "4.000,75");
            close(d);
        },
        [&](gui::test::ModalScript& m) {
            m.expectDialog("DLGSCHADENREGU", [&](gui::DialogWindow& r) {
                QApplication::processEvents();
                EXPECT_EQ(r.control("SLEGESSCHADEN")->text(), "########");
                EXPECT_EQ(r.control("SLEDIFFERENZ")->text(), "########");
                testsupport::typeInto(r, "SLESCHADEN2", "^A500,75");
                // A payment alone changes no claim total, but the difference over it.
                testsupport::typeInto(r, "SLEREGUBETR2", "^A100,00");
                EXPECT_EQ(r.control("SLEGESREGUBET")->text(), "600,00");
                r.control<gui::PushButton>("PSHOK")->click();
                EXPECT_FALSE(r.isEnded());
                EXPECT_TRUE(r.control("SLESCHADEN1")->hasFocus());
                r.close();
            });
            m.expectBox(gui::BoxAnswer::Ok, notice);
            m.expectBox(gui::BoxAnswer::Ok, refusal);
            m.expectDialog("DLGSCHADENREGU", [&](gui::DialogWindow& r) {
                QApplication::processEvents();
                testsupport::typeInto(r, "SLESCHADEN1", "^A1250,00");
                testsupport::typeInto(r, "SLESCHADEN2", "^A250,75");
                EXPECT_EQ(r.control("SLEGESSCHADEN")->text(), "4.000,75");
                r.control<gui::PushButton>("PSHOK")->click();
                EXPECT_TRUE(r.isEnded());
            });
            m.expectBox(gui::BoxAnswer::Ok, notice);
        });
    // The refused settlement left the row whole; the second stored amounts and totals together.
    EXPECT_EQ(firstClaim(c.number, "SCHADEN1").asNumber(), 1250);
    EXPECT_EQ(firstClaim(c.number, "SCHADEN2").asNumber(), 250.75);
    EXPECT_EQ(firstClaim(c.number, "GESSCHADEN").asNumber(), 4000.75);
    EXPECT_EQ(firstClaim(c.number, "GESREGUBET").asNumber(), 500);
    EXPECT_EQ(firstClaim(c.number, "DIFFERENZ").asNumber(), 3500.75);
}

// --- loss adjuster and police -------------------------------------------------------------------

TEST_F(ClaimsTest, NumberPicturesFollowTheTypingAndTheStoredNumberIsDialled) {
    openWindow();
    const testdata::Contract c = contractWith(0);
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    const auto clickOn = [](gui::Window& page, const char* icon) {
        const gui::Rect r = page.control(icon)->geometry();
        gui::MouseEvent move;
        move.position = {r.x + r.width / 2, r.y + r.height / 2};
        page.MOUSEMOVE(move);
        gui::MouseEvent down = move;
        down.button = gui::MouseButton::Left;
        page.MOUSEBUTTONDOWN(down);
    };
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        contracts::DLGSCHADEN3& p = d.expertPage();
        for (const char* grey : {"STEL1A", "STEL2A", "SFAX1A", "PTEL1A", "PTEL2A", "PFAX1A"})
            EXPECT_TRUE(p.control(grey)->isVisible()) << grey;
        type(p, "SLESTEL1", "0221 555");
        EXPECT_FALSE(p.control("STEL1A")->isVisible());
        EXPECT_TRUE(p.control("STEL1B")->isVisible());
        type(p, "SLEPTEL2", "   ");
        EXPECT_TRUE(p.control("PTEL2A")->isVisible());
        clickOn(p, "STEL1A");  // typed, not yet stored: nothing to dial
        EXPECT_TRUE(desktop.calls().empty());
        type(d.claimPage(), "SLESCHADENNR", "T-1");
        close(d);
    });
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        contracts::DLGSCHADEN3& p = d.expertPage();
        EXPECT_EQ(shown(p, "SLESTEL1"), "0221 555");
        EXPECT_TRUE(p.control("STEL1B")->isVisible());
        type(p, "SLESTEL1", "0999 1");  // the stored number is dialled, not the typed one
        clickOn(p, "STEL1B");
        clickOn(p, "SFAX1A");  // the fax picture dials nothing
        d.close();
    });
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].target, "tel:0221555");
}

TEST_F(ClaimsTest, DateButtonPutsTheStampBeforeTheNotes) {
    openWindow();
    const testdata::Contract c = contractWith(0);
    openClaims(c.number, [&](DLGTABSCHADEN& d) {
        type(d.notesPage(), "MLENOTIZEN", "abc");
        d.notesPage().PSHDATUM();
        const std::string notes = d.notesPage().control("MLENOTIZEN")->text();
        EXPECT_EQ(notes.rfind(rt::dtoc(rt::today()) + " um ", 0), 0u) << notes;
        EXPECT_NE(notes.find(" -> "), std::string::npos);
        EXPECT_EQ(notes.substr(notes.size() - 3), "abc");
        d.close();
    });
}

}  // namespace
