// The broker page: edits the broker in front, hosts its panels, runs the window's commands.
#include "main/brokers/tabvermittler1.h"

#include <functional>

#include "framework/changegroups.h"
#include "framework/dbowner.h"
#include "framework/inifile.h"
#include "framework/windowchange.h"
#include "main/brokers/brokernumbers.h"
#include "main/brokers/dlgvermittlerneu.h"
#include "main/brokers/serialletters.h"
#include "main/brokers/subinfov.h"
#include "main/brokers/subkommunikationv.h"
#include "main/brokers/subvermittler.h"
#include "main/customers/dtaadress.h"
#include "main/customers/lookuplists.h"
#include "main/documents/brokerletter.h"
#include "main/shell/fundiv.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/settingsfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dateorder.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace {

// Trailing blanks are cut first, because a table field comes padded to its width: "Firma     "
// still counts. The comparison is otherwise exact, and "An" is laid out like a firm too.
bool isFirm(std::string_view anrede) {
    const std::string a = rt::rtrim(anrede);
    return a == "Firma" || a == "An";
}

// The first character of a name, nothing for a blank one.
std::string initial(const std::string& name) {
    // Trimmed on both sides, so a name stored as " Karl" gives "K" and not a blank.
    const std::string t = rt::trim(name);
    return t.empty() ? std::string() : rt::left(t, 1);
}

// A folder set in PROVPFAD wins; otherwise it is Prov below the program folder. "Prov/" is
// appended directly, so PROGRAMMPFAD has to end with its own separator.
std::string provFolder() {
    return PROVPFAD.empty() ? PROGRAMMPFAD + "Prov/" : PROVPFAD;
}

}  // namespace

// --- TABVERMITTLER1_VO -------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABVERMITTLER1_VO, fw::TABTAB)

TABVERMITTLER1_VO::TABVERMITTLER1_VO(gui::Window* owner, int id, dbf::DbServer*)
    : fw::TABTAB(owner, id) {
    // The form must be built first: the placeholders looked up further down are controls of this
    // form.
    gui::buildForm(*this, form());
    setCaption(" Vermittler ");
    FIELDKEYS(true);
    // Puts a panel exactly where the form holds its placeholder. The geometry is read before the
    // placeholder is hidden, and the panel takes over both origin and size. The panel is visible
    // afterwards.
    auto place = [this](gui::Window* panel, const char* placeholder) {
        gui::Control* spot = control(placeholder);
        const gui::Rect r = spot->geometry();
        spot->hide();
        panel->setOrigin(r.origin());
        panel->setClientSize(r.size());
        panel->show();
    };
    subVermittler_ = new SUBVERMITTLER(this);
    subVermittler_->deleteWhenDestroyed();
    place(subVermittler_, "PLATZHALTER135");
    subKommunikation_ = new SUBKOMMUNIKATIONV(this);
    subKommunikation_->deleteWhenDestroyed();
    place(subKommunikation_, "PLATZHALTER137");
    // place() has just shown this panel. It starts hidden, so that the page opens with the broker
    // panel; PSHSUBKOMMUNIKATIONVAN swaps the two.
    subKommunikation_->hide();
    subInfo_ = new SUBINFOV(this);
    subInfo_->deleteWhenDestroyed();
    place(subInfo_, "PLATZHALTER139");
}

