#pragma once
// DLGAUSWERTUNGDATUM: "Auswertung - Selektion", the modeless selection of the contract
// statistics: contract state, the month whose contract starts are shown apart, line group,
// insurer and broker. OK computes the statistics and hands them to the evaluation list, which
// shows the report in the print preview; Abbruch computes nothing.
//
// The lists accept typed text; a typed state, insurer or broker is a value to select by like a
// chosen one (a value no contract has gives an empty report).

#include <string>

#include "main/search/evaluationstatistics.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace search {

// The layout: form "dlgAuswertungDatum_vo".
class DLGAUSWERTUNGDATUM_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGAUSWERTUNGDATUM_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGAUSWERTUNGDATUM : public DLGAUSWERTUNGDATUM_VO {
    TARVIK_COMMANDS
public:
    // The owner is the evaluation list (DLGAUSWERTUNGEN); another owner gets the report itself.
    explicit DLGAUSWERTUNGDATUM(gui::Window* owner);

    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    // Refills the insurer list with the insurers of a category ("Alle", "KV", "LV", "Sach",
    // "Invest", "Bausp") from the working insurer list GesTemp.dbf (built when missing).
    void REFRESHGESELL(const std::string& category);
    void PSHOK();
    void PSHABBRUCH();

    // The chosen month (1 ... 12), set by OK.
    int SIMONAT() const { return selection_.month; }
    // What OK read from the lists.
    const StatisticsSelection& selection() const { return selection_; }

    // The insurer category of a line-group text.
    static std::string categoryOf(const std::string& lineGroup);

private:
    void fillLists();

    StatisticsSelection selection_;
};

}  // namespace search
