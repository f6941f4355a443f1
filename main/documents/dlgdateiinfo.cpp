// Files a document just written under customer, insurer and account manager, or as a template.
#include "main/documents/dlgdateiinfo.h"

#include "main/documents/register.h"
#include "main/documents/valuelists.h"
#include "framework/changegroups.h"
#include "framework/collectederrors.h"
#include "framework/confirmedplaces.h"
#include "framework/windowchange.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

// How long the register waits for the lock another station holds while it numbers a row.
constexpr int kNumberWait = 5000;

using gui::ControlKind;
namespace st = gui::style;
// The boxes with this style take typed text as well as a choice from the list, so their text need
// not match an entry. That is why fileDocument resolves the three owner boxes through
// gui::chosenKey instead of storing what they show.
constexpr std::uint32_t kBox = st::Editable | st::Sorted;

// The names are the keys by which control(), the ties, the command table and the enable lists
// below find a control; renaming one here means renaming it there too. The ids do not follow the
// layout: the template group, 129 to 132, sits at the top of the form, above group 100.
constexpr gui::ControlRow kDlgdateiinfoRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GRPDATEIINFO",
     .text = "Das Dokument ist einzuordnen bei:",
     .x = 4,
     .y = 57,
     .width = 373,
     .height = 71},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTKUNDE",
     .text = "Kundenname:",
     .x = 11,
     .y = 68,
     .width = 49,
     .height = 12},
    {.id = 102,
     .kind = ControlKind::ComboBox,
     .name = "CMBKUNDENNAME",
     .x = 68,
     .y = 68,
     .width = 303,
     .height = 12,
     .style = kBox},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTGESELLSCHAFT",
     .text = "Gesellschaft:",
     .x = 11,
     .y = 87,
     .width = 48,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::ComboBox,
     .name = "CMBGESELLSCHAFT",
     .x = 68,
     .y = 87,
     .width = 303,
     .height = 12,
     .style = kBox},
    {.id = 105,
     .kind = ControlKind::FixedText,
     .name = "TXTBETREUER",
     .text = "Betreuer:",
     .x = 11,
     .y = 105,
     .width = 44,
     .height = 12},
    {.id = 106,
     .kind = ControlKind::ComboBox,
     .name = "CMBBETREUER",
     .x = 68,
     .y = 105,
     .width = 303,
     .height = 12,
     .style = kBox},
    {.id = 107,
     .kind = ControlKind::GroupBox,
     .name = "GRPSELEKTIONSKRITERIEN",
     .text = "Selektionskriterien:",
     .x = 4,
     .y = 130,
     .width = 373,
     .height = 32},
    {.id = 108,
     .kind = ControlKind::FixedText,
     .name = "TXTVERSANDART",
     .text = "Versandart:",
     .x = 11,
     .y = 142,
     .width = 47,
     .height = 12},
    {.id = 109,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERSANDART",
     .x = 68,
     .y = 142,
     .width = 86,
     .height = 12,
     .style = kBox},
    {.id = 110,
     .kind = ControlKind::FixedText,
     .name = "TXTVERSSPARTE",
     .text = "Versicherungssparte:",
     .x = 218,
     .y = 142,
     .width = 70,
     .height = 12},
    {.id = 111,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERSSPARTE",
     .x = 292,
     .y = 141,
     .width = 79,
     .height = 12,
     .style = kBox},
    {.id = 112,
     .kind = ControlKind::GroupBox,
     .name = "GRPDOKUMENTINFORMATION",
     .text = "Dokumentinformation:",
     .x = 4,
     .y = 164,
     .width = 373,
     .height = 67},
    {.id = 113,
     .kind = ControlKind::FixedText,
     .name = "TXTDOKTITEL",
     .text = "Dokumenttitel:",
     .x = 11,
     .y = 177,
     .width = 53,
     .height = 12},
    {.id = 114,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEDOKTITEL",
     .x = 68,
     .y = 177,
     .width = 303,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 115,
     .kind = ControlKind::FixedText,
     .name = "TXTABLAGE",
     .text = "Dateiablage:",
     .x = 11,
     .y = 195,
     .width = 50,
     .height = 12},
    {.id = 116,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEABLAGE",
     .x = 68,
     .y = 195,
     .width = 303,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 117,
     .kind = ControlKind::FixedText,
     .name = "TXTDATUM",
     .text = "Erstellungsdatum:",
     .x = 11,
     .y = 214,
     .width = 59,
     .height = 12},
    {.id = 118,
     .kind = ControlKind::FixedText,
     .name = "TXTANZAHLSEITEN",
     .text = "Seitenanzahl:",
     .x = 296,
     .y = 214,
     .width = 45,
     .height = 12},
    {.id = 119,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEDATUM",
     .x = 73,
     .y = 214,
     .width = 53,
     .height = 12,
     .className = "SLEDATUM"},
    {.id = 120,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEANZSEITEN",
     .x = 344,
     .y = 213,
     .width = 26,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 121,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbrechen",
     .x = 264,
     .y = 312,
     .width = 53,
     .height = 12},
    {.id = 122,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 324,
     .y = 312,
     .width = 53,
     .height = 12},
    {.id = 123,
     .kind = ControlKind::GroupBox,
     .name = "GRPWIEDERVORLAGE",
     .text = "Wiedervorlage",
     .x = 4,
     .y = 234,
     .width = 373,
     .height = 71},
    {.id = 124,
     .kind = ControlKind::CheckBox,
     .name = "CHKWVJA",
     .text = "Das angefertigte Dokument soll zusätzlich in den Wiedervorlage-Ordner "
             "übernommen werden!",
     .x = 11,
     .y = 246,
     .width = 360,
     .height = 11},
    {.id = 125,
     .kind = ControlKind::FixedText,
     .name = "TXTWVDATUM",
     .text = "Wiedervorlagedatum:",
     .x = 11,
     .y = 265,
     .width = 70,
     .height = 12},
    {.id = 126,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEWVDATUM",
     .x = 84,
     .y = 265,
     .width = 53,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 127,
     .kind = ControlKind::FixedText,
     .name = "TXTWVGRUND",
     .text = "Wiedervorlagegrund:",
     .x = 11,
     .y = 283,
     .width = 68,
     .height = 12},
    {.id = 128,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEWVGRUND",
     .x = 84,
     .y = 283,
     .width = 286,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 129,
     .kind = ControlKind::CheckBox,
     .name = "CHKVORLAGE",
     .text = "Das angefertigte Dokument soll als Vorlagedatei gespeichert werden!",
     .x = 11,
     .y = 15,
     .width = 245,
     .height = 11},
    {.id = 130,
     .kind = ControlKind::GroupBox,
     .name = "GRPVORLAGE",
     .text = "Dokumentvorlage",
     .x = 4,
     .y = 1,
     .width = 373,
     .height = 52},
    {.id = 131,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT11",
     .text = "Die Vorlage dient als Vorlagetyp für",
     .x = 11,
     .y = 34,
     .width = 120,
     .height = 12},
    {.id = 132,
     .kind = ControlKind::ComboBox,
     .name = "CMBVORLAGETYP",
     .x = 136,
     .y = 33,
     .width = 103,
     .height = 12,
     .style = kBox},
};

