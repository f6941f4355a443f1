// The insurer window's office page: the administrative office's address, numbers and extranet.
#include "main/insurers/tabgesell1.h"

#include "main/insurers/dlgsoftware.h"
#include "main/insurers/insurerletters.h"
#include "main/insurers/subvsansp.h"
#include "main/insurers/workinglist.h"
#include "main/shell/fundiv.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "framework/changegroups.h"
#include "framework/windowchange.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

using gui::ControlKind;

// Shows and edits the agency data of the insurer on which the working list stands. Two tables work
// together: the list supplies number, name and category, while the address edits are tied to
// GesellA.dbf. LINKSERVER binds the list and raises a record change; from then on NOTIFY refills
// the page whenever such a notification arrives. Typing goes through EDITCHANGE into writeEdit and
// then REFRESH, which picks grey or coloured icons. The department contacts are a sub-window owned
// by the page, and PSHOK saves them after the page's own edits and before closing.
constexpr gui::ControlRow kTabgesell1Rows[] = {
    {.id = 100,
     .kind = ControlKind::ComboBox,
     .name = "CMBGESELLSELEKTION",
     .x = 34,
     .y = 6,
     .width = 110,
     .height = 50},
    textRow(101, "TXTSPARTE", "Sparte:", 152, 8, 40, &kBold),
    editRow(102, "GESNR", 196, 6, 24, nullptr, gui::style::ReadOnly),
    editRow(103, "GKURZ", 222, 6, 20, nullptr, gui::style::ReadOnly),
    editRow(104, "GESELL", 306, 6, 90, nullptr, gui::style::ReadOnly),
    textRow(105, nullptr, "Gesellschaft:", 252, 8, 50),
    editRow(106, "SLEVSFIRMA1", 52, 36, 160, "!XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
    editRow(107, "SLEVSFIRMA2", 52, 50, 160, "!XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
    editRow(108, "SLEVSSTRASSE", 52, 64, 160, "!XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
    editRow(109, "SLEVSLKZ", 52, 78, 18, "!!!"),
    editRow(110, "SLEVSPLZ", 72, 78, 30, "99999"),
    editRow(111, "SLEVSORT", 104, 78, 108, "!XXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
    editRow(112, "SLEVSANREDEB", 52, 92, 160),
    editRow(113, "SLEVSTEL1", 282, 36, 110, "XXXXXXXXXXXXXXXXXXXX"),
    editRow(114, "SLEVSTEL2", 282, 50, 110, "XXXXXXXXXXXXXXXXXXXX"),
    editRow(115, "SLEVSFAX", 282, 64, 110, "XXXXXXXXXXXXXXXXXXXX"),
    editRow(116, "SLEVEMAIL1", 282, 78, 196, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
    {.id = 117,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEVSURL",
     .x = 282,
     .y = 92,
     .width = 196,
     .height = 12,
     .tooltip = "Internetadresse der Gesellschaft (URL/Homepage)",
     .picture = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
     .className = "SLESELECTION0"},
    // The password is masked and read-only until "ändern"; no picture changes its case.
    {.id = 118,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEVSURLPW",
     .x = 282,
     .y = 106,
     .width = 110,
     .height = 12,
     .style = gui::style::Password | gui::style::ReadOnly,
     .tooltip = "Passwort für den Internetzugang der Gesellschaft",
     .maxLength = 30},
    textRow(119, nullptr, "Strasse:", 10, 66, 40),
    textRow(120, nullptr, "L/Plz/Ort:", 10, 80, 40),
    textRow(121, nullptr, "Anrede:", 10, 94, 40),
    buttonRow(122, "PSHOK", "&Schließen", 430, 236, 56),
    textRow(123, "TXTSELEKTION", "Filter:", 8, 8, 24),
    bitmapRow(125, "VERWD1", "VerwD1", 222, 36),
    groupRow(126, "GRPKOMMUNIKATION", "Kommunikationsdaten", 4, 24, 484, 100, &kBold),
    bitmapRow(127, "VERWTEL1A", "VerwTel1a", 264, 36),
    bitmapRow(128, "VERWTEL1B", "VerwTel1b", 264, 50),
    bitmapRow(129, "VERWFAX1", "VerwFax1", 264, 64),
    bitmapRow(130, "VERWMAIL1", "VerwMail1", 264, 78),
    bitmapRow(131, "VERWD11", "VerwD11", 222, 36, gui::style::Hidden),
    bitmapRow(132, "VERWINT1", "VerwInt1", 264, 92),
    bitmapRow(133, "BMPSDKEY", "bmpSDKey", 264, 106),
    groupRow(134, "GRPANSP", "Ansprechpartner", 4, 126, 484, 108, &kBold),
    textRow(135, "PLATZHALTER135", "", 8, 134, 476),
    bitmapRow(136, "VERWTEL2A", "VerwTel2a", 264, 36, gui::style::Hidden),
    bitmapRow(137, "VERWTEL2B", "VerwTel2b", 264, 50, gui::style::Hidden),
    bitmapRow(138, "VERWFAX2", "VerwFax2", 264, 64, gui::style::Hidden),
    bitmapRow(139, "VERWMAIL2", "VerwMail2", 264, 78, gui::style::Hidden),
    bitmapRow(140, "VERWINT2", "VerwInt2", 264, 92, gui::style::Hidden),
    buttonRow(141, "PSHPASSWORT", "ändern", 396, 105, 40),
    textRow(142, nullptr, "Firma:", 10, 38, 40),
};

// What the page stores into the insurer's agency record as the clerk typed it.
constexpr gui::FieldTie kTabgesell1Ties[] = {
    {"SLEVSFIRMA1", "GesellA.dbf", "VSFIRMA1"},   {"SLEVSFIRMA2", "GesellA.dbf", "VSFIRMA2"},
    {"SLEVSSTRASSE", "GesellA.dbf", "VSSTRASSE"}, {"SLEVSLKZ", "GesellA.dbf", "VSLKZ"},
    {"SLEVSPLZ", "GesellA.dbf", "VSPLZ"},         {"SLEVSORT", "GesellA.dbf", "VSORT"},
    {"SLEVSTEL1", "GesellA.dbf", "VSTEL1"},       {"SLEVSTEL2", "GesellA.dbf", "VSTEL2"},
    {"SLEVSFAX", "GesellA.dbf", "VSFAX"},         {"SLEVSANREDEB", "GesellA.dbf", "VSANREDEB"},
    {"SLEVEMAIL1", "GesellA.dbf", "VEMAIL1"},     {"SLEVSURL", "GesellA.dbf", "VSURL"},
    {"SLEVSURLPW", "GesellA.dbf", "VSURLPW"},
};

constexpr gui::FormSpec kTabgesell1Form{.name = "tabGesell1_vo",
                                        .caption = " verwaltende Stelle ",
                                        .width = 492,
                                        .height = 254,
                                        .font = {"MS Shell Dlg", 8},
                                        .controls = kTabgesell1Rows,
                                        .fields = kTabgesell1Ties};

// The texts are matched letter by letter in categoryCode, so a changed spelling here would give an
// empty code and filter nothing but the placeholder row. "alle" relies on just that: it has no
// code of its own.
constexpr const char* kCategories[] = {"alle",
                                       "Krankenversicherer",
                                       "Lebensversicherer",
                                       "Investmentgesellschaften",
                                       "Sachversicherer",
                                       "Bausparkassen"};

}  // namespace

TARVIK_COMMAND_TABLE(TABGESELL1_VO, InsurerPage)

const gui::FormSpec& TABGESELL1_VO::form() {
    return kTabgesell1Form;
}

TABGESELL1_VO::TABGESELL1_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : InsurerPage(owner, id, server) {
    gui::buildForm(*this, kTabgesell1Form);
    FIELDKEYS(true);
}

TARVIK_COMMAND_TABLE(TABGESELL1, TABGESELL1_VO, {"PSHOK", &TABGESELL1::PSHOK},
                     {"PSHSOFTWARE", &TABGESELL1::PSHSOFTWARE},
                     {"PSHPASSWORT", &TABGESELL1::PSHPASSWORT}, {"REFRESH", &TABGESELL1::REFRESH},
                     {"DATENSATZNEU", &TABGESELL1::DATENSATZNEU},
                     {"DATENSATZLOESCHEN", &TABGESELL1::DATENSATZLOESCHEN},
                     {"DATENSATZSUCHEN", &TABGESELL1::DATENSATZSUCHEN},
                     {"GESELLAANLEGEN", &TABGESELL1::GESELLAANLEGEN})

TABGESELL1::TABGESELL1(gui::Window* owner, int id, dbf::DbServer* server)
    : TABGESELL1_VO(owner, id, server) {
    // The sub-window is told to delete itself when it is destroyed, so contacts_ is a plain
    // pointer that the page does not delete.
    contacts_ = new SUBVSANSP(this, agencies());
    contacts_->deleteWhenDestroyed();
    // The empty text control marks where the contacts belong. It lends them its origin and is then
    // hidden, so moving the boxes means moving row 135.
    if (gui::Control* spot = control("PLATZHALTER135")) {
        contacts_->setOrigin(spot->geometry().origin());
        contacts_->setClientSize(contacts_->clientSize());
        spot->hide();
    }
    contacts_->show();
    auto* box = control<gui::ComboBox>("CMBGESELLSELEKTION");
    for (const char* entry : kCategories) box->addItem(entry);
    {
        // LISTBOXSELECT returns while filling() holds, so the preset "alle" is not taken for a
        // choice by the clerk. The inner block ends the guard right after the text is set.
        Filling guard(*this);
        box->setText("alle");
    }
    // Both software icons lead to the same dialog, since NOTIFY shows one or the other depending
    // on the record.
    links_.add("VERWD1", [this] { PSHSOFTWARE(); });
    links_.add("VERWD11", [this] { PSHSOFTWARE(); });
    links_.add("VERWTEL1A", [this] {
        TELEFONIEREN(control("SLEVSTEL1")->text(), control("SLEVSFIRMA1")->text());
    });
    links_.add("VERWTEL1B", [this] {
        TELEFONIEREN(control("SLEVSTEL2")->text(), control("SLEVSFIRMA1")->text());
    });
    links_.add("VERWMAIL1", [this] { SENDEMAIL(control("SLEVEMAIL1")->text()); });
    links_.add("VERWINT1", [this] { OPENWWW(control("SLEVSURL")->text()); });
    REFRESH();
}

void TABGESELL1::LINKSERVER() {
    dbf::DbServer* db = list();
    if (db == nullptr) return;
    use(db);
    customers::limitEditsToFields(*this, *db);
    if (!db->eof() && db->fieldTrimmed("GESELL").empty()) db->skip(1);
    // Raised by hand so that NOTIFY fills the page for the row the list already stands on, even if
    // nothing has moved since it was bound.
    db->notify(dbf::Notification::RecordChange);
}

// Follows the list through three kinds of notification: a field change marks the row, an intended
// move stamps a marked row with the date, and a record change rebuilds the page. The base class
// runs first and its answer is returned in each case.
bool TABGESELL1::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABGESELL1_VO::NOTIFY(code, description);
    dbf::DbServer* db = list();
    if (db == nullptr) return answer;
    if (code == dbf::Notification::IntentToMove) {
        // The stamp has to be written here, while the list still stands on the changed row. The
        // mark is cleared after it, so a field change raised by the stamp itself would not carry
        // over to the next row.
        if (rowChanged_ && !db->eof()) db->fieldPut("DATUM2", rt::Value(rt::today()));
        rowChanged_ = false;
    } else if (code == dbf::Notification::FieldChange) {
        rowChanged_ = true;
    } else if (customers::isRecordChange(code)) {
        // The document keys are global and follow the current insurer: with number 123, DOKAUFRUF
        // becomes "G123".
        setDocumentKeys(*db);
        showCategory(db->fieldGet("SPARTE").asString());
        // Runs before the agency record is read, so the software path and the edits below are
        // taken from the record as it stands afterwards.
        GESELLAANLEGEN();
        dbf::DbServer* dba = agencies();
        // A missing agency record counts like an empty DOSPFAD: VERWD1 is shown. With a path
        // entered, VERWD11 takes its place.
        const bool noSoftware =
            dba == nullptr || dba->eof() || dba->fieldTrimmed("DOSPFAD").empty();
        control("VERWD1")->setVisible(noSoftware);
        control("VERWD11")->setVisible(!noSoftware);
        fillEdits();
        // Locks the password again on each record change, so a field opened with PSHPASSWORT for
        // one insurer is not left open for the next.
        if (auto* pw = control<gui::SingleLineEdit>("SLEVSURLPW")) pw->setReadOnly(true);
        REFRESH();
    }
    return answer;
}

void TABGESELL1::EDITCHANGE(const gui::ControlEvent& event) {
    TABGESELL1_VO::EDITCHANGE(event);
    writeEdit(event);
    REFRESH();
}

void TABGESELL1::REFRESH() {
    constexpr std::pair<const char*, const char*> kPairs[] = {{"SLEVSTEL1", "VERWTEL1A"},
                                                              {"SLEVSTEL2", "VERWTEL1B"},
                                                              {"SLEVSFAX", "VERWFAX1"},
                                                              {"SLEVEMAIL1", "VERWMAIL1"},
                                                              {"SLEVSURL", "VERWINT1"}};
    // Runs parallel to kPairs and is read with the same index, so both need the same order and
    // length: entry 1 pairs SLEVSTEL2 and VERWTEL1B with VERWTEL2B.
    constexpr const char* kColoured[] = {"VERWTEL2A", "VERWTEL2B", "VERWFAX2", "VERWMAIL2",
                                         "VERWINT2"};
    for (std::size_t i = 0; i < std::size(kPairs); ++i)
        customers::showIconPair(*this, kPairs[i].second, kColoured[i],
                                !rt::alltrim(control(kPairs[i].first)->text()).empty());
}

void TABGESELL1::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABGESELL1_VO::LISTBOXSELECT(event);
    if (event.name() != "CMBGESELLSELEKTION" || filling()) return;
    dbf::DbServer* db = server();
    if (db == nullptr) return;
    const std::string code = categoryCode(control("CMBGESELLSELEKTION")->text());
    // Choosing "alle" gives an empty code and leaves the host's category as it was, while the
    // filter and caption below still change. "Lebensversicherer" gives "LV": the host gets LV, the
    // list keeps rows whose SPARTE begins with it, and the caption reads
    // "Lebensversicherungsgesellschaften".
    if (!code.empty() && host() != nullptr) host()->CSPARTE(code);
    setCategoryFilter(*db, code);
    if (owner() != nullptr) owner()->setCaption(categoryCaption(code));
}

void TABGESELL1::PSHOK() {
    // An entry the table refuses keeps the window open with the typed text to be corrected.
    if (!writeControls()) return;
    // The contacts are saved before the close command, while their sub-window and its server are
    // still there.
    contacts_->SPEICHERN();
    if (owner() != nullptr) owner()->runCommand("FENSTERSCHLIESSEN");
}

void TABGESELL1::PSHSOFTWARE() {
    dbf::DbServer* dba = agencies();
    if (dba == nullptr || dba->eof()) return;
    DLGSOFTWARE dialog(this, *dba);
    dialog.show();
    // The dialog may have changed DOSPFAD, so a record change is raised to let NOTIFY choose the
    // software icon anew and refill the edits.
    if (dbf::DbServer* db = list()) db->notify(dbf::Notification::RecordChange);
}

void TABGESELL1::PSHPASSWORT() {
    auto* pw = control<gui::SingleLineEdit>("SLEVSURLPW");
    {
        // Emptying the field is marked as the program's own doing, as with the preset of the
        // category box. What the clerk types afterwards arrives through EDITCHANGE as usual.
        Filling guard(*this);
        pw->setText("");
    }
    pw->setReadOnly(false);
    pw->setFocus();
}

void TABGESELL1::DATENSATZNEU() {
    gui::infoBox(this, "QUENDOR",
                 "Eigene Gesellschaften bitte in dem Fenster 'Hauptverwaltung' unter 'Eigene "
                 "Versicherer' anlegen!");
}

void TABGESELL1::DATENSATZLOESCHEN() {
    dbf::DbServer* db = list();
    if (db == nullptr || db->eof()) return;
    // Own insurers are turned away before the question is asked; they are kept in another window,
    // as with DATENSATZNEU.
    if (db->fieldGet("EIGENE").asLogic()) {
        gui::infoBox(this, "QUENDOR",
                     "Eigene Gesellschaften bitte in dem Fenster 'Hauptverwaltung' unter "
                     "'Eigene Versicherer' löschen!");
        return;
    }
    const std::string text = "Den Versicherer " + db->fieldTrimmed("GESNR") + " " +
                             db->fieldTrimmed("GESELL") + "  löschen ?";
    if (gui::questionBoxNo(this, "Löschen", text) != gui::BoxAnswer::Yes) return;
    // The agency record and the list's row go as one change: a kill or a refused write leaves
    // both.
    fw::WindowChange change(this, fw::contractChanges(PROGRAMMPFAD),
                            "Der Versicherer wurde nicht gelöscht.");
    // Without a ready change nothing has been marked yet, so leaving here keeps both records.
    if (!change.ready()) return;
    // A deletion mark the table refuses (a record held elsewhere) leaves the change short: it
    // deletes neither.
    dbf::DbServer* dba = agencies();
    // The agency server may stand on another insurer's record or at its end. Its record is deleted
    // only if name and category both match the list's row; otherwise the list's row goes alone.
    if (dba != nullptr && agencyMatches(*db, *dba)) {
        dba->deleteRecord();
        dba->commit();
    }
    db->deleteRecord();
    db->commit();
    if (change.commit()) return;
    // Taken back: the page shows the insurer as it is stored again, the agency record with it.
    db->goTo(db->recNo());
}

void TABGESELL1::DATENSATZSUCHEN() {
    shell::runDialog("DLGSEEK", this, {rt::Value("dtaGesell")});
}

void TABGESELL1::DATEITEXTVERARBEITUNG(const rt::Value& choice, const std::string& department) {
    dbf::DbServer* db = list();
    dbf::DbServer* dba = agencies();
    if (db == nullptr || dba == nullptr) return;
    // The first three elements choose what is written. An empty department is passed on as "kein",
    // and without a host the category stays empty.
    LetterChoice c{choiceElement(choice, 0), choiceElement(choice, 1), choiceElement(choice, 2),
                   department.empty() ? std::string("kein") : department,
                   host() != nullptr ? host()->CSPARTE() : std::string()};
    runLetterChoice(this, LetterPage::Office, c, *db, *dba);
}

void TABGESELL1::DATENSATZDRUCKEN(const rt::Value& choice) {
    // With none of the three sheets chosen there is nothing to print. The array access below
    // relies on this check having found a chosen element.
    if (!choiceElement(choice, 0) && !choiceElement(choice, 1) && !choiceElement(choice, 2)) return;
    const rt::Array& a = *choice.asArray();
    // Index 6 is the seventh element. A choice with six elements, or with something other than a
    // number there, prints in mode 0.
    const int mode = a.size() > 6 && a[6].isNumber() ? static_cast<int>(a[6].asNumber()) : 0;
    gui::ScopedWaitCursor wait;
    shell::runDialog("RPTGESELL1", this, {rt::Value(mode), choice});
}

}  // namespace insurers
