// The claims dialog's main page: the claim list, the claim's state, dates, parties and totals.
#include "main/contracts/dlgschaden1.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "framework/changedelsewhere.h"
#include "framework/editclasses.h"
#include "main/contracts/dlgschadenregu.h"
#include "main/customers/lookuplists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;
namespace st = gui::style;
// Window class names that claimEdit passes on as className: this one for the text boxes, the next
// for the three dates. DLGSCHADEN1_VO registers the edit classes before it builds the form that
// names them.
constexpr const char* kOverwrite = "SLESELECTION0";
constexpr const char* kDlgschaden1Date = "PEDATESLE";

// Puts the text two units below the given y, so a label and its box can share one y in the table:
// with y 6 the 8-unit label runs from 8 to 16 and sits centred beside a 12-unit box from 6 to 18.
constexpr gui::ControlRow claimLabel(int i, const char* n, const char* t, int xx, int yy, int w) {
    return {.id = i,
            .kind = ControlKind::FixedText,
            .name = n,
            .text = t,
            .x = xx,
            .y = yy + 2,
            .width = w,
            .height = 8};
}
// A picture of N characters of any kind.
template <std::size_t N>
struct AnyCharacters {
    // One place more than N. The braces zero the whole array and the constructor fills the first N
    // places, so the text stays terminated: for N = 15 there are 15 X and a zero at index 15.
    char text[N + 1]{};
    constexpr AnyCharacters() {
        for (std::size_t i = 0; i < N; ++i) text[i] = 'X';
    }
};
// The pictures are constants at namespace scope because the control table keeps bare pointers into
// them; a temporary would be gone before the form is built.
constexpr AnyCharacters<150> kDlgschaden1X150;
constexpr AnyCharacters<50> kDlgschaden1X50;
constexpr AnyCharacters<20> kDlgschaden1X20;
constexpr AnyCharacters<15> kDlgschaden1X15;

// A null class or picture is passed on as null, as for the read-only totals, which have neither.
constexpr gui::ControlRow claimEdit(int i, const char* n, int xx, int yy, int w, const char* cls,
                                    std::uint32_t s, const char* picture = nullptr) {
    return {.id = i,
            .kind = ControlKind::SingleLineEdit,
            .name = n,
            .x = xx,
            .y = yy,
            .width = w,
            .height = 12,
            .style = s,
            .picture = picture,
            .className = cls};
}
// Style 0 asks for neither sorting nor typing, which CMBSCHADZAHL uses: its entries stay in the
// order in which rebuildList adds them.
constexpr gui::ControlRow claimCombo(int i, const char* n, int xx, int yy, int w, std::uint32_t s) {
    return {.id = i,
            .kind = ControlKind::ComboBox,
            .name = n,
            .x = xx,
            .y = yy,
            .width = w,
            .height = 12,
            .style = s};
}

