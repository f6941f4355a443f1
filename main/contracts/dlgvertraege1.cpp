// The contract dialog's general page: creates a new contract's row, reads and saves its fields.
#include "main/contracts/dlgvertraege1.h"

#include "framework/changegroups.h"
#include "framework/collectederrors.h"
#include "framework/notestamp.h"
#include "framework/slenumeric.h"
#include "framework/windowchange.h"
#include "main/contracts/contractcurrency.h"
#include "main/contracts/contractdates.h"
#include "main/contracts/contractdiscard.h"
#include "main/contracts/contractnumber.h"
#include "main/contracts/contractreasons.h"
#include "main/contracts/dlgorte.h"
#include "main/contracts/dlgrisikoschluessel.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvbeitrag.h"
#include "main/contracts/linepages.h"
#include "main/contracts/personchoices.h"
#include "main/contracts/storedchoice.h"
#include "main/shell/dlgpasswortabfrage.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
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
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

// The blank first entry lets the clerk choose no status. A contract whose VRSTATUS is empty is
// still shown as "Alleinbestand" by PSHEINLESEN, so that text has to remain one of the entries
// here.
constexpr const char* kVrStatus[] = {" ", "Alleinbestand", "Führungsgeschäft", "Beteiligung"};
// Offered in CMBKUEGRUND after a blank entry. The contract keeps the reason as text, not as a
// position in this list, so rewording an entry leaves stored contracts with the former wording.
constexpr const char* kCancelReasons[] = {" ",
                                          "gem. §8,Abs.3 VVG",
                                          "VN ordentlich",
                                          "VN BAP",
                                          "VN sonstiges",
                                          "VR Schaden",
                                          "VR Obliegenheitsverletzung",
                                          "VR §38",
                                          "VR §39",
                                          "VR sonstiges",
                                          "Makler ordentlich",
                                          "Makler Schaden",
                                          "Makler BAP",
                                          "Makler sonstiges"};

// The insurer list of a line (value-store key), by leading text.
const char* insurerListOf(std::string_view line) {
    // The first matching prefix decides. A line that matches none of them gets the GESELLSACH
    // list, so a new line that needs its own insurers has to be added above the last return.
    if (rt::equalsPrefix(line, "Kranken-GKV")) return "GESELLGKV";
    if (rt::equalsPrefix(line, "Kranken-PKV") || rt::equalsPrefix(line, "Reisekranken"))
        return "GESELLPKV";
    if (rt::equalsPrefix(line, "Leben") || rt::equalsPrefix(line, "Rente-privat") ||
        rt::equalsPrefix(line, "Berufsunfähigkeit"))
        return "GESELLLV";
    if (rt::equalsPrefix(line, "Rente-gesetzlich")) return "GESELLRENTE";
    if (rt::equalsPrefix(line, "Bausparen")) return "GESELLBAUSP";
    if (rt::equalsPrefix(line, "Fonds")) return "GESELLINVEST";
    return "GESELLSACH";
}

// The texts of a value-store list, from the element `from` (0-based) on.
std::vector<std::string> storedList(const char* key, std::size_t from = 0) {
    // With `from` 1 a stored list of four elements gives the second to the fourth. A key that
    // holds no array, or an array no longer than `from`, gives an empty list, and the box filled
    // from it simply gets no entries.
    std::vector<std::string> texts;
    const rt::Value list = GETSETGLOBAL(key);
    if (!list.isArray() || !list.asArray()) return texts;
    const auto& elements = *list.asArray();
    for (std::size_t i = from; i < elements.size(); ++i) texts.push_back(elements[i].asString());
    return texts;
}

// Restores a flag when the scope ends.
class FlagScope {
public:
    // The old value is saved before the new one is set, so scopes can nest: when PSHEINLESEN runs
    // inside the constructor, its own scope finds fillIn_ already true and puts true back, and the
    // flag drops only when the constructor's scope ends.
    FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    // A reference, not a copy: the flag has to outlive the scope.
    bool& flag_;
    bool saved_;
};

// The contract's dates and numbers and the edits that show them: stored bytes that are none
// (another program's "**********", "20261345") show as unreadable and stay as stored.
constexpr std::pair<const char*, const char*> kDlgvertraege1Values[] = {
    {"VORLDECKAM", "SLEVORLDECKAM"},
    {"VORLDECKV", "SLEVORLDECKV"},
    {"VORLDECKB", "SLEVORLDECKB"},
    {"DATANTRAG", "SLEDATANTRAG"},
    {"DATFRIST", "SLEDATFRIST"},
    {"BEGINN", "SLEBEGINN"},
    {"ENDE", "SLEENDE"},
    {"BEITRAG", "SLEBEITRAG"},
    {"DATHAUPT", "SLEDATHAUPT"},
    {"DATNAECHST", "SLEDATNAECHST"},
    {"RUECKDAT", "SLERUECKDAT"},
    {"RUECKSTAND", "SLERUECKSTAND"},
    {"KUEFRIST", "SLEKUEFRIST"},
    {"KUENDZUM", "SLEKUENDZUM"},
    {"VRPRO", "SLEVRPRO"}};

// A risk as the risk box offers it (fillRisks): the key's five characters, a blank, the
// description. The box is a pick list, so its text is always one of its entries.
struct Dlgvertraege1Risk {
    std::string number;
    std::string description;
};
// Takes apart what fillRisks put together. Positions count from 1: for "01234 Privathaftung" the
// number is characters 1 to 5, "01234", and the description starts at 5 + 2 = 7, past the blank,
// and runs for at most 45 characters. A key shorter than five characters in the entry would shift
// the cut and spoil both parts.
Dlgvertraege1Risk riskOfEntry(const std::string& entry) {
    constexpr long kNumberWidth = 5;
    constexpr long kDescriptionWidth = 45;
    return {rt::substr(entry, 1, kNumberWidth),
            rt::substr(entry, kNumberWidth + 2, kDescriptionWidth)};
}

}  // namespace

// --- DLGVERTRAEGE1_VO ---------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGVERTRAEGE1_VO, gui::Window)

DLGVERTRAEGE1_VO::DLGVERTRAEGE1_VO(gui::Window* owner)
    : gui::Window(owner, gui::Placement::Embedded) {
    // Comes before buildForm because the form holds the spinners VSPLAUFZEIT and VSPKUEFRIST,
    // whose class has to be known when they are created.
    registerSpinnerClass();
    gui::buildForm(*this, form());
}

