// The employer page of the customer window: employers of customer and spouse, income figures.
#include "main/customers/tabbetrieb.h"

#include "main/customers/addressrules.h"
#include "main/customers/pagerules.h"
#include "main/documents/rtfreplace.h"
#include "main/documents/wordprocessor.h"
#include "main/shell/fundiv.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

using gui::ControlKind;
// Heads the three titled group boxes and the captions TXT1 and TXT2. The control rows hold its
// address, so it has to stay an object of static lifetime.
constexpr gui::FontSpec kTabbetriebBold{"MS Sans Serif", 8, true};
constexpr const char* kTabbetriebEdit = "SLESELECTION0";

// Columns: row labels, customer, spouse. Icons stand left of the communication fields.
constexpr int kLabelX = 10;
// The postcode and the town share one line in each column and end flush with the longer edits: 142
// + 32 + 132 = 306 = 142 + 164 for the customer, and 320 + 32 + 130 = 482 = 320 + 162 for the
// spouse. Change the widths together.
constexpr int kCustX = 142;
constexpr int kSpouseX = 320;
constexpr int kIconW = 24;
// The icon takes 24 units and 4 stay free, so the customer's telephone edit starts at 142 + 28 =
// 170 while its icon ends at 166.
constexpr int kCommX = 28;  // communication field right of its icon

// The text is 8 high and an edit 12, so the offset of 2 centres the label on the edit that is
// given the same yy.
#define TARVIK_LABEL(i, t, yy)                                                           \
    {                                                                                    \
        .id = i, .kind = ControlKind::FixedText, .text = t, .x = kLabelX, .y = (yy) + 2, \
        .width = 120, .height = 8                                                        \
    }
// The name does double duty: it finds the edit through control() and is also the name of the
// record's field, as with BETRTEL, which the icon table and PSHBETRTEL read from the server.
#define TARVIK_EDIT(i, n, xx, yy, w)                                                           \
    {                                                                                          \
        .id = i, .kind = ControlKind::SingleLineEdit, .name = n, .x = xx, .y = yy, .width = w, \
        .height = 12, .className = kTabbetriebEdit                                             \
    }
#define TARVIK_ICON(i, n, b, xx, yy, h)                                                          \
    {                                                                                            \
        .id = i, .kind = ControlKind::FixedBitmap, .name = n, .x = xx, .y = yy, .width = kIconW, \
        .height = h, .bitmap = b                                                                 \
    }