// The names are the keys of the page: the ties, kDates and every control() call find a box by its
// name, so a box renamed here must be renamed there too. The read-only boxes have no tie;
// PSHEINLESEN and showTotals fill them, and putEntries leaves them out.
constexpr gui::ControlRow kDlgschaden1Rows[] = {
    claimEdit(101, "SLEVERSSPARTE", 36, 6, 92, nullptr, st::ReadOnly),
    claimEdit(103, "SLEGESELL", 156, 6, 72, nullptr, st::ReadOnly),
    claimEdit(105, "SLEVERSNR", 264, 6, 150, kOverwrite, st::ReadOnly),
    claimCombo(107, "CMBSCHADZAHL", 60, 22, 100, 0),
    claimCombo(109, "CMBERLEDIGT", 232, 22, 80, st::Sorted),
    claimEdit(111, "SLESCHADENNR", 60, 38, 190, kOverwrite, 0, kDlgschaden1X50.text),
    claimCombo(113, "CMBSCHADENART", 60, 54, 120, st::Sorted | st::Editable),
    claimEdit(115, "SLEZUSTAENDIG", 232, 54, 80, kOverwrite, 0, kDlgschaden1X15.text),
    claimEdit(117, "SLESCHADENTAG", 61, 70, 54, kDlgschaden1Date, 0),
    claimEdit(118, "SLESCHADENZEI", 118, 70, 28, kOverwrite, 0, "99:99"),
    claimCombo(120, "CMBVON", 60, 86, 120, st::Editable),
    claimEdit(122, "SLEGEMELDET", 232, 86, 54, kDlgschaden1Date, 0),
    claimCombo(124, "CMBPER", 312, 86, 102, st::Sorted | st::Editable),
    claimEdit(126, "SLEVON2", 60, 102, 120, kOverwrite, 0, kDlgschaden1X15.text),
    claimEdit(128, "SLEGEMELDET2", 232, 102, 54, kDlgschaden1Date, 0),
    claimEdit(130, "SLEINTERNENR", 312, 38, 102, kOverwrite, 0, kDlgschaden1X20.text),
    claimEdit(132, "SLEGESSCHADEN", 100, 120, 64, nullptr, st::ReadOnly),
    claimEdit(134, "SLEUNTERLAGEN", 76, 138, 338, kOverwrite, 0, kDlgschaden1X150.text),
    claimEdit(136, "SLESCHADENORT", 76, 154, 338, kOverwrite, 0, kDlgschaden1X150.text),
    claimEdit(138, "SLEANSPRUCHST", 76, 170, 338, kOverwrite, 0, kDlgschaden1X150.text),
    claimEdit(140, "SLEVERURSACHE", 76, 186, 338, kOverwrite, 0, kDlgschaden1X150.text),
    {.id = 141,
     .kind = ControlKind::PushButton,
     .name = "PSHSCHADENREGU",
     .text = "Regulierung",
     .x = 6,
     .y = 119,
     .width = 50,
     .height = 14},
    claimEdit(143, "SLEGESREGUBET", 216, 120, 64, nullptr, st::ReadOnly),
    claimCombo(144, "CMBSCHADKFZ", 232, 70, 90, st::Sorted),
    claimLabel(145, "TXTSCHADKFZ", "KFZ-Schaden:", 182, 70, 49),
    claimLabel(146, "TXTVERSSPARTE", "Sparte:", 6, 6, 28),
    claimLabel(147, "TXTGESELL", "Ges.:", 134, 6, 20),
    claimLabel(148, "TXTVERSNR", "Vers. #:", 232, 6, 30),
    claimLabel(149, "TXT24", "Schadenzahl:", 6, 22, 52),
    claimLabel(150, "TXTERLEDIGT", "Stand:", 184, 22, 46),
    claimLabel(151, "TXTSCHADENNR", "Schaden#:", 6, 38, 52),
    claimLabel(152, "TXTINTERNENR", "interne #:", 270, 38, 40),
    claimLabel(153, "TXTSCHADENART", "Schadenart:", 6, 54, 52),
    claimLabel(154, "TXTZUSTAENDIG", "zuständig:", 184, 54, 46),
    claimLabel(155, "TXTSCHADENTAG", "Schadentag/Zeit:", 2, 70, 57),
    claimLabel(156, "TXT14", "gemeldet von:", 6, 86, 52),
    claimLabel(157, "TXTGEMELDET", "an uns am:", 184, 86, 46),
    claimLabel(158, "TXTPER", "per:", 292, 86, 18),
    claimLabel(159, "TXT15", "gemeldet von:", 6, 102, 52),
    claimLabel(160, "TXTGEMELDET2", "an Ges am:", 184, 102, 46),
    claimLabel(161, "TXTGESSCHADEN", "Schaden:", 62, 120, 36),
    claimLabel(162, "TXTGESREGUBET", "Zahlungen:", 172, 120, 42),
    claimLabel(163, "TXTUNTERLAGEN", "Unterlagen fehlen:", 4, 138, 71),
    claimLabel(164, "TXTSCHADENORT", "Schadenort:", 4, 154, 71),
    claimLabel(165, "TXTANSPRUCHST", "Anspruchsteller:", 4, 170, 71),
    claimLabel(166, "TXTVERURSACHE", "Schadenverursacher:", 4, 186, 71),
};

