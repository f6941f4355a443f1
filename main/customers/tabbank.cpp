// The bank page of the customer window: four bank connections, titled after customer and partner.
#include "main/customers/tabbank.h"

#include "main/customers/pagerules.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

using gui::ControlKind;
// The heading rows below point to this object, so it has to keep static storage; the address of a
// local font could not stand in the constexpr table.
constexpr gui::FontSpec kTabbankBold{"MS Sans Serif", 8, true};
constexpr const char* kTabbankEdit = "SLESELECTION0";

// Two halves of the same make: a label column at the left, two columns of four edits.
constexpr int kUpper = 30;   // first row of the upper half
// The lower half lies 116 units below the upper one. The headings (6 and 122) and the group boxes
// (18 and 134) keep the same distance but are written as plain numbers, so a new value here has to
// be carried over to them by hand.
constexpr int kLower = 146;  // first row of the lower half
// An edit is 12 high, which leaves 4 units between rows. The fourth upper row starts at 30 + 3 *
// 16 = 78 and ends at 90, inside its box, which reaches from 18 to 110. Labels sit 2 units lower
// than their edit to line up with its text.
constexpr int kRow = 16;
constexpr int kLeftX = 92;
// The right column is 202 units from the left one, the same step as between the group boxes (86
// and 288) and the headings (88 and 290). These have to move together.
constexpr int kRightX = 294;

