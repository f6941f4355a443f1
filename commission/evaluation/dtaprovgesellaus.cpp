// The evaluation window: checks the selection, runs the evaluation, shows and prints its rows.

#include "commission/evaluation/dtaprovgesellaus.h"

#include <algorithm>
#include <optional>

#include "commission/evaluation/evaluationforms.h"
#include "commission/evaluation/rptauswertungprov.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/dlglaufzeitbalken.h"
#include "commission/shell/gridlook.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tableerrors.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablescreators.h"
#include "framework/aatarvik.h"
#include "framework/changegroups.h"
#include "framework/commission/fwctlregistration.h"
#include "framework/commission/serverobject.h"
#include "framework/editclasses.h"
#include "framework/globalstore.h"
#include "framework/gridbrush.h"
#include "framework/mltitel.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Evaluates received commissions by line of business, insurer and period. Construction opens the
// voucher table and fills the two choice lists; it sets ready_ only at its end, and create()
// closes a window that did not get there. A start checks the dates, builds a selection and an
// empty result table, runs the evaluation under the read gate and hands the table to the grid only
// when rows came out. The grid's columns read that table through a plain pointer, so result_ must
// keep it alive while they use it, and DESTRUCT detaches the grid before freeing it.
constexpr const char* kEmptyDate = "  .  .    ";

// Position 0 must stay the entry for all lines: makeSelection decides by the index, not by the
// text. Of a chosen line, the first letter decides which group's columns are shown, so "Sach"
// gives S.
const std::vector<std::string> kDefaultLines{
    "<alle>", "ohne Spartentrennung", "KV", "LV", "Sach", "Invest", "Bauspar"};

// The group box fields of the line groups, in kLineGroups order: "ohne Spartenzuordnung" shows
// the group "ohne Sparte", every voucher of none of the five lines of business.
constexpr std::pair<const char*, const char*> kGroupFields[] = {
    {"SLEANZAHLKV", "SLESUMMEZAHLUNGKV"},           {"SLEANZAHLLV", "SLESUMMEZAHLUNGLV"},
    {"SLEANZAHLSACH", "SLESUMMEZAHLUNGSACH"},       {"SLEANZAHLINVEST", "SLESUMMEZAHLUNGINVEST"},
    {"SLEANZAHLBAUSPAR", "SLESUMMEZAHLUNGBAUSPAR"}, {"SLEANZAHLOHNE", "SLESUMMEZAHLUNGOHNE"},
};

// Anything but an array gives an empty list, and entries that are not strings are dropped. The
// constructor relies on the empty list to fall back on kDefaultLines.
std::vector<std::string> textsOf(const rt::Value& list) {
    std::vector<std::string> texts;
    if (!list.isArray()) return texts;
    for (const rt::Value& entry : *list.asArray())
        if (entry.isString()) texts.push_back(entry.asString());
    return texts;
}

// Wraps the texts for the voucher dialog, which gets its parameters as runtime values. The order
// is kept, so the entry for all stays first.
rt::Value arrayOf(const std::vector<std::string>& texts) {
    rt::Array values;
    for (const std::string& text : texts) values.push_back(rt::Value(text));
    return rt::Value::array(std::move(values));
}

// The progress dialog of a run, shown from the run's first report. The dialog lets pending
// events run at each update, which costs more than reading a voucher: it is moved at every
// change of the percent text and every 32 vouchers.
class ProgressDialog final : public EvaluationProgress {
public:
    explicit ProgressDialog(gui::Window* owner) : owner_(owner) {}
    // Closes the dialog also when the run is left by an exception; after a normal end() nothing is
    // left to close.
    ~ProgressDialog() override { end(); }

