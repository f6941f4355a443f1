// The modeless dialog that adds or changes one machine of a machinery contract, with its premium.
#include "main/lines/dlgtvmasch.h"

#include "framework/changedelsewhere.h"
#include "framework/slenumeric.h"
#include "main/lines/dlgtmv.h"
#include "main/lines/formrows.h"
#include "main/lines/linepage.h"
#include "main/lines/machinery.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/control.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

using namespace formrows;
using K = gui::ControlKind;

// Adds 2 to y so that the 9-high text sits lower than the y it is given. The per mille sign is
// built from two of these: "o" is given 152 and lands at 154, "/oo" is given 156 and lands at 158,
// four units lower and just to the right.
constexpr gui::ControlRow sign(int id, const char* name, const char* caption, int x, int y,
                               int w = 10, const gui::FontSpec* font = nullptr) {
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y + 2,
            .width = w,
            .height = 9,
            .font = font};
}

// The machine data from top to bottom, the computation below as a written multiplication.
constexpr int kDlgtvmaschF = 126;
// The code reaches these controls by name, through kDlgtvmaschFields and control(), so a renamed
// row must be renamed there too. SLEMPOSIT is the one edit without an entry in kDlgtvmaschFields:
// it is read-only here, and the constructor, PSHANLEGEN, PSHBEARBEITEN and PSHSPEICHERN handle it
// by hand.
constexpr gui::ControlRow kDlgtvmaschRows[] = {
    group(100, "GRPMASCHINENDATEN", "Maschinendaten", 6, 4, 288, 122),
    label(101, "TXTPOS", "laufende Position:", 14, 16, 110),
    label(102, "TXTART", "Maschinen-Art oder Bezeichung:", 14, 30, 110),
    label(103, "TXTNR", "Maschinen-Nr/Seriennummer:", 14, 72, 110),
    label(104, "TXTBAUJAHR", "Baujahr:", 14, 86, 110),
    label(105, "TXTVSUNEU", "Listenpreis:", 14, 110, 110),
    label(106, "TXTVSU371", "Versicherungsumme 3/71:", 26, 142, 98),
    label(107, "TXTPRAEMIENSATZ", "Prämiensatz:", 26, 156, 98),
    {.id = 108,
     .kind = K::FixedText,
     .name = "TXTNTOJP",
     .text = "Netto-Jahresprämie:",
     .x = 26,
     .y = 186,
     .width = 98,
     .height = 9,
     .font = &kBold},
    {.id = 109,
     .kind = K::SingleLineEdit,
     .name = "SLEMPOSIT",
     .x = kDlgtvmaschF,
     .y = 16,
     .width = 30,
     .height = 12,
     .style = gui::style::ReadOnly,
     .className = "SLENUMERIC"},
    text(110, "SLEMART", kDlgtvmaschF, 30, 160, kX50),
    text(111, "SLEMHERST", kDlgtvmaschF, 44, 160, kX50),
    text(112, "SLEMTYP", kDlgtvmaschF, 58, 160, kX50),
    text(113, "SLEMNR", kDlgtvmaschF, 72, 160, kX50),
    text(114, "SLEMBJ", kDlgtvmaschF, 86, 30, "9999"),
    number(115, "SLEMSF", kDlgtvmaschF, 98, 50),
    number(116, "SLEMVSUNEU", kDlgtvmaschF, 110, 70),
    number(117, "SLEMVSU371", kDlgtvmaschF, 140, 70),
    number(118, "SLEMPS", kDlgtvmaschF, 154, 50),
    number(119, "SLEMPF", kDlgtvmaschF, 168, 50),
    {.id = 120,
     .kind = K::SingleLineEdit,
     .name = "SLEMNTOJP",
     .x = kDlgtvmaschF,
     .y = 184,
     .width = 70,
     .height = 12,
     .font = &kBold,
     .className = "SLENUMERIC"},
    label(121, "TXTPRAEMIENFAKTOR", "Prämienfaktor:", 26, 168, 98),
    group(122, "GRPBERECHNUNF", "Berechnung", 6, 128, 288, 76),
    sign(123, "TXTO", "o", kDlgtvmaschF + 53, 152, 6),
    sign(124, "TXTO1", "/oo", kDlgtvmaschF + 61, 156, 14),
    sign(125, "FIXEDTEXT14", "x", 14, 156),
    sign(126, "FIXEDTEXT15", "x", 14, 168),
    sign(127, "FIXEDTEXT16", "=", 14, 184, 10, &kBold),
    label(128, "TXTSUMMENFAKTOR", "Summenfaktor:", 14, 98, 110),
    label(129, "TXTHERSTELLER", "Hersteller:", 14, 44, 110),
    label(130, "TXTMTYP", "Maschinen-Typ:", 14, 58, 110),
    button(131, "PSHABBRUCH", "&Abbrechen", 170, 210, 58),
    button(132, "PSHOK", "&Schließen", 236, 210, 58),
};

