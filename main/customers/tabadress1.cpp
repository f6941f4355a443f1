// The address page of the customer window: a record edited while locked, its change date kept.
#include "main/customers/tabadress1.h"

#include <algorithm>

#include <QTimer>

#include "framework/inifile.h"
#include "main/customers/addressdeletion.h"
#include "main/customers/addresslinks.h"
#include "main/customers/addressfieldaids.h"
#include "main/customers/addresspanels.h"
#include "main/customers/addressrules.h"
#include "main/customers/dtaadress.h"
#include "main/customers/lookuplists.h"
#include "main/customers/newaddressnumber.h"
#include "main/customers/pagerules.h"
#include "main/customers/subadresse2.h"
#include "main/customers/subinfo.h"
#include "main/customers/subkommunikation.h"
#include "main/customers/subvergleich.h"
#include "framework/mendata.h"
#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dateorder.h"
#include "platform/gui/menu.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/toolbar.h"
#include "platform/gui/singlelineedit.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace {

// Takes one customer record at a time through a cycle of locking, showing, editing and leaving,
// steered by the table's notifications. IntentToMove writes the old record while it is still in
// front; the change that follows locks and displays the new one, or shows it read-only and keeps
// asking for the lock. Three flags link the steps: readOnlyShown_ bars writing, modified_ earns
// the change date, and programWrite_ keeps the page's own writes from passing as input. Commands,
// list choices and hover links feed the same cycle, several by writing a field and then announcing
// RecordChange.
constexpr gui::FontSpec kBig{"MS Sans Serif", 14, true};
constexpr gui::FontSpec kTabadress1Bold{"MS Sans Serif", 8, true};