    // The range ends at count + 30 because the run reports that position when it finishes: 1000
    // vouchers give a range of 1 to 1030, the last 30 being left for the work after the reading.
    void begin(std::uint32_t count) override {
        dialog_ = std::make_unique<DLGLAUFZEITBALKEN>(owner_, 1, int(count) + 30, "");
        dialog_->show();
        wait_.emplace();
    }
    void update(std::uint32_t position, std::string_view percentText) override {
        // A report before begin() or after end() finds no dialog and is dropped.
        if (!dialog_) return;
        // With 10000 vouchers the text changes at every hundredth one, and the multiples of 32
        // move the bar in between.
        if (percentText == last_ && position % 32 != 0) return;
        last_ = percentText;
        dialog_->UPDATE(int(position), percentText);
    }
    // Called by the run and again by the destructor, so each step must bear a second call.
    void end() override {
        if (dialog_) dialog_->ENDDIALOG();
        dialog_.reset();
        wait_.reset();
    }

private:
    gui::Window* owner_;
    std::unique_ptr<DLGLAUFZEITBALKEN> dialog_;
    std::optional<gui::ScopedWaitCursor> wait_;
    std::string last_;
};

// The five columns of one group: counts centred, sums and trend from the row's values.
void addGroupColumns(grid::Browser& browser, grid::ArrayServer& table, const std::string& prefix,
                     const std::string& g, const GroupTotal& total) {
    const gui::Color headline = headlineColour();
    const grid::ViewStyle footerCentred{footerTextColour(), footerBackColour(),
                                        grid::ColumnAlignment::Center};
    const grid::ViewStyle footerRight{footerTextColour(), footerBackColour(),
                                      grid::ColumnAlignment::Right};
    // Takes over the column, applies what the five have in common and opens it. The footer is a
    // fixed text taken from the totals: it does not follow the table and changes only when the
    // columns are built anew.
    auto finish = [&](std::unique_ptr<grid::Column> column, const char* caption,
                      grid::ColumnAlignment cells, const std::string& footer,
                      const grid::ViewStyle& footerView) {
        column->Caption(prefix + caption);
        column->Width(80);
        column->Alignment(cells);
        column->Editable(false);
        column->CaptionView({headline, std::nullopt, grid::ColumnAlignment::Center});
        column->FooterVisible(true);
        column->Footer(footer);
        column->FooterView(footerView);
        browser.OpenColumn(browser.AddColumn(std::move(column)));
    };
    // The blocks below keep this plain pointer and fetch their values from the table later, when
    // they are evaluated. The caller therefore stores the table in result_ before it adds columns.
    grid::ArrayServer* server = &table;
    auto amount = [server](const std::string& field) {
        // The position is looked up once here instead of in each evaluation. The name must be one
        // that INITARRAYSERVER built, such as "AZKVSum" for the infix "KV".
        const int pos = server->fieldPos(field);
        return grid::Column::block(
            [server, pos](std::vector<rt::Value>& args) {
                const auto recno = args.empty() ? 0u : std::uint32_t(args[0].asNumber());
                return rt::Value(FORMNUMERIC(server->valueAt(recno, pos).asNumber(), 2, false, 84));
            },
            "");
    };
    // Works the trend out from the row's two sums, the previous year first, because TRENDPROZ
    // measures the change against its first argument: 200 and then 250 gives "+ 25%". The infix is
    // needed only while the positions are looked up; the block itself keeps just the numbers.
    auto trend = [server, &g] {
        const int previous = server->fieldPos("VZ" + g + "Sum");
        const int current = server->fieldPos("AZ" + g + "Sum");
        return grid::Column::block(
            [server, previous, current](std::vector<rt::Value>& args) {
                const auto recno = args.empty() ? 0u : std::uint32_t(args[0].asNumber());
                return rt::Value(TRENDPROZ(server->valueAt(recno, previous).asNumber(),
                                           server->valueAt(recno, current).asNumber()));
            },
            "");
    };
    finish(std::make_unique<grid::Column>("AZ" + g + "Anz"), "\r\nAktuell\r\nAnzahl",
           grid::ColumnAlignment::Center, std::to_string(total.currentCount), footerCentred);
    finish(amount("AZ" + g + "Sum"), "\r\nAktuell\r\nSumme", grid::ColumnAlignment::Right,
           footerSum(total.currentSum()), footerRight);
    finish(std::make_unique<grid::Column>("VZ" + g + "Anz"), "\r\nVorjahr\r\nAnzahl",
           grid::ColumnAlignment::Center, std::to_string(total.previousCount), footerCentred);
    finish(amount("VZ" + g + "Sum"), "\r\nVorjahr\r\nSumme", grid::ColumnAlignment::Right,
           footerSum(total.previousSum()), footerRight);
    finish(trend(), "\r\nTrend\r\nin %", grid::ColumnAlignment::Right, total.trend, footerCentred);
}

}  // namespace

