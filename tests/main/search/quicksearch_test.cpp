// The quick search's criteria over the shared test data with a few rows added where a case
// needs them: what each criterion finds, in which order, case-blind on both sides (umlauts
// included), and that contracts, claims and contacts of a customer who is gone are left out.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "main/search/quicksearch.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

using search::QuickCriterion;
using Fields = std::vector<std::pair<std::string, rt::Value>>;

constexpr int kQuicksearchCustomers = 40;

class QuickSearchRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<testsupport::ScratchFolder>("quicksearch");
        folder_ = scratch_->withSlash();
        customers_ = testdata::buildCustomerData(folder_, {.customers = kQuicksearchCustomers});
        testdata::ContractDataSpec spec;
        spec.customers = kQuicksearchCustomers;
        spec.contracts = 80;
        testdata::buildContractData(folder_, spec);
        // A surname in capitals: its index key holds the capital umlaut.
        add("Adressen.dbf", {"Adressnr", "Adrename", "Adresplz", "Adresstr", "Adresort"},
            {{"ADRESSNR", "200900"},
             {"ANREDE", "Herr"},
             {"NNAME", "MÜLLER"},
             {"VNAME", "Ede"},
             {"ORT", "KÖLN"},
             {"PLZ", "50667"}});
        // A name in capitals with an umlaut right after the names beginning with "B".
        add("Adressen.dbf", {"Adressnr", "Adrename", "Adresplz", "Adresstr", "Adresort"},
            {{"ADRESSNR", "200901"}, {"ANREDE", "Frau"}, {"NNAME", "CÄSAR"}, {"VNAME", "Ida"}});
        // Policy number and plate stored in lower case, and a contract whose customer is gone.
        add("Vertrag.dbf", kContractIndexes,
            {{"ADRESSNR", "200002"},
             {"V_NR", 901},
             {"VERSNR", "hv-abc-1"},
             {"ORT_S_FZKZ", "b-qs 77"},
             {"VERSSPARTE", "Kraftfahrt"}});
        add("Vertrag.dbf", kContractIndexes,
            {{"ADRESSNR", "299999"},
             {"V_NR", 902},
             {"VERSNR", "HV-ABC-2"},
             {"ORT_S_FZKZ", "B-QS 79"}});
        add("Vertrago.dbf", {"Vertrago"},
            {{"ADRESSNR", "200002"}, {"V_NR", 901}, {"ORT_S_FZKZ", "Garage B-QS 78"}});
        add("Vertrago.dbf", {"Vertrago"},
            {{"ADRESSNR", "299999"}, {"V_NR", 902}, {"ORT_S_FZKZ", "B-QS 80"}});
        add("Schaden.dbf", {},
            {{"ADRESSNR", "200004"},
             {"SCHADENNR", "s-2024-0815"},
             {"INTERNENR", "Int-7"},
             {"SCHADENART", "Sturm"}});
        add("Schaden.dbf", {},
            {{"ADRESSNR", "299999"}, {"SCHADENNR", "S-2024-0816"}, {"INTERNENR", "INT-8"}});
        add("AdressG.dbf", {"AdressG"},
            {{"ADRESSNR", "200005"},
             {"NNAME", "Kühnemann"},
             {"VNAME", "Ute"},
             {"FUNKTION", "Prokuristin"}});
        add("AdressG.dbf", {"AdressG"}, {{"ADRESSNR", "299999"}, {"NNAME", "KÜHNEMANN"}});
        add("GesellA.dbf", {"GesellA"},
            {{"GESELL", "Elbtal"},
             {"SPARTE", "Sach"},
             {"ANNAME1", "Sänger, Hans"},
             {"VERTRIEB", "Frau SÄNGER"},
             {"ANRVER", "Frau"},
             {"VERTEL", "040 1"},
             {"BNAME1", "Maklerbetreuung"},
             {"BNAME2", "Jörg Ährens"}});
        add("GesellA.dbf", {"GesellA"}, {{"GESELL", "Nordsee"}, {"SPARTE", "LV"}});
    }
    static void TearDownTestSuite() { scratch_.reset(); }

    static void add(const char* table, const std::vector<const char*>& indexes,
                    const Fields& fields) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + table, false));
        for (const char* index : indexes) ASSERT_TRUE(t.setIndex(folder_ + index + ".ntx"));
        ASSERT_TRUE(t.append());
        for (const auto& [name, value] : fields) ASSERT_TRUE(t.fieldPut(name, value)) << name;
        ASSERT_TRUE(t.commit());
    }

    static search::QuickHits run(QuickCriterion criterion, const std::string& text) {
        return search::quickSearch(criterion, text, {folder_, folder_});
    }
    // A column of the hits, trailing blanks removed.
    static std::vector<std::string> column(const search::QuickHits& hits, const char* name) {
        const auto& columns = search::quickColumns(hits.criterion);
        std::size_t pos = 0;
        while (pos < columns.size() && rt::upper(columns[pos].name) != rt::upper(name)) ++pos;
        std::vector<std::string> values;
        for (const rt::Array& row : hits.rows) {
            EXPECT_EQ(row.size(), columns.size());
            const rt::Value& v = row.at(pos);
            values.push_back(v.isNumber() ? rt::ntrim(v.asNumber(), 0) : rt::trim(v.asString()));
        }
        return values;
    }
    // The customers whose field begins with the text, case-blind, by number.
    static std::vector<std::string> customersWhere(std::string (*field)(const testdata::Customer&),
                                                   const std::string& text) {
        std::vector<std::string> numbers;
        for (const testdata::Customer& c : customers_)
            if (rt::upperLatin1(field(c)).rfind(rt::upperLatin1(text), 0) == 0)
                numbers.push_back(c.number);
        return numbers;
    }
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    static inline const std::vector<const char*> kContractIndexes{
        "Vertrag",  "Vertrag2", "Vertrag3", "Vertrag4", "Vertrag5",
        "Vertrag6", "Vertrag7", "Vertrag8", "Vertrag9"};
    static inline std::unique_ptr<testsupport::ScratchFolder> scratch_;
    static inline std::string folder_;
    static inline std::vector<testdata::Customer> customers_;
};

