#pragma once
// DLGSCHNELLSUCHE: "Tarvik - Schnellsuche", the modeless quick search of the main window. Six
// groups of fields (person customers, firm customers, contracts, claims, insurers, account
// managers); typing into a field of one group locks the other groups until "&Verwerfen", and
// the first filled field of the group is the criterion searched (quicksearch.h).
//
// "&Suchen" ends in one of three ways: several hits go to the main window's result list
// (WINSHELL::SCHNELLSUCHEAUSWAHL) and the dialog closes; one hit opens the record's window
// (quickhandover.h) and the dialog closes; no hit shows "Hinweis zur Suche..." and the dialog
// stays as it was. The place/plate criterion always lists its hits.

#include <optional>
#include <string>

#include "main/search/quicksearch.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace fw {
class SLESELECTION0;
}

namespace search {

// The layout: form "dlgSchnellsuche_vo", modeless.
class DLGSCHNELLSUCHE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSCHNELLSUCHE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSCHNELLSUCHE : public DLGSCHNELLSUCHE_VO {
    TARVIK_COMMANDS
public:
    // owner: the main window, whose commands open what the search finds.
    explicit DLGSCHNELLSUCHE(gui::Window* owner);
    ~DLGSCHNELLSUCHE() override;

    void EDITCHANGE(const gui::ControlEvent& event) override;
    // "&Verwerfen": input masks set, every field empty and enabled, "&Suchen" disabled.
    void PSHVERWERFEN();
    // "&Suchen".
    void PSHSUCHEN();
    // "&Schliessen".
    void PSHOK();
    void DESTRUCT();

    // The topic symbol of the group typed into ("" before any typing) and the criterion.
    const std::string& topic() const { return topic_; }
    std::optional<QuickCriterion> criterion() const { return criterion_; }
    // The criterion's text, blanks around it removed.
    const std::string& searchText() const { return text_; }
    // The hits of the last search.
    const QuickHits& lastHits() const { return hits_; }

private:
    void MEHRFACHAUSWAHL();
    void AUSGABENOTFOUND();
    fw::SLESELECTION0* field(const char* name) const;

    std::string topic_;
    std::optional<QuickCriterion> criterion_;
    std::string text_;
    QuickHits hits_;
};

// Registers the dialog under "DLGSCHNELLSUCHE" (the main window's DATEISCHNELLSUCHE) and the
// result window under "DTASCHNELLSUCHEAUSWAHL" (its SCHNELLSUCHEAUSWAHL).
void registerQuickSearch();
// The forms of the dialog and of the result window.
void addQuickSearchForms(gui::FormCatalog& forms);

}  // namespace search