// The grey and the coloured icon of a pair lie on the same rectangle: rows 144 and 154 both stand
// at x 142, y 103 with height 18. Whoever moves or resizes one must do the same to its twin, or
// the picture jumps when the colour changes. The e-mail label is written out because it carries a
// name, which TARVIK_LABEL does not set; its y of 152 is the usual 150 + 2.
constexpr gui::ControlRow kTabbetriebRows[] = {
    TARVIK_LABEL(100, "&Geschäft:", 28),
    TARVIK_EDIT(101, "BETRIEB", kCustX, 28, 164),
    TARVIK_LABEL(102, "&Ansprechpartner:", 42),
    TARVIK_EDIT(103, "BETRANSPR", kCustX, 42, 164),
    TARVIK_LABEL(104, "Stra&ße:", 56),
    TARVIK_EDIT(105, "BETRSTRASS", kCustX, 56, 164),
    TARVIK_LABEL(106, "&PLZ/Ort:", 70),
    TARVIK_EDIT(107, "BETRPLZ", kCustX, 70, 28),
    TARVIK_EDIT(108, "BETRORT", kCustX + 32, 70, 132),
    TARVIK_LABEL(109, "Telefon:", 106),
    TARVIK_EDIT(110, "BETRTEL", kCustX + kCommX, 106, 90),
    TARVIK_LABEL(111, "Fax:", 128),
    TARVIK_EDIT(112, "BETRFAX", kCustX + kCommX, 128, 90),
    TARVIK_EDIT(113, "BETRMAIL", kCustX + kCommX, 150, 136),
    TARVIK_LABEL(114, "Anzahl Gehälter:", 188),
    TARVIK_EDIT(115, "ANZG", kCustX, 188, 50),
    TARVIK_LABEL(116, "mtl. Brutto EK:", 202),
    TARVIK_EDIT(117, "BRUTTOEK", kCustX, 202, 60),
    TARVIK_LABEL(118, "mtl. Netto EK:", 216),
    TARVIK_EDIT(119, "NETTOEK", kCustX, 216, 60),
    TARVIK_LABEL(120, "Sonstige EK:", 230),
    TARVIK_EDIT(121, "SONSTEK", kCustX, 230, 60),
    TARVIK_EDIT(122, "BGESCHAEFT", kSpouseX, 28, 162),
    TARVIK_EDIT(123, "BGANSPR", kSpouseX, 42, 162),
    TARVIK_EDIT(124, "BGSTRASSE", kSpouseX, 56, 162),
    TARVIK_EDIT(125, "BGPLZ", kSpouseX, 70, 28),
    TARVIK_EDIT(126, "BGORT", kSpouseX + 32, 70, 130),
    TARVIK_EDIT(127, "BGTEL", kSpouseX + kCommX, 106, 90),
    TARVIK_EDIT(128, "BGFAX", kSpouseX + kCommX, 128, 90),
    TARVIK_EDIT(129, "BGMAIL", kSpouseX + kCommX, 150, 134),
    TARVIK_EDIT(130, "BANZG", kSpouseX, 188, 50),
    TARVIK_EDIT(131, "BBRUTTOEK", kSpouseX, 202, 60),
    TARVIK_EDIT(132, "BNETTOEK", kSpouseX, 216, 60),
    TARVIK_EDIT(133, "BSONSTEK", kSpouseX, 230, 60),
    {.id = 134,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .x = kCustX + 12,
     .y = 4,
     .width = 158,
     .height = 10,
     .font = &kTabbetriebBold},
    {.id = 135,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .x = kSpouseX + 12,
     .y = 4,
     .width = 156,
     .height = 10,
     .font = &kTabbetriebBold},
    {.id = 136,
     .kind = ControlKind::RadioButton,
     .name = "RDB1",
     .x = kCustX,
     .y = 4,
     .width = 10,
     .height = 10,
     .style = gui::style::Group},
    {.id = 137,
     .kind = ControlKind::RadioButton,
     .name = "RDB2",
     .x = kSpouseX,
     .y = 4,
     .width = 10,
     .height = 10},
    TARVIK_ICON(138, "VERWFAX1", "VerwFax1", kCustX, 126, 15),
    TARVIK_ICON(139, "VERWFAX2", "VerwFax1", kSpouseX, 126, 15),
    {.id = 140,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX1",
     .text = "Geschäftsadresse",
     .x = 4,
     .y = 16,
     .width = 132,
     .height = 74,
     .font = &kTabbetriebBold},
    {.id = 141,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX2",
     .x = 138,
     .y = 16,
     .width = 174,
     .height = 74},
    {.id = 142,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX3",
     .x = 316,
     .y = 16,
     .width = 172,
     .height = 74},
    {.id = 143,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX4",
     .text = "Kommunikation",
     .x = 4,
     .y = 94,
     .width = 132,
     .height = 78,
     .font = &kTabbetriebBold},
    TARVIK_ICON(144, "VERWTEL1", "VerwTel1a", kCustX, 103, 18),
    {.id = 145,
     .kind = ControlKind::FixedText,
     .name = "TXTEMAIL",
     .text = "E-Mail:",
     .x = kLabelX,
     .y = 152,
     .width = 120,
     .height = 8},
    TARVIK_ICON(146, "VERWMAIL1", "VerwMail1", kCustX, 147, 18),
    {.id = 147,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX5",
     .x = 138,
     .y = 94,
     .width = 174,
     .height = 78},
    {.id = 148,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX6",
     .x = 316,
     .y = 94,
     .width = 172,
     .height = 78},
    TARVIK_ICON(149, "VERWTEL2", "VerwTel1a", kSpouseX, 103, 18),
    TARVIK_ICON(150, "VERWMAIL2", "VerwMail1", kSpouseX, 147, 18),
    {.id = 151,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX7",
     .text = "Einkommen (EK)",
     .x = 4,
     .y = 176,
     .width = 132,
     .height = 72,
     .font = &kTabbetriebBold},
    {.id = 152,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX8",
     .x = 138,
     .y = 176,
     .width = 174,
     .height = 72},
    {.id = 153,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX9",
     .x = 316,
     .y = 176,
     .width = 172,
     .height = 72},
    TARVIK_ICON(154, "VERWTEL2A", "VerwTel2a", kCustX, 103, 18),
    TARVIK_ICON(155, "VERWFAX2A", "VerwFax2", kCustX, 126, 15),
    TARVIK_ICON(156, "VERWMAIL2A", "VerwMail2", kCustX, 147, 18),
    TARVIK_ICON(157, "VERWTEL2B", "VerwTel2a", kSpouseX, 103, 18),
    TARVIK_ICON(158, "VERWFAX2B", "VerwFax2", kSpouseX, 126, 15),
    TARVIK_ICON(159, "VERWMAIL2B", "VerwMail2", kSpouseX, 147, 18),
};

