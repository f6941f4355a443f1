// Registers the memo window, its reminder pages, dialogs and rebuild routine by name.
#include "main/memo/memoclasses.h"

#include "main/memo/dlgmemoauswahl.h"
#include "main/memo/dlgmemodatenabfrage.h"
#include "main/memo/dlgmemokalender.h"
#include "main/memo/dtamemo.h"
#include "main/memo/memodatenerzeugen.h"
#include "main/memo/memosettings.h"
#include "main/memo/reminderpage.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"

namespace memo {

void registerMemoClasses() {
    // The fourteen reminder pages, made by the memo window as its tabs.
    registerReminderPages();
    shell::registerRoutine("MEMODATENERZEUGEN", &MEMODATENERZEUGEN);
    // The main window's first start: the memo areas and horizon proposed where none are set.
    shell::registerRoutine("MEMOEINSTELLUNGENVORSCHLAGEN", [](gui::Window&) {
        const fw::TableFolders folders = shell::programFolders();
        proposeSettings(folders.inProgram(kMemoIni), folders.inProgram(kMemoAusIni));
    });
    // The memo window, opened by the main window's DATEIMEMO2 with itself as owner.
    shell::registerWindowClass("DTAMEMO", [](gui::Window& owner, const shell::Arguments&) {
        auto* window = new DTAMEMO(&owner);
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
    // The main window's memo command when today's data are there: {0}.
    shell::registerDialog("DLGMEMODATENABFRAGE", [](gui::Window* owner, const shell::Arguments&) {
        DLGMEMODATENABFRAGE dialog(owner);
        dialog.show();
        return dialog.result();
    });
    // The main window's DATEIMEMOKALENDER: {0}.
    shell::registerDialog("DLGMEMOKALENDER", [](gui::Window* owner, const shell::Arguments&) {
        DLGMEMOKALENDER dialog(owner);
        dialog.show();
        return dialog.result();
    });
    // The settings window's memo page.
    shell::registerDialog("DLGMEMOAUSWAHL", [](gui::Window* owner, const shell::Arguments&) {
        DLGMEMOAUSWAHL dialog(owner);
        dialog.show();
        return dialog.result();
    });
}

}  // namespace memo
