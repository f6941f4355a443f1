// A save killed at each of its writes, the next start's settling after each round.
#include "tests/support/killedsave.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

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
        // Only what a round changed is written again: most of the office stays as it was.
        for (const auto& [path, bytes] : files_) {
            std::ifstream in(path, std::ios::binary);
            if (in && std::string(std::istreambuf_iterator<char>(in), {}) == bytes) continue;
            in.close();
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        }
    }

private:
    fsys::path root_;
    std::map<fsys::path, std::string> files_;
};

// The save in a child that dies before its n-th write of the files (never when n is 0): 9
// killed, 0 saved, 1 not. The files it wrote, one a line in their order, go to `writes`.
int saveAndDie(const std::vector<std::string>& files, const std::function<bool()>& save, int n,
               std::string* writes = nullptr) {
    int pipe[2] = {-1, -1};
    if (writes != nullptr && ::pipe(pipe) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        testsupport::KillingFileSystem killing;
        killing.realSyncs = false;
        killing.writePrefixes = files;
        killing.writeToDieAt = n;
        dbf::dbSettings().fileSystem = &killing;
        dbf::dbSettings().durable = false;
        const int exit = save() ? 0 : 1;
        if (writes != nullptr) {
            ::close(pipe[0]);
            std::string text;
            for (const std::string& file : killing.writeFiles()) text += file + "\n";
            for (std::size_t done = 0; done < text.size();) {
                const ssize_t put = ::write(pipe[1], text.data() + done, text.size() - done);
                if (put <= 0) ::_exit(1);
                done += static_cast<std::size_t>(put);
            }
        }
        ::_exit(exit);
    }
    if (writes != nullptr) {
        ::close(pipe[1]);
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            writes->append(buffer, static_cast<std::size_t>(got));
        ::close(pipe[0]);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The writes to die before: one of each kind, a kind being the file written and the file
// written just before it (the first write of the save, each move from one file to another,
// each repeated write of one file). A save that writes its journal, a record and its index
// keys for several rows makes the same moves for each row; one kill of each is enough.
std::vector<int> oneOfEachKind(const std::string& writes) {
    std::vector<int> chosen;
    std::set<std::pair<std::string, std::string>> seen;
    std::string previous;
    int n = 0;
    for (std::size_t begin = 0; begin < writes.size();) {
        const std::size_t end = writes.find('\n', begin);
        const std::string file = writes.substr(begin, end - begin);
        ++n;
        if (seen.emplace(previous, file).second) chosen.push_back(n);
        previous = file;
        begin = end == std::string::npos ? writes.size() : end + 1;
    }
    return chosen;
}

// The change markers (*.dbj) and undo journals (*.dbu) of the office after a start: a change
// taken back or committed leaves neither, nor does a table nobody has open.
std::string markersLeft(const fsys::path& root) {
    std::string names;
    for (const auto& entry : fsys::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".dbj" && extension != ".dbu") continue;
        names += (names.empty() ? "" : " ") + fsys::relative(entry.path(), root).string();
    }
    return names;
}

}  // namespace

Rounds killAtEachKindOfWrite(const std::string& programFolder,
                             const std::vector<std::string>& files,
                             const std::function<bool()>& save,
                             const std::function<std::string()>& state, int most) {
    Rounds rounds;
    const KeptOffice kept(programFolder);
    const fw::OfficeFolders office = fw::officeFolders(programFolder);
    rounds.before = state();
    // The whole save first, to know its writes.
    std::string writes;
    const int whole = saveAndDie(files, save, 0, &writes);
    fw::settlePendingReplacements(office);
    fw::settlePendingChanges(office);
    if (const std::string left = markersLeft(programFolder); !left.empty())
        rounds.mixed.push_back("the whole save left " + left);
    rounds.after = state();
    rounds.completed = whole == 0;
    if (whole != 0) {
        rounds.mixed.push_back("the whole save ended with " + std::to_string(whole));
        kept.putBack();
        return rounds;
    }
    std::vector<std::pair<int, std::string>> killedStates;
    for (const int n : oneOfEachKind(writes)) {
        if (n > most) break;
        kept.putBack();
        const int exit = saveAndDie(files, save, n);
        // The next start.
        fw::settlePendingReplacements(office);
        fw::settlePendingChanges(office);
        if (const std::string left = markersLeft(programFolder); !left.empty())
            rounds.mixed.push_back("killed before write " + std::to_string(n) +
                                   ", the start left " + left);
        const std::string now = state();
        if (exit == 9) {
            ++rounds.killed;
            killedStates.emplace_back(n, now);
        } else {
            rounds.mixed.push_back("write " + std::to_string(n) + ": the save ended with " +
                                   std::to_string(exit) + " instead of dying");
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
