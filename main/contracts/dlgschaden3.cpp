// The claims dialog's page with the loss adjuster's office and the police, whose numbers dial.
#include "main/contracts/dlgschaden3.h"

#include <array>
#include <utility>

#include "framework/editclasses.h"
#include "main/shell/fundiv.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;
// Lays out a page with two columns of address and telephone edits from a constant table of
// controls and ties the edits to fields of the claim's row. Reading copies the row into the edits,
// picks the grey or red pictures and notes what is shown; storing asks those notes which boxes to
// write. Typing refreshes the pictures from the edits, while a click on a telephone picture takes
// the number from the row. Layout, ties, pictures and click links find each other by control name,
// so a renamed control has to be renamed in all of them.
constexpr gui::FontSpec kDlgschaden3Bold{"MS Sans Serif", 8, true};
constexpr const char* kEdit = "SLESELECTION0";

// The pictures of the edits: a name or an address line, a number.
constexpr const char* kName = "!XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
// The salutation edits take this picture as well, so a change to it reaches more than the
// telephone and fax numbers.
constexpr const char* kDlgschaden3Number = "XXXXXXXXXXXXXXX";

// Height and class are fixed here and the rest is given by position, so swapped coordinates in a
// table row would still compile.
constexpr gui::ControlRow expertEdit(int i, const char* n, int xx, int yy, int w,
                                     const char* picture) {
    return {.id = i,
            .kind = ControlKind::SingleLineEdit,
            .name = n,
            .x = xx,
            .y = yy,
            .width = w,
            .height = 12,
            .picture = picture,
            .className = kEdit};
}
// The text is 8 high and starts 2 below the given row, which centres it beside an edit of height
// 12: row 54 puts the label at 56 to 64 and the edit at 54 to 66. It ends at 2 + 38 = 40, just
// before the left column.
constexpr gui::ControlRow expertLabel(int i, const char* n, const char* t, int yy) {
    return {.id = i,
            .kind = ControlKind::FixedText,
            .name = n,
            .text = t,
            .x = 2,
            .y = yy + 2,
            .width = 38,
            .height = 8};
}
// A width of 24 fits between a column's edge and its number edits, which start 28 further right:
// on the left the picture covers 42 to 66 and the edit begins at 70.
constexpr gui::ControlRow expertIcon(int i, const char* n, const char* b, int xx, int yy, int h) {
    return {.id = i,
            .kind = ControlKind::FixedBitmap,
            .name = n,
            .x = xx,
            .y = yy,
            .width = 24,
            .height = h,
            .bitmap = b};
}
// With this width the left box ends at 42 + 182 = 224, which leaves 4 units before the police
// column at 228.
constexpr gui::ControlRow expertGroup(int i, const char* n, const char* t, int xx, int yy, int h) {
    return {.id = i,
            .kind = ControlKind::GroupBox,
            .name = n,
            .text = t,
            .x = xx,
            .y = yy,
            .width = 182,
            .height = h,
            .font = &kDlgschaden3Bold};
}

constexpr int kLeft = 42;    // the loss adjuster's column
constexpr int kRight = 228;  // the police column