// What the page stores into the claim as the clerk typed or chose it.
constexpr gui::FieldTie kDlgschaden1Ties[] = {
    {"CMBERLEDIGT", "Schaden.dbf", "ERLEDIGT"},
    {"SLESCHADENNR", "Schaden.dbf", "SCHADENNR"},
    {"SLEINTERNENR", "Schaden.dbf", "INTERNENR"},
    {"CMBSCHADENART", "Schaden.dbf", "SCHADENART"},
    {"SLEZUSTAENDIG", "Schaden.dbf", "ZUSTAENDIG"},
    {"SLESCHADENZEI", "Schaden.dbf", "SCHADENZEI"},
    {"CMBSCHADKFZ", "Schaden.dbf", "SCHADKFZ"},
    {"CMBVON", "Schaden.dbf", "VON"},
    {"CMBPER", "Schaden.dbf", "PER"},
    {"SLEVON2", "Schaden.dbf", "VON2"},
    {"SLEUNTERLAGEN", "Schaden.dbf", "UNTERLAGEN"},
    {"SLESCHADENORT", "Schaden.dbf", "SCHADENORT"},
    {"SLEANSPRUCHST", "Schaden.dbf", "ANSPRUCHST"},
    {"SLEVERURSACHE", "Schaden.dbf", "VERURSACHE"},
};

// The form carries both tables: buildForm gets the controls from it, and its fields are the ties
// that tieToFields later connects to the open claims table.
constexpr gui::FormSpec kDlgschaden1Form{.name = "dlgSchaden1_vo",
                                         .caption = "Schäden bearbeiten",
                                         .width = 420,
                                         .height = 204,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgschaden1Rows,
                                         .fields = kDlgschaden1Ties};

// The text "unerledigt" is also written out in PSHEINLESEN as the default and in isBlank as the
// state that counts as no input; all three must stay the same. The box is sorted, so the order
// here is not the order shown.
constexpr std::array kStates{"erledigt", "unerledigt", "abgelehnt"};
// Suggestions, not a closed set: the box is Editable, so a claim can hold a kind that is not
// listed here.
constexpr std::array kDlgschaden1Kinds{"Feuer",
                                       "Blitzschlag",
                                       "Explosion",
                                       "ED,Beraubung",
                                       "LW",
                                       "Sturm,Hagel",
                                       "Entwendung KFZ",
                                       "Entwend.aus KFZ",
                                       "Betriebsunterbrechung",
                                       "Haarwild",
                                       "Be-/Entladeschaden",
                                       "Vandalismus",
                                       "Erdbeben",
                                       "Erdsenkung",
                                       "Erdrutsch",
                                       "Frost,Eisgang",
                                       "Gewässerverunreinigung",
                                       "Glasschaden",
                                       "Überspannung",
                                       "Kochwasser",
                                       "Überschwemmung",
                                       "Implosion",
                                       "Leckage",
                                       "Leitungsschäden",
                                       "Luftverunreinigung (Emission)",
                                       "Verbindungsschäden",
                                       "Aufsichtspflichtverletzung"};
// The first entry is a single blank, the same text PSHEINLESEN shows when no motor kind is stored.
// The box is not Editable, so the blank has to be in the list for the clerk to be able to go back
// to it.
constexpr std::array kMotorKinds{
    " ",          "Insassenunfall", "KFZ-Haftpflicht", "KFZ-Teilkasko", "KFZ-Vollkasko",
    "Grundkasko", "Unfallkasko"};
constexpr std::array kMeans{"Fax", "Telefon", "Brief", "E-Mail", "persönlich"};

