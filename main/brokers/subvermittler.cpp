// The broker page's details panel: contact icons, broker contract, resubmission, password.
#include "main/brokers/subvermittler.h"

#include "main/customers/lookuplists.h"
#include "main/shell/scrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/editrules.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/storabletext.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace {

using gui::ControlKind;
// The rows and labels below point to these two fonts, so they need to outlive every use of the
// table.
constexpr gui::FontSpec kSubvermittlerBold{"MS Sans Serif", 8, true};
constexpr gui::FontSpec kSubvermittlerBold10{"MS Sans Serif", 10, true};

// One contact channel: its field, its plain and lit icon, its arrow and the page's command.
struct BrokerChannel {
    // Read by REFRESH to choose the icon and by MOUSEMOVE to show the number or address as text.
    const char* field;
    // Visible while the field is blank or the server stands at its end.
    const char* plain;
    // Lies on the same spot as the plain icon and is visible when the field is filled, so exactly
    // one of the two shows after a REFRESH.
    const char* lit;
    // Marks the channel whose text stands in TXTKOMMUNIKATION.
    const char* arrow;
    const char* command;  // nullptr: the fax, no action
};
// The order is that of the icons from left to right, and the position is the channel number that
// showArrow takes. The loops in showArrow and MOUSEMOVE count to 7, so a further channel needs
// those bounds raised as well.
constexpr BrokerChannel kSubvermittlerChannels[] = {
    {"TELEFONA", "VERWTEL1A", "VERWTEL2A", "VERWPF1A", "PSHTELEFONA"},
    {"TELEFONB", "VERWTEL1B", "VERWTEL2B", "VERWPF1B", "PSHTELEFONB"},
    {"TELEFONC", "VERWTEL1C", "VERWTEL2C", "VERWPF1C", "PSHTELEFONC"},
    {"TELEFOND", "VERWTEL1D", "VERWTEL2D", "VERWPF1D", "PSHTELEFOND"},
    {"FAX", "VERWFAX1", "VERWFAX2", "VERWPF1E", nullptr},
    {"VERMEMAIL1", "VERWMAIL1", "VERWMAIL2", "VERWPF1F", "PSHVERMEMAIL"},
    {"VERMURL", "VERWINT1", "VERWINT2", "VERWPF1G", "PSHINTERNETVERMITTLER"},
};

// The default size is that of a channel icon; the corner pictures pass 12 by 11 and the arrows 8
// by 6.
constexpr gui::ControlRow picture(int id, const char* name, const char* bitmap, int x, int y,
                                  int width = 20, int height = 18) {
    return {.id = id,
            .kind = ControlKind::FixedBitmap,
            .name = name,
            .x = x,
            .y = y,
            .width = width,
            .height = height,
            .bitmap = bitmap};
}
// A label that no code addresses gets nullptr for its name, such as "Beginn:"; only those that
// REFRESH fills need one.
constexpr gui::ControlRow labelSubvermittler(int id, const char* name, const char* text, int x,
                                             int y, int width,
                                             const gui::FontSpec* font = nullptr) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = width,
            .height = 10,
            .font = font};
}
// Icons are 20 wide and 22 apart, so the seven begin at 8, 30, 52 and so on up to 140. An arrow 8
// wide is centred under its icon by adding 6.
constexpr int iconX(int i) {
    return 8 + i * 22;
}