// Each number has two pictures in the same rectangle, such as STEL1A and STEL1B at 42, 110. Move
// them together, or the picture jumps when the edit is filled or emptied.
constexpr gui::ControlRow kDlgschaden3Rows[] = {
    expertEdit(101, "SLESANREDE", kLeft + 4, 12, 90, kDlgschaden3Number),
    expertEdit(103, "SLESZEILE1", kLeft + 4, 26, 174, kName),
    expertEdit(105, "SLESZEILE2", kLeft + 4, 40, 174, kName),
    expertEdit(107, "SLESSTRASSE", kLeft + 4, 54, 174, kName),
    expertEdit(109, "SLESLAND", kLeft + 4, 68, 22, "!!!"),
    expertEdit(110, "SLESPLZ", kLeft + 28, 68, 30, "99999"),
    expertEdit(111, "SLESORT", kLeft + 60, 68, 118, kName),
    expertEdit(113, "SLESTEL1", kLeft + 28, 114, 150, kDlgschaden3Number),
    expertEdit(115, "SLESTEL2", kLeft + 28, 136, 150, kDlgschaden3Number),
    expertEdit(117, "SLESFAX", kLeft + 28, 157, 150, kDlgschaden3Number),
    expertEdit(118, "SLESAKTZEICH", kLeft + 4, 176, 174, kName),
    expertEdit(119, "SLEPANREDE", kRight + 4, 12, 90, kDlgschaden3Number),
    expertEdit(120, "SLEPZEILE1", kRight + 4, 26, 174, kName),
    expertEdit(121, "SLEPZEILE2", kRight + 4, 40, 174, kName),
    expertEdit(122, "SLEPSTRASSE", kRight + 4, 54, 174, kName),
    expertEdit(123, "SLEPLAND", kRight + 4, 68, 22, "!!!"),
    expertEdit(124, "SLEPPLZ", kRight + 28, 68, 30, "99999"),
    expertEdit(125, "SLEPORT", kRight + 60, 68, 118, kName),
    expertEdit(126, "SLEPTEL1", kRight + 28, 114, 150, kDlgschaden3Number),
    expertEdit(127, "SLEPTEL2", kRight + 28, 136, 150, kDlgschaden3Number),
    expertEdit(128, "SLEPFAX", kRight + 28, 157, 150, kDlgschaden3Number),
    expertEdit(129, "SLEPAKTZEICH", kRight + 4, 176, 174, kName),
    expertIcon(131, "STEL1A", "VerwTel1a", kLeft, 110, 22),
    expertGroup(132, "GROUPBOX1", "Anschrift Sachverständiger", kLeft, 0, 86),
    expertGroup(133, "GROUPBOX2", "Anschrift Polizei", kRight, 0, 86),
    expertGroup(134, "GROUPBOX3", "Kommunikation Sachverständiger", kLeft, 98, 95),
    expertGroup(135, "GROUPBOX4", "Kommunikation Polizei", kRight, 98, 95),
    expertIcon(136, "STEL2A", "VerwTel1a", kLeft, 132, 22),
    expertIcon(137, "SFAX1A", "VerwFax1", kLeft, 155, 17),
    expertIcon(138, "PTEL1A", "VerwTel1a", kRight, 110, 22),
    expertIcon(139, "PTEL2A", "VerwTel1a", kRight, 132, 22),
    expertIcon(140, "PFAX1A", "VerwFax1", kRight, 155, 17),
    expertIcon(141, "STEL1B", "VerwTel2a", kLeft, 110, 22),
    expertIcon(142, "STEL2B", "VerwTel2a", kLeft, 132, 22),
    expertIcon(143, "SFAX1B", "VerwFax2", kLeft, 155, 17),
    expertIcon(144, "PTEL1B", "VerwTel2a", kRight, 110, 22),
    expertIcon(145, "PTEL2B", "VerwTel2a", kRight, 132, 22),
    expertIcon(146, "PFAX1B", "VerwFax2", kRight, 155, 17),
    expertLabel(150, "TXTANREDE", "Anrede:", 12),
    expertLabel(151, "TXTZEILE1", "Zeile1:", 26),
    expertLabel(152, "TXTZEILE2", "Zeile2:", 40),
    expertLabel(153, "TXTSTRASSE", "Straße:", 54),
    expertLabel(154, "TXTORT", "L/PLZ/Ort:", 68),
    expertLabel(155, "TXTTEL1", "Telefon:", 114),
    expertLabel(156, "TXTTEL2", "Telefon:", 136),
    expertLabel(157, "TXTFAX", "Fax.:", 157),
    expertLabel(158, "TXTAKTZEICH", "Aktenz.:", 176),
};

// What the page stores into the claim as the clerk typed it: the expert's and the other party's
// details.
constexpr gui::FieldTie kDlgschaden3Ties[] = {
    {"SLESANREDE", "Schaden.dbf", "SANREDE"},     {"SLESZEILE1", "Schaden.dbf", "SZEILE1"},
    {"SLESZEILE2", "Schaden.dbf", "SZEILE2"},     {"SLESSTRASSE", "Schaden.dbf", "SSTRASSE"},
    {"SLESLAND", "Schaden.dbf", "SLAND"},         {"SLESPLZ", "Schaden.dbf", "SPLZ"},
    {"SLESORT", "Schaden.dbf", "SORT"},           {"SLESTEL1", "Schaden.dbf", "STEL1"},
    {"SLESTEL2", "Schaden.dbf", "STEL2"},         {"SLESFAX", "Schaden.dbf", "SFAX"},
    {"SLESAKTZEICH", "Schaden.dbf", "SAKTZEICH"}, {"SLEPANREDE", "Schaden.dbf", "PANREDE"},
    {"SLEPZEILE1", "Schaden.dbf", "PZEILE1"},     {"SLEPZEILE2", "Schaden.dbf", "PZEILE2"},
    {"SLEPSTRASSE", "Schaden.dbf", "PSTRASSE"},   {"SLEPLAND", "Schaden.dbf", "PLAND"},
    {"SLEPPLZ", "Schaden.dbf", "PPLZ"},           {"SLEPORT", "Schaden.dbf", "PORT"},
    {"SLEPTEL1", "Schaden.dbf", "PTEL1"},         {"SLEPTEL2", "Schaden.dbf", "PTEL2"},
    {"SLEPFAX", "Schaden.dbf", "PFAX"},           {"SLEPAKTZEICH", "Schaden.dbf", "PAKTZEICH"},
};

