// Makes the login dialog, the user administration and the login routines known by name.

#include <functional>

#include "commission/shell/dtastammanwender.h"
#include "commission/shell/logindialogs.h"
#include "commission/shell/loginrights.h"
#include "framework/serviceregistry.h"
#include "platform/os/paths.h"
#include "framework/officefolders.h"

namespace prov {

namespace {

using FolderSource = std::function<std::string()>;

// The folder source is copied into the handlers and called when a dialog, window or logoff is
// asked for, not at registration.
void registerAll(const FolderSource& folder) {
    fw::registerDialog("DLGPASSWORT", [folder](gui::Window* owner, const fw::Arguments&) {
        DLGPASSWORT dialog(owner, folder());
        dialog.show();
        return dialog.RESULT();
    });
    fw::registerWindowClass("DTASTAMMANWENDER", [folder](gui::Window& owner, const fw::Arguments&) {
        auto* window = new DTASTAMMANWENDER(&owner, folder());
        // Nothing here deletes the window later: the caller gets a plain pointer, so the window
        // has to be told to delete itself before it is handed out.
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
    fw::registerRoutine("FUNKTIONENEINLESEN", [](gui::Window&) { FUNKTIONENEINLESEN(); });
    fw::registerRoutine("ABMELDEN", [folder](gui::Window&) { ABMELDEN(folder()); });
}

}  // namespace

void registerLoginServices() {
    // The working folder is read again at each call, so a later change of it moves the data folder
    // too.
    registerAll([] { return fw::officePartPath(os::currentFolder(), fw::OfficePart::Commission); });
}

void registerLoginServices(const std::string& dataFolder) {
    // The handlers outlive this call, so the lambda keeps its own copy of the folder instead of
    // the reference.
    registerAll([dataFolder] { return dataFolder; });
}

}  // namespace prov