// Code finds these controls by name, and the names of the entry fields are also the names of the
// table's fields. Several controls share a rectangle on purpose and take turns: VERWLIN1 and
// VERWLIN2, EIGEN2 and FREMD2, BSTATUS1 and CMBGF, the boy and girl pictures of one child. The
// PLATZHALTER texts only reserve the areas into which the constructor places the panels.
constexpr gui::ControlRow kTabadress1Rows[] = {
    {.id = 100,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTFILTER",
     .text = "Filter",
     .x = 4,
     .y = 7,
     .width = 54,
     .height = 8},
    {.id = 101,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTSTATUS",
     .text = "Status",
     .x = 250,
     .y = 7,
     .width = 26,
     .height = 8},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTINFO",
     .text = "200000",
     .x = 418,
     .y = 3,
     .width = 70,
     .height = 16,
     .font = &kBig,
     .style = gui::style::AlignRight},
    {.id = 103,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTANREDE",
     .text = "Anrede/Titel",
     .x = 4,
     .y = 23,
     .width = 54,
     .height = 8},
    {.id = 104,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTVNAME",
     .text = "Vorname",
     .x = 4,
     .y = 37,
     .width = 54,
     .height = 8},
    {.id = 105,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTNNAME",
     .text = "Nachname",
     .x = 4,
     .y = 51,
     .width = 54,
     .height = 8},
    {.id = 106,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTSTRASSE",
     .text = "Strasse",
     .x = 4,
     .y = 65,
     .width = 54,
     .height = 8},
    {.id = 107,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTPLZORT",
     .text = "L/PLZ/Ort",
     .x = 4,
     .y = 79,
     .width = 54,
     .height = 8},
    {.id = 108,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTGEBDAT",
     .text = "Geb/FSta/Nat",
     .x = 4,
     .y = 93,
     .width = 54,
     .height = 8},
    {.id = 109,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTBSTATUS1",
     .text = "BerufStatus A",
     .x = 4,
     .y = 107,
     .width = 56,
     .height = 8},
    {.id = 110,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTBSTATUS2",
     .text = "BerufStatus B",
     .x = 4,
     .y = 121,
     .width = 56,
     .height = 8},
    {.id = 111,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTBERUF",
     .text = "Beruf",
     .x = 4,
     .y = 135,
     .width = 54,
     .height = 8},
    {.id = 112,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTURSPRUNG",
     .text = "Ursprung",
     .x = 4,
     .y = 149,
     .width = 54,
     .height = 8},
    {.id = 113,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTSONSTIGES",
     .text = "Sonstiges",
     .x = 4,
     .y = 163,
     .width = 54,
     .height = 8},
    {.id = 114,
     .kind = gui::ControlKind::ComboBox,
     .name = "CMBFILTER",
     .x = 62,
     .y = 5,
     .width = 150,
     .height = 12,
     .style = gui::style::Sorted | gui::style::Editable},
    {.id = 115,
     .kind = gui::ControlKind::ComboBox,
     .name = "ANREDE",
     .x = 62,
     .y = 21,
     .width = 60,
     .height = 12,
     .style = gui::style::Sorted | gui::style::Editable},
    {.id = 116,
     .kind = gui::ControlKind::ComboBox,
     .name = "TITEL",
     .x = 124,
     .y = 21,
     .width = 88,
     .height = 12,
     .style = gui::style::Sorted | gui::style::Editable},
    {.id = 117,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHTITEL",
     .text = "...",
     .x = 214,
     .y = 21,
     .width = 14,
     .height = 12},
    {.id = 118,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "VNAME",
     .x = 62,
     .y = 35,
     .width = 166,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 119,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "NNAME",
     .x = 62,
     .y = 49,
     .width = 166,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 120,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "STRASSE",
     .x = 62,
     .y = 63,
     .width = 166,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 121,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "LAND",
     .x = 62,
     .y = 77,
     .width = 20,
     .height = 12,
     .picture = "!!!",
     .className = "SLESELECTION0"},
    {.id = 122,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "PLZ",
     .x = 84,
     .y = 77,
     .width = 30,
     .height = 12,
     .picture = "99999",
     .className = "SLESELECTION0"},
    {.id = 123,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "ORT",
     .x = 116,
     .y = 77,
     .width = 112,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 124,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "GEBDAT",
     .x = 62,
     .y = 91,
     .width = 48,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 125,
     .kind = gui::ControlKind::ComboBox,
     .name = "FMST",
     .x = 112,
     .y = 91,
     .width = 40,
     .height = 12,
     .style = gui::style::Sorted | gui::style::Editable},
    {.id = 126,
     .kind = gui::ControlKind::ComboBox,
     .name = "NATION",
     .x = 154,
     .y = 91,
     .width = 74,
     .height = 12,
     .style = gui::style::Sorted | gui::style::Editable},
    {.id = 127,
     .kind = gui::ControlKind::ComboBox,
     .name = "BSTATUS1",
     .x = 62,
     .y = 105,
     .width = 166,
     .height = 12,
     .style = gui::style::Editable},
    {.id = 128,
     .kind = gui::ControlKind::ComboBox,
     .name = "BSTATUS2",
     .x = 62,
     .y = 119,
     .width = 166,
     .height = 12,
     .style = gui::style::Editable},
    {.id = 129,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "BERUF",
     .x = 62,
     .y = 133,
     .width = 166,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 130,
     .kind = gui::ControlKind::ComboBox,
     .name = "URSPRUNG",
     .x = 62,
     .y = 147,
     .width = 150,
     .height = 12,
     .style = gui::style::Sorted | gui::style::Editable},
    {.id = 131,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHURSPRUNG",
     .text = "...",
     .x = 214,
     .y = 147,
     .width = 14,
     .height = 12},
    {.id = 132,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SONSTIGES",
     .x = 62,
     .y = 161,
     .width = 166,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 133,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "FIRMA",
     .x = 278,
     .y = 3,
     .width = 19,
     .height = 16,
     .bitmap = "Firma"},
    {.id = 134,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPTERMIN",
     .text = "       Termin/        WV/letzter Kontakt",
     .x = 234,
     .y = 178,
     .width = 180,
     .height = 34,
     .font = &kTabadress1Bold},
    {.id = 135,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "VERWSPR1C",
     .x = 238,
     .y = 192,
     .width = 19,
     .height = 12,
     .bitmap = "VerwSpr1c"},
    {.id = 136,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "VERWSPR1D",
     .x = 300,
     .y = 192,
     .width = 19,
     .height = 12,
     .bitmap = "VerwSpr1d"},
    {.id = 137,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTTERMIN",
     .text = "  .  .",
     .x = 258,
     .y = 194,
     .width = 40,
     .height = 8,
     .font = &kTabadress1Bold},
    {.id = 138,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTWV",
     .text = "  .  .",
     .x = 320,
     .y = 194,
     .width = 40,
     .height = 8,
     .font = &kTabadress1Bold},
    {.id = 139,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "KONTAKT",
     .x = 362,
     .y = 192,
     .width = 48,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 140,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTAENDERUNG",
     .text = "geändert:",
     .x = 96,
     .y = 190,
     .width = 36,
     .height = 8},
    {.id = 141,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTDATUM2",
     .text = "01.01.2001",
     .x = 134,
     .y = 190,
     .width = 44,
     .height = 8},
    {.id = 142,
     .kind = gui::ControlKind::GroupBox,
     .name = "GROUPBOX5",
     .x = 4,
     .y = 178,
     .width = 224,
     .height = 40},
    {.id = 143,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTDATUM1",
     .text = "01.01.2001",
     .x = 46,
     .y = 190,
     .width = 44,
     .height = 8},
    {.id = 144,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTANGELEGT",
     .text = "angelegt:",
     .x = 8,
     .y = 190,
     .width = 36,
     .height = 8},
    {.id = 145,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPINFOVERGLEICH",
     .text = "Info",
     .x = 416,
     .y = 20,
     .width = 74,
     .height = 156,
     .font = &kTabadress1Bold},
    {.id = 146,
     .kind = gui::ControlKind::FixedText,
     .name = "PLATZHALTER146",
     .x = 417,
     .y = 28,
     .width = 72,
     .height = 146},
    {.id = 147,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK - Schliessen",
     .x = 234,
     .y = 236,
     .width = 72,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 148,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "EIGEN2",
     .x = 300,
     .y = 3,
     .width = 19,
     .height = 16,
     .bitmap = "Eigen2"},
    {.id = 149,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "VERWLIN1",
     .x = 230,
     .y = 2,
     .width = 19,
     .height = 17,
     .bitmap = "VerwLin1"},
    {.id = 150,
     .kind = gui::ControlKind::FixedText,
     .name = "PLATZHALTER150",
     .x = 234,
     .y = 20,
     .width = 178,
     .height = 154},
    {.id = 151,
     .kind = gui::ControlKind::FixedText,
     .name = "PLATZHALTER151",
     .x = 234,
     .y = 20,
     .width = 178,
     .height = 154},
    {.id = 152,
     .kind = gui::ControlKind::ComboBox,
     .name = "CMBGF",
     .x = 62,
     .y = 105,
     .width = 166,
     .height = 12,
     .style = gui::style::Editable | gui::style::Hidden},
    {.id = 153,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "FREMD2",
     .x = 300,
     .y = 3,
     .width = 19,
     .height = 16,
     .bitmap = "Fremd2"},
    {.id = 154,
     .kind = gui::ControlKind::FixedText,
     .name = "PLATZHALTER154",
     .x = 417,
     .y = 28,
     .width = 72,
     .height = 146},
    {.id = 155,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "VERWLIN2",
     .x = 230,
     .y = 2,
     .width = 19,
     .height = 17,
     .bitmap = "VerwLin2"},
    {.id = 156,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKMANN",
     .x = 322,
     .y = 3,
     .width = 10,
     .height = 16,
     .bitmap = "TarvikMann"},
    {.id = 157,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKFRAU",
     .x = 333,
     .y = 3,
     .width = 10,
     .height = 16,
     .bitmap = "TarvikFrau"},
    {.id = 158,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND1M",
     .x = 344,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikBoy"},
    {.id = 159,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND1W",
     .x = 344,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikGirl"},
    {.id = 160,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND2W",
     .x = 353,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikGirl"},
    {.id = 161,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND2M",
     .x = 353,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikBoy"},
    {.id = 162,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND3W",
     .x = 362,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikGirl"},
    {.id = 163,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND3M",
     .x = 362,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikBoy"},
    {.id = 164,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "Änderungen &rückgängig",
     .x = 310,
     .y = 236,
     .width = 90,
     .height = 14},
    {.id = 165,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "VERWSPR2D",
     .x = 300,
     .y = 192,
     .width = 19,
     .height = 12,
     .bitmap = "VerwSpr2d"},
    {.id = 166,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "VERWSPR2C",
     .x = 238,
     .y = 192,
     .width = 19,
     .height = 12,
     .bitmap = "VerwSpr2c"},
    {.id = 167,
     .kind = gui::ControlKind::PushButton,
     .name = "DATENSATZLOESCHEN",
     .text = "Datensatz &löschen",
     .x = 404,
     .y = 236,
     .width = 84,
     .height = 14},
    {.id = 168,
     .kind = gui::ControlKind::CheckBox,
     .name = "CHKINFO",
     .text = "Info - Ein",
     .x = 416,
     .y = 178,
     .width = 74,
     .height = 14,
     .style = gui::style::ToggleButton},
    {.id = 169,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND4W",
     .x = 371,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikGirl"},
    {.id = 170,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND5W",
     .x = 380,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikGirl"},
    {.id = 171,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND4M",
     .x = 371,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikBoy"},
    {.id = 172,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "TARVIKKIND5M",
     .x = 380,
     .y = 7,
     .width = 8,
     .height = 12,
     .bitmap = "TarvikBoy"},
    {.id = 173,
     .kind = gui::ControlKind::CheckBox,
     .name = "WERBEMAIL",
     .text = "Kunde wünscht keine Werbung per E-Mail",
     .x = 8,
     .y = 203,
     .width = 200,
     .height = 10},
    {.id = 174,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHVERGLEICH",
     .text = "Vergleich",
     .x = 416,
     .y = 196,
     .width = 74,
     .height = 14},
};

constexpr gui::FormSpec kTabadress1Form{.name = "tabAdress1_vo",
                                        .caption = "Adressen",
                                        .width = 492,
                                        .height = 254,
                                        .font = {"MS Shell Dlg", 8},
                                        .controls = kTabadress1Rows};

// The number is handed to textPicture to build the edit's input picture. LAND and PLZ must stay
// out of this list, because setPicture would replace the pictures the form gives them.
constexpr std::pair<const char*, int> kTabadress1TextPictures[] = {
    {"VNAME", 30}, {"STRASSE", 35}, {"ORT", 30}};

// The blank first entry lets a nationality be taken back. The order here does not matter, as the
// NATION list is sorted, but "deutsch" must keep its spelling in step with the default that
// DATENSATZNEU writes.
constexpr const char* kNations[] = {
    " ",           "deutsch",         "österreichisch", "schweizerisch", "kroatisch",
    "serbisch",    "griechisch",      "französisch",    "spanisch",      "polnisch",
    "russisch",    "holländisch",     "belgisch",       "luxemburgisch", "englisch",
    "italienisch", "ungarisch",       "türkisch",       "albanisch",     "dänisch",
    "tschechisch", "slowakisch",      "amerikanisch",   "afrikanisch",   "australisch",
    "kanadisch",   "südamerikanisch", "schottisch",     "irisch",        "portugiesisch"};

using customers::kAllRecords;

using customers::beginsWith;

std::string dateText(const rt::Value& date) {
    return rt::dtoc(date.asDate());
}

// Supplies the initials for the document name. For "Özil" the second byte is a continuation byte
// (10xxxxxx), so n becomes 2 and the whole "Ö" is returned instead of half a character.
std::string firstLetter(const std::string& text) {
    if (text.empty()) return {};
    // One character of UTF-8, however many bytes it takes.
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    // A field that starts with a space gives an empty string, so the document name then simply
    // lacks that initial.
    return rt::trim(text.substr(0, n));
}

// The folders of the page's window (the program's when the page stands alone).
customers::CustomerFolders foldersOf(const gui::Window* owner) {
    // The cast gives null both for a missing owner and for a window of another class, so one test
    // covers the two cases.
    const auto* window = dynamic_cast<const DTAADRESS*>(owner);
    return window != nullptr ? window->folders() : customers::customerFolders();
}

}  // namespace

// --- TABADRESS1_VO -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABADRESS1_VO, fw::TABTAB)

const gui::FormSpec& TABADRESS1_VO::form() {
    return kTabadress1Form;
}

// The server argument is unnamed and unused here; the page reaches its table later, through db()
// and LINKSERVER. The form must be built before the panels, because they take position and size
// from its placeholder controls.
TABADRESS1_VO::TABADRESS1_VO(gui::Window* owner, int id, dbf::DbServer*) : fw::TABTAB(owner, id) {
    gui::buildForm(*this, kTabadress1Form);
    setCaption("Adressen");
    // The panels take the rectangles of their placeholders; they end with the page, and the
    // tables they hold with them.
    auto place = [this](gui::Window* panel, const char* placeholder) {
        // Copies the placeholder's origin and size onto the panel and shows it. Without the
        // placeholder the panel is neither moved nor shown by this step.
        gui::Control* spot = control(placeholder);
        if (spot == nullptr) return;
        const gui::Rect r = spot->geometry();
        panel->setOrigin(r.origin());
        panel->setClientSize(r.size());
        panel->show();
    };
    subInfo_ = new SUBINFO(this);
    subInfo_->deleteWhenDestroyed();
    place(subInfo_, "PLATZHALTER146");
    // Gets the same rectangle as SUBKOMMUNIKATION below, just as SUBINFO shares one with
    // SUBVERGLEICH. The base constructor shows all four; the derived class then decides which of
    // each two stays visible.
    subAdresse2_ = new SUBADRESSE2(this);
    subAdresse2_->deleteWhenDestroyed();
    place(subAdresse2_, "PLATZHALTER150");
    subKommunikation_ = new SUBKOMMUNIKATION(this);
    subKommunikation_->deleteWhenDestroyed();
    place(subKommunikation_, "PLATZHALTER151");
    subVergleich_ = new SUBVERGLEICH(this);
    subVergleich_->deleteWhenDestroyed();
    place(subVergleich_, "PLATZHALTER154");
}

TABADRESS1_VO::~TABADRESS1_VO() = default;

// --- TABADRESS1 --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(
    TABADRESS1, TABADRESS1_VO, {"PSHOK", &TABADRESS1::PSHOK},
    {"PSHABBRECHEN", &TABADRESS1::PSHABBRECHEN}, {"SKIPNEXT", &TABADRESS1::SKIPNEXT},
    {"DATENSATZSUCHEN", &TABADRESS1::DATENSATZSUCHEN}, {"DATENSATZNEU", &TABADRESS1::DATENSATZNEU},
    {"DATEITERMIN", &TABADRESS1::DATEITERMIN}, {"REFRESHTERMINWV", &TABADRESS1::REFRESHTERMINWV},
    {"NOTIFYBITMAPS", &TABADRESS1::NOTIFYBITMAPS},
    {"DATENSATZLOESCHEN", &TABADRESS1::DATENSATZLOESCHEN},
    {"PSHVERKNUEPFUNG", &TABADRESS1::PSHVERKNUEPFUNG}, {"PSHVERGLEICH", &TABADRESS1::PSHVERGLEICH},
    {"PSHSUBADRESSE2AN", &TABADRESS1::PSHSUBADRESSE2AN},
    {"PSHSUBKOMMUNIKATIONAN", &TABADRESS1::PSHSUBKOMMUNIKATIONAN},
    {"INFOAKTIV", &TABADRESS1::INFOAKTIV}, {"INFOPASSIV", &TABADRESS1::INFOPASSIV},
    {"TITELREFRESH", &TABADRESS1::TITELREFRESH}, {"URSPRUNGREFRESH", &TABADRESS1::URSPRUNGREFRESH},
    {"PSHTITEL", &TABADRESS1::PSHTITEL}, {"PSHURSPRUNG", &TABADRESS1::PSHURSPRUNG},
    {"BERUFSCHECK", &TABADRESS1::BERUFSCHECK}, {"BERUFSCHECK2", &TABADRESS1::BERUFSCHECK2},
    {"PSHTELEFONA", &TABADRESS1::PSHTELEFONA}, {"PSHTELEFONB", &TABADRESS1::PSHTELEFONB},
    {"PSHTELEFONC", &TABADRESS1::PSHTELEFONC}, {"PSHINTERNETKUNDE", &TABADRESS1::PSHINTERNETKUNDE},
    {"PSHVERMITTLER", &TABADRESS1::PSHVERMITTLER},
    {"DATEITEXTVERARBEITUNGMAIL", &TABADRESS1::DATEITEXTVERARBEITUNGMAIL},
    {"DATEITEXTVERARBEITUNGEMAIL", &TABADRESS1::DATEITEXTVERARBEITUNGEMAIL},
    {"PSHEMAIL", &TABADRESS1::PSHEMAIL}, {"DATEIFILTER", &TABADRESS1::DATEIFILTER},
    {"DATEISELEKTION", &TABADRESS1::DATEISELEKTION})

TABADRESS1::TABADRESS1(gui::Window* owner, int id, dbf::DbServer* server)
    : TABADRESS1_VO(owner, id, server) {
    RT_ACTIVATION("TABADRESS1:INIT");
    modified_ = false;
    // Leaves one panel visible in each shared rectangle. PSHSUBADRESSE2AN and
    // PSHSUBKOMMUNIKATIONAN later swap the two on the left.
    subAdresse2()->show();
    subKommunikation()->hide();
    subInfo()->show();
    subVergleich()->hide();

    const customers::CustomerFolders folders = foldersOf(owner);
    // Opened once and held until the page is destroyed, since display searches it for every
    // customer. If the file cannot be opened, used() stays false; display, deletion, the links
    // dialog and the watch on new records all test that before they touch it.
    links_ = std::make_unique<dbf::DbServer>();
    if (links_->open(os::joinPath(folders.programFolder, "AdressV.dbf")))
        links_->setIndex(os::joinPath(folders.programFolder, "AdressV.ntx"));

    auto* anrede = control<gui::ComboBox>("ANREDE");
    for (const char* s : {"Herr", "Frau", "Firma", "An", "Eheleute", "Fräulein"})
        anrede->addItem(s);
    auto* fmst = control<gui::ComboBox>("FMST");
    for (const char* s : {" ", "verh", "ledig", "gesch", "verw.", "getr."}) fmst->addItem(s);
    auto* status1 = control<gui::ComboBox>("BSTATUS1");
    // The profession groups are shared lists, read in only when still empty. chooseStatusA uses
    // the position in this list as an index into BERUFSGRUPPEN, so the two must keep the same
    // order; that is why BSTATUS1 has no Sorted style in the form.
    if (BERUFSGRUPPENNAMEN.empty()) BERUFEEINLESEN();
    for (const std::string& s : BERUFSGRUPPENNAMEN) status1->addItem(s);
    if (status1->itemCount() > 0) status1->setCurrentItem(0);
    // Status B stays disabled until a record is shown; firmLayout enables it for a person and
    // keeps it disabled for a firm.
    control("BSTATUS2")->disable();
    control("TXTBSTATUS2")->disable();

    // The stored filters offered in the list, then "all records", which is chosen.
    fillFilterList();
    auto* filters = control<gui::ComboBox>("CMBFILTER");
    // By its position, not only its text: a later choice of any other entry must change the
    // current item, or the list would not tell that it was chosen.
    filters->setCurrentItem(filters->findItem(kAllRecords));
    TITELREFRESH();
    URSPRUNGREFRESH();

    auto* nation = control<gui::ComboBox>("NATION");
    for (const char* s : kNations) nation->addItem(s);

    // Names and places begin with a capital whatever is typed; LAND and PLZ have theirs in
    // the form.
    for (const auto& [name, places] : kTabadress1TextPictures)
        control<gui::SingleLineEdit>(name)->setPicture(customers::textPicture(places));
}

TABADRESS1::~TABADRESS1() {
    if (links_ != nullptr) links_->close();
}

// Asks the owner afresh each time instead of keeping a pointer. The answer is null when the owner
// is no DbOwner or has no table, so callers either test it or rely on a caller that has done so.
dbf::DbServer* TABADRESS1::db() const {
    const auto* window = dynamic_cast<const fw::DbOwner*>(owner());
    return window != nullptr ? window->DB() : nullptr;
}

// Attaches the page to the window's table. The base class must know the server first, because the
// notification sent below depends on that link.
void TABADRESS1::LINKSERVER() {
    dbf::DbServer* server = db();
    fw::TABTAB::LINKSERVER(server);
    limitLookupInput();
    if (server != nullptr && server->used()) {
        // Even the first display is requested by notification, so locking and showing take the
        // same path as after any later move.
        server->notify(dbf::Notification::RecordChange);
    } else {
        // No customer is shown: the form's sample number and dates go, as no record has them.
        for (const char* text : {"TXTINFO", "TXTDATUM1", "TXTDATUM2"}) control(text)->setText("");
    }
    // Applies the current info setting to the toggle and the info panel. Both branches also write
    // the INI entry, so linking a table stores the setting again.
    if (INFOANZEIGE) {
        INFOAKTIV();
    } else {
        INFOPASSIV();
    }
}

// Lets the base class handle the code first and returns its answer unchanged; nothing done here
// alters the reply to the table. Without an open table the page's own part is skipped.
bool TABADRESS1::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABADRESS1_VO::NOTIFY(code, description);
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return answer;
    switch (code) {
        // Arrives before the table moves, so the buffer still holds the old record and can be
        // stamped and written.
        case dbf::Notification::IntentToMove:
            leaveRecord();
            break;
        case dbf::Notification::RecordChange:
        case dbf::Notification::GoBottom:
        case dbf::Notification::GoTop:
            showCurrent();
            break;
        // The new record is locked and shown first. The move onto itself then sends it once
        // through the leaving and displaying steps, which writes what it has received so far.
        case dbf::Notification::Append:
            showCurrent();
            server->goTo(server->recNo());
            break;
        // Changes made while programWrite_ is set are the page's own derived values; counting them
        // would date a record as changed merely because it was looked at.
        case dbf::Notification::FieldChange:
            if (!programWrite_) modified_ = true;
            break;
        default:
            break;
    }
    return answer;
}

// Writes today's date into DATUM2 if the user changed something. With no record in front or a
// read-only display it returns early and leaves modified_ as it was.
void TABADRESS1::stampIfModified() {
    dbf::DbServer* server = db();
    if (!modified_ || server == nullptr || server->eof() || readOnlyShown_) return;
    // This write raises FieldChange itself. Without the flag, NOTIFY would mark the record as
    // modified again by its own date stamp.
    programWrite_ = true;
    server->fieldPut("DATUM2", rt::Value(rt::today()));
    programWrite_ = false;
    modified_ = false;
}

// Finishes the record in front before the table moves: date stamp, then the panels, then the
// write. The order matters, as the stamp has to be in the buffer before the move that writes it.
void TABADRESS1::leaveRecord() {
    dbf::DbServer* server = db();
    stampIfModified();
    // Cleared again because stampIfModified keeps the flag when it returns early; left set, it
    // would give the next customer a change date nobody earned.
    modified_ = false;
    // A record shown read-only is another workstation's: nothing of it is written.
    if (readOnlyShown_) server->discardChanges();
    if (!readOnlyShown_) {
        subAdresse2()->SPEICHERN();
        subAdresse2()->REFRESH();
        subKommunikation()->SPEICHERN();
        subKommunikation()->REFRESH();
    }
    // Moving onto the same record writes its buffer. The notifications are held because the move
    // would otherwise announce IntentToMove and call this method again without end.
    server->suspendNotification();
    server->goTo(server->recNo());
    server->resetNotification();
    // A refused lock is followed by unlock, so the page does not hold on to one; a granted lock
    // stays until the table moves on.
    if (!server->rlock()) server->unlock();
}

// Takes the lock anew rather than keeping a held one, then rebuilds the display. At the end of the
// table takeUpLock returns false and the controls are not filled.
void TABADRESS1::showCurrent() {
    if (takeUpLock(false)) display();
}

// A lighter companion of showCurrent: it brings the lock and the global values into line with the
// table's record but leaves the controls as they are.
void TABADRESS1::FOLLOWRECORD() {
    dbf::DbServer* server = db();
    // A lock held already stays as it is: locking again would write what the pages have put
    // into the record so far, which waits for the record to be left or saved.
    if (server == nullptr || !server->used() || !takeUpLock(true)) return;
    publish();
}

// Decides how the record is shown and returns whether there is one. True does not mean that the
// lock was granted: a record locked elsewhere also returns true, with readOnlyShown_ set.
bool TABADRESS1::takeUpLock(bool keepHeld) {
    dbf::DbServer* server = db();
    if (server->eof()) {
        // Nothing to show or lock: the blank end of the table is never edited, and no other user
        // holds it (an empty table, or one whose header counts none of its records).
        showReadOnly(false);
        return false;
    }
    // With keepHeld and a lock already held, the left side is true and rlock is not called, so
    // nothing is flushed. With keepHeld false rlock runs even on a locked record.
    if ((keepHeld && server->isLocked()) || server->rlock()) {
        showEditable();
    } else {
        // Another user edits this customer: it is shown as it is in the table, whole and
        // read-only, until its lock is gone.
        showReadOnly(true);
    }
    return true;
}

// Makes the page and both editing panels read-only. Only a lock held elsewhere starts the timer;
// at the end of the table there is nothing to wait for.
void TABADRESS1::showReadOnly(bool lockedElsewhere) {
    dbf::DbServer* server = db();
    readOnlyShown_ = true;
    SETREADONLY();
    subAdresse2()->SETREADONLY();
    subKommunikation()->SETREADONLY();
    // Closing the window stays possible: OK writes nothing into a record this page did not lock.
    control("PSHOK")->holdReadOnly(false);
    auto* window = dynamic_cast<DTAADRESS*>(owner());
    // Told in both cases: passing false takes back a notice about another workstation that the
    // previous record may have left in the window.
    if (window != nullptr) window->showLockedElsewhere(lockedElsewhere);
    if (!lockedElsewhere) return;
    // Created on first need and reused afterwards. The lambda may hold this because the page owns
    // the timer, so the timer ends with it.
    if (!lockRetry_) {
        lockRetry_ = std::make_unique<QTimer>();
        QObject::connect(lockRetry_.get(), &QTimer::timeout, [this] { retryLock(); });
    }
    // The timer belongs to this one record. retryLock compares the number and gives up as soon as
    // the table stands on another; starting again for a new record replaces the old wait.
    lockRetryRecord_ = server->recNo();
    lockRetry_->start(kLockRetryMilliseconds);
}

// One tick of the wait for another user's lock. It has three outcomes: stop because the situation
// has changed, return and let the next tick try again, or take the lock and make the window
// editable.
void TABADRESS1::retryLock() {
    dbf::DbServer* server = db();
    // A search or another command that moved the table with its notifications held owns the
    // record for now; the next display decides again.
    if (!readOnlyShown_ || server == nullptr || !server->used() || server->eof() ||
        server->recNo() != lockRetryRecord_) {
        lockRetry_->stop();
        return;
    }
    // Returns without stopping the timer: while notifications are held, some command is using the
    // table, and the next tick looks again.
    if (server->suspended() > 0) return;
    // What a page put into the buffer while it showed the record (a value it derives on
    // display) is no one's input: the lock's flush must not try to write it into the record
    // another workstation holds.
    server->discardChanges();
    // Still locked elsewhere. The timer repeats, so no restart is needed here.
    if (!server->rlock()) return;
    // The whole window becomes editable now, whichever page is in front (this page may be
    // hidden and then hears no notification); then the lock's fresh reading of the record
    // reaches every page, which shows what the other user saved.
    showEditable();
    server->notify(dbf::Notification::RecordChange);
}

// Undoes showReadOnly in the page, its panels and the window. It returns at once when the page is
// editable already, so takeUpLock can call it for each record it locks.
void TABADRESS1::showEditable() {
    if (!readOnlyShown_) return;
    readOnlyShown_ = false;
    if (lockRetry_) lockRetry_->stop();
    SETREADWRITE();
    subAdresse2()->SETREADWRITE();
    subKommunikation()->SETREADWRITE();
    if (auto* window = dynamic_cast<DTAADRESS*>(owner())) window->showLockedElsewhere(false);
}

// Fills the controls that depend on more than their own field. It expects the table to stand on a
// record, which showCurrent makes sure of through takeUpLock.
void TABADRESS1::display() {
    dbf::DbServer* server = db();
    // Held for the whole method, because several steps may write: an expired TERMIN, a profession
    // code, the panels. None of these may count as the user's change.
    programWrite_ = true;
    REFRESHTERMINWV();

    const std::string number = server->fieldGet("ADRESSNR").asString();
    const std::string vname = server->fieldGet("VNAME").asString();
    const std::string nname = server->fieldGet("NNAME").asString();
    // A link counts only if the record found carries this very number in ADRESSNR1; the comparison
    // after the seek confirms it.
    bool linked = false;
    if (links_ != nullptr && links_->used() && links_->seek(rt::Value(number)))
        linked = links_->fieldGet("ADRESSNR1").asString() == number;
    showPair("VERWLIN1", "VERWLIN2", linked);

    publish();
    control("TXTDATUM1")->setText(dateText(server->fieldGet("DATUM1")));
    control("TXTDATUM2")->setText(dateText(server->fieldGet("DATUM2")));
    // Red marks a customer who wants no advertising by e-mail. BUTTONCLICK uses the same two
    // colours, so a click and a fresh display agree.
    control("WERBEMAIL")
        ->setTextColor(server->fieldGet("WERBEMAIL").asLogic() ? gui::colors::red
                                                               : gui::colors::black);
    control("TXTINFO")->setText(number);

    const rt::Date termin = server->fieldGet("TERMIN").asDate();
    // An appointment before today is erased from the record; one for today stays, as the
    // comparison is strict. An empty date is left out so that it is not written again each time. A
    // read-only record keeps its old date, because it may not be written.
    if (!termin.isEmpty() && termin < rt::today() && !readOnlyShown_) {
        server->fieldPut("TERMIN", rt::Value(rt::Date()));
        // The date text was already set at the start of this method and would still show the
        // erased day.
        REFRESHTERMINWV();
    }

    auto* status1 = control<gui::ComboBox>("BSTATUS1");
    const std::string status = rt::trim(server->fieldGet("BSTATUS1").asString());
    // An empty status selects nothing, position -1, rather than leaving the previous customer's
    // entry in the list.
    status1->setCurrentItem(status.empty() ? -1 : status1->findItem(status));
    // BERUFSCHECK picks the entries for status B from this text, so it must be taken before that
    // call.
    statusText_ = status1->text();
    BERUFSCHECK();

    const bool firm = customers::isFirmCustomer(*server);
    firmLayout(firm);
    if (firm) fillManagingDirectors();
    if (currentView() == View::Form) NOTIFYBITMAPS();

    subAdresse2()->SPEICHERN();
    subAdresse2()->REFRESH();
    subKommunikation()->SPEICHERN();
    subKommunikation()->REFRESH();
    subInfo()->REFRESHINFOANZEIGE(number);

    // Decided only now, after an expired TERMIN may have been erased; evaluated earlier, the
    // picture would still announce an appointment.
    showPair("VERWSPR1C", "VERWSPR2C", !server->fieldGet("TERMIN").asDate().isEmpty());
    showPair("VERWSPR1D", "VERWSPR2D", !server->fieldGet("WV").asDate().isEmpty());
    // From here on FieldChange means input. An early return added above would leave the flag set,
    // and the user's changes would then go without a change date.
    programWrite_ = false;
}

// Puts the customer in front into the global store for other windows. With KENNZ "I", number
// 200123, Anna Meier and the year 2010, TERMINADRESSE is "I 200123 Anna Meier", DOKAUFRUF
// "K200123" and DOKNAMENEU "K200123AM2010". It uses db() without a test, since both callers have
// checked the table.
void TABADRESS1::publish() {
    dbf::DbServer& server = *db();
    const std::string number = server.fieldGet("ADRESSNR").asString();
    const std::string vname = server.fieldGet("VNAME").asString();
    const std::string nname = server.fieldGet("NNAME").asString();
    // The customer in front, read-only or not, is the one a letter, a document, an appointment,
    // a resubmission or the broker window takes: only writing the record waits for its lock.
    GETSETGLOBAL("TERMINADRESSE", server.fieldGet("KENNZ").asString() + " " + number + " " +
                                      rt::trim(vname) + " " + rt::trim(nname));
    GETSETGLOBAL("VERMITTLERADRESSE", server.fieldGet("VERMITTNR"));
    GETSETGLOBAL("DOKAUFRUF", "K" + number);
    GETSETGLOBAL("DOKNAMENEU", "K" + number + firstLetter(vname) + firstLetter(nname) +
                                   std::to_string(rt::today().year()));
}

// The two pictures lie on top of each other, so exactly one is made visible.
void TABADRESS1::showPair(const char* first, const char* second, bool secondShown) {
    control(first)->setVisible(!secondShown);
    control(second)->setVisible(secondShown);
}

// Switches the form between person and firm. For a firm the list CMBGF takes the place of
// BSTATUS1, which has the same rectangle, and the captions change to match; the personal fields
// are disabled but not emptied.
void TABADRESS1::firmLayout(bool firm) {
    for (const char* name : {"TITEL", "TXTGEBDAT", "GEBDAT", "FMST"})
        control(name)->setEnabled(!firm);
    for (const char* name : {"TXTBSTATUS2", "BSTATUS2"}) control(name)->setEnabled(!firm);
    control("TXTBSTATUS1")->setText(firm ? "Anspr.partner:" : "BerufStatus A:");
    // chooseSalutation may have disabled this caption and BSTATUS1. Showing a person is where they
    // are enabled again.
    if (!firm) {
        control("TXTBSTATUS1")->enable();
        control("TXTBSTATUS1")->show();
    }
    control("BSTATUS1")->setVisible(!firm);
    if (!firm) control("BSTATUS1")->enable();
    control("TXTVNAME")->setText(firm ? "Firma1:" : "Vorname:");
    control("TXTNNAME")->setText(firm ? "Firma2:" : "Nachname:");
    control("TXTBERUF")->setText(firm ? "Branche:" : "Beruf:");
    control("CMBGF")->setVisible(firm);
}

// Offers the people recorded for a firm. The global GF keeps them as strings: one mark character,
// the six-character number, then the text to show. Its first element carries only the firm's
// number and tells whose list it is.
void TABADRESS1::fillManagingDirectors() {
    dbf::DbServer* server = db();
    const std::string number = server->fieldGet("ADRESSNR").asString();
    rt::Value list = GETSETGLOBAL("GF");
    const auto stored = list.asArray();
    const std::string head =
        stored != nullptr && !stored->empty() ? (*stored)[0].asString() : std::string();
    // For " 200123..." the six characters from position 1 are "200123"; if they match the
    // customer, the stored list is used and no file is opened. The length test comes first, so a
    // short or missing head leads to a fresh read.
    if (head.size() < 7 || head.substr(1, 6) != number) {
        // Besides naming the firm, this element appears in the list as a line of blanks, so the
        // list has an entry even if no person is recorded.
        rt::Array elements{rt::Value(" " + number + std::string(50, ' '))};
        const customers::CustomerFolders folders = foldersOf(owner());
        dbf::DbServer people;
        if (people.open(os::joinPath(folders.programFolder, "AdressG.dbf")) &&
            people.setIndex(os::joinPath(folders.programFolder, "AdressG.ntx"))) {
            // The index keeps the people of one firm together, so the walk begins at the seek and
            // ends at the first other number. A firm without people gives no pass at all.
            for (people.seek(rt::Value(number));
                 !people.eof() && people.fieldGet("ADRESSNR").asString() == number;
                 people.skip(1)) {
                // An X marks the person chosen through WAHL. Mark and number fill positions 0 to
                // 6, so the visible text starts at 7, which the loop below relies on.
                std::string entry = people.fieldGet("WAHL").asLogic() ? "X" : " ";
                entry += number;
                entry += people.fieldGet("ANREDE").asString();
                entry += " ";
                const std::string titel = rt::trim(people.fieldGet("TITEL").asString());
                if (!titel.empty()) entry += titel + " ";
                entry += rt::trim(people.fieldGet("VNAME").asString()) + " " +
                         rt::trim(people.fieldGet("NNAME").asString());
                elements.push_back(rt::Value(entry));
            }
            people.close();
        }
        // Stored so that showing the same firm again needs no table; a changed choice replaces it
        // in LISTBOXSELECT.
        list = GETSETGLOBAL("GF", rt::Value::array(std::move(elements)));
    }
    auto* combo = control<gui::ComboBox>("CMBGF");
    combo->clear();
    std::string marked;
    if (const auto items = list.asArray()) {
        for (const rt::Value& item : *items) {
            const std::string& s = item.asString();
            // Drops the mark and the number and keeps at most 50 bytes. An element of seven
            // characters or fewer has no text and gives an empty line.
            const std::string text = s.size() > 7 ? s.substr(7, 50) : std::string();
            combo->addItem(text);
            // If several entries carry the mark, the last one wins; with none, the field is left
            // empty.
            if (!s.empty() && s[0] == 'X') marked = text;
        }
    }
    combo->show();
    combo->setText(marked);
}

void TABADRESS1::DATENSATZLOESCHEN() {
    RT_ACTIVATION("TABADRESS1:DATENSATZLOESCHEN");
    dbf::DbServer* addresses = server();
    // Deleting needs the links table as well as the addresses; if either is not open, nothing
    // happens.
    if (addresses == nullptr || !addresses->used() || links_ == nullptr || !links_->used()) return;
    const auto* window = dynamic_cast<const DTAADRESS*>(owner());
    // The qualified name is required: inside this class the bare name would find this method
    // itself. An owner that is no DTAADRESS counts as not being in selection mode.
    customers::DATENSATZLOESCHEN(this, gui::modalDriver(), *addresses, *links_, tableFolders(),
                                 window != nullptr && window->selectionMode());
}

void TABADRESS1::PSHVERKNUEPFUNG() {
    RT_ACTIVATION("TABADRESS1:PSHVERKNUEPFUNG");
    if (server() == nullptr || links_ == nullptr || !links_->used()) return;
    customers::PSHVERKNUEPFUNG(*this, *links_);
}

void TABADRESS1::PSHVERGLEICH() {
    // The comparison program receives the customer's number: a record number would name
    // another customer in the selection table, or after the table was packed.
    dbf::DbServer* server = db();
    if (server == nullptr || server->recNo() == 0 || server->eof()) return;
    shell::runDialog("DLGVERGLEICH", this, {server->fieldGet("ADRESSNR")});
}

// Chooses the small pictures in the head of the form from the record's fields. It expects a table
// standing on a record, as display provides.
void TABADRESS1::NOTIFYBITMAPS() {
    dbf::DbServer* server = db();
    const bool eigen = server->fieldGet("EIGEN").asLogic();
    const bool fremd = server->fieldGet("FREMD").asLogic();
    control("EIGEN2")->setVisible(eigen);
    // Both pictures share one place, and EIGEN has precedence: with both fields set only EIGEN2
    // appears, with neither set both stay hidden.
    control("FREMD2")->setVisible(!eigen && fremd);

    const std::string fmst = server->fieldGet("FMST").asString();
    const std::string anrede = server->fieldGet("ANREDE").asString();
    auto household = [this](bool man, bool woman, bool firm) {
        control("TARVIKMANN")->setVisible(man);
        control("TARVIKFRAU")->setVisible(woman);
        control("FIRMA")->setVisible(firm);
    };
    // For these states, and for an empty one, the salutation decides who is drawn: "ledig" with
    // "Herr" shows the man alone. Only the beginnings are compared, so trailing blanks from the
    // table do no harm.
    const bool single = beginsWith(fmst, "ledig") || beginsWith(fmst, "verw.") ||
                        beginsWith(fmst, "getr.") || rt::trim(fmst.substr(0, 4)).empty();
    if (single) {
        if (beginsWith(anrede, "Herr")) {
            household(true, false, false);
        } else if (beginsWith(anrede, "Frau")) {
            household(false, true, false);
        } else if (beginsWith(anrede, "Eheleute")) {
            household(true, true, false);
        } else if (beginsWith(anrede, "Firma")) {
            household(false, false, true);
        } else {
            // "An", "Fräulein" and free salutations: no household picture rather than the
            // previous customer's.
            household(false, false, false);
        }
    } else {
        // Any other state, such as "verh", shows the couple whatever the salutation says.
        household(true, true, false);
    }
    // Child k is read from KINDk and KINDkGESCH. A named child whose entry begins with "m" is
    // shown as a boy, any other named child as a girl, and without a name both pictures are
    // hidden, which also removes those of the previous customer.
    for (int k = 1; k <= 5; ++k) {
        const std::string digit = std::to_string(k);
        const bool named = !rt::trim(server->fieldGet("KIND" + digit).asString()).empty();
        const bool boy = beginsWith(server->fieldGet("KIND" + digit + "GESCH").asString(), "m");
        control("TARVIKKIND" + digit + "M")->setVisible(named && boy);
        control("TARVIKKIND" + digit + "W")->setVisible(named && !boy);
    }
}

// Also a command of its own, so it can arrive when no table is open and tests for that itself.
void TABADRESS1::REFRESHTERMINWV() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    control("TXTTERMIN")->setText(dateText(server->fieldGet("TERMIN")));
    control("TXTWV")->setText(dateText(server->fieldGet("WV")));
}

// Saves and closes. An editable record passes the date checks, the writing of the controls and the
// question about a missing name; each of them can end the method with the window still open. A
// read-only record skips them all, since nothing of it is stored.
void TABADRESS1::PSHOK() {
    dbf::DbServer* server = db();
    auto* window = dynamic_cast<DTAADRESS*>(owner());
    // A table that could not be opened leaves a blank window with nothing to save: it closes.
    if (server == nullptr || !server->used()) {
        if (window != nullptr) window->FENSTERSCHLIESSEN();
        return;
    }
    // A date that does not exist keeps the window open on that field.
    if (!readOnlyShown_ && !gui::acceptDates(*this)) return;
    // Comes after acceptDates, so the order of beginning and end is judged only once the dates
    // themselves have been accepted.
    if (!readOnlyShown_ &&
        !gui::acceptDateOrder(
            *subAdresse2(),
            {"MABEGINN", "MAENDE", "Das Ende des Maklerauftrags liegt vor seinem Beginn."}))
        return;
    if (!readOnlyShown_) {
        // A field the table refuses (a character it cannot hold, a number too long) has been
        // said in a box; the window stays open on it with the typed text.
        if (!writeControls()) return;
        // Follows writeControls, because the check reads the names from the record and not from
        // the edits.
        if (nameStillMissing()) return;
        // Stamped before the commit, so the change date is stored together with the change it
        // belongs to.
        stampIfModified();
        server->commit();
        subAdresse2()->SPEICHERN();
        subKommunikation()->SPEICHERN();
    } else {
        // Shown read-only, the record is another workstation's: nothing of it is written.
        server->discardChanges();
    }
    // Both paths release the record before the window closes. Closing comes last, as the page goes
    // with its window and nothing of it may be used afterwards.
    server->unlock();
    if (window != nullptr) window->FENSTERSCHLIESSEN();
}

// Returns true when the window has to stay open. Answering Yes to the question stores the record
// without the name; any other answer puts the cursor into the missing field.
bool TABADRESS1::nameStillMissing() {
    // A new record nobody typed into is dropped when the window closes; it needs no name.
    if (newAddress_.standsOnIt()) return false;
    // The record as it is about to be stored: the edits are written into it by now.
    dbf::DbServer& record = *db();
    const std::optional<customers::MissingName> missing = customers::missingName(
        record.fieldText("ANREDE"), record.fieldText("VNAME"), record.fieldText("NNAME"));
    if (!missing) return false;
    if (gui::questionBoxNo(this, "Adressverwaltung", missing->question) == gui::BoxAnswer::Yes)
        return false;
    control(missing->field)->setFocus();
    return true;
}

// An empty answer accepts the entry, and only PLZ is examined. The country comes from the LAND
// control rather than the record, so a country typed a moment ago already counts. The parameter
// hides the method of the same name, hence the explicit this.
std::string TABADRESS1::entryRefusal(const gui::Control& control, const rt::Value& value) {
    if (control.name() != "PLZ" || !value.isString()) return {};
    return customers::postcodeRefusal(this->control("LAND")->text(), value.asString());
}

void TABADRESS1::DATEISELEKTION() {
    dbf::DbServer* server = db();
    if (server != nullptr && server->used()) server->setOrder(1);
    const std::optional<int> result = shell::runDialog("DLGSELEKTION", this);
    // A dialog that gave no result and one that ended with anything but 1 are treated alike: the
    // customer window stays.
    if (!result || *result != 1) return;
    // The window goes; what is needed afterwards is taken first.
    gui::Window* window = owner();
    gui::Window* mainWindow = window != nullptr ? window->owner() : nullptr;
    if (auto* customers = dynamic_cast<DTAADRESS*>(window)) customers->FENSTERSCHLIESSEN();
    if (mainWindow != nullptr) mainWindow->runCommand("DATEIADRESSENSELEKTION");
}

void TABADRESS1::PSHABBRECHEN() {
    if (auto* window = dynamic_cast<DTAADRESS*>(owner())) window->ABBRECHEN();
}

// Goes round in a circle: with three records, a step from the third reaches the end and continues
// at the first. In an empty table goTop finds no record either.
void TABADRESS1::SKIPNEXT() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    server->skip(1);
    if (server->eof()) server->goTop();
}

void TABADRESS1::DATENSATZSUCHEN() {
    // The search positions this page's table; a hit handed over clears the filter the page
    // had, so the list and the menu item follow what the search left.
    shell::runDialog("DLGSUCHADRESSE", this);
    showActiveFilter();
}

// Creates a customer with the next free number. It saves the record in front, removes the filter,
// appends with notifications held, fills in the defaults, commits, and only then lets the page
// hear of the new record.
void TABADRESS1::DATENSATZNEU() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    const fw::INIFILE ini(shell::settingsFile(shell::kTarvikIni));
    // Only a warning: with the temporary table open the record is created all the same.
    if (GETSETGLOBAL("ADRTEMP").asLogic()) {
        gui::infoBox(this, "QUENDOR",
                     "Achtung! Sie haben die 'AdrTemp.dbf' geöffnet - ein neuer Datensatz wird "
                     "also nicht dauerhaft gespeichert!");
    }
    if (currentView() != View::Form) viewAs(View::Form);
    // A new record nobody has filled in yet serves again: a second would only leave a gap.
    if (newAddress_.standsOnIt()) return;
    // The record in front is saved (and stamped) by its own move before the new one comes.
    if (!server->eof()) server->goTo(server->recNo());

    // Held so that no page shows a record that has a number but no defaults yet. Each way out of
    // the switch below has to call resetNotification, or the page would stay deaf to later moves.
    server->suspendNotification();
    // A new, nearly empty record need not satisfy the filter that was set, and could then not be
    // shown. The list and the menu item are brought into line at once.
    server->clearFilter();
    auto* filters = control<gui::ComboBox>("CMBFILTER");
    filters->setCurrentItem(filters->findItem(kAllRecords));
    showFilterSet(false);

    // Only Appended leaves the switch towards the defaults below. The other outcomes say what
    // happened, release the notifications and return without writing a field.
    const customers::NewAddress added = customers::appendNextAddress(*server);
    switch (added.outcome) {
        case customers::NewAddressOutcome::Appended:
            break;
        case customers::NewAddressOutcome::IndexSuspect:
            gui::infoBox(this, "QUENDOR",
                         "Achtung! Es könnte sein, daß Ihre Indexdateien defekt sind. Wir "
                         "empfehlen: Verlassen Sie das Programm, starten Sie den Rechner und das "
                         "Programm neu und drücken Sie zuerst auf 'Reorganisation'.");
            server->setOrder(1);
            server->resetNotification();
            return;
        case customers::NewAddressOutcome::LimitReached:
            gui::infoBox(this, "QUENDOR",
                         "Die höchste Adressnummer 999999 ist vergeben - eine neue Adresse kann "
                         "nicht angelegt werden.");
            server->resetNotification();
            // Makes the page take up the lock and display again for the record on which the table
            // now stands.
            server->notify(dbf::Notification::RecordChange);
            return;
        case customers::NewAddressOutcome::NotWritten:
            // The error handler has named the cause (a full disk, a damaged table); a second
            // message would blame the numbers.
            gui::infoBox(this, "QUENDOR",
                         "Die neue Adresse konnte nicht gespeichert werden. Bitte beheben Sie die "
                         "gemeldete Ursache und versuchen Sie es noch einmal.");
            // Released before goTop, so the page hears that move and shows the first customer; in
            // the reverse order it would keep the old display.
            server->resetNotification();
            server->goTop();
            return;
        case customers::NewAddressOutcome::Busy:
            gui::infoBox(this, "QUENDOR",
                         "Es konnte keine freie Adressnummer vergeben werden. Bitte versuchen Sie "
                         "es noch einmal.");
            server->resetNotification();
            server->goTop();
            return;
    }
    // The defaults are written while notifications are held, so they raise no FieldChange at the
    // page and do not count as input.
    server->fieldPut("KENNZ", rt::Value("I"));
    server->fieldPut("DATUM1", rt::Value(rt::today()));
    server->fieldPut("ANREDE", rt::Value("Herr"));
    server->fieldPut("BSTATUS1", rt::Value(""));
    server->fieldPut("BSTATUS2", rt::Value(""));
    // Preset from the settings file: a value beginning with "Ja" sets the mark that this customer
    // wants no advertising by e-mail.
    server->fieldPut("WERBEMAIL",
                     rt::Value(beginsWith(ini.GETSTRING("Werbemail", "Sperre"), "Ja")));
    server->fieldPut("NATION", rt::Value("deutsch"));
    // Committed before the notifications return, so the display that follows reads a complete
    // record.
    server->commit();
    server->resetNotification();
    modified_ = false;
    // Leads to showCurrent in NOTIFY, which locks the record and fills the form.
    server->notify(dbf::Notification::Append);
    // Starts watching the new record, so that a second request for one can return to it while it
    // is still unused. The callback adds what its own fields cannot tell: whether contracts or
    // links already refer to the number. It may hold this, as the watcher is a member of the page.
    newAddress_.watch(*server, [this](const std::string& number) {
        return customers::hasContracts(tableFolders(), number) ||
               (links_ != nullptr && links_->used() && customers::hasLinks(*links_, number));
    });
}

// Moves onto the record in front to have it stored before the calendar opens, returns to the form
// view if needed, and hands the command on to the main window.
void TABADRESS1::DATEITERMIN() {
    dbf::DbServer* server = db();
    if (server != nullptr && server->used() && !server->eof()) server->goTo(server->recNo());
    if (currentView() != View::Form) {
        // The page is hidden during the switch of view, so the change is not seen step by step.
        hide();
        viewAs(View::Form);
        show();
    }
    gui::Window* window = owner();
    if (window != nullptr && window->owner() != nullptr) window->owner()->runCommand("DATEITERMIN");
}

void TABADRESS1::ADRESSTERMINEINTRAGEN(const rt::Value& date, const rt::Value& number) {
    takeDate("TERMIN", date, number);
}

void TABADRESS1::ADRESSWVEINTRAGEN(const rt::Value& date, const rt::Value& number) {
    takeDate("WV", date, number);
}

// The calendar's date for the customer in front; any other number changes nothing. Not
// committed: the record is written when it is left.
void TABADRESS1::takeDate(const char* field, const rt::Value& date, const rt::Value& number) {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || readOnlyShown_) return;
    // If the calendar was opened for 200123 and the page has since moved to 200124, the date is
    // dropped instead of landing with the wrong customer.
    if (server->fieldGet("ADRESSNR").asString() != number.asString()) return;
    // Written without programWrite_, so it counts as a change and the record receives a new change
    // date when it is left.
    server->fieldPut(field, date);
    // Redraws the date and its picture. The display also erases a TERMIN that lies before today.
    server->notify(dbf::Notification::RecordChange);
}

void TABADRESS1::PSHSUBADRESSE2AN() {
    subKommunikation()->hide();
    subAdresse2()->show();
}

void TABADRESS1::PSHSUBKOMMUNIKATIONAN() {
    subAdresse2()->hide();
    subKommunikation()->show();
    // Hidden or not, the panel updates its edits and icons only on REFRESH, so bringing it to the
    // front has to ask for one.
    subKommunikation()->REFRESH();
}

void TABADRESS1::INFOAKTIV() {
    infoDisplay(true);
}

void TABADRESS1::INFOPASSIV() {
    infoDisplay(false);
}

// The caption names what a click on the toggle will do; the INI entry is written every time.
void TABADRESS1::infoDisplay(bool on) {
    fw::INIFILE(shell::settingsFile(shell::kTarvikIni))
        .WRITESTRING("Info", "Anzeige", on ? "Ja" : "Nein");
    auto* box = control<gui::CheckBox>("CHKINFO");
    box->setChecked(on);
    box->setText(on ? "Info - Aus" : "Info - Ein");
    // Held outside the page; LINKSERVER reads it to give the page the same state again.
    INFOANZEIGE = on;
    dbf::DbServer* server = db();
    // Without a table an empty number is passed, so the info panel is still told about the switch.
    subInfo()->REFRESHINFOANZEIGE(server != nullptr ? server->fieldGet("ADRESSNR").asString()
                                                    : std::string());
}

// Handles the two check boxes after the base class has had the event. The advertising mark goes
// into the record at the click, and as programWrite_ is not set it counts as a change. The colour
// follows the tick even if there is no record to write.
void TABADRESS1::BUTTONCLICK(const gui::ControlEvent& event) {
    TABADRESS1_VO::BUTTONCLICK(event);
    if (event.name() == "WERBEMAIL") {
        const bool ticked = control<gui::CheckBox>("WERBEMAIL")->isChecked();
        dbf::DbServer* server = db();
        if (server != nullptr && server->used() && !server->eof() && !readOnlyShown_)
            server->fieldPut("WERBEMAIL", rt::Value(ticked));
        control("WERBEMAIL")->setTextColor(ticked ? gui::colors::red : gui::colors::black);
        return;
    }
    if (event.name() != "CHKINFO") return;
    if (control<gui::CheckBox>("CHKINFO")->isChecked()) {
        INFOAKTIV();
    } else {
        INFOPASSIV();
    }
}

// Worked out anew on each call from the positions of the controls. A link covers both pictures of
// its pair, so it responds whichever of them is visible.
std::vector<customers::HoverLink> TABADRESS1::hoverLinks() const {
    return {{customers::around(*this, "VERWLIN1", "VERWLIN2"), "PSHVERKNUEPFUNG"},
            {customers::around(*this, "VERWSPR1C", "VERWSPR2C"), "DATEITERMIN"},
            {customers::around(*this, "VERWSPR1D", "VERWSPR2D"), "DATEITERMIN"}};
}

void TABADRESS1::MOUSEMOVE(const gui::MouseEvent& event) {
    TABADRESS1_VO::MOUSEMOVE(event);
    // Remembered for MOUSEBUTTONDOWN, which tests the last position seen here and not the one in
    // its own event.
    lastMouse_ = event.position;
    customers::showPointer(*this, hoverLinks(), lastMouse_);
}

void TABADRESS1::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    TABADRESS1_VO::MOUSEBUTTONDOWN(event);
    // Other buttons are left to the base class, which has already had the event.
    if (event.button != gui::MouseButton::Left) return;
    if (const auto action = customers::linkAt(hoverLinks(), lastMouse_)) runLink(*action);
}

