// A window's save of several tables as one change, told to the clerk when it cannot be made.
#include "framework/windowchange.h"

#include <utility>

#include "platform/gui/modaldriver.h"

namespace fw {

std::string changeRefusal(const dbf::ChangeSet& change) {
    std::string busy = change.busyText();
    if (change.reason().empty() || change.reason() == busy) return busy;
    return "Die Speicherung konnte nicht beginnen: " + change.reason() + ".";
}

std::string changeGivenUpWords(const std::string& notSaved, const dbf::ChangeSet& change,
                               bool diskFull) {
    const std::string& refusal = change.refusal();
    return notSaved + (refusal.empty() ? std::string() : "\r\n" + refusal) +
           (diskFull ? "\r\n" + std::string(kDiskFullWords) : std::string()) +
           "\r\nWas schon geschrieben war, wurde zurückgenommen.";
}

WindowChange::WindowChange(gui::Window* window, dbf::ChangeGroup group, std::string notSaved)
    : window_(window), notSaved_(std::move(notSaved)), change_(std::move(group)) {
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        diskFull_ = diskFull_ || e.osCode == rt::kOsDiskFull;
        return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
    });
    for (const dbf::ChangeSet* running : dbf::ChangeSet::runningHere()) {
        if (running->group().anchor == change_.group().anchor) joined_ = running;
    }
    if (joined_ != nullptr || change_.begin() == dbf::ChangeBegin::Ready) return;
    gui::infoBox(window_, "Hinweis", changeRefusal(change_) + "\r\n" + notSaved_);
}

WindowChange::~WindowChange() {
    rt::setErrorHandler(std::move(previous_));
}

bool WindowChange::commit(bool written) {
    if (joined_ != nullptr) return written && !joined_->refused();
    if (!change_.active()) return false;
    if (written && change_.commit()) return true;
    change_.takeBack();
    gui::infoBox(window_, "Hinweis", changeGivenUpWords(notSaved_, change_, diskFull_));
    return false;
}

}  // namespace fw
