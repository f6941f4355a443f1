// The voucher list: filters and footers, new, edit, delete, search and the allocation of a voucher.

#include "commission/statements/dtaprovgesellpa.h"

#include <utility>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tableerrors.h"
#include "commission/shell/winshell.h"
#include "commission/statements/dlgprovgesell.h"
#include "commission/statements/dlgsuchenbeleg.h"
#include "commission/statements/statementsforms.h"
#include "commission/statements/vouchergrid.h"
#include "framework/changegroups.h"
#include "framework/commission/serverobject.h"
#include "framework/globalstore.h"
#include "framework/mltitel.h"
#include "framework/serviceregistry.h"
#include "framework/windowchange.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dateorder.h"
#include "platform/gui/editrules.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

constexpr const char* kNoAgreements =
    "Es existieren noch keine Gesellschaften, bei welchen\r\n"
    "die Markierung für eine vorhandene Provisionsverein-\r\n"
    "barung gesetzt wurde.\r\n"
    "Bitte tragen Sie diese unter dem Menüpunkt Stammdaten\r\n"
    "-Gesellschaften [Provisionsvereinbarungen] ein.";

constexpr const char* kNoAccount =
    "Zur Erfassung von Gesellschaftsbelegen ist eine Bankverbindung\r\n"
    "erforderlich.\r\n"
    "Legen Sie hierzu unter Stammdaten - Konten eine entsprechende\r\n"
    "Bankverbindung an.";

}  // namespace

TARVIK_COMMAND_TABLE(DTAPROVGESELLPA_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTAPROVGESELLPA, DTAPROVGESELLPA_VO, {"PSHOK", &DTAPROVGESELLPA::PSHOK},
                     {"PSHNEU", &DTAPROVGESELLPA::PSHNEU},
                     {"PSHBEARBEITEN", &DTAPROVGESELLPA::PSHBEARBEITEN},
                     {"PSHLOESCHEN", &DTAPROVGESELLPA::PSHLOESCHEN},
                     {"PSHDRUCKEN", &DTAPROVGESELLPA::PSHDRUCKEN},
                     {"PSHZUORDNEN", &DTAPROVGESELLPA::PSHZUORDNEN},
                     {"PSHSUCHEN", &DTAPROVGESELLPA::PSHSUCHEN},
                     {"REFRESHBROWSER", &DTAPROVGESELLPA::REFRESHBROWSER},
                     {"REFRESHFOOTER", &DTAPROVGESELLPA::REFRESHFOOTER},
                     {"BELEGMARKIEREN", &DTAPROVGESELLPA::BELEGMARKIEREN},
                     {"FILTERSETZEN", &DTAPROVGESELLPA::FILTERSETZEN})

DTAPROVGESELLPA_VO::DTAPROVGESELLPA_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, detail::dtaProvGesellPaForm());
}

DTAPROVGESELLPA::DTAPROVGESELLPA(gui::Window* owner, std::string dataFolder)
    : DTAPROVGESELLPA_VO(owner), dataFolder_(std::move(dataFolder)) {
    vouchers_ = std::make_unique<dbf::DbServer>();
    if (!openVoucherTable(*vouchers_, dataFolder_, kOrderAbsBelegId)) {
        // A table held elsewhere must not look like an empty list.
        tellTableUnavailable(this, masterTableRefusal("ProvGB.dbf"));
        vouchers_.reset();
        return;
    }
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Gesellschaft [Provisionsabrechnung]");
    lines_ = GETGLOBAL("BUCHUNGSSPARTEN");
    EINLESENGESELL();
    if (insurers_.empty()) {
        tellTableUnavailable(
            this, agreementsUnreadable_ ? masterTableRefusal("ProvSG.dbf") : kNoAgreements);
        DESTRUCT();
        return;
    }
    if (auto* list = control<gui::ComboBox>("CMBGESELLSCHAFT")) {
        for (const std::string& name : insurers_) list->addItem(name);
        list->setCurrentItem(0);
    }
    if (auto* list = control<gui::ComboBox>("CMBBELEGSTATUS")) {
        for (const std::string& state : allocationStateTexts()) list->addItem(state);
        list->setCurrentItem(list->findItem(choice_.state));
    }
    control("SLEBELEGDATUMVON")->setText(rt::dtoc(rt::Date()));
    control("SLEBELEGDATUMBIS")->setText(rt::dtoc(rt::Date()));

    layout_.add(control("CCUEBERSCHRIFT"), false, true, true, false);
    layout_.add(control("BBBELEGE"), false, true, true, true);
    for (const char* name : {"TXTBELEGSTATUS", "CMBBELEGSTATUS", "TXTBELEGDATUMVON",
                             "SLEBELEGDATUMVON", "SLEBELEGDATUMBIS", "TXTBELEGDATUMBIS"})
        layout_.add(control(name), false, true, false, false);
    for (const char* name : {"CMBGESELLSCHAFT", "TXTGESELLSCHAFT"})
        layout_.add(control(name), true, true, false, false);
    for (const char* name : {"GRPFUNKTIONEN", "PSHNEU", "PSHBEARBEITEN", "PSHLOESCHEN",
                             "PSHDRUCKEN", "PSHZUORDNEN", "PSHSUCHEN"})
        layout_.add(control(name), false, false, false, false);
    layout_.add(control("PSHOK"), true, false, false, false);
    layout_.recordSize(*this);

    opened_ = true;
    FILTERSETZEN();
    control("PSHNEU")->setFocus();
}