void TABADRESS1::runLink(const char* action) {
    // Wrapped in a string_view to compare the characters; comparing two char pointers directly
    // would only compare addresses.
    if (std::string_view(action) == "DATEITERMIN") {
        // Both date pictures run the main window's command directly and do not pass through this
        // page's own DATEITERMIN.
        gui::Window* window = owner();
        if (window != nullptr && window->owner() != nullptr)
            window->owner()->runCommand("DATEITERMIN");
        return;
    }
    // The address links dialog comes with its own work; a page that has the command runs it.
    if (hasCommand(action)) runCommand(action);
}

// --- field aids --------------------------------------------------------------------------------

fw::TableFolders TABADRESS1::tableFolders() const {
    // Starts from the program's folders and replaces two of them by those of the window, so lists,
    // filters and contract checks use the same data as the records shown.
    const customers::CustomerFolders own = foldersOf(owner());
    fw::TableFolders folders = customers::programFolders();
    folders.program = own.programFolder;
    folders.address = own.addressFolder;
    return folders;
}

void TABADRESS1::TITELREFRESH() {
    // Reachable as a command too, so the list can be refilled by name while the page is open; the
    // constructor uses it for the first filling.
    customers::refillLookup(*control<gui::ComboBox>("TITEL"), tableFolders(), "TabTitel");
}