TARVIK_COMMAND_TABLE(DTAPROVGESELLAUS_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTAPROVGESELLAUS, DTAPROVGESELLAUS_VO, {"PSHOK", &DTAPROVGESELLAUS::PSHOK},
                     {"PSHSELEKTIONSTARTEN", &DTAPROVGESELLAUS::PSHSELEKTIONSTARTEN},
                     {"PSHBEARBEITEN", &DTAPROVGESELLAUS::PSHBEARBEITEN},
                     {"PSHDRUCKEN", &DTAPROVGESELLAUS::PSHDRUCKEN},
                     {"REFRESHBROWSER", &DTAPROVGESELLAUS::REFRESHBROWSER})

DTAPROVGESELLAUS_VO::DTAPROVGESELLAUS_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    // The form's rows name their control classes by text, such as "SLENUMERIC" or "bBrowser", so
    // the classes are registered before buildForm makes the controls.
    fw::registerTitleBarClasses();
    fw::registerEditClasses();
    fwc::registerCtlClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, detail::dtaProvGesellAusForm());
    // Ten digits without decimals, the same size as the count fields of the result table.
    for (const auto& fields : kGroupFields)
        if (auto* number = control<fw::SLENUMERIC>(fields.first)) number->SETLEN(10, 0);
}

DTAPROVGESELLAUS* DTAPROVGESELLAUS::create(gui::Window* owner, const std::string& dataFolder) {
    // The window deletes itself once it is destroyed. After close() the pointer must not be used
    // any more, which is why the failed case answers nullptr.
    auto* window = new DTAPROVGESELLAUS(owner, dataFolder);
    window->deleteWhenDestroyed();
    if (window->ready()) return window;
    window->close();
    return nullptr;
}

DTAPROVGESELLAUS::DTAPROVGESELLAUS(gui::Window* owner, std::string dataFolder)
    : DTAPROVGESELLAUS_VO(owner), dataFolder_(std::move(dataFolder)) {
    fw::AATARVIK().applyTo(*this);
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Gesellschaften [Auswertung]");
    // A missing file is looked for before the open, so it gets its own message with advice, while
    // a file that is there but cannot be opened is reported as unavailable.
    if (!commissionTableExists(dataFolder_, "ProvGB.DBF")) {
        gui::infoBox(this, "Hinweis",
                     "Die für die Auswertung erforderliche Datei 'ProvGB.DBF' konnte\r\n"
                     "nicht gefunden werden. Führen Sie evtl. eine Reorganisation durch,\r\n"
                     "damit die fehlende Datei neu angelegt wird oder falls bereits\r\n"
                     "Provisionsdaten der Gesellschaften erfasst wurden, sichern Sie die\r\n"
                     "fehlende Datei in das Verzeichnis 'Laufwerk:\\Tarvik\\Prov' zurück.");
        return;
    }
    vouchers_ = std::make_unique<dbf::DbServer>();
    if (!openMasterTable(*vouchers_, dataFolder_, "ProvGB.dbf", 3)) {
        // A table held elsewhere must not look like a firm without vouchers.
        tellTableUnavailable(this, masterTableRefusal("ProvGB.dbf"));
        vouchers_.reset();
        return;
    }
    // A list set for the program replaces the defaults as a whole; the two are not merged.
    lines_ = textsOf(GETGLOBAL("BUCHUNGSSPARTEN"));
    if (lines_.empty()) lines_ = kDefaultLines;
    if (!EINLESENGESELL()) return;
    INIT2();
    auto* lineChoice = control<gui::ComboBox>("CMBSPARTE");
    auto* insurerChoice = control<gui::ComboBox>("CMBGESELL");
    for (const std::string& line : lines_) lineChoice->addItem(line);
    for (const std::string& insurer : insurers_) insurerChoice->addItem(insurer);
    // Index 0 is the entry for all in both boxes, which makeSelection reads as no restriction.
    lineChoice->setCurrentItem(0);
    insurerChoice->setCurrentItem(0);
    control("SLEDATUMVON")->setText(kEmptyDate);
    control("SLEDATUMBIS")->setText(kEmptyDate);
    // There is nothing to print before a run has filled the grid.
    control("PSHDRUCKEN")->disable();
    ready_ = true;
}

