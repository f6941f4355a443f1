// Declares every commission table: its fields, indexes, backup copy and the rows a new table gets.

#include "framework/commissiontables.h"

#include <set>
#include <stdexcept>
#include <string>

#include "framework/contractstates.h"
#include "framework/sharedtables.h"

namespace schema {

namespace {

// Rows of an Aktiv/Status checklist, written into the table when it is still empty.
std::vector<SeedRecord> checklistRows(
    std::initializer_list<std::pair<bool, std::string_view>> rows) {
    // Rows come out in the order given, one record per pair. Pass string literals as the status:
    // the pairs themselves last only for the calling expression, and a view kept from them is good
    // only as long as the text it points to.
    std::vector<SeedRecord> out;
    for (const auto& [active, status] : rows) {
        // Logical values are written as the texts "T" and "F", so {true, "Leben"} becomes Aktiv
        // "T", Status "Leben", and {false, "Glas"} becomes Aktiv "F", Status "Glas".
        out.push_back(SeedRecord{{{"Aktiv", active ? "T" : "F"}, {"Status", status}}});
    }
    return out;
}

// The contract states, ticked where the commission program counts a contract as its own.
std::vector<SeedRecord> stateChecklistRows() {
    // The whole name must match, case included: "Antrag" and "Antrag an VN" are separate entries,
    // and neither ticks the other. A name listed here that contractStates() does not supply adds
    // no row, because this set only decides the tick.
    const std::set<std::string_view> ticked = {"Eigen",
                                               "Antrag",
                                               "Deckungsauftrag",
                                               "Stornogefahr",
                                               "ruht-Anwartschaft",
                                               "ruht-beitragsfrei",
                                               "Antrag an VN"};
    std::vector<SeedRecord> out;
    // The state list drives the loop, so the table gets one row per state in that list's order. A
    // state added there appears here on its own, with "F" until it is also entered in the set
    // above. The set compares text, not pointers, as each const char* is turned into a string_view
    // for the lookup.
    for (const char* state : fw::contractStates())
        out.push_back(
            SeedRecord{{{"Aktiv", ticked.contains(state) ? "T" : "F"}, {"Status", state}}});
    return out;
}

// Shared by TabSR.dbf and TabVF.dbf, so a change here alters both structures. The two names must
// stay the same as the keys the row builders above write.
std::vector<FieldDecl> checklistFields() {
    return {{"Aktiv", 'L', 1, 0}, {"Status", 'C', 50, 0}};
}

// The voucher structure, shared by ProvGB.dbf and its working copy TempGB.dbf.
std::vector<FieldDecl> voucherFields() {
    // Amounts are N 12,2: the width counts the decimal point and any minus sign, so the largest
    // value is 999999999.99 and the lowest -99999999.99. BelegID and AbsBelegID have the same
    // width, 7 digits, up to 9999999. The change stamps are appended after ZuOrdF, so a new field
    // placed in this list still comes before them.
    return withChangeStamps({
        {"BelegID", 'N', 7, 0},     {"AbsBelegID", 'N', 7, 0},
        {"Gesell", 'C', 15, 0},  // scrambled
        {"Sparte", 'C', 20, 0},  // scrambled
        {"EingangDat", 'D', 8, 0},  {"GesDatum", 'D', 8, 0},
        {"GesBelegNr", 'C', 30, 0},  // scrambled
        {"ProvBetrag", 'N', 12, 2}, {"ProvStoRes", 'N', 12, 2},
        {"ProvSumme", 'N', 12, 2},  {"ZahlDatum", 'D', 8, 0},
        {"Konto", 'N', 3, 0},       {"KtoBezeich", 'C', 30, 0},  // scrambled
        {"KtoAusNr", 'C', 5, 0},                                 // scrambled
        {"KtoAusSeit", 'C', 5, 0},                               // scrambled
        {"Bemerkung", 'C', 100, 0},                              // scrambled
        {"VonDatum", 'D', 8, 0},    {"BisDatum", 'D', 8, 0},
        {"ZuOrdnung", 'L', 1, 0},   {"ZuOrdW", 'N', 12, 2},
        {"ZuOrdF", 'N', 12, 2},
    });
}

// Gives the index list for one of the two voucher files. The prefix is compared exactly, and
// whatever is not "ProvGB" gets the TempGB list.
std::vector<IndexDecl> voucherIndexes(std::string_view prefix) {
    // The file names are literals: declarations keep string_views with static storage.
    if (prefix == "ProvGB") {
        // Keep both lists in step: the index with a given number has the same key in each, for
        // example _5 is EingangDat in both. In _3 the fields are joined at full width, 15 plus 20
        // characters, so Sparte starts at position 16 whatever the length of the name in Gesell.
        return {{"ProvGB_1.ntx", "BelegID"},
                {"ProvGB_2.ntx", "Upper(Gesell)"},
                {"ProvGB_3.ntx", "Upper(Gesell+Sparte)"},
                {"ProvGB_4.ntx", "GesBelegNr"},
                {"ProvGB_5.ntx", "EingangDat"},
                {"ProvGB_6.ntx", "AbsBelegID"}};
    }
    return {{"TempGB_1.ntx", "BelegID"},
            {"TempGB_2.ntx", "Upper(Gesell)"},
            {"TempGB_3.ntx", "Upper(Gesell+Sparte)"},
            {"TempGB_4.ntx", "GesBelegNr"},
            {"TempGB_5.ntx", "EingangDat"},
            {"TempGB_6.ntx", "AbsBelegID"}};
}

// Puts the declarations together in the order of the creator list; the position of each push_back
// is part of the result. Members a declaration leaves out take the defaults of TableDecl, and
// designated initialisers must follow the order in which TableDecl declares its members.
std::vector<TableDecl> buildList() {
    std::vector<TableDecl> t;

    // Users. Only ever created when missing, never restructured: the rows (the logged-in
    // flags included) stay whatever the mode.
    t.push_back({
        .fileName = "ProvUser.dbf",
        .builder = "SYSTEMUSERDBF",
        .buildMode = BuildMode::CreatedWhenMissing,
        .fields = withChangeStamps({
            {"UserNr", 'C', 5, 0},
            {"Username", 'C', 15, 0},
            {"UserPW", 'C', 15, 0},  // scrambled
            {"Anrede", 'C', 4, 0},
            {"NName", 'C', 30, 0},
            {"VName", 'C', 30, 0},
            {"Telefon", 'C', 15, 0},
            {"Telefax", 'C', 15, 0},
            {"EMail", 'C', 30, 0},
            {"PWChange", 'L', 1, 0},
            {"Angemeldet", 'L', 1, 0},
        }),
        .indexes = {{"ProvUs_1.ntx", "UserNr"},
                    {"ProvUs_2.ntx", "Upper(Username)"},
                    {"ProvUs_3.ntx", "Upper(NName)"}},
        // The first administrator logs in without a password: the scrambled empty text is
        // empty. The two dates are today's, put in by the creator.
        .seed = {{{"UserNr", kCommissionAdminUserNr},
                  {"Username", "ADMIN"},
                  {"UNameNeu", "ADMIN"},
                  {"UNameAend", "ADMIN"}}},
    });

    // The fields are not passed through withChangeStamps, so the record ends with FP and has no
    // UNameNeu or UDatumNeu to fill. UserNr has the same type and width as in ProvUser.dbf and
    // SysModul.dbf; change it in all three together.
    t.push_back({
        .fileName = "ProvRech.dbf",
        .builder = "SYSTEMRECHTEDBF",
        .buildMode = BuildMode::CreatedWhenMissing,
        .fields =
            {
                {"UserNr", 'C', 5, 0},
                {"Modul", 'C', 20, 0},    // scrambled
                {"Anzeige", 'C', 50, 0},  // scrambled
                {"FR", 'L', 1, 0},
                {"FW", 'L', 1, 0},
                {"FN", 'L', 1, 0},
                {"FD", 'L', 1, 0},
                {"FP", 'L', 1, 0},
            },
        .indexes = {{"ProvR_1.ntx", "UserNr"}, {"ProvR_2.ntx", "Upper(Modul)"}},
    });

    // No buildMode is given, so the default applies, with ProvGB1.dbf as the backup copy. The
    // specialStep member is descriptive text, not something callable: rewording it does not change
    // how the amounts are computed.
    t.push_back({
        .fileName = "ProvGB.dbf",
        .builder = "DATENGESELLBELEGE",
        .backupName = "ProvGB1.dbf",
        .fields = voucherFields(),
        .indexes = voucherIndexes("ProvGB"),
        .specialStep = "ZuOrdF and ZuOrdnung of every voucher recomputed from its amount to "
                       "allocate and ZuOrdW",
    });

    // A table without change stamps: its record is the three fields written here.
    t.push_back({
        .fileName = "ProvSG.dbf",
        .builder = "STAMMPROVGESELL",
        .backupName = "ProvSG1.dbf",
        .fields = {{"Gesell", 'C', 15, 0}, {"Provision", 'L', 1, 0}, {"Verknuepf", 'L', 1, 0}},
        .indexes = {{"ProvSG_1.ntx", "Upper(Gesell)"}},
    });

    t.push_back(brokerAgreementTableDecl());

    // Mahntext is a memo: the record itself holds only a 10-character block reference, and the
    // text lies in a separate memo file. Hence memoBackup, since a copy of the .dbf alone would
    // keep the references but lose the texts.
    t.push_back({
        .fileName = "ProvMtxt.dbf",
        .builder = "STAMMMAHNTEXT",
        .backupName = "ProvMtxt1.dbf",
        .memoBackup = true,
        .fields = withChangeStamps({{"Bezeich", 'C', 30, 0}, {"Mahntext", 'M', 10, 0}}),
        .indexes = {{"ProvMtxt.ntx", "Upper(Bezeich)"}},
    });

    {
        // Schluessel is 41 characters wide, exactly Gesell 15 + Verssparte 21 + Risikonr 5. Bear
        // that sum in mind when changing one of these widths. The rates are N 9,3, so the largest
        // is 99999.999.
        std::vector<FieldDecl> fields = {
            {"Gesell", 'C', 15, 0},    {"Verssparte", 'C', 21, 0}, {"Risikonr", 'C', 5, 0},
            {"Risikobez", 'C', 45, 0}, {"AGProvP", 'N', 9, 3},     {"VProvP1", 'N', 9, 3},
            {"VProvP2", 'N', 9, 3},    {"VProvP3", 'N', 9, 3},     {"VProvP4", 'N', 9, 3},
            {"VProvP5", 'N', 9, 3},    {"VProvP6", 'N', 9, 3},     {"VProvP7", 'N', 9, 3},
            {"VProvP8", 'N', 9, 3},    {"VProvP9", 'N', 9, 3},     {"Schluessel", 'C', 41, 0},
        };
        // The field list is moved into the declaration and must not be read afterwards; the
        // surrounding block ends its scope right after this.
        t.push_back({
            .fileName = "TabSchem.dbf",
            .builder = "TABPROVSCHEMA",
            .backupName = "TabS1.dbf",
            .fields = withChangeStamps(std::move(fields)),
            .indexes = {{"TabSch1.ntx", "Gesell"},
                        {"TabSch2.ntx", "Verssparte"},
                        {"TabSch3.ntx", "Schluessel"}},
        });
    }

    t.push_back(allocationTableDecl());

    // The pairs are starting values only: changing a tick here does not alter a table that already
    // has rows.
    t.push_back({
        .fileName = "TabSR.dbf",
        .builder = "TABSTORNORES",
        .backupName = "TabSR1.dbf",
        .fields = checklistFields(),
        .indexes = {{"TabSR1.ntx", "Status"}},
        .seedRows = checklistRows({{true, "Kranken-PKV"},
                                   {true, "Kranken-GKV"},
                                   {true, "Leben"},
                                   {true, "Rente-privat"},
                                   {false, "Rente-gesetzlich"},
                                   {false, "Unfall"},
                                   {false, "Hausrat"},
                                   {false, "Haftpflicht"},
                                   {false, "Betriebsunterbrechung"},
                                   {false, "Gewerbeversicherung"},
                                   {false, "Glas"},
                                   {false, "technische Vers."},
                                   {false, "Rechtsschutz"},
                                   {false, "Ausstellung"},
                                   {false, "Transport"},
                                   {true, "Spezialversicherungen"},
                                   {false, "Wohngebäude"},
                                   {false, "Kraftfahrt"},
                                   {true, "Bausparen"},
                                   {false, "Reisegepäck"},
                                   {false, "Reisekranken"},
                                   {true, "Fonds"},
                                   {true, "Berufsunfähigkeit"},
                                   {true, "Fremd = keine Vers."}}),
    });

    t.push_back(settlementTableDecl());

    // Only Gesell is indexed, so a search by Gesell2 has no index here to use.
    t.push_back({
        .fileName = "TabGRel.dbf",
        .builder = "TABGESELLRELATION",
        .backupName = "TabGRel1.dbf",
        .fields = withChangeStamps({{"Gesell", 'C', 15, 0}, {"Gesell2", 'C', 15, 0}}),
        .indexes = {{"TabGRel1.ntx", "Gesell"}},
    });

    // Konto is N 3, as in the voucher fields, which limits account numbers to 999 in both places.
    // KontoNr and KontoBLZ are character fields, so leading zeros survive.
    t.push_back({
        .fileName = "ProvKto.dbf",
        .builder = "STAMMKONTO",
        .backupName = "ProvKto1.dbf",
        .fields = withChangeStamps({
            {"Konto", 'N', 3, 0},
            {"KontoNr", 'C', 15, 0},
            {"KontoBLZ", 'C', 8, 0},
            {"Institut", 'C', 30, 0},
            {"Ort", 'C', 30, 0},
            {"Bezeich", 'C', 30, 0},
            {"HauptKonto", 'L', 1, 0},
        }),
        .indexes = {{"ProvKto1.ntx", "Konto"}, {"ProvKto2.ntx", "Upper(Bezeich)"}},
    });

    // Same structure as TabSR.dbf, but the rows are worked out from the contract states when the
    // list is built, not written out here.
    t.push_back({
        .fileName = "TabVF.dbf",
        .builder = "TABVFILTER",
        .backupName = "TabVF1.dbf",
        .fields = checklistFields(),
        .indexes = {{"TabVF1.ntx", "Status"}},
        .seedRows = stateChecklistRows(),
    });

    // Has no backup copy because its rows come from ProvGB.dbf and are replaced at each rebuild.
    // That filling needs ProvGB.dbf to exist first, so keep this entry after it.
    t.push_back({
        .fileName = "TempGB.dbf",
        .builder = "TEMPDATENGESELLBELEGE",
        .buildMode = BuildMode::RecreatedEmpty,
        .fields = voucherFields(),
        .indexes = voucherIndexes("TempGB"),
        .specialStep = "filled with every visible voucher of ProvGB.dbf",
    });

    // The seed row carries the same user number constant as the first row of ProvUser.dbf, which
    // ties these rights to that administrator. Each of the logical fields is seeded with "T"; a
    // right added to the fields needs its own seed entry if the first administrator is to have it.
    t.push_back({
        .fileName = "SysModul.dbf",
        .builder = "SYSTEMMODULDBF",
        .backupName = "SysMod1.dbf",
        .fields = withChangeStamps({
            {"UserNr", 'C', 5, 0},
            {"RG_Make", 'L', 1, 0},
            {"RG_Sent", 'L', 1, 0},
            {"RG_Print", 'L', 1, 0},
            {"RG_Look", 'L', 1, 0},
            {"MA_Make", 'L', 1, 0},
            {"MA_Sent", 'L', 1, 0},
            {"MA_Print", 'L', 1, 0},
            {"MA_Look", 'L', 1, 0},
            {"OP_Make", 'L', 1, 0},
            {"OP_Change", 'L', 1, 0},
            {"OP_Print", 'L', 1, 0},
            {"OP_Look", 'L', 1, 0},
            {"US_Make", 'L', 1, 0},
            {"US_Change", 'L', 1, 0},
            {"US_Delete", 'L', 1, 0},
            {"SQ_Manage", 'L', 1, 0},
        }),
        .indexes = {{"SysMod1.ntx", "UserNr"}},
        .seed = {{{"UserNr", kCommissionAdminUserNr},
                  {"RG_Make", "T"},
                  {"RG_Sent", "T"},
                  {"RG_Print", "T"},
                  {"RG_Look", "T"},
                  {"MA_Make", "T"},
                  {"MA_Sent", "T"},
                  {"MA_Print", "T"},
                  {"MA_Look", "T"},
                  {"OP_Make", "T"},
                  {"OP_Change", "T"},
                  {"OP_Print", "T"},
                  {"OP_Look", "T"},
                  {"US_Make", "T"},
                  {"US_Change", "T"},
                  {"US_Delete", "T"},
                  {"SQ_Manage", "T"},
                  {"UNameNeu", "Admin"},
                  {"UNameAend", "Admin"}}},
    });

    // Schluessel has the same 41 characters as in TabSchem.dbf, again 15 + 21 + 5 from the first
    // three fields, so widths should change in both tables together.
    t.push_back({
        .fileName = "TabAGPro.DBF",
        .builder = "TABAGPROV",
        .backupName = "TabAPro1.dbf",
        .fields = withChangeStamps({
            {"Gesell", 'C', 15, 0},
            {"Verssparte", 'C', 21, 0},
            {"RisikoNr", 'C', 5, 0},
            {"Risikobez", 'C', 45, 0},
            {"AGProvP", 'N', 9, 3},
            {"Schluessel", 'C', 41, 0},
        }),
        .indexes = {{"TabAGPr1.ntx", "Gesell"},
                    {"TabAGPr2.ntx", "Risikonr"},
                    {"TabAGPr3.ntx", "Schluessel"}},
    });
    return t;
}

}  // namespace

const std::vector<TableDecl>& commissionTables() {
    // Built on the first call, not at program start, so it does not depend on the order in which
    // other files' globals are initialised. Concurrent first calls wait for one build, and if
    // building throws, the next call tries again.
    static const std::vector<TableDecl> tables = buildList();
    return tables;
}

const TableDecl* findCommissionTable(std::string_view fileName) {
    // Iterating by reference matters: the pointer returned leads into the static list and stays
    // valid, whereas the address of a loop copy would dangle. The caller does not own it. The
    // first match wins, so file names differing only in case would hide the later entry.
    for (const TableDecl& t : commissionTables()) {
        if (sameName(t.fileName, fileName)) return &t;
    }
    return nullptr;
}

const TableDecl& commissionTable(std::string_view fileName) {
    const TableDecl* t = findCommissionTable(fileName);
    // An unknown name counts as a programming error here. For a name that comes from data or from
    // the disk, call findCommissionTable and test for nullptr instead.
    if (t == nullptr) throw std::logic_error("no commission table " + std::string(fileName));
    return *t;
}

}  // namespace schema