DTAPROVGESELLPA::~DTAPROVGESELLPA() {
    DESTRUCT();
}

grid::Browser* DTAPROVGESELLPA::BBBELEGE() const {
    return control<grid::Browser>("BBBELEGE");
}

void DTAPROVGESELLPA::EINLESENGESELL() {
    insurers_ = insurersWithAgreement(dataFolder_, &agreementsUnreadable_)
                    .value_or(std::vector<std::string>{});
}

void DTAPROVGESELLPA::readDateBounds() {
    // A date that does not exist keeps the bound the list has; the user is told when leaving
    // the edit.
    rt::Date from = choice_.from;
    rt::Date to = choice_.to;
    for (auto [name, bound] :
         {std::pair{"SLEBELEGDATUMVON", &from}, std::pair{"SLEBELEGDATUMBIS", &to}}) {
        const std::string text = control(name)->text();
        if (!gui::wrongDateNotice(text)) *bound = rt::ctod(text);
    }
    // An end before the beginning that the user did not take when asked ("Nein") keeps the
    // list's bounds while it is being corrected, whatever applies the filter meanwhile.
    if (!from.isEmpty() && !to.isEmpty() && to < from && reversedTaken_ != std::pair{from, to})
        return;
    choice_.from = from;
    choice_.to = to;
}

void DTAPROVGESELLPA::FILTERSETZEN() {
    if (!vouchers_) return;
    readDateBounds();
    totals_ = applyVoucherFilter(*vouchers_, voucherListFilter(choice_));
    applied_ = choice_;
    BELEGEANZEIGEN();
}

void DTAPROVGESELLPA::filterWhenChanged() {
    if (!vouchers_) return;
    readDateBounds();
    // Leaving an edit or choosing the same entry again must not move the list to its first
    // voucher: the buttons act on the current one.
    if (choice_ != applied_) FILTERSETZEN();
}

void DTAPROVGESELLPA::REFRESHFOOTER() {
    if (!vouchers_) return;
    grid::Browser* browser = BBBELEGE();
    if (browser != nullptr) browser->SuspendNotification();
    {
        // The vouchers' allocation states and sums as one change of another workstation leaves
        // them, never half through one.
        const dbf::ChangeGateRead gate(fw::commissionChanges(programFolder(), dataFolder_));
        if (!gate.held()) gui::infoBox(this, "Hinweis", gate.text());
        totals_ = sumVouchers(*vouchers_);
    }
    vouchers_->goTop();
    if (browser != nullptr) browser->ResetNotification();
    BELEGEANZEIGEN();
}

void DTAPROVGESELLPA::BELEGEANZEIGEN() {
    if (grid::Browser* browser = BBBELEGE(); browser != nullptr && vouchers_)
        buildVoucherGrid(*browser, *vouchers_, voucherListColumns(), totals_,
                         {insurers_, choiceListOf(lines_)});
    // What acts on the current voucher is offered only while one is listed.
    const bool anyVoucher = vouchers_ && totals_.count > 0;
    for (const char* name : {"PSHBEARBEITEN", "PSHLOESCHEN", "PSHZUORDNEN", "PSHDRUCKEN"})
        if (gui::Control* button = control(name)) button->setEnabled(anyVoucher);
}

void DTAPROVGESELLPA::REFRESHBROWSER() {
    if (!vouchers_) return;
    // The rows and sums may have changed: the list is gathered again, and the voucher that was
    // current stays current while it is still listed.
    const std::uint32_t record = vouchers_->recNo();
    FILTERSETZEN();
    grid::Browser* browser = BBBELEGE();
    if (browser == nullptr) return;
    if (const int row = browser->rowOfRecNo(record); row > 0) browser->SetCurrentRow(row);
}

std::string DTAPROVGESELLPA::SHOWICON() {
    return vouchers_ && allocationState(*vouchers_) == AllocationState::Done ? "ICOCHK_ON"
                                                                             : "ICOCHK_OFF";
}

