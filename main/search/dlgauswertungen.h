#pragma once
// DLGAUSWERTUNGEN: "Tarvik - Auswertungen", the modeless list of the portfolio evaluations that
// the main window's evaluations command opens: the contract statistics (asked for by the
// selection dialog DLGAUSWERTUNGDATUM, printed by RPTAUSWERTUNG1) and, where the marker file
// "QDCS.txt" lies in the program folder when the list opens, the cross-selling evaluation
// (RPTAUSWERTUNG2). Both are computed in memory behind a progress bar and shown in the print
// preview.
//
// While an evaluation is computed the list and its selection dialogs take no input, so that
// nothing can close them under the running job.

#include <memory>
#include <vector>

#include "main/customers/portfoliototals.h"
#include "main/search/evaluationstatistics.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"
#include "platform/runtime/value.h"

namespace grid {
class ArrayServer;
}

namespace fw {
class DLGPROGRESS2;
}

namespace search {

// The progress bar of an evaluation's pass over the contracts. The windows named take no input
// until the run ends (its destructor ends the bar and enables them again).
class EvaluationRun {
public:
    EvaluationRun(gui::Window* owner, std::vector<gui::Window*> blocked);
    ~EvaluationRun();
    EvaluationRun(const EvaluationRun&) = delete;
    EvaluationRun& operator=(const EvaluationRun&) = delete;

    // The callback the computation reports its records through.
    EvaluationProgress progress();

private:
    std::unique_ptr<fw::DLGPROGRESS2> bar_;
    std::vector<gui::Window*> blocked_;
};

// The layout: form "dlgAuswertungen_vo".
class DLGAUSWERTUNGEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGAUSWERTUNGEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGAUSWERTUNGEN : public DLGAUSWERTUNGEN_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    explicit DLGAUSWERTUNGEN(gui::Window* owner);
    ~DLGAUSWERTUNGEN() override;

    void AUSWERTUNGAUFNEHMEN();
    void AUSWERTUNGAUSWAEHLEN();
    void CELLSELECT(const grid::BrowserEvent& event) override;
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void PSHAUSFUEHREN();
    void PSHSCHLIESSEN();
    // The statistics report of a computed selection in the print preview.
    void AUSWERTUNGANZEIGEN(const StatisticsSelection& selection, StatisticsResult result);
    // Computes the cross-selling figures and shows their report in the print preview.
    void AUSWERTUNGCROSSSELLING();

    // The evaluation number of the row last selected (0: none).
    int selectedEvaluation() const { return selected_; }
    grid::Browser* browser() const { return browser_; }
    grid::ArrayServer* catalogue() const { return rows_.get(); }

private:
    void DESTRUCT();
    int numberOfCurrentRow() const;

    grid::Browser* browser_ = nullptr;
    std::unique_ptr<grid::ArrayServer> rows_;
    rt::Value structure_;
    rt::Value rowValues_;
    int selected_ = 0;
};

// The forms of the evaluation dialogs, for the catalogue of the program's forms.
void addEvaluationForms(gui::FormCatalog& forms);
// Registers DLGAUSWERTUNGEN under its name (modeless: the runner shows it and answers 0).
void registerEvaluationClasses();

// The display currency the evaluations show their amounts in (value store and Waehrung.ini).
customers::DisplayCurrency evaluationCurrency();

}  // namespace search