// The lit pictures 131 to 139 repeat the coordinates of their plain partners, so a moved icon has
// to be moved in both places. The password edit starts disabled and is opened only by
// PSHPWAENDERN.
constexpr gui::ControlRow kSubvermittlerRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GRPTELEKOMMUNIKATION",
     .text = "        Telekommunikation",
     .x = 2,
     .y = 2,
     .width = 164,
     .height = 62,
     .font = &kSubvermittlerBold},
    picture(101, "BMPSUBWECHSEL", "VerwOp1", 4, 0, 12, 11),
    picture(102, "VERWTEL1A", "VerwTel1a", iconX(0), 14),
    picture(103, "VERWTEL1B", "VerwTel1a", iconX(1), 14),
    picture(104, "VERWTEL1C", "VerwTel1a", iconX(2), 14),
    picture(105, "VERWTEL1D", "VerwTel1a", iconX(3), 14),
    picture(106, "VERWFAX1", "VerwFax1", iconX(4), 14),
    picture(107, "VERWMAIL1", "VerwMail1", iconX(5), 14),
    picture(108, "VERWINT1", "VerwInt1", iconX(6), 14),
    picture(109, "VERWPF1A", "VerwPf", iconX(0) + 6, 33, 8, 6),
    picture(110, "VERWPF1B", "VerwPf", iconX(1) + 6, 33, 8, 6),
    picture(111, "VERWPF1C", "VerwPf", iconX(2) + 6, 33, 8, 6),
    picture(112, "VERWPF1D", "VerwPf", iconX(3) + 6, 33, 8, 6),
    picture(113, "VERWPF1E", "VerwPf", iconX(4) + 6, 33, 8, 6),
    picture(114, "VERWPF1F", "VerwPf", iconX(5) + 6, 33, 8, 6),
    picture(115, "VERWPF1G", "VerwPf", iconX(6) + 6, 33, 8, 6),
    {.id = 116,
     .kind = ControlKind::FixedText,
     .name = "TXTKOMMUNIKATION",
     .text = "Kommunikationsdaten",
     .x = 8,
     .y = 44,
     .width = 154,
     .height = 14,
     .font = &kSubvermittlerBold10},
    {.id = 117,
     .kind = ControlKind::GroupBox,
     .name = "GRPVERTRAGSART",
     .text = "        Vertragsart/Dauer/Unterlagen",
     .x = 2,
     .y = 68,
     .width = 164,
     .height = 68,
     .font = &kSubvermittlerBold},
    picture(118, "VERWSPR1A", "VerwSpr1a", 4, 66, 12, 11),
    {.id = 119,
     .kind = ControlKind::GroupBox,
     .name = "GRPWV",
     .text = "        WV-Datum/WV-Grund",
     .x = 2,
     .y = 140,
     .width = 164,
     .height = 44,
     .font = &kSubvermittlerBold},
    picture(120, "VERWSPR1B", "VerwSpr1b", 4, 138, 12, 11),
    {.id = 121,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERTRAGSART",
     .x = 8,
     .y = 82,
     .width = 128,
     .height = 12,
     .style = gui::style::Editable | gui::style::Sorted},
    labelSubvermittler(122, nullptr, "Beginn:", 8, 100, 30),
    {.id = 123,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEBEGINN",
     .x = 38,
     .y = 98,
     .width = 50,
     .height = 12,
     .className = "PEDATESLE"},
    labelSubvermittler(124, nullptr, "Ende:", 92, 100, 22),
    {.id = 125,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEENDE",
     .x = 114,
     .y = 98,
     .width = 50,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 126,
     .kind = ControlKind::CheckBox,
     .name = "KOMPLETT",
     .text = "Unterlagen sind vollständig",
     .x = 8,
     .y = 116,
     .width = 150,
     .height = 12},
    labelSubvermittler(127, nullptr, "Datum:", 8, 154, 30),
    labelSubvermittler(128, nullptr, "Grund:", 8, 168, 30),
    labelSubvermittler(129, "TXTWVDATUM", "  .  .", 40, 154, 80, &kSubvermittlerBold),
    labelSubvermittler(130, "TXTWVGRUND", "", 40, 168, 124, &kSubvermittlerBold),
    picture(131, "VERWTEL2A", "VerwTel2a", iconX(0), 14),
    picture(132, "VERWTEL2B", "VerwTel2a", iconX(1), 14),
    picture(133, "VERWTEL2C", "VerwTel2a", iconX(2), 14),
    picture(134, "VERWTEL2D", "VerwTel2a", iconX(3), 14),
    picture(135, "VERWFAX2", "VerwFax2", iconX(4), 14),
    picture(136, "VERWMAIL2", "VerwMail2", iconX(5), 14),
    picture(137, "VERWINT2", "VerwInt2", iconX(6), 14),
    picture(138, "VERWSPR2A", "VerwSpr2a", 4, 66, 12, 11),
    picture(139, "VERWSPR2B", "VerwSpr2b", 4, 138, 12, 11),
    {.id = 140,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEPW",
     .x = 46,
     .y = 192,
     .width = 70,
     .height = 12,
     .style = gui::style::Password | gui::style::Disabled,
     .maxLength = 20,
     .className = "SLESELECTION0"},
    labelSubvermittler(141, "TXTPASSWORT", "Passwort:", 8, 194, 36),
    {.id = 142,
     .kind = ControlKind::PushButton,
     .name = "PSHVART",
     .text = "...",
     .x = 140,
     .y = 82,
     .width = 20,
     .height = 12},
    {.id = 143,
     .kind = ControlKind::PushButton,
     .name = "PSHPWAENDERN",
     .text = "ändern",
     .x = 120,
     .y = 192,
     .width = 42,
     .height = 12},
};

