#pragma once
// A colleague at the screen for the tests of a reorganisation at another workstation: every box
// is read, left open a while (the program waits in it as at a desk) and closed, each dialog the
// same; what the boxes said is kept, the run's words apart from any other.

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/modaldriver.h"

namespace testsupport {

class AtTheScreen final : public gui::ModalDriver {
public:
    explicit AtTheScreen(std::chrono::milliseconds leftOpen = std::chrono::milliseconds(150))
        : leftOpen_(leftOpen) {}

    std::vector<std::string> refusals;  // the run's words ("… wird gerade reorganisiert")
    std::vector<std::string> others;    // every other box, "title: text"

    gui::BoxAnswer messageBox(gui::Window*, const gui::MessageBoxRequest& request) override {
        std::this_thread::sleep_for(leftOpen_);
        if (request.text.find("wird gerade reorganisiert") != std::string::npos)
            refusals.push_back(request.text);
        else
            others.push_back(request.title + ": " + request.text);
        return request.buttons == gui::BoxButtons::YesNo ? gui::BoxAnswer::No : gui::BoxAnswer::Ok;
    }
    std::optional<std::string> openFile(gui::Window*, const gui::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(gui::Window*, const gui::FileRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(gui::Window*, const os::FolderRequest&) override {
        return std::nullopt;
    }
    bool printerSetup(gui::Window*, QPrinter&, const std::string&) override { return false; }
    std::optional<gui::Color> chooseColor(gui::Window*, gui::Color) override {
        return std::nullopt;
    }
    int runDialog(gui::DialogWindow&) override {
        std::this_thread::sleep_for(leftOpen_);
        return 0;
    }

private:
    std::chrono::milliseconds leftOpen_;
};

}  // namespace testsupport