// --- DLGVERTRAEGE1 ------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGVERTRAEGE1, DLGVERTRAEGE1_VO, {"PSHANLEGEN", &DLGVERTRAEGE1::PSHANLEGEN},
                     {"PSHEINLESEN", &DLGVERTRAEGE1::PSHEINLESEN},
                     {"PSHEINLESENGDV", &DLGVERTRAEGE1::PSHEINLESENGDV},
                     {"PSHSPEICHERN", &DLGVERTRAEGE1::PSHSPEICHERN},
                     {"PSHOK", &DLGVERTRAEGE1::PSHOK}, {"PSHBEITRAG", &DLGVERTRAEGE1::PSHBEITRAG},
                     {"PSHORTE1", &DLGVERTRAEGE1::PSHORTE1}, {"PSHORTE2", &DLGVERTRAEGE1::PSHORTE2},
                     {"PSHRISIKOSCHLUESSEL", &DLGVERTRAEGE1::PSHRISIKOSCHLUESSEL},
                     {"PSHDECKUNGSAUFTRAG", &DLGVERTRAEGE1::PSHDECKUNGSAUFTRAG},
                     {"PSHDATUM", &DLGVERTRAEGE1::PSHDATUM},
                     {"PSHVERLJA", &DLGVERTRAEGE1::PSHVERLJA},
                     {"PSHVERLNEIN", &DLGVERTRAEGE1::PSHVERLNEIN},
                     {"PSHDEM2EUR", &DLGVERTRAEGE1::PSHDEM2EUR},
                     {"PSHEUR2DEM", &DLGVERTRAEGE1::PSHEUR2DEM})

DLGVERTRAEGE1::DLGVERTRAEGE1(DLGTABVERTRAEGE& dialog, dbf::DbServer& contracts,
                             const std::string& addressNumber, const std::string& name,
                             const rt::Date& birthDate, const std::string& line,
                             double contractNumber, const rt::Symbol& ownerKind, bool isNew,
                             bool readOnly)
    : DLGVERTRAEGE1_VO(&dialog),
      dialog_(dialog),
      contracts_(&contracts),
      addressNumber_(addressNumber),
      name_(name),
      birthDate_(birthDate),
      line_(line),
      contractNumber_(contractNumber),
      ownerKind_(ownerKind),
      isNew_(isNew),
      readOnly_(readOnly) {
    const QuietEvents quiet(*this);
    // A stored contract keeps its line. Only a new one may choose it, and LISTBOXSELECT closes the
    // box again after that choice.
    if (!isNew_) control("CMBVERSSPARTE")->disable();
    // Set for the whole constructor, so that EDITCHANGE ignores the edits being filled and
    // computes no end date from values that come from the row.
    const FlagScope fillIn(fillIn_, true);
    fillFixedLists();
    fillPersons();
    const std::string places = dialog_.folders().inProgram("Vertrago.dbf");
    bool hasPlaces = false;
    if (os::fileExists(places)) {
        // Kept open after the constructor because PSHORTE hands it to the places dialog. It is
        // null when the table is missing or cannot be opened, and PSHORTE then does nothing.
        places_ = std::make_unique<dbf::DbServer>();
        if (places_->open(places)) {
            places_->setIndex(dialog_.folders().inProgram("Vertrago.ntx"));
            if (!isNew_) {
                // The search compares V_NR row by row in the table's own order, with the index
                // switched off, and stops at the first match. Order 1 is switched on again
                // afterwards for the later users of the table. A new contract skips this, as its
                // number is not drawn until PSHANLEGEN.
                places_->setOrder(0);
                for (places_->goTop(); !places_->eof() && !hasPlaces; places_->skip(1))
                    hasPlaces = places_->fieldGet("V_NR").asNumber() == contractNumber_;
                places_->setOrder(1);
                places_->goTop();
            }
        } else {
            places_.reset();
        }
    }
    // One of the two buttons is shown at a time: PSHORTE2 when a row for this contract was found,
    // otherwise PSHORTE1. PSHORTE sets them again after the places dialog.
    control("PSHORTE1")->setVisible(!hasPlaces);
    control("PSHORTE2")->setVisible(hasPlaces);
    gui::tieToFields(*this, contracts);
    // Creates the row of a new contract or refreshes that of a stored one, then shows it through
    // PSHEINLESEN. When a new contract cannot be made it leaves hasRow_ false and readOnly_ true,
    // which the following steps depend on.
    PSHANLEGEN();
    if (hasRow_) PSHEINLESENGDV();
    dialog_.CMAILVERSSPARTE(line_);
    // Has to stay at the end: PSHANLEGEN may set readOnly_ itself, and the filling above still
    // works on the controls' state.
    if (readOnly_) {
        for (gui::Control* c : controls()) c->disable();
    }
}

// Covers the case that the page goes away without PSHOK, which closes the table itself and leaves
// places_ null.
DLGVERTRAEGE1::~DLGVERTRAEGE1() {
    if (places_) places_->close();
}

// Fills the boxes whose entries do not depend on the contract's line. This runs once, from the
// constructor; the insurer and risk boxes follow the line and are rebuilt at each PSHEINLESEN.
void DLGVERTRAEGE1::fillFixedLists() {
    auto* lines = control<gui::ComboBox>("CMBVERSSPARTE");
    // The first element of VERSSPARTE is left out, as is that of VERTRAG below, while VERMITTLER
    // is taken from its first element on.
    for (const std::string& text : storedList("VERSSPARTE", 1)) lines->addItem(text);
    // Together with the constructor's own check this leaves the line open only for a new contract
    // made from the address window, the one case in which PSHANLEGEN creates a row.
    if (!isOwnerKind(ownerKind_, "ADRESS")) lines->disable();
    auto* states = control<gui::ComboBox>("CMBVERTRAG");
    for (const std::string& text : storedList("VERTRAG", 1)) states->addItem(text);
    control<VerticalSpinner>("VSPLAUFZEIT")->setRange(0, 99, 1);
    control<VerticalSpinner>("VSPKUEFRIST")->setRange(0, 12, 1);
    for (const char* text : kVrStatus) control<gui::ComboBox>("CMBVRSTATUS")->addItem(text);
    for (const char* text : kCancelReasons) control<gui::ComboBox>("CMBKUEGRUND")->addItem(text);
    auto* brokers = control<gui::ComboBox>("CMBVERMITTLER");
    for (const std::string& text : storedList("VERMITTLER")) brokers->addItem(text);
    control<fw::SLENUMERIC>("SLEVRPRO")->SETLEN(3, 0);
    control<fw::SLENUMERIC>("SLERUECKSTAND")->SETLEN(9, 2);
    control<fw::SLENUMERIC>("SLEKUEFRIST")->SETLEN(2, 0);
}

