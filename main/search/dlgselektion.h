#pragma once
// DLGSELEKTION: "Selektion auf die Vertragsdaten", opened by the customer window's command
// "Selektion auf Vertragsdaten" with its address table. It lists the stored contract selections
// of Filter.dbf (name shown, sorted; each entry the record it was read from), runs the chosen
// one into AdrTemp.dbf (selectionrun.h), deletes one, and opens the builder for new ones.
//
//   open ──▶ list (newest selection chosen)
//   "Selektion ausführen" ──OK──▶ run with progress ──▶ count shown ──▶ the dialog ends:
//        result 1 when addresses were selected and the user wants to see them now, else 0
//     a run that cannot go on (condition faulty, AdrTemp.dbf in use, a write failed) says so
//     and leaves the dialog open, the old selection kept
//   "Selektion löschen" ──Ja──▶ exactly the chosen record, unless protected
//   "eigene Selektion erstellen" ──▶ builder; the list is read again afterwards

#include <memory>
#include <string>
#include <vector>

#include "main/search/storedfilters.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class ListBox;
}  // namespace gui

namespace search {

// The layout: form "dlgSelektion_vo", caption "Selektion auf die Vertragsdaten".
class DLGSELEKTION_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSELEKTION_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSELEKTION : public DLGSELEKTION_VO {
    TARVIK_COMMANDS
public:
    // addresses: the customer window's address table (the caller set it to order 1).
    DLGSELEKTION(gui::Window* owner, dbf::DbServer* addresses);
    ~DLGSELEKTION() override;

    void LISTBOXREFRESH();
    void PSHSELEKTION();
    void PSHSELEKTIONEIGENE();
    void PSHLOESCHEN();
    void PSHOK();
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTBOXCLICK(const gui::ControlEvent& event) override;

    int RESULT() const { return result_; }
    const std::vector<StoredEntry>& entries() const { return entries_; }

private:
    // The entry of the list's current item; nullptr for none.
    const StoredEntry* current() const;
    void showCurrent();

    dbf::DbServer* addresses_;
    std::unique_ptr<dbf::DbServer> filters_;
    std::string folder_;
    std::vector<StoredEntry> entries_;
    gui::ListBox* list_ = nullptr;
    int result_ = 0;
};

// The program folder as the selection finds its tables there (ending in '/').
std::string selectionFolder();

// Registers the dialog DLGSELEKTION (owner: the address page, whose table it works on).
void registerSelectionClasses();

}  // namespace search
