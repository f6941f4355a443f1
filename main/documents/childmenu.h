#pragma once
// The word processor's menu CHILDMENU with its keys, and the two toolbars BUILDTOOLBAR makes:
// the editor bar (file and clipboard commands; shown by the main window while an editor
// window is in front) and the format bar inside each editor window (attributes, alignment,
// bullets, indents, beside the font and size boxes).

#include <memory>
#include <string_view>

#include "platform/gui/accelerator.h"
#include "platform/gui/menu.h"
#include "platform/gui/toolbar.h"

namespace documents {

// Command numbers of the menu and the toolbars.
namespace cmd {
inline constexpr int Neu = 30805;
inline constexpr int Oeffnen = 30806;
inline constexpr int Speichern = 30807;
inline constexpr int SpeichernAls = 30808;
inline constexpr int Drucken = 30810;
inline constexpr int Vorschau = 30811;
inline constexpr int DruckerSetup = 30812;
inline constexpr int Schliessen = 30814;
inline constexpr int Ausschneiden = 30816;
inline constexpr int Kopieren = 30817;
inline constexpr int Einfuegen = 30818;
inline constexpr int Suchen = 30820;
inline constexpr int Einstellungen = 30822;
inline constexpr int Optionen = 30823;
inline constexpr int Raender = 30824;
inline constexpr int Absatz = 30826;
inline constexpr int Fett = 30827;
inline constexpr int Kursiv = 30828;
inline constexpr int Unterstrichen = 30829;
inline constexpr int Linksbuendig = 30830;
inline constexpr int Zentriert = 30831;
inline constexpr int Rechtsbuendig = 30832;
inline constexpr int Aufzaehlung = 30833;
inline constexpr int Ausruecken = 30834;
inline constexpr int Einruecken = 30835;
// The main window's own items that two buttons of the editor bar send.
inline constexpr int DateiNeu = 24563;
inline constexpr int DateiOeffnen = 24562;
}  // namespace cmd

class CHILDMENU_ACCELERATOR : public gui::Accelerator {
public:
    CHILDMENU_ACCELERATOR();
};

// The help context F1 asks for on an item of the menu that carries none of its own, nor its
// pop-up: the manual's chapter on the menu.
inline constexpr const char* kChildMenuHelp = "ChildMenu";

class CHILDMENU : public gui::Menu {
public:
    CHILDMENU();
};

// "MENSHELL_VO": the editor bar; "CHILDMENU": the format bar; any other name an empty bar.
std::unique_ptr<gui::ToolBar> BUILDTOOLBAR(std::string_view menuClass);

}  // namespace documents
