// Filling a customer folder with contracts over every line and state, and what hangs on them.
#include "tests/support/contractdata.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/support/customerdata.h"

namespace testdata {

namespace {

// Picked by contract index modulo 5, both for a contract's own place and for its rows in
// Vertrago.dbf. The moduli are written out as numbers, so a list that changes length needs them
// changed as well.
const char* const kPlaces[] = {"München, Leopoldstr. 12", "M-AB 1234", "Lager Nord",
                               "Ferienhaus Ammersee", "N-XY 77"};
// Three entries to match the three special equipment rows contractAt gives a motor contract, so
// that each piece appears once per contract.
const char* const kEquipment[] = {"Navigationssystem", "Anhängerkupplung", "Alufelgen"};
// Seven kinds, as many as the most claims one contract can have, so the claims of one contract
// differ in kind.
const char* const kClaimKinds[] = {"Leitungswasser",    "Glasbruch",     "Sturm",
                                   "Diebstahl",         "Auffahrunfall", "Einbruch",
                                   "Haftpflichtschaden"};

// Goes round the list for indexes past its end: entry 1 of a list of 5 answers for i = 6. The list
// must not be empty, since its size is the divisor, and i must not be negative.
template <class T>
const T& pick(const std::vector<T>& list, int i) {
    return list[static_cast<std::size_t>(i) % list.size()];
}

// Turns a refused table operation into an exception, so that a test stops at the table named in
// what instead of going on with half-filled data.
void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("contract data: " + what);
}

// Taking an rt::Value lets the callers below pass numbers, texts, flags and dates directly and
// have them converted on the way.
bool put(dbf::DbServer& table, const char* field, const rt::Value& value) {
    return table.fieldPut(field, value);
}

// The first n characters of a UTF-8 text, as a field of n characters stores it.
std::string firstChars(const std::string& text, std::size_t n) {
    std::size_t pos = 0;
    std::size_t count = 0;
    while (pos < text.size() && count < n) {
        const auto c = static_cast<unsigned char>(text[pos]);
        // The lead byte tells how many bytes the character takes. For "Häberle" and n = 2, H moves
        // pos to 1 and ä, with lead byte 0xC3, to 3, so three bytes are kept and the umlaut is not
        // cut in half.
        pos += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    // A text shorter than n characters comes back whole, because the loop ends at its last byte.
    return text.substr(0, pos);
}

// Searching backwards from position 0 can match at the very start and nowhere else, so the rest of
// the text is not scanned.
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Removes a table with its memo and index files, so that its builder creates it afresh.
void removeTable(const std::string& dir, std::string_view fileName) {
    const schema::TableDecl& decl = schema::declaredTable(fileName);
    // Removing a file that does not exist is no error, so this also works on a fresh folder.
    std::filesystem::remove(dir + std::string(fileName));
    // Cuts the last four characters, the ".dbf", so the name must carry an extension of that
    // length.
    std::string base(fileName.substr(0, fileName.size() - 4));
    std::filesystem::remove(dir + base + ".dbt");
    for (const schema::IndexDecl& index : decl.indexes)
        std::filesystem::remove(dir + std::string(index.fileName));
}

// The first focusContracts contracts belong to the focus customer and the rest go round all
// customers. With 40 focus contracts and 10 customers, index 43 belongs to customer 3. The focus
// customer can get further contracts from that round. The max keeps the divisor from being zero.
int customerOf(int index, const ContractDataSpec& spec) {
    if (index < spec.focusContracts) return spec.focusCustomer;
    return (index - spec.focusContracts) % std::max(1, spec.customers);
}

// A pick list of the program without its first entry "alle".
std::vector<std::string> withoutAll(const rt::Value& list) {
    // The order of the remaining entries is kept, and contractAt relies on it because it picks by
    // position.
    std::vector<std::string> result;
    for (const rt::Value& v : *list.asArray())
        if (v.asString() != "alle") result.push_back(v.asString());
    return result;
}

// Switches the global durable setting off for as long as the object lives. The member initialiser
// saves the old value before the constructor body overwrites it, and the destructor puts it back
// even when a require throws during the load.
struct BulkLoad {
    bool durable = dbf::dbSettings().durable;
    BulkLoad() { dbf::dbSettings().durable = false; }
    ~BulkLoad() { dbf::dbSettings().durable = durable; }
};

}  // namespace

// Built from the program's own list on the first call and kept from then on, so the returned
// reference stays valid and the positions do not shift between calls.
const std::vector<std::string>& contractLines() {
    static const std::vector<std::string> lines = withoutAll(shell::versSparteList());
    return lines;
}

const std::vector<std::string>& contractStates() {
    static const std::vector<std::string> states = withoutAll(shell::vertragList());
    return states;
}

const std::vector<std::string>& contractInsurers() {
    static const std::vector<std::string> insurers{
        "Allbruck",    "Nordstern",  "Hanseatica", "Südwind Vers.", "Rheinlöwe", "Alpenland",
        "Bavaria Mut", "Kölner Eck", "Elbtal",     "Weserhort",     "Tannenberg"};
    return insurers;
}

// Past the fixed names it makes numbered ones, so a spec may ask for any count: index 11 follows
// the eleven names and gives "Versicherer 12". The index must not be negative.
std::string insurerName(int index) {
    const std::vector<std::string>& named = contractInsurers();
    if (index < static_cast<int>(named.size())) return named[static_cast<std::size_t>(index)];
    return "Versicherer " + std::to_string(index + 1);
}

// Works the contract out from its index and the spec, with nothing random. buildContractData
// writes its rows from this result and contractsOf returns the same values, so a test can compare
// tables with expectations without reading them back. A change to a rule here changes both sides.
Contract contractAt(int index, const ContractDataSpec& spec) {
    Contract c;
    // Numbers start at 1, so the highest one equals spec.contracts, the value buildContractData
    // stores in SteuerB.dbf.
    c.number = index + 1;
    c.customer = customerOf(index, spec);
    const Customer owner = customerAt(c.customer, spec.customers);
    c.adressnr = owner.number;
    c.nname = firstChars(owner.nname, 15);
    // Lines and states rotate with different periods, so every pair meets.
    c.line = pick(contractLines(), index);
    // Both divisions drop the remainder: indexes 0 and 1 share position 0, index 23 gives 11 + 0 =
    // 11, and index 24 gives 12 + 1 = 13. The second term shifts the states by one after each 24
    // contracts.
    c.state = pick(contractStates(), index / 2 + index / 24);
    // Indexes 12, 25, 38 and so on have no insurer. For the others the step is uneven: indexes 3,
    // 4 and 5 give positions 4, 5 and 7 before the modulo.
    c.insurer = index % 13 == 12 ? std::string()
                                 : insurerName((index * 7 / 5) % std::max(1, spec.insurerNames));
    // Without an insurer there is no policy number. Index 3 gives "4000291-3".
    c.policy = c.insurer.empty()
                   ? std::string()
                   : std::to_string(4000000 + index * 97) + "-" + std::to_string(index % 100);
    // Indexes 6, 13, 20 and so on have no broker; the others get V100, V101 or V102, the three
    // numbers buildContractData writes into Vermitt.dbf.
    c.broker = index % 7 == 6 ? std::string() : "V" + std::to_string(100 + index % 3);
    // Without dependents the counts and flags below keep the defaults of Contract, and the load
    // writes no rows for them.
    if (spec.dependents) {
        if (index % 9 == 4) {
            // Runs from 1 to 7: index 4 has one claim, index 13 two, index 58 seven.
            c.claims = 1 + (index / 9) % 7;
            // Half of the claims, rounded up, so a contract with claims has at least one open:
            // three claims give two open ones.
            c.openClaims = (c.claims + 1) / 2;
        }
        // One to three places: index 2 has three, index 6 one, index 10 two.
        if (index % 4 == 2) c.places = 1 + index % 3;
        c.protocol = index % 5 == 0;
        // These two lines have a detail table of their own, VHausr.dbf and VKFZ.dbf. Matching by
        // prefix takes in the longer names of the list that begin the same way.
        c.detail = startsWith(c.line, "Hausrat") || startsWith(c.line, "Kraftfahrt");
        if (startsWith(c.line, "Kraftfahrt")) c.specialEquipment = 3;
        // Glass lines have glass rows throughout, household lines just in one block of 24 out of
        // three: indexes 0 to 23, then 72 to 95. Tests thus find household contracts with and
        // without them.
        c.glass =
            startsWith(c.line, "Glas") || (startsWith(c.line, "Hausrat") && (index / 24) % 3 == 0);
        if (startsWith(c.line, "technische Vers.")) c.machinery = 2;
    }
    return c;
}

std::vector<Contract> contractsOf(int customer, const ContractDataSpec& spec) {
    std::vector<Contract> result;
    // Walks the contracts by index, so the result is in ascending contract number. The owner is
    // checked first, and a full Contract is worked out just for the matches.
    for (int i = 0; i < spec.contracts; ++i) {
        if (customerOf(i, spec) == customer) result.push_back(contractAt(i, spec));
    }
    return result;
}

std::vector<Contract> buildContractData(const std::string& folder, const ContractDataSpec& spec) {
    std::string dir = folder;
    // The names below are appended to dir directly, so it has to end in a slash. The folder must
    // not be an empty string, since its last character is read.
    if (dir.back() != '/') dir += '/';
    schema::BuildContext ctx;
    ctx.programFolder = dir;
    ctx.addressFolder = dir;

    // Tables filled here are created afresh; the others as the builders make them.
    for (std::string_view name :
         {"Vertrag.dbf", "SteuerB.dbf", "Vermitt.dbf", "Schaden.dbf", "Vertrago.dbf", "VHausr.dbf",
          "VKFZ.dbf", "VKFZSZB.dbf", "VGlas.dbf", "VGlasP.dbf", "VTMV.dbf", "Protokol.dbf",
          "Gesell.dbf"})
        removeTable(dir, name);
    using Builder = void (*)(const schema::BuildContext&, std::string_view);
    // These builders run twice: with "Voll" now, to create the tables, and with "Index" at the
    // end, once the rows are in. A table filled below belongs in this list, in the removal list
    // above and among the opened tables.
    const Builder filled[] = {schema::VERTRAGDBF, schema::STEUERBDBF,  schema::VERMITTDBF,
                              schema::SCHADENDBF, schema::VERTRAGODBF, schema::VHAUSRDBF,
                              schema::VKFZDBF,    schema::VKFZSZB,     schema::VGLASDBF,
                              schema::VGLASPDBF,  schema::VTMVDBF,     schema::PROTOKOLDBF};
    for (Builder builder : filled) builder(ctx, "Voll");
    // Nothing is written into these tables here, so they need no second run for their indexes.
    for (Builder builder :
         {schema::VLVDBF, schema::VPHVDBF, schema::VBUSELBSTDBF, schema::VBAUSPDBF,
          schema::VFONDSDBF, schema::VKRANKENDBF, schema::VRENTEGDBF, schema::VRSDBF,
          schema::VUNFALLDBF, schema::VWOHNDBF, schema::RISIKODBF, schema::RISIKO2DBF,
          schema::VERTRAGBDBF, schema::PDECKADBF, schema::GESELLADBF, schema::SPALTENDBF,
          schema::SPALTENSDBF})
        builder(ctx, "Voll");
    // The insurer list comes with the program; the schema only indexes it.
    {
        // The columns are copied from the declaration, so the hand-made table follows the schema
        // when a field changes.
        std::vector<dbf::FieldSpec> fields;
        for (const schema::FieldDecl& f : schema::declaredTable("Gesell.dbf").fields)
            fields.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                              static_cast<std::uint8_t>(f.dec)});
        require(dbf::DbServer::create(dir + "Gesell.dbf", fields), "Gesell.dbf");
    }

    std::vector<Contract> result;
    result.reserve(static_cast<std::size_t>(spec.contracts));
    {
        // Declared before the table objects, so it is destroyed after them: the old setting
        // returns when the tables are gone, and before the indexes are built.
        const BulkLoad bulk;
        auto openTable = [&](dbf::DbServer& t, const char* name) {
            require(t.open(dir + name, false), name);
            // The rows go in without index upkeep. The indexes are out of step from here until the
            // "Index" run at the end, which must therefore not be left out.
            require(t.clearIndexes(), name);
        };
        dbf::DbServer contracts, counter, brokers, insurers, claims, places, household, motor,
            equipment, glass, panes, machinery, protocols;
        openTable(contracts, "Vertrag.dbf");
        openTable(claims, "Schaden.dbf");
        openTable(places, "Vertrago.dbf");
        openTable(household, "VHausr.dbf");
        openTable(motor, "VKFZ.dbf");
        openTable(equipment, "VKFZSZB.dbf");
        openTable(glass, "VGlas.dbf");
        openTable(panes, "VGlasP.dbf");
        openTable(machinery, "VTMV.dbf");
        openTable(protocols, "Protokol.dbf");

        for (int i = 0; i < spec.contracts; ++i) {
            const Contract c = contractAt(i, spec);
            const Customer owner = customerAt(c.customer, spec.customers);
            // Years run from 1995 to 2024, and the begin falls on the first of a month.
            const int year = 1995 + i % 30;
            const rt::Date begin = rt::makeDate(year, 1 + i % 12, 1);
            require(contracts.append(), "contract");
            put(contracts, "Adressnr", c.adressnr);
            put(contracts, "Nname", c.nname);
            // Firms have no date of birth. The day stays within 1 to 28, which exists in all
            // months.
            if (!owner.firm)
                put(contracts, "GebDat",
                    rt::makeDate(1940 + c.customer % 60, 1 + c.customer % 12, 1 + c.customer % 28));
            put(contracts, "V_Nr", c.number);
            put(contracts, "Verssparte", c.line);
            put(contracts, "Gesell", c.insurer);
            put(contracts, "VersNr", c.policy);
            // In this table Schaden and GesSchaden hold counts, the open claims and all claims. In
            // Schaden.dbf the same field names take amounts.
            put(contracts, "Schaden", c.openClaims);
            put(contracts, "GesSchaden", c.claims);
            put(contracts, "Beginn", begin);
            put(contracts, "Laufzeit", i % 4 == 0 ? "10 Jahre" : "1 Jahr");
            // Indexes 3, 11, 19 and so on keep a blank end date, so that case occurs in the data
            // too.
            if (i % 8 != 3) put(contracts, "Ende", rt::addMonths(begin, 12 * (1 + i % 4 * 3)));
            // Motor contracts get a number plate, for index 27 "M-B 127". Others show their first
            // place, the same text as their first row in Vertrago.dbf, or nothing when they have
            // no places.
            put(contracts, "Ort_S_FZKz",
                startsWith(c.line, "Kraftfahrt") ? "M-" + std::string(1, char('A' + i % 26)) + " " +
                                                       std::to_string(100 + i % 900)
                                                 : std::string(c.places > 0 ? kPlaces[i % 5] : ""));
            put(contracts, "Person", firstChars(owner.vname, 16));
            put(contracts, "Vertrag", c.state);
            put(contracts, "Risikonr", std::to_string(100 + i % 50));
            put(contracts, "Risikobez", "Risiko " + c.line);
            put(contracts, "Vermittler", c.broker);
            // The net premium runs from 50.00 to 531.65 in forty steps and repeats after that.
            put(contracts, "Netto", 50.0 + (i % 40) * 12.35);
            put(contracts, "JahrNetto", 50.0 + (i % 40) * 12.35);
            put(contracts, "Zahlweise",
                i % 3 == 0   ? "jährlich"
                : i % 3 == 1 ? "monatlich"
                             : "vierteljährl.");
            put(contracts, "VSteuer", 19.0);
            // The factor 1.19 is the 19.0 of VSteuer applied to the net premium, so the two must
            // change together. Index 0 has 50.00 net and 59.50 here.
            put(contracts, "Beitrag", (50.0 + (i % 40) * 12.35) * 1.19);
            put(contracts, "Zahlart", i % 2 == 0 ? "Lastschrift" : "Überweisung");
            put(contracts, "Waehrung", i % 10 == 9 ? "DEM" : "EUR");
            put(contracts, "VtgVerl", i % 4 != 0);
            put(contracts, "angelegt", rt::makeDate(year, 1 + i % 12, 1));
            put(contracts, "geaendert", rt::makeDate(2024, 1 + i % 12, 1 + i % 28));
            if (i % 11 == 0) put(contracts, "Notizen", "Vertrag übernommen von Vorgänger.");

            for (int k = 0; k < c.claims; ++k) {
                require(claims.append(), "claim");
                put(claims, "Adressnr", c.adressnr);
                put(claims, "Nname", c.nname);
                put(claims, "V_Nr", c.number);
                put(claims, "Verssparte", c.line);
                put(claims, "Gesell", c.insurer);
                put(claims, "VersNr", c.policy);
                put(claims, "Vertrag", c.state);
                put(claims, "SchadZahl", k + 1);
                put(claims, "Schadenart", kClaimKinds[(i + k) % 7]);
                // The first openClaims rows are the open ones, so their number agrees with the
                // count in the contract's Schaden field. With three claims, the first two are open
                // and the third is settled.
                put(claims, "erledigt", k < c.openClaims ? "unerledigt" : "erledigt");
                // With at most seven claims the day stays between 1 and 7, so the date is valid in
                // any month.
                put(claims, "Schadentag", rt::makeDate(2020 + k % 5, 1 + (i + k) % 12, 1 + k));
                put(claims, "Schaden", 250.0 * (k + 1));
                put(claims, "GesSchaden", 250.0 * (k + 1));
                put(claims, "Waehrung", "EUR");
            }
            for (int k = 0; k < c.places; ++k) {
                require(places.append(), "place");
                put(places, "Adressnr", c.adressnr);
                put(places, "V_Nr", c.number);
                put(places, "Verssparte", c.line);
                put(places, "Ort_S_FZKz", kPlaces[(i + k) % 5]);
            }
            if (c.protocol) {
                require(protocols.append(), "protocol");
                put(protocols, "Adressnr", c.adressnr);
                put(protocols, "Nname", c.nname);
                put(protocols, "V_Nr", c.number);
                put(protocols, "Verssparte", c.line);
                put(protocols, "Gesell", c.insurer);
                put(protocols, "VersNr", c.policy);
                put(protocols, "Text1", "Beratung zum Vertrag " + std::to_string(c.number));
            }
            if (c.detail) {
                // One reference stands for either table, so the shared fields are written once;
                // the comparison of addresses below then tells which table it is.
                dbf::DbServer& detail = startsWith(c.line, "Hausrat") ? household : motor;
                require(detail.append(), "detail");
                put(detail, "Adressnr", c.adressnr);
                put(detail, "Nname", c.nname);
                put(detail, "V_Nr", c.number);
                put(detail, "Verssparte", c.line);
                put(detail, "Gesell", c.insurer);
                put(detail, "VersNr", c.policy);
                if (&detail == &household) {
                    put(detail, "QM", std::to_string(40 + i % 120));
                    // 650 for each square metre of QM, so both use the same 40 + i % 120. Index 0
                    // has 40 square metres and a sum of 26000.
                    put(detail, "HVersSumme", 650.0 * (40 + i % 120));
                    // Agrees with the glass rows written further down, since both follow c.glass.
                    put(detail, "GlasIndi", c.glass);
                } else {
                    put(detail, "Hersteller", "Wolfsberg");
                    put(detail, "KW", 55 + i % 100);
                }
            }
            for (int k = 0; k < c.specialEquipment; ++k) {
                require(equipment.append(), "special equipment");
                // These rows carry no customer number, so the contract number alone ties them to
                // their contract. The same holds for the glass, pane and machinery rows.
                put(equipment, "V_Nr", c.number);
                put(equipment, "SZBArt", kEquipment[k % 3]);
                put(equipment, "SZBWert", 400.0 * (k + 1));
            }
            if (c.glass) {
                require(glass.append(), "glass");
                put(glass, "V_Nr", c.number);
                put(glass, "Art", "Innen- und Außenverglasung");
                put(glass, "GPWert", 1800.0);
                // Two panes to one glass row, 1.5 and 2.5 wide, numbered from 1 within the
                // contract.
                for (int k = 0; k < 2; ++k) {
                    require(panes.append(), "glass position");
                    put(panes, "V_Nr", c.number);
                    put(panes, "GPosit", k + 1);
                    put(panes, "GArt", k == 0 ? "Schaufenster" : "Wintergarten");
                    put(panes, "Hoehe", 2.1);
                    put(panes, "Breite", 1.5 + k);
                }
            }
            for (int k = 0; k < c.machinery; ++k) {
                require(machinery.append(), "machinery");
                put(machinery, "V_Nr", c.number);
                // Unique over all contracts as long as one has at most ten machines: contract 12
                // gets 120 and 121.
                put(machinery, "MSatz", c.number * 10 + k);
                put(machinery, "MPosit", k + 1);
                put(machinery, "MArt", k == 0 ? "Drehmaschine" : "Kompressor");
            }
            // Added in index order, so the entry at position i is the contract with number i + 1.
            result.push_back(c);
        }
        for (dbf::DbServer* t : {&contracts, &claims, &places, &household, &motor, &equipment,
                                 &glass, &panes, &machinery, &protocols})
            require(t->commit(), t->path());

        // The builder has to have left a row in this table, as the counter is overwritten and not
        // appended. It gets the highest contract number in use.
        openTable(counter, "SteuerB.dbf");
        counter.goTop();
        require(!counter.eof(), "SteuerB.dbf row");
        put(counter, "V_Nr", spec.contracts);
        require(counter.commit(), "SteuerB.dbf");

        openTable(brokers, "Vermitt.dbf");
        // Must cover the broker numbers contractAt gives out, V100 to V102.
        for (int k = 0; k < 3; ++k) {
            require(brokers.append(), "broker");
            put(brokers, "VermittNr", "V" + std::to_string(100 + k));
            put(brokers, "Anrede", k == 1 ? "Frau" : "Herr");
            put(brokers, "Vname", k == 1 ? "Bärbel" : k == 0 ? "Jörg" : "Lukas");
            put(brokers, "Nname", k == 1 ? "Vogt" : k == 0 ? "Häberle" : "Öhring");
            put(brokers, "Ort", "München");
        }
        require(brokers.commit(), "Vermitt.dbf");

        // Opened without openTable, because this table was just created from its fields and has no
        // indexes to detach.
        require(insurers.open(dir + "Gesell.dbf", false), "Gesell.dbf");
        // The placeholder row the program expects first, then each insurer per category.
        require(insurers.append(), "insurer");
        const char* const categories[] = {"Sach", "LV", "KV"};
        // Counts on over all insurers and categories: the first insurer gets 1 to 3, the second 4
        // to 6.
        int number = 1;
        for (int n = 0; n < spec.insurerNames; ++n) {
            const std::string name = insurerName(n);
            for (const char* category : categories) {
                require(insurers.append(), "insurer");
                put(insurers, "GesNr", std::to_string(number++));
                put(insurers, "Gesell", name);
                put(insurers, "Sparte", category);
                put(insurers, "HVFirma1", name + " Versicherung AG");
                put(insurers, "HVStrasse", "Versicherungsplatz 1");
                put(insurers, "HVPLZ", "80331");
                put(insurers, "HVOrt", "München");
            }
        }
        require(insurers.commit(), "Gesell.dbf");
    }
    // The indexes of the filled tables, as a reorganisation builds them.
    for (Builder builder : filled) builder(ctx, "Index");
    // Gesell.dbf was made by hand and is not among the filled builders, so its indexes are built
    // by a call of their own.
    schema::GESELLORG(ctx, "Index");
    return result;
}

