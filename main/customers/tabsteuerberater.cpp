// The tax page of the customer window: the tax adviser, wage-tax card and identity papers.
#include "main/customers/tabsteuerberater.h"

#include "main/customers/addressrules.h"
#include "main/customers/pagerules.h"
#include "main/shell/fundiv.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kTabsteuerberaterBold{"MS Sans Serif", 8, true};
// Shared by all edits of this page through TARVIK_EDIT.
constexpr const char* kTabsteuerberaterEdit = "SLESELECTION0";

// Label and edit of one line are given the same y. The label is 8 high and the edit 12, so the 2
// added here centres it: for y 28 the edit covers 28 to 40 and the label 30 to 38.
#define TARVIK_LABEL(i, n, t, xx, yy, w)                                                       \
    {                                                                                          \
        .id = i, .kind = ControlKind::FixedText, .name = n, .text = t, .x = xx, .y = (yy) + 2, \
        .width = w, .height = 8                                                                \
    }
#define TARVIK_EDIT(i, n, xx, yy, w)                                                           \
    {                                                                                          \
        .id = i, .kind = ControlKind::SingleLineEdit, .name = n, .x = xx, .y = yy, .width = w, \
        .height = 12, .className = kTabsteuerberaterEdit                                       \
    }
// All icons share one column, from x 58 to 82, between the labels that end at 56 and the edits
// that begin at 88.
#define TARVIK_ICON(i, n, b, yy, h)                                                          \
    {                                                                                        \
        .id = i, .kind = ControlKind::FixedBitmap, .name = n, .x = 58, .y = yy, .width = 24, \
        .height = h, .bitmap = b                                                             \
    }

// The tax card labels are 100 wide and so end at 354, just before their edits at 358. Moving this
// value moves the labels but not the edits, whose x is written out in the rows.
constexpr int kPapersX = 254;  // labels of the tax card and the papers

