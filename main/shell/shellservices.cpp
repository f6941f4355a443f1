// Makes the password queries, settings window and backup dialog reachable by the main window.
#include "main/shell/shellservices.h"

#include "main/backup/backuprestore.h"
#include "main/backup/dlgbackup.h"
#include "main/shell/dlgpasswortabfrage.h"
#include "main/shell/dlgpasswortabfragevm.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/tabeinstell.h"
#include "main/shell/winshell.h"

namespace shell {

// Enters three dialogs and one window class in the service registry under the names callers use. A
// dialog lives on the stack of its factory, which reads the result after show() returns and before
// the dialog goes out of scope.
void registerShellServices() {
    registerDialog("DLGPASSWORTABFRAGE", [](gui::Window* owner, const Arguments&) {
        DLGPASSWORTABFRAGE dialog(owner);
        dialog.show();
        return dialog.RESULT();
    });
    registerDialog("DLGPASSWORTABFRAGEVM", [](gui::Window* owner, const Arguments&) {
        DLGPASSWORTABFRAGEVM dialog(owner);
        dialog.show();
        return dialog.RESULT();
    });
    registerWindowClass("TABEINSTELL", [](gui::Window& owner, const Arguments&) -> gui::Window* {
        auto* window = new TABEINSTELL(&owner);
        // This window outlives the factory call, so it is on the heap and deletes itself once
        // destroyed; the caller must not delete it.
        window->deleteWhenDestroyed();
        return window;
    });
    registerDialog("DLGBACKUP", [](gui::Window* owner, const Arguments&) {
        schema::BackupContext ctx;
        // Without a main window ctx.data keeps its default and the dialog is opened all the same.
        if (const WINSHELL* main = mainShell()) ctx.data = main->buildContext();
        schema::DLGBACKUP dialog(owner, ctx);
        dialog.show();
        return dialog.result();
    });
}

}  // namespace shell
