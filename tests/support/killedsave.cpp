// A save killed at each of its writes, the next start's settling after each round.
#include "tests/support/killedsave.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "framework/changegroups.h"
#include "framework/officefolders.h"
#include "framework/pendingreplacements.h"
#include "platform/dbf/dbsettings.h"
#include "tests/support/killingfilesystem.h"

namespace killedsave {

namespace {

namespace fsys = std::filesystem;

// Every file of the folder and the folders below it, by path, to be put back as it was.
class KeptOffice {
public:
    explicit KeptOffice(const fsys::path& root) : root_(root) {
        for (const auto& entry : fsys::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files_[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    void putBack() const {
        std::vector<fsys::path> made;
        for (const auto& entry : fsys::recursive_directory_iterator(root_))
            if (entry.is_regular_file() && !files_.contains(entry.path()))
                made.push_back(entry.path());
        for (const fsys::path& path : made) fsys::remove(path);
        for (const auto& [path, bytes] : files_)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    fsys::path root_;
    std::map<fsys::path, std::string> files_;
};

// The save in a child that dies before its n-th write of the files: 9 killed, 0 saved, 1 not.
int saveAndDie(const std::vector<std::string>& files, const std::function<bool()>& save, int n) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        testsupport::KillingFileSystem killing;
        killing.realSyncs = false;
        killing.writePrefixes = files;
        killing.writeToDieAt = n;
        dbf::dbSettings().fileSystem = &killing;
        dbf::dbSettings().durable = false;
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

Rounds killAtEachWrite(const std::string& programFolder, const std::vector<std::string>& files,
                       const std::function<bool()>& save, const std::function<std::string()>& state,
                       int most) {
    Rounds rounds;
    const KeptOffice kept(programFolder);
    const fw::OfficeFolders office = fw::officeFolders(programFolder);
    rounds.before = state();
    std::vector<std::pair<int, std::string>> killedStates;
    for (int n = 1; n <= most && !rounds.completed; ++n) {
        kept.putBack();
        const int exit = saveAndDie(files, save, n);
        // The next start.
        fw::settlePendingReplacements(office);
        fw::settlePendingChanges(office);
        const std::string now = state();
        if (exit == 0) {
            rounds.completed = true;
            rounds.after = now;
        } else if (exit == 9) {
            ++rounds.killed;
            killedStates.emplace_back(n, now);
        } else {
            rounds.mixed.push_back("write " + std::to_string(n) + ": the save ended with " +
                                   std::to_string(exit));
            break;
        }
    }
    for (const auto& [n, now] : killedStates) {
        if (now != rounds.before && now != rounds.after)
            rounds.mixed.push_back("killed before write " + std::to_string(n) + ": " + now);
    }
    kept.putBack();
    return rounds;
}

std::string problems(const Rounds& rounds) {
    std::string text;
    if (!rounds.completed) text += "no round ran the save to its end\n";
    if (rounds.killed == 0) text += "no round was killed\n";
    if (rounds.completed && rounds.after == rounds.before) text += "the save changed nothing\n";
    for (const std::string& line : rounds.mixed) text += line + "\n";
    if (!text.empty()) text += "before: " + rounds.before + "\nafter: " + rounds.after + "\n";
    return text;
}

}  // namespace killedsave