// --- TABVERMITTLER1 ----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(
    TABVERMITTLER1, TABVERMITTLER1_VO, {"SKIPNEXT", &TABVERMITTLER1::SKIPNEXT},
    {"DATEITERMIN", &TABVERMITTLER1::DATEITERMIN}, {"DATENSATZNEU", &TABVERMITTLER1::DATENSATZNEU},
    {"DATENSATZLOESCHEN", &TABVERMITTLER1::DATENSATZLOESCHEN},
    {"DATENSATZSUCHEN", &TABVERMITTLER1::DATENSATZSUCHEN}, {"PSHOK", &TABVERMITTLER1::PSHOK},
    {"PSHTELEFONA", &TABVERMITTLER1::PSHTELEFONA}, {"PSHTELEFONB", &TABVERMITTLER1::PSHTELEFONB},
    {"PSHTELEFONC", &TABVERMITTLER1::PSHTELEFONC}, {"PSHTELEFOND", &TABVERMITTLER1::PSHTELEFOND},
    {"PSHVERMEMAIL", &TABVERMITTLER1::PSHVERMEMAIL},
    {"PSHINTERNETVERMITTLER", &TABVERMITTLER1::PSHINTERNETVERMITTLER},
    {"PSHSUBKOMMUNIKATIONVAN", &TABVERMITTLER1::PSHSUBKOMMUNIKATIONVAN},
    {"PSHSUBVERMITTLERAN", &TABVERMITTLER1::PSHSUBVERMITTLERAN},
    {"INFOAKTIV", &TABVERMITTLER1::INFOAKTIV}, {"INFOPASSIV", &TABVERMITTLER1::INFOPASSIV},
    {"TITELREFRESH", &TABVERMITTLER1::TITELREFRESH}, {"PSHTITEL", &TABVERMITTLER1::PSHTITEL},
    {"PSHVERMITTNRAENDERN", &TABVERMITTLER1::PSHVERMITTNRAENDERN},
    {"PSHBETREUNRAENDERN", &TABVERMITTLER1::PSHBETREUNRAENDERN},
    {"PSHBETREUNRERSTELLEN", &TABVERMITTLER1::PSHBETREUNRERSTELLEN},
    {"DATEITEXTVERARBEITUNGMAIL", &TABVERMITTLER1::DATEITEXTVERARBEITUNGMAIL})

TABVERMITTLER1::TABVERMITTLER1(gui::Window* owner, int id, dbf::DbServer* server)
    : TABVERMITTLER1_VO(owner, id, server) {
    auto* anrede = control<gui::ComboBox>("ANREDE");
    // The last two entries are the ones isFirm() recognises; a change to this list has to be
    // matched there.
    for (const char* item : {"Herr", "Frau", "Firma", "An"}) anrede->addItem(item);
    auto* fmst = control<gui::ComboBox>("FMST");
    for (const char* item : {"verh", "ledig", "gesch"}) fmst->addItem(item);
    // Taken once, when the page is built. Every document name this page forms carries this year.
    pageYear_ = rt::today().year();
    TITELREFRESH();
}

// Asks the owning window anew on each call instead of keeping a pointer. Null when the owner is no
// DbOwner or has no server, so callers test the result before they use it.
dbf::DbServer* TABVERMITTLER1::db() const {
    const auto* window = dynamic_cast<const fw::DbOwner*>(owner());
    return window != nullptr ? window->DB() : nullptr;
}

// Links the page to the server of its window and fills it for the record already in front. The
// base class gets the server first; only then does the notification go out.
void TABVERMITTLER1::LINKSERVER() {
    dbf::DbServer* server = db();
    fw::TABTAB::LINKSERVER(server);
    // Raised by hand, since no move has taken place: NOTIFY answers a record change with
    // showCurrent(), which sets the globals, the panels and the layout.
    if (server != nullptr && server->used()) server->notify(dbf::Notification::RecordChange);
    // Brings the check box, its caption and the info panel in line with the stored switch. The
    // same state is written to the ini file again on the way.
    if (brokers::brokerInfoSwitch())
        INFOAKTIV();
    else
        INFOPASSIV();
}

// Writes a field on the program's behalf. While programWrite_ is up, the FieldChange that reaches
// NOTIFY does not set modified_, so such a write alone brings no new GEAENDERT date. Without a
// used server, or past the last record, nothing is written.
void TABVERMITTLER1::putProgramValue(const char* field, const rt::Value& value) {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || server->eof()) return;
    programWrite_ = true;
    server->fieldPut(field, value);
    programWrite_ = false;
}

// The info panel is given the broker number rather than the server; without a server it gets an
// empty one.
void TABVERMITTLER1::refreshPanels() {
    dbf::DbServer* server = db();
    subVermittler()->REFRESH();
    subKommunikation()->REFRESH();
    subInfo()->REFRESHINFOANZEIGE(server != nullptr ? server->fieldText("VERMITTNR")
                                                    : std::string());
}