bool DTAPROVGESELLPA::lockCurrent(const char* refusedAction) {
    if (vouchers_->rlock()) return true;
    gui::infoBox(this, "Netzwerkmeldung",
                 std::string("Der aktuelle Datensatz wird gerade durch einen anderen\r\n"
                             "Benutzer bearbeitet und kann daher nicht ") +
                     refusedAction + " werden!");
    return false;
}

void DTAPROVGESELLPA::PSHNEU() {
    if (!CHECKRECHTE("PROVGESELLPA", "FN")) {
        KEINZUGRIFF(this, "Anlegen von Gesellschafts-Provisionsabrechnungen");
        return;
    }
    if (!vouchers_) return;
    const std::optional<std::uint32_t> accounts = countAccounts(dataFolder_);
    if (!accounts) {
        tellTableUnavailable(this, masterTableRefusal("ProvKto.dbf"));
        return;
    }
    if (*accounts == 0) {
        gui::infoBox(this, "Hinweis", kNoAccount);
        return;
    }
    // The dialog numbers the new voucher and looks for its number among every voucher, on a
    // server of its own without the list's filter: the list behind it keeps showing what its
    // footer counts.
    dbf::DbServer all;
    if (!openVoucherTable(all, dataFolder_, kOrderAbsBelegId)) {
        tellTableUnavailable(this, masterTableRefusal("ProvGB.dbf"));
        return;
    }
    std::uint32_t saved = 0;
    {
        DLGPROVGESELL dialog(this, all, textListValue(insurers_), lines_, DLGPROVGESELL::Mode::NEU,
                             dataFolder_);
        dialog.show();
        if (dialog.result() == 1) saved = all.recNo();
    }
    all.close();
    // The saved voucher has refreshed the list; it becomes current while it is listed.
    grid::Browser* browser = BBBELEGE();
    if (saved == 0 || browser == nullptr) return;
    if (const int row = browser->rowOfRecNo(saved); row > 0) browser->SetCurrentRow(row);
}

void DTAPROVGESELLPA::PSHBEARBEITEN() {
    if (!CHECKRECHTE("PROVGESELLPA", "FW")) {
        KEINZUGRIFF(this, "Ändern von Gesellschafts-Provisionsabrechnungen");
        return;
    }
    if (!vouchers_ || vouchers_->eof()) return;
    const std::uint32_t record = vouchers_->recNo();
    if (!lockCurrent("geöffnet")) return;
    {
        DLGPROVGESELL dialog(this, *vouchers_, textListValue(insurers_), lines_,
                             DLGPROVGESELL::Mode::BEARBEITEN, dataFolder_);
        dialog.show();
    }
    vouchers_->unlock(record);
}

void DTAPROVGESELLPA::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHBEARBEITEN();
}

void DTAPROVGESELLPA::PSHLOESCHEN() {
    if (!CHECKRECHTE("PROVGESELLPA", "FD")) {
        KEINZUGRIFF(this, "Löschen von Gesellschafts-Provisionsabrechnungen");
        return;
    }
    if (!vouchers_ || vouchers_->eof()) return;
    const std::uint32_t record = vouchers_->recNo();
    if (!lockCurrent("gelöscht")) return;
    const rt::Value idValue = vouchers_->fieldGet("BelegID");
    const auto id = std::uint32_t(idValue.isNumber() ? idValue.asNumber() : 0);
    // Lines of a deleted voucher would be left without their voucher: its allocation is
    // taken back first. Lines that cannot be read may be there.
    const std::optional<VoucherLines> lines = voucherLines(dataFolder_, id);
    if (!lines || lines->count > 0) {
        tellTableUnavailable(this, lines ? voucherWithLinesNotice(id, lines->count)
                                         : masterTableRefusal("TabProZ.dbf"));
        vouchers_->unlock(record);
        return;
    }
    const std::string text = "Provisionsbeleg " + std::to_string(id);
    if (fw::runDialog("DLGLOESCHEN", this, {rt::Value(text)}) == 1) {
        deleteVoucher(record, id);
        vouchers_->unlock(record);
        REFRESHBROWSER();
        return;
    }
    vouchers_->unlock(record);
}

