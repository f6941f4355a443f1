#pragma once
// What a program a test started for real wrote: the text of the file it writes, once it is there
// and written (the program runs on its own, a moment after its start), the file then removed so
// that the next start writes it anew. "" when no such file came within seconds.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace testsupport {

inline std::string writtenByStartedProgram(const std::filesystem::path& file) {
    std::string text;
    for (int i = 0; i < 400 && text.empty(); ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return text;
}

}  // namespace testsupport
