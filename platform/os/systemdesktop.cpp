// The desktop of the system: Qt's desktop services open files and addresses with the user's
// handlers; programs are started without a shell.

#include "platform/os/desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/os/programstart.h"

namespace os {
namespace {

FolderChooser folderChooser = nullptr;

QString toQt(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A thread waits for the program's end, so that it never stays behind as a zombie of ours.
// (Started through a second fork it would be adopted by whoever collects orphans, and where that
// is we ourselves, as the first process of a container or its collector of orphans, it would
// stay a zombie.)
void awaitEnd(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// The program and its arguments as the system takes them; the words must outlive the vector.
std::vector<char*> argumentVector(std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// The child's part of a start from a descriptor, between fork and exec: only calls that are safe
// there. A session of its own, signals as a program expects them at start (none blocked, none
// ignored), the folder the program stands in as working folder, then the descriptor itself
// started; a script's interpreter reads it by its name in /dev/fd, so it stays open across the
// start. On failure the system's error goes back through the report pipe.
[[noreturn]] void startInChild(int program, int folder, char* const* argv, int report) {
    ::setsid();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if ((folder < 0 || ::fchdir(folder) == 0) && ::fcntl(program, F_SETFD, 0) == 0)
        ::execveat(program, "", argv, environ, AT_EMPTY_PATH);
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(report, &error, sizeof error);
    ::_exit(127);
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

    // The program runs in a session of its own, as our child until it ends (awaitEnd).
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = argumentVector(words);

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
        awaitEnd(child);
        return true;
    }

    // The same from the descriptor of the program read, which the system cannot exchange for
    // another file: a fork, and in the child the start of that descriptor (startInChild).
    bool startProgramFile(const ProgramToStart& program,
                          const std::vector<std::string>& arguments) override {
        std::vector<std::string> words{program.path()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = argumentVector(words);
        const int folder = program.opened.folder ? program.opened.folder->fd() : -1;
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0) return false;
        // No signal reaches the child before it has set every handler back.
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &before);
        const pid_t child = ::fork();
        if (child == 0) startInChild(program.startedFd(), folder, argv.data(), report[1]);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        ::close(report[1]);
        if (child < 0) {
            ::close(report[0]);
            return false;
        }
        int error = 0;
        ssize_t told = 0;
        while ((told = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        ::close(report[0]);
        if (told > 0) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            errno = error;
            return false;
        }
        awaitEnd(child);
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