// Each connection has its own set of field names: KONTONR, BLZ, BANK and KINH at the upper left,
// the names beginning with BETR at the upper right, those with a single B before them at the lower
// left and those with BG at the lower right. The ids do not follow this layout: 108 to 111 are
// lower edits, 113 to 119 mix upper right edits with lower labels. The code below finds controls
// by name, so renaming a row also means changing the name lists, or setTitles for TXT1 to TXT4.
constexpr gui::ControlRow kTabbankRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .text = "&Konto-Nr.:",
     .x = 8,
     .y = kUpper + 2,
     .width = 72,
     .height = 8},
    {.id = 101,
     .kind = ControlKind::SingleLineEdit,
     .name = "KONTONR",
     .x = kLeftX,
     .y = kUpper,
     .width = 70,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .text = "Bank&leitzahl:",
     .x = 8,
     .y = kUpper + kRow + 2,
     .width = 72,
     .height = 8},
    {.id = 103,
     .kind = ControlKind::SingleLineEdit,
     .name = "BLZ",
     .x = kLeftX,
     .y = kUpper + kRow,
     .width = 70,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 104,
     .kind = ControlKind::FixedText,
     .text = "&Bank:",
     .x = 8,
     .y = kUpper + 2 * kRow + 2,
     .width = 72,
     .height = 8},
    {.id = 105,
     .kind = ControlKind::SingleLineEdit,
     .name = "BANK",
     .x = kLeftX,
     .y = kUpper + 2 * kRow,
     .width = 150,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .text = "abw.Kto-Inhaber:",
     .x = 8,
     .y = kUpper + 3 * kRow + 2,
     .width = 72,
     .height = 8},
    {.id = 107,
     .kind = ControlKind::SingleLineEdit,
     .name = "KINH",
     .x = kLeftX,
     .y = kUpper + 3 * kRow,
     .width = 110,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 108,
     .kind = ControlKind::SingleLineEdit,
     .name = "BKTONR",
     .x = kLeftX,
     .y = kLower,
     .width = 70,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 109,
     .kind = ControlKind::SingleLineEdit,
     .name = "BBLZ",
     .x = kLeftX,
     .y = kLower + kRow,
     .width = 70,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 110,
     .kind = ControlKind::SingleLineEdit,
     .name = "BBANK",
     .x = kLeftX,
     .y = kLower + 2 * kRow,
     .width = 150,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 111,
     .kind = ControlKind::SingleLineEdit,
     .name = "BKINH",
     .x = kLeftX,
     .y = kLower + 3 * kRow,
     .width = 110,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 112,
     .kind = ControlKind::FixedText,
     .text = "K&onto-Nr.:",
     .x = 8,
     .y = kLower + 2,
     .width = 72,
     .height = 8},
    {.id = 113,
     .kind = ControlKind::SingleLineEdit,
     .name = "BETRKTONR",
     .x = kRightX,
     .y = kUpper,
     .width = 70,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 114,
     .kind = ControlKind::FixedText,
     .text = "Bankleitzahl:",
     .x = 8,
     .y = kLower + kRow + 2,
     .width = 72,
     .height = 8},
    {.id = 115,
     .kind = ControlKind::SingleLineEdit,
     .name = "BETRBLZ",
     .x = kRightX,
     .y = kUpper + kRow,
     .width = 70,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 116,
     .kind = ControlKind::FixedText,
     .text = "Bank:",
     .x = 8,
     .y = kLower + 2 * kRow + 2,
     .width = 72,
     .height = 8},
    {.id = 117,
     .kind = ControlKind::SingleLineEdit,
     .name = "BETRBANK",
     .x = kRightX,
     .y = kUpper + 2 * kRow,
     .width = 150,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 118,
     .kind = ControlKind::FixedText,
     .text = "abw.Kto-Inhaber:",
     .x = 8,
     .y = kLower + 3 * kRow + 2,
     .width = 72,
     .height = 8},
    {.id = 119,
     .kind = ControlKind::SingleLineEdit,
     .name = "BETRKINH",
     .x = kRightX,
     .y = kUpper + 3 * kRow,
     .width = 110,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 120,
     .kind = ControlKind::SingleLineEdit,
     .name = "BGKTONR",
     .x = kRightX,
     .y = kLower,
     .width = 70,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 121,
     .kind = ControlKind::SingleLineEdit,
     .name = "BGBLZ",
     .x = kRightX,
     .y = kLower + kRow,
     .width = 70,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 122,
     .kind = ControlKind::SingleLineEdit,
     .name = "BGBANK",
     .x = kRightX,
     .y = kLower + 2 * kRow,
     .width = 150,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 123,
     .kind = ControlKind::SingleLineEdit,
     .name = "BGKINH",
     .x = kRightX,
     .y = kLower + 3 * kRow,
     .width = 110,
     .height = 12,
     .className = kTabbankEdit},
    {.id = 124,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Herr Privat",
     .x = 88,
     .y = 6,
     .width = 196,
     .height = 10,
     .font = &kTabbankBold},
    {.id = 125,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .text = "Herr Geschäft",
     .x = 290,
     .y = 6,
     .width = 196,
     .height = 10,
     .font = &kTabbankBold},
    {.id = 126,
     .kind = ControlKind::FixedText,
     .name = "TXT3",
     .text = "Frau Privat",
     .x = 88,
     .y = 122,
     .width = 196,
     .height = 10,
     .font = &kTabbankBold},
    {.id = 127,
     .kind = ControlKind::FixedText,
     .name = "TXT4",
     .text = "Frau Geschäft",
     .x = 290,
     .y = 122,
     .width = 196,
     .height = 10,
     .font = &kTabbankBold},
    {.id = 128,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX1",
     .x = 4,
     .y = 18,
     .width = 80,
     .height = 92},
    {.id = 129,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX3",
     .x = 86,
     .y = 18,
     .width = 200,
     .height = 92},
    {.id = 130,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX4",
     .x = 288,
     .y = 18,
     .width = 200,
     .height = 92},
    {.id = 131,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX2",
     .x = 4,
     .y = 134,
     .width = 80,
     .height = 92},
    {.id = 132,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX5",
     .x = 86,
     .y = 134,
     .width = 200,
     .height = 92},
    {.id = 133,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX6",
     .x = 288,
     .y = 134,
     .width = 200,
     .height = 92},
};

// The form encloses its outermost boxes with a small margin: the right ones end at 288 + 200 = 488
// of 492, the lower ones at 134 + 92 = 226 of 254.
constexpr gui::FormSpec kTabbankForm{.name = "tabBank_vo",
                                     .caption = "Bank",
                                     .width = 492,
                                     .height = 254,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kTabbankRows};

