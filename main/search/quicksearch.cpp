// The quick search's fourteen criteria: case-blind index walks and scans giving the hit lists.
#include "main/search/quicksearch.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

// --- names and columns ---------------------------------------------------------------------

struct CriterionInfo {
    // Must equal the entry's position in kCriteria, since infoOf goes by position while
    // criterionNamed returns this field.
    QuickCriterion criterion;
    // Written in capitals, because criterionNamed compares it with text it has already put in
    // capitals.
    const char* name;
    const char* topic;
    // Carries its own German article and participle ("Der ... gesuchte", "Die ... gesuchte"), so
    // that notFoundText can add the search text and one common ending.
    const char* notFoundLeadIn;
};

// The entries stand in the order of the enumeration, as infoOf needs. One entry too few would
// still compile and leave a null name at the end, on which the comparison in criterionNamed would
// fail.
constexpr std::array<CriterionInfo, 14> kCriteria{{
    {QuickCriterion::PKNACHNAME, "PKNACHNAME", "PK", "Der von Ihnen gesuchte Nachname"},
    {QuickCriterion::PKKDNR, "PKKDNR", "PK", "Die von Ihnen gesuchte Kundennummer"},
    {QuickCriterion::PKORT, "PKORT", "PK", "Der von Ihnen gesuchte Ort"},
    {QuickCriterion::PKPLZ, "PKPLZ", "PK", "Die von Ihnen gesuchte PLZ"},
    {QuickCriterion::FKNAME12, "FKNAME12", "FK", "Der von Ihnen gesuchte Firmenname"},
    {QuickCriterion::FKANSP, "FKANSP", "FK", "Der von Ihnen gesuchte Ansprechpartner"},
    {QuickCriterion::VTGVNR, "VTGVNR", "VTG", "Die von Ihnen gesuchte Versicherungsnummer"},
    {QuickCriterion::VTGORT, "VTGORT", "VTG", "Das von Ihnen gesuchte Kennzeichen"},
    {QuickCriterion::SCHADENNR, "SCHADENNR", "SCHAD", "Die von Ihnen gesuchte Schadennummer"},
    {QuickCriterion::INTSCHADENNR, "INTSCHADENNR", "SCHAD",
     "Die von Ihnen gesuchte interne Schadennummer"},
    {QuickCriterion::GESELLNAME, "GESELLNAME", "GESELL", "Die von Ihnen gesuchte Gesellschaft"},
    {QuickCriterion::GESELLANSP, "GESELLANSP", "GESELL", "Der von Ihnen gesuchte Ansprechpartner"},
    {QuickCriterion::GESELLBETREUER, "GESELLBETREUER", "GESELL", "Der von Ihnen gesuchte Betreuer"},
    {QuickCriterion::BETRNACHNAME, "BETRNACHNAME", "BETR", "Der von Ihnen gesuchte Betreuer"},
}};

// Looks up by the numeric value of the criterion without a range check, so the criterion has to be
// one of the fourteen in the table.
const CriterionInfo& infoOf(QuickCriterion criterion) {
    return kCriteria[static_cast<std::size_t>(criterion)];
}

// Names, in the same order, the eight values addressRow puts into a row. Rows carry no names of
// their own, so a change here needs the same change there.
const std::vector<QuickColumn>& addressColumns() {
    static const std::vector<QuickColumn> columns{
        {"Record", 'N', 7}, {"AdressNr", 'C', 6}, {"Anrede", 'C', 11}, {"NName", 'C', 15},
        {"VName", 'C', 30}, {"Strasse", 'C', 35}, {"PLZ", 'C', 5},     {"Ort", 'C', 30}};
    return columns;
}

// Works on a copy, so the shared base list stays as it is for the other criteria.
std::vector<QuickColumn> extended(const std::vector<QuickColumn>& base,
                                  std::initializer_list<QuickColumn> more) {
    std::vector<QuickColumn> columns = base;
    columns.insert(columns.end(), more);
    return columns;
}

// Matches the base row built in Search::insurers: the record number and then seven fields of the
// insurer.
const std::vector<QuickColumn>& insurerColumns() {
    static const std::vector<QuickColumn> columns{
        {"Record", 'N', 7}, {"Gesell", 'C', 15}, {"Sparte", 'C', 6},  {"VSStrasse", 'C', 40},
        {"VSPLZ", 'C', 5},  {"VSOrt", 'C', 30},  {"VSTel1", 'C', 20}, {"VSFax", 'C', 20}};
    return columns;
}

