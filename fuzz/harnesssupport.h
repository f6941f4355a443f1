#pragma once
// What the harnesses share: a scratch folder for the files an input becomes, and a session of
// the table engine with a handler that answers every error without a dialog.

#include "platform/dbf/dbsettings.h"
#include "platform/runtime/error.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz::detail {

// A fresh folder that lives as long as the object, under $TARVIK_FUZZ_DIR, else /dev/shm (a
// harness writes its files thousands of times a second), else the temporary folder.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void writeFile(const std::string& path, std::string_view bytes);
std::uint64_t fileSize(const std::string& path);

// Installs a handler that answers Default where the error allows it and Abort otherwise, and
// counts the errors; switches off syncing and lock waits of the table engine. Both are put
// back on destruction.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int errors() const { return errors_; }

private:
    int errors_ = 0;
    rt::ErrorHandler previous_;
    dbf::DbSettings settings_;
};

}  // namespace fuzz::detail