#undef TARVIK_LABEL
#undef TARVIK_EDIT
#undef TARVIK_ICON

// The right-hand boxes end at 316 + 172 = 488, which leaves the same margin of 4 as on the left
// side.
constexpr gui::FormSpec kTabbetriebForm{.name = "tabBetrieb_vo",
                                        .caption = "Betrieb",
                                        .width = 492,
                                        .height = 254,
                                        .font = {"MS Sans Serif", 8},
                                        .controls = kTabbetriebRows};

// Text pictures of the edits: field and places.
constexpr std::pair<const char*, int> kTabbetriebTextPictures[] = {
    {"BETRIEB", 35},    {"BGESCHAEFT", 35}, {"BETRANSPR", 30}, {"BGANSPR", 30},
    {"BETRSTRASS", 35}, {"BGSTRASSE", 25},  {"BETRORT", 30},   {"BGORT", 25},
};

// The icon pairs: field, grey icon, coloured icon.
constexpr IconPair kTabbetriebIcons[] = {
    {"BETRTEL", "VERWTEL1", "VERWTEL2A"},    {"BETRFAX", "VERWFAX1", "VERWFAX2A"},
    {"BETRMAIL", "VERWMAIL1", "VERWMAIL2A"}, {"BGTEL", "VERWTEL2", "VERWTEL2B"},
    {"BGFAX", "VERWFAX2", "VERWFAX2B"},      {"BGMAIL", "VERWMAIL2", "VERWMAIL2B"},
};

}  // namespace

TARVIK_COMMAND_TABLE(TABBETRIEB_VO, fw::TABTAB)

const gui::FormSpec& TABBETRIEB_VO::form() {
    // The constant has static lifetime, so the reference stays valid independently of any page.
    return kTabbetriebForm;
}

TABBETRIEB_VO::TABBETRIEB_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    // The controls are created here, in the base class, so the body of the TABBETRIEB constructor
    // can already look them up by name.
    gui::buildForm(*this, kTabbetriebForm);
}

// Ties each command name to its method. The compiler checks the method but not the string, so a
// renamed command needs its text changed here as well.
TARVIK_COMMAND_TABLE(TABBETRIEB, TABBETRIEB_VO, {"PSHBETRTEL", &TABBETRIEB::PSHBETRTEL},
                     {"PSHBGTEL", &TABBETRIEB::PSHBGTEL}, {"PSHBETRMAIL", &TABBETRIEB::PSHBETRMAIL},
                     {"PSHBGMAIL", &TABBETRIEB::PSHBGMAIL},
                     {"DATEITEXTVERARBEITUNG", &TABBETRIEB::DATEITEXTVERARBEITUNG})

TABBETRIEB::TABBETRIEB(gui::Window* owner, int id, dbf::DbServer* server)
    : TABBETRIEB_VO(owner, id, server) {
    // The links are registered under the grey icons' names; the coloured twins cover the same
    // places. The two fax icons get no link. The lambdas hold this, which is sound because links_
    // is a member and goes away with the page.
    links_.add("VERWTEL1", [this] { PSHBETRTEL(); });
    links_.add("VERWMAIL1", [this] { PSHBETRMAIL(); });
    links_.add("VERWTEL2", [this] { PSHBGTEL(); });
    links_.add("VERWMAIL2", [this] { PSHBGMAIL(); });
    auto* rdb1 = control<gui::RadioButton>("RDB1");
    auto* rdb2 = control<gui::RadioButton>("RDB2");
    // The two buttons form one group, and RDB1 starts pressed, so the employer letter goes to the
    // customer's employer until the user picks RDB2. DATEITEXTVERARBEITUNG relies on this, since
    // it asks RDB1 alone.
    rdb1->groupWith(*rdb2);
    rdb1->setChecked(true);
    // Each name in the table must belong to an edit in kTabbetriebRows, because the result of the
    // lookup is used without a check. The lengths are not the same on both sides: BETRSTRASS takes
    // 35 places, BGSTRASSE 25.
    for (const auto& [name, places] : kTabbetriebTextPictures)
        control<gui::SingleLineEdit>(name)->setPicture(textPicture(places));
    // The picture only shapes what can be typed, five places for digits; whether the finished
    // entry is acceptable is decided in entryRefusal.
    control<gui::SingleLineEdit>("BETRPLZ")->setPicture("99999");
    control<gui::SingleLineEdit>("BGPLZ")->setPicture("99999");
}

