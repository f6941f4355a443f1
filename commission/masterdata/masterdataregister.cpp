// Makes the master-data windows and dialogs known by name for the main window and other areas.

#include "commission/masterdata/masterdataregister.h"

#include <functional>

#include "commission/masterdata/accountwindow.h"
#include "commission/masterdata/dlgmahntexte.h"
#include "commission/masterdata/dlgvertragsfilter.h"
#include "commission/masterdata/dtastammgesell.h"
#include "framework/commission/serverobject.h"
#include "commission/masterdata/openedwindow.h"
#include "framework/serviceregistry.h"
#include "platform/os/paths.h"
#include "framework/officefolders.h"

namespace prov {

namespace {

using FolderSource = std::function<std::string()>;

// Takes the folder as a function, not as text: each window factory keeps its own copy and calls it
// when a window is created, so the folder is determined then and not at registration. The two
// dialogs do not use it, because they work on the table passed as their first argument.
void registerAll(const FolderSource& programFolder) {
    fw::registerDialog("DLGVERTRAGSFILTER", [](gui::Window* owner, const fw::Arguments& args) {
        dbf::DbServer* table = args.empty() ? nullptr : fwc::serverOf(args[0]);
        // A missing argument, one without a server, or a closed table ends with 0 before any
        // dialog is built.
        if (table == nullptr || !table->used()) return 0;
        return runContractFilter(owner, *table);
    });
    fw::registerDialog("DLGMAHNTEXTE", [](gui::Window* owner, const fw::Arguments& args) {
        dbf::DbServer* texts = args.empty() ? nullptr : fwc::serverOf(args[0]);
        if (texts == nullptr || !texts->used()) return 0;
        // Only the symbol BEARBEITEN selects editing; a missing second argument or any other value
        // opens the dialog as NEU.
        const bool editing =
            args.size() > 1 && args[1].isSymbol() && args[1].asSymbol() == rt::Symbol("BEARBEITEN");
        DLGMAHNTEXTE dialog(owner, *texts,
                            editing ? DLGMAHNTEXTE::Mode::BEARBEITEN : DLGMAHNTEXTE::Mode::NEU);
        dialog.show();
        return dialog.result();
    });
    fw::registerWindowClass(
        "DTASTAMMKONTO", [programFolder](gui::Window& owner, const fw::Arguments&) {
            // This window receives the path of the commission part, whereas DTASTAMMGESELL below
            // receives the program folder itself.
            auto* window = new DTASTAMMKONTO(
                &owner, fw::officePartPath(programFolder(), fw::OfficePart::Commission));
            return shownWhenOpened(window, window->opened());
        });
    fw::registerWindowClass("DTASTAMMGESELL",
                            [programFolder](gui::Window& owner, const fw::Arguments&) {
                                auto* window = new DTASTAMMGESELL(&owner, programFolder());
                                return shownWhenOpened(window, window->opened());
                            });
}

}  // namespace

void registerMasterDataServices() {
    registerAll([] {
        std::string folder = os::currentFolder();
        // The folder has to end in a slash, so "/office" becomes "/office/" and "/office/" stays
        // as it is.
        if (folder.empty() || folder.back() != '/') folder += '/';
        return folder;
    });
}

void registerMasterDataServices(const std::string& programFolder) {
    registerAll([programFolder] { return programFolder; });
}

}  // namespace prov