// Adds rows to a Vertrag.dbf that already exists. Fields a row does not name are not set here, and
// neither the counter in SteuerB.dbf nor any dependent table is touched.
void appendContracts(const std::string& folder, const std::vector<ContractFields>& rows) {
    std::string dir = folder;
    if (dir.back() != '/') dir += '/';
    dbf::DbServer contracts;
    require(contracts.open(dir + "Vertrag.dbf", false), "Vertrag.dbf");
    // The index files are named Vertrag.ntx, then Vertrag2.ntx to Vertrag9.ntx. Those present are
    // attached before the appends, so the new rows get into them; missing ones are passed over.
    for (int i = 1; i <= 9; ++i) {
        const std::string index = dir + "Vertrag" + (i == 1 ? "" : std::to_string(i)) + ".ntx";
        if (std::filesystem::exists(index)) contracts.setIndex(index);
    }
    for (const ContractFields& row : rows) {
        require(contracts.append(), "contract");
        for (const auto& [name, value] : row) contracts.fieldPut(name, value);
    }
    require(contracts.commit(), "Vertrag.dbf");
    contracts.close();
}

void renameCustomer(const std::string& folder, const std::string& number, const std::string& whole,
                    const std::vector<int>& others, const std::string& other) {
    std::string dir = folder;
    if (dir.back() != '/') dir += '/';
    // Sets NNAME in the records of one table that belong to the customer. nameOf is given the
    // position of the record among the matches, counted from 0, and returns the name to store.
    const auto rename = [&](const char* name, auto nameOf) {
        dbf::DbServer table;
        require(table.open(dir + name, false), name);
        // The existing indexes are attached so that those built on the name follow the change.
        for (const schema::IndexDecl& index : schema::declaredTable(name).indexes)
            if (const std::string path = dir + std::string(index.fileName);
                std::filesystem::exists(path))
                table.setIndex(path);
        // Walks in record order. Under an index on NNAME, storing a new name would move the record
        // within the order being walked, and records could be skipped or met twice. It also makes
        // the positions passed to nameOf follow record order.
        table.setOrder(0);
        int row = 0;
        for (table.goTop(); !table.eof(); table.skip()) {
            // The field is padded with blanks to its length, so it is trimmed before the
            // comparison. Records of other customers do not advance row.
            if (rt::rtrim(table.fieldGet("ADRESSNR").asString()) != number) continue;
            require(table.fieldPut("NNAME", rt::Value(nameOf(row++))), name);
        }
        require(table.commit(), name);
    };
    rename("Adressen.dbf", [&](int) { return whole; });
    // Contracts and claims hold the name cut to 15 characters, as contractAt does, while the
    // address keeps it whole.
    std::string cut = firstChars(whole, 15);
    // The positions in others pick the contracts that get the other name instead: with {0, 2}, the
    // customer's first and third contract in the table. That name is stored as passed, without
    // being cut here.
    rename("Vertrag.dbf", [&](int row) {
        return std::find(others.begin(), others.end(), row) != others.end() ? other : cut;
    });
    rename("Schaden.dbf", [&](int) { return cut; });
}

void buildProtocolTables(const std::string& folder) {
    std::string dir = folder;
    if (dir.back() != '/') dir += '/';
    schema::BuildContext ctx;
    ctx.programFolder = dir;
    ctx.addressFolder = dir;
    for (std::string_view name :
         {"Selekt.dbf", "ProtbezA.dbf", "Protbezi.dbf", "ProtoA.dbf", "DokVW.dbf"}) {
        // Deleted first, so what an earlier call or test left in these tables does not survive.
        removeTable(dir, name);
        require(schema::buildTable(ctx, schema::declaredTable(name), "Voll"), std::string(name));
    }
}

}  // namespace testdata
