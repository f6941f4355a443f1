// The search tests' support: rows appended with indexes kept, and people who show the search rules.
#include "tests/main/search/seektest.h"

#include <filesystem>

#include "main/schema/tabledecl.h"
#include "main/search/seekregistration.h"
#include "platform/dbf/dbserver.h"

namespace seektest {

// Puts known rows into a table of the test folder and prepares the customer window's fixture for
// the search dialogs. Each append opens the table, writes one row and closes it again, so a test
// can open the same table afterwards with the rows already in it. The record numbers handed back
// let tests name the row they expect without counting the generated customers before it.
std::uint32_t appendRow(const std::string& folder, const std::string& table, const Fields& fields) {
    dbf::DbServer t;
    EXPECT_TRUE(t.open(folder + table)) << table;
    // Indexes are attached before the append so that the new row's keys reach them; an index file
    // absent from the folder is skipped, and a table without a declaration gets none.
    if (const schema::TableDecl* decl = schema::findTable(table))
        for (const schema::IndexDecl& index : decl->indexes)
            if (std::filesystem::exists(folder + std::string(index.fileName)))
                t.setIndex(folder + std::string(index.fileName));
    EXPECT_TRUE(t.append());
    for (const auto& [name, value] : fields) EXPECT_TRUE(t.fieldPut(name, value)) << name;
    EXPECT_TRUE(t.commit());
    // The number has to be read while the table is still open on the new record.
    const std::uint32_t record = t.recNo();
    t.close();
    return record;
}

SearchPeople addSearchPeople(const std::string& folder, const std::string& table) {
    SearchPeople people;
    // No EHENNAME is given, so the partner counts under the customer's surname: a search for
    // "quappendorf" lists both Annegret and Peterus from this one record.
    people.annegret = appendRow(folder, table,
                                {{"KENNZ", rt::Value("K")},
                                 {"ADRESSNR", rt::Value("300001")},
                                 {"ANREDE", rt::Value("Frau")},
                                 {"VNAME", rt::Value("Annegret")},
                                 {"NNAME", rt::Value("Quappendorf")},
                                 {"EHEGATTE", rt::Value("Peterus")},
                                 {"STRASSE", rt::Value("am Ringwall 3")},
                                 {"PLZ", rt::Value("10115")},
                                 {"ORT", rt::Value("Zwergental")},
                                 {"TELEFOND", rt::Value("annegret@quapp.de")}});
    // With an EHENNAME of his own, Carl is found by "Meyerhaus" but not by "quappendorf". The
    // postcode shares its first four digits with Annegret's, so "1011" finds both women.
    people.berit = appendRow(folder, table,
                             {{"KENNZ", rt::Value("I")},
                              {"ADRESSNR", rt::Value("300002")},
                              {"ANREDE", rt::Value("Frau")},
                              {"VNAME", rt::Value("Berit")},
                              {"NNAME", rt::Value("Quappendorf")},
                              {"EHEGATTE", rt::Value("Carl")},
                              {"EHENNAME", rt::Value("Meyerhaus")},
                              {"STRASSE", rt::Value("Am Ringwall 5")},
                              {"PLZ", rt::Value("10117")},
                              {"ORT", rt::Value("zwergental")},
                              {"TELEFOND", rt::Value("Berit@Quapp.de")}});
    // VNAME holds the firm's first name line and NNAME the second; a name search for "MÜLLERB"
    // shows them swapped, with "Müllerbau" as the surname.
    people.firm = appendRow(folder, table,
                            {{"KENNZ", rt::Value("K")},
                             {"ADRESSNR", rt::Value("300003")},
                             {"ANREDE", rt::Value("Firma")},
                             {"VNAME", rt::Value("Müllerbau")},
                             {"NNAME", rt::Value("Bau GmbH")},
                             {"STRASSE", rt::Value("Industriestraße 9")},
                             {"PLZ", rt::Value("20095")},
                             {"ORT", rt::Value("Hafenstadt")},
                             {"TELEFOND", rt::Value("info@muellerbau.de")}});
    return people;
}

// Building the data and opening the window are left to the derived fixture, which calls this
// first.
void SeekCustomerTest::SetUp() {
    custtest::CustomerTest::SetUp();
    search::registerSeekDialogs();
}

}  // namespace seektest