// The caller supplies the fourth column, the only one in which the two claim criteria differ.
// Search::claim fills the nine values in this order.
std::vector<QuickColumn> claimColumns(QuickColumn number) {
    // The claim's contract and number behind the columns shown: the hand-over marks them.
    return {
        {"Record", 'N', 7},      {"AdressNr", 'C', 6}, {"NName", 'C', 15},      number,
        {"Schadenart", 'C', 30}, {"Gesell", 'C', 15},  {"Verssparte", 'C', 21}, {"V_NR", 'N', 6},
        {"SchadZahl", 'N', 3}};
}

// --- text ----------------------------------------------------------------------------------

// Both sides of every comparison: upper case with the umlauts.
std::string caseBlind(std::string_view s) {
    return rt::upperLatin1(s);
}

// A value shorter than the key is simply unequal, as substr stops at its end. Both sides must
// already be in the same case, and an empty key matches everything.
bool beginsWith(std::string_view value, std::string_view key) {
    return value.substr(0, key.size()) == key;
}

// Puts only the value in capitals; the key must have been through caseBlind already, or a small
// letter in it would never be found.
bool contains(const std::string& value, const std::string& upperKey) {
    return caseBlind(value).find(upperKey) != std::string::npos;
}

// The other spelling of a letter as the code page of the tables holds it (0 for none): a-z and
// the umlauts, whose capitals an Upper(...) key keeps as stored.
unsigned char otherCase(unsigned char c, bool lettersInCapitals) {
    // The umlauts come first because they have two spellings in either kind of index. The codes
    // are single bytes of code page 850, so the text must have been converted from UTF-8 before.
    switch (c) {
        case 0x84:
            return 0x8E;  // ä Ä
        case 0x8E:
            return 0x84;
        case 0x94:
            return 0x99;  // ö Ö
        case 0x99:
            return 0x94;
        case 0x81:
            return 0x9A;  // ü Ü
        case 0x9A:
            return 0x81;
        default:
            break;
    }
    // In an index of capitals a plain letter has one spelling, and the key has been put in
    // capitals already.
    if (lettersInCapitals) return 0;
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
    return 0;
}

// The number doubles with every letter that has two spellings, so 64 allows six of them. In an
// index of mixed case "Muster" still gives 64 keys to seek, while "Musters" would need 128 and
// makes walkPrefix read the table instead.
constexpr std::size_t kMostSpellings = 64;

// Every spelling of the key that an index can hold, in index order; nothing when there are
// more than kMostSpellings of them.
std::optional<std::vector<std::string>> spellings(std::string_view key, bool upperIndex) {
    // Converting to the tables' code page makes an umlaut one byte, so the loop below can swap it
    // like any other letter; in UTF-8 it would be two.
    const std::string bytes =
        rt::fromUtf8(upperIndex ? rt::upper(key) : std::string(key), rt::CodePage::Oem850);
    std::vector<std::string> found{std::string()};
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const unsigned char other = otherCase(c, upperIndex);
        // Taken before the list grows, so that both loops below run over the spellings of the
        // previous round only.
        const std::size_t n = found.size();
        if (other != 0) {
            if (n * 2 > kMostSpellings) return std::nullopt;
            // The swapped letter is added to copies before the originals get their own letter.
            // With key "1a" the list goes from "1" to "1", "1A" here, and to "1a", "1A" after the
            // next loop.
            for (std::size_t i = 0; i < n; ++i) found.push_back(found[i] + char(other));
        }
        for (std::size_t i = 0; i < n; ++i) found[i] += ch;
    }
    // Bytes are compared unsigned, since umlauts lie above 0x7F and a signed char would put them
    // before the plain letters. walkPrefix seeks in this order, and its hits come out in index
    // order because of it.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    // Done after sorting, because the order has to be that of the table's bytes and not of UTF-8.
    for (std::string& s : found) s = rt::toUtf8(s, rt::CodePage::Oem850);
    return found;
}

// A walk along an index from a partial key: the records whose tested value begins with the
// key, case-blind, in index order.
struct PrefixWalk {
    bool upperIndex = false;  // the index key is Upper(...) of the tested field
    // Gives the field in its stored case; walkPrefix changes the case itself, differently for the
    // seek and for the full read.
    std::function<std::string(dbf::DbServer&)> tested;
    // The index key, for ordering the records of a read without the index.
    std::function<std::string(dbf::DbServer&)> indexKey;
};

// Sort keys are compared as the bytes the index holds, so that umlauts fall where the index puts
// them.
std::string oemBytes(const std::string& utf8) {
    return rt::fromUtf8(utf8, rt::CodePage::Oem850);
}