// What the dialog stores as the clerk typed or chose it: the title into the document register or,
// for a template, into the template register; the resubmission's reason into the resubmissions.
constexpr gui::FieldTie kDlgdateiinfoTies[] = {
    {"SLEDOKTITEL", "DokVW.dbf", "DOKTITEL"},     {"SLEDOKTITEL", "TextVor.dbf", "TXTVLTITEL"},
    {"CMBVERSANDART", "DokVW.dbf", "VERSANDART"}, {"CMBVERSSPARTE", "DokVW.dbf", "VERSSPARTE"},
    {"SLEWVGRUND", "Datwv.dbf", "WVGRUND"},
};

// Layout and ties travel together: buildForm creates the controls from the rows, and the ties say
// which table field a control's text belongs to. SLEDOKTITEL is tied twice, since the same title
// goes to DokVW.dbf for a document and to TextVor.dbf for a template.
constexpr gui::FormSpec kDlgdateiinfoForm{.name = "DLGDATEIINFO_VO",
                                          .caption = "Datei Info zu:",
                                          .width = 382,
                                          .height = 329,
                                          .controls = kDlgdateiinfoRows,
                                          .fields = kDlgdateiinfoTies};

// The boxes the template box switches off, and the resubmission details.
constexpr const char* kFilingControls[] = {"CMBKUNDENNAME", "CMBGESELLSCHAFT", "CMBBETREUER",
                                           "CMBVERSANDART", "CMBVERSSPARTE",   "CHKWVJA"};
