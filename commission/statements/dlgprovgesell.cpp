// The voucher dialog: a new voucher, an edit, or a payment receipt, checked before it is written.

#include "commission/statements/dlgprovgesell.h"

#include <algorithm>
#include <span>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/tableerrors.h"
#include "commission/statements/statementsforms.h"
#include "framework/commission/winshellabstract.h"
#include "framework/dtaabstract.h"
#include "framework/globalstore.h"
#include "framework/mltitel.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dateorder.h"
#include "platform/gui/derivedvalues.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// The controls of the voucher's own data, of the receipt, and those every mode may change.
constexpr const char* kVoucherControls[] = {"CMBGESELL",   "CMBSPARTE",     "SLEGESBELEGNR",
                                            "SLEGESDATUM", "SLEEINGANGDAT", "SLEVONDATUM",
                                            "SLEBISDATUM"};
constexpr const char* kReceiptControls[] = {"CMBKTOBEZEICH", "SLEZAHLDATUM", "SLEKTOAUSNR",
                                            "SLEKTOAUSSEIT"};
constexpr const char* kAmountControls[] = {"SLEPROVSUMME", "SLEPROVSTORES", "SLEPROVBETRAG"};
// The date edits of the voucher's own data and of the receipt.
constexpr const char* kVoucherDateControls[] = {"SLEGESDATUM", "SLEEINGANGDAT", "SLEVONDATUM",
                                                "SLEBISDATUM"};
constexpr const char* kReceiptDateControls[] = {"SLEZAHLDATUM"};
// The dates that cannot lie after today: a payment that has arrived, a voucher the insurer has
// written and the firm has received.
constexpr gui::PastDate kReceiptPastDates[] = {{"SLEZAHLDATUM", "Das Datum des Zahlungseingangs"}};
constexpr gui::PastDate kVoucherPastDates[] = {{"SLEGESDATUM", "Das Belegdatum"},
                                               {"SLEEINGANGDAT", "Das Datum des Belegeingangs"}};

// The dates and amounts of ProvGB.dbf and their edits.
constexpr std::pair<std::string_view, const char*> kValueControls[] = {
    {"GesDatum", "SLEGESDATUM"},     {"EingangDat", "SLEEINGANGDAT"}, {"ZahlDatum", "SLEZAHLDATUM"},
    {"VonDatum", "SLEVONDATUM"},     {"BisDatum", "SLEBISDATUM"},     {"ProvSumme", "SLEPROVSUMME"},
    {"ProvStoRes", "SLEPROVSTORES"}, {"ProvBetrag", "SLEPROVBETRAG"}};

// The control that shows a field of ProvGB.dbf: a typed text by the form's ties, the lists,
// dates and amounts by their own (the rest to allocate follows from the sum).
std::string_view controlOfField(const gui::Window& window, std::string_view field) {
    for (const gui::FieldTie& tie : window.fieldTies())
        if (rt::upper(field) == rt::upper(tie.field)) return tie.control;
    constexpr std::pair<std::string_view, std::string_view> kFields[] = {
        {"Gesell", "CMBGESELL"},         {"Sparte", "CMBSPARTE"},
        {"KtoBezeich", "CMBKTOBEZEICH"}, {"ProvSumme", "SLEPROVSUMME"},
        {"ProvStoRes", "SLEPROVSTORES"}, {"ProvBetrag", "SLEPROVBETRAG"},
        {"ZuOrdF", "SLEPROVSUMME"}};
    for (const auto& [name, control] : kFields)
        if (name == field) return control;
    return {};
}

// The text of a drop-down list's chosen entry, trimmed; nothing when none is chosen.
std::optional<std::string> chosenText(const gui::ComboBox* list) {
    if (list == nullptr || list->currentItem() < 0) return std::nullopt;
    return rt::alltrim(list->itemText(list->currentItem()));
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGPROVGESELL_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPROVGESELL, DLGPROVGESELL_VO, {"PSHOK", &DLGPROVGESELL::PSHOK},
                     {"PSHABBRECHEN", &DLGPROVGESELL::PSHABBRECHEN})

DLGPROVGESELL_VO::DLGPROVGESELL_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    fw::registerTitleBarClasses();
    gui::buildForm(*this, detail::dlgProvGesellForm());
    setResizable(false);
}