// Looks the customer up by address number and offers the persons the contract may be for. If the
// address table is missing, does not open or has no such number, the box gets no entries.
void DLGVERTRAEGE1::fillPersons() {
    auto* persons = control<gui::ComboBox>("CMBPERSON");
    // Offered as stored: an entry longer than the field is shortened visibly here.
    const std::optional<dbf::FieldSpec> field =
        contracts_->fieldInfo(contracts_->fieldPos("PERSON"));
    const int width = field ? field->length : 0;
    const fw::TableFolders& folders = dialog_.folders();
    const std::string path = folders.inAddress("Adressen.dbf");
    dbf::DbServer addresses;
    if (!os::fileExists(path) || !addresses.open(path)) return;
    addresses.setIndex(folders.inAddress("Adressnr.ntx"));
    addresses.goTop();
    if (addresses.seek(rt::Value(addressNumber_))) {
        const std::string salutation = addresses.fieldGet("ANREDE").asString();
        // Salutations beginning with "Firma" or "An" are treated as organisations: they get their
        // contacts from AdressG and then the address's own VNAME. Everyone else gets the family
        // groups and the family members' names.
        if (rt::equalsPrefix(salutation, "Firma") || rt::equalsPrefix(salutation, "An")) {
            dbf::DbServer contacts;
            const std::string contactsPath = folders.inProgram("AdressG.dbf");
            if (os::fileExists(contactsPath) && contacts.open(contactsPath)) {
                contacts.setIndex(folders.inProgram("AdressG.ntx"));
                const std::string number = rt::trim(addressNumber_);
                // The seek lands on the first contact of this address, and the index keeps the
                // others right behind it, so the loop can stop at the first different number. Both
                // sides are trimmed because a field's text may carry padding.
                if (contacts.seek(rt::Value(number))) {
                    while (!contacts.eof() && rt::trim(contacts.fieldText("ADRESSNR")) == number) {
                        persons->addItem(
                            personChoice(contacts.fieldGet("NNAME").asString(), width));
                        contacts.skip(1);
                    }
                }
                contacts.close();
            }
            persons->addItem(personChoice(addresses.fieldGet("VNAME").asString(), width));
        } else {
            // Groups rather than persons, led by a blank entry for no choice. The names from the
            // address follow them.
            for (const char* text :
                 {" ", "beide Ehepartner", "ganze Familie", "Teil der Familie", "Kinder"})
                persons->addItem(text);
            const std::string first = addresses.fieldGet("VNAME").asString();
            persons->addItem(personChoice(first, width));
            persons->addItem(partnerChoice(first, width));
            for (const char* name : {"EHEGATTE", "KIND1", "KIND2", "KIND3", "KIND4", "KIND5"})
                persons->addItem(personChoice(addresses.fieldGet(name).asString(), width));
        }
    }
    addresses.close();
}

// A new contract gets its row from appendNumberedContract. A stored one that may be written has
// its owner fields brought up to date and committed at once, before the clerk changes anything. A
// read-only contract, or a table standing at its end, is shown without any write.
void DLGVERTRAEGE1::PSHANLEGEN() {
    if (isNew_) {
        if (!isOwnerKind(ownerKind_, "ADRESS")) {
            gui::infoBox(this, "QUENDOR",
                         "Das Anlegen eines neuen Vertrags ist nur vom Adressfenster aus möglich!");
            // These two flags go together when there is no contract to work on: the methods that
            // store or open further dialogs return early on either of them, and the constructor
            // disables the controls because of readOnly_.
            hasRow_ = false;
            readOnly_ = true;
            return;
        }
        if (!appendNumberedContract()) {
            hasRow_ = false;
            readOnly_ = true;
            return;
        }
        // A new row starts in the currency of WAEHRUNGSANZEIGE, so the title is set from the same
        // variable.
        dialog_.REFRESHTITEL(WAEHRUNGSANZEIGE);
    } else if (!readOnly_ && !contracts_->eof()) {
        putOwnerFields();
        contracts_->commit();
    }
    PSHEINLESEN();
}

// Used for new and stored contracts alike. It only puts the fields; the commit is left to the
// caller, so that in appendNumberedContract these fields go out in the same write as the number.
void DLGVERTRAEGE1::putOwnerFields() {
    const rt::Date today = rt::today();
    contracts_->fieldPut("ADRESSNR", rt::Value(addressNumber_));
    // The customer's name as every contract keeps it for its index: its first characters.
    contracts_->fieldPut("NNAME", rt::Value(dbf::keyCopy(*contracts_, "NNAME", name_)));
    // A birth date equal to today counts as none given, and the row then keeps the GEBDAT it has.
    if (birthDate_ != today) contracts_->fieldPut("GEBDAT", rt::Value(birthDate_));
    contracts_->fieldPut("VERSSPARTE", rt::Value(line_));
    // ANGELEGT is set once, while it is still empty, so reopening a contract does not move its
    // creation date. GEAENDERT takes today's date at every call, which includes opening a stored
    // contract for writing.
    if (contracts_->fieldGet("ANGELEGT").asDate().isEmpty())
        contracts_->fieldPut("ANGELEGT", rt::Value(today));
    contracts_->fieldPut("GEAENDERT", rt::Value(today));
}

// The number drawn from the counter and the new row that holds it, with its owner, are one
// change, the row written once and whole: a kill leaves the counter as it was and no row, or both,
// and a refused number leaves no blank row behind.
bool DLGVERTRAEGE1::appendNumberedContract() {
    // A write that fails for a full disk fails at once and is told with what to do.
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    dbf::ChangeSet change(fw::contractChanges(dialog_.folders().program));
    if (change.begin() != dbf::ChangeBegin::Ready) {
        gui::infoBox(this, "QUENDOR",
                     fw::changeRefusal(change) + "\r\nDer Vertrag wurde nicht angelegt.");
        return false;
    }
    // Enrolled before the number is drawn and before the first put, so that the row's write
    // belongs to the same change as the counter.
    change.enrol(*contracts_);
    const ContractNumber drawn = takeContractNumber(dialog_.folders().program);
    if (!drawn.taken()) {
        gui::infoBox(this, "QUENDOR",
                     contractNumberMessage(drawn) + fw::fullDiskWords(change, fullDisk));
        return false;
    }
    // The chain stops at the first step that fails, and the owner fields are then not put either.
    // WAEHRUNG gets "EUR" only when WAEHRUNGSANZEIGE reads "EURO" in any case; every other text
    // gives "DEM".
    bool written =
        contracts_->appendOnWrite() && contracts_->fieldPut("V_NR", rt::Value(drawn.number)) &&
        contracts_->fieldPut("WAEHRUNG",
                             rt::Value(rt::upper(WAEHRUNGSANZEIGE) == "EURO" ? "EUR" : "DEM"));
    if (written) putOwnerFields();
    // The order matters: the row is written first, then the collected errors are asked about a
    // full disk, and only when both are in order is the change as a whole committed. Committing
    // the change earlier would make a failed row write permanent.
    written = written && contracts_->commit() && !fullDisk.diskFull() && change.commit();
    if (!written) {
        // What is still waiting in the row goes first, then the change is taken back. Otherwise a
        // later write on the same table could bring the abandoned fields with it.
        contracts_->discardChanges();
        change.takeBack();
        gui::infoBox(this, "QUENDOR",
                     fw::changeGivenUpWords("Der Vertrag wurde nicht angelegt.", change, fullDisk));
        return false;
    }
    // Set only after the commit, so a failed attempt leaves the member as it was.
    // PSHDECKUNGSAUFTRAG later passes this number on.
    contractNumber_ = drawn.number;
    return true;
}

