// Filling a data folder with realistic customers and prospects of any number, via the builders.
#include "tests/support/customerdata.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/date.h"

namespace testdata {

namespace {

// Derives customers from their row number and writes them into freshly built tables. customerAt
// takes every property from remainders and quotients of the row number, so a row has the same
// content in each run. buildCustomerData lets the schema builders make the tables, walks the rows
// once, writing each customer with its links and contacts, and has the indexes built after the
// tables are closed. The optional selection comes last, because it is copied from the finished
// address table. A failed open, append or commit ends the build with an exception.
constexpr std::array kFirstMale{"Jürgen",  "Hans-Peter", "Özcan",    "Björn", "Klaus",
                                "Günther", "Stefan",     "Matthias", "Uwe",   "Andreas"};
constexpr std::array kFirstFemale{"Anna",   "Bärbel", "Jutta",  "Sören",    "Käthe",
                                  "Monika", "Ingrid", "Sabine", "Müzeyyen", "Dörte"};
constexpr std::array kLast{"Müller",  "Schäfer",    "Groß",     "Weiß",     "Köhler",
                           "Bäcker",  "Fuchs",      "Schröder", "Hoffmann", "Krüger",
                           "Neumann", "Zimmermann", "Öztürk",   "Lößner",   "Braun",
                           "Wagner",  "Jäger",      "Hartmann", "Schmitz",  "Böhm"};
constexpr std::array kFirm{"Bäckerei", "Sägewerk",     "Gärtnerei", "Autohaus",
                           "Elektro",  "Dachdeckerei", "Metzgerei", "Straßenbau"};
constexpr std::array kForm{"GmbH", "KG", "GmbH & Co. KG", "e.K.", "OHG"};
constexpr std::array kStreet{"Hauptstraße",  "Königsallee", "Am Mühlbach",  "Lindenweg",
                             "Schloßstraße", "Bahnhofstr.", "Gartenstraße", "Kirchplatz"};
constexpr std::array kTown{"München",  "Köln",      "Nürnberg",    "Düsseldorf", "Würzburg",
                           "Lüneburg", "Göttingen", "Saarbrücken", "Fürth",      "Bad Tölz"};
// Runs parallel to kTown: both lists have ten entries and are picked by the row number, so row 3
// gets 40213 and Düsseldorf. Change the two together.
constexpr std::array kPlz{"80331", "50667", "90402", "40213", "97070",
                          "21335", "37073", "66111", "90762", "83646"};
constexpr std::array kFunction{"Geschäftsführer", "Prokurist", "Buchhaltung", "Inhaber"};

// The position wraps round at the end of the list, so row numbers of any size work: position 23 in
// the twenty surnames gives entry 3, "Weiß". The position must not be negative.
template <class A>
const char* pick(const A& list, int i) {
    return list[static_cast<std::size_t>(i) % list.size()];
}

// Row 0 becomes "200001". The numbers keep six digits up to row 799998, so comparing them as
// strings gives their numeric order, which the link step in buildCustomerData relies on.
std::string numberOf(int index) {
    return std::to_string(200001 + index);
}

bool put(dbf::DbServer& table, const char* field, const rt::Value& value) {
    return table.fieldPut(field, value);
}

void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("customer data: " + what);
}

// The optional fields of a full row: communication, profession, family, bank, employer, tax.
void fillFull(dbf::DbServer& t, const Customer& c, int i) {
    put(t, "TelefonA", "089 " + std::to_string(1000000 + i * 37));
    put(t, "TelefonB", "0171 " + std::to_string(2000000 + i * 53));
    put(t, "Fax", "089 " + std::to_string(3000000 + i));
    put(t, "TelefonD", "kunde" + std::to_string(i) + "@beispiel.de");
    put(t, "Internet", "www.beispiel-" + std::to_string(i) + ".de");
    put(t, "Beruf", c.firm ? "Handwerk" : "Kaufmännischer Angestellter");
    put(t, "Ursprung", "Empfehlung");
    put(t, "Sonstiges", "Rückruf erwünscht");
    // Gives V100, V101 and V102 in turn, the broker numbers that the contract data lists in
    // Vermitt.dbf as well.
    put(t, "Vermittnr", "V" + std::to_string(100 + i % 3));
    // Month 1 to 12 and day 1 to 28 make a valid date for every row, February included. Row 27
    // gets 28 April.
    put(t, "Kontakt", rt::makeDate(2024, 1 + i % 12, 1 + i % 28));
    put(t, "Kontonr", std::to_string(10000000 + i));
    put(t, "Blz", "90010000");
    put(t, "Bank", "Musterbank München");
    put(t, "KInh", c.vname.substr(0, 20));
    if (!c.firm) {
        put(t, "GebDat", rt::makeDate(1940 + i % 60, 1 + i % 12, 1 + i % 28));
        put(t, "Fmst", i % 3 == 0 ? "verh" : "ledig");
        put(t, "Nation", "deutsch");
        put(t, "BStatus1", "Angestellter");
        put(t, "Betrieb", "Stadtwerke " + c.ort);
        put(t, "BetrOrt", c.ort);
        put(t, "BruttoEK", 3500.50 + i % 1000);
        // The same condition as for "verh" above, so only married persons have a family. Row 0
        // gets the spouse "Sören" and the children "Günther" and "Sabine", from positions 3, 5 and
        // 7.
        if (i % 3 == 0) {
            put(t, "Ehegatte", pick(kFirstFemale, i + 3));
            put(t, "EheNName", c.nname);
            put(t, "Kind1", pick(kFirstMale, i + 5));
            put(t, "Kind1gesch", "m");
            put(t, "Kind2", pick(kFirstFemale, i + 7));
            put(t, "Kind2gesch", "w");
        }
        put(t, "StNName", "Steuerbüro Kühn");
        put(t, "StOrt", c.ort);
    } else {
        put(t, "Rechtsform", pick(kForm, i));
        put(t, "GrJahr", 1950 + i % 70);
        put(t, "Mitarbzahl", 5 + i % 200);
    }
    // The two flags are independent: row 0 has both, row 1 neither, row 2 only the first and row 5
    // only the second.
    put(t, "Eigen", i % 2 == 0);
    put(t, "Fremd", i % 5 == 0);
}

}  // namespace