// Seeks each spelling and follows the index while the values still begin with it. The matching
// index must be the one in control, as openTable leaves it. Record numbers are returned instead of
// rows, so callers can move the table freely afterwards; an empty list means no match.
std::vector<std::uint32_t> walkPrefix(dbf::DbServer& t, const PrefixWalk& walk,
                                      const std::string& key) {
    std::vector<std::uint32_t> records;
    if (const auto keys = spellings(key, walk.upperIndex)) {
        std::set<std::uint32_t> seen;
        for (const std::string& k : *keys) {
            t.goTop();
            // A spelling that no record has is normal: "MUSTER" may be stored where "muster" is
            // not, so the next one is tried.
            if (!t.seek(rt::Value(k))) continue;
            for (; !t.eof(); t.skip()) {
                std::string value = walk.tested(t);
                // The keys of such an index are capitals but the field is not: without this
                // "Muster" would not begin with "MUST" and the walk would end on its first record.
                if (walk.upperIndex) value = rt::upper(value);
                // Records with the same beginning lie together in the index, so the first other
                // value ends the run.
                if (!beginsWith(value, k)) break;
                // A record met again under another spelling is kept once, at the place where it
                // was first met.
                if (seen.insert(t.recNo()).second) records.push_back(t.recNo());
            }
        }
        return records;
    }
    // Too many spellings to seek: read the table and order the hits as the index would.
    const std::string upperKey = caseBlind(key);
    std::vector<std::pair<std::string, std::uint32_t>> hits;
    // The order is remembered and switched off so that the read goes through the records
    // themselves, then put back, leaving the caller's table as it was set up.
    const int order = t.order();
    t.clearOrder();
    for (t.goTop(); !t.eof(); t.skip())
        if (beginsWith(caseBlind(walk.tested(t)), upperKey))
            hits.emplace_back(oemBytes(walk.indexKey(t)), t.recNo());
    t.setOrder(order);
    // The sort is stable, so records with equal index keys stay in the order they were read.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(
            a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), [](char x, char y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
    });
    for (const auto& hit : hits) records.push_back(hit.second);
    return records;
}

// --- tables --------------------------------------------------------------------------------

bool openTable(dbf::DbServer& t, const std::string& path,
               std::initializer_list<std::string_view> indexes, const std::string& folder) {
    // False when the table or one of its indexes cannot be opened; the searches then add no rows
    // from it.
    if (!t.open(path, true, true)) return false;
    for (std::string_view index : indexes)
        if (!t.setIndex(os::joinPath(folder, index))) return false;
    // Puts the first index named in control, which the seeks and the reading order rely on. With
    // no index named, as for the claims, the table is read in its own order.
    if (indexes.size() > 0) t.setOrder(1);
    return true;
}

// The address table with its number order, for the customer of a contract, claim or contact.
class AddressLookup {
public:
    // A failure to open is only remembered. find then answers false each time, and the searches
    // that need a customer for their row list nothing.
    explicit AddressLookup(const QuickFolders& folders) {
        ok_ = openTable(table_, os::joinPath(folders.address, "Adressen.dbf"), {"Adressnr.ntx"},
                        folders.address);
    }
    // Stands on the customer with exactly that number; false when there is none.
    bool find(const std::string& number) {
        // Contracts, claims and contacts can carry a blank number, which names no customer and is
        // not sought.
        if (!ok_ || rt::trim(number).empty()) return false;
        if (!table_.seek(rt::Value(number))) return false;
        // A seek with a short key can stop on a longer number beginning with it, for example
        // "2000" on "200001". Comparing the whole field rejects that, so a row never shows a
        // stranger's name.
        return table_.fieldGet("ADRESSNR").asString() == number;
    }
    // Its position is that of the last find, so a row has to be taken from it before the next call
    // and only after one that returned true.
    dbf::DbServer& table() { return table_; }

private:
    dbf::DbServer table_;
    bool ok_ = false;
};

// The eight address values of a hit row; a firm's first name line goes into "NName".
rt::Array addressRow(dbf::DbServer& a, bool firmName = false) {
    // Read into variables so that the two can change places for a firm; the values that follow are
    // the same for persons and firms.
    rt::Value nname = a.fieldGet("NNAME");
    rt::Value vname = a.fieldGet("VNAME");
    if (firmName) std::swap(nname, vname);
    return {rt::Value(a.recNo()),  a.fieldGet("ADRESSNR"), a.fieldGet("ANREDE"), nname, vname,
            a.fieldGet("STRASSE"), a.fieldGet("PLZ"),      a.fieldGet("ORT")};
}

// Adds the values at the end of the row, so the order of the names has to follow the criterion's
// list in quickColumns. A name left out would shift every later column.
void append(rt::Array& row, dbf::DbServer& t, std::initializer_list<const char*> fields) {
    for (const char* f : fields) row.push_back(t.fieldGet(f));
}