// The size follows from the rows: the right boxes end at 228 + 182 = 410 and the lower ones at 98
// + 95 = 193.
constexpr gui::FormSpec kDlgschaden3Form{.name = "dlgSchaden3_vo",
                                         .caption = nullptr,
                                         .width = 411,
                                         .height = 193,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgschaden3Rows,
                                         .fields = kDlgschaden3Ties};

// The boxes by the fields of one column, without their prefix letter, in the words of the page.
constexpr std::array<std::pair<const char*, const char*>, 11> kDlgschaden3Labels{{
    {"ANREDE", "Anrede"},
    {"ZEILE1", "Zeile1"},
    {"ZEILE2", "Zeile2"},
    {"STRASSE", "Straße"},
    {"LAND", "Land"},
    {"PLZ", "PLZ"},
    {"ORT", "Ort"},
    {"TEL1", "Telefon 1"},
    {"TEL2", "Telefon 2"},
    {"FAX", "Fax"},
    {"AKTZEICH", "Aktenzeichen"},
}};

// The six numbers with their edit and grey and red pictures.
struct NumberIcons {
    // The text of this edit decides between the two pictures.
    const char* edit;
    const char* grey;
    const char* red;
};
// The count has to match the rows: one too high still compiles and leaves an entry of null names,
// which REFRESHBITMAPS would hand to control().
constexpr std::array<NumberIcons, 6> kIcons{{{"SLESTEL1", "STEL1A", "STEL1B"},
                                             {"SLESTEL2", "STEL2A", "STEL2B"},
                                             {"SLESFAX", "SFAX1A", "SFAX1B"},
                                             {"SLEPTEL1", "PTEL1A", "PTEL1B"},
                                             {"SLEPTEL2", "PTEL2A", "PTEL2B"},
                                             {"SLEPFAX", "PFAX1A", "PFAX1B"}}};

}  // namespace

TARVIK_COMMAND_TABLE(DLGSCHADEN3_VO, gui::Window)

const gui::FormSpec& DLGSCHADEN3_VO::form() {
    return kDlgschaden3Form;
}

DLGSCHADEN3_VO::DLGSCHADEN3_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    setFieldKeys(true);
    // Comes before buildForm, whose rows ask for the edits by class name.
    fw::registerEditClasses();
    gui::buildForm(*this, kDlgschaden3Form);
}

TARVIK_COMMAND_TABLE(DLGSCHADEN3, DLGSCHADEN3_VO, {"PSHEINLESEN", &DLGSCHADEN3::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGSCHADEN3::PSHSPEICHERN},
                     {"REFRESHBITMAPS", &DLGSCHADEN3::REFRESHBITMAPS},
                     {"PSHSTEL1", &DLGSCHADEN3::PSHSTEL1}, {"PSHSTEL2", &DLGSCHADEN3::PSHSTEL2},
                     {"PSHPTEL1", &DLGSCHADEN3::PSHPTEL1}, {"PSHPTEL2", &DLGSCHADEN3::PSHPTEL2})

DLGSCHADEN3::DLGSCHADEN3(gui::Window* owner, dbf::DbServer& claims)
    : DLGSCHADEN3_VO(owner), claims_(claims) {
    // PSHEINLESEN loops over the ties to this server, so the edits are tied before it runs.
    gui::tieToFields(*this, claims_);
    // The telephone pictures dial, grey or red; the fax pictures do nothing.
    links_.add("STEL1A", [this] { PSHSTEL1(); });
    // The links are added under the grey names; the red picture of a pair covers the same
    // rectangle.
    links_.add("STEL2A", [this] { PSHSTEL2(); });
    links_.add("PTEL1A", [this] { PSHPTEL1(); });
    links_.add("PTEL2A", [this] { PSHPTEL2(); });
    // Runs last because it needs the controls and the ties; it leaves the page filled and its
    // texts noted.
    PSHEINLESEN();
}