// The list is cleared first because this runs again at each PSHEINLESEN; without that, every
// reread would add the same insurers once more, or mix those of two lines.
void DLGVERTRAEGE1::fillInsurers() {
    auto* insurers = control<gui::ComboBox>("CMBGESELL");
    insurers->clear();
    for (const std::string& text : storedList(insurerListOf(line_))) insurers->addItem(text);
}

// Collects the risks of the current line from Risiko and then Risiko2, each read through in index
// order. A table that is missing or does not open is passed over, so the box may hold the entries
// of just one of them.
void DLGVERTRAEGE1::fillRisks() {
    auto* risks = control<gui::ComboBox>("CMBRISIKO");
    risks->clear();
    const std::string line = rt::trim(line_);
    for (const char* table : {"Risiko", "Risiko2"}) {
        const std::string path = dialog_.folders().inProgram(std::string(table) + ".dbf");
        dbf::DbServer keys;
        if (!os::fileExists(path) || !keys.open(path)) continue;
        keys.setIndex(dialog_.folders().inProgram(std::string(table) + ".ntx"));
        // Entries starting with "reserviert" are left out for Risiko only. In Risiko2 a
        // description that begins this way is offered like any other.
        const bool standard = std::string_view(table) == "Risiko";
        for (keys.goTop(); !keys.eof(); keys.skip(1)) {
            if (rt::trim(keys.fieldText("VERSSPARTE")) != line) continue;
            const std::string name = keys.fieldGet("RISIKOBEZ").asString();
            if (standard && rt::equalsPrefix(name, "reserviert")) continue;
            // The number goes in as the field gives it, without trimming, since riskOfEntry later
            // cuts the entry at fixed positions.
            risks->addItem(keys.fieldGet("RISIKONR").asString() + " " + name);
        }
        keys.close();
    }
}

// Shows the whole row again and replaces whatever stands in the edits. LISTBOXSELECT and
// PSHRISIKOSCHLUESSEL therefore store the page before they call this. Besides the controls it
// resets what later checks compare with: brokerReadIn_, brokerAllowed_, reasonWithoutTick_ and
// renewal_.
void DLGVERTRAEGE1::PSHEINLESEN() {
    if (!hasRow_) return;
    const FlagScope fillIn(fillIn_, true);
    dbf::DbServer& row = *contracts_;
    control<gui::CheckBox>("CHKKUENDIGUNG")->setChecked(false);
    setCaption("Verträge bearbeiten der Sparte: " + line_);
    // Both lists follow line_ and have to be in place before the row's insurer and risk are shown
    // in their boxes further down.
    fillInsurers();
    fillRisks();

    showChoice(*control<gui::ComboBox>("CMBVERSSPARTE"), row.fieldGet("VERSSPARTE").asString());
    const std::string state = row.fieldGet("VERTRAG").asString();
    showChoice(*control<gui::ComboBox>("CMBVERTRAG"), state);
    if (rt::equalsPrefix(state, "Deckungsauftrag"))
        dialog_.PSHDECKUNGSAUFTRAGSHOW();
    else
        dialog_.PSHDECKUNGSAUFTRAGHIDE();
    // Put together in the form fillRisks uses, so that it can match an entry. With both fields
    // empty only blanks remain, and the box is given an empty text instead.
    const std::string risk =
        row.fieldGet("RISIKONR").asString() + " " + row.fieldGet("RISIKOBEZ").asString();
    showChoice(*control<gui::ComboBox>("CMBRISIKO"), rt::isBlank(risk) ? "" : risk);
    showChoice(*control<gui::ComboBox>("CMBGESELL"), row.fieldGet("GESELL").asString());
    // The broker in the row is the one that may stay without a password. Setting brokerAllowed_ to
    // the same value means that a permission given earlier does not outlast a reread.
    brokerReadIn_ = rt::trim(row.fieldText("VERMITTLER"));
    brokerAllowed_ = brokerReadIn_;
    control("CMBVERMITTLER")->setText(brokerReadIn_);
    auto* policy = control<gui::SingleLineEdit>("SLEVERSNR");
    policy->setText(rt::trim(row.fieldText("VERSNR")));
    control("CMBABGGRUND")->setText(rt::trim(row.fieldText("ABGGRUND")));
    control("SLETARIFBEZ")->setText(rt::trim(row.fieldText("TARIFBEZ")));
    const std::string status = rt::trim(row.fieldText("VRSTATUS"));
    showChoice(*control<gui::ComboBox>("CMBVRSTATUS"), status.empty() ? "Alleinbestand" : status);
    // A share of 0 is shown as 100, in keeping with the "Alleinbestand" shown for an empty status.
    // Since storePage writes what the edit holds, the next save turns the stored 0 into 100.
    const double share = row.fieldGet("VRPRO").asNumber();
    control<fw::SLENUMERIC>("SLEVRPRO")->VALUE(share == 0 ? 100 : share);
    control("SLEORT_S_FZKZ")->setText(rt::trim(row.fieldText("ORT_S_FZKZ")));
    showChoice(*control<gui::ComboBox>("CMBPERSON"), row.fieldGet("PERSON").asString());
    for (const char* field :
         {"VORLDECKAM", "VORLDECKV", "VORLDECKB", "DATANTRAG", "DATFRIST", "BEGINN"})
        setDate(("SLE" + std::string(field)).c_str(), row.fieldGet(field).asDate());
    // The dialog is told the cover dates and the insurer as well. EDITFOCUSCHANGE repeats this for
    // the two dates whenever the clerk leaves one of them.
    dialog_.DDECKUNGVON(row.fieldGet("VORLDECKV").asDate());
    dialog_.DDECKUNGBIS(row.fieldGet("VORLDECKB").asDate());
    dialog_.CMAILGESELL(rt::trim(row.fieldText("GESELL")));
    control("SLELZJAHRE")->setText(rt::trim(row.fieldText("LAUFZEIT")));
    setDate("SLEENDE", row.fieldGet("ENDE").asDate());
    control("SLEBEITRAG")->setText(rt::germanAmount(row.fieldGet("BEITRAG").asNumber(), 2));
    control("SLEDATHAUPT")->setText(rt::dtoc(row.fieldGet("DATHAUPT").asDate()));
    control("SLEDATNAECHST")->setText(rt::dtoc(row.fieldGet("DATNAECHST").asDate()));
    setDate("SLERUECKDAT", row.fieldGet("RUECKDAT").asDate());
    control<fw::SLENUMERIC>("SLERUECKSTAND")->VALUE(row.fieldGet("RUECKSTAND").asNumber());
    control<fw::SLENUMERIC>("SLEKUEFRIST")->VALUE(row.fieldGet("KUEFRIST").asNumber());
    const bool cancelled = row.fieldGet("GEKUENDIGT").asLogic();
    control<gui::CheckBox>("CHKKUENDIGUNG")->setChecked(cancelled);
    setDate("SLEKUENDZUM", row.fieldGet("KUENDZUM").asDate());
    control("CMBKUEGRUND")->setText(rt::trim(row.fieldText("KUEGRUND")));
    // Remembers a reason that stands in the row without its tick; with the tick it is empty.
    // storePage compares the box with it to tell an untouched old reason from one that was taken
    // back.
    reasonWithoutTick_ = cancelled ? std::string() : rt::trim(row.fieldText("KUEGRUND"));
    for (const char* field : {"FELD1", "FELD2", "FELD3", "FELD4"})
        control(("SLE" + std::string(field)).c_str())->setText(rt::trim(row.fieldText(field)));
    control("MLENOTIZEN")->setText(row.fieldGet("NOTIZEN").asString());
    renewal_ = row.fieldGet("VTGVERL").asLogic();
    control("TXTANGELEGT")->setText(rt::dtoc(row.fieldGet("ANGELEGT").asDate()));
    control("TXTGEAENDERT")->setText(rt::dtoc(row.fieldGet("GEAENDERT").asDate()));

    // The date and the reason of a cancellation can be edited only while the tick is set.
    // readOnly_ is tested here too, since a reread would otherwise open them on a page that may
    // not be changed.
    for (const char* name : {"SLEKUENDZUM", "TXTKUEGRUND", "CMBKUEGRUND"})
        control(name)->setEnabled(cancelled && !readOnly_);
    setRenewal(renewal_);
    const bool euro = currencyOf(row.fieldGet("WAEHRUNG").asString()) == Currency::EUR;
    control<gui::CheckBox>("CHKEURO")->setChecked(euro);
    showCurrency(euro);
    std::vector<gui::UnreadableField> unreadable;
    // Comes after all edits have been filled, because filling them would overwrite the mark. The
    // mark is more than display: storePage asks for it to decide whether a field is left alone.
    for (const auto& [field, name] : kDlgvertraege1Values) {
        if (row.fieldReadable(field)) continue;
        gui::showUnreadable(*control(name));
        unreadable.push_back({field, control(name)});
    }
    unreadableTold_.tell(*this, row, unreadable);
}