// The kind of broker contract, typed or chosen, stored as it stands; the password, stored
// scrambled character for character, held to its field as well.
constexpr gui::FieldTie kSubvermittlerTies[] = {{"CMBVERTRAGSART", "Vermitt.dbf", "VART"},
                                                {"SLEPW", "Vermitt.dbf", "PW"}};

// The ties name the table field behind the kind and the password; the two date edits have none and
// are stored by EDITCHANGE itself.
constexpr gui::FormSpec kSubvermittlerForm{.name = "subVermittler_vo",
                                           .width = 168,
                                           .height = 220,
                                           .font = {"MS Sans Serif", 8},
                                           .controls = kSubvermittlerRows,
                                           .fields = kSubvermittlerTies};

// A value that is no date and an empty date both give an empty text, so the edits and the label
// show nothing rather than a blank date pattern.
std::string dateText(const rt::Value& value) {
    const rt::Date d = value.isDate() ? value.asDate() : rt::Date();
    return d.isEmpty() ? std::string() : rt::dtoc(d);
}

}  // namespace

TARVIK_COMMAND_TABLE(SUBVERMITTLER_VO, customers::AddressPanel)

const gui::FormSpec& SUBVERMITTLER_VO::form() {
    return kSubvermittlerForm;
}

SUBVERMITTLER_VO::SUBVERMITTLER_VO(gui::Window* owner)
    : customers::AddressPanel(owner, "subVermittler_vo") {
    gui::buildForm(*this, kSubvermittlerForm);
}

// Only the commands this panel carries out itself are listed. Those behind the hover links are
// looked up in the owner page instead.
TARVIK_COMMAND_TABLE(SUBVERMITTLER, SUBVERMITTLER_VO, {"VARTREFRESH", &SUBVERMITTLER::VARTREFRESH},
                     {"PSHVART", &SUBVERMITTLER::PSHVART},
                     {"PSHPWAENDERN", &SUBVERMITTLER::PSHPWAENDERN})

SUBVERMITTLER::SUBVERMITTLER(gui::Window* owner) : SUBVERMITTLER_VO(owner) {
    // The list is filled first, so that REFRESH has the last word and sets the kind of the current
    // record.
    VARTREFRESH();
    REFRESH();
}

// Shows one arrow and hides the other six in the same pass, so no caller has to remember the
// previous one.
void SUBVERMITTLER::showArrow(int channel) {
    for (int i = 0; i < 7; ++i) control(kSubvermittlerChannels[i].arrow)->setVisible(i == channel);
}