// Also runs after CLOSE has released everything; DESTRUCT then finds nothing more to do.
DTAPROVGESELLAUS::~DTAPROVGESELLAUS() {
    DESTRUCT();
}

bool DTAPROVGESELLAUS::EINLESENGESELL() {
    if (!commissionTableExists(dataFolder_, "ProvSG.DBF")) {
        gui::infoBox(this, "Hinweis",
                     "Es existieren noch keine Gesellschaften, bei welchen\r\n"
                     "die Markierung für eine vorhandene Provisionsverein-\r\n"
                     "barung gesetzt wurde.\r\n"
                     "Bitte tragen Sie diese unter dem Menüpunkt Stammdaten\r\n"
                     "-Gesellschaften [Provisionsvereinbarungen] ein.");
        return false;
    }
    // The entry for all comes first and stands even when no agreement is found. PSHBEARBEITEN
    // replaces front() without asking whether the list is empty.
    insurers_ = {"<Alle>"};
    dbf::DbServer agreements;
    if (!openMasterTable(agreements, dataFolder_, "ProvSG.dbf", 1)) {
        tellTableUnavailable(this, masterTableRefusal("ProvSG.dbf"));
        return false;
    }
    std::vector<std::string> seen;
    for (; !agreements.eof(); agreements.skip(1)) {
        if (!agreements.fieldGet("Provision").asLogic()) continue;
        // DBF character fields are padded with blanks on the right, which would otherwise get into
        // the list and into the comparison.
        const std::string name = rt::rtrim(agreements.fieldGet("Gesell").asString());
        const std::string key = rt::upper(name);
        // Names that differ only in case are listed once, in the spelling read first: "Alpha"
        // followed by "ALPHA" leaves "Alpha". The run compares the chosen insurer in capitals too,
        // so this one entry finds the vouchers of both spellings.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        insurers_.push_back(name);
    }
    agreements.close();
    return true;
}

// The numbers are the control ids of the form's rows: 100 the title, 101 and 102 the two group
// boxes, 103 to 112 the selection, 113 to 132 the sums per line, 133 the grid and 134 to 136 the
// bottom row. Whoever renumbers or inserts a row in the form must adapt these ranges, or a control
// gets the flags meant for another.
void DTAPROVGESELLAUS::INIT2() {
    layout_.clear();
    auto add = [this](int first, int last, bool right, bool top, bool width, bool height) {
        for (int id = first; id <= last; ++id) layout_.add(control(id), right, top, width, height);
    };
    add(100, 101, false, true, true, false);
    add(102, 102, true, true, false, false);
    add(103, 112, false, true, false, false);
    add(113, 132, true, true, false, false);
    add(133, 133, false, true, true, true);
    add(134, 135, false, false, false, false);
    add(136, 136, true, false, false, false);
    layout_.recordSize(*this);
    if (gui::Control* start = control("PSHSELEKTIONSTARTEN")) start->setFocus();
}