// Surname, place and postcode walk their index from the typed text: every spelling of the
// text finds the same customers, the capitals-only "MÜLLER" included, and nobody else.
TEST_F(QuickSearchRules, CustomerWalksFindEverySpellingAndOnlyMatches) {
    const auto surname = [](const testdata::Customer& c) { return c.nname; };
    const auto town = [](const testdata::Customer& c) { return c.ort; };
    std::vector<std::string> muellers = customersWhere(surname, "Müller");
    muellers.push_back("200900");
    std::vector<std::string> koeln = customersWhere(town, "Köln");
    koeln.push_back("200900");
    ASSERT_GT(muellers.size(), 2u);
    struct Case {
        QuickCriterion criterion;
        const char* typed;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {QuickCriterion::PKNACHNAME, "müller", muellers},
        {QuickCriterion::PKNACHNAME, "MÜLLER", muellers},
        {QuickCriterion::PKNACHNAME, "  Mül ", muellers},
        {QuickCriterion::PKNACHNAME, "Mx", {}},
        {QuickCriterion::PKORT, "köln", koeln},
        {QuickCriterion::PKORT, "KÖLN", koeln},
        {QuickCriterion::PKPLZ, "5066", koeln},
    };
    for (const Case& c : cases) {
        const search::QuickHits hits = run(c.criterion, c.typed);
        EXPECT_EQ(sorted(column(hits, "AdressNr")), sorted(c.numbers)) << c.typed;
    }
}

// A surname search lists in index order (surname, then first name) and stops at the first
// name that does not begin with the text, whatever umlauts the following names hold ("CÄSAR"
// follows the names beginning with "B").
TEST_F(QuickSearchRules, SurnameHitsComeInNameOrderWithoutStrayNames) {
    const search::QuickHits hits = run(QuickCriterion::PKNACHNAME, "b");
    const std::vector<std::string> names = column(hits, "NName");
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) EXPECT_EQ(rt::upperLatin1(n).substr(0, 1), "B") << n;
    std::vector<std::string> keys;
    for (const rt::Array& row : hits.rows)
        keys.push_back(rt::upper(row[3].asString()) + rt::upper(row[4].asString()));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    const auto all = customersWhere([](const testdata::Customer& c) { return c.nname; }, "b");
    EXPECT_EQ(hits.count(), all.size());
}