// An empty answer means that nothing speaks against the entry. That holds for every control but
// the two postcodes and for values that are not text; the type is tested first because asString is
// called on the value afterwards.
std::string TABBETRIEB::entryRefusal(const gui::Control& control, const rt::Value& value) {
    if ((control.name() != "BETRPLZ" && control.name() != "BGPLZ") || !value.isString()) return {};
    // An employer's address names no country: an employer abroad keeps its postcode.
    return postcodeWithoutCountryRefusal(value.asString());
}

// Fills nothing itself: the enabled state, captions and icons are set in NOTIFY when the record
// change arrives.
void TABBETRIEB::LINKSERVER() {
    linkOwnerServer(*this);
}

// The base class handles the notification first, and its answer is handed back unchanged whatever
// the page does afterwards.
bool TABBETRIEB::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABBETRIEB_VO::NOTIFY(code, description);
    using N = dbf::Notification;
    // Must stay ahead of the rest, because isFirmCustomer and setCaptions use the server without
    // testing it.
    if (server() == nullptr) return answer;
    if (isRecordChange(code)) {
        const bool firm = isFirmCustomer(*server());
        // Runs in both directions: moving from a firm to a private customer enables all controls
        // again. A control that is to stay disabled for another reason would have to be disabled
        // after this loop.
        for (gui::Control* c : controls()) c->setEnabled(!firm);
        setCaptions();
        REFRESHBITMAPS();
    } else if (code == N::FieldChange) {
        // A changed field may be the salutation, the last name or one of the six communication
        // fields, so captions and icons are both renewed. The enabled state is left to the record
        // change.
        setCaptions();
        REFRESHBITMAPS();
    }
    return answer;
}

// Expects a linked server. With ANREDE "Herr" and NNAME "Müller" the captions read "Herr Müller"
// and "Frau Müller"; a salutation that does not begin with "Herr" gives "Herr" for the second one.
void TABBETRIEB::setCaptions() {
    dbf::DbServer& db = *server();
    const std::string anrede = db.fieldText("ANREDE");
    // A firm has no couple to name, so both captions are emptied; otherwise those of the previous
    // record would stay.
    if (isFirmSalutation(anrede)) {
        control("TXT1")->setText("");
        control("TXT2")->setText("");
        return;
    }
    const std::string nname = db.fieldText("NNAME");
    // The inner trim takes the padding off the salutation so that just one blank precedes the
    // name; the outer one removes that blank again when NNAME is empty.
    control("TXT1")->setText(rt::trim(rt::trim(anrede) + " " + nname));
    control("TXT2")->setText(
        rt::trim(std::string(beginsWith(anrede, "Herr") ? "Frau" : "Herr") + " " + nname));
}

void TABBETRIEB::REFRESHBITMAPS() {
    // Tests the server itself because the method is public and can be called before the page is
    // linked.
    if (server() != nullptr) refreshIconPairs(*this, *server(), kTabbetriebIcons);
}

void TABBETRIEB::MOUSEMOVE(const gui::MouseEvent& event) {
    TABBETRIEB_VO::MOUSEMOVE(event);
    // Hovering needs the position alone, while the press in MOUSEBUTTONDOWN passes on the whole
    // event.
    links_.moved(*this, event.position);
}

void TABBETRIEB::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    TABBETRIEB_VO::MOUSEBUTTONDOWN(event);
    links_.pressed(*this, event);
}

