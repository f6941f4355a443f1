// The libFuzzer entry of one harness; TARVIK_FUZZ_ENTRY names its function (CMakeLists.txt).
// A harness that reports a fault aborts, so that the fuzzer keeps the input.

#include "fuzz/harness.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef TARVIK_FUZZ_GUI
#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The reader lays out documents and decodes pictures: it needs the application object for
    // the whole run.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

// The font configuration library keeps what it read for the process's life.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault =
        fuzz::TARVIK_FUZZ_ENTRY(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "harness fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