void DTAPROVGESELLAUS::RESIZE(const gui::ResizeEvent& event) {
    DTAPROVGESELLAUS_VO::RESIZE(event);
    // Before INIT2 has run, and in a window whose construction stopped early, the layout has no
    // rows and only the base class handles the event.
    if (layout_.rows().empty() || !layout_.apply(*this)) return;
    if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
    if (grid::Browser* browser = BBBELEGE()) {
        browser->Recalculate();
        browser->Redraw();
    }
}

grid::Browser* DTAPROVGESELLAUS::BBBELEGE() const {
    return control<grid::Browser>("BBBELEGE");
}

rt::Date DTAPROVGESELLAUS::dateOf(const char* field) const {
    const std::string text = rt::alltrim(control(field)->text());
    // The untouched mask "  .  .    " trims to four characters and "1.1.2024" has eight, so both
    // count as no date without being parsed.
    if (text.size() < 10) return {};
    return rt::ctod(text);
}

// The focus goes to the start date whichever of the two dates was refused.
void DTAPROVGESELLAUS::refuse(const char* text) {
    gui::infoBox(this, "Hinweis", text);
    if (gui::Control* start = control("SLEDATUMVON")) start->setFocus();
}

void DTAPROVGESELLAUS::PSHSELEKTIONSTARTEN() {
    // From here on totals_ belongs to this attempt, not to the grid. If the attempt is refused or
    // finds nothing, totals_ stays zero while the grid keeps its rows and its footers, which are
    // finished texts.
    totals_ = EvaluationTotals{};
    // A text of ten characters that names no day (31.02.2024) is refused like an incomplete
    // one: as an empty date it would let the period take in every unpaid voucher.
    const rt::Date from = dateOf("SLEDATUMVON");
    const rt::Date to = dateOf("SLEDATUMBIS");
    if (from.isEmpty() || to.isEmpty()) {
        refuse(
            "Bitte geben Sie in die Felder 'Zeitraum vom' und 'Zeitraum bis'\r\n"
            "gültige Datumswerte im Format TT.MM.JJJJ ein.");
        return;
    }
    // Equal dates pass and select a single day.
    if (to < from) {
        refuse(
            "Das Datum 'Zeitraum vom' ist später als das Datum 'Zeitraum bis'!\r\n"
            "Bitte korrigieren Sie den Selektionszeitraum.");
        return;
    }
    auto* lineChoice = control<gui::ComboBox>("CMBSPARTE");
    auto* insurerChoice = control<gui::ComboBox>("CMBGESELL");
    // Index and text are both handed over: the index tells the entry for all from a real choice,
    // the text names the choice.
    selection_ = makeSelection(from, to, lineChoice->currentItem(), lineChoice->text(),
                               insurerChoice->currentItem(), insurerChoice->text());
    // The printout names the choices as the user saw them; they become the grid's only when
    // the run fills it.
    AUSWERTUNG(INITARRAYSERVER(),
               {from, to, selection_.previousFrom, selection_.previousTo,
                lineChoice->currentItem() <= 0 ? "alle" : rt::alltrim(lineChoice->text()),
                insurerChoice->currentItem() <= 0 ? "alle" : rt::alltrim(insurerChoice->text())});
}