// Publishes the current broker to the rest of the program through global values, then refreshes
// panels and layout. Runs after each move that NOTIFY reports, so the globals follow the record in
// front.
void TABVERMITTLER1::showCurrent() {
    dbf::DbServer* server = db();
    if (server == nullptr) return;
    const std::string vname = server->fieldText("VNAME");
    const std::string nname = server->fieldText("NNAME");
    // Padded to twelve characters so that what follows the number in the document name starts at a
    // fixed place.
    const std::string betreuer = rt::padR(server->fieldText("BETREUNR"), 12);
    // The number is padded to ten characters: broker 4711, Karl Muster, gives "V 4711", six blanks
    // of padding, one separating blank and "Karl Muster".
    GETSETGLOBAL("TERMINADRESSE", "V " + rt::padR(server->fieldText("VERMITTNR"), 10) + " " +
                                      rt::trim(vname) + " " + rt::trim(nname));
    GETSETGLOBAL("DOKAUFRUF", "B" + betreuer);
    // "B", twelve characters of BETREUNR, the initials and the year: for Karl Muster in 2020 the
    // name ends in "KM2020" and is 19 characters long. A blank first or last name adds no initial
    // and makes it shorter.
    GETSETGLOBAL("DOKNAMENEU",
                 "B" + betreuer + initial(vname) + initial(nname) + std::to_string(pageYear_));
    refreshPanels();
    layoutBySalutation(isFirm(server->fieldText("ANREDE")));
}

// Switches the person fields off for a firm and relabels the two name fields, which then hold the
// two lines of the firm's name. Only the controls change; whatever the record holds in the
// disabled fields stays there.
void TABVERMITTLER1::layoutBySalutation(bool firm) {
    for (const char* name : {"TITEL", "TXTGEBDAT", "GEBDAT", "FMST"})
        control(name)->setEnabled(!firm);
    control("TXTVNAME")->setText(firm ? "Firma1:" : "Vorname:");
    control("TXTNNAME")->setText(firm ? "Firma2:" : "Nachname:");
}

// The base class handles the notification first and its answer is returned unchanged; the page
// only adds its own reaction.
bool TABVERMITTLER1::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABVERMITTLER1_VO::NOTIFY(code, description);
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return answer;
    switch (code) {
        // Sent while the old record is still in front, the last moment to stamp the change date on
        // the broker that was edited. After the move the date would land on the next one.
        case dbf::Notification::IntentToMove:
            if (modified_) {
                // Goes through putProgramValue(), otherwise the stamp itself would count as an
                // edit.
                putProgramValue("GEAENDERT", rt::Value(rt::today()));
                modified_ = false;
            }
            refreshPanels();
            break;
        case dbf::Notification::RecordChange:
        case dbf::Notification::GoTop:
        case dbf::Notification::GoBottom:
        case dbf::Notification::Append:
            showCurrent();
            break;
        case dbf::Notification::FieldChange:
            // Any field write not made through putProgramValue() counts as an edit; the date
            // itself is written only when the record is left.
            if (!programWrite_) modified_ = true;
            break;
        default:
            break;
    }
    return answer;
}

// Reacts to the salutation alone, because it decides between the person layout and the firm
// layout.
void TABVERMITTLER1::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABVERMITTLER1_VO::LISTBOXSELECT(event);
    if (event.name() != "ANREDE") return;
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || server->eof()) return;
    if (isFirm(control("ANREDE")->text())) {
        // A firm has no marital status. While the record holds one, the choice is not written and
        // the layout stays as it was; the user is told why.
        if (!rt::isBlank(server->fieldText("FMST"))) {
            gui::infoBox(this, "QUENDOR", "Achtung! Der Familienstand ist gefüllt!");
            return;
        }
        layoutBySalutation(true);
    }
    // The salutation has to be in the record before the notification goes out, because
    // showCurrent() takes the layout from the stored ANREDE and not from the box.
    if (!writeControls()) return;
    // This also covers the way back from "Firma" to "Herr": showCurrent() enables the person
    // fields again, so no separate call is needed above.
    server->notify(dbf::Notification::RecordChange);
}

void TABVERMITTLER1::BUTTONCLICK(const gui::ControlEvent& event) {
    TABVERMITTLER1_VO::BUTTONCLICK(event);
    if (event.name() != "CHKINFOV") return;
    // The box already carries its new state here, so the panel follows it and nothing is toggled.
    if (control<gui::CheckBox>("CHKINFOV")->isChecked())
        INFOAKTIV();
    else
        INFOPASSIV();
}