void TABADRESS1::URSPRUNGREFRESH() {
    customers::refillLookup(*control<gui::ComboBox>("URSPRUNG"), tableFolders(), "TabUrsp");
}

void TABADRESS1::PSHTITEL() {
    customers::openLookupMaintenance(*this, "TITEL", tableFolders());
}

void TABADRESS1::PSHURSPRUNG() {
    customers::openLookupMaintenance(*this, "URSPRUNG", tableFolders());
}

// The lookup tables' entries are wider than some tables' fields (a title has 25 characters, the
// selection table keeps 17): the input stops at the width of the field it goes to, rather than
// being cut when it is stored.
void TABADRESS1::limitLookupInput() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    for (const char* name : {"TITEL", "URSPRUNG"}) {
        const int position = server->fieldPos(name);
        // Position 0 means this table has no such field; the list then keeps the input length it
        // had.
        if (position == 0) continue;
        if (const auto spec = server->fieldInfo(position))
            customers::limitInput(*control<gui::ComboBox>(name), spec->length);
    }
}

// Turns a choice in one of the lists into a change of the filter or the record. A control that is
// no ComboBox ends the method, as does a missing table.
void TABADRESS1::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABADRESS1_VO::LISTBOXSELECT(event);
    dbf::DbServer* server = db();
    auto* box = dynamic_cast<gui::ComboBox*>(event.control);
    if (server == nullptr || !server->used() || box == nullptr) return;
    const std::string name = event.name();
    // Handled before the test for a record: when the current filter matches nobody the table
    // stands at its end, and the user must still be able to choose another filter.
    if (name == "CMBFILTER") {
        chooseFilter(box->currentItem());
        return;
    }
    // The rest changes the record in front, which a read-only display never does.
    if (server->eof() || readOnlyShown_) return;
    const std::string chosen = box->text();
    if (name == "ANREDE") {
        // Stored before the consequences are worked out, since chooseSalutation is given the
        // record and decides on that basis.
        server->fieldPut("ANREDE", rt::Value(chosen));
        chooseSalutation(chosen);
    } else if (name == "FMST" || name == "TITEL") {
        // The control's name is the field's name here. The notification redraws the page, which
        // brings the family pictures in line with the new state.
        server->fieldPut(name, rt::Value(chosen));
        server->notify(dbf::Notification::RecordChange);
    } else if (name == "BSTATUS1") {
        chooseStatusA(box->currentItem());
    } else if (name == "BSTATUS2") {
        // Must come before BERUFSCHECK2, which reads status B back from the record into the
        // control; in the reverse order the old text would return.
        server->fieldPut("BSTATUS2", rt::Value(chosen));
        BERUFSCHECK2();
    } else if (name == "CMBGF") {
        // The changed list replaces the stored one, so fillManagingDirectors finds the new mark
        // without opening the table again.
        GETSETGLOBAL("GF", customers::chooseManagingDirector(
                               tableFolders(), server->fieldGet("ADRESSNR").asString(), chosen));
    }
}

