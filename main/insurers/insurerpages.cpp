// The insurer window's account manager, head office and notes pages on the agency record.
#include "main/insurers/insurerpages.h"

#include "framework/dlgdatentabelle.h"
#include "framework/inifile.h"
#include "framework/notestamp.h"
#include "main/insurers/dlgeigenevr.h"
#include "main/insurers/insurerletters.h"
#include "main/insurers/subinfog.h"
#include "main/insurers/workinglist.h"
#include "main/shell/fundiv.h"
#include "main/shell/programvariables.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/fieldput.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace insurers {

// Shows and edits the agency record of the insurer in front on three pages. Each form is a table
// of control rows plus a table of ties from control to GesellA.dbf field. A record change of the
// list reaches the page's NOTIFY, which first places or makes the agency record and then fills the
// controls under a guard; typing goes the other way, from EDITCHANGE through writeEdit() into the
// field. The contract info switch returned here is one static flag shared by its callers, false
// until set through the reference; the head office page applies it on linking.
bool& contractInfoSwitch() {
    static bool on = false;
    return on;
}

namespace {

using gui::ControlKind;
// In these pictures X takes any character and the length of the picture limits the entry. k40
// differs from k40x in its leading "!", which turns the first character into upper case, as the
// "!!!" of the country code does for three.
constexpr const char* k40 = "!XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr const char* k20 = "XXXXXXXXXXXXXXXXXXXX";
constexpr const char* k40x = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr const char* k50 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

// The head of every page: category, number, short code and name of the row in front.
#define INSURER_HEAD                                                     \
    textRow(100, "TXTSPARTE", "Sparte:", 8, 8, 40, &kBold),              \
        editRow(101, "GESNR", 50, 6, 24, nullptr, gui::style::ReadOnly), \
        editRow(102, "GKURZ", 76, 6, 20, nullptr, gui::style::ReadOnly), \
        editRow(103, "GESELL", 98, 6, 90, nullptr, gui::style::ReadOnly)

// --- TABBETREUER -------------------------------------------------------------------------------

constexpr gui::ControlRow kManagerRows[] = {
    INSURER_HEAD,
    textRow(104, nullptr, "Anrede/Titel:", 10, 34, 50),
    {.id = 105,
     .kind = ControlKind::ComboBox,
     .name = "CMBBANREDE",
     .x = 64,
     .y = 32,
     .width = 50,
     .height = 60},
    {.id = 106,
     .kind = ControlKind::ComboBox,
     .name = "CMBBTITEL",
     .x = 118,
     .y = 32,
     .width = 90,
     .height = 80,
     .style = gui::style::Sorted | gui::style::Editable},
    editRow(107, "SLEBSTELLUNG", 64, 48, 160, k40),
    editRow(108, "SLEBNAME1", 64, 62, 160, k40),
    editRow(109, "SLEBNAME2", 64, 76, 160, k40),
    editRow(110, "SLEBSTRASSE", 64, 90, 160, k40),
    editRow(111, "SLEBLKZ", 64, 104, 18, "!!!"),
    editRow(112, "SLEBPLZ", 84, 104, 30, "99999"),
    editRow(113, "SLEBORT", 116, 104, 108, k40),
    editRow(114, "SLEBTEL1", 300, 34, 120, k20),
    editRow(115, "SLEBTEL2", 300, 48, 120, k20),
    editRow(116, "SLEBTELFUNK", 300, 62, 120, k20),
    editRow(117, "SLEBFAX", 300, 76, 120, k20),
    // The field holds 50 characters: so does the edit.
    editRow(118, "BEMAIL1", 300, 90, 180, k50),
    textRow(119, nullptr, "Stellung:", 10, 50, 50),
    textRow(120, nullptr, "Vorname:", 10, 64, 50),
    textRow(121, nullptr, "Nachname:", 10, 78, 50),
    textRow(122, nullptr, "Strasse:", 10, 92, 50),
    textRow(123, nullptr, "L/Plz/Ort:", 10, 106, 50),
    bitmapRow(124, "VERWFAX1", "VerwFax1", 282, 76),
    groupRow(125, "GRPPERSONENDATEN", "Personendaten", 4, 22, 240, 100, &kBold),
    groupRow(127, "GRPKOMMUNIKATION", "Kommunikationsdaten", 250, 22, 238, 100, &kBold),
    bitmapRow(128, "VERWTEL1A", "VerwTel1a", 282, 34),
    bitmapRow(129, "VERWTEL1B", "VerwTel1b", 282, 48),
    bitmapRow(130, "VERWTEL1C", "VerwTel1c", 282, 62),
    bitmapRow(131, "VERWMAIL1", "VerwMail1", 282, 90),
    buttonRow(132, "PSHTITEL", "...", 210, 32, 14, 12),
    bitmapRow(133, "VERWTEL2A", "VerwTel2a", 282, 34, gui::style::Hidden),
    bitmapRow(134, "VERWTEL2B", "VerwTel2b", 282, 48, gui::style::Hidden),
    bitmapRow(135, "VERWTEL2C", "VerwTel2c", 282, 62, gui::style::Hidden),
    bitmapRow(136, "VERWFAX2", "VerwFax2", 282, 76, gui::style::Hidden),
    bitmapRow(137, "VERWMAIL2", "VerwMail2", 282, 90, gui::style::Hidden),
};

// What the page stores into the insurer's agency record as the clerk typed it.
constexpr gui::FieldTie kManagerTies[] = {
    {"SLEBSTELLUNG", "GesellA.dbf", "BSTELLUNG"}, {"SLEBNAME1", "GesellA.dbf", "BNAME1"},
    {"SLEBNAME2", "GesellA.dbf", "BNAME2"},       {"SLEBSTRASSE", "GesellA.dbf", "BSTRASSE"},
    {"SLEBLKZ", "GesellA.dbf", "BLKZ"},           {"SLEBPLZ", "GesellA.dbf", "BPLZ"},
    {"SLEBORT", "GesellA.dbf", "BORT"},           {"SLEBTEL1", "GesellA.dbf", "BTEL1"},
    {"SLEBTEL2", "GesellA.dbf", "BTEL2"},         {"SLEBTELFUNK", "GesellA.dbf", "BTELFUNK"},
    {"SLEBFAX", "GesellA.dbf", "BFAX"},           {"BEMAIL1", "GesellA.dbf", "BEMAIL1"},
    {"CMBBANREDE", "GesellA.dbf", "BANREDE"},     {"CMBBTITEL", "GesellA.dbf", "BTITEL"},
};

// The two combo boxes are among the ties although fillEdits() passes them over: writeEdit() needs
// the entries to find their fields, while the page's NOTIFY fills the boxes.
constexpr gui::FormSpec kManagerForm{.name = "TABBETREUER_VO",
                                     .caption = " Betreuer ",
                                     .width = 492,
                                     .height = 254,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kManagerRows,
                                     .fields = kManagerTies};

// Each entry names an edit and the two icons lying on the same spot; the state handed on is true
// when the edit holds more than blanks. The edit is used without a null test, so a name given here
// must exist in the page's form.
void showPairs(gui::Window& page,
               std::initializer_list<std::tuple<const char*, const char*, const char*>> pairs) {
    for (const auto& [edit, grey, coloured] : pairs)
        customers::showIconPair(page, grey, coloured,
                                !rt::alltrim(page.control(edit)->text()).empty());
}

// --- TABHV -------------------------------------------------------------------------------------

constexpr gui::ControlRow kHeadRows[] = {
    INSURER_HEAD,
    textRow(104, "TXT8", "Agentur- nummern:", 200, 8, 66),
    editRow(105, "SLEAGENTURNR1", 268, 6, 80, k20),
    editRow(106, "SLEAGENTURNR2", 350, 6, 80, k20),
    textRow(107, nullptr, "Gesellschaft:", 10, 36, 50),
    editRow(108, "HVFIRMA1", 62, 34, 150, k50),
    editRow(109, "HVFIRMA2", 62, 48, 150, k50),
    textRow(110, nullptr, "Strasse:", 10, 64, 50),
    editRow(111, "HVSTRASSE", 62, 62, 150, k40x),
    textRow(112, nullptr, "L/Plz/Ort:", 10, 78, 50),
    editRow(113, "HVLKZ", 62, 76, 18, "!!!"),
    editRow(114, "HVPLZ", 82, 76, 30, "99999"),
    editRow(115, "HVORT", 114, 76, 98, k40x),
    textRow(116, nullptr, "Briefanrede:", 10, 92, 50),
    editRow(117, "SLEANREDEB", 62, 90, 150, k50),
    editRow(118, "HVTEL1", 240, 34, 100, k20),
    editRow(119, "HVTEL2", 240, 48, 100, k20),
    editRow(120, "HVFAX", 240, 62, 100, k20),
    editRow(121, "SLEHVEMAIL", 240, 76, 150, k50),
    editRow(122, "SLEHVURL", 240, 90, 150, k50),
    textRow(123, nullptr, "Name1:", 10, 134, 30),
    editRow(124, "SLEANNAME1", 42, 132, 150, k40x),
    editRow(125, "SLEANTEL1", 42, 146, 100, k20),
    editRow(126, "SLEANFAX1", 42, 160, 100, k20),
    editRow(127, "SLEANMAIL1", 42, 174, 150, k50),
    textRow(128, nullptr, "Name2:", 200, 134, 30),
    editRow(129, "SLEANNAME2", 240, 132, 150, k40x),
    editRow(130, "SLEANTEL2", 240, 146, 100, k20),
    editRow(131, "SLEANFAX2", 240, 160, 100, k20),
    editRow(132, "SLEANMAIL2", 240, 174, 150, k50),
    buttonRow(133, "PSHEIGENE", "Eigene Versicherer", 10, 200, 80),
    groupRow(135, "GRPKOMMUNIKATIONSDATEN", "Kommunikationsdaten", 4, 22, 394, 86, &kBold),
    bitmapRow(136, "VERWTEL1A", "VerwTel1a", 224, 34),
    bitmapRow(137, "VERWTEL1B", "VerwTel1b", 224, 48),
    bitmapRow(138, "VERWFAX1", "VerwFax1", 224, 62),
    bitmapRow(139, "VERWINT1", "VerwInt1", 224, 90),
    bitmapRow(140, "VERWMAIL1", "VerwMail1", 224, 76),
    groupRow(141, "GRPANSPRECHPARTNER", "Ansprechpartner", 4, 120, 394, 72, &kBold),
    bitmapRow(142, "VERWTEL1C", "VerwTel1a", 26, 146),
    bitmapRow(143, "VERWANFAX1", "VerwFax1", 26, 160),
    bitmapRow(144, "VERWANMAIL1", "VerwMail1", 26, 174),
    bitmapRow(145, "VERWTEL1D", "VerwTel1a", 224, 146),
    bitmapRow(146, "VERWANFAX2", "VerwFax1", 224, 160),
    bitmapRow(147, "VERWANMAIL2", "VerwMail1", 224, 174),
    bitmapRow(148, "VERWTEL2A", "VerwTel2a", 224, 34, gui::style::Hidden),
    bitmapRow(149, "VERWFAX2", "VerwFax2", 224, 62, gui::style::Hidden),
    bitmapRow(150, "VERWTEL2B", "VerwTel2b", 224, 48, gui::style::Hidden),
    bitmapRow(151, "VERWMAIL2", "VerwMail2", 224, 76, gui::style::Hidden),
    bitmapRow(152, "VERWINT2", "VerwInt2", 224, 90, gui::style::Hidden),
    bitmapRow(153, "VERWTEL2C", "VerwTel2a", 26, 146, gui::style::Hidden),
    bitmapRow(154, "VERWANFAX3", "VerwFax2", 26, 160, gui::style::Hidden),
    bitmapRow(155, "VERWANMAIL3", "VerwMail2", 26, 174, gui::style::Hidden),
    bitmapRow(156, "VERWTEL2D", "VerwTel2a", 224, 146, gui::style::Hidden),
    bitmapRow(157, "VERWANFAX4", "VerwFax2", 224, 160, gui::style::Hidden),
    bitmapRow(158, "VERWANMAIL4", "VerwMail2", 224, 174, gui::style::Hidden),
    groupRow(159, "GROUPBOX2", "Info", 404, 22, 84, 214, &kBold),
    {.id = 160,
     .kind = ControlKind::CheckBox,
     .name = "CHKINFOG",
     .text = "Vertragsinfo - Ein",
     .x = 410,
     .y = 34,
     .width = 72,
     .height = 14,
     .style = gui::style::ToggleButton},
    textRow(161, "PLATZHALTER161", "", 410, 52, 72),
};

// What the page stores into the insurer's agency record as the clerk typed it.
constexpr gui::FieldTie kHeadTies[] = {
    {"SLEAGENTURNR1", "GesellA.dbf", "AGENTURNR1"}, {"SLEAGENTURNR2", "GesellA.dbf", "AGENTURNR2"},
    {"SLEANNAME1", "GesellA.dbf", "ANNAME1"},       {"SLEANNAME2", "GesellA.dbf", "ANNAME2"},
    {"SLEANTEL1", "GesellA.dbf", "ANTEL1"},         {"SLEANTEL2", "GesellA.dbf", "ANTEL2"},
    {"SLEANREDEB", "GesellA.dbf", "ANREDEB"},       {"SLEANMAIL1", "GesellA.dbf", "EMAIL1"},
    {"SLEANMAIL2", "GesellA.dbf", "EMAIL2"},        {"SLEANFAX1", "GesellA.dbf", "ANFAX1"},
    {"SLEANFAX2", "GesellA.dbf", "ANFAX2"},         {"SLEHVEMAIL", "GesellA.dbf", "HVEMAIL"},
    {"SLEHVURL", "GesellA.dbf", "HVURL"},
};

// The ties cover GesellA.dbf fields alone. Edits such as HVFIRMA1 and HVSTRASSE belong to the
// insurer list, the page's own server, so fillEdits() and writeEdit() leave them alone.
constexpr gui::FormSpec kHeadForm{.name = "TABHV_VO",
                                  .caption = " Hauptverwaltung ",
                                  .width = 492,
                                  .height = 254,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kHeadRows,
                                  .fields = kHeadTies};

// --- TABNOTIZEN --------------------------------------------------------------------------------

constexpr gui::ControlRow kNotesRows[] = {
    INSURER_HEAD,
    {.id = 104,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLE1",
     .x = 8,
     .y = 22,
     .width = 478,
     .height = 200},
    {.id = 105,
     .kind = ControlKind::PushButton,
     .name = "PSHDATUM",
     .x = 8,
     .y = 226,
     .width = 22,
     .height = 20,
     .bitmap = "DatTime",
     .tooltip = "fügt in die Notizen das aktuelle Datum ein"},
};

// What the page stores into the insurer's agency record as the clerk typed it.
constexpr gui::FieldTie kNotesTies[] = {
    {"MLE1", "GesellA.dbf", "NOTIZEN"},
};

// The single tie lets writeEdit() and PSHDATUM() find the field for MLE1; the page's NOTIFY fills
// the edit itself instead of calling fillEdits().
constexpr gui::FormSpec kNotesForm{.name = "TABNOTIZEN_VO",
                                   .caption = " Historie ",
                                   .width = 492,
                                   .height = 254,
                                   .font = {"MS Sans Serif", 8},
                                   .controls = kNotesRows,
                                   .fields = kNotesTies};

}  // namespace