// Replaces what stands in the edits with the current row, typed but unsaved text included.
void DLGSCHADEN3::PSHEINLESEN() {
    // Lives until the method returns, so it spans the filling, the refresh and the noting. The
    // pictures are therefore refreshed once by an explicit call after the loop.
    const QuietEvents quiet(*this);
    for (const gui::FieldTie& tie : gui::tiesTo(*this, claims_)) {
        const rt::Value v = claims_.fieldGet(tie.field);
        // Character fields are padded with blanks to their width, so the end is trimmed; a value
        // that is no string empties the box.
        control(tie.control)->setText(v.isString() ? rt::rtrim(v.asString()) : std::string());
    }
    REFRESHBITMAPS();
    // Noted after the texts are set, since storing compares the boxes with this state.
    noteShown();
}

// Makes the present texts the ones later changes are measured against. putEntries does not do this
// itself.
void DLGSCHADEN3::noteShown() {
    shown_.noteTied(*this, claims_);
}

void DLGSCHADEN3::PSHSPEICHERN() {
    putEntries(false);
}

// Picks the boxes with the same toStore call as putEntries, so a check and a store given the same
// argument cover the same boxes. Nothing is written here.
gui::Control* DLGSCHADEN3::refusedEntry(bool all) {
    return gui::refusedTiedText(*this, claims_, shown_.toStore(*this, all));
}

// With false, as PSHSPEICHERN passes it, the boxes still showing what was noted are left out.
bool DLGSCHADEN3::putEntries(bool all) {
    return gui::putTiedTexts(*this, claims_, shown_.toStore(*this, all));
}

// The first letter of the field gives the column and the rest gives the box: "stel1" becomes
// "STEL1", then 'S' and "TEL1", and the result is "Sachverständiger Telefon 1".
std::string DLGSCHADEN3::boxLabel(std::string_view field) {
    const std::string name = rt::upper(field);
    // A name needs a prefix and at least one letter after it; anything else has no label here.
    if (name.size() < 2 || (name[0] != 'S' && name[0] != 'P')) return {};
    // The whole remainder must match. "PPLZ" gives "Polizei PLZ", but "PLZ" alone is cut to "LZ"
    // and finds nothing.
    for (const auto& [column, label] : kDlgschaden3Labels)
        if (name.substr(1) == column)
            return std::string(name[0] == 'S' ? "Sachverständiger " : "Polizei ") + label;
    return {};
}

// Judges by the text in the edits, not by the row, so a picture can turn red for a number that is
// not stored yet. Blanks alone count as empty.
void DLGSCHADEN3::REFRESHBITMAPS() {
    for (const NumberIcons& n : kIcons)
        customers::showIconPair(*this, n.grey, n.red, !rt::trim(control(n.edit)->text()).empty());
}

// Refreshes all six pairs whichever control changed, so the event's control need not be looked at.
void DLGSCHADEN3::EDITCHANGE(const gui::ControlEvent& event) {
    DLGSCHADEN3_VO::EDITCHANGE(event);
    REFRESHBITMAPS();
}

void DLGSCHADEN3::MOUSEMOVE(const gui::MouseEvent& event) {
    DLGSCHADEN3_VO::MOUSEMOVE(event);
    links_.moved(*this, event.position);
}

// After the base class has had the event, links_ gets the whole of it and can run the action added
// for a picture in the constructor.
void DLGSCHADEN3::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    DLGSCHADEN3_VO::MOUSEBUTTONDOWN(event);
    links_.pressed(*this, event);
}

// Both arguments are field names, not values. Reading the row means that a number just typed is
// dialled only once it has been stored.
void DLGSCHADEN3::dial(const char* number, const char* name) {
    const rt::Value n = claims_.fieldGet(number);
    const rt::Value who = claims_.fieldGet(name);
    // The name loses its padding while the number goes on as stored. A value that is no string is
    // passed as an empty text, and the call is still made.
    TELEFONIEREN(n.isString() ? n.asString() : std::string(),
                 who.isString() ? rt::rtrim(who.asString()) : std::string());
}

// The first address line of the same column goes along as the name, for both of its numbers.
void DLGSCHADEN3::PSHSTEL1() {
    dial("STEL1", "SZEILE1");
}
void DLGSCHADEN3::PSHSTEL2() {
    dial("STEL2", "SZEILE1");
}
void DLGSCHADEN3::PSHPTEL1() {
    dial("PTEL1", "PZEILE1");
}
void DLGSCHADEN3::PSHPTEL2() {
    dial("PTEL2", "PZEILE1");
}

// Looks at the edits, so unsaved text counts as content and a box with nothing but blanks does
// not. The pictures and labels have no ties and play no part.
bool DLGSCHADEN3::isBlank() const {
    for (const gui::FieldTie& tie : fieldTies())
        if (!rt::trim(control(tie.control)->text()).empty()) return false;
    return true;
}

}  // namespace contracts