void SUBVERMITTLER::REFRESH() {
    dbf::DbServer* db = addressServer();
    // Without an open server the panel keeps what it shows.
    if (db == nullptr || !db->used()) return;
    // Attaching to the server and tying the fields is needed only when the server is a new one;
    // later calls for the same server go straight to the filling.
    if (server() != db) {
        use(db);
        gui::tieToFields(*this, *db);
    }
    // From here to the end the controls are written by the program, not by the clerk. EDITCHANGE,
    // LISTBOXSELECT and controlFocusLost look at this flag; without it, an edit event raised by
    // the filling could be stored back into the record.
    filling_ = true;
    refreshControls();
    const bool atRecord = !db->eof();
    // The arrow returns to the first telephone because the line below shows TELEFONA again,
    // whatever channel the mouse had chosen before.
    showArrow(0);
    control("TXTKOMMUNIKATION")->setText(atRecord ? rt::rtrim(db->fieldText("TELEFONA")) : "");
    control("CMBVERTRAGSART")->setText(atRecord ? rt::rtrim(db->fieldText("VART")) : "");
    control("SLEBEGINN")->setText(atRecord ? dateText(db->fieldGet("BEGINN")) : "");
    control("SLEENDE")->setText(atRecord ? dateText(db->fieldGet("ENDE")) : "");
    control("TXTWVDATUM")->setText(atRecord ? dateText(db->fieldGet("WV")) : "");
    control("TXTWVGRUND")->setText(atRecord ? rt::trim(db->fieldText("WVGRUND")) : "");
    // The field holds scrambled characters, so it is read raw and only tested for being blank. The
    // edit shows a fixed mask, which tells that a password exists but nothing of its content.
    const bool hasPassword = atRecord && !rt::isBlank(db->fieldGetRaw("PW"));
    gui::Control* pw = control("SLEPW");
    pw->setText(hasPassword ? brokers::kPasswordMask : "");
    // Locks the edit again after a change of password, so the next record cannot be typed into
    // until PSHPWAENDERN is used anew.
    pw->setEnabled(false);
    for (const BrokerChannel& c : kSubvermittlerChannels) {
        const bool filled = atRecord && !rt::isBlank(db->fieldText(c.field));
        control(c.plain)->setVisible(!filled);
        control(c.lit)->setVisible(filled);
    }
    const bool kind = atRecord && !rt::isBlank(db->fieldText("VART"));
    control("VERWSPR1A")->setVisible(!kind);
    control("VERWSPR2A")->setVisible(kind);
    // A lit resubmission icon needs a value that is a date and is not empty; at the end of the
    // table there is neither.
    const rt::Value wv = atRecord ? db->fieldGet("WV") : rt::Value();
    const bool resubmission = wv.isDate() && !wv.asDate().isEmpty();
    control("VERWSPR1B")->setVisible(!resubmission);
    control("VERWSPR2B")->setVisible(resubmission);
    // The early return above comes before the flag is set, so the flag does not stay up when there
    // is no server. A new return in between would have to clear it, or later typing would no
    // longer be stored.
    filling_ = false;
}

// Also reachable as a command, so the list can be renewed by name after its entries have changed.
void SUBVERMITTLER::VARTREFRESH() {
    customers::refillLookup(*control<gui::ComboBox>("CMBVERTRAGSART"), customers::programFolders(),
                            "TabVArt");
}

void SUBVERMITTLER::PSHVART() {
    customers::openLookupMaintenance(*this, "VART", customers::programFolders());
}

// The edit is emptied under the flag, since the empty text could otherwise be stored as the new
// password. The old password stays in the record until something is typed. The focus comes last
// because a disabled control cannot take it.
void SUBVERMITTLER::PSHPWAENDERN() {
    gui::Control* pw = control("SLEPW");
    filling_ = true;
    pw->setText("");
    filling_ = false;
    pw->setEnabled(true);
    pw->setFocus();
}

void SUBVERMITTLER::EDITCHANGE(const gui::ControlEvent& event) {
    SUBVERMITTLER_VO::EDITCHANGE(event);
    if (filling_) return;
    dbf::DbServer* db = server();
    // With no record in front there is nowhere to store the text, so the edit is ignored.
    if (db == nullptr || !db->used() || db->eof()) return;
    const std::string name = event.name();
    const std::string typed = control(name)->text();
    // A date typed only so far (no date yet, a year of three digits) waits until it is one: the
    // edit refuses to be left with it, and the record keeps the date it had.
    if (name == "SLEBEGINN" || name == "SLEENDE") {
        if (!gui::wrongDateNotice(typed))
            db->fieldPut(name == "SLEBEGINN" ? "BEGINN" : "ENDE", rt::Value(rt::ctod(typed)));
    } else if (name == "SLEPW") {
        // While the edit is locked its text is the mask or nothing, and neither may reach the
        // record as a password.
        if (!control(name)->isEnabled()) return;
        // Each edit stores the whole text typed so far, scrambled, so after "ab" and then "abc"
        // the field holds the scrambled "abc". It is written raw to match the raw read in REFRESH.
        db->fieldPutRaw("PW", shell::scramblePassword(typed));
    } else if (name == "CMBVERTRAGSART" && control(name)->valueChanged() &&
               gui::storableText(*this, name)) {
        // A kind typed rather than chosen is the broker's kind as well, as the clerk sees it; a
        // character no table holds is told when the clerk leaves the box.
        gui::putTiedText(*this, *db, name);
    }
}