// --- TABBETREUER -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABBETREUER_VO, InsurerPage)

const gui::FormSpec& TABBETREUER_VO::form() {
    return kManagerForm;
}

TABBETREUER_VO::TABBETREUER_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : InsurerPage(owner, id, server) {
    // The controls have to exist before the constructor of the derived TABBETREUER looks them up
    // and fills its boxes.
    gui::buildForm(*this, kManagerForm);
    FIELDKEYS(true);
}

TARVIK_COMMAND_TABLE(TABBETREUER, TABBETREUER_VO, {"REFRESH", &TABBETREUER::REFRESH},
                     {"TITELREFRESH", &TABBETREUER::TITELREFRESH},
                     {"PSHTITEL", &TABBETREUER::PSHTITEL},
                     {"GESELLAANLEGEN", &TABBETREUER::GESELLAANLEGEN})

TABBETREUER::TABBETREUER(gui::Window* owner, int id, dbf::DbServer* server)
    : TABBETREUER_VO(owner, id, server) {
    auto* anrede = control<gui::ComboBox>("CMBBANREDE");
    // The blank entry lets the clerk take a salutation back. "Herr" must keep this spelling,
    // because the letters test for it to form "Herrn" and "geehrter".
    for (const char* entry : {" ", "Herr", "Frau"}) anrede->addItem(entry);
    // The links read the edits when they fire, not now, so the number dialled is the one shown at
    // that moment. Capturing this holds because links_ is a member of the page. The fax icon gets
    // no link.
    links_.add("VERWTEL1A",
               [this] { TELEFONIEREN(control("SLEBTEL1")->text(), control("SLEBNAME2")->text()); });
    links_.add("VERWTEL1B",
               [this] { TELEFONIEREN(control("SLEBTEL2")->text(), control("SLEBNAME2")->text()); });
    links_.add("VERWTEL1C", [this] {
        TELEFONIEREN(control("SLEBTELFUNK")->text(), control("SLEBNAME2")->text());
    });
    links_.add("VERWMAIL1", [this] { SENDEMAIL(control("BEMAIL1")->text()); });
    TITELREFRESH();
    REFRESH();
}

