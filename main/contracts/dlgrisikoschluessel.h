#pragma once
// DLGRISIKOSCHLUESSEL: the firm's own risk keys of one line of insurance (Risiko2.dbf), added,
// edited and deleted; the line's standard keys (Risiko.dbf) are listed below them for
// reference. Opened from the general contract page, which reads its risk list again
// afterwards.
//
// A list entry is RISIKONR + " " + RISIKOBEZ at full field width: characters 1 to 5 are the
// number, 7 to 51 the description.
//
//   browsing (fields disabled) --"Neu"--> adding (empty fields, no row yet)
//   browsing --"Bearbeiten"--> editing (the row of the shown key)
//   adding, editing --save step: any button, a list selection, leaving the description,
//                     closing--> browsing
// The save step appends the new key with its fields in one step while adding (nothing when both
// fields are empty) and writes the fields into the row the table stands on while editing; in
// browsing it positions the table on the row of the shown key (the first of the dialog's line
// with that number and description). A text the table cannot hold is refused in words before
// anything is written: the step stays adding or editing, with the clerk in the field, and the
// button that ran it does nothing more. Closing by the close box saves like "Schließen", so
// that typed input is not lost.

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class ListBox;
}  // namespace gui

namespace contracts {

// The layout: form "dlgRisikoschluessel_vo", caption "Eingabe von Risikoschlüsseln".
class DLGRISIKOSCHLUESSEL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGRISIKOSCHLUESSEL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGRISIKOSCHLUESSEL : public DLGRISIKOSCHLUESSEL_VO {
    TARVIK_COMMANDS
public:
    // line: the general page's line of insurance; fromContract: edit the own keys
    // (Risiko2.dbf, the general page always asks for them), else the standard keys. Shown
    // modally by the caller.
    DLGRISIKOSCHLUESSEL(gui::Window* owner, const std::string& line, bool fromContract);
    ~DLGRISIKOSCHLUESSEL() override;

    void PSHNEU();
    void PSHBEARBEITEN();
    void PSHLOESCHEN();
    void PSHOK();
    void PSHSPEICHERN();
    void REFRESH();

    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    bool QUERYCLOSE(const gui::Event& event) override;

    const std::vector<std::string>& entries() const { return entries_; }
    bool adding() const { return adding_; }
    bool editing() const { return editing_; }

private:
    // The save step; false when a typed text was refused.
    bool save();
    void showEntry(int index);
    void info(const std::string& text);

    std::unique_ptr<dbf::DbServer> keys_;
    std::string line_;
    bool own_ = true;
    std::vector<std::string> entries_;
    bool adding_ = false;
    bool editing_ = false;
    bool refreshing_ = false;
    gui::ListBox* list_ = nullptr;
};

// The list entry of a key: number and description at full field width.
std::string riskEntry(const std::string& number, const std::string& description);

}  // namespace contracts
