// Starting a real program with the clerk preloaded, and waiting for its end.
#include "tests/support/clerkrun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace clerk {

// Everything the child needs, the steps file, the arguments and the environment, is built before
// the fork, so the child itself allocates nothing. A failed fork returns the default result: not
// exited, code -1, no output.
DayResult runDay(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& folder, const std::vector<std::string>& steps,
                 int seconds, std::uint64_t addressSpace) {
    const std::filesystem::path stepsFile = folder / "clerk-steps.txt";
    const std::filesystem::path outputFile = folder / "clerk-output.txt";
    {
        // The block ends the stream's life here, so the steps are flushed to disk before the
        // program that reads them starts.
        std::ofstream out(stepsFile);
        for (const std::string& step : steps) out << step << '\n';
    }
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers lead into the strings of args, so args must not grow or change from here until
    // execve.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The clerk's own settings folder of this day, beside the clerk's steps.
    const std::filesystem::path settings = folder / "clerk-settings";
    std::filesystem::create_directories(settings);
    // The environment as this program has it, with the platform, the clerk, the steps and the
    // settings folder.
    std::vector<std::string> environment{
        "QT_QPA_PLATFORM=offscreen", std::string("LD_PRELOAD=") + TARVIK_CLERK_LIBRARY,
        "TARVIK_CLERK_STEPS=" + stepsFile.string(), "XDG_CONFIG_HOME=" + settings.string()};
    // Inherited entries for the four names set above are dropped, so each name stands once and no
    // older value can win. An inherited LD_PRELOAD is therefore replaced, not extended.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "LD_PRELOAD" && name != "TARVIK_CLERK_STEPS" &&
            name != "XDG_CONFIG_HOME")
            environment.push_back(entry);
    }
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    DayResult result;
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The output file is opened before chdir, so a relative path still resolves from the
        // test's own directory. The copies on 1 and 2 survive the exec, while `out` itself closes
        // there.
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        const struct rlimit limit { rlim_t(addressSpace), rlim_t(addressSpace) };
        // Set in the child, the limit spares the test process and stays in force across execve.
        if (addressSpace != 0 && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pid_t done = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, so `done` is 0 after the loop only
    // when the deadline came first.
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    // `done` stays 0 after a kill, so a program killed for its time counts as not exited, normally
    // with 9 (SIGKILL) as its code.
    result.exited = done == child && WIFEXITED(status);
    result.exitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                      : WIFSIGNALED(status) ? WTERMSIG(status)
                                            : -1;
    std::ifstream in(outputFile);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

std::vector<std::string> windowSteps(std::string_view road,
                                     std::span<const std::pair<const char*, const char*>> windows) {
    std::vector<std::string> steps;
    // Three steps a window: road "menu" and item "Stammdaten|Konten" give
    // "menu|Stammdaten|Konten", then the wait and the close for its caption. The count given to
    // endedCleanly must include all three.
    for (const auto& [item, caption] : windows) {
        steps.push_back(std::string(road) + "|" + item);
        steps.push_back(std::string("window|") + caption);
        steps.push_back(std::string("close|") + caption);
    }
    return steps;
}

::testing::AssertionResult endedCleanly(const DayResult& day, std::size_t steps) {
    // The text before the number matters: with 3 steps expected, "clerk: 13 steps done" does not
    // match. The clerk skips blank lines, so blank steps must not be counted.
    const bool allDone =
        day.output.find("clerk: " + std::to_string(steps) + " steps done") != std::string::npos;
    const bool heapDamaged = day.output.find("malloc") != std::string::npos ||
                             day.output.find("free()") != std::string::npos;
    if (allDone && day.exited && day.exitCode == 0 && !heapDamaged)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (allDone ? "" : "not every step done; ")
           << (day.exited ? "exit code " : "ended by signal or killed: ") << day.exitCode
           << (heapDamaged ? "; the heap was damaged" : "") << "\n"
           << day.output;
}

std::string mainProgram() {
    return TARVIK_MAIN_PROGRAM;
}

std::string commissionProgram() {
    return TARVIK_COMMISSION_PROGRAM;
}

}  // namespace clerk