// The date edits with their fields (the page's texts and choices are its ties).
constexpr std::array<std::pair<const char*, const char*>, 3> kDates{{
    {"SLESCHADENTAG", "SCHADENTAG"},
    {"SLEGEMELDET", "GEMELDET"},
    {"SLEGEMELDET2", "GEMELDET2"},
}};

// The fields of the page's boxes by the labels the clerk sees beside them.
constexpr std::array<std::pair<const char*, const char*>, 17> kDlgschaden1Labels{{
    {"ERLEDIGT", "Stand"},
    {"SCHADENNR", "Schaden#"},
    {"INTERNENR", "interne #"},
    {"SCHADENART", "Schadenart"},
    {"ZUSTAENDIG", "zuständig"},
    {"SCHADENTAG", "Schadentag"},
    {"SCHADENZEI", "Schadenzeit"},
    {"SCHADKFZ", "KFZ-Schaden"},
    {"VON", "gemeldet von"},
    {"GEMELDET", "an uns am"},
    {"PER", "per"},
    {"VON2", "gemeldet von (an Ges)"},
    {"GEMELDET2", "an Ges am"},
    {"UNTERLAGEN", "Unterlagen fehlen"},
    {"SCHADENORT", "Schadenort"},
    {"ANSPRUCHST", "Anspruchsteller"},
    {"VERURSACHE", "Schadenverursacher"},
}};

// Gives an empty text for an empty date and for a value that is no date, so a new claim, whose
// server stands at the end, shows empty date boxes.
std::string dateOf(dbf::DbServer& t, const char* field) {
    const rt::Value v = t.fieldGet(field);
    return v.isDate() && !v.asDate().isEmpty() ? rt::dtoc(v.asDate()) : std::string();
}

// An edit holds something beyond the blanks and separators its picture shows ("  :  ").
bool hasInput(std::string_view text) {
    // "  :  " from an untouched time box gives false and "12:30" gives true. A text made of
    // separators alone, such as "-", counts as no input as well.
    return text.find_first_not_of(" :./-") != std::string_view::npos;
}

std::string totalText(double value) {
    return rt::germanAmount(value, 2);
}

}  // namespace

// --- DLGSCHADEN1_VO -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSCHADEN1_VO, gui::Window)

const gui::FormSpec& DLGSCHADEN1_VO::form() {
    return kDlgschaden1Form;
}

DLGSCHADEN1_VO::DLGSCHADEN1_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    setFieldKeys(true);
    // Has to come before buildForm, which creates boxes of the classes registered here.
    fw::registerEditClasses();
    gui::buildForm(*this, kDlgschaden1Form);
}

// --- DLGSCHADEN1 --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSCHADEN1, DLGSCHADEN1_VO, {"PSHANLEGEN", &DLGSCHADEN1::PSHANLEGEN},
                     {"PSHEINLESEN", &DLGSCHADEN1::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGSCHADEN1::PSHSPEICHERN},
                     {"PSHSCHADENREGU", &DLGSCHADEN1::PSHSCHADENREGU})

DLGSCHADEN1::DLGSCHADEN1(DLGTABSCHADEN& dialog, dbf::DbServer& claims, const ClaimKey& key)
    : DLGSCHADEN1_VO(&dialog), dialog_(dialog), claims_(claims), key_(key) {
    // The order matters: lists and ties must be in place before PSHANLEGEN, at the end, reads a
    // row into the boxes, since PSHEINLESEN goes through the ties to find what to fill.
    fillPickLists();
    fillReporters();
    gui::tieToFields(*this, claims_);
    // For other lines the box is merely hidden. It stays tied, so it is still read, noted and
    // compared like the others, and isBlank still looks at it.
    const bool motor = rt::equalsPrefix(key_.line, "Kraftfahrt");
    control("CMBSCHADKFZ")->setVisible(motor);
    control("TXTSCHADKFZ")->setVisible(motor);
    rows_ = claimsOfContract(claims_, key_.addressNumber, key_.contractNumber);
    number_ = rows_.empty() ? 1 : rows_.front().number;
    // The claim asked for is taken when it has a row, else the first one stays. With claims 1, 2
    // and 3, a shownClaim of 2 shows claim 2, while 7 or 0 shows claim 1. A contract without
    // claims starts at 1.
    if (key_.shownClaim > 0 && claimRecord(rows_, key_.shownClaim) != 0) number_ = key_.shownClaim;
    PSHANLEGEN();
}

