// The one listener of what was set aside.
#include "platform/folder/setaside.h"

#include <utility>

namespace os {

namespace {

SetAsideListener& setAsideListener() {
    static SetAsideListener listener;
    return listener;
}

}  // namespace

SetAsideListener listenToSetAside(SetAsideListener listener) {
    return std::exchange(setAsideListener(), std::move(listener));
}

bool setAsideIsHeard() {
    return static_cast<bool>(setAsideListener());
}

void tellSetAside(const SetAsideNotice& notice) {
    // A copy: the listener may put another in its place while it is told.
    if (const SetAsideListener listener = setAsideListener()) listener(notice);
}

std::string standingWords(const struct stat& entry) {
    if (S_ISLNK(entry.st_mode)) return "eine symbolische Verknüpfung";
    if (S_ISDIR(entry.st_mode)) return "ein Ordner";
    if (S_ISREG(entry.st_mode) && entry.st_nlink > 1) return "ein zweiter Name einer anderen Datei";
    if (S_ISREG(entry.st_mode)) return "eine Datei";
    return "keine gewöhnliche Datei";
}

}  // namespace os