// These names repeat the .name entries of the table above. The constructor skips a name it cannot
// find as an edit, so a misspelt one raises no error and merely leaves that edit without its
// picture.
constexpr const char* kBankCodes[] = {"BLZ", "BBLZ", "BETRBLZ", "BGBLZ"};
constexpr const char* kBankNames[] = {"BANK", "BBANK", "BETRBANK", "BGBANK"};

}  // namespace

TARVIK_COMMAND_TABLE(TABBANK_VO, fw::TABTAB)

const gui::FormSpec& TABBANK_VO::form() {
    return kTabbankForm;
}

// The controls are built in this base class because its constructor has finished before the body
// of the TABBANK constructor runs; only then can the edits be found there by name.
TABBANK_VO::TABBANK_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    gui::buildForm(*this, kTabbankForm);
    FIELDKEYS(true);
}

TARVIK_COMMAND_TABLE(TABBANK, TABBANK_VO)

TABBANK::TABBANK(gui::Window* owner, int id, dbf::DbServer* server)
    : TABBANK_VO(owner, id, server) {
    // The picture takes eight digits, the length of a German bank code, in groups of three, three
    // and two: 12345678 is shown as 123 456 78.
    for (const char* name : kBankCodes)
        if (auto* e = control<gui::SingleLineEdit>(name)) e->setPicture("999 999 99");
    // The bank names get a text picture for 30 characters. Account numbers and account holders are
    // in neither list and are given no picture here.
    for (const char* name : kBankNames)
        if (auto* e = control<gui::SingleLineEdit>(name)) e->setPicture(textPicture(30));
}

void TABBANK::LINKSERVER() {
    linkOwnerServer(*this);
}

// The base class handles the notification first, and its answer is returned unchanged. The titles
// are built from salutation and name, so they are renewed when another record comes to the front
// and also after a field change, since either field may have been edited. The description is not
// examined: a change of any field rebuilds all four titles, which costs only a few field reads.
bool TABBANK::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABBANK_VO::NOTIFY(code, description);
    if (isRecordChange(code) || code == dbf::Notification::FieldChange) setTitles();
    return answer;
}

// The result depends on the server's current record alone and touches no control. For a person
// with ANREDE "Herr" and NNAME "Muster", the first title is "Herr Muster", the gap and
// "Privatbankverbindung", the third the same with "Frau Muster". The second and fourth carry no
// name, as they stand to the right of the named ones.
TABBANK::Titles TABBANK::titlesFor(dbf::DbServer& server) {
    const std::string anrede = server.fieldText("ANREDE");
    const std::string salutation = rt::trim(anrede);
    const std::string gap(5, ' ');
    // A firm has no partner, so its connections are numbered 1 to 4 instead of being divided
    // between two people. Its name is read from VNAME, whereas a person's comes from NNAME.
    if (isFirmSalutation(anrede)) {
        const std::string firm = salutation + " " + rt::trim(server.fieldText("VNAME")) + gap;
        return {firm + "Bankverbindung1", "Bankverbindung2", firm + "Bankverbindung3",
                "Bankverbindung4"};
    }
    const std::string name = rt::trim(server.fieldText("NNAME"));
    // The test looks at the start of the untrimmed field, so "Herr" and "Herrn" both give "Frau"
    // as partner. Every other salutation, an empty one included, gives "Herr". The partner is
    // given the customer's own last name.
    const std::string partner = anrede.rfind("Herr", 0) == 0 ? "Frau" : "Herr";
    return {salutation + " " + name + gap + "Privatbankverbindung", "Geschäftsbankverbindung",
            partner + " " + name + gap + "Privatbankverbindung", "Geschäftsbankverbindung"};
}

// Without a server the headings keep the text they have, at first the one from the form table,
// such as "Herr Privat".
void TABBANK::setTitles() {
    dbf::DbServer* db = server();
    if (db == nullptr) return;
    const Titles t = titlesFor(*db);
    // The titles run across and then down: TXT1 and TXT2 head the upper half, TXT3 and TXT4 the
    // lower. The order in titlesFor has to match, or a heading would stand over another person's
    // account.
    control("TXT1")->setText(t.txt1);
    control("TXT2")->setText(t.txt2);
    control("TXT3")->setText(t.txt3);
    control("TXT4")->setText(t.txt4);
}

}  // namespace customers