void DLGSCHADEN1::fillPickLists() {
    auto fill = [this](const char* name, const auto& items) {
        auto* box = control<gui::ComboBox>(name);
        for (const char* item : items) box->addItem(item);
    };
    fill("CMBERLEDIGT", kStates);
    fill("CMBSCHADENART", kDlgschaden1Kinds);
    fill("CMBSCHADKFZ", kMotorKinds);
    fill("CMBPER", kMeans);
}

// The order of the names is the order in the box, which is not sorted. Without an address the
// family branch runs, and its seven name entries are empty.
void DLGSCHADEN1::fillReporters() {
    // Who may have reported the claim: a firm's contacts and its name, else the family.
    std::vector<std::string> names;
    const fw::TableFolders folders = customers::programFolders();
    dbf::DbServer addresses;
    bool found = false;
    const std::string path = folders.inAddress("Adressen.dbf");
    if (os::fileExists(path) && addresses.open(path, true, true)) {
        const std::string index = folders.inAddress("Adressnr.ntx");
        if (os::fileExists(index)) addresses.setIndex(index);
        // A successful seek is not enough: the number found is compared again without outer
        // blanks, so that the names of another address are not offered.
        found = addresses.seek(rt::Value(key_.addressNumber)) &&
                rt::trim(addresses.fieldGet("ADRESSNR").asString()) == rt::trim(key_.addressNumber);
    }
    // Reads as empty while no address is found, so the lines below need no check of their own.
    const auto field = [&](const char* name) {
        return found ? rt::rtrim(addresses.fieldGet(name).asString()) : std::string();
    };
    const std::string salutation = field("ANREDE");
    // A salutation beginning with "Firma" or "An" marks a firm, whose contacts are in a table of
    // their own.
    if (found && (rt::equalsPrefix(salutation, "Firma") || rt::equalsPrefix(salutation, "An"))) {
        dbf::DbServer contacts;
        const std::string contactPath = folders.inProgram("AdressG.dbf");
        if (os::fileExists(contactPath) && contacts.open(contactPath, true, true)) {
            const std::string index = folders.inProgram("AdressG.ntx");
            if (os::fileExists(index)) contacts.setIndex(index);
            const std::string wanted = rt::trim(key_.addressNumber);
            int taken = 0;
            // The seek finds the first contact; the loop then runs on through the neighbours until
            // the number changes, the table ends or 100 are taken. It relies on the index keeping
            // contacts of one address together.
            if (contacts.seek(rt::Value(wanted)))
                for (; !contacts.eof() && taken < 100; contacts.skip(1), ++taken) {
                    if (rt::trim(contacts.fieldGet("ADRESSNR").asString()) != wanted) break;
                    names.push_back(rt::rtrim(contacts.fieldGet("NNAME").asString()));
                }
        }
        names.push_back(field("VNAME"));
    } else {
        names = {"beide Ehepartner", "Familie",      field("VNAME"),
                 field("EHEGATTE"),  field("KIND1"), field("KIND2"),
                 field("KIND3"),     field("KIND4"), field("KIND5")};
    }
    auto* box = control<gui::ComboBox>("CMBVON");
    for (const std::string& name : names) box->addItem(name);
}

// Refills rows_, entries_ and the box together, so they describe the same state of the table.
// Clearing the box drops its selection; PSHEINLESEN sets it again through showListEntry.
void DLGSCHADEN1::rebuildList() {
    rows_ = claimsOfContract(claims_, key_.addressNumber, key_.contractNumber);
    entries_ = claimListEntries(rows_);
    auto* box = control<gui::ComboBox>("CMBSCHADZAHL");
    box->clear();
    for (const std::string& entry : entries_) box->addItem(entry);
}