// --- the criteria --------------------------------------------------------------------------

struct Search {
    // Held by reference, like the hits below: the object is meant to live within one call of
    // quickSearch, whose arguments and result outlast it.
    const QuickFolders& folders;
    std::string key;       // as typed, blanks around it removed
    std::string upperKey;  // caseBlind(key)
    QuickHits& hits;

    // The customers have a folder of their own, which need not be the program folder of contracts,
    // claims and brokers.
    std::string addressPath() const { return os::joinPath(folders.address, "Adressen.dbf"); }
    std::string programPath(const char* name) const { return os::joinPath(folders.program, name); }

    // A walk along one address index; each record a hit.
    // A walk along one address index by the tested field; each record a hit. second: the
    // field that follows in the index key ("" for none).
    void addressWalk(const char* index, bool upperIndex, const char* field, const char* second) {
        // Opened anew for this search, so moving through it disturbs no other window's position in
        // the table.
        dbf::DbServer a;
        if (!openTable(a, addressPath(), {index}, folders.address)) return;
        PrefixWalk walk;
        walk.upperIndex = upperIndex;
        // Trimmed because the typed key is trimmed as well; a leading blank in the field would
        // otherwise hide the match.
        walk.tested = [field](dbf::DbServer& t) { return t.fieldTrimmed(field); };
        // Built from the untrimmed fields, so that the second one starts at the same place in
        // every key. Trimmed names of different length would run into the second field and sort
        // differently from the index.
        walk.indexKey = [field, second, upperIndex](dbf::DbServer& t) {
            std::string key = t.fieldText(field);
            std::string next = *second != 0 ? t.fieldText(second) : std::string();
            return upperIndex ? rt::upper(key) + rt::upper(next) : key + next;
        };
        // The walk is complete before the first goTo. Moving the table while walking would lose
        // the place in the index.
        for (const std::uint32_t recno : walkPrefix(a, walk, key)) {
            a.goTo(recno);
            hits.rows.push_back(addressRow(a));
        }
    }

    // A single seek, so at most one row. The record found is taken as it stands, without the
    // whole-number comparison that AddressLookup::find makes.
    void customerNumber() {
        dbf::DbServer a;
        if (!openTable(a, addressPath(), {"Adressnr.ntx"}, folders.address)) return;
        a.goTop();
        if (a.seek(rt::Value(key))) hits.rows.push_back(addressRow(a));
    }

    // The key may stand anywhere in the name, which no index can seek, so the whole table is read.
    // The index serves to bring the hits in name order.
    void firmName() {
        dbf::DbServer a;
        if (!openTable(a, addressPath(), {"Adrename.ntx"}, folders.address)) return;
        for (a.goTop(); !a.eof(); a.skip()) {
            const std::string salutation = caseBlind(a.fieldTrimmed("ANREDE"));
            // Firms are told from persons by the salutation alone: "Firma" and "An die" pass,
            // "Herr" does not. It is in capitals here, so the case in which it was typed does not
            // matter.
            if (!beginsWith(salutation, "FIRMA") && !beginsWith(salutation, "AN")) continue;
            if (contains(a.fieldText("VNAME"), upperKey) ||
                contains(a.fieldText("NNAME"), upperKey))
                hits.rows.push_back(addressRow(a, true));
        }
    }

    // Reads all contact persons and looks up the customer just for those whose name contains the
    // key. A firm with two matching contacts gives two rows; a contact whose customer is not found
    // gives none.
    void firmContact() {
        dbf::DbServer contacts;
        if (!openTable(contacts, programPath("AdressG.dbf"), {"AdressG.ntx"}, folders.program))
            return;
        AddressLookup customers(folders);
        for (contacts.goTop(); !contacts.eof(); contacts.skip()) {
            if (!contains(contacts.fieldTrimmed("NNAME"), upperKey)) continue;
            if (!customers.find(contacts.fieldText("ADRESSNR"))) continue;
            rt::Array row = addressRow(customers.table());
            append(row, contacts, {"TITEL", "VNAME", "NNAME", "FUNKTION"});
            hits.rows.push_back(std::move(row));
        }
    }

