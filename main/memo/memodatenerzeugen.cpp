// The reminder rebuild: collects each kind switched on into a private table, then replaces.
#include "main/memo/memodatenerzeugen.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "framework/inifile.h"
#include "framework/officefolder.h"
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

// The name of the work folder in the program folder: no other workstation or run uses it.
std::string workFolderName() {
    return std::string(kWorkPrefix) + hostName() + "-" + std::to_string(::getpid());
}

// The run's work folder: made fresh in the program folder under the name the run chose, held
// open, and removed with everything in it through that handle when the run ends. Whatever stood
// at the name before (a link, a FIFO, a folder a killed run of the same number left) is set
// aside and named, never entered or removed; nothing is chosen for removal by its name.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& programFolder) : name_(workFolderName()) {
        parent_ = fw::officeFolder(programFolder, &why_);
        if (!parent_) return;
        if (parent_->entry(name_) && parent_->setAsideTold(name_).empty()) {
            why_ = "An der Stelle von „" + parent_->pathOf(name_) +
                   "“ steht etwas, das sich nicht beiseitelegen lässt.";
            return;
        }
        made_ = parent_->createFolder(name_, 0700, &why_);
    }
    ~WorkFolder() {
        if (made_) parent_->removeFolder(name_, *made_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool made() const { return made_.has_value(); }
    // The folder's path with a closing "/", as the table engine and the collectors name it.
    std::string path() const { return parent_->pathOf(name_) + "/"; }
    const std::string& why() const { return why_; }

private:
    std::string name_;
    std::string why_;
    std::optional<os::Folder> parent_;
    std::optional<os::Folder> made_;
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
    const WorkFolder work(run.programFolder);
    if (!work.made()) return {Replacement::Failed, work.why()};
    run.memoFolder = work.path();
    schema::BuildContext ctx;
    ctx.programFolder = work.path();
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
    ReplaceResult result = replaceMemoTable(work.path(), run.programFolder);
    if (result.outcome != Replacement::Replaced) return result;
    fw::INIFILE data(os::joinPath(run.programFolder, kMemoIni));
    for (const auto& [key, value] : counts) data.WRITESTRING("Daten", key, std::to_string(value));
    data.WRITESTRING("Daten", "StandTag", rt::dtoc(run.today));
    data.WRITESTRING("Daten", "StandZeit", rt::clock().now().text());
    data.WRITESTRING("Daten", "Aktuell", "Ja");
    return result;
}

}  // namespace memo
