// Creates SteuB.dbf and Gesell.dbf, which no builder makes, in a new installation's program folder.
#include "main/shell/shippedtables.h"

#include <vector>

#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"

namespace shell {

namespace {

std::vector<dbf::FieldSpec> fieldsOf(const schema::TableDecl& table) {
    std::vector<dbf::FieldSpec> fields;
    for (const auto& field : table.fields) {
        fields.push_back({std::string(field.name), field.type,
                          static_cast<std::uint16_t>(field.len),
                          static_cast<std::uint8_t>(field.dec)});
    }
    return fields;
}

// Sample insurers of our own: number, short code, name and line of business; a blank line of
// business puts the insurer into every list. The numbers stay below 7000, where the firm's own
// insurers begin, and the short code goes into the names of new documents.
const schema::SeedRecord kSampleInsurers[] = {
    {{{"GesNr", "1010"}, {"GKurz", "ALP"}, {"Gesell", "Alpenland"}, {"Sparte", "KV"}}},
    {{{"GesNr", "1020"}, {"GKurz", "BIR"}, {"Gesell", "Birkenau Leben"}, {"Sparte", "LV"}}},
    {{{"GesNr", "1030"}, {"GKurz", "ELB"}, {"Gesell", "Elbufer Bauspar"}, {"Sparte", "Bausp"}}},
    {{{"GesNr", "1040"}, {"GKurz", "FIC"}, {"Gesell", "Fichtelberg"}, {"Sparte", "Sach"}}},
    {{{"GesNr", "1050"}, {"GKurz", "HAF"}, {"Gesell", "Hafenstadt"}, {"Sparte", ""}}},
    {{{"GesNr", "1060"}, {"GKurz", "LIN"}, {"Gesell", "Lindenhof"}, {"Sparte", "KV"}}},
    {{{"GesNr", "1070"}, {"GKurz", "MOO"}, {"Gesell", "Moorland Invest"}, {"Sparte", "Invest"}}},
    {{{"GesNr", "1080"}, {"GKurz", "NOR"}, {"Gesell", "Nordlicht"}, {"Sparte", "Sach"}}},
    {{{"GesNr", "1090"}, {"GKurz", "RHE"}, {"Gesell", "Rheinauen Leben"}, {"Sparte", "LV"}}},
};

// Made, seeded and indexed only where no such table stands: one another workstation made
// meanwhile is left as it is.
bool createTable(const std::string& folder, const schema::TableDecl& decl,
                 const std::vector<schema::SeedRecord>& records) {
    const std::string path = os::joinPath(folder, decl.fileName);
    switch (dbf::DbServer::createWhenMissing(path, fieldsOf(decl))) {
        case dbf::DbServer::Creation::Failed:
            return false;
        case dbf::DbServer::Creation::Existed:
            return true;
        case dbf::DbServer::Creation::Made:
            break;
    }
    dbf::DbServer table;
    if (!table.open(path, /*shared=*/false)) return false;
    bool ok = true;
    for (const auto& record : records) ok = schema::appendValues(table, record) && ok;
    for (const auto& index : decl.indexes) {
        ok = table.createIndex(os::joinPath(folder, index.fileName), std::string(index.key)) && ok;
    }
    return table.close() && ok;
}

}  // namespace

bool createMissingShippedTables(const std::string& programFolder) {
    bool ok = true;
    const auto& steuB = schema::declaredTable("SteuB.dbf");
    ok = createTable(programFolder, steuB, steuB.fixedRecords) && ok;
    const auto& gesell = schema::declaredTable("Gesell.dbf");
    std::vector<schema::SeedRecord> records = gesell.fixedRecords;
    records.insert(records.end(), std::begin(kSampleInsurers), std::end(kSampleInsurers));
    return createTable(programFolder, gesell, records) && ok;
}

}  // namespace shell