// These need both conditions in enableStates: the resubmission box ticked and the template box not
// ticked. The two labels are in the list so that they are greyed together with their edits.
constexpr const char* kResubmissionControls[] = {"TXTWVDATUM", "SLEWVDATUM", "TXTWVGRUND",
                                                 "SLEWVGRUND"};

// The clerk chose where the filed document lies: a restore of this workstation puts it back
// there without asking (a place only a register names is asked about).
void keepPlaceConfirmed(const fw::TableFolders& folders, const std::string& path) {
    // An empty result means that the path yields no place to confirm; nothing is recorded then,
    // and the filing still counts as done.
    const std::string place = fw::confirmedPlaceOf(path);
    if (!place.empty()) fw::ConfirmedPlaces(folders).confirm({place});
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGDATEIINFO_VO, gui::DialogWindow)

const gui::FormSpec& DLGDATEIINFO_VO::form() {
    return kDlgdateiinfoForm;
}

// The controls are built here, in the base class, so they exist before the body of the
// DLGDATEIINFO constructor runs and looks them up by name to fill them.
DLGDATEIINFO_VO::DLGDATEIINFO_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdateiinfoForm);
}

// Ties the two push buttons to their handlers by control name. The names must match those in
// kDlgdateiinfoRows, or a click does not reach its handler.
TARVIK_COMMAND_TABLE(DLGDATEIINFO, DLGDATEIINFO_VO, {"PSHOK", &DLGDATEIINFO::PSHOK},
                     {"PSHABBRUCH", &DLGDATEIINFO::PSHABBRUCH})

DLGDATEIINFO::DLGDATEIINFO(gui::Window* owner, const std::string& path)
    : DLGDATEIINFO(owner, path, programFolders()) {}

// Fills the boxes first, then ties the fields to the registers and sets the enabled states last,
// because enableStates reads the check boxes and writes path_ and created_ into the edits. The
// creation date is the day the dialog is opened, not a date read from the file.
DLGDATEIINFO::DLGDATEIINFO(gui::Window* owner, const std::string& path,
                           const fw::TableFolders& folders)
    : DLGDATEIINFO_VO(owner), folders_(folders), path_(path), created_(rt::today()) {
    // A value that is not a string counts as empty: the origin code is then stored blank. Of a
    // longer text just the first character is kept.
    const rt::Value origin = GETSETGLOBAL("DURSPRUNG");
    origin_ = origin.isString() ? rt::left(origin.asString(), 1) : std::string();
    const rt::Value caller = GETSETGLOBAL("DOKAUFRUF");
    const std::string call = caller.isString() ? caller.asString() : std::string();
    // The first character selects the box, the rest is the key. "K1042" gives kind "K" and key
    // "1042", so fillCustomer receives "1042" while the insurer and Betreuer boxes get an empty
    // key and stay without a preset. A lone "K" has no key and presets nothing.
    const std::string kind = rt::left(call, 1);
    const std::string key = call.size() > 1 ? call.substr(1) : std::string();
    fillCustomer(kind == "K" ? key : std::string());
    fillInsurers(kind == "G" ? key : std::string());
    fillBetreuer(kind == "B" || kind == "V" ? key : std::string());

    // fileName_ keeps the name as DATEINAME returns it and goes into the rows in that form; it is
    // trimmed just for the caption and the closing question.
    fileName_ = DATEINAME(path_);
    setCaption("Dokumentinformation zu: " + rt::trim(fileName_));
    auto* types = control<gui::ComboBox>("CMBVORLAGETYP");
    // The blank first entry lets the clerk go back to "no type". fileTemplate stores the first
    // letter of the choice, so a new kind added here needs an initial different from K, G and B.
    fillBox(*types, {" ", "Kunden", "Gesellschaften", "Betreuer"});
    fillBox(*control<gui::ComboBox>("CMBVERSANDART"), dispatchKinds());
    fillBox(*control<gui::ComboBox>("CMBVERSSPARTE"), insuranceLines());
    // The lists are filled, but no entry is selected: the clerk starts without a type, dispatch
    // kind or insurance line.
    for (const char* name : {"CMBVORLAGETYP", "CMBVERSANDART", "CMBVERSSPARTE"})
        control<gui::ComboBox>(name)->setCurrentItem(-1);
    tieToRegisters();
    enableStates();
}