void TABVERMITTLER1::MOUSEMOVE(const gui::MouseEvent& event) {
    TABVERMITTLER1_VO::MOUSEMOVE(event);
    // Kept for MOUSEBUTTONDOWN, which tests this position against the caption of the info box.
    lastMouse_ = event.position;
}

void TABVERMITTLER1::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    TABVERMITTLER1_VO::MOUSEBUTTONDOWN(event);
    if (event.button != gui::MouseButton::Left) return;
    // The caption of the "Info" box switches the panel as its button does.
    const gui::Rect box = control("GRPINFO")->geometry();
    // Only the top strip, 12 high, counts as the caption: for a box starting at y = 200 it begins
    // at 200 and is 12 high. Clicks further down in the box do not switch.
    const gui::Rect caption{box.x, box.y, box.width, 12};
    if (!caption.contains(lastMouse_)) return;
    if (brokers::brokerInfoSwitch())
        INFOPASSIV();
    else
        INFOAKTIV();
}

// Turns the contract info on in every place that holds the state: the ini entry, the check box and
// the shared switch. The panel is refreshed last, when the switch already has its new value.
void TABVERMITTLER1::INFOAKTIV() {
    fw::INIFILE(shell::settingsFile(shell::kTarvikIni)).WRITESTRING("Info", "AnzeigeV", "Ja");
    control<gui::CheckBox>("CHKINFOV")->setChecked(true);
    // The caption names what the next click does, hence "Aus" while the info is on.
    control("CHKINFOV")->setText("Vertragsinfo - Aus");
    brokers::setBrokerInfoSwitch(true);
    dbf::DbServer* server = db();
    subInfo()->REFRESHINFOANZEIGE(server != nullptr ? server->fieldText("VERMITTNR")
                                                    : std::string());
}

// The counterpart of INFOAKTIV, with the same places in the same order; a further place for the
// state has to be added to both, or they drift apart.
void TABVERMITTLER1::INFOPASSIV() {
    fw::INIFILE(shell::settingsFile(shell::kTarvikIni)).WRITESTRING("Info", "AnzeigeV", "Nein");
    control<gui::CheckBox>("CHKINFOV")->setChecked(false);
    control("CHKINFOV")->setText("Vertragsinfo - Ein");
    brokers::setBrokerInfoSwitch(false);
    dbf::DbServer* server = db();
    subInfo()->REFRESHINFOANZEIGE(server != nullptr ? server->fieldText("VERMITTNR")
                                                    : std::string());
}

// Called once by the constructor and also reachable as a command, so the titles can be read again
// while the page is open.
void TABVERMITTLER1::TITELREFRESH() {
    customers::refillLookup(*control<gui::ComboBox>("TITEL"), customers::programFolders(),
                            "TabTitel");
}

void TABVERMITTLER1::PSHTITEL() {
    customers::openLookupMaintenance(*this, "TITEL", customers::programFolders());
}

// Looks ahead before it moves, so that the last broker stays in front with a message instead of
// the page running past the end.
void TABVERMITTLER1::SKIPNEXT() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    // The typed values go into the record before the probe moves the server away from it; if they
    // are refused, the page stays where it is.
    if (!writeControls()) return;
    const std::uint32_t here = server->recNo();
    // The trial step must go unnoticed. With notifications on, NOTIFY would stamp the change date,
    // clear modified_ and refill the panels for a record the user never asked for.
    server->suspendNotification();
    server->skip(1);
    const bool last = server->eof();
    server->goTo(here);
    server->resetNotification();
    if (last) {
        gui::infoBox(this, "Vermittler",
                     "Letzter Datensatz von insgesamt " + std::to_string(server->countVisible()) +
                         " erreicht !");
        return;
    }
    // The real move, with notifications on again: now the date stamp and the refresh do take
    // place.
    skip(1);
}

void TABVERMITTLER1::DATEITERMIN() {
    dbf::DbServer* server = db();
    if (server != nullptr && server->used() && !server->eof()) {
        if (!writeControls()) return;
        server->goTo(server->recNo());
    }
    // The appointment command belongs to the window two levels up. If either window is absent or
    // does not know the command, nothing happens. Without a current record the command still runs;
    // only the saving above is left out.
    gui::Window* window = owner();
    gui::Window* shell = window != nullptr ? window->owner() : nullptr;
    if (shell != nullptr && shell->hasCommand("DATEITERMIN")) shell->runCommand("DATEITERMIN");
}