std::vector<std::string> DLGSCHADEN1::listEntries() const {
    return entries_;
}

void DLGSCHADEN1::PSHANLEGEN() {
    rebuildList();
    // Row 0 means that the number has no row. This one value decides between the two branches here
    // and later tells PSHEINLESEN, createRow and putEntries whether there is a row to work on.
    record_ = claimRecord(rows_, number_);
    if (record_ != 0) {
        claims_.goTo(record_);
    } else {
        // A new claim: the number after the highest, and no row until it is saved.
        number_ = nextClaimNumber(rows_);
        // Moves past the last row, where fields read as blanks. An empty table is at its end
        // already, so the skip is left out there.
        claims_.goBottom();
        if (!claims_.eof()) claims_.skip(1);
    }
    PSHEINLESEN();
}

// Fills the boxes from wherever the server stands, so PSHANLEGEN must have placed it first.
// Defaults are set after the ties are read and before noteShown, so a default does not count as a
// change by the clerk.
void DLGSCHADEN1::PSHEINLESEN() {
    const QuietEvents quiet(*this);
    const bool onRow = record_ != 0;
    // A stored claim shows the line, insurer and policy number kept in its own row, which may
    // differ from the contract's present ones. A new claim has no row to read and takes them from
    // the key.
    control("SLEVERSSPARTE")
        ->setText(onRow ? rt::rtrim(claims_.fieldText("VERSSPARTE")) : rt::rtrim(key_.line));
    control("SLEGESELL")
        ->setText(onRow ? rt::rtrim(claims_.fieldText("GESELL")) : rt::rtrim(key_.insurer));
    control("SLEVERSNR")
        ->setText(onRow ? rt::rtrim(claims_.fieldText("VERSNR")) : rt::rtrim(key_.policy));
    showListEntry();
    for (const gui::FieldTie& tie : gui::tiesTo(*this, claims_)) {
        gui::Control& box = *control(tie.control);
        const std::string value = rt::rtrim(claims_.fieldText(tie.field));
        // Boxes with a list lose leading blanks too, so that the text can match an entry; plain
        // edits keep them and lose just the trailing ones.
        box.setText(dynamic_cast<gui::ComboBox*>(&box) != nullptr ? rt::trim(value) : value);
    }
    // A state never stored shows as open; a claim that is no motor claim shows a blank kind.
    if (rt::trim(control("CMBERLEDIGT")->text()).empty())
        control("CMBERLEDIGT")->setText("unerledigt");
    // The loop above trims a stored " " to an empty text, so the blank entry is put back here.
    if (control("CMBSCHADKFZ")->text().empty()) control("CMBSCHADKFZ")->setText(" ");
    for (const auto& [name, field] : kDates) control(name)->setText(dateOf(claims_, field));
    showTotals();
    noteShown();
}

// Takes the present texts as the state against which toStore and changed later compare. The dates
// are no ties and have to be noted one by one, else their changes would be missed.
void DLGSCHADEN1::noteShown() {
    shown_.noteTied(*this, claims_);
    for (const auto& [name, field] : kDates) shown_.note(*control(name));
}

// The field name may come in any case: it is raised to capitals before the comparison, so the
// names in kDlgschaden1Labels must be in capitals. "schadentag" gives "Schadentag"; GESSCHADEN,
// which has no entry, gives an empty text.
std::string DLGSCHADEN1::boxLabel(std::string_view field) {
    for (const auto& [name, label] : kDlgschaden1Labels)
        if (rt::upper(field) == name) return label;
    return {};
}