// Works on the controls that buildForm has created, matching them to each table through
// kDlgdateiinfoTies. The filing methods check the texts again with acceptTiedTexts against the
// register they have opened, so the widths are not enforced here alone.
void DLGDATEIINFO::tieToRegisters() {
    // Each register read once for its fields' widths, held to while the clerk types.
    for (const std::string& path :
         {folders_.inProgram("DokVW.dbf"), folders_.inProgram("TextVor.dbf"),
          folders_.inAddress("Datwv.dbf")}) {
        dbf::DbServer table;
        // A register that does not exist or cannot be opened is passed over without a message, and
        // the dialog still comes up; the filing methods open the registers they need themselves
        // and stop there if that fails.
        if (os::fileExists(path) && table.open(path, true, true)) gui::tieToFields(*this, table);
    }
}

DLGDATEIINFO::~DLGDATEIINFO() = default;

namespace {

// The entry of the customer the table stands on, keyed by the number.
gui::KeyedEntry customerEntry(dbf::DbServer& addresses) {
    // The number comes first, followed by a blank, because customerEntries cuts the box text at
    // its first blank to get the number back. For number 1042 and the name Muster, Max the entry
    // reads "1042 Muster Max" with the key "1042", apart from any padding in the fields.
    return {addresses.fieldText("ADRESSNR") + " " + addresses.fieldText("NNAME") + " " +
                addresses.fieldText("VNAME"),
            addresses.fieldText("ADRESSNR")};
}

}  // namespace

// Puts a single blank entry into the list, never the customers themselves, and shows the preset
// customer as text. If the key is not found, presetCustomer_ stays empty and the box names nobody.
void DLGDATEIINFO::fillCustomer(const std::string& key) {
    auto* box = control<gui::ComboBox>("CMBKUNDENNAME");
    box->addItem(" ");
    if (key.empty()) {
        box->setText(" ");
        return;
    }
    dbf::DbServer addresses;
    if (seekCustomer(addresses, folders_, key)) {
        // The entry is kept as a member because fileDocument needs it long after this local table
        // is gone: customerEntries offers it again as a valid choice.
        presetCustomer_ = customerEntry(addresses);
        box->setText(presetCustomer_.entry);
    }
}

// Built anew from the current text on every call, so it reflects what the clerk typed last. The
// result holds no entry, one or two; the same customer can appear twice when the text still begins
// with the preset number.
std::vector<gui::KeyedEntry> DLGDATEIINFO::customerEntries() const {
    std::vector<gui::KeyedEntry> entries;
    if (!presetCustomer_.key.empty()) entries.push_back(presetCustomer_);
    // The box offers no list of customers: a customer is named by the number the text begins
    // with, alone or followed by the name as the box shows it.
    const std::string text = rt::alltrim(boxText("CMBKUNDENNAME"));
    // With no blank in the text, find returns npos and substr yields the whole of it: both "1042"
    // and "1042 Muster Max" give "1042". An empty box gives an empty number, which the test below
    // stops before any seek.
    const std::string number = text.substr(0, text.find(' '));
    dbf::DbServer addresses;
    // The record found must carry exactly the number typed. Should the seek for "104" stop on
    // customer 1042, the comparison rejects it, so the document is not filed under the wrong
    // person.
    if (!number.empty() && seekCustomer(addresses, folders_, number) &&
        rt::alltrim(addresses.fieldText("ADRESSNR")) == number)
        entries.push_back(customerEntry(addresses));
    return entries;
}