// Sets the label and entries of the reason box to fit the contract's status. The status is read
// from the row, not from its box, so a newly chosen status has to be put into the row first.
// Clearing the list may also lose the box's text, so ABGGRUND is shown again at the end.
void DLGVERTRAEGE1::PSHEINLESENGDV() {
    const std::string state = hasRow_ ? contracts_->fieldGet("VERTRAG").asString() : "";
    const ReasonList reasons = reasonsFor(state);
    control("TXTABGGRUND")->setText(reasons.label);
    auto* box = control<gui::ComboBox>("CMBABGGRUND");
    box->clear();
    for (const char* text : reasons.entries) box->addItem(text);
    box->setText(hasRow_ ? rt::trim(contracts_->fieldText("ABGGRUND")) : "");
}

// Reads the edit, not the row, so that the date checks work on what the clerk has typed and not
// yet stored.
rt::Date DLGVERTRAEGE1::dateOf(const char* name) const {
    return rt::ctod(rt::trim(control(name)->text()));
}

void DLGVERTRAEGE1::setDate(const char* name, rt::Date date) {
    control(name)->setValue(rt::Value(date));
}

// Asks for the password when MASTERPWAKTIV is 1 and the broker differs from the one read in; true
// means the change must be undone. With A in the row, choosing B asks once. After a good answer B
// is in brokerAllowed_, so storePage does not ask for it again, while choosing C does. A contract
// without a broker gets its first one unasked.
bool DLGVERTRAEGE1::brokerChangeRefused() {
    const std::string chosen = rt::trim(control("CMBVERMITTLER")->text());
    if (MASTERPWAKTIV != 1 || brokerReadIn_.empty() || chosen == brokerReadIn_ ||
        chosen == brokerAllowed_)
        return false;
    DLGPASSWORTABFRAGE question(this);
    question.show();
    if (question.RESULT() == 1) {
        brokerAllowed_ = chosen;
        return false;
    }
    return true;
}

void DLGVERTRAEGE1::restoreBroker() {
    auto* brokers = control<gui::ComboBox>("CMBVERMITTLER");
    for (int i = 0; i < brokers->itemCount(); ++i) {
        if (rt::trim(brokers->itemText(i)) == brokerReadIn_) {
            brokers->setCurrentItem(i);
            break;
        }
    }
    // Set after the search as well, because the stored broker need not be in the list; its name is
    // shown even when no entry matches.
    brokers->setText(brokerReadIn_);
}

