// Kinds 5, 10 and 11: birthdays, missing broker mandates and protocols not returned.

#include "tests/main/memo/memotest.h"

#include "platform/dbf/dbserver.h"
#include "tests/support/customerdata.h"

namespace {

using memotest::Row;

// Each test writes source rows into the scratch folder, switches on a single kind and lets run()
// rebuild Memo.dbf. It then compares the generated rows in record order, and the counts in
// Memo.ini, with hand-worked results. Source rows, switches and horizon must be in place before
// run(), since the checks read only what that run left behind. The inputs mix rows that must be
// listed with near misses that must not, so an exact list proves both.
class PeopleReminders : public memotest::MemoTest {};

// Today 20.12.2026, horizon 10.01.2027: the window runs over the year end.
TEST_F(PeopleReminders, BirthdaysOfEveryoneInPassOrder) {
    // Emptied because the expected list and counts are exact: a birthday from the shared test data
    // that fell into the window would add a row.
    empty("Adressen.dbf");
    empty("AdressG.dbf");
    empty("Vermitt.dbf");
    setToday(2026, 12, 20);
    switchOn({5});
    // A fixed end date instead of a number of days, which puts both edges on known days: 20.12. to
    // 10.01. is 22 days with both ends counted.
    writeIni("Memo.ini", "Kalender", "Datum", "Ja");
    writeIni("Memo.ini", "Kalender", "Datumbis", "10.01.2027");
    // One address gives three rows: Hans on the first day (20.12.), Erna on the last (10.01.),
    // Lisa tomorrow (21.12.). Max, on 11.01., is one day past the horizon and must be missing.
    add("Adressen.dbf", {{"ADRESSNR", "300001"},
                         {"ANREDE", "Herr"},
                         {"TITEL", "Dr."},
                         {"VNAME", "Hans"},
                         {"NNAME", "Jäger"},
                         {"ORT", "Fürth"},
                         {"TELEFONA", "0911 1"},
                         {"BETREUNR", "B7"},
                         {"GEBDAT", "19701220"},
                         {"EHEGATTE", "Erna"},
                         {"EHETITEL", "Prof."},
                         {"EHEGEBDAT", "19720110"},
                         {"KIND1", "Max"},
                         {"KIND1GEB", "20000111"},
                         {"KIND2", "Lisa"},
                         {"KIND2GEB", "20051221"}});
    // No GEBDAT, so there is no VN row, but the spouse's date of 31.12. still counts. That row has
    // an empty name and keeps the salutation "Firma", where Erna's "Herr" address gave "Frau".
    add("Adressen.dbf", {{"ADRESSNR", "300002"},
                         {"ANREDE", "Firma"},
                         {"VNAME", "Sägewerk Böhm"},
                         {"NNAME", "GmbH"},
                         {"TELEFONA", "089 2"},
                         {"BETREUNR", "B8"},
                         {"EHEGEBDAT", "19801231"}});
    // Born on 1 January, so the birthday falls in the new year. Phone, firm name and BETREUNR are
    // not set here and have to come from address 300002.
    add("AdressG.dbf", {{"ADRESSNR", "300002"},
                        {"ANREDE", "Frau"},
                        {"VNAME", "Ute"},
                        {"NNAME", "Kern"},
                        {"FUNKTION", "Prokuristin"},
                        {"GEBDAT", "19600101"}});
    add("AdressG.dbf", {{"ADRESSNR", "300002"},
                        {"VNAME", "Tim"},
                        {"NNAME", "Roth"},
                        {"FUNKTION", "Kindergarten"},
                        {"GEBDAT", "19701222"}});
    // A broker row has no ADRESSNR; VERMITTNR identifies it instead.
    add("Vermitt.dbf", {{"VERMITTNR", "V200"},
                        {"BETREUNR", "B9"},
                        {"ANREDE", "Herr"},
                        {"VNAME", "Jörg"},
                        {"NNAME", "Häberle"},
                        {"GEBDAT", "19650105"},
                        {"TELEFONA", "089 3"}});
    // Asserted, not just expected: if Memo.dbf was not replaced, every check below would read
    // something other than this run's result.
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    const std::vector<Row> expected{
        {{"FUNKTION", "VN"},
         {"VNAME", "Hans"},
         {"ANREDE", "Herr"},
         {"TITEL", "Dr."},
         {"ADRESSNR", "300001"},
         {"TELEFON", "0911 1"},
         {"FIRMA1", ""},
         {"VERMITTNR", ""}},
        {{"FUNKTION", "Ehepartner"},
         {"VNAME", "Erna"},
         {"ANREDE", "Frau"},
         {"TITEL", "Prof."},
         {"ADRESSNR", "300001"},
         {"TELEFON", "0911 1"},
         {"FIRMA1", ""},
         {"VERMITTNR", ""}},
        {{"FUNKTION", "Ehepartner"},
         {"VNAME", ""},
         {"ANREDE", "Firma"},
         {"TITEL", ""},
         {"ADRESSNR", "300002"},
         {"TELEFON", "089 2"},
         {"FIRMA1", ""},
         {"VERMITTNR", ""}},
        {{"FUNKTION", "Kind"},
         {"VNAME", "Lisa"},
         {"ANREDE", ""},
         {"TITEL", ""},
         {"ADRESSNR", "300001"},
         {"TELEFON", "0911 1"},
         {"FIRMA1", ""},
         {"VERMITTNR", ""}},
        {{"FUNKTION", "Prokuristin"},
         {"VNAME", "Ute"},
         {"ANREDE", "Frau"},
         {"TITEL", ""},
         {"ADRESSNR", "300002"},
         {"TELEFON", "089 2"},
         {"FIRMA1", "Sägewerk Böhm"},
         {"VERMITTNR", ""}},
        // A contact whose role begins like one of the engine's own gets no firm data.
        {{"FUNKTION", "Kindergarten"},
         {"VNAME", "Tim"},
         {"ANREDE", ""},
         {"TITEL", ""},
         {"ADRESSNR", "300002"},
         {"TELEFON", ""},
         {"FIRMA1", ""},
         {"VERMITTNR", ""}},
        {{"FUNKTION", "Betreuer"},
         {"VNAME", "Jörg"},
         {"ANREDE", "Herr"},
         {"TITEL", ""},
         {"ADRESSNR", ""},
         {"TELEFON", "089 3"},
         {"FIRMA1", ""},
         {"VERMITTNR", "V200"}},
    };
    // The order is by pass, not by date: customers, spouses, children, contacts, brokers. Hence
    // Erna (10.01.) stands before Lisa (21.12.).
    EXPECT_EQ(rows(5, {"FUNKTION", "VNAME", "ANREDE", "TITEL", "ADRESSNR", "TELEFON", "FIRMA1",
                       "VERMITTNR"}),
              expected);
    // Index 4 is the fifth row, Ute: the firm's NNAME arrives as FIRMA2 and its BETREUNR is taken
    // over.
    EXPECT_EQ(rows(5, {"FIRMA2", "BETREUNR"})[4], (Row{{"FIRMA2", "GmbH"}, {"BETREUNR", "B8"}}));
    // One each for Hans (20.12.), Lisa (21.12.) and Tim (22.12.).
    EXPECT_EQ(key("GebHeute"), "1");
    EXPECT_EQ(key("GebMorgen"), "1");
    EXPECT_EQ(key("GebUeberMorgen"), "1");
    // Counts the whole window including the three days above: 3 plus Erna, the nameless spouse,
    // Ute and Jörg makes 7.
    EXPECT_EQ(key("GebBis"), "7");
    // Memo3.ntx holds exactly the birthday rows.
    dbf::DbServer memoTable;
    ASSERT_TRUE(memoTable.open(file("Memo.dbf")));
    ASSERT_TRUE(memoTable.setIndex(file("Memo3.ntx")));
    // Must agree with GebBis and the seven expected rows; a stale index would show here even with
    // the rows themselves right.
    EXPECT_EQ(memoTable.orderKeyCount(), 7u);
}

// The shared customers stay in Adressen.dbf here, so the exact list also requires that none of
// them is reported.
TEST_F(PeopleReminders, MissingMandatesInNameOrder) {
    switchOn({10});
    // Only "fehlt" counts, with trailing blanks ignored (adam). "Fehlt" with a capital, another
    // text and an empty field are all left out, which removes Bauer, Anders and Cäsar.
    const char* const people[][3] = {
        {"400001", "Zeller", "fehlt"}, {"400002", "adam", "fehlt   "},
        {"400003", "Bauer", "Fehlt"},  {"400004", "Anders", "privat nat."},
        {"400005", "bäcker", "fehlt"}, {"400006", "Cäsar", ""},
    };
    for (const auto& p : people)
        add("Adressen.dbf", {{"ADRESSNR", p[0]},
                             {"NNAME", p[1]},
                             {"VNAME", "Eva"},
                             {"MAKLERAUF", p[2]},
                             {"STRASSE", "Lindenweg 3"},
                             {"PLZ", "80331"},
                             {"ORT", "München"},
                             {"VERMITTNR", "V101"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    std::vector<std::string> names;
    for (const Row& r : rows(10, {"NNAME"})) names.push_back(r.at("NNAME"));
    // Zeller was added first, so this is not the order of entry. Case is ignored too: by plain
    // character codes "Zeller" would come before "adam".
    EXPECT_EQ(names, (std::vector<std::string>{"adam", "bäcker", "Zeller"}));
    // Any of the three rows would do, as all the people were given the same address.
    EXPECT_EQ(rows(10, {"STRASSE", "PLZ", "ORT", "VERMITTNR"}).front(),
              (Row{{"STRASSE", "Lindenweg 3"},
                   {"PLZ", "80331"},
                   {"ORT", "München"},
                   {"VERMITTNR", "V101"}}));
    EXPECT_EQ(key("FehlMakler"), "3");
}

// One row per customer and archive day, even where another customer's rows of the same day
// stand between.
TEST_F(PeopleReminders, ProtocolsNotReturnedPerCustomerAndDay) {
    switchOn({11});
    const testdata::Customer a = testdata::customerAt(0, 6);
    const testdata::Customer b = testdata::customerAt(1, 6);
    // Number, archive day, return day. A's second row of 1 March comes after B's and must still
    // merge with the first; C is returned and drops out. D has one returned and one open row, and
    // the open one is enough to be listed.
    const char* const archive[][3] = {
        {"A", "20260301", ""},         {"B", "20260301", ""},         {"A", "20260301", ""},
        {"C", "20260301", "20260310"}, {"D", "20260301", "20260310"}, {"D", "20260301", ""},
        {"A", "20260302", ""},
    };
    for (const auto& p : archive) {
        const std::string who = p[0];
        // A and B are customers of the shared data; C and D get numbers for which this test adds
        // no address.
        const std::string number = who == "A"   ? a.number
                                   : who == "B" ? b.number
                                   : who == "C" ? "500003"
                                                : "500004";
        // VNAME is left out on purpose of the check below: a first name in the result cannot have
        // come from the archive row.
        add("ProtoA.dbf", {{"ADRESSNR", number},
                           {"NNAME", "Name " + who},
                           {"DATUM", p[1]},
                           {"DATUMZ", p[2]},
                           {"VERMITTNR", "V10" + who}});
    }
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    const std::vector<Row> expected{
        {{"ADRESSNR", a.number}, {"DATUM", "20260301"}, {"VNAME", a.vname}, {"VERMITTNR", "V10A"}},
        {{"ADRESSNR", b.number}, {"DATUM", "20260301"}, {"VNAME", b.vname}, {"VERMITTNR", "V10B"}},
        {{"ADRESSNR", "500004"}, {"DATUM", "20260301"}, {"VNAME", ""}, {"VERMITTNR", "V10D"}},
        {{"ADRESSNR", a.number}, {"DATUM", "20260302"}, {"VNAME", a.vname}, {"VERMITTNR", "V10A"}},
    };
    // Seven archive rows become four: A, B and D on 1 March, then A again on 2 March, because a
    // new day is a new row. D's VNAME stays empty, yet the row is kept.
    EXPECT_EQ(rows(11, {"ADRESSNR", "DATUM", "VNAME", "VERMITTNR"}), expected);
    // Counts the merged rows, not the five open archive entries.
    EXPECT_EQ(key("FehlProt"), "4");
}

}  // namespace