// Runs the number dialog and returns the chosen number, empty when none was given. Mode 1 is for a
// new broker, 2 for a new VERMITTNR, 3 for a new BETREUNR; only mode 3 reads pendingManager_. Both
// members are cleared beforehand, so a cancelled dialog cannot return an earlier number, and again
// afterwards.
std::string TABVERMITTLER1::numberDialog(int mode) {
    pendingBroker_.clear();
    pendingManager_.clear();
    DLGVERMITTLERNEU dialog(this, mode, db());
    dialog.show();
    std::string number = mode == 3 ? pendingManager_ : pendingBroker_;
    pendingBroker_.clear();
    pendingManager_.clear();
    return number;
}

// Asks for the number first and appends only when there is one, so a cancelled dialog leaves no
// empty record behind.
void TABVERMITTLER1::DATENSATZNEU() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    if (currentView() != View::Form) viewAs(View::Form);
    if (!writeControls()) return;
    const std::string number = numberDialog(1);
    if (number.empty()) return;
    // Silent until the record is complete: otherwise the page would show a half-filled broker, and
    // the three writes below would count as edits by the user.
    server->suspendNotification();
    const bool appended = server->append();
    if (appended) {
        server->fieldPut("VERMITTNR", rt::Value(number));
        server->fieldPut("ANREDE", rt::Value("Herr"));
        server->fieldPut("ANGELEGT", rt::Value(rt::today()));
        server->commit();
        server->unlock();
    }
    const std::uint32_t added = server->recNo();
    server->resetNotification();
    if (!appended) return;
    // With notifications on again, going to the new record is what makes the page show it.
    server->goTo(added);
    // The defaults are no edit: a broker that is only created gets ANGELEGT, and GEAENDERT follows
    // once something is changed.
    modified_ = false;
}

void TABVERMITTLER1::DATENSATZLOESCHEN() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || server->eof()) return;
    if (!writeControls()) return;
    server->suspendNotification();
    // The record number is kept and gone back to after the count, so that the question and the
    // deletion below concern the broker in front. All this happens silently.
    const std::uint32_t here = server->recNo();
    const std::uint32_t count = server->countVisible();
    server->goTo(here);
    server->resetNotification();
    // The table must keep at least one broker; with a count of 1 the deletion ends here, before
    // the question.
    if (count <= 1) {
        gui::infoBox(this, "Löschen",
                     "Achtung! Mindestens ein Vermittler muß in der Datenbank erhalten bleiben!");
        return;
    }
    const std::string question = "Den Vermittler " + rt::trim(server->fieldText("ANREDE")) + " " +
                                 rt::trim(server->fieldText("NNAME")) + " (" +
                                 rt::padR(server->fieldText("VERMITTNR"), 10) + ")  löschen ?";
    if (gui::questionBoxNo(this, "Löschen", question) != gui::BoxAnswer::Yes) return;
    server->deleteRecord();
    // Leaves the deleted record for the next one. If it was the last, there is none, and the page
    // goes to the bottom instead.
    server->skip(1);
    if (server->eof()) server->goBottom();
}

void TABVERMITTLER1::DATENSATZSUCHEN() {
    shell::runDialog("DLGSEEK", this, {rt::Value("dtaVermittler")});
}

void TABVERMITTLER1::PSHOK() {
    // A date of the broker panel that is no date, or an end before the beginning the user does
    // not keep, holds the window open on that date.
    if (!gui::acceptDates(*subVermittler()) ||
        !gui::acceptDateOrder(
            *subVermittler(),
            {"SLEBEGINN", "SLEENDE", "Das Ende des Vermittlervertrags liegt vor seinem Beginn."}))
        return;
    // An entry the table refuses keeps the window open with the typed text to be corrected.
    if (!writeControls() || !subVermittler()->acceptKind()) return;
    // The panels are saved only after the dates, the page's own controls and the kind of contract
    // have all been accepted; a refusal above leaves the window open.
    subVermittler()->SPEICHERN();
    subKommunikation()->SPEICHERN();
    dbf::DbServer* server = db();
    // A broker without a BETREUNR gets a generated one on closing. If a name is missing,
    // PSHBETREUNRERSTELLEN only says so, and the window closes all the same.
    if (server != nullptr && server->used() && !server->eof() &&
        rt::isBlank(server->fieldText("BETREUNR")))
        PSHBETREUNRERSTELLEN();
    gui::Window* window = owner();
    if (window != nullptr && window->hasCommand("FENSTERSCHLIESSEN"))
        window->runCommand("FENSTERSCHLIESSEN");
}