// The base class handles the code first, and its answer is returned whatever happens here. Without
// a list in use the page leaves its controls as they are.
bool TABBETREUER::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABBETREUER_VO::NOTIFY(code, description);
    dbf::DbServer* db = list();
    if (db == nullptr) return answer;
    // An announced move just brings the icons up to date; the row in front is still the old one,
    // so nothing is filled.
    if (code == dbf::Notification::IntentToMove) {
        REFRESH();
    } else if (customers::isRecordChange(code)) {
        showCategory(db->fieldGet("SPARTE").asString());
        // Has to come before the filling: it moves the agency records to the insurer in front, or
        // appends a record for it. Without it the controls would show the previous insurer's
        // account manager.
        GESELLAANLEGEN();
        dbf::DbServer* dba = agencies();
        {
            // fillEdits() skips combo boxes, so these two are filled by hand. The guard keeps the
            // resulting events from writing the values back; it is a counter, so fillEdits() can
            // open another one of its own.
            Filling guard(*this);
            const bool has = dba != nullptr && !dba->eof();
            control("CMBBANREDE")
                ->setText(has ? rt::rtrim(dba->fieldGet("BANREDE").asString()) : "");
            control("CMBBTITEL")->setText(has ? rt::rtrim(dba->fieldGet("BTITEL").asString()) : "");
        }
        fillEdits();
        // Comes after the filling, since the icons depend on the texts of the edits.
        REFRESH();
    }
    return answer;
}

