// The rules of the customer search over a real address table: which criterion counts, which
// rows each criterion lists (customer, partner and firm rows), and that every criterion
// compares both sides upper-cased.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "main/search/seekaddresses.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/main/search/seektest.h"
#include "tests/support/customerdata.h"
#include "tests/support/scratchfolder.h"

namespace {

using search::AddressCriterion;

class SeekAddresses : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.withSlash();
        testdata::buildCustomerData(folder_, {.customers = 6});
        people_ = seektest::addSearchPeople(folder_, "Adressen.dbf");
        ASSERT_TRUE(table_.open(folder_ + "Adressen.dbf"));
        for (const char* index : {"Adressnr.ntx", "Adrename.ntx"})
            ASSERT_TRUE(table_.setIndex(folder_ + index));
        table_.setOrder(2);
    }
    void TearDown() override { table_.close(); }

    // Each row as "Funktion:NName/VName@record".
    std::vector<std::string> rows(AddressCriterion criterion, const std::string& text) {
        std::vector<std::string> out;
        for (const search::AddressHit& h : search::findAddresses(table_, criterion, text))
            out.push_back(h.funktion + ":" + rt::trim(h.nname) + "/" + rt::trim(h.vname) + "@" +
                          std::to_string(h.record));
        return out;
    }
    std::string row(const char* funktion, const char* nname, const char* vname,
                    std::uint32_t record) const {
        return std::string(funktion) + ":" + nname + "/" + vname + "@" + std::to_string(record);
    }

    testsupport::ScratchFolder scratch_{"seekaddresses"};
    std::string folder_;
    seektest::SearchPeople people_;
    dbf::DbServer table_;
};

TEST_F(SeekAddresses, EachCriterionListsItsRows) {
    const auto a = people_.annegret;
    const auto b = people_.berit;
    const auto f = people_.firm;
    struct Case {
        AddressCriterion criterion;
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // A partner with the customer's surname gets a row of his own; a partner with a
        // surname of her own is found only by that name.
        {AddressCriterion::Name,
         "quappendorf",
         {row("VN", "Quappendorf", "Annegret", a),
          row("Ehe-/Lebenspartner", "Quappendorf", "Peterus", a),
          row("VN", "Quappendorf", "Berit", b)}},
        {AddressCriterion::Name, "Meyerhaus", {row("Ehe-/Lebenspartner", "Meyerhaus", "Carl", b)}},
        {AddressCriterion::Name,
         "anneg",
         {row("VN", "Quappendorf", "Annegret", a),
          row("Ehe-/Lebenspartner", "Quappendorf", "Peterus", a)}},
        // A firm found by name shows its first line as the surname, umlauts upper-cased too.
        {AddressCriterion::Name, "MÜLLERB", {row("VN", "Müllerbau", "Bau GmbH", f)}},
        {AddressCriterion::Strasse, "industrie", {row("VN", "Bau GmbH", "Müllerbau", f)}},
        // A street stored with a small first letter is found, whatever case is typed.
        {AddressCriterion::Strasse,
         "am ringwall",
         {row("VN", "Quappendorf", "Annegret", a), row("VN", "Quappendorf", "Berit", b)}},
        {AddressCriterion::Strasse, "AM RINGWALL 3", {row("VN", "Quappendorf", "Annegret", a)}},
        {AddressCriterion::Ort,
         "ZWERGENTAL",
         {row("VN", "Quappendorf", "Annegret", a), row("VN", "Quappendorf", "Berit", b)}},
        {AddressCriterion::Plz,
         "1011",
         {row("VN", "Quappendorf", "Annegret", a), row("VN", "Quappendorf", "Berit", b)}},
        {AddressCriterion::EMail, "ANNEGRET@", {row("VN", "Quappendorf", "Annegret", a)}},
        {AddressCriterion::EMail, "berit@quapp", {row("VN", "Quappendorf", "Berit", b)}},
        {AddressCriterion::Ort, "Nirgendwo", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(rows(c.criterion, c.text), c.expected) << c.text;
    EXPECT_TRUE(table_.eof());
}

TEST_F(SeekAddresses, RowsCarryTheAddressFields) {
    const auto hits = search::findAddresses(table_, AddressCriterion::EMail, "berit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].adressnr, "300002");
    EXPECT_EQ(rt::trim(hits[0].anrede), "Frau");
    EXPECT_EQ(rt::trim(hits[0].strasse), "Am Ringwall 5");
    EXPECT_EQ(hits[0].plz, "10117");
    EXPECT_EQ(rt::trim(hits[0].ort), "zwergental");
    EXPECT_EQ(rt::trim(hits[0].email), "Berit@Quapp.de");
    // Field values keep their full width in the list, whatever the declared lengths.
    EXPECT_EQ(hits[0].nname.size(), 35u);
}

TEST_F(SeekAddresses, CustomerNumberSeeksTheFirstKeyBeginningWithIt) {
    EXPECT_EQ(search::seekCustomerNumber(table_, "2000"), 1u);
    EXPECT_EQ(table_.order(), 1);
    EXPECT_EQ(search::seekCustomerNumber(table_, " 300002 "), people_.berit);
    EXPECT_EQ(search::seekCustomerNumber(table_, "9999"), 0u);
}

TEST(SeekCriteria, FirstGivenCriterionDecides) {
    using search::AddressCriteria;
    EXPECT_FALSE(search::firstCriterion(AddressCriteria{.name = "   "}));
    const auto number = search::firstCriterion({.kundennummer = "2001", .name = "Meier"});
    ASSERT_TRUE(number);
    EXPECT_EQ(number->first, AddressCriterion::Kundennummer);
    // With postcode and place both given, only the place counts.
    const auto place = search::firstCriterion({.plz = "10115", .ort = " Berlin ", .email = "x"});
    ASSERT_TRUE(place);
    EXPECT_EQ(place->first, AddressCriterion::Ort);
    EXPECT_EQ(place->second, "Berlin");
    EXPECT_EQ(search::firstCriterion({.email = "a@b"})->first, AddressCriterion::EMail);
}

TEST(SeekCriteria, CodesAndMessages) {
    EXPECT_EQ(search::CONVSEARCH("AB"), "6566");
    EXPECT_EQ(search::CONVSEARCH(""), "");
    // Only as many characters as the text has without the blanks around it.
    EXPECT_EQ(search::CONVSEARCH(" AB "), "3265");
    EXPECT_EQ(search::CONVSEARCH("Ä"), "142");
    EXPECT_EQ(search::notFoundText(AddressCriterion::Kundennummer, " 9999 "),
              "Die von Ihnen gesuchte Kundennummer «9999» wurde nicht gefunden!");
    EXPECT_EQ(search::notFoundText(AddressCriterion::EMail, "x@y"),
              "Die von Ihnen gesuchte EMailadresse «x@y» wurde nicht gefunden!");
}

}  // namespace
