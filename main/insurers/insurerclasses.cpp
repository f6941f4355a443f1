// Registers the insurer window, its pages and the software path dialog by name.
#include "main/insurers/insurerclasses.h"

#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/insurers/dlgsoftware.h"
#include "main/insurers/dtagesell.h"
#include "main/insurers/insurerpages.h"
#include "main/insurers/tabgesell1.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

// The software path dialog for a caller outside the insurer window (the contract's premium
// dialog): {insurer name, category}. It works on a server of its own over the agency records.
int softwareOfInsurer(gui::Window* owner, const shell::Arguments& args) {
    // A missing argument and one that is not a string both become empty text, so a caller may pass
    // fewer than two values.
    const auto text = [&](std::size_t n) {
        return n < args.size() && args[n].isString() ? rt::alltrim(args[n].asString())
                                                     : std::string();
    };
    const std::string insurer = text(0);
    const std::string category = text(1);
    const std::string folder = DATENPFAD.empty() ? PROGRAMMPFAD : DATENPFAD;
    dbf::DbServer agencies;
    // The file is looked for before open() is tried; a missing table and one that will not open
    // give the same message and the result 0.
    if (!os::fileExists(os::joinPath(folder, "GesellA.dbf")) ||
        !agencies.open(os::joinPath(folder, "GesellA.dbf"), true)) {
        gui::infoBox(owner, "Hinweis",
                     "Die Verwaltungsdaten der Gesellschaften (GesellA.dbf) können nicht "
                     "geöffnet werden.");
        return 0;
    }
    // Walks the records one by one and stops on the first whose trimmed insurer and category both
    // equal the arguments. That row stays current, and the dialog is handed the server standing on
    // it.
    agencies.goTop();
    while (!agencies.eof() && !(rt::alltrim(agencies.fieldGet("GESELL").asString()) == insurer &&
                                rt::alltrim(agencies.fieldGet("SPARTE").asString()) == category))
        agencies.skip();
    // Nothing is appended here for an insurer without a record; the clerk gets a message instead.
    if (agencies.eof()) {
        gui::infoBox(owner, "Hinweis",
                     "Für die Gesellschaft \"" + insurer + "\" (" + category +
                         ") sind noch keine Verwaltungsdaten angelegt.");
        return 0;
    }
    DLGSOFTWARE dialog(owner, agencies);
    dialog.show();
    return dialog.result();
}

}  // namespace

void registerInsurerClasses() {
    shell::registerWindowClass("DTAGESELL", [](gui::Window& owner, const shell::Arguments& args) {
        // The first argument becomes the start page; without arguments the value is empty, which
        // gives the column view. The window is allocated here and its deletion is left to
        // deleteWhenDestroyed(), so the caller must not delete it.
        auto* window = new DTAGESELL(&owner, args.empty() ? rt::Value() : args.front());
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
    fw::registerTabBrowser();
    fw::registerPageClass<TABGESELL1>("TABGESELL1");
    fw::registerPageClass<TABBETREUER>("TABBETREUER");
    fw::registerPageClass<TABHV>("TABHV");
    fw::registerPageClass<TABNOTIZEN>("TABNOTIZEN");
    shell::registerDialog("DLGSOFTWARE", &softwareOfInsurer);
}

}  // namespace insurers
