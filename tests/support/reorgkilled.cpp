// Either program's reorganisation in a process of its own, over a file system that ends it at
// the n-th step (rename or removal) of one table's files. A test program cannot fork
// it: the child of a program that has painted waits forever for drawing threads it does not have.
//
//   reorg_killed PROGRAM FOLDER MODE STEP PREFIXES
//
// PROGRAM "main" runs the main program's reorganisation (DATEIEN) over the program folder
// FOLDER, which is also its address-data folder; "commission" the commission program's over its
// data folder FOLDER. MODE is the run's mode ("Voll", "Index"). The process dies at the STEP-th
// step (0: never) of the files whose names begin with one of the comma-separated lower-case
// PREFIXES. As the programs set them: deleted records hidden, tables shared; the engine's own
// syncs are left out (they matter for a power loss, not for a kill). Prints "steps N" when the
// run ends, after one line "step N FILE" for each step (the file it acts on, a rename's target,
// in lower case). Exit code: 9 killed, 0 the run completed, 1 it did not, 2 wrong arguments, 3 a
// box or an error came up (nobody is there to answer it).

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commission/shell/dateien.h"
#include "main/schema/dateien.h"
#include "platform/dbf/dbsettings.h"
#include "tests/support/killingfilesystem.h"
#include "tests/support/unattended.h"

namespace {

std::vector<std::string> splitPrefixes(const std::string& text) {
    std::vector<std::string> prefixes;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = text.find(',', from);
        const std::string one =
            text.substr(from, comma == std::string::npos ? comma : comma - from);
        if (!one.empty()) prefixes.push_back(one);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return prefixes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    const std::string program = argv[1];
    if (program != "main" && program != "commission") return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const testsupport::Unattended nobody("reorg_killed");

    testsupport::KillingFileSystem killing;
    killing.prefixes = splitPrefixes(argv[5]);
    killing.stepToDieAt = std::atoi(argv[4]);
    killing.realSyncs = false;
    dbf::DbSettings& settings = dbf::dbSettings();
    settings.hideDeleted = true;
    settings.sharedByDefault = true;
    settings.durable = false;
    settings.fileSystem = &killing;

    const std::string folder = argv[2];
    const std::string mode = argv[3];
    bool completed = false;
    if (program == "main") {
        schema::BuildContext ctx;
        ctx.programFolder = folder;
        ctx.fileSystem = &killing;
        schema::DATEIEN run(nullptr, ctx);
        run.ANLEGEN(nullptr, 0, mode);
        completed = run.outcome() == schema::DATEIEN::Outcome::Completed;
    } else {
        prov::DATEIEN run(nullptr, folder);
        run.ANLEGEN(nullptr, false, mode);
        completed =
            run.outcome() == prov::DATEIEN::Outcome::Completed && run.failedTables().empty();
    }
    settings.fileSystem = nullptr;
    for (std::size_t n = 0; n < killing.stepFiles().size(); ++n)
        std::printf("step %zu %s\n", n + 1, killing.stepFiles()[n].c_str());
    std::printf("steps %d\n", killing.steps());
    if (nobody.troubled()) return 3;
    return completed ? 0 : 1;
}