// The voucher goes as a change of the commission tables: under their gate no allocation can
// give it lines between the look at its lines and its deletion, and a kill leaves it there or
// gone.
void DTAPROVGESELLPA::deleteVoucher(std::uint32_t record, std::uint32_t id) {
    // A write that fails for a full disk fails at once and is told with what to do.
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    dbf::ChangeSet change(fw::commissionChanges(programFolder(), dataFolder_));
    if (change.begin() != dbf::ChangeBegin::Ready || !change.enrol(*vouchers_)) {
        gui::infoBox(this, "Hinweis",
                     fw::changeRefusal(change) + "\r\nDer Provisionsbeleg " + std::to_string(id) +
                         " wurde nicht gelöscht.");
        return;
    }
    // The lines again, as the last save before the gate left them.
    const std::optional<VoucherLines> lines = voucherLines(dataFolder_, id);
    if (!lines || lines->count > 0) {
        tellTableUnavailable(this, lines ? voucherWithLinesNotice(id, lines->count)
                                         : masterTableRefusal("TabProZ.dbf"));
        return;
    }
    // Deleted rows are hidden everywhere; the table is packed by the reorganisation only,
    // never here, where other stations hold its record numbers.
    vouchers_->goTo(record);
    if (!(vouchers_->deleteRecord() && vouchers_->commit() && !fullDisk.diskFull() &&
          change.commit())) {
        vouchers_->discardChanges();
        change.takeBack();
        gui::infoBox(this, "Hinweis",
                     "Der Provisionsbeleg " + std::to_string(id) +
                         " konnte nicht gelöscht werden:\r\ndie Tabelle ProvGB.dbf ließ "
                         "sich nicht schreiben." +
                         fw::fullDiskWords(change, fullDisk));
    }
}

void DTAPROVGESELLPA::PSHZUORDNEN() {
    // An empty list has no voucher to allocate.
    if (!vouchers_ || vouchers_->eof()) return;
    if (auto* mainWindow = dynamic_cast<WINSHELL*>(owner()))
        mainWindow->ABRECHNUNGGESELLZUORDNEN(fwc::SERVEROBJECT::make(*vouchers_));
    REFRESHBROWSER();
}

void DTAPROVGESELLPA::PSHSUCHEN() {
    if (!vouchers_) return;
    DLGSUCHENBELEG dialog(this, *vouchers_, insurers_, DLGSUCHENBELEG::Mode::ABRECHNUNG);
    dialog.show();
}

void DTAPROVGESELLPA::BELEGMARKIEREN() {
    grid::Browser* browser = BBBELEGE();
    if (browser == nullptr || !vouchers_) return;
    const std::uint32_t record = vouchers_->recNo();
    // Refreshing gathers the rows again and makes the server's row the grid's current one.
    browser->Refresh();
    browser->SetCurrentRow(browser->rowOfRecNo(record));
}

void DTAPROVGESELLPA::LISTBOXSELECT(const gui::ControlEvent& event) {
    if (auto* list = dynamic_cast<gui::ComboBox*>(event.control)) {
        const std::string name = rt::upper(event.name());
        if (name == "CMBGESELLSCHAFT") choice_.insurer = list->text();
        if (name == "CMBBELEGSTATUS") choice_.state = list->text();
        if (name == "CMBGESELLSCHAFT" || name == "CMBBELEGSTATUS") filterWhenChanged();
    }
    DTAPROVGESELLPA_VO::LISTBOXSELECT(event);
}

void DTAPROVGESELLPA::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DTAPROVGESELLPA_VO::EDITFOCUSCHANGE(event);
    if (event.gotFocus || event.control == nullptr) return;
    const std::string name = rt::upper(event.control->name());
    if (name != "SLEBELEGDATUMVON" && name != "SLEBELEGDATUMBIS") return;
    if (const std::optional<std::string> notice = gui::wrongDateNotice(event.control->text())) {
        gui::infoBox(this, "Hinweis", *notice);
        return;
    }
    // A range that ends before it begins lists nothing: asked about, and on "Nein" the list
    // keeps its bounds while the user corrects the end.
    if (!gui::acceptDateOrder(*this, {"SLEBELEGDATUMVON", "SLEBELEGDATUMBIS",
                                      "Das Belegdatum bis liegt vor dem Belegdatum von."}))
        return;
    reversedTaken_ = {rt::ctod(control("SLEBELEGDATUMVON")->text()),
                      rt::ctod(control("SLEBELEGDATUMBIS")->text())};
    filterWhenChanged();
}

void DTAPROVGESELLPA::RESIZE(const gui::ResizeEvent& event) {
    DTAPROVGESELLPA_VO::RESIZE(event);
    if (!opened_) return;
    if (layout_.apply(*this)) {
        if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
    }
}

void DTAPROVGESELLPA::PSHOK() {
    ENDWINDOW();
}

void DTAPROVGESELLPA::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTAPROVGESELLPA_VO::CLOSE(event);
}

void DTAPROVGESELLPA::DESTRUCT() {
    if (grid::Browser* browser = BBBELEGE()) browser->Use(static_cast<dbf::DbServer*>(nullptr));
    if (vouchers_) vouchers_->close();
    vouchers_.reset();
    insurers_.clear();
    layout_.clear();
    opened_ = false;
}

}  // namespace prov