// Fills the list and insurers_ side by side, so that the text shown can later be turned back into
// its key. The key stored with a document is GESELL, while SPARTE and GESNR just help the clerk to
// tell entries apart. If the table or one of its two indexes cannot be opened, both the list and
// insurers_ stay empty.
void DLGDATEIINFO::fillInsurers(const std::string& key) {
    auto* box = control<gui::ComboBox>("CMBGESELLSCHAFT");
    const auto entry = [](dbf::DbServer& t) {
        return t.fieldText("GESELL") + " " + t.fieldText("SPARTE") + " " + t.fieldText("GESNR");
    };
    dbf::DbServer insurers;
    const std::string file = folders_.inAddress("GesellA.dbf");
    if (!os::fileExists(file) || !insurers.open(file) ||
        !insurers.setIndex(folders_.inAddress("GesellA.ntx")) ||
        !insurers.setIndex(folders_.inAddress("GesellA2.ntx")))
        return;
    for (insurers.goTop(); !insurers.eof(); insurers.skip()) {
        insurers_.push_back({entry(insurers), insurers.fieldText("GESELL")});
        box->addItem(insurers_.back().entry);
    }
    // Clears the selection before the preset is looked up, so an empty or unknown key leaves no
    // insurer chosen.
    box->setCurrentItem(-1);
    if (key.empty()) return;
    // The caller's key is looked up through the second index attached above, GesellA2.ntx. The
    // walk through the table is finished by now, so changing the order and moving the record
    // disturbs nothing. The text is built by the same lambda as the list and therefore equals one
    // of the entries.
    insurers.setOrder(2);
    if (insurers.seek(rt::Value(key))) box->setText(entry(insurers));
}

// Works like fillInsurers: the list and betreuer_ grow together, and the key is BETREUNR. If the
// table cannot be opened, the box stays empty and no Betreuer can be chosen from it.
void DLGDATEIINFO::fillBetreuer(const std::string& key) {
    auto* box = control<gui::ComboBox>("CMBBETREUER");
    const auto entry = [](dbf::DbServer& t) {
        return t.fieldText("BETREUNR") + " " + t.fieldText("NNAME") + " " + t.fieldText("VNAME");
    };
    dbf::DbServer brokers;
    if (!openBetreuer(brokers, folders_)) return;
    // Only a broker with a Betreuer number can own a document: the register keeps the number.
    // One without (a new office's own broker) is not offered, so that nothing chosen is filed
    // with an empty Betreuer; the broker window gives him a number.
    for (brokers.goTop(); !brokers.eof(); brokers.skip()) {
        if (rt::isBlank(brokers.fieldText("BETREUNR"))) continue;
        betreuer_.push_back({entry(brokers), brokers.fieldText("BETREUNR")});
        box->addItem(betreuer_.back().entry);
    }
    box->setCurrentItem(-1);
    // The key is tested for blanks, not just for emptiness: a caller's key made of spaces would
    // otherwise be sought as if it were a number and could hit one of the brokers skipped above.
    if (!rt::isBlank(key) && brokers.seek(rt::Value(key))) box->setText(entry(brokers));
}

// Derives every state from the two check boxes and keeps none of its own, so it may be called at
// any time and as often as needed. Ticking the template box also switches off CHKWVJA without
// clearing its tick: when the template box is unticked again, the resubmission fields come back as
// they were.
void DLGDATEIINFO::enableStates() {
    const bool asTemplate = control<gui::CheckBox>("CHKVORLAGE")->isChecked();
    const bool resubmit = control<gui::CheckBox>("CHKWVJA")->isChecked();
    for (const char* name : kFilingControls) control(name)->setEnabled(!asTemplate);
    for (const char* name : kResubmissionControls)
        control(name)->setEnabled(!asTemplate && resubmit);
    control("CMBVORLAGETYP")->setEnabled(asTemplate);
    // These edits are for display and are refilled on each call. The filing methods take path_ and
    // created_ from the members, never from these texts.
    control("SLEABLAGE")->setText(rt::trim(path_));
    control("SLEDATUM")->setText(rt::dtoc(created_));
    control("SLEANZSEITEN")->setText("");
    for (const char* name : {"SLEABLAGE", "SLEDATUM", "SLEANZSEITEN"}) control(name)->disable();
}

// Runs for any button, not just the two check boxes; that is harmless, as enableStates merely
// restates what the boxes say.
void DLGDATEIINFO::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDATEIINFO_VO::BUTTONCLICK(event);
    enableStates();
}

std::string DLGDATEIINFO::boxText(const char* name) const {
    return control(name)->text();
}

