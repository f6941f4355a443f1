// The forms of the motor pages and the special accessory dialog.

#include "main/lines/motorforms.h"

#include "main/lines/formrows.h"

namespace lines {

namespace {

using K = gui::ControlKind;
namespace st = gui::style;
using formrows::button;
using formrows::check;
using formrows::date;
using formrows::group;
using formrows::kX15;
using formrows::kX20;
using formrows::kX25;
using formrows::kX30;
using formrows::kX40;
using formrows::label;
using formrows::number;
using formrows::pick;
using formrows::text;

// A row with a style added (read-only, ...), or shown in the bold font.
constexpr gui::ControlRow styled(gui::ControlRow row, std::uint32_t style) {
    // Added with |= so that styles the row already has, such as those set by number(), are kept.
    row.style |= style;
    return row;
}
constexpr gui::ControlRow bold(gui::ControlRow row) {
    // The row holds just the address of the font, so it must point to an object that lives as long
    // as the form, not to a local one.
    row.font = &formrows::kBold;
    return row;
}
// The "..." button beside a lookup list, as high as the list.
constexpr gui::ControlRow lookupButton(int id, const char* name, int x, int y) {
    gui::ControlRow row = button(id, name, "...", x, y, 14);
    // Replaces the height that button() gives, so that the button lines up with the list it stands
    // beside.
    row.height = 12;
    return row;
}
constexpr gui::ControlRow plainGroup(int id, const char* name, const char* caption, int x, int y,
                                     int w, int h) {
    gui::ControlRow row = group(id, name, caption, x, y, w, h);
    // Clears the font that group() put in the row. On page II "Vorversicherung" is drawn this way,
    // while the accessory box keeps the font of group().
    row.font = nullptr;
    return row;
}
constexpr gui::ControlRow list(int id, const char* name, int x, int y, int w, int h) {
    // Members not named here keep their defaults, so such a list has no caption and no picture;
    // its columns are not part of the form data.
    return {.id = id, .kind = K::ListView, .name = name, .x = x, .y = y, .width = w, .height = h};
}

// The picture for SLEABWSTO, with one X for each character that may be typed.
constexpr const char* kX80 =
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

// Motor page I. Cards: label at 5, number at 72, date label at 172, date at 228, recipient
// label at 284, recipient at 300. Vehicle: left labels at 5, fields at 72; right labels at
// 205, fields at 277.
constexpr int kMotorformsL = 5, kMotorformsLW = 65, kMotorformsF = 72, kFW = 120,
              kMotorformsR = 205, kRW = 70, kMotorformsRF = 277, kRFW = 124;

// The right edge of the page is 401: the right-hand fields end there (277 + 124), as do the
// recipient lists (300 + 101) and SLEABWSTO (72 + 329). A list with a lookup button stops 16 short
// of it: CMBHERSTELLER ends at 277 + 108 = 385, and its 14 wide button runs from 387 to 401.
// CMBKFZART and PSHWKZ share these numbers, so move a list and its button together. Ids are unique
// within one form only: 101 is SLEDECKKARTE here, but CMBNUTZUNG on page II and GRPSZB in the
// dialog.
constexpr gui::ControlRow kPageOne[] = {
    text(101, "SLEDECKKARTE", kMotorformsF, 4, 96, kX20),
    date(103, "SLEAUSGEDAT", 228, 4),
    pick(105, "CMBAN", 300, 4, 101, st::Sorted),
    text(107, "SLEERSATZKNR", kMotorformsF, 18, 96, kX20),
    date(108, "SLEEAUSGEDAT", 228, 18),
    pick(109, "CMBEAN", 300, 18, 101, st::Sorted),
    text(110, "SLEINTVERSBNR", kMotorformsF, 32, 96, kX25),
    date(111, "SLEIVAUSGEDAT", 228, 32),
    date(112, "SLEIVGUELTIG", 351, 32),
    date(114, "SLESCHEINDAT", kMotorformsF, 50),
    text(115, "SLEBEHOERDE", 228, 50, 173, kX40),
    pick(116, "CMBKFZART", kMotorformsF, 68, 313),
    text(117, "SLEABWSTO", kMotorformsF, 82, 329, kX80),
    styled(text(118, "SLEKFZKZ", kMotorformsF, 100, kFW, nullptr), st::ReadOnly),
    text(119, "SLEFAHRGESTEL", kMotorformsRF, 100, kRFW, kX25),
    date(121, "SLEERSTZULASS", kMotorformsF, 114),
    pick(122, "CMBHERSTELLER", kMotorformsRF, 114, kRFW - 16, st::Sorted | st::Editable),
    text(124, "SLEHERSTNR", kMotorformsF, 128, kFW, kX20),
    text(126, "SLETYPSCHL", kMotorformsRF, 128, kRFW, kX20),
    text(127, "SLETYPREIHE", kMotorformsF, 142, kFW, kX20),
    text(128, "SLEBEZEICH", kMotorformsRF, 142, kRFW, kX20),
    number(130, "SLENEUWERT", kMotorformsF, 156, 60),
    number(131, "SLEGEWICHT", kMotorformsRF, 156, 40),
    number(132, "SLENUTZLAST", kMotorformsRF + 44, 156, 40),
    number(133, "SLEHUBRAUM", kMotorformsF, 170, 40),
    number(134, "SLEKW", kMotorformsRF, 170, 30),
    number(135, "SLEPS", kMotorformsRF + 34, 170, 30),
    text(141, "SLEKHKLASSE", kMotorformsF, 188, 80, kX20),
    text(142, "SLETKKLASSE", kMotorformsF + 84, 188, 80, kX20),
    text(143, "SLEVKKLASSE", kMotorformsF + 168, 188, 80, kX20),
    pick(147, "CMBTARIFGRUPP", kMotorformsF, 202, kFW, st::Sorted),
    number(148, "SLEKMPROJAHR", kMotorformsRF, 202, 50),
    label(153, "TXTBEHOERDE", "Behörde:", 172, 50, 54),
    label(157, "TXTGEWICHTNUTZLAST", "Gewicht/Nutzlast:", kMotorformsR, 156, kRW),
    lookupButton(160, "PSHHERSTELLER", kMotorformsRF + kRFW - 14, 114),
    lookupButton(161, "PSHWKZ", 387, 68),
    // Plain labels of the form.
    label(201, "FIXEDTEXT201", "Deck.-Karte Nr.:", kMotorformsL, 4, kMotorformsLW),
    label(202, "FIXEDTEXT202", "ausgehändigt:", 172, 4, 54),
    label(203, "FIXEDTEXT203", "an:", 284, 4, 14),
    label(204, "FIXEDTEXT204", "Ersatzkarte Nr.:", kMotorformsL, 18, kMotorformsLW),
    label(205, "FIXEDTEXT205", "ausgehändigt:", 172, 18, 54),
    label(206, "FIXEDTEXT206", "an:", 284, 18, 14),
    label(207, "FIXEDTEXT207", "Int.-Vers.-B. Nr.:", kMotorformsL, 32, kMotorformsLW),
    label(208, "FIXEDTEXT208", "ausgehändigt:", 172, 32, 54),
    label(209, "FIXEDTEXT209", "gültig bis:", 300, 32, 49),
    label(210, "FIXEDTEXT210", "Führerschein seit:", kMotorformsL, 50, kMotorformsLW),
    label(211, "FIXEDTEXT211", "WKZ/KFZ-Art:", kMotorformsL, 68, kMotorformsLW),
    label(212, "FIXEDTEXT212", "abw. Standort:", kMotorformsL, 82, kMotorformsLW),
    label(213, "FIXEDTEXT213", "Kennzeichen:", kMotorformsL, 100, kMotorformsLW),
    label(214, "FIXEDTEXT214", "Fahrgestell-Nr.:", kMotorformsR, 100, kRW),
    label(215, "FIXEDTEXT215", "Erstzulassung:", kMotorformsL, 114, kMotorformsLW),
    label(216, "FIXEDTEXT216", "Hersteller:", kMotorformsR, 114, kRW),
    label(217, "FIXEDTEXT217", "Hersteller Nr.:", kMotorformsL, 128, kMotorformsLW),
    label(218, "FIXEDTEXT218", "Typenschlüssel Nr.:", kMotorformsR, 128, kRW),
    label(219, "FIXEDTEXT219", "Typreihe:", kMotorformsL, 142, kMotorformsLW),
    label(220, "FIXEDTEXT220", "Bezeichnung:", kMotorformsR, 142, kRW),
    label(221, "FIXEDTEXT221", "Neuwert:", kMotorformsL, 156, kMotorformsLW),
    label(222, "FIXEDTEXT222", "Hubraum:", kMotorformsL, 170, kMotorformsLW),
    label(223, "FIXEDTEXT223", "KW/PS:", kMotorformsR, 170, kRW),
    label(224, "FIXEDTEXT224", "KH/TK/VK-Klasse:", kMotorformsL, 188, kMotorformsLW),
    label(225, "FIXEDTEXT225", "Tarif:", kMotorformsL, 202, kMotorformsLW),
    label(226, "FIXEDTEXT226", "jährliche KM:", kMotorformsR, 202, kRW),
};

// The width of 406 leaves a margin of 5 beyond the right edge at 401, equal to the left one. Page
// II has the same width and height, so change both specs together if the pages are to keep one
// size. The members must stay in the order in which FormSpec declares them, as designated
// initialisers require.
constexpr gui::FormSpec kPageOneForm{.name = "dlgKFZ_vo",
                                     .caption = nullptr,
                                     .width = 406,
                                     .height = 282,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kPageOne};

// Motor page II: use, drivers and parking on the left, above the five facts and the previous
// insurance; the accessories on the right.
constexpr gui::ControlRow kPageTwo[] = {
    label(201, "FIXEDTEXT201", "Nutzung:", 5, 4, 46),
    pick(101, "CMBNUTZUNG", 53, 4, 147, st::Sorted),
    check(102, "CHKWEGFAHR", "Das KFZ besitzt eine Wegfahrsperre", 5, 56, 195),
    check(103, "CHKKAT", "Das KFZ besitzt einen geregelten KAT", 5, 69, 195),
    check(104, "CHKERSTBESITZ", "Der VN ist Erstbesitzer", 5, 82, 195),
    check(105, "CHKJAHRESWAG", "Das versicherte KFZ ist ein Jahreswagen", 5, 95, 195),
    check(106, "CHKHALTER", "Der VN ist zugleich Halter des KFZ", 5, 108, 195),
    plainGroup(107, "GRP1", "Vorversicherung", 5, 126, 195, 62),
    label(108, "TXT17", "Gesellschaft:", 10, 139, 86),
    text(109, "SLEVORGES", 98, 139, 97, kX15),
    label(110, "TXT18", "Vers. #:", 10, 154, 86),
    text(111, "SLEVORVERSNR", 98, 154, 97, kX25),
    label(112, "TXT19", "Schäden Zahl/Art/Höhe:", 10, 169, 86),
    text(113, "SLEVORSCHAD", 98, 169, 97, kX30),
    label(202, "FIXEDTEXT202", "Nutzerkreis:", 5, 19, 46),
    pick(114, "CMBNUTZER", 53, 19, 147, st::Sorted | st::Editable),
    label(203, "FIXEDTEXT203", "Stellplatz:", 5, 34, 46),
    pick(115, "CMBSTELLPLATZ", 53, 34, 147, st::Sorted),
    list(116, "LVSZB", 212, 17, 184, 140),
    group(117, "GRPSONDERZUBEHOER", "Sonderzubehör", 206, 4, 196, 198),
    button(118, "PSHSZBBEARBEITEN", "&Bearbeiten", 273, 162, 58),
    button(119, "PSHSZBLOESCHEN", "&Löschen", 337, 162, 58),
    button(120, "PSHSZBNEU", "&Neu", 212, 162, 55),
    bold(label(121, "TXTGESAMTSUMME", "Gesamtsumme Sonderzubehör:", 212, 183, 118)),
    bold(styled(number(122, "SLESZBSUMME", 332, 183, 64), st::ReadOnly)),
};

// The left half of page II ends at 200 (53 + 147 for the lists, 5 + 195 for the check boxes) and
// the accessory box starts at 206. Inside that box the list ends at 212 + 184 = 396, and the total
// below it at 332 + 64 = 396, so their right edges meet. The total is read-only. Resizing the list
// means moving the total and the three buttons between them as well.
constexpr gui::FormSpec kPageTwoForm{.name = "DLGKFZ2_VO",
                                     .caption = nullptr,
                                     .width = 406,
                                     .height = 282,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kPageTwo};

// Both boxes run from 5 to 255 in a form 260 wide. The upper one holds the list of master data
// with its four buttons, the lower one the kind and value to be taken over. GRPARTSZB can also
// read "Zur Übernahme in Stammdaten", as the form catalogue lists it, so the box needs room for
// that longer caption. The letters after & are N, B, L, r, w and A; a new button needs another
// one, or two buttons would answer to the same key.
constexpr gui::ControlRow kAccessory[] = {
    group(101, "GRPSZB", "Stammdaten Sonderzubehör", 5, 4, 250, 150),
    group(102, "GRPARTSZB", "Zur Übernahme in Vertrag", 5, 158, 250, 48),
    list(103, "LVSZBTAB", 11, 17, 238, 110),
    label(104, "TXTSZBART", "Art Sonderzubehör:", 11, 171, 72),
    text(105, "SLESZBART", 85, 171, 164, nullptr),
    label(106, "TXTWERTSZB", "Wert:", 11, 187, 72),
    number(107, "SLESZBWERT", 85, 187, 60),
    button(108, "PSHNEUSZBTAB", "&Neu", 11, 133, 52),
    button(109, "PSHBEARBEITENSZBTAB", "&Bearbeiten", 67, 133, 52),
    button(110, "PSHLOESCHENSZBTAB", "&Löschen", 123, 133, 52),
    button(111, "PSHOK", "Übe&rnehmen", 137, 212, 56),
    button(112, "PSHAUSWAHLSZBTAB", "Aus&wählen", 195, 133, 54),
    button(113, "PSHABBRUCH", "&Abbrechen", 199, 212, 56),
};

// The kind names an entry of the master list or the contract's accessory.
constexpr gui::FieldTie kAccessoryTies[] = {{"SLESZBART", "SZBTAB.dbf", "SZBTABART"},
                                            {"SLESZBART", "VKFZSZB.dbf", "SZBART"}};

// Unlike the two pages, this form has a caption, since it is a window of its own, and it passes
// field ties. SLESZBART appears twice among them, once for each table its text can belong to, so a
// change of that control's name must be made in the rows and in both ties.
constexpr gui::FormSpec kAccessoryForm{.name = "DLGKFZSZB_VO",
                                       .caption = "Tabelle KFZ-Sonderzubehör",
                                       .width = 260,
                                       .height = 232,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kAccessory,
                                       .fields = kAccessoryTies};

}  // namespace

// The three getters hand out constants of this unit by reference, valid for the whole run; the
// caller neither owns nor changes them.
const gui::FormSpec& motorPageOneForm() {
    return kPageOneForm;
}
const gui::FormSpec& motorPageTwoForm() {
    return kPageTwoForm;
}
const gui::FormSpec& accessoryDialogForm() {
    return kAccessoryForm;
}

}  // namespace lines
