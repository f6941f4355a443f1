#include "main/contracts/contractdiscard.h"

#include <string>

#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

struct LineTables {
    const char* line;
    std::span<const char* const> tables;
};

constexpr const char* kBausp[] = {"VBausp.dbf"};
constexpr const char* kBuSelb[] = {"VBUSelb.dbf"};
constexpr const char* kFonds[] = {"VFonds.dbf"};
constexpr const char* kHausrat[] = {"VHausr.dbf", "VGlas.dbf", "VGlasP.dbf"};
constexpr const char* kGlas[] = {"VGlas.dbf", "VGlasP.dbf"};
constexpr const char* kPhv[] = {"VPHV.dbf"};
constexpr const char* kKfz[] = {"VKFZ.dbf", "VKFZSZB.dbf"};
constexpr const char* kKranken[] = {"VKranken.dbf"};
constexpr const char* kLeben[] = {"VLV.dbf"};
constexpr const char* kRenteG[] = {"VRenteg.dbf"};
constexpr const char* kRs[] = {"VRS.dbf"};
constexpr const char* kUnfall[] = {"VUnfall.dbf"};
constexpr const char* kWohn[] = {"VWohn.dbf"};
constexpr const char* kTmv[] = {"VTMV.dbf"};

constexpr LineTables kLines[] = {
    {"Bausparen", kBausp},
    {"Berufsunfähigkeit", kBuSelb},
    {"Fonds", kFonds},
    {"Hausrat", kHausrat},
    {"Glas", kGlas},
    {"Haftpflicht", kPhv},
    {"Kraftfahrt", kKfz},
    {"Kranken-PKV", kKranken},
    {"Leben", kLeben},
    {"Rente-privat", kLeben},
    {"Rente-gesetzlich", kRenteG},
    {"Rechtsschutz", kRs},
    {"Unfall", kUnfall},
    {"Wohngebäude", kWohn},
    {"technische Vers.", kTmv},
};

// Every contract's own rows outside its line.
constexpr const char* kAlways[] = {"Vertrago.dbf", "Schaden.dbf", "Protokol.dbf"};

// The whole table is walked: several of these tables have no index on the contract number,
// and a contract may have any number of rows in them.
int deleteRowsOf(const std::string& path, double contractNumber) {
    if (!os::fileExists(path)) return 0;
    dbf::DbServer table;
    if (!table.open(path)) return 0;
    int deleted = 0;
    if (table.fieldPos("V_NR") != 0) {
        for (table.goTop(); !table.eof(); table.skip(1)) {
            if (table.fieldGet("V_NR").asNumber() != contractNumber) continue;
            if (table.deleteRecord() && table.commit()) ++deleted;
        }
    }
    table.close();
    return deleted;
}

}  // namespace

std::span<const char* const> detailTablesOf(std::string_view line) {
    for (const LineTables& row : kLines)
        if (rt::equalsPrefix(line, row.line)) return row.tables;
    return {};
}

int deleteDependentRows(const fw::TableFolders& folders, double contractNumber,
                        std::string_view line) {
    int deleted = 0;
    for (const char* table : detailTablesOf(line))
        deleted += deleteRowsOf(folders.inProgram(table), contractNumber);
    for (const char* table : kAlways)
        deleted += deleteRowsOf(folders.inProgram(table), contractNumber);
    return deleted;
}

int discardContract(const fw::TableFolders& folders, dbf::DbServer& contracts,
                    std::string_view line) {
    if (contracts.eof()) return 0;
    const double number = contracts.fieldGet("V_NR").asNumber();
    const int deleted = deleteDependentRows(folders, number, line);
    contracts.deleteRecord();
    contracts.commit();
    return deleted;
}

}  // namespace contracts
