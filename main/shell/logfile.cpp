// The append-only text file of the error logs; text not yet written goes out before the next entry.
#include "main/shell/logfile.h"

#include <sys/stat.h>

#include <cstdlib>

#include "framework/officefolder.h"
#include "main/shell/errorruntime.h"
#include "main/shell/fileobject.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"

namespace {

std::string defaultLogPath() {
    for (const char* variable : {"TEMP", "TMP"}) {
        const char* folder = std::getenv(variable);
        if (folder != nullptr && *folder != '\0')
            return os::nativePath(std::string(folder) + "\\LOGFILE.LOG");
    }
    return os::joinPath(os::parentFolder(shell::errorRuntime().moduleFileName()), "LOGFILE.LOG");
}

// A log is the program's own file: whatever else stands at its name (a link, a FIFO, a folder, a
// second name of another file) is set aside and named, so that the log is made fresh there
// instead of being written through it.
void makeRoomForLog(const std::string& path) {
    const std::optional<fw::FolderEntry> at = fw::entryAt(path);
    if (!at) return;
    const std::optional<struct stat> there = at->folder.entry(at->name);
    if (there && (!S_ISREG(there->st_mode) || there->st_nlink != 1))
        at->folder.setAsideTold(at->name);
}

}  // namespace

LOGFILE::LOGFILE(std::optional<std::string> path, std::optional<bool> lineBreak,
                 std::optional<bool> withDate, std::optional<bool> withTime)
    : path_(path ? os::nativePath(*path) : defaultLogPath()),
      file_(std::make_unique<FILEOBJECT>(path_)),
      lineBreak_(lineBreak.value_or(true)),
      withDate_(withDate.value_or(false)),
      withTime_(withTime.value_or(false)),
      lastError_(std::int16_t(shell::dosError())) {
    makeRoomForLog(file_->FULLPATH());
    const std::intptr_t handle = file_->EXISTS()
                                     ? file_->OPEN(FILEOBJECT::kReadWrite | FILEOBJECT::kDenyNone)
                                     : file_->CREATE(FILEOBJECT::kNormal);
    if (handle == -1) {
        lastError_ = std::int16_t(shell::dosError());
        isOpen_ = false;
    } else {
        isOpen_ = true;
    }
}

LOGFILE::~LOGFILE() {
    CLOSE();
}

bool LOGFILE::flush() {
    file_->GOBOTTOM();
    const long written = file_->WRITE(buffer_);
    if (written >= 0 && std::size_t(written) == buffer_.size()) {
        buffer_.clear();
        return true;
    }
    // Only the part that did not reach the file stays pending; sending the whole text again
    // would repeat its first part in the file.
    if (written > 0) buffer_.erase(0, std::size_t(written));
    lastError_ = std::int16_t(shell::dosError());
    return false;
}

bool LOGFILE::WRITE(std::string_view text) {
    if (withDate_) buffer_ += rt::dtos(rt::today()) + " ";
    if (withTime_) buffer_ += rt::timeOfDay().text() + " ";
    buffer_ += text;
    if (lineBreak_) buffer_ += "\r\n";
    return flush();
}

bool LOGFILE::CLOSE() {
    if (!isOpen_) return true;
    if (!buffer_.empty()) flush();
    if (file_->CLOSE() != 0) {
        lastError_ = std::int16_t(shell::dosError());
        return false;
    }
    isOpen_ = false;
    return true;
}
