// The test desktop that records each request and answers the folder dialog from a script.
#include "platform/os/recordingdesktop.h"

#include <unistd.h>

#include <cerrno>

#include "platform/os/programstart.h"

namespace os {

// Appends one DesktopCall per request to calls_, in the order the requests arrive, and passes
// nothing on to the system. The methods that open or start something then answer with accepting_,
// so a refused request is recorded too. chooseFolder takes its answer from the queue folders_
// instead.
bool RecordingDesktop::openPath(const std::string& path) {
    calls_.push_back({DesktopCall::Kind::OpenPath, path, {}, {}, {}, {}});
    return accepting_;
}

bool RecordingDesktop::openUrl(const std::string& url) {
    calls_.push_back({DesktopCall::Kind::OpenUrl, url, {}, {}, {}, {}});
    return accepting_;
}

bool RecordingDesktop::startProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& workingFolder) {
    calls_.push_back({DesktopCall::Kind::StartProgram, program, arguments, workingFolder, {}, {}});
    return accepting_;
}

bool RecordingDesktop::startProgramFile(const ProgramToStart& program,
                                        const std::vector<std::string>& arguments) {
    std::string content;
    char piece[65536];
    // pread with an offset of its own ignores the descriptor's position, which for a sealed script
    // stands at the end after writing; the copy therefore still begins at byte 0.
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(program.startedFd(), piece, sizeof piece, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(piece, static_cast<std::size_t>(n));
        at += n;
    }
    calls_.push_back({DesktopCall::Kind::StartProgram,
                      program.path(),
                      arguments,
                      program.opened.folder ? program.opened.folder->path() : std::string(),
                      {},
                      std::move(content)});
    return accepting_;
}

std::optional<std::string> RecordingDesktop::chooseFolder(const FolderRequest& request) {
    calls_.push_back({DesktopCall::Kind::ChooseFolder, request.caption, {}, {}, request, {}});
    // An empty queue and a queued std::nullopt both come back as cancel, but only the queued one
    // is used up.
    if (folders_.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(folders_.front());
    folders_.pop_front();
    return answer;
}

}  // namespace os
