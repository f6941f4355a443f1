// The reminder rebuild: collects each kind switched on into a private table, then replaces.
#include "main/memo/memodatenerzeugen.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <system_error>

#include "framework/inifile.h"
#include "main/memo/collectors.h"
#include "main/memo/memosettings.h"
#include "main/shell/usererrortext.h"
#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"

namespace memo {

namespace {

constexpr std::string_view kWorkPrefix = ".memoneu-";

std::string hostName() {
    char host[64] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return host;
}

// A folder of the program folder that no other workstation or run uses.
std::string workFolderIn(const std::string& programFolder) {
    return programFolder + std::string(kWorkPrefix) + hostName() + "-" +
           std::to_string(::getpid()) + "/";
}

// Work folders that runs of this computer left behind when they died: their process is gone.
// Those of other computers are left alone, for their runs may still be going.
void removeAbandonedWorkFolders(const std::string& programFolder) {
    const std::string mine = std::string(kWorkPrefix) + hostName() + "-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(programFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(mine, 0) != 0) continue;
        const std::string pid = name.substr(mine.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

struct WorkFolder {
    std::string path;
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

ReplaceResult generateReminders(const GenerationOptions& options) {
    auto step = [&](int n, std::string_view text) {
        if (options.progress) options.progress(n, text);
    };
    MemoRun run;
    run.programFolder = options.programFolder;
    run.addressFolder = options.addressFolder;
    run.today = rt::today();
    run.currency = options.currency;

    // 1. The settings, always from the program folder.
    const std::string memoIniPath = os::joinPath(run.programFolder, kMemoIni);
    const HorizonSettings horizonKeys = readHorizonSettings(memoIniPath);
    run.kuendigung = fw::INIFILE(memoIniPath).GETSTRING("Vertrag", "Kuendigung");
    const std::array<bool, 15> on = readKindSwitches(os::joinPath(run.programFolder, kMemoAusIni));

    // 2. The new table in the work folder.
    removeAbandonedWorkFolders(run.programFolder);
    WorkFolder work{workFolderIn(run.programFolder)};
    std::error_code made;
    std::filesystem::remove_all(work.path, made);
    std::filesystem::create_directories(work.path, made);
    if (made) {
        return {Replacement::Failed,
                shell::userFileErrorText(rt::kGenCreate, work.path, made.value())};
    }
    run.memoFolder = work.path;
    schema::BuildContext ctx;
    ctx.programFolder = work.path;
    if (!schema::buildTable(ctx, schema::declaredTable("Memo.dbf"), {}))
        return {Replacement::Failed, "Memo.dbf"};

    step(1, kFirstStepText);
    const rt::Date horizon = horizonDate(horizonKeys, run.today);
    Counts counts;
    auto collect = [&](int kind, const std::function<Counts()>& collector) {
        const KindInfo& info = reminderKinds()[static_cast<std::size_t>(kind - 1)];
        step(info.step, info.progressText);
        const Counts c = collector();
        counts.insert(counts.end(), c.begin(), c.end());
    };
    if (on[1]) collect(1, [&] { return MEMOZUORDNENTERMINE(run, horizon); });
    if (on[2]) collect(2, [&] { return MEMOZUORDNENWV(run, horizon); });
    if (on[3]) collect(3, [&] { return MEMOZUORDNENTODO(run, horizon); });
    if (on[4]) collect(4, [&] { return MEMOZUORDNENABLDECK(run, horizon); });
    if (on[5]) collect(5, [&] { return MEMOZUORDNENGEBURTSTAG(run, horizon); });
    if (on[6]) collect(6, [&] { return MEMOZUORDNENKUENDIGUNGEN(run); });
    if (on[7] || on[8] || on[9])
        collect(7, [&] { return MEMOZUORDNENSTORNOANTRAGDECKUNG(run, on[7], on[8], on[9]); });
    if (on[10]) collect(10, [&] { return MEMOZUORDNENFEHLMAKLER(run); });
    if (on[11]) collect(11, [&] { return MEMOZUORDNENFEHLPROT(run); });
    if (on[12]) collect(12, [&] { return MEMOZUORDNENSCHADEN(run); });
    if (on[13]) collect(13, [&] { return MEMOZUORDNENPRAEMIE(run); });
    if (on[14]) collect(14, [&] { return MEMOZUORDNENABLKUEND(run); });

    // 3. The shared table, then the keys that describe it.
    ReplaceResult result = replaceMemoTable(work.path, run.programFolder);
    if (result.outcome != Replacement::Replaced) return result;
    fw::INIFILE data(os::joinPath(run.programFolder, kMemoIni));
    for (const auto& [key, value] : counts) data.WRITESTRING("Daten", key, std::to_string(value));
    data.WRITESTRING("Daten", "StandTag", rt::dtoc(run.today));
    data.WRITESTRING("Daten", "StandZeit", rt::clock().now().text());
    data.WRITESTRING("Daten", "Aktuell", "Ja");
    return result;
}

}  // namespace memo