void TABBETREUER::EDITCHANGE(const gui::ControlEvent& event) {
    TABBETREUER_VO::EDITCHANGE(event);
    // Stores nothing while the page is being filled; the icons are refreshed afterwards in either
    // case.
    writeEdit(event);
    REFRESH();
}

void TABBETREUER::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABBETREUER_VO::LISTBOXSELECT(event);
    // A salutation or title chosen goes into the agency record at once, as typing does.
    writeEdit(event);
}

void TABBETREUER::REFRESH() {
    showPairs(*this, {{"SLEBTEL1", "VERWTEL1A", "VERWTEL2A"},
                      {"SLEBTEL2", "VERWTEL1B", "VERWTEL2B"},
                      {"SLEBTELFUNK", "VERWTEL1C", "VERWTEL2C"},
                      {"BEMAIL1", "VERWMAIL1", "VERWMAIL2"},
                      {"SLEBFAX", "VERWFAX1", "VERWFAX2"}});
}

void TABBETREUER::TITELREFRESH() {
    auto* box = control<gui::ComboBox>("CMBBTITEL");
    Filling guard(*this);
    // The list is emptied and read anew, so the title on show is kept aside and put back at the
    // end. The guard keeps that from counting as a choice by the clerk.
    const std::string shown = box->text();
    box->clear();
    dbf::DbServer titles;
    // A title table that does not open is passed over without a message: the box then offers just
    // the blank entry, and a title can still be typed because the box is editable.
    if (titles.open(os::joinPath(PROGRAMMPFAD, "TabTitel.DBF"), std::nullopt, true)) {
        titles.setIndex(os::joinPath(PROGRAMMPFAD, "TabTitel.NTX"));
        for (titles.goTop(); !titles.eof(); titles.skip(1))
            box->addItem(rt::rtrim(titles.fieldGet("TABINHALT").asString()));
        titles.close();
    }
    // The blank entry allows a title to be removed.
    box->addItem(" ");
    box->setText(shown);
}

