#pragma once
// What the table engine's benchmarks share: their command line "N FOLDER", their stop on any
// table error, and the fixed-width digits their records are made of.

#include "platform/dbf/dbsettings.h"
#include "platform/runtime/error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// Ends the benchmark with the reason, named after the program.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}

// value with leading zeros to width digits.
inline std::string digits(long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", width, value);
    return buf;
}

struct TableRun {
    long n;
    std::string folder;
};

// Reads "N FOLDER" (a usage line and exit 2 otherwise), writes without a sync per record, as a
// bulk load does, and ends the benchmark on any error of the table layer.
inline TableRun startTableRun(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s N FOLDER\n", program_invocation_short_name);
        std::exit(2);
    }
    const long n = std::strtol(argv[1], nullptr, 10);
    if (n < 1) fail("N must be at least 1");
    dbf::dbSettings().durable = false;
    rt::setErrorHandler([](rt::ErrorObject& e) -> rt::ErrorAnswer {
        fail(e.operation + " " + e.fileName + ": " + e.description);
    });
    return {n, argv[2]};
}

}  // namespace bench