void DLGSCHADEN1::showListEntry() {
    auto* list = control<gui::ComboBox>("CMBSCHADZAHL");
    const std::string entry = std::to_string(number_) + ". Schaden";
    int position = list->findItem(entry);
    // A claim without a row is listed with a suffix: for number 3 the search is for "3. Schaden"
    // first and then for "3. Schaden <neu>". The suffix must match the text claimListEntries
    // builds.
    if (position < 0) position = list->findItem(entry + " <neu>");
    list->setCurrentItem(position);
}

void DLGSCHADEN1::showTotals() {
    // A stored total that is no number, or a sum over an amount that is none, shows as
    // unreadable, never as 0,00 or as the sum of other amounts.
    for (const auto& [edit, field] :
         {std::pair{"SLEGESSCHADEN", "GESSCHADEN"}, std::pair{"SLEGESREGUBET", "GESREGUBET"}}) {
        // Readability is asked before the number is fetched, so asNumber is not used on a field
        // that holds none.
        if (claimFieldReadable(claims_, field))
            control(edit)->setText(totalText(claims_.fieldGet(field).asNumber()));
        else
            gui::showUnreadable(*control(edit));
    }
}

// The state is judged apart from the other ties, because PSHEINLESEN fills it in by itself:
// "unerledigt" alone leaves the page blank, "erledigt" does not. The blank motor kind and an empty
// time picture do not pass hasInput.
bool DLGSCHADEN1::isBlank() const {
    for (const gui::FieldTie& tie : fieldTies())
        if (std::string_view(tie.control) != "CMBERLEDIGT" &&
            hasInput(control(tie.control)->text()))
            return false;
    for (const auto& [name, field] : kDates)
        if (!rt::ctod(control(name)->text()).isEmpty()) return false;
    const std::string state = rt::trim(control("CMBERLEDIGT")->text());
    return state.empty() || state == "unerledigt";
}

bool DLGSCHADEN1::createRow() {
    // Calling again for a claim that has its row is harmless: nothing is appended and no key is
    // written.
    if (record_ != 0) return true;
    // Checked before the append, so a refused claim leaves no row behind.
    if (number_ > kHighestClaimNumber) {
        gui::infoBox(this, "QUENDOR",
                     "Zu diesem Vertrag sind bereits 99 Schäden erfasst. Ein weiterer Schaden kann "
                     "nicht gespeichert werden.");
        return false;
    }
    if (!claims_.append()) return false;
    // Set just once, with the new row; writeKeys leaves the currency alone on later saves. A
    // currency other than EUR is stored as DEM.
    claims_.fieldPut(
        "WAEHRUNG",
        rt::Value(std::string(rt::upper(key_.currency.name()) == "EUR" ? "EUR" : "DEM")));
    // From here on the claim counts as stored: isNewClaim turns false and putEntries accepts it.
    record_ = claims_.recNo();
    writeKeys(true);
    return true;
}

void DLGSCHADEN1::writeKeys(bool created) {
    claims_.fieldPut("SCHADZAHL", rt::Value(static_cast<double>(number_)));
    claims_.fieldPut("ADRESSNR", rt::Value(key_.addressNumber));
    claims_.fieldPut("NNAME", rt::Value(key_.name));
    // A birth date equal to today is not written, and the field keeps what it held.
    if (key_.birthDate != rt::today()) claims_.fieldPut("GEBDAT", rt::Value(key_.birthDate));
    claims_.fieldPut("VERSSPARTE", rt::Value(key_.line));
    claims_.fieldPut("GESELL", rt::Value(key_.insurer));
    claims_.fieldPut("VERSNR", rt::Value(key_.policy));
    claims_.fieldPut("V_NR", rt::Value(key_.contractNumber));
    // The creation date is written for a new row or where it is still empty; otherwise it stays,
    // and a later save moves just GEAENDERT.
    if (created || claims_.fieldGet("ANGELEGT").asDate().isEmpty())
        claims_.fieldPut("ANGELEGT", rt::Value(rt::today()));
    claims_.fieldPut("GEAENDERT", rt::Value(rt::today()));
}