std::optional<DLGPROVGESELL::Mode> DLGPROVGESELL::modeOf(const rt::Value& value) {
    std::string name;
    if (value.isSymbol()) name = value.asSymbol().name();
    if (value.isString()) name = rt::upper(rt::alltrim(value.asString()));
    if (name == "NEU") return Mode::NEU;
    if (name == "BEARBEITEN") return Mode::BEARBEITEN;
    if (name == "BUCHEN") return Mode::BUCHEN;
    return std::nullopt;
}

DLGPROVGESELL::DLGPROVGESELL(gui::Window* owner, dbf::DbServer& vouchers, const rt::Value& insurers,
                             const rt::Value& /*lines*/, Mode mode, const std::string& dataFolder)
    : DLGPROVGESELL_VO(owner), mode_(mode), dataFolder_(dataFolder), vouchers_(&vouchers) {
    insurers_ = choiceListOf(insurers);
    lines_ = choiceListOf(GETGLOBAL("BUCHUNGSSPARTEN"));
    if (auto* list = control<gui::ComboBox>("CMBGESELL"))
        for (const std::string& name : insurers_) list->addItem(name);
    if (auto* list = control<gui::ComboBox>("CMBSPARTE"))
        for (const std::string& line : lines_) list->addItem(line);
    accounts_ = readAccounts(dataFolder);
    // An empty account list must not look like a firm without accounts.
    if (accounts_.unreadable) tellTableUnavailable(this, masterTableRefusal("ProvKto.dbf"));
    if (auto* list = control<gui::ComboBox>("CMBKTOBEZEICH")) {
        for (const Account& account : accounts_.accounts)
            list->addItem(account.designation, rt::Value(account.number));
        // The list sorts its entries itself: the main account is found by its number.
        if (accounts_.mainAccount >= 0)
            list->setValue(
                rt::Value(accounts_.accounts[std::size_t(accounts_.mainAccount)].number));
    }
    fw::setTitleBar(*this, "CCUEBERSCHRIFT",
                    mode_ == Mode::NEU          ? "Neuer Provisionsbeleg"
                    : mode_ == Mode::BEARBEITEN ? "Provisionsbeleg bearbeiten"
                                                : "Zahlungseingang buchen");
    // The voucher's texts stop at their columns' widths while the clerk types and pastes.
    gui::tieToFields(*this, vouchers);
    BELEGEINLESEN();
}

DLGPROVGESELL::~DLGPROVGESELL() = default;

void DLGPROVGESELL::selectText(std::string_view name, std::string_view text) {
    auto* list = control<gui::ComboBox>(name);
    if (list == nullptr) return;
    const std::string wanted = rt::alltrim(text);
    for (int item = 0; item < list->itemCount(); ++item) {
        if (rt::alltrim(list->itemText(item)) == wanted) {
            list->setCurrentItem(item);
            return;
        }
    }
    list->setCurrentItem(-1);
}

void DLGPROVGESELL::setAmount(std::string_view name, double value) {
    if (auto* edit = control<fw::SLENUMERIC>(name)) edit->VALUE(value);
}

double DLGPROVGESELL::amount(std::string_view name) const {
    const auto* edit = control<fw::SLENUMERIC>(name);
    return edit != nullptr ? edit->VALUE() : 0.0;
}

rt::Date DLGPROVGESELL::dateIn(std::string_view name) const {
    const gui::Control* edit = control(name);
    return edit != nullptr ? rt::ctod(edit->text()) : rt::Date();
}

void DLGPROVGESELL::setDate(std::string_view name, rt::Date date) {
    if (gui::Control* edit = control(name)) edit->setText(rt::dtoc(date));
}