// The machine's edits and fields, shown and written one to one.
constexpr FieldBinding kDlgtvmaschFields[] = {
    {"SLEMART", "MART"},
    {"SLEMHERST", "MHERST"},
    {"SLEMTYP", "MTYP"},
    {"SLEMNR", "MNR"},
    {"SLEMBJ", "MBJ"},
    {"SLEMSF", "MSF", Bind::Number, 7, 4},
    {"SLEMVSUNEU", "MVSUNEU", Bind::Number, 12, 2},
    {"SLEMVSU371", "MVSU371", Bind::Number, 12, 2},
    {"SLEMPS", "MPS", Bind::Number, 7, 4},
    {"SLEMPF", "MPF", Bind::Number, 7, 4},
    {"SLEMNTOJP", "MNTOJP", Bind::Number, 10, 2},
};

// The texts the dialog stores, tied to their fields (FormSpec::fields).
constexpr auto kDlgtvmaschTies =
    textTies<textBindingCount(kDlgtvmaschFields)>(kDlgtvmaschFields, "VTMV.dbf");

constexpr gui::FormSpec kDlgtvmaschForm{.name = "DLGTVMASCH_VO",
                                        .caption = "Maschinenversicherung",
                                        .width = 300,
                                        .height = 230,
                                        .font = {"MS Sans Serif", 8},
                                        .controls = kDlgtvmaschRows,
                                        .fields = kDlgtvmaschTies};

// The machine's boxes in the words of the dialog, for what another workstation kept out.
constexpr fw::FieldLabel kDlgtvmaschLabels[] = {
    {"MART", "Maschinen-Art"},
    {"MHERST", "Hersteller"},
    {"MTYP", "Maschinen-Typ"},
    {"MNR", "Maschinen-Nr/Seriennummer"},
    {"MBJ", "Baujahr"},
    {"MSF", "Summenfaktor"},
    {"MVSUNEU", "Listenpreis"},
    {"MVSU371", "Versicherungssumme 3/71"},
    {"MPS", "Prämiensatz"},
    {"MPF", "Prämienfaktor"},
    {"MNTOJP", "Netto-Jahresprämie"},
};

}  // namespace

TARVIK_COMMAND_TABLE(DLGTVMASCH_VO, gui::DialogWindow)

const gui::FormSpec& DLGTVMASCH_VO::form() {
    return kDlgtvmaschForm;
}

// The false makes the dialog modeless. The form is built here, in the base, because the
// constructor of DLGTVMASCH looks up its controls by name straight away.
DLGTVMASCH_VO::DLGTVMASCH_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    gui::buildForm(*this, kDlgtvmaschForm);
    ATARVIK().applyTo(*this);
}

// Only the two buttons are bound here. PSHANLEGEN and PSHBEARBEITEN are called from the
// constructor and PSHSPEICHERN from PSHOK, so they need no entry.
TARVIK_COMMAND_TABLE(DLGTVMASCH, DLGTVMASCH_VO, {"PSHOK", &DLGTVMASCH::PSHOK},
                     {"PSHABBRUCH", &DLGTVMASCH::PSHABBRUCH})

DLGTVMASCH::DLGTVMASCH(DLGTMV& page, dbf::DbServer& positions, double contractNumber,
                       std::uint32_t record, std::string mode)
    : DLGTVMASCH_VO(&page),
      PositionEditor(positions),
      contractNumber_(contractNumber),
      record_(record),
      mode_(std::move(mode)) {
    // SLEMPOSIT is not among kDlgtvmaschFields, so showRow does not cover it and its length and
    // starting value are set here.
    control<fw::SLENUMERIC>("SLEMPOSIT")->SETLEN(5, 0);
    control<fw::SLENUMERIC>("SLEMPOSIT")->VALUE(0);
    // Shown without a table first, so that the boxes have a defined state in mode "NEU" and also
    // when the row to change cannot be reached below.
    showRow(*this, kDlgtvmaschFields, nullptr);
    control("SLEMART")->setFocus();
    // The mode must be exactly "AEND" or "NEU": this test singles out "AEND", while PSHSPEICHERN
    // singles out "NEU" for appending.
    if (mode_ == "AEND") {
        // PSHBEARBEITEN reads the current row, so the table has to be moved first. With record 0
        // nothing is loaded, id_ stays 0, and a later save returns before it writes.
        if (record_ != 0 && positions.goTo(record_)) PSHBEARBEITEN();
    } else {
        PSHANLEGEN();
    }
}

// The proposed position is fixed when the dialog opens and stored as shown. The identifier MSATZ,
// by contrast, is drawn only at the moment of saving.
void DLGTVMASCH::PSHANLEGEN() {
    if (dbf::DbServer* positions = this->positions())
        control<fw::SLENUMERIC>("SLEMPOSIT")
            ->VALUE(proposeMachinePosition(*positions, contractNumber_));
}