// Lets the rules decide what a salutation brings with it, then carries out the result: a message,
// the disabling of personal fields, a redraw.
void TABADRESS1::chooseSalutation(const std::string& chosen) {
    dbf::DbServer* server = db();
    const customers::SalutationChoice choice = customers::chooseSalutation(*server, chosen);
    if (!choice.message.empty()) gui::infoBox(this, "QUENDOR", choice.message);
    if (choice.firmLayout) {
        // Goes further than firmLayout, which leaves TXTBSTATUS1 enabled as the caption of the
        // contact person. The next display of a person enables these controls again.
        for (const char* name : {"TITEL", "TXTGEBDAT", "GEBDAT", "FMST", "TXTBSTATUS1",
                                 "TXTBSTATUS2", "BSTATUS1", "BSTATUS2"})
            control(name)->disable();
    }
    if (choice.notify) server->notify(dbf::Notification::RecordChange);
}

// A new status A: its one-letter code is the profession code until a status B refines it; the
// status B of the previous group does not belong to the new one and is cleared.
void TABADRESS1::chooseStatusA(int position) {
    dbf::DbServer* server = db();
    auto* status1 = control<gui::ComboBox>("BSTATUS1");
    statusText_ = status1->text();
    // The position serves as an index into the groups, so both ends are tested. No selection, -1,
    // gives an empty code.
    professionCode_ = position >= 0 && position < static_cast<int>(BERUFSGRUPPEN.size())
                          ? rt::trim(BERUFSGRUPPEN[static_cast<std::size_t>(position)].second)
                          : std::string();
    // Both fields are written before BERUFSCHECK, which ends by loading status B from the record;
    // the cleared value has to be there already.
    server->fieldPut("BSTATUS1", rt::Value(rt::trim(statusText_)));
    server->fieldPut("BSTATUS2", rt::Value(std::string()));
    control("BSTATUS2")->setText(" ");
    BERUFSCHECK();
    server->notify(dbf::Notification::RecordChange);
    // Comes last, after the redraw, so the cursor stays in the field where the user goes on to
    // refine the choice.
    control("BSTATUS2")->setFocus();
}