// Gives a kind that EDITCHANGE held back as not storable a second pass, at the moment the clerk
// leaves the box.
void SUBVERMITTLER::controlFocusLost(gui::Control& control) {
    SUBVERMITTLER_VO::controlFocusLost(control);
    if (control.name() == "CMBVERTRAGSART" && !filling_) acceptKind();
}

// True means there is nothing left to settle: the kind is unchanged, or there is no record to put
// it in. Otherwise the answer is that of the attempt to store it.
bool SUBVERMITTLER::acceptKind() {
    gui::Control& kind = *control("CMBVERTRAGSART");
    dbf::DbServer* db = server();
    if (!kind.valueChanged() || db == nullptr || !db->used() || db->eof()) return true;
    return gui::putTiedText(*this, *db, kind.name());
}

// A kind picked from the list is stored at once, without waiting for the box to lose the focus.
// The flag keeps out selections made while the panel is being filled.
void SUBVERMITTLER::LISTBOXSELECT(const gui::ControlEvent& event) {
    SUBVERMITTLER_VO::LISTBOXSELECT(event);
    if (filling_ || event.name() != "CMBVERTRAGSART") return;
    dbf::DbServer* db = server();
    if (db == nullptr || !db->used() || db->eof()) return;
    gui::putTiedText(*this, *db, "CMBVERTRAGSART");
}

// Built anew at each call from the controls' present places, so no stored rectangles can go out of
// date. There are eight links: the corner picture, the resubmission icon and the six channels with
// a command.
std::vector<customers::HoverLink> SUBVERMITTLER::hoverLinks() const {
    std::vector<customers::HoverLink> links{
        {control("BMPSUBWECHSEL")->geometry(), "PSHSUBKOMMUNIKATIONVAN"},
        {customers::around(*this, "VERWSPR1B", "VERWSPR2B"), "DATEITERMIN"}};
    // The fax is passed over here but not in MOUSEMOVE, so pointing at it shows its number while a
    // click on it does nothing.
    for (const BrokerChannel& c : kSubvermittlerChannels)
        if (c.command != nullptr)
            links.push_back({customers::around(*this, c.plain, c.lit), c.command});
    return links;
}

void SUBVERMITTLER::MOUSEMOVE(const gui::MouseEvent& event) {
    SUBVERMITTLER_VO::MOUSEMOVE(event);
    // Kept for MOUSEBUTTONDOWN, which looks up the link at this position.
    lastMouse_ = event.position;
    customers::showPointer(*this, hoverLinks(), lastMouse_);
    dbf::DbServer* db = server();
    for (int i = 0; i < 7; ++i) {
        const gui::Rect r = customers::around(*this, kSubvermittlerChannels[i].plain,
                                              kSubvermittlerChannels[i].lit);
        // Off the icons nothing is reset: the arrow and the text stay with the channel last
        // pointed at until the next REFRESH.
        if (!r.contains(lastMouse_)) continue;
        showArrow(i);
        // The arrow follows the mouse even without a record; only the text needs one.
        if (db != nullptr && db->used() && !db->eof())
            control("TXTKOMMUNIKATION")
                ->setText(rt::rtrim(db->fieldText(kSubvermittlerChannels[i].field)));
    }
}

void SUBVERMITTLER::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    SUBVERMITTLER_VO::MOUSEBUTTONDOWN(event);
    if (event.button != gui::MouseButton::Left) return;
    // The click is judged by the position of the last MOUSEMOVE, the same one that chose the
    // pointer's shape, so pointer and action agree.
    const auto action = customers::linkAt(hoverLinks(), lastMouse_);
    gui::Window* page = owner();
    // The command runs in the owner page, not in this panel. A page that does not know the command
    // is left alone, and the click has no effect.
    if (action && page != nullptr && page->hasCommand(*action)) page->runCommand(*action);
}