// The periods 3, 5 and 7 have no common factor, so the properties meet in every combination; row
// 34, for one, is a firm without optional fields. `customers` matters only for the link of the
// last row.
Customer customerAt(int index, int customers) {
    Customer c;
    c.number = numberOf(index);
    c.kennz = index % 3 == 2 ? "I" : "K";
    c.firm = index % 5 == 4;
    c.sparse = index % 7 == 6;
    if (c.firm) {
        c.anrede = index % 10 == 9 ? "An" : "Firma";
        // index / 5 counts the firms, so each firm moves on by one trade and one legal form. Row 4
        // becomes "Bäckerei Köhler" with "GmbH" as its nname.
        c.vname = std::string(pick(kFirm, index / 5)) + " " + pick(kLast, index);
        c.nname = pick(kForm, index / 5);
        c.contacts = c.sparse ? 0 : 1 + index % 3;
    } else {
        const int kind = index % 4;
        // Of every eight rows, remainders 1 and 5 are "Frau", 7 is "Eheleute" and the rest "Herr".
        // A couple takes its first name from the male list.
        c.anrede = kind == 1 ? "Frau" : kind == 3 && index % 8 == 7 ? "Eheleute" : "Herr";
        c.vname = c.anrede == "Frau" ? pick(kFirstFemale, index / 4) : pick(kFirstMale, index / 4);
        // First names and index / 2 both repeat after 40 rows; index / 40 shifts the surname by
        // one each time. Row 0 is "Jürgen Müller" and row 40 "Jürgen Schäfer" instead of a second
        // Müller.
        c.nname = pick(kLast, index / 2 + index / 40);
    }
    c.ort = pick(kTown, index);
    c.hasNote = !c.sparse && index % 4 == 0;
    // Links: row 3 of every ten with the row after it.
    if (index % 10 == 3 && index + 1 < customers) c.linkedTo = numberOf(index + 1);
    // Needs no check against `customers`, since the row before always exists. The check above
    // keeps a folder that ends with row 3 from linking to a customer it does not hold.
    if (index % 10 == 4) c.linkedTo = numberOf(index - 1);
    return c;
}