// Shared by the four telephone buttons, which differ only in the field; the last name goes along
// with the number.
void TABVERMITTLER1::dial(const char* field) {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    TELEFONIEREN(server->fieldText(field), server->fieldText("NNAME"));
}

void TABVERMITTLER1::PSHTELEFONA() {
    dial("TELEFONA");
}
void TABVERMITTLER1::PSHTELEFONB() {
    dial("TELEFONB");
}
void TABVERMITTLER1::PSHTELEFONC() {
    dial("TELEFONC");
}
void TABVERMITTLER1::PSHTELEFOND() {
    dial("TELEFOND");
}

void TABVERMITTLER1::PSHVERMEMAIL() {
    if (dbf::DbServer* server = db(); server != nullptr && server->used())
        SENDEMAIL(server->fieldText("VERMEMAIL1"));
}

void TABVERMITTLER1::PSHINTERNETVERMITTLER() {
    if (dbf::DbServer* server = db(); server != nullptr && server->used())
        OPENWWW(server->fieldText("VERMURL"));
}

// With PSHSUBVERMITTLERAN this keeps one of the two panels visible at a time: each hides the other
// before it shows its own.
void TABVERMITTLER1::PSHSUBKOMMUNIKATIONVAN() {
    subVermittler()->hide();
    subKommunikation()->show();
}

void TABVERMITTLER1::PSHSUBVERMITTLERAN() {
    subKommunikation()->hide();
    subVermittler()->show();
}

// --- numbers -----------------------------------------------------------------------------------

namespace {

// Runs a rewrite as one change of its tables: every row gets the new number, or none does (a
// kill or a row that cannot be written leaves them all as they were). Nothing is rewritten while
// another workstation's save keeps the tables (the clerk is told).
brokers::Rewrite asOneChange(gui::Window* owner, dbf::ChangeGroup group,
                             const std::function<brokers::Rewrite()>& rewrite) {
    // Copied before the group is moved into the change: afterwards group.anchor can no longer be
    // relied on, and the name is needed for the error message.
    const std::string anchor = group.anchor;
    fw::WindowChange change(owner, std::move(group), "Die Nummer wurde nicht angepaßt.");
    // failedFile stays empty here. That is how reportRewrite() recognises a refusal the clerk has
    // already been told about.
    if (!change.ready()) {
        brokers::Rewrite refused;
        refused.ok = false;
        return refused;
    }
    brokers::Rewrite outcome = rewrite();
    // The commit is tried only when the rewrite itself succeeded. If either fails, everything is
    // taken back and the row count is set to 0, since no row keeps the new number.
    if (!outcome.ok || !change.change().commit()) {
        change.change().takeBack();
        outcome.ok = false;
        outcome.rows = 0;
        // A failed commit names no table; without the anchor the outcome would look like a refusal
        // and reportRewrite() would stay silent.
        if (outcome.failedFile.empty()) outcome.failedFile = anchor;
    }
    return outcome;
}

// Reports a rewrite that failed (one refused before it began was told already); true when it
// went through.
bool reportRewrite(gui::Window* owner, const brokers::Rewrite& outcome) {
    if (outcome.ok) return true;
    if (outcome.failedFile.empty()) return false;
    gui::errorBox(owner, "QUENDOR",
                  "Die Tabelle " + outcome.failedFile +
                      " konnte nicht geändert werden. Die Nummer wurde dort nirgends angepaßt.");
    return false;
}

}  // namespace

