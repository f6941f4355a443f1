// restore_declined N FOLDER: the restore of an office of N customers (default 5000) with three
// contracts each, built in FOLDER by the shared test data builders, whose document register names
// D documents filed outside the office, carried by a backup where they were confirmed, at places
// the clerk of the restoring workstation has not confirmed and declines ("Nein"): once with none,
// then 1000, then 5000. Each restore is the same backup but for the register and its documents,
// run offscreen as the backup dialog runs it, its index run
// included. One line "step milliseconds" per step:
//   build                  the office (not a figure of the run)
//   backup_D               the backup that carries the D documents
//   restore_D              the restore that declines them (the register keeps naming them)
//   declined_per_1000_D    (restore_D - restore_0) per thousand documents: flat when it is linear
// Target: restore_5000 within twice restore_0, declined_per_1000 about the same for 1000 and 5000.

#include <QApplication>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchline.h"
#include "framework/inifile.h"
#include "main/backup/backuprestore.h"
#include "main/backup/backuptarget.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

// The clerk: "Nein" to every question, OK to every other box; no dialog of its own.
class Declining final : public gui::ModalDriver {
public:
    gui::BoxAnswer messageBox(gui::Window*, const gui::MessageBoxRequest& request) override {
        ++boxes;
        if (request.buttons == gui::BoxButtons::YesNo) return gui::BoxAnswer::No;
        std::fprintf(stderr, "box: %s: %s\n", request.title.c_str(), request.text.c_str());
        return gui::answersOf(request.buttons).front();
    }
    std::optional<std::string> openFile(gui::Window*, const gui::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(gui::Window*, const gui::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(gui::Window*, const os::FolderRequest&) override {
        return std::nullopt;
    }
    bool printerSetup(gui::Window*, QPrinter&, const std::string&) override { return false; }
    std::optional<gui::Color> chooseColor(gui::Window*, gui::Color) override {
        return std::nullopt;
    }
    int runDialog(gui::DialogWindow&) override { return 0; }
    int boxes = 0;
};

// The register of the office names `count` documents at `outside`, each there, readable by
// others than its owner (so that the backup carries it); their places go into placed.
bool fileDocuments(const schema::BuildContext& ctx, const std::string& outside, int count,
                   std::vector<std::string>& placed) {
    placed.clear();
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    const std::string table = ctx.programFolder + "DokVW.dbf";
    std::filesystem::remove(table);
    std::filesystem::remove(ctx.programFolder + "DokVW.dbt");
    schema::DOKUMENTEDBF(ctx, "Voll");
    dbf::DbServer registered;
    if (!registered.open(table, false)) return false;
    for (int i = 1; i <= count; ++i) {
        const std::string path = outside + "/Scan" + std::to_string(i) + ".pdf";
        std::ofstream(path) << "%PDF-1.4 Scan " << i << "\n";
        ::chmod(path.c_str(), 0644);
        placed.push_back(path);
        if (!registered.append()) return false;
        registered.fieldPut("DokNr", rt::Value(static_cast<double>(i)));
        registered.fieldPut("DokName", rt::Value("Scan" + std::to_string(i) + ".pdf"));
        registered.fieldPut("Ablage", rt::Value(path));
    }
    return registered.close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: restore_declined N FOLDER\n");
        return 2;
    }
    const int n = std::max(20, std::atoi(argv[1]));
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const rt::Date monday = rt::makeDate(2024, 3, 11);
    rt::FixedClock fixed(monday, rt::TimeOfDay{18, 0, 0});
    rt::ScopedClock clock(fixed);
    int errors = 0;
    rt::setErrorHandler([&errors](rt::ErrorObject& e) -> rt::ErrorAnswer {
        if (++errors <= 5)
            std::fprintf(stderr, "error: %s %s: %s\n", e.operation.c_str(), e.fileName.c_str(),
                         e.description.c_str());
        return rt::ErrorAnswer::byDefault();
    });

    auto start = bench::Clock::now();
    std::filesystem::remove_all(folder);
    const std::string office = folder + "b/";
    const std::string backup = folder + "s";
    // Short, so that the register's 60 characters hold each place.
    const std::string outside = folder + "o";
    const std::string clerk = folder + "w";
    for (const std::string& made : {office, backup, clerk})
        std::filesystem::create_directories(made);
    for (const char* day :
         {"1Montag", "2Dienstag", "3Mittwoch", "4Donnerstag", "5Freitag", "6Samstag", "7Sonntag"})
        std::filesystem::create_directories(backup + "/" + day + "/Prov");
    ::chmod(clerk.c_str(), 0700);
    os::setWindowsFolder(clerk);
    testdata::buildCustomerData(office, {.customers = n});
    testdata::buildContractData(office, {.contracts = n * 3, .customers = n});
    fw::INIFILE(office + "Tarvik.ini").WRITESTRING("Start", "AndererPfad", "Nein");
    schema::BuildContext data;
    data.programFolder = office;
    data.addressFolder = office;
    schema::STEUBDBF(data, "Voll");
    {
        dbf::DbServer steub;
        steub.open(office + "SteuB.dbf");
        steub.goTop();
        steub.fieldPut("USER", rt::Value(std::string("1")));
        steub.close();
    }
    schema::BACKUPDBF(data, "Voll");
    bench::line("build", bench::since(start));

    schema::BackupContext ctx;
    ctx.data = data;
    ctx.freeBytes = [](const std::string&) -> std::optional<std::uint64_t> { return 1ull << 40; };
    // The backup folder is the clerk's choice in the backup dialog.
    ctx.confirmedFolder = schema::backupFolderPlace(backup);
    Declining clerkSays;
    gui::ScopedModalDriver driver(clerkSays);
    double base = 0;
    for (const int count : {0, 1000, 5000}) {
        // The backup runs where the clerk confirmed the places (the workstation that filed the
        // documents); the restore runs where nobody did, and declines them.
        schema::BackupContext backupCtx = ctx;
        if (!fileDocuments(data, outside, count, backupCtx.confirmedDocuments)) {
            std::fprintf(stderr, "the register could not be written\n");
            return 1;
        }
        dbf::DbServer log;
        if (!schema::openBackupLog(ctx, log)) return 1;
        std::string told;
        start = bench::Clock::now();
        if (!schema::DATENBACKUP(backupCtx, nullptr, log, backup, &told)) {
            std::fprintf(stderr, "backup failed: %s\n", told.c_str());
            return 1;
        }
        const std::string suffix = "_" + std::to_string(count);
        bench::line(("backup" + suffix).c_str(), bench::since(start));
        clerkSays.boxes = 0;
        start = bench::Clock::now();
        if (!schema::DATENRESTORE(ctx, nullptr, log, backup, monday, &told)) {
            std::fprintf(stderr, "restore failed: %s\n", told.c_str());
            return 1;
        }
        const double ms = bench::since(start);
        log.close();
        bench::line(("restore" + suffix).c_str(), ms);
        if (count == 0) {
            base = ms;
        } else {
            bench::line(("declined_per_1000" + suffix).c_str(), (ms - base) * 1000.0 / count);
            if (clerkSays.boxes != 1)
                std::fprintf(stderr, "the restore asked %d times\n", clerkSays.boxes);
        }
    }
    return errors == 0 ? 0 : 1;
}
