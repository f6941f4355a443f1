// The clerk's message about an entry moved out of the way instead of written through.
#include "framework/setasidenotice.h"

#include <utility>

#include "platform/gui/modaldriver.h"

namespace fw {

namespace {

// The gathering that lives innermost now: a run gathering inside a start hands what it gathered
// to the start's, so that the start names everything in its one box.
SetAsideGathering*& innermostGathering() {
    static SetAsideGathering* innermost = nullptr;
    return innermost;
}

std::string listItem(const os::SetAsideNotice& notice) {
    if (notice.opened)
        return "„" + notice.path + "“ (" + notice.why +
               "; geprüft, nichts davon ausgeführt) liegt jetzt in „" + notice.movedTo + "“";
    if (!notice.copyKept)
        return "„" + notice.path + "“ (" + notice.why + ") liegt jetzt in „" + notice.movedTo + "“";
    if (notice.movedTo.empty())
        return "„" + notice.path + "“ (" + notice.why +
               "): eine Kopie ließ sich nicht anlegen, es liegt unverändert an seinem Platz";
    return "„" + notice.path + "“ (" + notice.why + "): eine Kopie liegt in „" + notice.movedTo +
           "“";
}

}  // namespace

std::string setAsideText(const os::SetAsideNotice& notice) {
    if (notice.copyKept && notice.movedTo.empty()) {
        return "„" + notice.path + "“ war " + notice.why +
               ".\r\n\r\nEine Kopie davon ließ sich nicht anlegen; es liegt unverändert an seinem "
               "Platz und wird bei jedem Öffnen der Tabelle wieder genannt, bis Sie es selbst "
               "entfernen.";
    }
    if (notice.copyKept) {
        return "„" + notice.path + "“ war " + notice.why + ".\r\n\r\nEine Kopie liegt in „" +
               notice.movedTo + "“.";
    }
    // A journal found not to be the program's was opened to find so, and only then set aside.
    const std::string what = notice.opened
                                 ? "Es wurde geöffnet und geprüft, aber nichts davon ausgeführt "
                                   "und nichts hineingeschrieben"
                                 : "Es wurde weder geöffnet noch beschrieben";
    return "An der Stelle von „" + notice.path + "“ stand " + notice.why + ". " + what +
           ", sondern nach „" + notice.movedTo +
           "“ beiseitegelegt.\r\n\r\nEs bleibt dort liegen, bis Sie es selbst entfernen.";
}

void tellSetAsideEntries() {
    os::listenToSetAside([](const os::SetAsideNotice& notice) {
        gui::messageBox(nullptr, gui::BoxKind::Warning, kSetAsideTitle, setAsideText(notice));
    });
}

void stopTellingSetAsideEntries() {
    os::listenToSetAside(nullptr);
}

SetAsideGathering::SetAsideGathering(Ending ending)
    : saved_(os::listenToSetAside(nullptr)), ending_(ending), outer_(innermostGathering()) {
    innermostGathering() = this;
    if (!saved_) return;
    os::listenToSetAside([this](const os::SetAsideNotice& notice) { gathered_.push_back(notice); });
}

SetAsideGathering::~SetAsideGathering() {
    if (ending_ == Ending::OneBox) told();
    innermostGathering() = outer_;
    os::listenToSetAside(saved_);
    if (!saved_) return;
    // Not told at the run's end (it was cut short): each as it came, so that none goes unsaid.
    for (const os::SetAsideNotice& notice : std::exchange(gathered_, {})) saved_(notice);
}

void SetAsideGathering::told() {
    std::vector<os::SetAsideNotice> gathered = std::exchange(gathered_, {});
    if (!saved_ || gathered.empty()) return;
    if (outer_ != nullptr) {
        for (os::SetAsideNotice& notice : gathered) outer_->gathered_.push_back(std::move(notice));
        return;
    }
    if (gathered.size() == 1) {
        saved_(gathered.front());
        return;
    }
    gui::MessageBoxRequest box;
    box.kind = gui::BoxKind::Warning;
    box.title = kSetAsideTitle;
    box.text = "An " + std::to_string(gathered.size()) +
               " Stellen fand sich etwas, das nicht vom Programm stammt. Das Programm hat nichts "
               "dadurch geschrieben, sondern es beiseitegelegt; es bleibt dort liegen, bis Sie "
               "es selbst entfernen:";
    for (const os::SetAsideNotice& notice : gathered) box.items.push_back(listItem(notice));
    gui::modalDriver().messageBox(nullptr, box);
}

}  // namespace fw