void DLGPROVGESELL::BELEGEINLESEN() {
    // A statement may take commission back, so its amounts can be negative.
    for (const char* name : kAmountControls) {
        if (auto* edit = control<fw::SLENUMERIC>(name)) {
            edit->SETLEN(12, 2);
            edit->NEGATIVE(true);
        }
    }
    if (vouchers_ == nullptr) return;
    if (mode_ == Mode::NEU) {
        selectText("CMBGESELL", "");
        selectText("CMBSPARTE", "");
        for (const char* name : {"SLEGESBELEGNR", "SLEKTOAUSNR", "SLEKTOAUSSEIT", "SLEBEMERKUNG"})
            control(name)->setText("");
        for (const char* name : {"SLEGESDATUM", "SLEZAHLDATUM", "SLEVONDATUM", "SLEBISDATUM"})
            setDate(name, rt::Date());
        setDate("SLEEINGANGDAT", rt::today());
        for (const char* name : kAmountControls) setAmount(name, 0.0);
        control("SLEBELEGID")->setText("---");
    } else {
        const VoucherEntry entry = readVoucher(*vouchers_);
        selectText("CMBGESELL", entry.gesell);
        selectText("CMBSPARTE", entry.sparte);
        selectText("CMBKTOBEZEICH", entry.account ? entry.account->designation : "");
        control("SLEGESBELEGNR")->setText(entry.gesBelegNr);
        control("SLEKTOAUSNR")->setText(entry.ktoAusNr);
        control("SLEKTOAUSSEIT")->setText(entry.ktoAusSeit);
        control("SLEBEMERKUNG")->setText(entry.bemerkung);
        setDate("SLEGESDATUM", entry.gesDatum);
        setDate("SLEEINGANGDAT", entry.eingangDat);
        setDate("SLEZAHLDATUM", entry.zahlDatum);
        setDate("SLEVONDATUM", entry.vonDatum);
        setDate("SLEBISDATUM", entry.bisDatum);
        setAmount("SLEPROVSUMME", entry.provSumme);
        setAmount("SLEPROVSTORES", entry.provStoRes);
        setAmount("SLEPROVBETRAG", entry.provBetrag);
        const rt::Value id = vouchers_->fieldGet("BelegID");
        control("SLEBELEGID")
            ->setText(id.isNumber() ? std::to_string(std::int64_t(id.asNumber())) : std::string());
        // A stored date or amount that is none shows as unreadable and stays as stored.
        std::vector<gui::UnreadableField> unreadable;
        for (const auto& [field, name] : kValueControls) {
            if (!entry.isUnreadable(field)) continue;
            gui::showUnreadable(*control(name));
            unreadable.push_back({std::string(field), control(name)});
        }
        unreadableTold_.tell(*this, *vouchers_, unreadable);
    }
    shownAmounts_.clear();
    for (const char* name : kAmountControls)
        shownAmounts_.emplace_back(name, control<fw::SLENUMERIC>(name)->plainText());
    const bool booking = mode_ == Mode::BUCHEN;
    for (const char* name : kVoucherControls) control(name)->setEnabled(!booking);
    for (const char* name : kReceiptControls) control(name)->setEnabled(booking);
    showFrozenAmounts();
}

void DLGPROVGESELL::showFrozenAmounts() {
    frozen_ = mode_ == Mode::NEU || vouchers_ == nullptr
                  ? std::nullopt
                  : frozenAmountsReason(*vouchers_, dataFolder_);
    for (const char* name : kAmountControls) control(name)->setEnabled(!frozen_);
    control("TXTBETRAEGEGESPERRT")->setText(frozen_.value_or(std::string()));
}

VoucherEntry DLGPROVGESELL::entryOfControls() const {
    VoucherEntry entry;
    const std::optional<std::string> insurer = chosenText(control<gui::ComboBox>("CMBGESELL"));
    const std::optional<std::string> line = chosenText(control<gui::ComboBox>("CMBSPARTE"));
    const auto* accountList = control<gui::ComboBox>("CMBKTOBEZEICH");
    entry.gesell = insurer.value_or("");
    entry.sparte = line.value_or("");
    // A list that shows no entry holds a stored value the list no longer offers: it stays.
    entry.keepGesell = !insurer.has_value() && mode_ != Mode::NEU;
    entry.keepSparte = !line.has_value() && mode_ != Mode::NEU;
    if (accountList != nullptr && accountList->currentItem() >= 0) {
        const int item = accountList->currentItem();
        entry.account = Account{
            rt::alltrim(accountList->itemText(item)),
            int(accountList->itemValue(item).isNumber() ? accountList->itemValue(item).asNumber()
                                                        : 0)};
    } else {
        entry.keepAccount = mode_ != Mode::NEU;
    }
    entry.gesBelegNr = control("SLEGESBELEGNR")->text();
    entry.gesDatum = dateIn("SLEGESDATUM");
    entry.eingangDat = dateIn("SLEEINGANGDAT");
    entry.zahlDatum = dateIn("SLEZAHLDATUM");
    entry.ktoAusNr = control("SLEKTOAUSNR")->text();
    entry.ktoAusSeit = control("SLEKTOAUSSEIT")->text();
    entry.vonDatum = dateIn("SLEVONDATUM");
    entry.bisDatum = dateIn("SLEBISDATUM");
    entry.provSumme = amount("SLEPROVSUMME");
    entry.provStoRes = amount("SLEPROVSTORES");
    entry.provBetrag = amount("SLEPROVBETRAG");
    entry.bemerkung = control("SLEBEMERKUNG")->text();
    entry.keepAmounts = frozen_.has_value();
    for (const auto& [field, name] : kValueControls)
        if (gui::showsUnreadable(*control(name))) entry.unreadable.emplace_back(field);
    return entry;
}