// Changes the number in the broker's own record first, then offers to hand it on to addresses,
// contracts and commission records. Each of the three is a change of its own: if one fails, it is
// taken back alone, and neither the others nor the broker's new number are undone.
void TABVERMITTLER1::PSHVERMITTNRAENDERN() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || server->eof()) return;
    if (!writeControls()) return;
    // Read before the field is overwritten, since the rewrites search for it, and padded to ten
    // characters.
    const std::string old = rt::padR(server->fieldText("VERMITTNR"), 10);
    const std::string number = numberDialog(2);
    if (number.empty()) return;
    putProgramValue("VERMITTNR", rt::Value(number));
    // If the record cannot be committed, nothing is handed on; otherwise addresses and contracts
    // could carry a number the broker does not have.
    if (!commitRecord(server)) return;
    refreshControls();
    // Read back from the table, so the other tables receive the number as the broker's record
    // holds it, not as the dialog returned it.
    const std::string stored = server->fieldText("VERMITTNR");
    const char* title = "Vermittlernummer ändern";
    // Set when the addresses or the contracts went through; it decides on the closing message.
    bool rewritten = false;
    // A broker without a number names no customer and no contract: nothing to hand on.
    const bool named = !rt::isBlank(old);
    if (named && gui::questionBoxNo(this, title,
                                    "Möchten Sie jetzt allen bestehenden Adressen, die die alte "
                                    "Nummer enthalten, diese neue Vermittlernummer zuweisen?") ==
                     gui::BoxAnswer::Yes) {
        // Lives only inside this block, so the pointer is normal again when the next question
        // appears.
        gui::ScopedWaitCursor wait;
        rewritten |= reportRewrite(this, asOneChange(this, fw::contractChanges(PROGRAMMPFAD), [&] {
                                       return brokers::rewriteCustomers(
                                           customers::customerFolders().addressFolder, "VERMITTNR",
                                           old, stored);
                                   }));
    }
    if (named && gui::questionBoxNo(this, title,
                                    "Möchten Sie jetzt allen bestehenden Verträgen, die die alte "
                                    "Nummer enthalten, diese neue Vermittlernummer zuweisen?") ==
                     gui::BoxAnswer::Yes) {
        gui::ScopedWaitCursor wait;
        rewritten |= reportRewrite(this, asOneChange(this, fw::contractChanges(PROGRAMMPFAD), [&] {
                                       return brokers::rewriteContracts(PROGRAMMPFAD, old, stored);
                                   }));
    }
    if (named &&
        gui::questionBoxNo(this, title,
                           "Möchten Sie jetzt allen bestehenden Provisionsbelegen, die die "
                           "alte Nummer enthalten, diese neue Vermittlernummer zuweisen?") ==
            gui::BoxAnswer::Yes) {
        gui::ScopedWaitCursor wait;
        reportRewrite(this,
                      asOneChange(this, fw::commissionChanges(PROGRAMMPFAD, provFolder()), [&] {
                          return brokers::rewriteCommission(provFolder(), old, stored);
                      }));
    }
    // The indexes were kept up to date during the rewrite: no reorganisation is needed.
    if (rewritten) gui::infoBox(this, "QUENDOR", "Alle Vermittlernummern wurden angepaßt.");
}

// Same course as PSHVERMITTNRAENDERN, but for the twelve-character BETREUNR and with the addresses
// as the only table to follow.
void TABVERMITTLER1::PSHBETREUNRAENDERN() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || server->eof()) return;
    if (!writeControls()) return;
    const std::string old = rt::padR(server->fieldText("BETREUNR"), 12);
    const std::string number = numberDialog(3);
    if (number.empty()) return;
    putProgramValue("BETREUNR", rt::Value(number));
    if (!commitRecord(server)) return;
    refreshControls();
    if (!rt::isBlank(old) &&
        gui::questionBoxNo(this, "Betreuernummer ändern",
                           "Möchten Sie jetzt allen bestehenden Adressen, die die alte Nummer "
                           "enthalten, diese neue Betreuernummer zuweisen?") == gui::BoxAnswer::Yes)
        reportRewrite(this, asOneChange(this, fw::contractChanges(PROGRAMMPFAD), [&] {
                          return brokers::rewriteCustomers(
                              customers::customerFolders().addressFolder, "BETREUNR", old,
                              server->fieldText("BETREUNR"));
                      }));
    gui::infoBox(this, "QUENDOR", "Zuweisung beendet!");
}

