// A window's save of several tables as one change, told to the clerk when it cannot be made.
#include "framework/windowchange.h"

#include <utility>

#include "platform/gui/modaldriver.h"

namespace fw {

std::string changeRefusal(const dbf::ChangeSet& change) {
    const std::string busy = change.busyText();
    if (change.reason().empty() || change.reason() == busy) return busy;
    return "Die Speicherung konnte nicht beginnen: " + change.reason() + ".";
}

WindowChange::WindowChange(gui::Window* window, dbf::ChangeGroup group, std::string notSaved)
    : window_(window), notSaved_(std::move(notSaved)), change_(std::move(group)) {
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        diskFull_ = diskFull_ || e.osCode == rt::kOsDiskFull;
        return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
    });
    for (const dbf::ChangeSet* running : dbf::ChangeSet::runningHere()) {
        if (running->group().anchor == change_.group().anchor) joined_ = true;
    }
    if (joined_ || change_.begin() == dbf::ChangeBegin::Ready) return;
    gui::infoBox(window_, "Hinweis", changeRefusal(change_) + "\r\n" + notSaved_);
}

WindowChange::~WindowChange() {
    rt::setErrorHandler(std::move(previous_));
}

bool WindowChange::commit(bool written) {
    if (joined_) return written;
    if (!change_.active()) return false;
    // A write that failed for a full disk on the way leaves the save short: none of it stays.
    if (written && !diskFull_ && change_.commit()) return true;
    change_.takeBack();
    gui::infoBox(window_, "Hinweis",
                 notSaved_ + (diskFull_ ? "\r\n" + std::string(kDiskFullWords) : std::string()) +
                     "\r\nWas schon geschrieben war, wurde zurückgenommen.");
    return false;
}

}  // namespace fw