TEST_F(QuickSearchRules, CustomerNumberFindsByBeginning) {
    EXPECT_EQ(column(run(QuickCriterion::PKKDNR, "200003"), "AdressNr"),
              std::vector<std::string>{"200003"});
    EXPECT_EQ(column(run(QuickCriterion::PKKDNR, "2000"), "AdressNr"),
              std::vector<std::string>{"200001"});
    EXPECT_EQ(run(QuickCriterion::PKKDNR, "3").count(), 0u);
}

// Firm names are sought only among firms, anywhere in either name line; the firm's first line
// stands in the surname column.
TEST_F(QuickSearchRules, FirmNameSearchesFirmsOnly) {
    const search::QuickHits hits = run(QuickCriterion::FKNAME12, "BÄCKER");
    std::vector<std::string> expected;
    for (const testdata::Customer& c : customers_)
        if (c.firm && rt::upperLatin1(c.vname + c.nname).find("BÄCKER") != std::string::npos)
            expected.push_back(c.number);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(sorted(column(hits, "AdressNr")), sorted(expected));
    for (const std::string& name : column(hits, "NName"))
        EXPECT_NE(rt::upperLatin1(name).find("BÄCKER"), std::string::npos);
}

// Each criterion over a table related to the customers: the hit with its own columns, and the
// row whose customer number is in no address left out.
TEST_F(QuickSearchRules, RelatedRecordsNeedTheirCustomer) {
    struct Case {
        QuickCriterion criterion;
        const char* typed;
        const char* column;
        std::vector<std::string> values;
        std::vector<std::string> customers;
    };
    const Case cases[] = {
        {QuickCriterion::FKANSP, "kühnem", "ANName", {"Kühnemann"}, {"200005"}},
        {QuickCriterion::VTGVNR, "HV-ABC", "Versnr", {"hv-abc-1"}, {"200002"}},
        {QuickCriterion::VTGVNR, "hv-abc-1", "Versnr", {"hv-abc-1"}, {"200002"}},
        {QuickCriterion::VTGORT,
         "B-qs",
         "Ort_S_FSKZ",
         {"b-qs 77", "Garage B-QS 78"},
         {"200002", "200002"}},
        {QuickCriterion::SCHADENNR, "S-2024", "SchadenNr", {"s-2024-0815"}, {"200004"}},
        {QuickCriterion::INTSCHADENNR, "int-", "InterneNr", {"Int-7"}, {"200004"}},
    };
    for (const Case& c : cases) {
        const search::QuickHits hits = run(c.criterion, c.typed);
        EXPECT_EQ(column(hits, c.column), c.values) << c.typed;
        EXPECT_EQ(column(hits, "AdressNr"), c.customers) << c.typed;
    }
    EXPECT_EQ(column(run(QuickCriterion::VTGORT, "b-qs"), "V_NR"),
              (std::vector<std::string>{"901", "901"}));
}

// The policy number of every contract of the builder is found by its own text, with the
// contract's customer.
TEST_F(QuickSearchRules, EveryPolicyNumberLeadsToItsCustomer) {
    testdata::ContractDataSpec spec;
    spec.customers = kQuicksearchCustomers;
    spec.contracts = 80;
    for (int i = 0; i < spec.contracts; i += 7) {
        const testdata::Contract c = testdata::contractAt(i, spec);
        if (c.policy.empty()) continue;
        const search::QuickHits hits = run(QuickCriterion::VTGVNR, c.policy);
        ASSERT_EQ(hits.count(), 1u) << c.policy;
        EXPECT_EQ(column(hits, "AdressNr")[0], c.adressnr);
        const search::QuickHandOver to = search::handOverOf(hits.criterion, hits.rows[0]);
        EXPECT_EQ(to.key, c.adressnr);
        EXPECT_EQ(to.page, 8);
        EXPECT_FALSE(to.nameOrder);
    }
}

