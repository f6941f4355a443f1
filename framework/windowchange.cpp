// A window's save of several tables as one change, told to the clerk when it cannot be made.
#include "framework/windowchange.h"

#include <utility>

#include "framework/collectederrors.h"
#include "platform/gui/modaldriver.h"

namespace fw {

std::string changeRefusal(const dbf::ChangeSet& change) {
    std::string busy = change.busyText();
    if (change.reason().empty() || change.reason() == busy) return busy;
    std::string words = "Die Speicherung konnte nicht beginnen: " + change.reason() + ".";
    // The reason names the full disk already: what to do follows.
    if (change.diskFull())
        words += "\r\n" + std::string(kMakeRoomWords) + " und versuchen Sie es noch einmal.";
    return words;
}

std::string changeGivenUpWords(const std::string& notSaved, const dbf::ChangeSet& change,
                               bool diskFull) {
    const std::string& refusal = change.refusal();
    return notSaved + (refusal.empty() ? std::string() : "\r\n" + refusal) +
           (diskFull ? "\r\n" + diskFullText() : std::string()) +
           "\r\nWas schon geschrieben war, wurde zurückgenommen.";
}

std::string changeGivenUpWords(const std::string& notSaved, const dbf::ChangeSet& change,
                               const CollectedErrors& failures) {
    return changeGivenUpWords(notSaved, change, change.diskFull() || failures.diskFull());
}

WindowChange::WindowChange(gui::Window* window, dbf::ChangeGroup group, std::string notSaved)
    : window_(window), notSaved_(std::move(notSaved)), change_(std::move(group)) {
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        // A full disk is the save's to tell, once, with what to do: the write fails at once
        // instead of being offered again in the program's error box, and the commit takes the
        // whole save back. A save that joined another leaves it to that one.
        if (!joined_ && e.canDefault && isDiskFull(e)) {
            diskFull_ = true;
            return rt::ErrorAnswer::byDefault();
        }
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
    // A write that failed for a full disk on the way leaves the save short: none of it stays.
    if (written && !diskFull_ && change_.commit()) return true;
    diskFull_ = diskFull_ || change_.diskFull();
    change_.takeBack();
    gui::infoBox(window_, "Hinweis", changeGivenUpWords(notSaved_, change_, diskFull_));
    return false;
}

}  // namespace fw