    // The index holds the numbers in mixed case, so upperIndex stays false and plain letters are
    // sought in both cases: "KV-12" leads to four seeks, "4711" to one.
    void policyNumber() {
        dbf::DbServer contracts;
        if (!openTable(contracts, programPath("Vertrag.dbf"), {schema::contractIndexFile(5)},
                       folders.program))
            return;
        AddressLookup customers(folders);
        PrefixWalk walk;
        // Only trailing blanks are removed. Leading ones belong to the index key, and dropping
        // them would make the test disagree with the order of the walk.
        walk.tested = [](dbf::DbServer& t) { return rt::rtrim(t.fieldText("VERSNR")); };
        walk.indexKey = [](dbf::DbServer& t) {
            return t.fieldText("VERSNR") + t.fieldText("GESELL") + t.fieldText("ADRESSNR");
        };
        for (const std::uint32_t recno : walkPrefix(contracts, walk, key)) {
            contracts.goTo(recno);
            if (!customers.find(contracts.fieldText("ADRESSNR"))) continue;
            rt::Array row = addressRow(customers.table());
            append(row, contracts, {"VERSNR", "VERSSPARTE"});
            hits.rows.push_back(std::move(row));
        }
    }

    // Joins two sources: contracts whose entry begins with the key, in index order, followed by
    // contract objects that contain it anywhere. Nothing compares the two lists, so a customer can
    // appear in both parts.
    void placeOrPlate() {
        AddressLookup customers(folders);
        dbf::DbServer contracts;
        // Unlike the other searches this one goes on when the contracts cannot be opened, so the
        // objects are still searched.
        if (openTable(contracts, programPath("Vertrag.dbf"), {schema::contractIndexFile(6)},
                      folders.program)) {
            PrefixWalk walk;
            walk.tested = [](dbf::DbServer& t) { return t.fieldText("ORT_S_FZKZ"); };
            walk.indexKey = walk.tested;
            for (const std::uint32_t recno : walkPrefix(contracts, walk, key)) {
                contracts.goTo(recno);
                addPlace(customers, contracts);
            }
        }
        dbf::DbServer objects;
        if (!openTable(objects, programPath("VertragO.dbf"), {"Vertrago.ntx"}, folders.program))
            return;
        for (objects.goTop(); !objects.eof(); objects.skip())
            if (contains(objects.fieldText("ORT_S_FZKZ"), upperKey)) addPlace(customers, objects);
    }

    // Serves both tables, which therefore both need ADRESSNR, ORT_S_FZKZ, VERSSPARTE and V_NR. The
    // last is what handOverOf later reads to open the contract.
    void addPlace(AddressLookup& customers, dbf::DbServer& t) {
        if (!customers.find(t.fieldText("ADRESSNR"))) return;
        rt::Array row = addressRow(customers.table());
        append(row, t, {"ORT_S_FZKZ", "VERSSPARTE", "V_NR"});
        hits.rows.push_back(std::move(row));
    }

    // Takes the field to search, SCHADENNR or INTERNENR, and shows that same field as the fourth
    // value. The key may stand anywhere in it, and the hits come in the order of the table.
    void claim(const char* numberField) {
        dbf::DbServer claims;
        if (!openTable(claims, programPath("Schaden.dbf"), {}, folders.program)) return;
        AddressLookup customers(folders);
        for (claims.goTop(); !claims.eof(); claims.skip()) {
            if (!contains(claims.fieldText(numberField), upperKey)) continue;
            if (!customers.find(claims.fieldText("ADRESSNR"))) continue;
            dbf::DbServer& a = customers.table();
            // Just three of the address values, as claimColumns has it, so addressRow cannot be
            // used here.
            rt::Array row{rt::Value(a.recNo()), a.fieldGet("ADRESSNR"), a.fieldGet("NNAME"),
                          claims.fieldGet(numberField)};
            append(row, claims, {"SCHADENART", "GESELL", "VERSSPARTE", "V_NR", "SCHADZAHL"});
            hits.rows.push_back(std::move(row));
        }
    }