// The insurer criteria read every working-data row: a contact search lists one row per
// matching slot with its department, the account-manager search looks at both name lines.
TEST_F(QuickSearchRules, InsurerCriteriaListEachMatchingSlot) {
    const search::QuickHits contacts = run(QuickCriterion::GESELLANSP, "sänger");
    EXPECT_EQ(column(contacts, "Abteilung"), (std::vector<std::string>{"HV", "Vertrieb"}));
    EXPECT_EQ(column(contacts, "Anrede"), (std::vector<std::string>{"", "Frau"}));
    EXPECT_EQ(column(contacts, "Ansp"), (std::vector<std::string>{"Sänger, Hans", "Frau SÄNGER"}));
    EXPECT_EQ(column(contacts, "Telefon"), (std::vector<std::string>{"", "040 1"}));
    EXPECT_EQ(column(run(QuickCriterion::GESELLBETREUER, "ähr"), "BName2"),
              std::vector<std::string>{"Jörg Ährens"});
    EXPECT_EQ(column(run(QuickCriterion::GESELLNAME, "SEE"), "Gesell"),
              std::vector<std::string>{"Nordsee"});
    const search::QuickHandOver to =
        search::handOverOf(QuickCriterion::GESELLANSP, contacts.rows[0]);
    EXPECT_EQ(to.target, search::QuickTarget::Insurer);
    EXPECT_EQ(rt::trim(to.key), "Elbtal");
}

TEST_F(QuickSearchRules, AccountManagersBySurname) {
    for (const char* typed : {"häberle", "HÄB", "Häberle"}) {
        const search::QuickHits hits = run(QuickCriterion::BETRNACHNAME, typed);
        ASSERT_EQ(column(hits, "NName"), std::vector<std::string>{"Häberle"}) << typed;
        const search::QuickHandOver to = search::handOverOf(hits.criterion, hits.rows[0]);
        EXPECT_EQ(to.target, search::QuickTarget::Broker);
        EXPECT_EQ(rt::trim(to.key), "V100");
    }
    EXPECT_EQ(run(QuickCriterion::BETRNACHNAME, "Ohr").count(), 0u);
}

// Hand-over and messages per criterion: the place search hands on the contract number, the
// person and firm criteria ask for name order, the texts name what was sought.
TEST_F(QuickSearchRules, HandOverAndNotFoundTexts) {
    const search::QuickHits places = run(QuickCriterion::VTGORT, "b-qs 77");
    ASSERT_EQ(places.count(), 1u);
    EXPECT_TRUE(search::listsSingleHit(QuickCriterion::VTGORT));
    const search::QuickHandOver plate = search::handOverOf(QuickCriterion::VTGORT, places.rows[0]);
    EXPECT_EQ(plate.contract, 901);
    EXPECT_EQ(plate.page, 8);
    const search::QuickHandOver person =
        search::handOverOf(QuickCriterion::PKORT, run(QuickCriterion::PKORT, "KÖLN").rows[0]);
    EXPECT_TRUE(person.nameOrder);
    EXPECT_EQ(person.page, 1);

    EXPECT_EQ(search::notFoundText(QuickCriterion::PKNACHNAME, " mei "),
              "Der von Ihnen gesuchte Nachname «mei» wurde nicht gefunden!");
    EXPECT_EQ(search::notFoundText(QuickCriterion::VTGORT, "X"),
              "Das von Ihnen gesuchte Kennzeichen «X» wurde nicht gefunden!");
    EXPECT_EQ(search::notFoundText(QuickCriterion::GESELLANSP, "X"),
              "Der von Ihnen gesuchte Ansprechpartner «X» wurde nicht gefunden!");

    // Seven columns shown, then the claim's contract and number for the hand-over.
    const rt::Value columns = search::columnArray(QuickCriterion::INTSCHADENNR);
    ASSERT_EQ(columns.asArray()->size(), 9u);
    const rt::Array& fourth = *columns.asArray()->at(3).asArray();
    EXPECT_EQ(fourth[0].asString(), "InterneNr");
    EXPECT_EQ(fourth[1].asString(), "C");
    EXPECT_EQ(fourth[2].asNumber(), 20);
    EXPECT_EQ(search::criterionNamed("vtgort"), QuickCriterion::VTGORT);
    EXPECT_STREQ(search::topicName(QuickCriterion::INTSCHADENNR), "SCHAD");
}

}  // namespace
