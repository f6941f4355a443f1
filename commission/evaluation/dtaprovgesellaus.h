#pragma once
// DTAPROVGESELLAUS: the evaluation of received commissions ("Gesellschaft [Auswertung]"). The
// user chooses a line group and an insurer (or all of each) and a period; "Selektion starten"
// checks the input and runs the evaluation (evaluationrules.h) behind a progress dialog, and
// the grid shows one row per insurer with the counts and sums of the period and of the same
// period a year earlier, the trend, and a footer line of totals. The group
// "Abrechnung Eingang/Gutschrift" shows each line group's count and sum of the current period.
//
// The window keeps ProvGB.DBF open (order 3) while it lives; it only reads. Without ProvGB.DBF
// or ProvSG.DBF it says so and is not created (create() answers nullptr). A double-click on a
// row opens the voucher dialog DLGPROVGESELL (by name) in edit mode on that insurer's counted
// voucher paid last, after the change right of PROVGESELLPA and the voucher's record lock.
// "&Drucken" is offered once a run has filled the grid: it shows the print preview of what the
// grid shows (RPTAUSWERTUNGPROV), from which the user prints.

#include <memory>
#include <string>
#include <vector>

#include "commission/evaluation/evaluationrules.h"
#include "commission/evaluation/evaluationsheet.h"
#include "framework/commission/dtawindow.h"
#include "framework/commission/layouttable.h"
#include "platform/grid/browser.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DTAPROVGESELLAUS_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTAPROVGESELLAUS_VO(gui::Window* owner);
};

class DTAPROVGESELLAUS : public DTAPROVGESELLAUS_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // Makes the window on the data folder's tables; nullptr (after the message) when a table it
    // needs is missing. The window deletes itself when it is closed.
    static DTAPROVGESELLAUS* create(gui::Window* owner, const std::string& dataFolder);
    ~DTAPROVGESELLAUS() override;

    void PSHOK();
    void PSHSELEKTIONSTARTEN();
    void PSHBEARBEITEN();
    void PSHDRUCKEN();
    // Asked by the voucher dialog after it saved.
    void REFRESHBROWSER();
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void RESIZE(const gui::ResizeEvent& event) override;
    void CLOSE(const gui::Event& event) override;
    void DESTRUCT();

    // Whether the tables it needs were there (false: the message was shown).
    bool ready() const { return ready_; }
    grid::Browser* BBBELEGE() const;
    grid::ArrayServer* result() const { return result_.get(); }
    const EvaluationTotals& totals() const { return totals_; }
    const EvaluationSelection& selection() const { return selection_; }
    const std::vector<std::string>& insurers() const { return insurers_; }
    dbf::DbServer* vouchers() const { return vouchers_.get(); }
    // What "&Drucken" prints: the grid as it stands and the selection of the run that filled it.
    EvaluationSheet printSheet() const;

private:
    DTAPROVGESELLAUS(gui::Window* owner, std::string dataFolder);

    bool EINLESENGESELL();
    void INIT2();
    // chosen: the choices of this run, which the printout names once the run fills the grid.
    void AUSWERTUNG(std::unique_ptr<grid::ArrayServer> table, SheetSelection chosen);
    void AUSGABEAUSWERTUNG(std::unique_ptr<grid::ArrayServer> table, SheetSelection chosen);
    void showGroupTotals();
    // A date field's trimmed text as a date; empty when the text is no complete, real date.
    rt::Date dateOf(const char* field) const;
    void refuse(const char* text);

    std::string dataFolder_;
    bool ready_ = false;
    std::unique_ptr<dbf::DbServer> vouchers_;
    std::unique_ptr<grid::ArrayServer> result_;
    std::vector<std::string> lines_;
    std::vector<std::string> insurers_;
    EvaluationSelection selection_;
    // The choices of the run the grid shows.
    SheetSelection shownSelection_;
    EvaluationTotals totals_;
    fwc::LAYOUTTABLE layout_;
};

}  // namespace prov