// Number and business name both come from the record, not from the edits. Without a server nothing
// is dialled.
void TABBETRIEB::PSHBETRTEL() {
    if (server() != nullptr)
        TELEFONIEREN(server()->fieldText("BETRTEL"), server()->fieldText("BETRIEB"));
}

void TABBETRIEB::PSHBGTEL() {
    if (server() != nullptr)
        TELEFONIEREN(server()->fieldText("BGTEL"), server()->fieldText("BGESCHAEFT"));
}

// Takes the address as it stands in the edit, so it needs no server, unlike the two telephone
// methods.
void TABBETRIEB::PSHBETRMAIL() {
    SENDEMAIL(control("BETRMAIL")->text());
}

void TABBETRIEB::PSHBGMAIL() {
    SENDEMAIL(control("BGMAIL")->text());
}

// Works from the record alone and touches no control. ANREDE "Herr", TITEL "Dr.", VNAME "Hans" and
// NNAME "Müller" give "Herrn", "Dr. Hans Müller" and "Sehr geehrter Herr Dr. Müller"; "Frau"
// without a title gives "Frau" and "Sehr geehrte Frau Müller".
EmployerLetter TABBETRIEB::letterFor(dbf::DbServer& db, bool spouse) {
    const std::string s = db.fieldText(spouse ? "EHEG" : "ANREDE");
    const std::string t = rt::trim(db.fieldText(spouse ? "EHETITEL" : "TITEL"));
    const std::string f = db.fieldText(spouse ? "EHEGATTE" : "VNAME");
    std::string surname = rt::trim(db.fieldText("NNAME"));
    // The spouse may carry a last name of their own.
    if (spouse && !db.fieldTrimmed("EHENNAME").empty()) surname = db.fieldTrimmed("EHENNAME");
    // The title brings its own trailing blank, so an empty title leaves no double blank in the
    // name or the salutation line.
    const std::string title = t.empty() ? "" : t + " ";
    // Decides two endings at once: the "n" of "Herrn" in the address and the "r" of "geehrter" in
    // the salutation.
    const bool herr = beginsWith(s, "Herr");
    // Picks the customer's or the spouse's field from each pair and trims it, so the lines below
    // need no case of their own.
    auto field = [&](const char* own, const char* partner) {
        return rt::trim(db.fieldText(spouse ? partner : own));
    };
    EmployerLetter letter;
    letter.addressLine = rt::trim(s) + (herr ? "n" : "");
    letter.name = title + rt::trim(f) + " " + surname;
    letter.business = field("BETRIEB", "BGESCHAEFT");
    letter.contact = field("BETRANSPR", "BGANSPR");
    letter.street = field("BETRSTRASS", "BGSTRASSE");
    // The blank between postcode and town is always written, even when one or both of the fields
    // are empty.
    letter.place = field("BETRPLZ", "BGPLZ") + " " + field("BETRORT", "BGORT");
    letter.salutationLine =
        std::string("Sehr geehrte") + (herr ? "r " : " ") + rt::trim(s) + " " + title + surname;
    return letter;
}

void TABBETRIEB::DATEITEXTVERARBEITUNG() {
    if (server() == nullptr) return;
    // RDB1 and RDB2 exclude each other, so "RDB1 not pressed" stands for the spouse.
    const bool spouse = !control<gui::RadioButton>("RDB1")->isChecked();
    const EmployerLetter letter = letterFor(*server(), spouse);
    documents::EmployerLetterValues values;
    // The same file name is spelled out in the error message below; change both together.
    values.templateName = "BriefB.rtf";
    values.anrede = letter.addressLine;
    values.namen = letter.name;
    values.betrieb = letter.business;
    values.ansprechpartner = letter.contact;
    values.strasse = letter.street;
    values.ort = letter.place;
    values.anredeText = letter.salutationLine;
    const documents::FilledLetter filled = documents::RTFREPLACEBETRIEB(this, values);
    // The result may hold no letter, and it is dereferenced only after this test.
    if (!filled) {
        gui::errorBox(this, "Brief an den Arbeitgeber",
                      "Der Brief kann nicht geschrieben werden: die Vorlage BriefB.rtf fehlt im "
                      "Textordner oder kann nicht gelesen werden, oder der Brief kann nicht "
                      "gespeichert werden.");
        return;
    }
    documents::openInWordProcessor(*this, *filled);
}

}  // namespace customers