// Fills the list of status B to suit status A, then passes on to BERUFSCHECK2. With an empty
// status A the list is not refilled, but the second step still runs.
void TABADRESS1::BERUFSCHECK() {
    if (!rt::trim(statusText_).empty()) {
        std::string code;
        // Finds the group's letter by its full text; statusText_ therefore has to be spelled
        // exactly as in BERUFSGRUPPEN.
        for (const auto& [group, letter] : BERUFSGRUPPEN)
            if (group == statusText_) code = rt::trim(letter);
        // Seven groups have entries of their own for status B. For other letters the pointer stays
        // null and there is nothing to fill in.
        const std::vector<std::string>* list = nullptr;
        if (code == "D") list = &BERUFED;
        if (code == "E") list = &BERUFEE;
        if (code == "G") list = &BERUFEG;
        if (code == "H") list = &BERUFEH;
        if (code == "J") list = &BERUFEJ;
        if (code == "K") list = &BERUFEK;
        if (code == "M") list = &BERUFEM;
        if (list != nullptr) {
            auto* status2 = control<gui::ComboBox>("BSTATUS2");
            status2->clear();
            for (const std::string& entry : *list) status2->addItem(entry);
        }
    }
    BERUFSCHECK2();
}

// Derives the profession number from both status texts and stores it in BERUFNR. If the pair gives
// no code, the number in the record stays as it is.
void TABADRESS1::BERUFSCHECK2() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used() || server->eof()) return;
    // Taken from the record, since refilling the list just before may have lost the text shown.
    control("BSTATUS2")->setText(rt::trim(server->fieldGet("BSTATUS2").asString()));
    const std::string code =
        customers::GETBERUFNR(control("BSTATUS1")->text(), control("BSTATUS2")->text(), codes_);
    if (code.empty()) return;
    professionCode_ = code;
    // Written only if it differs, so looking at a customer whose number is right leaves the record
    // unchanged. During display programWrite_ is set and the write earns no change date; after a
    // choice by the user it does.
    if (!readOnlyShown_ && rt::trim(server->fieldGet("BERUFNR").asString()) != code)
        server->fieldPut("BERUFNR", rt::Value(code));
}

