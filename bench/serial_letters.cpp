// serial_letters N FOLDER: the serial-letter data files and the serial e-mail list of N
// customers built in FOLDER by the shared test data builder, one line "step milliseconds" per
// step:
//   build         the data folder (not a figure of the export)
//   serial        Uber1.txt ... (500 addresses a file), written and read back
//   mail_list     EMail1.txt, written and read back
// Target: 10,000 addresses in under a second for each file set.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/benchline.h"
#include "main/customers/serialletters.h"
#include "platform/dbf/dbserver.h"
#include "tests/support/customerdata.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: serial_letters N FOLDER\n");
        return 2;
    }
    const int n = std::atoi(argv[1]);
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';

    auto start = bench::Clock::now();
    testdata::buildCustomerData(folder, {n, false, 0});
    bench::line("build", bench::since(start));

    dbf::DbServer addresses;
    if (!addresses.open(folder + "Adressen.dbf", true, true)) return 1;
    start = bench::Clock::now();
    const customers::ExportOutcome serial = customers::writeSerialLetterFiles(addresses, folder);
    bench::line("serial", bench::since(start));
    start = bench::Clock::now();
    const customers::ExportOutcome mail =
        customers::writeMailList(addresses, folder + "EMail1.txt");
    bench::line("mail_list", bench::since(start));
    return serial.written && mail.written ? 0 : 1;
}