void DLGPROVGESELL::BELEGSPEICHERN() {
    if (vouchers_ == nullptr) return;
    const VoucherEntry entry = entryOfControls();
    VoucherSaveResult result;
    // A write the error handler ended (abort) leaves the voucher as it was; the dialog stays
    // open with the entries and says so, as for any write the table refused.
    std::optional<std::string> ended;
    try {
        result =
            mode_ == Mode::NEU ? saveNewVoucher(*vouchers_, entry) : saveVoucher(*vouchers_, entry);
    } catch (const rt::AbortError& abort) {
        const rt::ErrorObject& e = abort.error();
        ended = fw::causeOf(e);
    }
    if (mode_ == Mode::NEU)
        newId_ = result.id;
    else
        saved_ = result.id != 0;
    if (ended) {
        gui::infoBox(this, "Hinweis", voucherNotWrittenText(*vouchers_, *ended));
    } else if (result.numberingBusy) {
        gui::infoBox(this, "Netzwerkmeldung",
                     "Gerade legt ein anderer Benutzer einen Provisionsbeleg an.\r\n"
                     "Bitte versuchen Sie es in einem Augenblick noch einmal.");
    } else if (result.refused) {
        gui::infoBox(this, "Hinweis", result.refused->text);
        if (gui::Control* edit = control(controlOfField(*this, result.refused->field)))
            edit->setFocus();
    } else if (!result.failure.empty()) {
        gui::infoBox(this, "Hinweis", result.failure);
    }
}

bool DLGPROVGESELL::checksPass() {
    struct Check {
        bool failed;
        const char* text;
        const char* focus;
    };
    // An amount that could not be read and stays as stored is no 0,00.
    const auto isZero = [this](const char* name) {
        return !gui::showsUnreadable(*control(name)) && rt::toCents(amount(name)) == 0;
    };
    std::vector<Check> checks;
    // A typed date that does not exist would be stored as the empty date without a word. Only
    // the dates this mode lets the user type are checked; the edit says it and takes the focus.
    const bool booking = mode_ == Mode::BUCHEN;
    for (const char* name : booking ? std::span<const char* const>(kReceiptDateControls)
                                    : std::span<const char* const>(kVoucherDateControls)) {
        auto* edit = control<gui::SingleLineEdit>(name);
        if (edit != nullptr && edit->refuseWrongDate()) return false;
    }
    if (mode_ == Mode::BUCHEN) {
        checks.push_back({dateIn("SLEZAHLDATUM").isEmpty(),
                          "Das Datum des Zahlungseingangs darf nicht leer bleiben!",
                          "SLEZAHLDATUM"});
    } else {
        const std::optional<std::string> insurer = chosenText(control<gui::ComboBox>("CMBGESELL"));
        checks.push_back(
            {insurer.value_or("").empty(), "Bitte wählen Sie eine Gesellschaft aus!", "CMBGESELL"});
    }
    checks.push_back({isZero("SLEPROVBETRAG"), "Der Provisionsbetrag darf nicht 0,00 EUR sein!",
                      "SLEPROVBETRAG"});
    checks.push_back(
        {isZero("SLEPROVSUMME"), "Die Provisionssumme darf nicht 0,00 EUR sein!", "SLEPROVSUMME"});
    // Without a voucher date the voucher could not be found by the list's date range.
    if (!booking)
        checks.push_back(
            {dateIn("SLEGESDATUM").isEmpty() && !gui::showsUnreadable(*control("SLEGESDATUM")),
             "Bitte geben Sie das Belegdatum ein!", "SLEGESDATUM"});
    for (const Check& check : checks) {
        if (!check.failed) continue;
        gui::infoBox(this, "Hinweis", check.text);
        control(check.focus)->setFocus();
        return false;
    }
    // A date after today is mostly a year typed one too high: asked about before it is
    // stored, since a payment booked on it locks the voucher's amounts for good.
    if (!gui::acceptPastDates(*this, booking ? std::span<const gui::PastDate>(kReceiptPastDates)
                                             : std::span<const gui::PastDate>(kVoucherPastDates)))
        return false;
    if (!booking && !gui::acceptDateOrder(*this, {"SLEVONDATUM", "SLEBISDATUM",
                                                  "Das Ende des Zeitraums liegt vor seinem "
                                                  "Beginn."}))
        return false;
    // The rest to allocate follows from the commission sum and the amount: while one of them
    // could not be read it stays as stored, and so must the other.
    const gui::DerivedValue rest{"Der noch zuzuordnende Betrag",
                                 {control("SLEPROVSUMME"), control("SLEPROVBETRAG")}};
    return frozen_.has_value() ||
           gui::acceptDerivedValues(
               *this, std::span(&rest, 1),
               [this](const gui::Control& c) {
                   // Compared in the plain form: the field shows thousands points only while
                   // it is not being edited.
                   const auto* amount = dynamic_cast<const fw::SLENUMERIC*>(&c);
                   for (const auto& [name, text] : shownAmounts_)
                       if (c.name() == name)
                           return (amount != nullptr ? amount->plainText() : c.text()) != text;
                   return false;
               },
               [](const gui::Control& c) { return gui::showsUnreadable(c); });
}