// Applies the filter chosen in the list. In selection mode the choice is ignored. The table is not
// tested here, because LISTBOXSELECT has done that.
void TABADRESS1::chooseFilter(int position) {
    dbf::DbServer* server = db();
    const auto* window = dynamic_cast<const DTAADRESS*>(owner());
    if (window != nullptr && window->selectionMode()) return;
    auto* list = control<gui::ComboBox>("CMBFILTER");
    const std::string name = list->text();
    // The filter expression travels as the value of the list entry, not as its text. "All records"
    // and a missing selection give an empty expression, which stands for no filter.
    const std::string expression =
        position >= 0 && name != kAllRecords ? list->value().asString() : std::string();
    const customers::FilterResult result =
        customers::setAddressFilter(this, *server, name, expression);
    // The list follows the result and not the click: shownEntry names what is in force now, which
    // may differ from the entry chosen.
    list->setCurrentItem(list->findItem(result.shownEntry));
    showFilterSet(result.set);
}

void TABADRESS1::showFilterSet(bool set) {
    customers::showFilterSet(owner(), set);
}

void TABADRESS1::fillFilterList() {
    auto* filters = control<gui::ComboBox>("CMBFILTER");
    filters->clear();
    for (const customers::FilterEntry& entry : customers::filterEntries(tableFolders())) {
        // Only an entry with an expression carries it as its value. chooseFilter reads it from
        // there, and showActiveFilter compares it with the filter set on the table.
        if (entry.expression.empty()) {
            filters->addItem(entry.name);
        } else {
            filters->addItem(entry.name, rt::Value(entry.expression));
        }
    }
}