void DLGDATEIINFO::PSHOK() {
    // The resubmission date is read from its text below: one that is no date stops here.
    if (!gui::acceptDates(*this)) return;
    const bool asTemplate = control<gui::CheckBox>("CHKVORLAGE")->isChecked();
    // The template box alone decides which register receives the row, and a document is never
    // filed in both. A false result means that nothing was filed: the dialog stays open with the
    // clerk's entries, so that he can correct them and press the button again.
    if (asTemplate ? fileTemplate() : fileDocument()) endDialog(1);
}

void DLGDATEIINFO::PSHABBRUCH() {
    // Result 0 tells the caller that nothing was filed, against 1 from PSHOK; filedNumber_ keeps
    // its initial 0.
    endDialog(0);
}

// The base class may refuse first, and then no question is asked. Any answer other than Yes keeps
// the dialog open.
bool DLGDATEIINFO::QUERYCLOSE(const gui::Event& event) {
    if (!DLGDATEIINFO_VO::QUERYCLOSE(event)) return false;
    return gui::questionBoxNo(this, "Dokumentinformation",
                              "Das Dokument „" + rt::trim(fileName_) +
                                  "“ ist gespeichert, aber noch nicht abgelegt.\r\nSoll die "
                                  "Dokumentinformation ohne Ablage geschlossen werden? Ihre "
                                  "Eingaben gehen dann verloren.") == gui::BoxAnswer::Yes;
}

// Both filing methods call this before they open a table, so an unusable path costs nothing. The
// message has been shown when nullopt comes back; the caller just returns false.
std::optional<std::string> DLGDATEIINFO::storedPath() {
    std::optional<std::string> stored = storedDocumentPath(path_, folders_);
    if (!stored) gui::infoBox(this, "Dateiablage", unstorablePathNotice(path_, folders_));
    return stored;
}

// Separates a wait that ran out, where trying again soon helps, from a failed write, which goes on
// to notFiled. The text for what follows "Das " in the message, so it has to be a neuter noun such
// as "Dokumentregister".
void DLGDATEIINFO::numberRefused(NumberingFailure why, const char* what, const char* file,
                                 const std::string& fullDisk) {
    if (why == NumberingFailure::LockHeld) {
        gui::infoBox(this, "Dateiablage",
                     std::string("Das ") + what +
                         " ist an einem anderen Arbeitsplatz gesperrt.\r\nBitte versuchen Sie "
                         "es gleich noch einmal.");
        return;
    }
    notFiled(file, fullDisk);
}

// A non-empty fullDisk replaces the advice to try again, since repeating the write would not help
// while the disk is full.
void DLGDATEIINFO::notFiled(const char* file, const std::string& fullDisk) {
    gui::infoBox(this, "Dateiablage",
                 std::string("In die Datei ") + file +
                     " konnte nicht geschrieben werden; das Dokument wurde nicht abgelegt." +
                     (fullDisk.empty() ? "\r\nBitte versuchen Sie es noch einmal." : fullDisk));
}

// Files the path as a template. The owner boxes and the resubmission are not read at all, even if
// they were filled in before the template box was ticked.
bool DLGDATEIINFO::fileTemplate() {
    const std::optional<std::string> stored = storedPath();
    if (!stored) return false;
    dbf::DbServer templates;
    if (!openTemplateRegister(templates, folders_)) return false;
    // What was typed is checked before the row is numbered: it goes in whole or not at all.
    const std::string title = rt::trim(boxText("SLEDOKTITEL"));
    if (!gui::acceptTiedTexts(*this, templates)) return false;
    // The type is the first letter of the kind chosen: "K", "G", "B", or none.
    const std::string kind = rt::trim(boxText("CMBVORLAGETYP"));
    // A write that fails for a full disk fails at once and is told with what to do.
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    // Passed by reference to appendNumbered and read only when no number comes back; it then
    // decides which of the two messages numberRefused shows.
    NumberingFailure why = NumberingFailure::LockHeld;
    const std::optional<std::uint32_t> number = appendNumbered(
        templates, "VORNR", kTemplateNumberOrder,
        [&](dbf::DbServer& row) {
            // The puts are chained with &&, so the first that fails skips the rest and the false
            // result reports the row as not written. For the type, "Kunden" is stored as "K"; the
            // blank entry was trimmed to an empty text and is stored empty.
            return row.fieldPut("VORTYP", rt::Value(kind.empty() ? kind : kind.substr(0, 1))) &&
                   row.fieldPut("TXTVLDATEI", rt::Value(fileName_)) &&
                   gui::putTiedText(*this, row, "SLEDOKTITEL", title) &&
                   row.fieldPut("DATUM", rt::Value(created_)) &&
                   row.fieldPut("ABLAGE", rt::Value(*stored));
        },
        kNumberWait, why);
    if (!number) {
        numberRefused(why, "Vorlagenregister", "TextVor.dbf", fw::fullDiskWords(fullDisk));
        return false;
    }
    // Reached only once the row stands in the register, so a failed filing confirms no place and
    // leaves filedNumber_ unchanged.
    keepPlaceConfirmed(folders_, path_);
    filedNumber_ = *number;
    return true;
}

