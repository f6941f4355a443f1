// The desktop of the system: Qt's desktop services open files and addresses with the user's
// handlers; programs are started without a shell.

#include "platform/os/desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

namespace os {
namespace {

FolderChooser folderChooser = nullptr;

QString toQt(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

class SystemDesktop final : public Desktop {
public:
    bool openPath(const std::string& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(path)));
    }

    bool openUrl(const std::string& url) override {
        return QDesktopServices::openUrl(
            QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size()))));
    }

    // The program runs in a session of its own, as our child until it ends: a thread waits for
    // its end, so that it never stays behind as a zombie of ours. (Started through a second
    // fork it would be adopted by whoever collects orphans, and where that is we ourselves, as
    // the first process of a container or its collector of orphans, it would stay a zombie.)
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
        if (!workingFolder.empty())
            ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        // Signals as a program expects them at start: none blocked, none ignored.
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(&attributes, &none);
        ::posix_spawnattr_setsigdefault(&attributes, &all);
        ::posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        const int failed =
            ::posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) return false;
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }

    std::optional<std::string> chooseFolder(const FolderRequest& request) override {
        return folderChooser != nullptr ? folderChooser(request) : std::nullopt;
    }
};

}  // namespace

void setFolderChooser(FolderChooser chooser) {
    folderChooser = chooser;
}

namespace detail {

Desktop& systemDesktop() {
    static SystemDesktop desktop;
    return desktop;
}

}  // namespace detail
}  // namespace os