void DLGPROVGESELL::PSHOK() {
    if (vouchers_ == nullptr || !checksPass()) return;
    // A settlement may have paid a line of the voucher since the dialog opened: its amounts are
    // then shown again as stored, and the user sees why before anything is written.
    if (!frozen_ && mode_ != Mode::NEU) {
        showFrozenAmounts();
        if (frozen_) {
            const VoucherEntry stored = readVoucher(*vouchers_);
            setAmount("SLEPROVSUMME", stored.provSumme);
            setAmount("SLEPROVSTORES", stored.provStoRes);
            setAmount("SLEPROVBETRAG", stored.provBetrag);
            gui::infoBox(this, "Hinweis", *frozen_);
            return;
        }
    }
    saved_ = false;
    newId_ = 0;
    BELEGSPEICHERN();
    // Whatever was not written was told; the dialog stays open with every entry, so that
    // nothing typed is lost.
    if (!(mode_ == Mode::NEU ? newId_ != 0 : saved_)) return;
    refreshLists();
    DESTRUCT();
    endDialog(1);
}

void DLGPROVGESELL::refreshLists() {
    gui::Window* window = owner();
    auto* shell = dynamic_cast<fwc::WINSHELLABSTRACT*>(fw::GETSHELL(*this));
    const std::vector<gui::Window*> listed =
        shell != nullptr ? shell->registeredChildren() : std::vector<gui::Window*>{};
    const bool ownerListed = std::find(listed.begin(), listed.end(), window) != listed.end();
    if (window != nullptr && !ownerListed && window->hasCommand("REFRESHBROWSER"))
        window->runCommand("REFRESHBROWSER");
    // Every list of the program shows the voucher as it now stands (the owner among them).
    if (shell != nullptr) shell->SENDTOCHILDREN("REFRESHBROWSER");
}

void DLGPROVGESELL::PSHABBRECHEN() {
    DESTRUCT();
    endDialog(2);
}

void DLGPROVGESELL::DESTRUCT() {
    vouchers_ = nullptr;
    insurers_.clear();
    lines_.clear();
    accounts_ = {};
}

void DLGPROVGESELL::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGPROVGESELL_VO::EDITFOCUSCHANGE(event);
    if (mode_ != Mode::NEU || vouchers_ == nullptr || event.gotFocus || event.control == nullptr ||
        event.control->name() != "SLEGESBELEGNR")
        return;
    const std::string insurer =
        chosenText(control<gui::ComboBox>("CMBGESELL")).value_or(std::string());
    if (const std::optional<DuplicateVoucher> duplicate =
            findDuplicateVoucher(*vouchers_, insurer, event.control->text()))
        gui::infoBox(this, "Hinweis", duplicateNotice(*duplicate, insurer));
}

}  // namespace prov
