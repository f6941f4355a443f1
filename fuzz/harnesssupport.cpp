// Shared by the fuzz harnesses: a scratch folder, and an engine session that answers each error.
#include "fuzz/harnesssupport.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace fuzz::detail {

namespace fs = std::filesystem;

namespace {

// Picks a place for scratch files, makes a uniquely named folder there, and sets up the engine
// session the harnesses run in. Session works on the process-wide error handler and table
// settings, saving what it finds and putting that back, so nested sessions must end in the reverse
// order of their start.
fs::path scratchBase() {
    if (const char* dir = std::getenv("TARVIK_FUZZ_DIR"); dir != nullptr && *dir != 0) return dir;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

}  // namespace

ScratchFolder::ScratchFolder() {
    // mkdtemp needs the six X at the end and overwrites them in place, so path_ is taken from
    // pattern only after the call.
    std::string pattern = (scratchBase() / "tarvik-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::uint64_t fileSize(const std::string& path) {
    return fs::file_size(path);
}

Session::Session() : settings_(dbf::dbSettings()) {
    // The handler holds this, so the Session must stay where it is until its destructor has
    // replaced the handler.
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        ++errors_;
        return e.canDefault ? rt::ErrorAnswer::byDefault() : rt::ErrorAnswer::abort();
    });
    dbf::DbSettings& settings = dbf::dbSettings();
    settings.durable = false;
    settings.lockWaitMilliseconds = 0;
    settings.fileSystem = nullptr;
    settings.hideDeleted = true;
}

Session::~Session() {
    dbf::dbSettings() = settings_;
    rt::setErrorHandler(std::move(previous_));
}

}  // namespace fuzz::detail