// Puts the page into the row and makes no commit of its own. False means only that a text was
// refused and nothing was stored. Without a row, or on a read-only page, the answer is true
// because nothing had to be stored, so callers that need a row test hasRow_ and readOnly_
// themselves.
bool DLGVERTRAEGE1::storePage() {
    if (!hasRow_ || readOnly_) return true;
    // A broker typed rather than chosen from the list is checked here, at the latest.
    if (brokerChangeRefused()) restoreBroker();
    dbf::DbServer& row = *contracts_;
    // The texts first, all or none: a text its field cannot take is refused in words and
    // nothing of the page is stored.
    // A reason for a cancellation is stored only with its tick: one the program refused (its
    // own untick when the notice was missed) or the clerk took back leaves no reason behind. A
    // reason the row kept without its tick, shown as it was, stays as stored.
    const bool cancelled = control<gui::CheckBox>("CHKKUENDIGUNG")->isChecked();
    // Without the tick KUEGRUND is kept out of the common store, as the block below decides what
    // goes into it.
    if (!gui::putTiedTexts(*this, row, [cancelled](const gui::FieldTie& tie) {
            return cancelled || std::string_view(tie.field) != "KUEGRUND";
        }))
        return false;
    if (!cancelled) {
        // Say the row held "VN BAP" without a tick. If the box still shows it, the same text is
        // put back. If the clerk ticked and unticked the box, cancellationBoxChanged has emptied
        // it, the comparison fails and an empty reason is stored.
        const bool asShown = rt::trim(control("CMBKUEGRUND")->text()) == reasonWithoutTick_;
        row.fieldPut("KUEGRUND", rt::Value(asShown ? reasonWithoutTick_ : std::string()));
    }
    auto date = [this](const char* name) { return rt::Value(dateOf(name)); };
    auto number = [this](const char* name) {
        return rt::Value(control<fw::SLENUMERIC>(name)->VALUE());
    };
    // What could not be read stays as stored while its edit still shows it so.
    const auto put = [this, &row](const char* field, const rt::Value& value) {
        // The search goes by field name, so the protection covers just the fields listed in
        // kDlgvertraege1Values. A new date or number edit needs an entry there; without one its
        // unreadable value would be overwritten.
        for (const auto& [valueField, name] : kDlgvertraege1Values)
            if (std::string_view(valueField) == field && gui::showsUnreadable(*control(name)))
                return;
        row.fieldPut(field, value);
    };
    // The box holds number and description in one text, while the row keeps them in two fields.
    const Dlgvertraege1Risk risk = riskOfEntry(control("CMBRISIKO")->text());
    row.fieldPut("VERSSPARTE", rt::Value(line_));
    row.fieldPut("RISIKONR", rt::Value(risk.number));
    row.fieldPut("RISIKOBEZ", rt::Value(risk.description));
    put("BEGINN", date("SLEBEGINN"));
    put("ENDE", date("SLEENDE"));
    row.fieldPut("GEKUENDIGT", rt::Value(control<gui::CheckBox>("CHKKUENDIGUNG")->isChecked()));
    put("KUENDZUM", date("SLEKUENDZUM"));
    put("KUEFRIST", number("SLEKUEFRIST"));
    put("DATANTRAG", date("SLEDATANTRAG"));
    put("DATFRIST", date("SLEDATFRIST"));
    put("RUECKSTAND", number("SLERUECKSTAND"));
    put("RUECKDAT", date("SLERUECKDAT"));
    put("VRPRO", number("SLEVRPRO"));
    put("VORLDECKAM", date("SLEVORLDECKAM"));
    put("VORLDECKV", date("SLEVORLDECKV"));
    put("VORLDECKB", date("SLEVORLDECKB"));
    // No edit stands behind this field: the value is the member that setRenewal keeps in step with
    // the two buttons.
    row.fieldPut("VTGVERL", rt::Value(renewal_));
    row.fieldPut("WAEHRUNG",
                 rt::Value(control<gui::CheckBox>("CHKEURO")->isChecked() ? "EUR" : "DEM"));
    return true;
}

bool DLGVERTRAEGE1::acceptTexts() {
    // With no row or on a read-only page nothing will be stored, so there is nothing to refuse.
    if (!hasRow_ || readOnly_) return true;
    return gui::acceptTiedTexts(*this, *contracts_);
}

bool DLGVERTRAEGE1::acceptState() {
    if (!hasRow_ || readOnly_ || !rt::isBlank(control("CMBVERTRAG")->text())) return true;
    // With neither risk nor insurer chosen this question is left out, because PSHOK has its own
    // for a contract in which both are empty. The clerk is thus not asked twice about the same
    // empty contract.
    if (rt::isBlank(control("CMBRISIKO")->text()) && rt::isBlank(control("CMBGESELL")->text()))
        return true;
    if (gui::questionBoxNo(this, "QUENDOR",
                           "Sie haben im Feld „Vertrag:“ keinen Vertragsstatus gewählt.\r\nEin "
                           "Vertrag ohne Status wird weder als Eigen- noch als Fremdvertrag "
                           "gezählt; die Kundeninfo und die Vertragsstatistik führen ihn unter "
                           "„ohne Status“.\r\nSoll der Vertrag trotzdem ohne Status gespeichert "
                           "werden?") == gui::BoxAnswer::Yes)
        return true;
    // Any answer but Yes leads here: the clerk is put on the missing status, and the false result
    // tells the caller not to go on.
    control("CMBVERTRAG")->setFocus();
    return false;
}

void DLGVERTRAEGE1::PSHSPEICHERN() {
    storePage();
}

// Stores the page and then judges the row, not the edits: if both risk number and insurer are
// blank there, the clerk is asked whether to keep the contract. On No, one made in this dialog is
// discarded, and for any other the dialog is told to keep it as stored. No question comes up
// without a row or on a read-only page.
void DLGVERTRAEGE1::PSHOK() {
    storePage();
    if (hasRow_ && !readOnly_ && rt::isBlank(contracts_->fieldGet("RISIKONR").asString()) &&
        rt::isBlank(contracts_->fieldGet("GESELL").asString())) {
        // Only a contract made for this dialog goes on "Nein"; a stored one stays as it was
        // stored, and the question says so.
        if (dialog_.madeHere()) {
            if (gui::questionBoxNo(this, "QUENDOR",
                                   "Sie haben die relevanten Felder leer gelassen! Soll dieser "
                                   "Vertrag trotzdem gespeichert werden?") != gui::BoxAnswer::Yes)
                discardEmptyContract();
        } else if (gui::questionBoxNo(
                       this, "QUENDOR",
                       "Sie haben die relevanten Felder leer gelassen! Sollen Ihre Änderungen an "
                       "diesem Vertrag trotzdem gespeichert werden?\r\nBei „Nein“ bleibt der "
                       "Vertrag so, wie er gespeichert ist; Ihre Eingaben werden verworfen.") !=
                   gui::BoxAnswer::Yes) {
            dialog_.KEEPASSTORED();
        }
    }
    // Reached on every path, whatever the answer was. Once reset, the pointer keeps the destructor
    // from closing the table a second time and PSHORTE from using it.
    if (places_) places_->close();
    places_.reset();
}

void DLGVERTRAEGE1::discardEmptyContract() {
    dialog_.PSHOK2();
    dialog_.LDELETE(true);
    discardContract(dialog_.folders(), *contracts_, dialog_.lineServers());
}

// The list VERSFENSTER2 decides when it has entries, and hasLinePages only when it is empty or
// missing. An entry must equal the line exactly, since only the line's trailing blanks are
// removed: an entry with blanks at its end or in other case does not match.
bool DLGVERTRAEGE1::lineHasPages() const {
    const std::vector<std::string> lines = storedList("VERSFENSTER2");
    if (lines.empty()) return hasLinePages(line_);
    const std::string line = rt::rtrim(line_);
    for (const std::string& entry : lines)
        if (entry == line) return true;
    return false;
}