// Resets the page's own record number and touches neither the table nor the boxes. The number
// stays, so a later createRow would append a new row under it.
void DLGSCHADEN1::forgetRow() {
    record_ = 0;
}

void DLGSCHADEN1::PSHSPEICHERN() {
    putEntries(false);
}

// Uses the same selection of boxes as putEntries, so what is checked is what would be stored. The
// three dates are no ties and are not looked at here.
gui::Control* DLGSCHADEN1::refusedEntry(bool all) {
    return gui::refusedTiedText(*this, claims_, shown_.toStore(*this, all));
}

bool DLGSCHADEN1::putEntries(bool all) {
    if (record_ == 0) return false;
    // The claim's number goes in first; if the table does not take it, no box is stored.
    if (!claims_.fieldPut("SCHADZAHL", rt::Value(static_cast<double>(number_)))) return false;
    // A state never stored shows as open and is stored so, as the counts of open claims read it.
    const bool stateUnset = rt::trim(claims_.fieldText("ERLEDIGT")).empty();
    const gui::TieFilter changed = shown_.toStore(*this, all);
    const auto store = [&](const gui::FieldTie& tie) {
        return changed(tie) || (stateUnset && std::string_view(tie.field) == "ERLEDIGT");
    };
    if (!gui::putTiedTexts(*this, claims_, store)) return false;
    for (const auto& [name, field] : kDates) {
        const gui::Control& box = *control(name);
        // Dates are converted from text and so are put apart from the ties. A failure here comes
        // after the texts have been put, so false does not mean that the row is unchanged.
        if ((all || shown_.changed(box)) &&
            !claims_.fieldPut(field, rt::Value(rt::ctod(box.text()))))
            return false;
    }
    return true;
}

void DLGSCHADEN1::chooseClaim(int number) {
    // The save must come first: PSHANLEGEN moves the server and overwrites the boxes. On a refusal
    // the list has already turned to the clerk's choice and is set back to the claim still shown.
    if (dialog_.saveShownClaim(true) == DLGTABSCHADEN::ClaimSave::Refused) {
        // The shown claim stays, with the entry to correct.
        showListEntry();
        return;
    }
    number_ = number;
    PSHANLEGEN();
    // The other two pages read the row on which PSHANLEGEN has just placed the server, so they
    // follow it.
    dialog_.SCHADEN2EINLESEN();
    dialog_.SCHADEN3EINLESEN();
}

void DLGSCHADEN1::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGSCHADEN1_VO::LISTBOXSELECT(event);
    if (event.control == nullptr || event.control->name() != "CMBSCHADZAHL") return;
    // The number is taken from the entry's text, not its position. A result of 0 or less leaves
    // the shown claim as it is.
    const int chosen = claimNumberOfEntry(event.control->text());
    if (chosen > 0) chooseClaim(chosen);
}

void DLGSCHADEN1::PSHSCHADENREGU() {
    // The settlement works on the claim's row: a new claim gets it now.
    if (dialog_.saveShownClaim(false, true) != DLGTABSCHADEN::ClaimSave::Kept) return;
    DLGSCHADENREGU settlement(this, claims_);
    settlement.show();
    if (settlement.result() != 1 || !claims_.commit()) return;
    // Taken after the commit, so it covers what the settlement has just written.
    std::vector<dbf::WriteConflict> lost = claims_.takeWriteConflicts();
    // The totals are no input of the clerk's: they follow the amounts as stored, whoever
    // saved them.
    std::erase_if(lost,
                  [](const dbf::WriteConflict& c) { return settlementLabel(c.field).empty(); });
    fw::reportChangedElsewhere(this, "Regulierung", "Die Regulierung",
                               fw::lostInputs(lost, settlementLabel));
    // The totals are put after the amounts are committed and need a commit of their own, made when
    // putSettlementTotals reports true. The display is refreshed either way.
    if (putSettlementTotals(claims_)) claims_.commit();
    showTotals();
}

}  // namespace contracts