// Works in three stages: resolve and check everything the clerk entered, then write the register
// row, then write the resubmission that refers to it. Every refusal in the first stage returns
// before anything is appended; keep new checks there.
bool DLGDATEIINFO::fileDocument() {
    const std::optional<std::string> stored = storedPath();
    if (!stored) return false;
    // The owners as chosen: each box names an entry of its list, whose key is stored, or is
    // refused in words; a name typed is never stored as its first characters.
    const std::optional<std::string> customer =
        gui::chosenKey(*control("CMBKUNDENNAME"), customerEntries());
    // A missing result and an empty key are different things: nullopt means that the text matched
    // no entry and ends the filing, while an empty key means that no customer was named, which is
    // allowed. The same holds for the insurer and the Betreuer below.
    if (!customer) return false;
    const std::optional<std::string> insurer =
        gui::chosenKey(*control("CMBGESELLSCHAFT"), insurers_);
    if (!insurer) return false;
    const std::optional<std::string> betreuer = gui::chosenKey(*control("CMBBETREUER"), betreuer_);
    if (!betreuer) return false;
    // The names are stored beside the numbers. If the customer or the broker is not found again,
    // the name stays empty and the row is still written with the number chosen.
    std::string kunde;
    if (!customer->empty()) {
        dbf::DbServer addresses;
        if (seekCustomer(addresses, folders_, *customer)) kunde = personText(addresses);
    }
    std::string vermittler;
    if (!rt::trim(*betreuer).empty()) {
        dbf::DbServer brokers;
        if (seekBetreuer(brokers, folders_, *betreuer)) vermittler = personText(brokers);
    }
    const bool resubmit = control<gui::CheckBox>("CHKWVJA")->isChecked();
    // Read in any case, but written only when resubmit is set: as WVDATUM in the register row and
    // as TAG in the resubmission.
    const rt::Date resubmitOn = rt::ctod(control("SLEWVDATUM")->text());

    dbf::DbServer documents;
    if (!openDocumentRegister(documents, folders_)) return false;
    // What was typed is checked before any row is appended (the register commits its number
    // with the new row at once): a refused title or reason leaves no half entry behind.
    const std::string title = rt::trim(boxText("SLEDOKTITEL"));
    if (!gui::acceptTiedTexts(*this, documents)) return false;
    // Declared outside the block because the row is appended much further down, after the register
    // has given its number. Without a resubmission the table is never opened, so a missing
    // Datwv.dbf does not hinder plain filing.
    dbf::DbServer resubmissions;
    const std::string reason = rt::trim(boxText("SLEWVGRUND"));
    if (resubmit) {
        if (!resubmissions.open(folders_.inAddress("Datwv.dbf")) ||
            !resubmissions.setIndex(folders_.inAddress("Datwv.ntx"))) {
            gui::infoBox(this, "Dateiablage",
                         "Die Wiedervorlagen (Datwv.dbf) können nicht geöffnet werden; das "
                         "Dokument wurde nicht abgelegt.");
            return false;
        }
        if (!gui::acceptTiedTexts(*this, resubmissions)) return false;
    }
    // The register row and its resubmission are one change: a kill between them leaves
    // neither, and a resubmission that cannot be written takes the row back with it. A write
    // that fails for a full disk fails at once and is told with what to do.
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    // Begun only with a resubmission, when two tables have to change together; a document without
    // one is a single row and needs no change set. begin comes before appendNumbered so that the
    // register row already belongs to the change.
    dbf::ChangeSet change(fw::documentChanges(folders_.programFolder()));
    if (resubmit && change.begin() != dbf::ChangeBegin::Ready) {
        gui::infoBox(this, "Dateiablage",
                     fw::changeRefusal(change) +
                         "\r\nBitte versuchen Sie es noch einmal; das Dokument wurde nicht "
                         "abgelegt.");
        return false;
    }
    NumberingFailure why = NumberingFailure::LockHeld;
    // Numbers and fills the row in one step. The last put applies just with a resubmission:
    // without one, "!resubmit" is true, the put is skipped and the chain still succeeds, leaving
    // WVDATUM untouched.
    const std::optional<std::uint32_t> number = appendNumbered(
        documents, "DOKNR", kDocumentNumberOrder,
        [&](dbf::DbServer& row) {
            // The names the register lists beside the owners: a longer one is listed
            // shortened, marked. The boxes were taken above: stored whole.
            return row.fieldPut("DURSPRUNG", rt::Value(origin_)) &&
                   row.fieldPut("ADRESSNR", rt::Value(*customer)) &&
                   row.fieldPut("KUNDE", rt::Value(dbf::shortenedToField(row, "KUNDE", kunde))) &&
                   row.fieldPut("GESELL", rt::Value(*insurer)) &&
                   row.fieldPut("VERMITTNR", rt::Value(*betreuer)) &&
                   row.fieldPut("VERMITTLER",
                                rt::Value(dbf::shortenedToField(row, "VERMITTLER", vermittler))) &&
                   gui::putTiedText(*this, row, "CMBVERSSPARTE") &&
                   gui::putTiedText(*this, row, "CMBVERSANDART") &&
                   row.fieldPut("DATUM", rt::Value(created_)) &&
                   row.fieldPut("DOKNAME", rt::Value(fileName_)) &&
                   gui::putTiedText(*this, row, "SLEDOKTITEL", title) &&
                   row.fieldPut("ABLAGE", rt::Value(*stored)) &&
                   (!resubmit || row.fieldPut("WVDATUM", rt::Value(resubmitOn)));
        },
        kNumberWait, why);
    if (!number) {
        numberRefused(why, "Dokumentregister", "DokVW.dbf", fw::fullDiskWords(change, fullDisk));
        return false;
    }
    // Has to follow the numbering: DDOKNR takes the number just given and so links the
    // resubmission to its document, and DABLAGE repeats the path stored there.
    if (resubmit) {
        // The resubmission is named after the file: a name longer than the list's column is
        // shown by its first characters and "...", so that the clerk sees it goes on.
        const bool written =
            resubmissions.appendOnWrite() && resubmissions.fieldPut("TAG", rt::Value(resubmitOn)) &&
            resubmissions.fieldPut(
                "WV", rt::Value(dbf::shortenedToField(resubmissions, "WV", fileName_))) &&
            gui::putTiedText(*this, resubmissions, "SLEWVGRUND", reason) &&
            resubmissions.fieldPut("DURSPRUNG", rt::Value(origin_)) &&
            resubmissions.fieldPut("DABLAGE", rt::Value(*stored)) &&
            resubmissions.fieldPut("DDOKNR", rt::Value(*number)) && resubmissions.commit();
        // Drops the field values still pending in the resubmission table before the change is
        // taken back below.
        if (!written) resubmissions.discardChanges();
        // The change is committed only if the resubmission row was written. Either failure takes
        // back both rows, and the message names the file concerned: Datwv.dbf when that row
        // failed, DokVW.dbf when the row was written but the change could not be completed.
        if (!written || !change.commit()) {
            change.takeBack();
            notFiled(written ? "DokVW.dbf" : "Datwv.dbf", fw::fullDiskWords(change, fullDisk));
            return false;
        }
    }
    // Comes after the commit, so a filing that was taken back leaves neither a confirmed place nor
    // a number for the caller to read.
    keepPlaceConfirmed(folders_, path_);
    filedNumber_ = *number;
    return true;
}

}  // namespace documents