// Loads the row the table stands on; it does not move the table itself. What it keeps, id_ and
// read_, is what PSHSPEICHERN later uses to recognise the row and to find the clerk's changes.
void DLGTVMASCH::PSHBEARBEITEN() {
    dbf::DbServer* table = positions();
    if (table == nullptr) return;
    id_ = table->fieldGet("MSATZ").asNumber();
    gui::tieToFields(*this, *table);
    control<fw::SLENUMERIC>("SLEMPOSIT")->VALUE(table->fieldGet("MPOSIT").asNumber());
    const auto unreadable = showRow(*this, kDlgtvmaschFields, table);
    // Has to follow showRow, since it records the boxes as they were shown. Taken earlier, it
    // would hold the empty dialog, and untouched boxes would look changed.
    read_.remember(*this, kDlgtvmaschFields, table);
    unreadableTold_.tell(*this, *table, unreadable);
}

// Runs in two separate ways: "NEU" appends a row and writes every bound box, "AEND" finds its row
// again and lets read_ write the differences. It gives no result back, which is why PSHOK checks
// the entries itself before calling it.
void DLGTVMASCH::PSHSPEICHERN() {
    // Nothing is written once the page has let go of its table.
    if (positions() == nullptr) return;
    dbf::DbServer& table = *positions();
    // A text the table cannot take is said before anything is written: no machine without it.
    if (!acceptRow(*this, kDlgtvmaschFields, table)) return;
    if (mode_ == "NEU") {
        const double id = nextMachineId(table);
        table.goBottom();
        // The machine goes into the table with its values in one step, or not at all.
        if (!table.appendOnWrite()) return;
        // These three fields are not in kDlgtvmaschFields, so putRow below does not write them.
        // MSATZ and V_NR are the pair by which a later change recognises the row.
        table.fieldPut("MSATZ", rt::Value(id));
        table.fieldPut("V_NR", rt::Value(contractNumber_));
        table.fieldPut("MPOSIT", rt::Value(control<fw::SLENUMERIC>("SLEMPOSIT")->VALUE()));
    } else {
        // Only the row this dialog showed, and only while it is still that machine's.
        if (record_ == 0 || !table.goTo(record_) || table.eof() ||
            table.fieldGet("V_NR").asNumber() != contractNumber_ ||
            table.fieldGet("MSATZ").asNumber() != id_)
            return;
        // The row was read again: only what the clerk changed goes in.
        read_.save(*this, kDlgtvmaschFields, table, "Maschine", "Die Maschine", kDlgtvmaschLabels);
        // A change ends here. The putRow below writes all bound boxes and would overwrite what
        // another workstation saved in boxes the clerk left alone.
        return;
    }
    // Reached only for a new machine. If the commit fails, the pending row is dropped, so that it
    // does not linger in the server this dialog shares with its page.
    putRow(*this, kDlgtvmaschFields, table);
    if (!table.commit()) table.discardChanges();
}

// The common end of both buttons. The page is refreshed after the dialog has ended, and owner() is
// still read then, so the object must outlive endDialog.
void DLGTVMASCH::finish() {
    endDialog(0);
    refreshPage(owner());
}

void DLGTVMASCH::PSHOK() {
    // A refused entry keeps the dialog open for the clerk to correct it.
    const dbf::DbServer* table = positions();
    // Checked here as well as in PSHSPEICHERN because only this place can keep the dialog open.
    // When the page has let go of its table there is nothing to check against: the save does
    // nothing and the dialog closes.
    if (table != nullptr && !acceptRow(*this, kDlgtvmaschFields, *table)) return;
    PSHSPEICHERN();
    finish();
}

void DLGTVMASCH::PSHABBRUCH() {
    finish();
}

// Works only when a box is left, not while typing. The two results are separate steps: leaving
// SLEMVSUNEU fills SLEMVSU371, and SLEMNTOJP follows when SLEMPF is next left. Each computation
// overwrites what stood in its result box. Saving does not compute again but stores what the boxes
// hold.
void DLGTVMASCH::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGTVMASCH_VO::EDITFOCUSCHANGE(event);
    if (event.control == nullptr || event.gotFocus) return;
    const auto value = [this](const char* name) { return control<fw::SLENUMERIC>(name)->VALUE(); };
    const std::string name = event.control->name();
    // Nothing is worked out from a value that could not be read.
    if (name == "SLEMVSUNEU" && !unreadableShown(*this, {"SLEMVSUNEU", "SLEMSF"})) {
        control<fw::SLENUMERIC>("SLEMVSU371")
            ->VALUE(machineSum371(value("SLEMVSUNEU"), value("SLEMSF")));
    } else if (name == "SLEMPF" && !unreadableShown(*this, {"SLEMVSU371", "SLEMPS", "SLEMPF"})) {
        control<fw::SLENUMERIC>("SLEMNTOJP")
            ->VALUE(machinePremium(value("SLEMVSU371"), value("SLEMPS"), value("SLEMPF")));
    }
}

}  // namespace lines