// Rows with nullptr as name cannot be looked up by name and serve as plain text. The icons come in
// pairs on the same spot, such as VERWTEL1 and VERWTEL2A, both at y 136, so the two pictures of a
// pair cover each other if both are visible.
constexpr gui::ControlRow kTabsteuerberaterRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Steuerberater von",
     .x = 7,
     .y = 4,
     .width = 479,
     .height = 10,
     .font = &kTabsteuerberaterBold},
    TARVIK_LABEL(101, "TXT2", "Anrede:", 10, 28, 50),
    TARVIK_EDIT(102, "STANREDE", 64, 28, 70),
    TARVIK_LABEL(103, "TXT3", "Titel:", 10, 42, 50),
    TARVIK_EDIT(104, "STTITEL", 64, 42, 70),
    TARVIK_LABEL(105, "TXT4", "Vorname:", 10, 56, 50),
    TARVIK_EDIT(106, "STVNAME", 64, 56, 130),
    TARVIK_LABEL(107, "TXT5", "Nachname:", 10, 70, 50),
    TARVIK_EDIT(108, "STNNAME", 64, 70, 150),
    TARVIK_LABEL(109, "TXT6", "Straße:", 10, 84, 50),
    TARVIK_EDIT(110, "STSTRASSE", 64, 84, 150),
    TARVIK_LABEL(111, "TXT7", "L/PLZ/Ort:", 10, 98, 50),
    TARVIK_EDIT(112, "STLAND", 64, 98, 20),
    TARVIK_EDIT(113, "STPLZ", 88, 98, 28),
    TARVIK_EDIT(114, "STORT", 120, 98, 118),
    TARVIK_LABEL(115, "TXT8", "Telefon:", 10, 140, 46),
    TARVIK_EDIT(116, "STTEL1", 88, 140, 90),
    TARVIK_LABEL(117, "TXT9", "Telefon:", 10, 162, 46),
    TARVIK_EDIT(118, "STTEL2", 88, 162, 90),
    TARVIK_LABEL(119, "TXT10", "Fax.:", 10, 184, 46),
    TARVIK_EDIT(120, "STFAX", 88, 184, 90),
    TARVIK_EDIT(121, "STEMAIL", 88, 206, 150),
    TARVIK_ICON(122, "VERWFAX1", "VerwFax1", 182, 15),
    TARVIK_LABEL(123, nullptr, "Steuerklasse:", kPapersX, 28, 100),
    TARVIK_EDIT(124, "STKLASSE", 358, 28, 20),
    TARVIK_LABEL(125, nullptr, "Kirchensteuer %:", kPapersX, 42, 100),
    TARVIK_EDIT(126, "STKIST", 358, 42, 40),
    TARVIK_LABEL(127, nullptr, "Lohn/Eink.-Steuer p.a.:", kPapersX, 56, 100),
    TARVIK_EDIT(128, "STEINKST", 358, 56, 60),
    TARVIK_LABEL(129, nullptr, "Steuerfreibeträge a.LSK:", kPapersX, 70, 100),
    TARVIK_EDIT(130, "STFREI", 358, 70, 60),
    TARVIK_LABEL(131, nullptr, "Nutzung §§10e,7b:", kPapersX, 84, 100),
    TARVIK_EDIT(132, "ST10E", 358, 84, 20),
    {.id = 133,
     .kind = ControlKind::GroupBox,
     .name = "GRPSTEUERKARTE",
     .text = "Angaben zur Steuerkarte",
     .x = 248,
     .y = 16,
     .width = 240,
     .height = 88,
     .font = &kTabsteuerberaterBold},
    {.id = 134,
     .kind = ControlKind::GroupBox,
     .name = "GRPSTEUERBERATER",
     .text = "Angaben zum Steuerberater",
     .x = 4,
     .y = 16,
     .width = 240,
     .height = 100,
     .font = &kTabsteuerberaterBold},
    {.id = 135,
     .kind = ControlKind::GroupBox,
     .name = "GRPKOMMUNIKATION",
     .text = "Kommunikation",
     .x = 4,
     .y = 122,
     .width = 240,
     .height = 106,
     .font = &kTabsteuerberaterBold},
    TARVIK_LABEL(136, "TXT16", "E-Mail:", 10, 206, 46),
    TARVIK_ICON(137, "VERWTEL1", "VerwTel1a", 136, 18),
    TARVIK_ICON(138, "VERWTEL2", "VerwTel1b", 158, 18),
    TARVIK_ICON(139, "VERWMAIL1", "VerwMail1", 202, 18),
    TARVIK_ICON(140, "VERWTEL2A", "VerwTel2a", 136, 18),
    TARVIK_ICON(141, "VERWTEL2B", "VerwTel2a", 158, 18),
    TARVIK_ICON(142, "VERWFAX2", "VerwFax2", 182, 15),
    TARVIK_ICON(143, "VERWMAIL2", "VerwMail2", 202, 18),
    {.id = 144,
     .kind = ControlKind::GroupBox,
     .name = "GRPSTEUERKARTE1",
     .text = "Ausweisangaben",
     .x = 248,
     .y = 108,
     .width = 240,
     .height = 120,
     .font = &kTabsteuerberaterBold},
    {.id = 145,
     .kind = ControlKind::FixedText,
     .text = "Personalausweis:",
     .x = kPapersX,
     .y = 134,
     .width = 90,
     .height = 8,
     .font = &kTabsteuerberaterBold},
    TARVIK_LABEL(146, nullptr, "Ehemann:", 306, 120, 88),
    TARVIK_LABEL(147, nullptr, "Ehefrau:", 398, 120, 86),
    TARVIK_LABEL(148, nullptr, "Nummer:", kPapersX, 146, 48),
    TARVIK_LABEL(149, nullptr, "Ort:", kPapersX, 160, 48),
    {.id = 150,
     .kind = ControlKind::FixedText,
     .text = "Reisepass:",
     .x = kPapersX,
     .y = 178,
     .width = 90,
     .height = 8,
     .font = &kTabsteuerberaterBold},
    TARVIK_LABEL(151, nullptr, "Nummer:", kPapersX, 190, 48),
    TARVIK_LABEL(152, nullptr, "Ort:", kPapersX, 204, 48),
    TARVIK_EDIT(153, "AUSWEISNR1", 306, 146, 88),
    TARVIK_EDIT(154, "AUSWEISNR2", 398, 146, 86),
    TARVIK_EDIT(155, "AUSORT1", 306, 160, 88),
    TARVIK_EDIT(156, "AUSORT2", 398, 160, 86),
    TARVIK_EDIT(157, "AUSWEISNR3", 306, 190, 88),
    TARVIK_EDIT(158, "AUSWEISNR4", 398, 190, 86),
    TARVIK_EDIT(159, "AUSORT3", 306, 204, 88),
    TARVIK_EDIT(160, "AUSORT4", 398, 204, 86),
};

#undef TARVIK_LABEL
#undef TARVIK_EDIT
#undef TARVIK_ICON

constexpr gui::FormSpec kTabsteuerberaterForm{.name = "tabSteuerberater_vo",
                                              .caption = "Steuer/Sonstiges",
                                              .width = 492,
                                              .height = 254,
                                              .font = {"MS Shell Dlg", 8},
                                              .controls = kTabsteuerberaterRows};

// Field name and number of places for textPicture. Each name must be a single-line edit of the
// form, because the constructor fetches it as one. STLAND and STPLZ are not listed, as they get
// pictures of their own.
constexpr std::pair<const char*, int> kTabsteuerberaterTextPictures[] = {
    {"STANREDE", 15}, {"STTITEL", 15},   {"STVNAME", 30},
    {"STNNAME", 35},  {"STSTRASSE", 35}, {"STORT", 30},
};

// Each row names a field of the record and the two icons that share the place beside it. In the
// telephone and mail rows, the first icon is the one the constructor links to an action, so the
// order within a row matters.
constexpr IconPair kTabsteuerberaterIcons[] = {
    {"STTEL1", "VERWTEL1", "VERWTEL2A"},
    {"STTEL2", "VERWTEL2", "VERWTEL2B"},
    {"STFAX", "VERWFAX1", "VERWFAX2"},
    {"STEMAIL", "VERWMAIL1", "VERWMAIL2"},
};

}  // namespace