// Builds the number from the first and last name, so both are required. The record's own number
// goes to uniqueBetreuNr along with the proposal, which lets it tell this broker from the others.
void TABVERMITTLER1::PSHBETREUNRERSTELLEN() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || server->eof()) return;
    const std::string vname = server->fieldText("VNAME");
    const std::string nname = server->fieldText("NNAME");
    if (rt::isBlank(vname) || rt::isBlank(nname)) {
        gui::infoBox(this, "QUENDOR",
                     "Da die Betreuer-Nr. aus dem Vor- und Nachnamen erstellt wird, dürfen diese "
                     "Felder nicht leer sein!");
        return;
    }
    // The number keys the broker's documents: it must name this broker alone.
    const std::string number =
        brokers::uniqueBetreuNr(*server, brokers::generatedBetreuNr(vname, nname), server->recNo());
    // Without a number the field stays as it is.
    if (number.empty()) return;
    putProgramValue("BETREUNR", rt::Value(number));
    if (!commitRecord(server)) return;
    refreshControls();
}

// --- letters and printing ----------------------------------------------------------------------

void TABVERMITTLER1::DATEITEXTVERARBEITUNG(const rt::Value& choice) {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || server->eof()) return;
    if (!writeControls()) return;
    // Saved before the letter starts, because the letter is given the server and not the controls.
    commitRecord(server);
    // Formed again here: showCurrent() set it when the record was shown, and a name edited since
    // then raises only a FieldChange, which does not renew the globals.
    GETSETGLOBAL("DOKNAMENEU", "B" + rt::padR(server->fieldText("BETREUNR"), 12) +
                                   initial(server->fieldText("VNAME")) +
                                   initial(server->fieldText("NNAME")) + std::to_string(pageYear_));
    if (gui::Window* window = owner()) documents::startBrokerLetter(*window, *server, choice);
}

void TABVERMITTLER1::DATEITEXTVERARBEITUNGMAIL() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    if (!writeControls()) return;
    commitRecord(server);
    // The export works on the page's own server, so the position is noted and restored.
    // Notifications come back on only after the return, and the page does not follow the run.
    const std::uint32_t here = server->recNo();
    brokers::SerialLetterRun run;
    {
        gui::ScopedWaitCursor wait;
        server->suspendNotification();
        run = brokers::writeSerialLetterFiles(*server, PROGRAMMPFAD);
        server->goTo(here);
        server->resetNotification();
    }
    // Tested before the file count: a run that broke off at its first file may have written none,
    // and must not be reported as a table without brokers.
    if (!run.failedFile.empty()) {
        gui::errorBox(this, "QUENDOR",
                      "Die Datei " + run.failedFile +
                          " konnte nicht geschrieben werden. Der Übertrag wurde abgebrochen.");
        return;
    }
    if (run.files == 0) {
        gui::infoBox(this, "QUENDOR",
                     "Es sind keine Vermittler vorhanden. Es wurde keine Datei erstellt.");
        return;
    }
    gui::infoBox(this, "QUENDOR", brokers::serialLetterMessage(run, PROGRAMMPFAD));
}

// The array holds the ticks of the print choice: 0 to 2 ask for the broker report, 3 for the
// address list, 4 names the set for that list. With {false, true, false, true} both run, the list
// with set 1.
void TABVERMITTLER1::DATENSATZDRUCKEN(const rt::Value& choice, int mode) {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || !choice.isArray()) return;
    gui::ScopedWaitCursor wait;
    if (!writeControls()) return;
    commitRecord(server);
    const rt::Array& a = *choice.asArray();
    // An array that is too short, or an entry that is no logical value, counts as not ticked.
    auto ticked = [&a](std::size_t i) { return i < a.size() && a[i].isLogic() && a[i].asLogic(); };
    // The report runs once however many of the three are ticked; it gets the whole array to tell
    // them apart.
    if (ticked(0) || ticked(1) || ticked(2))
        shell::runDialog("RPTVERMITTLER", this, {rt::Value(mode), choice});
    if (ticked(3)) {
        const rt::Value set = a.size() > 4 ? a[4] : rt::Value(1);
        shell::runDialog("RPTLISTEADRESS", this, {rt::Value(mode), set, rt::Value("VERMITT")});
    }
}