// Takes over the empty table. Only a complete run passes it on to the grid; in the other cases it
// is freed here, and the grid keeps the table and the selection of the run before.
void DTAPROVGESELLAUS::AUSWERTUNG(std::unique_ptr<grid::ArrayServer> table, SheetSelection chosen) {
    if (!vouchers_) return;
    EvaluationEnd end = EvaluationEnd::NoVouchers;
    {
        // The vouchers as no change of another workstation leaves them half written.
        const dbf::ChangeGateRead gate(fw::commissionChanges(programFolder(), dataFolder_));
        if (!gate.held()) {
            gui::infoBox(this, "Hinweis",
                         gate.text() + "\r\nDie Auswertung wurde daher nicht erstellt.");
            return;
        }
        // Declared after the gate and in the same block, so the dialog closes first and the gate
        // is released next, both before one of the messages below waits for the user.
        ProgressDialog progress(this);
        // The qualification is needed because the member function of the same name hides the free
        // one.
        end = prov::AUSWERTUNG(*vouchers_, selection_, *table, totals_, &progress);
    }
    switch (end) {
        case EvaluationEnd::NoVouchers:
            gui::infoBox(this, "Hinweis",
                         "Es sind noch keine Provisionsbelege zu den Gesellschaften erfasst "
                         "worden!\r\nEine Auswertung kann daher nicht erstellt werden.");
            break;
        case EvaluationEnd::NothingSelected:
            gui::infoBox(this, "Hinweis",
                         "Unter den ausgewählten Kriterien konnten keine Provisionszahlungen\r\n"
                         "ermittelt werden. Passen Sie evtl. den Selektionszeitraum an.");
            break;
        case EvaluationEnd::Complete:
            AUSGABEAUSWERTUNG(std::move(table), std::move(chosen));
            break;
    }
}

void DTAPROVGESELLAUS::AUSGABEAUSWERTUNG(std::unique_ptr<grid::ArrayServer> table,
                                         SheetSelection chosen) {
    grid::Browser* browser = BBBELEGE();
    if (browser == nullptr) return;
    // Notifications stay off until all columns are in place, so the grid does not follow each
    // half-built state. Each way out below this line must pass ResetNotification.
    browser->SuspendNotification();
    browser->Grid(1);
    browser->ViewLogicAs(1284);
    browser->Editable(false);
    // The grid changes to the new table before the next assignment frees the old one. The other
    // way round it would still point at a freed table.
    browser->Use(table.get(), std::vector<std::string>{});
    result_ = std::move(table);

    auto insurer = std::make_unique<grid::Column>("Gesell");
    insurer->Caption("Gesellschaft");
    insurer->Width(130);
    insurer->Alignment(grid::ColumnAlignment::Left);
    insurer->Editable(false);
    insurer->CaptionView({headlineColour(), std::nullopt, grid::ColumnAlignment::Left});
    browser->OpenColumn(browser->AddColumn(std::move(insurer)));
    addGroupColumns(*browser, *result_, "Gesamt", kAllLinesInfix, totals_.grand);
    for (std::size_t i = 0; i < kLineGroups.size(); ++i) {
        // With one line chosen only its own group gets columns: "KV" sets the letters to "K" and
        // the other groups are skipped. The "Gesamt" columns before the loop are there for each
        // selection.
        if (selection_.lineLetters.find(kLineGroups[i].letter) == std::string::npos) continue;
        addGroupColumns(*browser, *result_, kLineGroups[i].prefix, kLineGroups[i].infix,
                        totals_.groups[i]);
    }
    browser->CaptionHeight(60);
    browser->RowHeight(20);
    browser->FooterHeight(20);
    // Six is the insurer column plus the five "Gesamt" columns, which come first in each run.
    // Whoever adds a column to either must change this number.
    browser->Freeze(6);
    browser->CurrentMode(49);
    browser->ColorCondition().Clear();
    // Gives the rows with an even key number the grid brush. The condition holds the new table's
    // pointer, so the one for the previous table is cleared first.
    browser->ColorCondition().Add(grid::ColorCondition("Server:OrderKeyNo%2==0", result_.get(),
                                                       std::nullopt, fw::gridBrush()));
    browser->Recalculate();
    browser->GoTop();
    browser->ResetNotification();
    browser->Refresh();
    showGroupTotals();
    shownSelection_ = std::move(chosen);
    control("PSHDRUCKEN")->setEnabled(browser->rowCount() > 0);
}

