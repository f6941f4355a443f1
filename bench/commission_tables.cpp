// commission_tables N FOLDER: the commission tables' creators over N vouchers and N allocation
// lines in FOLDER/Prov/, one line "step milliseconds" per step:
//   create_all     every commission table created in an empty data folder
//   fill           N vouchers into ProvGB.dbf and N lines into TabProZ.dbf (no index open)
//   index_run      the reorganisation's creators in index mode (ProvGB.dbf's six indexes and
//                  the open-amount pass, TabProZ.dbf's three indexes, the rest)
//   full_run       the same in full mode (every table copied, created anew and refilled)
//   working_copy   TempGB.dbf made afresh from ProvGB.dbf

#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/dbf/dbsettings.h"
#include "tests/support/commissiondata.h"

namespace {

void runAll(const std::string& data, const char* mode) {
    const auto& tables = prov::commissionTables();
    for (std::size_t i = 0; i < 11; ++i)
        prov::createCommissionTable(data, tables[i].fileName, mode);
}

void fill(const std::string& data, int n) {
    dbf::DbServer vouchers;
    vouchers.open(os::joinPath(data, "ProvGB.dbf"), false);
    dbf::DbServer lines;
    lines.open(os::joinPath(data, "TabProZ.dbf"), false);
    for (int i = 1; i <= n; ++i) {
        vouchers.append();
        vouchers.fieldPut("BelegID", rt::Value(double(i)));
        vouchers.fieldPut("AbsBelegID", rt::Value(double(9999999 - i)));
        vouchers.fieldPut("Gesell", rt::Value("Gesellschaft " + std::to_string(i % 40)));
        vouchers.fieldPut("ProvBetrag", rt::Value(100.0 + i % 1000));
        vouchers.fieldPut("ZuOrdW", rt::Value(double(i % 100)));
        lines.append();
        lines.fieldPut("VRecord", rt::Value(double(i)));
        lines.fieldPut("BelegID", rt::Value(double(i)));
        lines.fieldPut("Nname", rt::Value("Kunde " + std::to_string(i)));
    }
    vouchers.close();
    lines.close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: commission_tables N FOLDER\n");
        return 2;
    }
    const int n = std::atoi(argv[1]);
    const std::string program = argv[2];
    std::filesystem::remove_all(testdata::commissionDataFolder(program));
    dbf::dbSettings().durable = false;

    auto start = bench::Clock::now();
    const std::string data = testdata::buildCommissionData(program);
    bench::line("create_all", bench::since(start));

    start = bench::Clock::now();
    fill(data, n);
    bench::line("fill", bench::since(start));

    start = bench::Clock::now();
    runAll(data, "Index");
    bench::line("index_run", bench::since(start));

    start = bench::Clock::now();
    runAll(data, "Voll");
    bench::line("full_run", bench::since(start));

    start = bench::Clock::now();
    prov::TEMPDATENGESELLBELEGE(data);
    bench::line("working_copy", bench::since(start));
    return 0;
}