void DLGVERTRAEGE1::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGVERTRAEGE1_VO::LISTBOXSELECT(event);
    // Without a row there is nothing a choice could be stored in or read back from.
    if (event.control == nullptr || !hasRow_) return;
    const std::string name = event.control->name();
    const std::string text = event.control->text();
    if (name == "CMBVERSSPARTE") {
        // What the clerk typed before choosing the line stays: the page goes into the row with
        // the new line first, and the row, shown again with the line's lists, gives it back. A
        // text the row refuses keeps the line open to choose again once it is corrected.
        const std::string former = line_;
        // Changed before storePage because that method writes line_ into VERSSPARTE, and
        // PSHEINLESEN builds its lists from it. When the store is refused, both the member and the
        // box go back to the former line.
        line_ = text;
        if (!readOnly_ && !storePage()) {
            line_ = former;
            control("CMBVERSSPARTE")->setText(line_);
            return;
        }
        PSHEINLESEN();
        control("CMBVERSSPARTE")->setText(line_);
        // The dialog sets up its pages for the chosen line here, and the box is disabled right
        // after, so the line of a new contract can be chosen only once with success.
        if (lineHasPages()) dialog_.INIT2(line_);
        control("CMBVERSSPARTE")->disable();
        dialog_.CMAILVERSSPARTE(line_);
    } else if (name == "CMBGESELL") {
        if (lineHasPages()) dialog_.UEBERGEBENGES(text);
    } else if (name == "CMBPERSON") {
        if (lineHasPages()) dialog_.UEBERGEBENPERSON(text);
    } else if (name == "CMBVERTRAG") {
        if (rt::equalsPrefix(text, "Deckungsauftrag"))
            dialog_.PSHDECKUNGSAUFTRAGSHOW();
        else
            dialog_.PSHDECKUNGSAUFTRAGHIDE();
        // Put into the row at once, ahead of the other fields, because PSHEINLESENGDV looks up the
        // status there. Without this it would list the reasons of the previous status.
        if (!readOnly_) gui::putTiedText(*this, *contracts_, name);
        PSHEINLESENGDV();
    } else if (name == "CMBVERMITTLER") {
        if (brokerChangeRefused()) restoreBroker();
    }
}

// Carries typed changes on: the policy number goes to the line pages, begin and term go into the
// end date. While fillIn_ is set it does nothing, as rows being shown would otherwise have their
// end recomputed from begin and term.
void DLGVERTRAEGE1::EDITCHANGE(const gui::ControlEvent& event) {
    DLGVERTRAEGE1_VO::EDITCHANGE(event);
    if (fillIn_ || event.control == nullptr) return;
    const std::string name = event.control->name();
    if (name == "SLEVERSNR") {
        if (lineHasPages()) dialog_.UEBERGEBENNR(rt::rtrim(event.control->text()));
    } else if (name == "SLEBEGINN") {
        // A changed begin replaces whatever end is shown, and a term typed afterwards replaces
        // that end in turn.
        setDate("SLEENDE", endFromBegin(dateOf("SLEBEGINN")));
    } else if (name == "SLELZJAHRE") {
        const std::string term = event.control->text();
        // An emptied term leaves the end as it is rather than computing one from no years.
        if (!rt::rtrim(term).empty())
            setDate("SLEENDE", endFromTerm(dateOf("SLEBEGINN"), termYears(term)));
    }
}

void DLGVERTRAEGE1::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGVERTRAEGE1_VO::EDITFOCUSCHANGE(event);
    // Only leaving an edit matters here. Half-typed terms and dates would be completed or refused
    // too early if this happened at each keystroke.
    if (event.gotFocus || event.control == nullptr) return;
    const std::string name = event.control->name();
    if (name == "SLELZJAHRE") {
        const std::string term = event.control->text();
        const std::string completed = completedTerm(term);
        // Written back only if completedTerm changed something, which spares a needless change of
        // the edit and the new end date that would follow from it.
        if (completed != term) event.control->setText(completed);
    } else if (name == "SLEKUENDZUM") {
        cancellationDateLeft();
    } else if (name == "SLEENDE") {
        // While the cancellation is ticked its date follows the end, replacing a date typed
        // before.
        if (control<gui::CheckBox>("CHKKUENDIGUNG")->isChecked())
            control("SLEKUENDZUM")->setText(control("SLEENDE")->text());
    } else if (name == "SLEVORLDECKV") {
        dialog_.DDECKUNGVON(dateOf("SLEVORLDECKV"));
    } else if (name == "SLEVORLDECKB") {
        dialog_.DDECKUNGBIS(dateOf("SLEVORLDECKB"));
    }
}

void DLGVERTRAEGE1::cancellationDateLeft() {
    // The end as it stood: a cancellation the notice check refuses changes nothing, not even the
    // end that "Ja" moved to the cancellation date.
    const std::string endBefore = control("SLEENDE")->text();
    // First of two checks. With the end at 31.12.2030 and a cancellation typed for 30.06.2030,
    // "Ja" moves the end to 30.06.2030. With any other answer both dates stay and the clerk is
    // sent back to the cancellation date.
    if (cancellationBeforeEnd(dateOf("SLEKUENDZUM"), dateOf("SLEENDE"))) {
        const gui::BoxAnswer keep = gui::questionBoxNo(
            this, "Hinweis",
            "Das Kündigungsdatum kann i.d.R. nicht vor dem Vertragsendedatum liegen!\r\n"
            "Wenn Sie das eingegebene Kündigungsdatum dennoch beibehalten möchten,  \r\n"
            "wird automatisch das Vertragsendedatum entsprechend angepaßt.\r\n"
            "Möchten Sie das Kündigungsdatum beibehalten?");
        if (keep == gui::BoxAnswer::Yes) {
            control("SLEENDE")->setText(control("SLEKUENDZUM")->text());
            control("SLEENDE")->setFocus();
        } else {
            control("SLEKUENDZUM")->setFocus();
        }
    }
    const int notice = static_cast<int>(control<fw::SLENUMERIC>("SLEKUEFRIST")->VALUE());
    // Tested against the end as it now stands, so against the moved one after "Ja". The check runs
    // even when the first question did not come up.
    if (noticeMissed(dateOf("SLEENDE"), notice, rt::today())) {
        gui::infoBox(this, "Quendor",
                     "Eine Kündigung zum eingegebenen Termin ist aufgrund\r\n"
                     "der überschrittenen Kündigungsfrist nicht möglich!");
        // The tick taken away as the clerk would: the date and the reason go and their boxes
        // take nothing more.
        control<gui::CheckBox>("CHKKUENDIGUNG")->setChecked(false);
        cancellationBoxChanged(false);
        // Undoes only an end moved above: in the example it returns from 30.06.2030 to 31.12.2030.
        if (control("SLEENDE")->text() != endBefore) control("SLEENDE")->setText(endBefore);
        control("SLEENDE")->setFocus();
    }
}

