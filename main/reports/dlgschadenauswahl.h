#pragma once
// DLGSCHADENAUSWAHL: "Schadenauswahl zum Vertrag", the choice of one claim of a contract for the
// claim notice. The grid lists the claim server's rows (a snapshot taken when the dialog is
// built) ordered by the running claim number; a click on the caption of the number, the claim
// number or the kind of claim orders by that column. "&Drucken" or a double click hands back the
// current row's running number with result 1, "&Abbrechen" 0 with result 2.

#include <memory>
#include <string>

#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace grid {
class ArrayServer;
}

namespace reports {

// The layout: form "dlgSchadenAuswahl_vo".
class DLGSCHADENAUSWAHL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSCHADENAUSWAHL_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

// The chooser's form, for the catalogue of the program's forms.
void addClaimChooserForm(gui::FormCatalog& forms);

class DLGSCHADENAUSWAHL : public DLGSCHADENAUSWAHL_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // The claim server is read from its first record to its end and left there; it stays the
    // caller's. Mode, context key and head-office flag are kept for the caller.
    DLGSCHADENAUSWAHL(gui::Window* owner, int mode, dbf::DbServer& claims,
                      const rt::Value& contextKey, bool headOffice);
    ~DLGSCHADENAUSWAHL() override;

    // The chosen running claim number; 0 until a row is chosen and after "&Abbrechen".
    int SCHADENZAHL() const { return chosen_; }

    void SCHADENAUFNEHMEN();
    void SCHADENANZEIGEN();
    // Orders the rows by the key expression; an empty key does nothing.
    void SORTIERUNG(const std::string& key);
    void CAPTIONCLICK(const grid::BrowserEvent& event) override;
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void PSHDRUCKEN();
    void PSHABBRECHEN();

    grid::Browser* browser() const { return browser_; }
    grid::ArrayServer* rows() const { return rows_.get(); }

private:
    void readClaims();
    void DESTRUCT();

    dbf::DbServer* claims_;
    int mode_ = 0;
    rt::Value contextKey_;
    bool headOffice_ = true;
    grid::Browser* browser_ = nullptr;
    std::unique_ptr<grid::ArrayServer> rows_;
    rt::Value structure_;
    rt::Value rowValues_;
    int chosen_ = 0;
};

}  // namespace reports
