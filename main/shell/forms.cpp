// The shell's dialogs, start window and settings pages in the form catalogue, with sample texts.
#include "main/shell/forms.h"

#include "framework/dlgabout.h"
#include "main/shell/dlgabout.h"
#include "main/shell/dlgerrorhandler.h"
#include "main/shell/dlgerroroscode.h"
#include "main/shell/dlgpasswortabfrage.h"
#include "main/shell/dlgpasswortabfragevm.h"
#include "main/shell/dlgpasswortbearbeiten.h"
#include "main/shell/dlgpassworteingabe.h"
#include "main/shell/dtastart.h"
#include "main/shell/tabeinstell.h"
#include "main/shell/tabextras.h"
#include "main/shell/tabland.h"
#include "main/shell/tablizenz.h"
#include "main/shell/tabmemooption.h"
#include "main/shell/tabpfade.h"
#include "main/shell/tabwerte.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"

namespace shell {

namespace {

// Factory for dialogs built without an owner: the host is accepted only to fit the catalogue's
// signature and is then ignored, so Layout needs a constructor without arguments.
template <class Layout>
std::unique_ptr<gui::Window> alone(gui::Window&) {
    return std::make_unique<Layout>();
}

// A settings page's layout, embedded in the settings window. The layout leaves storing to the
// page class; alone it stores nothing.
template <class Layout>
class PageLayout final : public Layout {
public:
    using Layout::Layout;
    // Answers success without calling the layout's own version, so confirming a page shown from
    // the catalogue has no effect on settings.
    bool PSHOK() override { return true; }
};

// Factory for settings pages. The host goes to the constructor PageLayout inherits from the
// layout, so a layout used here must accept a window reference.
template <class Layout>
std::unique_ptr<gui::Window> page(gui::Window& host) {
    return std::make_unique<PageLayout<Layout>>(host);
}

}  // namespace

// Appends one entry per form: its name, the function that builds it and, where needed, pairs of
// control name and sample text. A control may be listed more than once, as TXTSEVERITY is with
// "FEHLER(CAT)" and "WARNUNG"; these are alternative texts, so the pairs must stay a list and not
// become a map keyed by control. Entries are added without looking for existing ones, so a second
// call on the same catalogue would duplicate them all.
void addForms(gui::FormCatalog& forms) {
    // The texts the main window gives the box, and the largest figures it shows.
    forms.push_back({"DLGABOUT_VO",
                     [](gui::Window& host) -> std::unique_ptr<gui::Window> {
                         // This box takes a second constructor argument, which none of the shared
                         // factories passes, hence a lambda of its own. The stated return type
                         // makes the pointer convert to the base window type.
                         return std::make_unique<fw::DLGABOUT_VO>(&host, aboutForm());
                     },
                     {{"TXTAPP", "Finanzdienstleistungsprogramme"},
                      {"TXTVERSION", "Vertragsverwaltung  Version 3.2 Release 3"},
                      {"TXTCOPYRIGHT", "Copyright © 1997-2024 Quendor Software"},
                      {"TXTFREEMEMORY", freeMemoryText(999'999'999)},
                      {"TXTFREERESSOURCES", freeResourcesText(100)}}});

    // A fixed date and time instead of the clock keep the sample the same on every run; 23:59:59
    // fills all three parts with two digits.
    const rt::TimeOfDay lastSecond{23, 59, 59};
    forms.push_back(
        {"DLGERRORHANDLER_VO",
         alone<DLGERRORHANDLER_VO>,
         {{"TXTDATETIME", rt::dtoc(rt::makeDate(2026, 12, 28)) + "-" + lastSecond.text()},
          {"TXTAPPVER", "Version 3.2 Rel. 1"},
          {"TXTAPPVERDATUM", "Version vom 01.12.2002"},
          {"TXTARBEITSSTATION", "NO NOVELL NETWORK"},
          {"TXTSEVERITY", "FEHLER(CAT)"},
          {"TXTSEVERITY", "WARNUNG"}}});
    forms.push_back({"DLGERROROSCODE_VO", alone<DLGERROROSCODE_VO>});

    forms.push_back({"DLGPASSWORTABFRAGE_VO", gui::withOwner<DLGPASSWORTABFRAGE_VO>});
    // The second line of the hint reads otherwise for the master password.
    forms.push_back({"DLGPASSWORTABFRAGEVM_VO",
                     gui::withOwner<DLGPASSWORTABFRAGEVM_VO>,
                     {{"TXTMELDUNGVERMITTLER2", "Bitte geben Sie Ihr Masterpasswort ein:"}}});
    forms.push_back({"DLGPASSWORTBEARBEITEN_VO", gui::withOwner<DLGPASSWORTBEARBEITEN_VO>});
    forms.push_back({"DLGPASSWORTEINGABE_VO", gui::withOwner<DLGPASSWORTEINGABE_VO>});

    forms.push_back({"DTASTART_VO", gui::withOwner<DTASTART_VO>, {{"TXTRELEASE", "V 3.2 R3"}}});

    // The settings window itself, not one of its pages, so it is built with an owner and without
    // the PageLayout wrapper.
    forms.push_back({"TABEINSTELL_VO", gui::withOwner<TABEINSTELL_VO>});
    forms.push_back({"TABPFADE_VO", page<TABPFADE_VO>});
    forms.push_back({"TABWERTE_VO",
                     page<TABWERTE_VO>,
                     {{"TXTNEUWERTFAKTOR", "gleitender Neuwertfaktor 2026:"}}});
    forms.push_back({"TABLIZENZ_VO", page<TABLIZENZ_VO>});
    // The button has two captions, for changing a master password and for assigning a first one;
    // both are listed so that each can be shown.
    forms.push_back(
        {"TABEXTRAS_VO",
         page<TABEXTRAS_VO>,
         {{"PSHMASTERPW", "Master-Passwort ändern"}, {"PSHMASTERPW", "Master-Passwort vergeben"}}});
    forms.push_back(
        {"TABLAND_VO", page<TABLAND_VO>, {{"TXTWAEHRUNG", "ATS"}, {"TXTWAEHRUNG", "DM"}}});
    forms.push_back({"TABMEMOOPTION_VO", page<TABMEMOOPTION_VO>});
}

}  // namespace shell