std::vector<Customer> buildCustomerData(const std::string& folder, const CustomerDataSpec& spec) {
    std::filesystem::create_directories(folder);
    std::string dir = folder;
    if (dir.back() != '/') dir += '/';
    // Removing AdrTemp.dbf here matters when no selection is asked for: the builders below do not
    // make it, and one from an earlier build would stay.
    for (const char* name : {"Adressen.dbf", "AdressV.dbf", "AdressG.dbf", "AdrTemp.dbf"}) {
        std::filesystem::remove(dir + name);
    }
    schema::BuildContext ctx;
    ctx.programFolder = dir;
    ctx.addressFolder = dir;
    for (auto builder :
         {schema::ADRESSENDBF, schema::ADRESSVDBF, schema::ADRESSGDBF, schema::FILTERDBF,
          schema::TABTITELDBF, schema::TABURSPDBF, schema::TABRFORMDBF, schema::TABFUNKDBF,
          schema::VERTRAGDBF, schema::PROTOADBF, schema::SPALTENADBF, schema::TEXTVORLAGENDBF}) {
        builder(ctx, "Voll");
    }

    std::vector<Customer> result;
    result.reserve(static_cast<std::size_t>(spec.customers));
    // A bulk load: no sync per record; the tables are closed (and complete) before use.
    struct BulkLoad {
        // Saved before the constructor body switches the setting off, and restored by the
        // destructor even when a failed step throws.
        bool durable = dbf::dbSettings().durable;
        BulkLoad() { dbf::dbSettings().durable = false; }
        ~BulkLoad() { dbf::dbSettings().durable = durable; }
    };
    {
        // Declared before the servers and therefore destroyed after them, so the tables are closed
        // while the setting is still off.
        const BulkLoad bulk;
        // Written without indexes, exclusively, then indexed once by the builder.
        dbf::DbServer addresses;
        require(addresses.open(dir + "Adressen.dbf", false), "Adressen.dbf");
        dbf::DbServer links;
        require(links.open(dir + "AdressV.dbf", false), "AdressV.dbf");
        dbf::DbServer contacts;
        require(contacts.open(dir + "AdressG.dbf", false), "AdressG.dbf");
        // The builder's seed row becomes the first customer.
        addresses.goTop();
        for (int i = 0; i < spec.customers; ++i) {
            const Customer c = customerAt(i, spec.customers);
            // The first customer overwrites the seed row; a row is appended for it only when the
            // table came without one.
            if (i > 0 || addresses.eof()) require(addresses.append(), "append");
            put(addresses, "Kennz", c.kennz);
            put(addresses, "Adressnr", c.number);
            put(addresses, "Anrede", c.anrede);
            put(addresses, "Vname", c.vname);
            put(addresses, "Nname", c.nname);
            put(addresses, "Strasse",
                std::string(pick(kStreet, i)) + " " + std::to_string(1 + i % 90));
            put(addresses, "Land", "D");
            put(addresses, "PLZ", pick(kPlz, i));
            put(addresses, "Ort", c.ort);
            put(addresses, "Datum1", rt::makeDate(2001 + i % 20, 1 + i % 12, 1 + i % 28));
            if (!c.sparse) {
                // Always later than Datum1, whose years end with 2020.
                put(addresses, "Datum2", rt::makeDate(2022, 1 + i % 12, 1 + i % 28));
                fillFull(addresses, c, i);
            }
            if (c.hasNote) {
                put(addresses, "Memo",
                    "12.03.2024 10:15 Beratungsgespräch zur Hausratversicherung geführt.\r\n"
                    "Kunde möchte Angebot für Wohngebäude; Rückruf nächste Woche.");
            }
            // Only the lower number of a linked pair writes, and it writes both directions. Row 3
            // (200004) adds the two rows for itself and 200005; row 4 then adds nothing. An upward
            // link always leads to the next row, hence customerAt(i + 1).
            if (!c.linkedTo.empty() && c.linkedTo > c.number) {
                const Customer other = customerAt(i + 1, spec.customers);
                auto row = [&](const Customer& a, const Customer& b) {
                    require(links.append(), "link");
                    put(links, "Adressnr1", a.number);
                    put(links, "Name1", a.vname + " " + a.nname);
                    put(links, "Adressnr2", b.number);
                    put(links, "Name2", b.vname + " " + b.nname);
                };
                row(c, other);
                row(other, c);
            }
            // Row 4 has two contacts: "Klaus Schröder", with the title and the mark, and "Monika
            // Hoffmann". With at most three contacts, no function occurs twice in a firm.
            for (int k = 0; k < c.contacts; ++k) {
                require(contacts.append(), "contact");
                put(contacts, "Anrede", k % 2 == 0 ? "Herr" : "Frau");
                put(contacts, "Titel", k == 0 ? "Dr." : "");
                put(contacts, "Vname",
                    k % 2 == 0 ? pick(kFirstMale, i + k) : pick(kFirstFemale, i + k));
                put(contacts, "Nname", pick(kLast, i + k + 3));
                put(contacts, "Funktion", pick(kFunction, k));
                put(contacts, "Adressnr", c.number);
                put(contacts, "Wahl", k == 0);
            }
            result.push_back(c);
        }
        require(addresses.commit() && links.commit() && contacts.commit(), "commit");
    }
    if (spec.contractsEach > 0) {
        const BulkLoad bulk;
        dbf::DbServer contracts;
        require(contracts.open(dir + "Vertrag.dbf", false), "Vertrag.dbf");
        constexpr const char* kStates[] = {"Eigen", "Fremd", "Antrag"};
        constexpr const char* kPeriods[] = {"1/12", "1/1 ", "1/4"};
        for (const Customer& c : result) {
            for (int k = 0; k < spec.contractsEach; ++k) {
                require(contracts.append(), "contract");
                put(contracts, "Adressnr", c.number);
                put(contracts, "Nname", c.nname);
                // State and period repeat after three contracts, the currency after two, so all
                // six pairings occur once contractsEach reaches 6. The fourth contract is "Eigen"
                // again, but in DEM with a premium of 50.
                put(contracts, "Vertrag", kStates[k % 3]);
                put(contracts, "Zahlweise", kPeriods[k % 3]);
                put(contracts, "Waehrung", k % 2 == 0 ? "EUR" : "DEM");
                put(contracts, "Beitrag", 12.5 * (k + 1));
                put(contracts, "JahrNetto", 120.0 * (k + 1));
            }
        }
        require(contracts.commit(), "commit");
    }
    // The indexes of the filled tables, as a reorganisation builds them.
    for (auto builder :
         {schema::ADRESSENDBF, schema::ADRESSVDBF, schema::ADRESSGDBF, schema::VERTRAGDBF})
        builder(ctx, "Index");

    if (spec.selection) {
        schema::ADRTEMPDBF(ctx);
        dbf::DbServer all;
        require(all.open(dir + "Adressen.dbf", false), "Adressen.dbf");
        // The filter sees only the record, so it turns the number back into the row: 200001,
        // 200004 and 200007 pass. The constant has to match numberOf. std::stoi throws on a number
        // field without digits, so every address row needs its number by now.
        all.setFilter([](dbf::DbServer& t) {
            const int number = std::stoi(t.fieldGet("Adressnr").asString());
            return (number - 200001) % 3 == 0;
        });
        dbf::DbServer selection;
        require(selection.open(dir + "AdrTemp.dbf", false), "AdrTemp.dbf");
        // The builder's seed row is no customer of the selection.
        require(selection.zap(), "AdrTemp.dbf zap");
        require(selection.appendFrom(all), "AdrTemp.dbf rows");
    }
    return result;
}

}  // namespace testdata
