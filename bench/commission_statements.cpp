// commission_statements [N]: the voucher lists over N vouchers (50,000 when not given) in a
// scratch data folder, one line "step milliseconds" per step:
//   fill              N vouchers appended to ProvGB.dbf with its six indexes open
//   list_default      the voucher list's filter (allocation missing) set, counted and summed
//   list_insurer      the same for one insurer of forty, every state
//   unpaid_all        the payment receipts' filter (no payment date) counted and summed
//   unpaid_insurers   the insurers of the unpaid vouchers gathered
//   search_nohit      the voucher search by data walking every listed voucher without a hit
//   next_id_100       the next voucher number found 100 times (no filter, as "&Neu" draws it)
//   next_id_100_filtered  the same on a filtered server, which reads every record

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/statements/voucherrules.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "tests/support/commissiondata.h"

int main(int argc, char** argv) {
    long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50000;
    if (n < 1) n = 50000;
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    dbf::dbSettings().hideDeleted = true;
    const std::string data = testdata::buildCommissionData(pattern);

    dbf::DbServer vouchers;
    if (!prov::openVoucherTable(vouchers, data, prov::kOrderAbsBelegId)) return 1;
    auto start = bench::Clock::now();
    vouchers.beginBulk();
    for (long i = 1; i <= n; ++i) {
        vouchers.append();
        vouchers.fieldPut("BelegID", rt::Value(double(i)));
        vouchers.fieldPut("AbsBelegID", rt::Value(double(prov::SORTABSBELEG(std::uint32_t(i)))));
        prov::scrambledFieldPut(vouchers, "Gesell", "Gesellschaft " + std::to_string(i % 40));
        prov::scrambledFieldPut(vouchers, "GesBelegNr", "B-" + std::to_string(i));
        vouchers.fieldPut("GesDatum",
                          rt::Value(rt::makeDate(2020 + int(i % 8), 1 + int(i % 12), 1)));
        vouchers.fieldPut("EingangDat", rt::Value(rt::makeDate(2021, 1 + int(i % 12), 2)));
        if (i % 3 == 0) vouchers.fieldPut("ZahlDatum", rt::Value(rt::makeDate(2022, 1, 1)));
        vouchers.fieldPut("ProvBetrag", rt::Value(100.0 + double(i % 1000)));
        vouchers.fieldPut("ProvSumme", rt::Value(110.0 + double(i % 1000)));
        vouchers.fieldPut("ZuOrdW", rt::Value(double(i % 5 == 0 ? 10 : 0)));
    }
    vouchers.endBulk();
    vouchers.unlock();
    bench::line("fill", bench::since(start));

    const auto filterAndSum = [&vouchers](dbf::RecordFilter filter) {
        return prov::applyVoucherFilter(vouchers, std::move(filter)).count;
    };

    start = bench::Clock::now();
    filterAndSum(prov::voucherListFilter({}));
    bench::line("list_default", bench::since(start));

    start = bench::Clock::now();
    filterAndSum(prov::voucherListFilter({.insurer = "Gesellschaft 7", .state = "<alle>"}));
    bench::line("list_insurer", bench::since(start));

    start = bench::Clock::now();
    filterAndSum(prov::unpaidVoucherFilter("<alle>"));
    bench::line("unpaid_all", bench::since(start));

    start = bench::Clock::now();
    prov::insurersWithUnpaidVouchers(vouchers);
    bench::line("unpaid_insurers", bench::since(start));

    start = bench::Clock::now();
    prov::searchVoucher(vouchers, {.number = "keiner"});
    bench::line("search_nohit", bench::since(start));

    // "&Neu" of the voucher list takes the filter off before the number is drawn.
    vouchers.clearFilter();
    start = bench::Clock::now();
    for (int i = 0; i < 100; ++i) prov::nextVoucherId(vouchers);
    bench::line("next_id_100", bench::since(start));

    vouchers.setFilter(prov::unpaidVoucherFilter("<alle>"));
    start = bench::Clock::now();
    for (int i = 0; i < 100; ++i) prov::nextVoucherId(vouchers);
    bench::line("next_id_100_filtered", bench::since(start));

    vouchers.close();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return 0;
}
