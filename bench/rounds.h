#pragma once
// Steps measured in programs started afresh, as a clerk's program starts: the benchmark starts
// itself again for each round with the arguments given, reads the lines "step milliseconds"
// each round prints, and prints per step the median of the rounds (every round's figures go to
// stderr). A first opening is only a first opening in a program that has not opened it before,
// and a loaded machine is read from several rounds, not from one.

#include <QApplication>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/benchline.h"
#include "platform/os/hugeheap.h"

namespace bench {

// Starts the benchmark again with the arguments (args[0] its name as started) and waits for it;
// what it printed goes into output. Whether it ended with exit code 0.
inline bool startAgain(const std::vector<std::string>& args, std::string& output) {
    // Everything the child needs is made before the fork: it only execs.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return false;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(out[0]);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[1]);
        ::execv("/proc/self/exe", argv.data());
        std::_Exit(127);
    }
    ::close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What one round printed: its steps in order, with their milliseconds; empty when the round
// failed.
inline std::vector<std::pair<std::string, double>> oneRound(const std::vector<std::string>& args) {
    std::string text;
    if (!startAgain(args, text)) return {};
    std::vector<std::pair<std::string, double>> steps;
    std::istringstream lines(text);
    std::string step;
    double ms = 0;
    while (lines >> step >> ms) steps.emplace_back(step, ms);
    return steps;
}

// Runs `rounds` rounds, each starting the program once with each list of arguments (args[0] is
// its name as started), and prints each step's median; false when a round failed.
inline bool medianOfRounds(const std::vector<std::vector<std::string>>& programs, int rounds) {
    std::vector<std::pair<std::string, std::vector<double>>> figures;
    for (int round = 1; round <= rounds; ++round) {
        std::vector<std::pair<std::string, double>> steps;
        for (const std::vector<std::string>& args : programs) {
            const auto started = oneRound(args);
            if (started.empty()) {
                std::fprintf(stderr, "round %d failed\n", round);
                return false;
            }
            steps.insert(steps.end(), started.begin(), started.end());
        }
        for (const auto& step : steps) {
            std::fprintf(stderr, "round %d: %s %.2f\n", round, step.first.c_str(), step.second);
            auto at = std::find_if(figures.begin(), figures.end(),
                                   [&](const auto& entry) { return entry.first == step.first; });
            if (at == figures.end()) at = figures.insert(figures.end(), {step.first, {}});
            at->second.push_back(step.second);
        }
    }
    for (auto& [step, values] : figures) {
        std::sort(values.begin(), values.end());
        line(step.c_str(), values[(values.size() - 1) / 2]);
    }
    return true;
}

// The program's events until none is left (a few turns of the loop, as a clerk's program idles).
inline void runDry() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A benchmark of a window's opening in a program started on an office.
struct OpeningBench {
    const char* usage;  // "allocation_opening FOLDER [CONTRACTS [ROUNDS]]"
    int size;           // the office's size when none is given
    const char* built;  // the file that FOLDER holds once the offices are built
    // Builds the offices of that size in the folder; argv0 starts the benchmark again.
    std::function<bool(const std::string& folder, int size, const std::string& argv0)> build;
    // One measurement in a program of its own, on the office of that name: prints its lines, 0
    // when it measured.
    std::function<int(const std::string& folder, const std::string& office)> measure;
    // The offices each round measures, one program for each.
    std::vector<std::string> offices = {""};
    // Other modes of the benchmark started again (FOLDER MODE), by name.
    std::vector<std::pair<std::string, std::function<int(const std::string& folder)>>> modes;
};

// main() of such a benchmark: FOLDER [SIZE [ROUNDS]] builds the offices in FOLDER unless it holds
// them, then measures ROUNDS rounds (5 when not given), each starting one program for each
// office as the launcher starts it, with its heap in huge pages where the system offers them on
// request; FOLDER --measure OFFICE is one measurement, FOLDER MODE one of the other modes.
// Offscreen unless another platform is asked for (a display check).
inline int openingMain(int argc, char** argv, const OpeningBench& bench) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", bench.usage);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    const std::string mode = argc > 2 ? argv[2] : "";
    // A round: the program as the launcher started it, which puts the heap request back first.
    if (mode == "--measure") os::forgetHugeHeapRequest();
    QApplication app(argc, argv);
    if (mode == "--measure") return bench.measure(folder, argc > 3 ? argv[3] : "");
    for (const auto& [name, run] : bench.modes)
        if (mode == name) return run(folder);
    const int size = argc > 2 ? std::atoi(argv[2]) : bench.size;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (size < 1) return 2;
    if (!std::filesystem::exists(folder + bench.built)) {
        const auto start = Clock::now();
        if (!bench.build(folder, size, argv[0])) return 1;
        line("build", since(start));
    }
    os::requestHugeHeapForNextProgram();
    std::vector<std::vector<std::string>> programs;
    for (const std::string& office : bench.offices)
        programs.push_back({argv[0], folder, "--measure", office});
    return medianOfRounds(programs, rounds) ? 0 : 1;
}

}  // namespace bench