void TABBETREUER::PSHTITEL() {
    // Modeless: it lives until it is closed.
    auto* dialog = new fw::DLGDATENTABELLE(this, "TITEL", shell::programFolders());
    // Needed because PSHTITEL() returns while the dialog is still open and keeps no pointer to
    // delete it by.
    dialog->deleteWhenDestroyed();
    dialog->show();
}

void TABBETREUER::DATEITEXTVERARBEITUNG(const rt::Value& choice) {
    if (list() == nullptr || agencies() == nullptr) return;
    // The choice array holds current, marked and all in this order; a missing element or one that
    // is not logic counts as false. So {false, true, false} writes serial data for the rows with
    // AUSW set. Without a host the category is empty, which takes every row.
    LetterChoice c{choiceElement(choice, 0), choiceElement(choice, 1), choiceElement(choice, 2),
                   "kein", host() != nullptr ? host()->CSPARTE() : std::string()};
    runLetterChoice(this, LetterPage::Manager, c, *list(), *agencies());
}

// --- TABHV -------------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABHV_VO, InsurerPage)

const gui::FormSpec& TABHV_VO::form() {
    return kHeadForm;
}

TABHV_VO::TABHV_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : InsurerPage(owner, id, server) {
    gui::buildForm(*this, kHeadForm);
    FIELDKEYS(true);
    // The panel is made in this base class, so info_ is set before TABHV uses it in refreshInfo().
    // Its deletion is left to deleteWhenDestroyed(), so the page must not delete it as well.
    info_ = new SUBINFOG(this);
    info_->deleteWhenDestroyed();
    // The placeholder row fixes the place of the panel, so moving row 161 in kHeadRows moves the
    // panel too. The placeholder itself is hidden, as the panel takes its spot. Without the row
    // the panel keeps its own origin.
    if (gui::Control* spot = control("PLATZHALTER161")) {
        info_->setOrigin(spot->geometry().origin());
        spot->hide();
    }
    info_->show();
}

