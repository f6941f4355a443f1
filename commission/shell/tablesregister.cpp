// Makes the table runs, the reorganisation dialog and the shell's small dialogs known by name.

#include "commission/shell/tablesregister.h"

#include "commission/shell/dateien.h"
#include "commission/shell/dlgabout.h"
#include "commission/shell/dlglaufzeitbalken.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdialogs.h"
#include "framework/dlgabout.h"
#include "framework/dlgreorganisation.h"
#include "framework/serviceregistry.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "framework/officefolders.h"

namespace prov {

namespace {

// Registers the table runs and dialogs under fixed names, so that callers need only a name and a
// list of loosely typed arguments. The two helpers turn those arguments into texts and numbers and
// put a default in place of a missing or wrongly typed one. The services that touch tables ask the
// data folder function when they run, not when they are registered. Dialogs run to their end
// inside the call and return their result, while the progress window is handed to the caller still
// open.
std::string textArgument(const fw::Arguments& arguments, std::size_t n) {
    return n < arguments.size() && arguments[n].isString() ? arguments[n].asString()
                                                           : std::string();
}

// The fraction is cut, so 99.9 becomes 99. A number passed as text counts as the wrong type and
// gives the fallback.
int intArgument(const fw::Arguments& arguments, std::size_t n, int fallback) {
    return n < arguments.size() && arguments[n].isNumber() ? int(arguments[n].asNumber())
                                                           : fallback;
}

}  // namespace

// Depends on the working folder at the moment of the call, so that must still be the program
// folder when a service runs.
std::string currentDataFolder() {
    return fw::officePartPath(os::currentFolder(), fw::OfficePart::Commission);
}

void registerTableServices() {
    // Passes the function itself, not its result; calling it here would fix the path at
    // registration.
    registerTableServices(currentDataFolder);
}

void registerTableServices(const std::function<std::string()>& dataFolder) {
    // The folder function is captured by copy, here and below, because the registered routines
    // outlive this call and a reference to the parameter would dangle.
    fw::registerRoutine("DATEIEN:ANLEGEN", [dataFolder](gui::Window& owner) {
        const gui::ScopedWaitCursor wait;
        DATEIEN(&owner, dataFolder()).ANLEGEN(&owner, false, "Voll");
    });
    // The two tables the main window tests by an exclusive open are made first when missing,
    // and only then: one that stands (made meanwhile at another workstation) stays as it is.
    fw::registerRoutine("STAMMPROVVERMITTLER", [dataFolder](gui::Window&) {
        // The answer is dropped, so a caller of this routine does not learn from it whether the
        // table could be made.
        ensureCommissionTable(dataFolder(), "ProvSV.dbf");
    });
    fw::registerRoutine("TABPROVSCHEMA", [dataFolder](gui::Window&) {
        ensureCommissionTable(dataFolder(), "TabSchem.dbf");
    });
    fw::registerDialog("DLGREORGANISATION", [dataFolder](gui::Window* owner, const fw::Arguments&) {
        schema::DLGREORGANISATION dialog(owner);
        dialog.show();
        if (dialog.result() == 1) {
            // Declared outside the inner block so that the notice outlives the run and the wait
            // cursor.
            std::string done;
            {
                // The inner block ends the wait cursor before the information box appears.
                const gui::ScopedWaitCursor wait;
                DATEIEN run(owner, dataFolder());
                // The chosen mode is read after the dialog has closed, which works because the
                // dialog object lives until the lambda returns.
                done = run.ANLEGEN(owner, true, dialog.CART()).completionNotice();
            }
            // A run that failed named its tables itself; one that refused said why.
            if (!done.empty()) gui::infoBox(owner, "Reorganisation", done);
        }
        // Tells the user's choice, not the outcome of the run: it is 1 even when tables failed.
        return dialog.result();
    });
    fw::registerDialog("DLGUSERLOG", [](gui::Window* owner, const fw::Arguments& arguments) {
        std::vector<std::string> names;
        // A missing or different argument gives an empty list, and elements that are not strings
        // are passed over. The shown count covers the kept names only: {"ADMIN", 7, "MEIER"} gives
        // 2.
        if (!arguments.empty() && arguments[0].isArray()) {
            for (const rt::Value& name : *arguments[0].asArray()) {
                if (name.isString()) names.push_back(name.asString());
            }
        }
        DLGUSERLOG dialog(owner, names);
        dialog.show();
        return dialog.result();
    });
    fw::registerDialog("DLGLOESCHEN", [](gui::Window* owner, const fw::Arguments& arguments) {
        DLGLOESCHEN dialog(owner, textArgument(arguments, 0));
        dialog.show();
        return dialog.result();
    });
    fw::registerDialog("DLGABOUT", [](gui::Window* owner, const fw::Arguments& arguments) {
        // Qualified because the framework's dialog class is meant, which receives the commission
        // program's own form.
        fw::DLGABOUT dialog(owner, aboutForm());
        dialog.APPLICATION(textArgument(arguments, 0));
        dialog.VERSION(textArgument(arguments, 1));
        dialog.COPYRIGHT(textArgument(arguments, 2));
        dialog.show();
        return dialog.result();
    });
    fw::registerWindowClass("DLGLAUFZEITBALKEN",
                            [](gui::Window& owner, const fw::Arguments& arguments) -> gui::Window* {
                                // Without arguments the range is 1 to 100 and the job text is
                                // empty.
                                auto* dialog = new DLGLAUFZEITBALKEN(
                                    &owner, intArgument(arguments, 0, 1),
                                    intArgument(arguments, 1, 100), textArgument(arguments, 2));
                                // The window outlives this call, so it is created with new and
                                // deletes itself once destroyed; the caller must not delete the
                                // pointer.
                                dialog->deleteWhenDestroyed();
                                return dialog;
                            });
}

}  // namespace prov