void TABADRESS1::DATEIFILTER() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    // However the dialog ends, the list and its shown entry follow what it left on the server.
    shell::runDialog("DLGFILTERAUSWAHL", this);
    // Refilling clears the list and with it the current entry, so showActiveFilter has to follow.
    fillFilterList();
    showActiveFilter();
    server->notify(dbf::Notification::RecordChange);
}

// Despite its name it returns the table's count of visible records, and 0 when no table is open.
int TABADRESS1::NFILTERS() {
    dbf::DbServer* server = db();
    return server != nullptr && server->used() ? static_cast<int>(server->countVisible()) : 0;
}

// Brings the list in line with the table: the filter is read from the server, and the entry that
// matches it becomes the current one.
void TABADRESS1::showActiveFilter() {
    dbf::DbServer* server = db();
    if (server == nullptr || !server->used()) return;
    auto* filters = control<gui::ComboBox>("CMBFILTER");
    int shown = filters->findItem(kAllRecords);
    if (server->hasFilter()) {
        // The entry with exactly the filter now set; none when the filter is not offered.
        const std::string active = rt::alltrim(server->filterText());
        shown = -1;
        // Stops at the first match, because shown is then no longer negative. If none matches it
        // stays at -1 and no entry is selected, while the menu item still says that a filter is
        // set.
        for (int i = 0; i < filters->itemCount() && shown < 0; ++i) {
            const rt::Value value = filters->itemValue(i);
            if (value.isString() && value.asString() == active) shown = i;
        }
    }
    filters->setCurrentItem(shown);
    showFilterSet(server->hasFilter());
}

// Questions a doubtful birth date once. On the first leaving the date is checked, remembered and
// the cursor sent back; leaving again with the same text equals hintedBirthDate_ and is accepted,
// so the user is not trapped in the field.
void TABADRESS1::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    TABADRESS1_VO::EDITFOCUSCHANGE(event);
    if (event.control == nullptr || event.control->name() != "GEBDAT") return;
    const std::string typed = event.control->text();
    if (event.gotFocus || typed == hintedBirthDate_) {
        // Another date in the field may be hinted at again.
        if (typed != hintedBirthDate_) hintedBirthDate_.clear();
        return;
    }
    if (customers::checkBirthDate(this, rt::ctod(typed))) return;
    // Remembered before the focus returns, because that raises this event again and the comparison
    // above must already find the text.
    hintedBirthDate_ = typed;
    event.control->setFocus();
}

// The telephone icons of the communication panel send these commands to the page, which knows the
// record. Without a table the click does nothing, and the same holds for the web and broker
// commands below.
void TABADRESS1::PSHTELEFONA() {
    if (dbf::DbServer* server = db()) customers::dialField(*server, "TELEFONA");
}

void TABADRESS1::PSHTELEFONB() {
    if (dbf::DbServer* server = db()) customers::dialField(*server, "TELEFONB");
}

void TABADRESS1::PSHTELEFONC() {
    if (dbf::DbServer* server = db()) customers::dialField(*server, "TELEFONC");
}

void TABADRESS1::PSHINTERNETKUNDE() {
    if (dbf::DbServer* server = db()) customers::openCustomerWeb(*server);
}

void TABADRESS1::PSHVERMITTLER() {
    if (dbf::DbServer* server = db()) customers::showBroker(*this, *server);
}
