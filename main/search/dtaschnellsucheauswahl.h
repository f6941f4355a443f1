#pragma once
// DTASCHNELLSUCHEAUSWAHL: "Tarvik-Schnellsuche", the result list of a quick search that found
// several records (or any record at all by place/plate). It shows the hits it was given — a
// private snapshot, sorted in memory, never read again from the tables — in a grid whose
// columns depend on the criterion. A click on the caption of a sortable column sorts by it
// (ascending, always); "&Gehe zu" or a double click hands the current row over like a single
// hit of the search (quickhandover.h) and closes the window.
//
// Resizing keeps the title at the top, lets the group box and the grid grow with the window
// and keeps the buttons at the lower right and the count at the lower left.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/dtawindow.h"
#include "main/search/quicksearch.h"
#include "platform/grid/browser.h"
#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"
#include "platform/runtime/value.h"

namespace grid {
class ArrayServer;
}

namespace search {

// The layout: form "dtaSchnellsucheAuswahl_vo".
class DTASCHNELLSUCHEAUSWAHL_VO : public fw::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTASCHNELLSUCHEAUSWAHL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DTASCHNELLSUCHEAUSWAHL : public DTASCHNELLSUCHEAUSWAHL_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // owner: the main window. topic and criterion are symbols (or their names); columns and
    // hits are the program's arrays as quicksearch.h builds them. An unknown criterion shows
    // the hits without columns and hands nothing over.
    DTASCHNELLSUCHEAUSWAHL(gui::Window* owner, const rt::Value& topic, const rt::Value& criterion,
                           const rt::Value& text, const rt::Value& columns, const rt::Value& hits);
    ~DTASCHNELLSUCHEAUSWAHL() override;

    void ANZEIGEAUFBAUEN();
    // Orders the hits by the key expression ("Server:NName"); an empty key does nothing.
    void SORTIERUNG(const std::string& key);
    void CAPTIONCLICK(const grid::BrowserEvent& event) override;
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    // "&Gehe zu": hands the current row over and closes the window.
    void PSHGEHEZU();
    // "&Schliessen".
    void PSHOK();
    void DESTRUCT();
    void RESIZE(const gui::ResizeEvent& event) override;

    grid::Browser* browser() const { return browser_; }
    grid::ArrayServer* hitServer() const { return hits_.get(); }
    std::optional<QuickCriterion> criterion() const { return criterion_; }
    // The field the list is sorted by ("NNAME").
    const std::string& sortField() const { return sortField_; }

private:
    struct LayoutEntry {
        gui::Control* control;
        gui::Rect bounds;
        bool followRight, followTop, stretchWidth, stretchHeight;
    };

    std::string topic_;
    std::optional<QuickCriterion> criterion_;
    std::string text_;
    rt::Value columns_;
    rt::Value rows_;
    std::unique_ptr<grid::ArrayServer> hits_;
    grid::Browser* browser_ = nullptr;
    std::string sortField_;
    std::vector<LayoutEntry> layout_;
    gui::Size laidOut_{};
};

// Registers the window class "DTASCHNELLSUCHEAUSWAHL" (the main window's SCHNELLSUCHEAUSWAHL).
void registerQuickSearchResultWindow();
void addQuickSearchResultForms(gui::FormCatalog& forms);

}  // namespace search