TARVIK_COMMAND_TABLE(TABHV, TABHV_VO, {"REFRESH", &TABHV::REFRESH},
                     {"INFOAKTIV", &TABHV::INFOAKTIV}, {"INFOPASSIV", &TABHV::INFOPASSIV},
                     {"PSHEIGENE", &TABHV::PSHEIGENE}, {"GESELLAANLEGEN", &TABHV::GESELLAANLEGEN},
                     {"DATENSATZDRUCKEN", &TABHV::DATENSATZDRUCKEN})

TABHV::TABHV(gui::Window* owner, int id, dbf::DbServer* server) : TABHV_VO(owner, id, server) {
    // VERWTEL1C and VERWTEL1D dial the two contacts under their own names, VERWTEL1A and VERWTEL1B
    // the head office under the firm name. The fax icons get no link here either.
    links_.add("VERWTEL1C", [this] {
        TELEFONIEREN(control("SLEANTEL1")->text(), control("SLEANNAME1")->text());
    });
    links_.add("VERWANMAIL1", [this] { SENDEMAIL(control("SLEANMAIL1")->text()); });
    links_.add("VERWTEL1A",
               [this] { TELEFONIEREN(control("HVTEL1")->text(), control("HVFIRMA1")->text()); });
    links_.add("VERWTEL1B",
               [this] { TELEFONIEREN(control("HVTEL2")->text(), control("HVFIRMA1")->text()); });
    links_.add("VERWMAIL1", [this] { SENDEMAIL(control("SLEHVEMAIL")->text()); });
    links_.add("VERWINT1", [this] { OPENWWW(control("SLEHVURL")->text()); });
    links_.add("VERWTEL1D", [this] {
        TELEFONIEREN(control("SLEANTEL2")->text(), control("SLEANNAME2")->text());
    });
    links_.add("VERWANMAIL2", [this] { SENDEMAIL(control("SLEANMAIL2")->text()); });
    REFRESH();
}