    // One pass for the three insurer criteria, which differ in the fields tested and in what
    // follows the common base row. It reads the criterion from the hits, so that has to be set
    // before the call.
    void insurers() {
        dbf::DbServer details;
        // The insurers' working data lie beside the address table, where the schema keeps them.
        if (!openTable(details, os::joinPath(folders.address, "GesellA.dbf"), {"GesellA.ntx"},
                       folders.address))
            return;
        struct Slot {
            const char* tested;
            const char* department;
            const char* salutation;  // nullptr: none
            const char* telephone;
        };
        // The order here is the order of the rows for one insurer. The first two entries share a
        // department and have no salutation field.
        static constexpr Slot kSlots[] = {
            {"ANNAME1", "HV", nullptr, "ANTEL1"},
            {"ANNAME2", "HV", nullptr, "ANTEL2"},
            {"VERTRIEB", "Vertrieb", "ANRVER", "VERTEL"},
            {"MATERIAL", "Material", "ANRMAT", "MATTEL"},
            {"ANGEBOT", "Angebot", "ANRANG", "ANGTEL"},
            {"SOFTWARE", "Software", "ANRSOF", "SOFTEL"},
            {"ANTRAG", "Antrag", "ANRANT", "ANTTEL"},
            {"PROVISION", "Provision", "ANRPRO", "PROTEL"},
            {"SCHADEN", "Schaden", "ANRSCHAD", "SCHADTEL"},
        };
        for (details.goTop(); !details.eof(); details.skip()) {
            rt::Array base{rt::Value(details.recNo())};
            append(base, details,
                   {"GESELL", "SPARTE", "VSSTRASSE", "VSPLZ", "VSORT", "VSTEL1", "VSFAX"});
            switch (hits.criterion) {
                case QuickCriterion::GESELLNAME:
                    if (contains(details.fieldText("GESELL"), upperKey)) hits.rows.push_back(base);
                    break;
                case QuickCriterion::GESELLBETREUER:
                    // Both names are tested in one condition, so an insurer whose two managers
                    // match is still listed once, with both names in the row.
                    if (contains(details.fieldText("BNAME1"), upperKey) ||
                        contains(details.fieldText("BNAME2"), upperKey)) {
                        append(base, details,
                               {"BANREDE", "BTITEL", "BNAME1", "BNAME2", "BTEL1", "BSTRASSE",
                                "BPLZ", "BORT"});
                        // The base row can be moved away because a new one is built for the next
                        // record.
                        hits.rows.push_back(std::move(base));
                    }
                    break;
                default:
                    // Reached for GESELLANSP. Each matching field gives a row of its own, so one
                    // insurer can appear up to nine times, with the department telling the rows
                    // apart.
                    for (const Slot& slot : kSlots) {
                        if (!contains(details.fieldText(slot.tested), upperKey)) continue;
                        rt::Array row = base;
                        row.push_back(rt::Value(slot.department));
                        // An empty text holds the place of the missing salutation, so that name
                        // and telephone stay under their columns.
                        row.push_back(slot.salutation ? details.fieldGet(slot.salutation)
                                                      : rt::Value(""));
                        row.push_back(details.fieldGet(slot.tested));
                        row.push_back(details.fieldGet(slot.telephone));
                        hits.rows.push_back(std::move(row));
                    }
                    break;
            }
        }
    }

    void brokers() {
        dbf::DbServer brokers;
        if (!openTable(brokers, programPath("Vermitt.dbf"), {"Vermitt3.ntx"}, folders.program))
            return;
        PrefixWalk walk;
        // The test is put in capitals by walkPrefix, and only umlauts in the key multiply the
        // seeks.
        walk.upperIndex = true;
        walk.tested = [](dbf::DbServer& t) { return t.fieldTrimmed("NNAME"); };
        walk.indexKey = [](dbf::DbServer& t) { return rt::upper(t.fieldText("NNAME")); };
        for (const std::uint32_t recno : walkPrefix(brokers, walk, key)) {
            brokers.goTo(recno);
            rt::Array row{rt::Value(brokers.recNo())};
            append(row, brokers,
                   {"VERMITTNR", "BETREUNR", "ANREDE", "TITEL", "VNAME", "NNAME", "STRASSE", "PLZ",
                    "ORT", "TELEFONA"});
            hits.rows.push_back(std::move(row));
        }
    }
};

// Position of a column by name, whatever its case, or -1 when the criterion has no such column. It
// is valid for rows of the same criterion only.
int columnOf(QuickCriterion criterion, std::string_view name) {
    const std::vector<QuickColumn>& columns = quickColumns(criterion);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (rt::upper(columns[i].name) == rt::upper(name)) return static_cast<int>(i);
    return -1;
}

}  // namespace

const char* criterionName(QuickCriterion criterion) {
    return infoOf(criterion).name;
}

std::optional<QuickCriterion> criterionNamed(std::string_view name) {
    // Blanks and case are forgiven, so " pkort " finds PKORT; an unknown or empty name gives
    // nullopt.
    const std::string wanted = rt::upper(rt::alltrim(name));
    for (const CriterionInfo& info : kCriteria)
        if (wanted == info.name) return info.criterion;
    return std::nullopt;
}

const char* topicName(QuickCriterion criterion) {
    return infoOf(criterion).topic;
}

