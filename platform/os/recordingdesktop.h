#pragma once
// A desktop for tests: records every request instead of carrying it out, and answers the folder
// dialog from a script.
//
//   os::RecordingDesktop fake;
//   os::ScopedDesktop guard(fake);
//   os::sendMail("anna@firma.de");
//   EXPECT_EQ(fake.calls().at(0).target, "mailto:anna@firma.de");

#include "platform/os/desktop.h"

#include <deque>

namespace os {

struct DesktopCall {
    enum class Kind { OpenPath, OpenUrl, StartProgram, ChooseFolder };
    Kind kind;
    std::string target;                  // path, address, program, or the dialog's caption
    std::vector<std::string> arguments;  // StartProgram
    std::string workingFolder;           // StartProgram
    FolderRequest request;               // ChooseFolder
    std::string content;                 // StartProgram of a program read: the bytes started
};

class RecordingDesktop final : public Desktop {
public:
    bool openPath(const std::string& path) override;
    bool openUrl(const std::string& url) override;
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;
    // Records the program's path, the arguments, its folder and the bytes that would run.
    bool startProgramFile(const ProgramToStart& program,
                          const std::vector<std::string>& arguments) override;
    // Answers with the next scripted folder; nothing (cancel) when the script is used up.
    std::optional<std::string> chooseFolder(const FolderRequest& request) override;

    const std::vector<DesktopCall>& calls() const { return calls_; }
    // What openPath, openUrl and startProgram answer (true unless a test wants a refusal).
    void setAccepting(bool accepting) { accepting_ = accepting; }
    // Queues the answer of one folder dialog: a folder, or std::nullopt for cancel.
    void answerFolder(std::optional<std::string> folder) { folders_.push_back(std::move(folder)); }

private:
    std::vector<DesktopCall> calls_;
    std::deque<std::optional<std::string>> folders_;
    bool accepting_ = true;
};

}  // namespace os