// The base class binds the page and sends the record change; the info switch is applied after
// that. Both branches also write the state to Tarvik.ini and refresh the panel, so the check box,
// its text and the flag agree once the page is linked.
void TABHV::LINKSERVER() {
    InsurerPage::LINKSERVER();
    if (contractInfoSwitch())
        INFOAKTIV();
    else
        INFOPASSIV();
}

void TABHV::refreshInfo() {
    dbf::DbServer* db = list();
    if (db == nullptr) return;
    // Insurer and category are both read from the list, so the panel follows the row in front and
    // does not depend on the agency record.
    info_->REFRESHINFOANZEIGE(db->fieldGet("GESELL").asString(), db->fieldGet("SPARTE").asString());
}

bool TABHV::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABHV_VO::NOTIFY(code, description);
    dbf::DbServer* db = list();
    if (db == nullptr) return answer;
    if (code == dbf::Notification::IntentToMove) {
        REFRESH();
    } else if (customers::isRecordChange(code)) {
        setDocumentKeys(*db);
        showCategory(db->fieldGet("SPARTE").asString());
        // Places the agency record before fillEdits() reads it. REFRESH() also reads edits such as
        // HVTEL1, which have no tie and which no line here fills; they are left to the base class
        // called above.
        GESELLAANLEGEN();
        fillEdits();
        REFRESH();
        refreshInfo();
    }
    return answer;
}

void TABHV::EDITCHANGE(const gui::ControlEvent& event) {
    TABHV_VO::EDITCHANGE(event);
    writeEdit(event);
    // Runs for untied edits as well, for which writeEdit() returns false, because HVTEL1, HVTEL2
    // and HVFAX have icon pairs too.
    REFRESH();
}

void TABHV::REFRESH() {
    showPairs(*this, {{"HVTEL1", "VERWTEL1A", "VERWTEL2A"},
                      {"HVTEL2", "VERWTEL1B", "VERWTEL2B"},
                      {"SLEHVEMAIL", "VERWMAIL1", "VERWMAIL2"},
                      {"HVFAX", "VERWFAX1", "VERWFAX2"},
                      {"SLEHVURL", "VERWINT1", "VERWINT2"},
                      {"SLEANTEL1", "VERWTEL1C", "VERWTEL2C"},
                      {"SLEANTEL2", "VERWTEL1D", "VERWTEL2D"},
                      {"SLEANFAX1", "VERWANFAX1", "VERWANFAX3"},
                      {"SLEANFAX2", "VERWANFAX2", "VERWANFAX4"},
                      {"SLEANMAIL1", "VERWANMAIL1", "VERWANMAIL3"},
                      {"SLEANMAIL2", "VERWANMAIL2", "VERWANMAIL4"}});
}

void TABHV::BUTTONCLICK(const gui::ControlEvent& event) {
    TABHV_VO::BUTTONCLICK(event);
    if (event.name() != "CHKINFOG") return;
    // Relies on the box having its new state when the click arrives. INFOAKTIV() and INFOPASSIV()
    // set it once more, because they are also reached as commands and from LINKSERVER().
    if (control<gui::CheckBox>("CHKINFOG")->isChecked())
        INFOAKTIV();
    else
        INFOPASSIV();
}

void TABHV::INFOAKTIV() {
    fw::INIFILE(PROGRAMMPFAD + "Tarvik.ini").WRITESTRING("Info", "AnzeigeG", "Ja");
    auto* box = control<gui::CheckBox>("CHKINFOG");
    box->setChecked(true);
    // The caption names what the next click does, so a box that is switched on reads "Aus", and
    // INFOPASSIV() puts "Ein" back.
    box->setText("Vertragsinfo - Aus");
    // Set before refreshInfo(), which hands the panel the insurer and category but not the state.
    contractInfoSwitch() = true;
    refreshInfo();
}

// The counterpart of INFOAKTIV() in the same order of steps. A step changed in one has to be
// changed in the other, or the ini value, the check box and the flag drift apart.
void TABHV::INFOPASSIV() {
    fw::INIFILE(PROGRAMMPFAD + "Tarvik.ini").WRITESTRING("Info", "AnzeigeG", "Nein");
    auto* box = control<gui::CheckBox>("CHKINFOG");
    box->setChecked(false);
    box->setText("Vertragsinfo - Ein");
    contractInfoSwitch() = false;
    refreshInfo();
}