// The lists are built once and kept, so the references returned stay valid. Position binds them to
// the rows the searches build, which is why a column may be called other than its field, such as
// "AVName" for the contact's VNAME.
const std::vector<QuickColumn>& quickColumns(QuickCriterion criterion) {
    static const std::vector<QuickColumn> contacts = extended(
        addressColumns(),
        {{"Titel", 'C', 25}, {"AVName", 'C', 20}, {"ANName", 'C', 25}, {"Funktion", 'C', 20}});
    static const std::vector<QuickColumn> policies =
        extended(addressColumns(), {{"Versnr", 'C', 25}, {"Verssparte", 'C', 21}});
    static const std::vector<QuickColumn> places = extended(
        addressColumns(), {{"Ort_S_FSKZ", 'C', 40}, {"Verssparte", 'C', 21}, {"V_NR", 'N', 6}});
    static const std::vector<QuickColumn> claims = claimColumns({"SchadenNr", 'C', 50});
    static const std::vector<QuickColumn> internalClaims = claimColumns({"InterneNr", 'C', 20});
    static const std::vector<QuickColumn> insurerContacts = extended(
        insurerColumns(),
        {{"Abteilung", 'C', 20}, {"Anrede", 'C', 4}, {"Ansp", 'C', 40}, {"Telefon", 'C', 20}});
    static const std::vector<QuickColumn> insurerManagers =
        extended(insurerColumns(), {{"BAnrede", 'C', 5},
                                    {"BTitel", 'C', 25},
                                    {"BName1", 'C', 40},
                                    {"BName2", 'C', 40},
                                    {"BTel1", 'C', 20},
                                    {"BStrasse", 'C', 40},
                                    {"BPLZ", 'C', 5},
                                    {"BOrt", 'C', 40}});
    static const std::vector<QuickColumn> brokers{
        {"Record", 'N', 7}, {"Vermittnr", 'C', 10}, {"Betreunr", 'C', 12}, {"Anrede", 'C', 5},
        {"Titel", 'C', 25}, {"VName", 'C', 30},     {"NName", 'C', 35},    {"Strasse", 'C', 35},
        {"PLZ", 'C', 5},    {"Ort", 'C', 30},       {"TelefonA", 'C', 20}};
    switch (criterion) {
        case QuickCriterion::FKANSP:
            return contacts;
        case QuickCriterion::VTGVNR:
            return policies;
        case QuickCriterion::VTGORT:
            return places;
        case QuickCriterion::SCHADENNR:
            return claims;
        case QuickCriterion::INTSCHADENNR:
            return internalClaims;
        case QuickCriterion::GESELLNAME:
            return insurerColumns();
        case QuickCriterion::GESELLANSP:
            return insurerContacts;
        case QuickCriterion::GESELLBETREUER:
            return insurerManagers;
        case QuickCriterion::BETRNACHNAME:
            return brokers;
        // The four person criteria and FKNAME12 show the address alone.
        default:
            return addressColumns();
    }
}

QuickHits quickSearch(QuickCriterion criterion, std::string_view typed,
                      const QuickFolders& folders) {
    QuickHits hits;
    hits.criterion = criterion;
    // The search writes straight into hits through its reference. The key is trimmed first and
    // upperKey derived from it on the next line, so both sides of a comparison drop the same
    // blanks.
    Search s{folders, rt::alltrim(typed), {}, hits};
    s.upperKey = caseBlind(s.key);
    // An empty key is contained in every value and would list whole tables; the answer is an empty
    // list with its criterion set.
    if (s.key.empty()) return hits;
    switch (criterion) {
        case QuickCriterion::PKNACHNAME:
            s.addressWalk("Adrename.ntx", true, "NNAME", "VNAME");
            break;
        case QuickCriterion::PKKDNR:
            s.customerNumber();
            break;
        case QuickCriterion::PKORT:
            s.addressWalk("Adresort.ntx", true, "ORT", "");
            break;
        case QuickCriterion::PKPLZ:
            // This index is not one of capitals, and its second field is the surname, which orders
            // customers with the same postcode. A key of digits has one spelling and needs one
            // seek.
            s.addressWalk("Adresplz.ntx", false, "PLZ", "NNAME");
            break;
        case QuickCriterion::FKNAME12:
            s.firmName();
            break;
        case QuickCriterion::FKANSP:
            s.firmContact();
            break;
        case QuickCriterion::VTGVNR:
            s.policyNumber();
            break;
        case QuickCriterion::VTGORT:
            s.placeOrPlate();
            break;
        case QuickCriterion::SCHADENNR:
            s.claim("SCHADENNR");
            break;
        case QuickCriterion::INTSCHADENNR:
            s.claim("INTERNENR");
            break;
        case QuickCriterion::GESELLNAME:
        case QuickCriterion::GESELLANSP:
        case QuickCriterion::GESELLBETREUER:
            s.insurers();
            break;
        case QuickCriterion::BETRNACHNAME:
            s.brokers();
            break;
    }
    return hits;
}