TARVIK_COMMAND_TABLE(TABSTEUERBERATER_VO, fw::TABTAB)

const gui::FormSpec& TABSTEUERBERATER_VO::form() {
    return kTabsteuerberaterForm;
}

TABSTEUERBERATER_VO::TABSTEUERBERATER_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    gui::buildForm(*this, kTabsteuerberaterForm);
}

// The form has no push buttons with these names. The telephone and mail methods are reached on the
// page through the icon links set in the constructor, and by name through this table.
TARVIK_COMMAND_TABLE(TABSTEUERBERATER, TABSTEUERBERATER_VO,
                     {"PSHSTTEL1", &TABSTEUERBERATER::PSHSTTEL1},
                     {"PSHSTTEL2", &TABSTEUERBERATER::PSHSTTEL2},
                     {"PSHSTMAIL", &TABSTEUERBERATER::PSHSTMAIL},
                     {"DATEITEXTVERARBEITUNG", &TABSTEUERBERATER::DATEITEXTVERARBEITUNG})

TABSTEUERBERATER::TABSTEUERBERATER(gui::Window* owner, int id, dbf::DbServer* server)
    : TABSTEUERBERATER_VO(owner, id, server) {
    // The base constructor has already built the form, so the icons named here exist. The actions
    // capture this, which holds because links_ is a member and does not outlive the page. The fax
    // icon gets no action.
    links_.add("VERWTEL1", [this] { PSHSTTEL1(); });
    links_.add("VERWTEL2", [this] { PSHSTTEL2(); });
    links_.add("VERWMAIL1", [this] { PSHSTMAIL(); });
    for (const auto& [name, places] : kTabsteuerberaterTextPictures)
        control<gui::SingleLineEdit>(name)->setPicture(textPicture(places));
    // In picture notation "!" turns a letter into a capital and "9" takes a digit, so the country
    // has up to three capitals and the postcode up to five digits.
    control<gui::SingleLineEdit>("STLAND")->setPicture("!!!");
    control<gui::SingleLineEdit>("STPLZ")->setPicture("99999");
}

// An empty answer means no objection. Only a text entered in STPLZ is examined; every other
// control or type of value passes. The country is read from the edit and not from the record, so
// one that was just typed already decides which postcodes fit. The parameter hides the method
// control(), hence the this->.
std::string TABSTEUERBERATER::entryRefusal(const gui::Control& control, const rt::Value& value) {
    if (control.name() != "STPLZ" || !value.isString()) return {};
    return postcodeRefusal(this->control("STLAND")->text(), value.asString());
}

void TABSTEUERBERATER::LINKSERVER() {
    linkOwnerServer(*this);
}

// Unlike the notes page, this one also reacts to a field change, because typing or clearing a
// number or mail address can change which icon belongs beside it. The title names the customer of
// the record, not the adviser. The base goes first and its answer is returned as it is.
bool TABSTEUERBERATER::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABSTEUERBERATER_VO::NOTIFY(code, description);
    if (server() != nullptr && (isRecordChange(code) || code == dbf::Notification::FieldChange)) {
        control("TXT1")->setText("Steuerberater von " + addressedName(*server()));
        REFRESHBITMAPS();
    }
    return answer;
}

// Tests the server itself, so a call before the page is linked does nothing.
void TABSTEUERBERATER::REFRESHBITMAPS() {
    if (server() != nullptr) refreshIconPairs(*this, *server(), kTabsteuerberaterIcons);
}

// The base sees the movement first, then links_ compares the position with the icons registered in
// the constructor.
void TABSTEUERBERATER::MOUSEMOVE(const gui::MouseEvent& event) {
    TABSTEUERBERATER_VO::MOUSEMOVE(event);
    links_.moved(*this, event.position);
}

// Hands over the whole event and not just the position, since links_ also has to judge the press
// itself. A press on a linked icon ends in one of the three methods below.
void TABSTEUERBERATER::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    TABSTEUERBERATER_VO::MOUSEBUTTONDOWN(event);
    links_.pressed(*this, event);
}

// Number and name come from the record, not from the edits. The name passed along is the
// adviser's, STNNAME, and not the customer's. An empty number is handed on as it is.
void TABSTEUERBERATER::PSHSTTEL1() {
    if (server() != nullptr)
        TELEFONIEREN(server()->fieldText("STTEL1"), server()->fieldText("STNNAME"));
}

// The same path as PSHSTTEL1 with the second number; the name is the same, as both numbers belong
// to one adviser.
void TABSTEUERBERATER::PSHSTTEL2() {
    if (server() != nullptr)
        TELEFONIEREN(server()->fieldText("STTEL2"), server()->fieldText("STNNAME"));
}

// Reads the edit and not the record, so it needs no linked server and takes an address as it
// stands on the screen. No test for an empty address is made here.
void TABSTEUERBERATER::PSHSTMAIL() {
    SENDEMAIL(control("STEMAIL")->text());
}

}  // namespace customers