// Writes the fields of all six groups, also those the selection left out, so no figure of an
// earlier run stays behind. The index ties kGroupFields to kLineGroups, so both must keep the same
// order.
void DTAPROVGESELLAUS::showGroupTotals() {
    for (std::size_t i = 0; i < kLineGroups.size(); ++i) {
        const GroupTotal& total = totals_.groups[i];
        if (auto* number = control<fw::SLENUMERIC>(kGroupFields[i].first))
            number->VALUE(double(total.currentCount));
        if (gui::Control* sum = control(kGroupFields[i].second))
            sum->setText(footerSum(total.currentSum()));
    }
}

void DTAPROVGESELLAUS::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHBEARBEITEN();
}

// Asks for the right first, then for a row with a voucher, then for the record lock, so a user
// without the right never takes a lock.
void DTAPROVGESELLAUS::PSHBEARBEITEN() {
    if (!CHECKRECHTE("PROVGESELLPA", "FW")) {
        KEINZUGRIFF(this, "Ändern von Gesellschafts-Provisionsabrechnungen");
        return;
    }
    if (!vouchers_ || !result_ || result_->eof()) return;
    const auto record = std::uint32_t(result_->fieldGet("BelegRec").asNumber());
    // The dialog works on this same open table, so the table must stand on the voucher before it
    // is handed over. Record 0 names no voucher.
    if (record == 0 || !vouchers_->goTo(record) || vouchers_->eof()) return;
    if (!vouchers_->rlock(record)) {
        gui::infoBox(this, "Netzwerkmeldung",
                     "Der aktuelle Datensatz wird gerade durch einen anderen\r\n"
                     "Benutzer bearbeitet und kann daher nicht geöffnet werden!");
        return;
    }
    // The voucher dialog knows the callers' entry for all insurers as "<alle>" and offers it
    // as no insurer.
    std::vector<std::string> insurers = insurers_;
    insurers.front() = "<alle>";
    fw::runDialog("DLGPROVGESELL", this,
                  {fwc::SERVEROBJECT::make(*vouchers_), arrayOf(insurers), arrayOf(lines_),
                   rt::Value(rt::Symbol("BEARBEITEN"))});
    // Released by number, so it does not matter where the dialog left the table. Each return above
    // comes before the lock is held.
    vouchers_->unlock(record);
}

void DTAPROVGESELLAUS::REFRESHBROWSER() {
    // The rows are sums over the vouchers: an edited voucher shows in the next run.
    if (grid::Browser* browser = BBBELEGE()) browser->Redraw();
}

// Without a grid or a finished run the sheet is empty, and PSHDRUCKEN stops at its missing rows.
EvaluationSheet DTAPROVGESELLAUS::printSheet() const {
    grid::Browser* browser = BBBELEGE();
    if (browser == nullptr || !result_) return {};
    return sheetOf(*browser, shownSelection_);
}

void DTAPROVGESELLAUS::PSHDRUCKEN() {
    EvaluationSheet sheet = printSheet();
    if (sheet.rows.empty()) return;
    RPTAUSWERTUNGPROV report(std::move(sheet));
    report.output(this, 2);
}

void DTAPROVGESELLAUS::PSHOK() {
    close();
}

// The tables are released before the base class closes the window, while the grid can still be
// found and detached.
void DTAPROVGESELLAUS::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTAPROVGESELLAUS_VO::CLOSE(event);
}

// Safe to call repeatedly, as CLOSE and the destructor both do. The grid lets go of the table
// before result_ frees it, and the voucher file is closed even if no run ever took place.
void DTAPROVGESELLAUS::DESTRUCT() {
    if (grid::Browser* browser = BBBELEGE()) browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    result_.reset();
    if (vouchers_) vouchers_->close();
    vouchers_.reset();
}

}  // namespace prov