// Carries out what the tick means for the other controls, both for the clerk's click and when
// cancellationDateLeft takes the tick away. Removing it clears date and reason, but does not touch
// renewal_, which setting it may have changed.
void DLGVERTRAEGE1::cancellationBoxChanged(bool checked) {
    if (checked) {
        for (const char* name : {"TXTKUEGRUND", "SLEKUENDZUM", "CMBKUEGRUND"})
            control(name)->enable();
        // The end is proposed as the cancellation date. With the focus then placed there, leaving
        // the edit runs cancellationDateLeft, so the proposed date goes through the notice check
        // as well.
        control("SLEKUENDZUM")->setText(control("SLEENDE")->text());
        setRenewal(renewalAfterCancellationBox(true, renewal_));
        control("SLEKUENDZUM")->setFocus();
    } else {
        control("TXTKUEGRUND")->disable();
        setDate("SLEKUENDZUM", {});
        control("CMBKUEGRUND")->setText("");
        control("SLEKUENDZUM")->disable();
        control("CMBKUEGRUND")->disable();
    }
}

void DLGVERTRAEGE1::BUTTONCLICK(const gui::ControlEvent& event) {
    const std::string name = event.control != nullptr ? event.control->name() : "";
    if (name == "CHKKUENDIGUNG") {
        cancellationBoxChanged(control<gui::CheckBox>("CHKKUENDIGUNG")->isChecked());
    } else if (name == "CHKEURO") {
        // The tick changes the buttons and tells the dialog the code, and storePage later writes
        // that code. No amount is converted here; that is done by switchCurrency behind the two
        // currency buttons.
        const bool euro = control<gui::CheckBox>("CHKEURO")->isChecked();
        showCurrency(euro);
        dialog_.REFRESHTITEL(euro ? "EUR" : "DEM");
    } else {
        DLGVERTRAEGE1_VO::BUTTONCLICK(event);
    }
}

// Only writes into the edit beside the spinner. The end date for a new term is worked out where
// the edit's change is handled, in EDITCHANGE.
void DLGVERTRAEGE1::VERTICALSPIN(const SpinEvent& event) {
    if (event.spinner == nullptr) return;
    if (event.spinner->name() == "VSPLAUFZEIT") {
        control("SLELZJAHRE")->setText(termFromSpinner(event.value));
    } else if (event.spinner->name() == "VSPKUEFRIST") {
        control<fw::SLENUMERIC>("SLEKUEFRIST")->VALUE(event.value);
    }
}

// The one place that changes the member together with its buttons; PSHEINLESEN calls it for the
// stored value, and storePage writes the member to VTGVERL.
void DLGVERTRAEGE1::setRenewal(bool on) {
    renewal_ = on;
    control("PSHVERLJA")->setVisible(on);
    control("PSHVERLNEIN")->setVisible(!on);
}

// The visible button shows the present state and clicking it switches to the other: PSHVERLJA is
// seen while renewal is on, so it turns it off, and PSHVERLNEIN the reverse.
void DLGVERTRAEGE1::PSHVERLJA() {
    setRenewal(false);
}

void DLGVERTRAEGE1::PSHVERLNEIN() {
    setRenewal(true);
}

// Offers only the conversion out of the currency shown: a contract in DEM gets PSHDEM2EUR, one in
// EUR gets PSHEUR2DEM.
void DLGVERTRAEGE1::showCurrency(bool euro) {
    control("PSHDEM2EUR")->setVisible(!euro);
    control("PSHEUR2DEM")->setVisible(euro);
}

void DLGVERTRAEGE1::switchCurrency(bool toEuro) {
    if (!hasRow_ || readOnly_) return;
    const Currency target = toEuro ? Currency::EUR : Currency::DEM;
    {
        // The contract row, its line rows, positions and claims change their currency as one
        // change: a kill leaves them all in the one currency or all in the other.
        fw::WindowChange change(this, fw::contractChanges(dialog_.folders().program),
                                "Die Währung des Vertrags wurde nicht umgestellt.");
        // Nothing has been touched up to here, so the page can stay as it is when the change
        // cannot begin.
        if (!change.ready()) return;
        // The row says which currency the contract's amounts are in: a contract in the target
        // currency already keeps its own and its line pages' amounts.
        const bool converted = convertContractRow(*contracts_, target);
        contracts_->commit();
        control<gui::CheckBox>("CHKEURO")->setChecked(toEuro);
        showCurrency(toEuro);
        dialog_.switchCurrency(toEuro, converted);
        if (!change.commit()) {
            // Tick and buttons were already set to the target above, so the row is shown again to
            // bring the page back in line with it.
            PSHEINLESEN();
            return;
        }
    }
    dialog_.REFRESHTITEL(currencyCode(target));
    PSHEINLESEN();
}

void DLGVERTRAEGE1::PSHDEM2EUR() {
    switchCurrency(true);
}

void DLGVERTRAEGE1::PSHEUR2DEM() {
    switchCurrency(false);
}

void DLGVERTRAEGE1::PSHBEITRAG() {
    // Stored first because the premium dialog works on the row. A refused text keeps the dialog
    // from opening.
    if (!hasRow_ || readOnly_ || !storePage()) return;
    const Dlgvertraege1Risk risk = riskOfEntry(control("CMBRISIKO")->text());
    DLGVBEITRAG premium(this, *contracts_, line_, control("CMBGESELL")->text(), risk.number,
                        risk.description);
    premium.show();
    // Premium and dates are read back from the row one by one, since storePage has no put of its
    // own for them and the rest of the page is unaffected.
    control("SLEBEITRAG")->setText(rt::germanAmount(contracts_->fieldGet("BEITRAG").asNumber(), 2));
    control("SLEDATHAUPT")->setText(rt::dtoc(contracts_->fieldGet("DATHAUPT").asDate()));
    control("SLEDATNAECHST")->setText(rt::dtoc(contracts_->fieldGet("DATNAECHST").asDate()));
}

void DLGVERTRAEGE1::PSHORTE() {
    if (!hasRow_ || readOnly_ || !places_ || !storePage()) return;
    DLGORTE places(this, *contracts_, *places_);
    places.show();
    // A result of 2 means further places exist, and the buttons change over as in the constructor.
    const bool further = places.result() == 2;
    control("PSHORTE1")->setVisible(!further);
    control("PSHORTE2")->setVisible(further);
}

void DLGVERTRAEGE1::PSHRISIKOSCHLUESSEL() {
    if (!hasRow_ || readOnly_ || !storePage()) return;
    DLGRISIKOSCHLUESSEL keys(this, line_, true);
    keys.show();
    // A full reread, because fillRisks has to go through the risk tables again for changed keys to
    // appear in the box. The page was stored above, so typed values come back from the row.
    PSHEINLESEN();
}

void DLGVERTRAEGE1::PSHDECKUNGSAUFTRAG() {
    // The dialog receives just the address and contract numbers, not the page's values, so these
    // have to be in the row before it starts.
    if (!hasRow_ || readOnly_ || !storePage()) return;
    shell::runDialog("DLGDECKUNGSAUFTRAG", this,
                     {rt::Value(addressNumber_), rt::Value(contractNumber_)});
}

void DLGVERTRAEGE1::PSHDATUM() {
    fw::stampNotes(*control("MLENOTIZEN"));
}

}  // namespace contracts