// Gives each column as an array of name, type, width and 0, with the type letter turned into a
// text of one character.
rt::Value columnArray(QuickCriterion criterion) {
    rt::Array columns;
    for (const QuickColumn& c : quickColumns(criterion))
        columns.push_back(rt::Value::array({rt::Value(c.name), rt::Value(std::string(1, c.type)),
                                            rt::Value(c.width), rt::Value(0)}));
    return rt::Value::array(std::move(columns));
}

// Wraps copies of the rows, so the hits remain usable for handOverOf afterwards.
rt::Value hitArray(const QuickHits& hits) {
    rt::Array rows;
    rows.reserve(hits.rows.size());
    for (const rt::Array& row : hits.rows) rows.push_back(rt::Value::array(row));
    return rt::Value::array(std::move(rows));
}

bool listsSingleHit(QuickCriterion criterion) {
    return criterion == QuickCriterion::VTGORT;
}

// Reads the chosen row through a function from column name to value, so it does not depend on how
// the row is kept. Cases that do not set a target, page or contract leave the default of
// QuickHandOver.
QuickHandOver handOverOf(QuickCriterion criterion,
                         const std::function<rt::Value(std::string_view)>& field) {
    QuickHandOver h;
    const auto textOf = [&field](std::string_view name) {
        const rt::Value v = field(name);
        // A missing column or a value that is no text becomes an empty key instead of an error.
        return v.isString() ? v.asString() : std::string();
    };
    switch (criterion) {
        case QuickCriterion::GESELLNAME:
        case QuickCriterion::GESELLANSP:
        case QuickCriterion::GESELLBETREUER:
            h.target = QuickTarget::Insurer;
            h.key = textOf("Gesell");
            return h;
        case QuickCriterion::BETRNACHNAME:
            h.target = QuickTarget::Broker;
            h.key = textOf("Vermittnr");
            return h;
        case QuickCriterion::VTGVNR:
            h.key = textOf("AdressNr");
            // The policy list has no V_NR column, so only the customer and the page are handed
            // over, not the contract.
            h.page = 8;
            return h;
        case QuickCriterion::SCHADENNR:
        case QuickCriterion::INTSCHADENNR: {
            // The contract page marks the claim's contract and shows the claim.
            h.key = textOf("AdressNr");
            h.page = 8;
            const rt::Value number = field("V_NR");
            const rt::Value claim = field("SchadZahl");
            // No number or a negative one becomes 0, which handOverHit takes as no contract to
            // open. V_NR 12 with SchadZahl 3 gives contract 12 and claim 3.
            h.contract = number.isNumber() ? std::max(0, static_cast<int>(number.asNumber())) : 0;
            h.claim = claim.isNumber() ? std::max(0, static_cast<int>(claim.asNumber())) : 0;
            // A claim is counted within its contract, so without the contract its number would
            // point nowhere.
            if (h.contract == 0) h.claim = 0;
            return h;
        }
        case QuickCriterion::VTGORT: {
            h.key = textOf("AdressNr");
            h.page = 8;
            const rt::Value number = field("V_NR");
            h.contract = number.isNumber() ? static_cast<int>(number.asNumber()) : 0;
            if (h.contract < 0) h.contract = 0;
            return h;
        }
        // Kept apart from the default because a customer sought by number is handed over without
        // the name order.
        case QuickCriterion::PKKDNR:
            h.key = textOf("AdressNr");
            return h;
        default:
            h.key = textOf("AdressNr");
            // Makes handOverHit set SCHNELLSUCHEADRESSE to 1. This covers the searches by surname,
            // place, postcode, firm name and firm contact.
            h.nameOrder = true;
            return h;
    }
}

// For a row as quickSearch built it. The criterion must be the one the row came from, or the names
// would lead to wrong positions.
QuickHandOver handOverOf(QuickCriterion criterion, const rt::Array& row) {
    return handOverOf(criterion, [&row, criterion](std::string_view name) {
        const int pos = columnOf(criterion, name);
        // The sign is tested before the cast, since -1 would turn into a huge index. A row shorter
        // than its column list gives an empty value, which the caller above reads as an empty key
        // or as 0.
        return pos >= 0 && static_cast<std::size_t>(pos) < row.size()
                   ? row[static_cast<std::size_t>(pos)]
                   : rt::Value();
    });
}

// Shows the text trimmed, as it was sought: PKORT with " Wien " gives "Der von Ihnen gesuchte Ort
// «Wien» wurde nicht gefunden!".
std::string notFoundText(QuickCriterion criterion, std::string_view typed) {
    return std::string(infoOf(criterion).notFoundLeadIn) + " «" + rt::alltrim(typed) +
           "» wurde nicht gefunden!";
}

}  // namespace search
