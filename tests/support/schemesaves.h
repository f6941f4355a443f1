#pragma once
// The commission scheme saved by this process while another workstation, in a child process,
// reads it again and again: the tests that a reader meets one whole scheme, never a mix.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "commission/masterdata/schemerules.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/error.h"

namespace testsupport {

// Saves until the scheme is no longer in use elsewhere, as the clerk would press "OK" again after
// the message; fails the test on any other answer.
inline void saveSchemeUntilFree(const std::string& dataFolder, grid::ArrayServer& rows) {
    for (int tries = 0;; ++tries) {
        const std::string refusal = prov::saveSchemeTable(dataFolder, rows);
        if (refusal.empty()) return;
        ASSERT_NE(refusal.find("anderen Benutzer"), std::string::npos) << refusal;
        ASSERT_LT(tries, 200) << refusal;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Runs readOnce in a child process again and again (ten times at least, then until the saves are
// done) while this process saves each of `saves` in turn, `times` saves in all. readOnce returns
// 0 for a read that found what it must, else the child's exit code; an error that reaches the
// child's handler ends it with 5. Checks that the child ended with 0 (`codes` says what the
// others mean) and that no error reached this process's handler. `signals` is a folder for the
// two files through which the processes tell each other when the reads run and the saves end.
inline void readWhileSavingScheme(const std::string& signals, const std::string& dataFolder,
                                  const std::function<int()>& readOnce,
                                  const std::vector<grid::ArrayServer*>& saves, int times,
                                  const char* codes) {
    const std::string ready = signals + "reader.ready";
    const std::string stop = signals + "reader.stop";
    const pid_t reader = ::fork();
    ASSERT_NE(reader, -1);
    if (reader == 0) {
        int errors = 0;
        rt::setErrorHandler([&](rt::ErrorObject&) {
            ++errors;
            return rt::ErrorAnswer::byDefault();
        });
        int code = 0;
        for (int reads = 0; code == 0 && (reads < 10 || !std::filesystem::exists(stop)); ++reads) {
            code = readOnce();
            if (code == 0 && errors > 0) code = 5;
            if (reads == 0) std::ofstream(ready) << "x";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::_exit(code);
    }
    while (!std::filesystem::exists(ready))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    int errors = 0;
    const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject&) {
        ++errors;
        return rt::ErrorAnswer::byDefault();
    });
    for (int save = 0; save < times; ++save)
        saveSchemeUntilFree(dataFolder, *saves[std::size_t(save) % saves.size()]);
    rt::setErrorHandler(previous);
    std::ofstream(stop) << "x";
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << codes << ", 5: an error reached the handler";
    EXPECT_EQ(errors, 0);
}

}  // namespace testsupport
