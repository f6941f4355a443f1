// Registers the word processor, the document page and the documents' dialogs by name.
#include "main/documents/documentclasses.h"

#include "framework/tabstandard.h"
#include "main/documents/dlgmail.h"
#include "main/documents/dlgvergleich.h"
#include "main/documents/dlgvexport.h"
#include "main/documents/register.h"
#include "main/documents/tabdokumente.h"
#include "main/documents/rtfeditor.h"
#include "main/documents/rtfreport.h"
#include "main/shell/serviceregistry.h"

namespace documents {

namespace {

std::string textOf(const shell::Arguments& args, std::size_t i) {
    return i < args.size() && args[i].isString() ? args[i].asString() : std::string();
}

// A date handed as a date or as its text ("dd.mm.yyyy").
rt::Date dateOf(const shell::Arguments& args, std::size_t i) {
    if (i >= args.size()) return {};
    if (args[i].isDate()) return args[i].asDate();
    return args[i].isString() ? rt::ctod(args[i].asString()) : rt::Date();
}

}  // namespace

void registerDocumentClasses() {
    // The document register page of the customer, insurer and broker windows.
    fw::registerPageClass<TABDOKUMENTE>("TABDOKUMENTE");
    // The contract dialog's mail: {address number, line, insurer, cover from, cover until}.
    shell::registerDialog("DLGMAIL", [](gui::Window* owner, const shell::Arguments& args) {
        const MailContract contract{textOf(args, 0), textOf(args, 1), textOf(args, 2),
                                    dateOf(args, 3), dateOf(args, 4)};
        DLGMAIL dialog(owner, contract, programFolders());
        dialog.show();
        return dialog.result();
    });
    // The address page's comparison programs: {address number}.
    shell::registerDialog("DLGVERGLEICH", [](gui::Window* owner, const shell::Arguments& args) {
        DLGVERGLEICH dialog(owner, textOf(args, 0), programFolders());
        dialog.show();
        return dialog.result();
    });
    // The main window's "Datenexport Betreuer".
    shell::registerDialog("DLGVEXPORT", [](gui::Window* owner, const shell::Arguments&) {
        DLGVEXPORT dialog(owner, programFolders());
        dialog.show();
        return dialog.result();
    });
    // The register page's "Vorschau/Drucken": {path of the RTF file, preview}.
    shell::registerDialog("RTFREPORT", [](gui::Window* owner, const shell::Arguments& args) {
        const bool preview = args.size() < 2 || !args[1].isLogic() || args[1].asLogic();
        RTFREPORT report(owner, textOf(args, 0), preview);
        return 1;
    });
    // RTFEDITOR (owner, file or "Unbenannt n", read-only, title): the word processor.
    shell::registerWindowClass("RTFEDITOR", [](gui::Window& owner, const shell::Arguments& a) {
        const std::string file = !a.empty() && a[0].isString() ? a[0].asString() : std::string();
        const bool readOnly = a.size() > 1 && a[1].isLogic() && a[1].asLogic();
        const std::string title = a.size() > 2 && a[2].isString() ? a[2].asString() : std::string();
        auto* editor = new RTFEDITOR(&owner, file, readOnly, title);
        editor->deleteWhenDestroyed();
        return static_cast<gui::Window*>(editor);
    });
}

}  // namespace documents