void TABHV::PSHEIGENE() {
    dbf::DbServer* db = list();
    dbf::DbServer* dba = agencies();
    if (db == nullptr || dba == nullptr) return;
    {
        // The block ends the dialog before the filter is set again, since the dialog holds the
        // same two servers.
        DLGEIGENEVR dialog(this, *db, *dba);
        dialog.show();
    }
    const std::string code = host() != nullptr ? host()->CSPARTE() : std::string();
    // The filter is taken from the window's category, not from the row in front; without a host
    // the code is empty.
    setCategoryFilter(*db, code);
    gui::ScopedWaitCursor wait;
    EINLESENGESELLSCHAFTEN();
    // Makes the page fill itself again, since the dialog and the new filter may have changed what
    // is in front.
    db->notify(dbf::Notification::RecordChange);
}

void TABHV::DATEITEXTVERARBEITUNG(const rt::Value& choice) {
    if (list() == nullptr || agencies() == nullptr) return;
    LetterChoice c{choiceElement(choice, 0), choiceElement(choice, 1), choiceElement(choice, 2),
                   "kein", host() != nullptr ? host()->CSPARTE() : std::string()};
    runLetterChoice(this, LetterPage::HeadOffice, c, *list(), *agencies());
    // The head office walk runs over the list itself with its notifications suspended and moves
    // the agency records along. This record change lets the page place its agency record and fill
    // itself again. The account manager page does without it, because its walk leaves the list on
    // its row.
    list()->notify(dbf::Notification::RecordChange);
}

// --- TABNOTIZEN --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABNOTIZEN_VO, InsurerPage)

const gui::FormSpec& TABNOTIZEN_VO::form() {
    return kNotesForm;
}

TABNOTIZEN_VO::TABNOTIZEN_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : InsurerPage(owner, id, server) {
    gui::buildForm(*this, kNotesForm);
    FIELDKEYS(true);
}

TARVIK_COMMAND_TABLE(TABNOTIZEN, TABNOTIZEN_VO, {"PSHDATUM", &TABNOTIZEN::PSHDATUM},
                     {"GESELLAANLEGEN", &TABNOTIZEN::GESELLAANLEGEN})

TABNOTIZEN::TABNOTIZEN(gui::Window* owner, int id, dbf::DbServer* server)
    : TABNOTIZEN_VO(owner, id, server) {}

bool TABNOTIZEN::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABNOTIZEN_VO::NOTIFY(code, description);
    // An announced move needs no work here, as the page has no icon pairs.
    if (list() == nullptr || !customers::isRecordChange(code)) return answer;
    // Shows the window's category code, where the two other pages show SPARTE of the row in front.
    showCategory(host() != nullptr ? host()->CSPARTE() : std::string());
    GESELLAANLEGEN();
    dbf::DbServer* dba = agencies();
    // Stays open until the function returns, so a change event caused by setText() stores nothing.
    Filling guard(*this);
    // The notes go in as stored, without the cut of trailing blanks that fillEdits() makes.
    // Without a record the edit is emptied, so that another insurer's notes do not stay on show.
    control("MLE1")->setText(dba != nullptr && !dba->eof() ? dba->fieldGet("NOTIZEN").asString()
                                                           : std::string());
    return answer;
}

void TABNOTIZEN::EDITCHANGE(const gui::ControlEvent& event) {
    TABNOTIZEN_VO::EDITCHANGE(event);
    // Checks first that the agency record belongs to the insurer in front, so a change does not
    // land in another insurer's notes.
    writeEdit(event);
}

void TABNOTIZEN::PSHDATUM() {
    gui::Control* notes = control("MLE1");
    fw::stampNotes(*notes);
    // The stamp is stored at once, as typing would store it.
    dbf::DbServer* dba = agencies();
    // The same tests as in writeEdit(): the stamp goes into a record that exists and belongs to
    // the insurer in front, and otherwise this step stores nothing.
    if (dba != nullptr && !dba->eof() && list() != nullptr && agencyMatches(*list(), *dba))
        gui::putTiedText(*this, *dba, notes->name());
}

}  // namespace insurers
