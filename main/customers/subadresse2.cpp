// The address supplement panel: channel icons, broker mandate, account manager, latest protocol.
#include "main/customers/subadresse2.h"

#include "main/customers/dtaadress.h"
#include "main/customers/pagerules.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace {

constexpr gui::FontSpec kSubadresse2Bold{"MS Sans Serif", 8, true};
constexpr gui::FontSpec kSubadresse2Line{"MS Sans Serif", 10, true};

// One channel of the strip, in the order of the icons: its field, its plain and lit icon, the
// arrow under it and the page's command of its link.
struct Channel {
    const char* field;
    const char* plain;
    const char* lit;
    const char* arrow;
    const char* command;  // nullptr: no link
};
// The position in this table is the channel number that pointAtChannel and MOUSEMOVE count from 0
// to 5, so a new row also needs their loop limits changed. The icon and arrow names must match
// controls of kSubadresse2Rows, where they are looked up by name; FAX has no command and therefore
// no link.
constexpr Channel kSubadresse2Channels[] = {
    {"TELEFONA", "VERWTEL1A", "VERWTEL2A", "VERWPF1A", "PSHTELEFONA"},
    {"TELEFONB", "VERWTEL1B", "VERWTEL2B", "VERWPF1B", "PSHTELEFONB"},
    {"TELEFONC", "VERWTEL1C", "VERWTEL2C", "VERWPF1C", "PSHTELEFONC"},
    {"FAX", "VERWFAX1", "VERWFAX2", "VERWPF1D", nullptr},
    {"TELEFOND", "VERWMAIL1", "VERWMAIL2", "VERWPF1E", "PSHEMAIL"},
    {"INTERNET", "VERWINT1", "VERWINT2", "VERWPF1F", "PSHINTERNETKUNDE"},
};

constexpr const char* kMandates[] = {" ",
                                     "fehlt",
                                     "gekündigt",
                                     "PRIVAT nat.",
                                     "PRIVAT INT.",
                                     "PRIVAT gew.nat.",
                                     "PRIVAT gew.INT.",
                                     "gewerblich nat.",
                                     "gewerblich INT.",
                                     "Honorarvereinb."};

using K = gui::ControlKind;

// The bitmap name is separate from the control name: the six arrows have names of their own but
// share the bitmap "VerwPf".
constexpr gui::ControlRow icon(int id, const char* name, const char* bitmap, int x, int y, int w,
                               int h) {
    return {.id = id,
            .kind = K::FixedBitmap,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .bitmap = bitmap};
}
constexpr gui::ControlRow text(int id, const char* name, const char* caption, int x, int y, int w,
                               const gui::FontSpec* font = nullptr) {
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y,
            .width = w,
            .height = 9,
            .font = font};
}
// Frames share x and width, so a caller gives only the vertical place. The blanks that begin the
// captions leave room for the small icon drawn at x 4 over the frame's top edge.
constexpr gui::ControlRow frame(int id, const char* name, const char* caption, int y, int h) {
    return {.id = id,
            .kind = K::GroupBox,
            .name = name,
            .text = caption,
            .x = 2,
            .y = y,
            .width = 154,
            .height = h,
            .font = &kSubadresse2Bold};
}
constexpr gui::ControlRow combo(int id, const char* name, int y, std::uint32_t style) {
    return {.id = id,
            .kind = K::ComboBox,
            .name = name,
            .x = 28,
            .y = y,
            .width = 122,
            .height = 12,
            .style = style};
}
constexpr gui::ControlRow dateEdit(int id, const char* name, int x) {
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = x,
            .y = 75,
            .width = 44,
            .height = 12,
            .style = gui::style::Overwrite,
            .className = "SLESELECTION0"};
}

// The whole form fits the page's panel area of 154 units height.
// The six icons side by side, each 22 wide with 2 between; the arrows under them.
constexpr int iconX(int n) {
    // Icon 0 starts at 8 and icon 5 at 128, ending at 150 inside the frame. The arrows add 7,
    // which centres their width of 8 under an icon of 22.
    return 8 + n * 24;
}

// Rows 134 to 141 are the lit icons and repeat the rectangles of the plain ones, 102 to 107, 123
// and 127. A moved icon has to be moved in both rows. The code finds controls by name, so a
// changed name must be changed in the lookups too.
constexpr gui::ControlRow kSubadresse2Rows[] = {
    frame(100, "GRPKOMMUNIKATION", "       Telekommunikation", 2, 50),
    icon(101, "BMPSUBWECHSEL", "SubOn", 4, 0, 11, 11),
    icon(102, "VERWTEL1A", "VerwTel1a", iconX(0), 11, 22, 20),
    icon(103, "VERWTEL1B", "VerwTel1b", iconX(1), 11, 22, 20),
    icon(104, "VERWTEL1C", "VerwTel1c", iconX(2), 11, 22, 20),
    icon(105, "VERWFAX1", "VerwFax1", iconX(3), 11, 22, 20),
    icon(106, "VERWMAIL1", "VerwMail1", iconX(4), 11, 22, 20),
    icon(107, "VERWINT1", "VerwInt1", iconX(5), 11, 22, 20),
    text(108, "TXTKOMMUNIKATION", "Kommunikationsdaten", 8, 39, 144, &kSubadresse2Line),
    icon(109, "VERWPF1A", "VerwPf", iconX(0) + 7, 32, 8, 5),
    icon(110, "VERWPF1B", "VerwPf", iconX(1) + 7, 32, 8, 5),
    icon(111, "VERWPF1C", "VerwPf", iconX(2) + 7, 32, 8, 5),
    icon(112, "VERWPF1D", "VerwPf", iconX(3) + 7, 32, 8, 5),
    icon(113, "VERWPF1E", "VerwPf", iconX(4) + 7, 32, 8, 5),
    icon(114, "VERWPF1F", "VerwPf", iconX(5) + 7, 32, 8, 5),
    frame(115, "GRPMAKLERAUFTRAG", "       Makler-/Honorarauftrag-Art/Dauer", 54, 35),
    icon(116, "BMPMAKLERAUFTRAG", "VerwDru1", 4, 52, 11, 11),
    combo(117, "MAKLERAUF", 63, gui::style::Editable),
    text(118, "TXTBEGINN", "Beginn:", 6, 77, 28),
    text(119, "TXTENDE", "Ende:", 82, 77, 22),
    dateEdit(120, "MABEGINN", 35),
    dateEdit(121, "MAENDE", 106),
    frame(122, "GRPVERMITTLER", "       Betreuer/Ursprungsvermittler", 91, 35),
    icon(123, "VERWSPR1A", "VerwSpr1a", 4, 89, 11, 11),
    combo(124, "BETREUNR", 99, 0),
    combo(125, "VERMITTNR", 112, 0),
    frame(126, "GRPVERMITTLER1", "       Protokoll vom/zurück/von", 127, 27),
    icon(127, "VERWSPR1B", "VerwSpr1b", 4, 125, 10, 10),
    text(128, "TXTVOM", "vom:", 6, 135, 20),
    {.id = 129,
     .kind = K::FixedText,
     .name = "TXTPRTVOM",
     .text = "  .  .",
     .x = 28,
     .y = 135,
     .width = 46,
     .height = 9,
     .font = &kSubadresse2Bold},
    text(130, "TXTZURUECK", "zurück:", 78, 135, 28),
    {.id = 131,
     .kind = K::FixedText,
     .name = "TXTPRTZURUECK",
     .text = "  .  .",
     .x = 106,
     .y = 135,
     .width = 46,
     .height = 9,
     .font = &kSubadresse2Bold},
    text(132, "TXTVONA", "von:", 6, 144, 20),
    {.id = 133,
     .kind = K::FixedText,
     .name = "TXTPRTVON",
     .text = "",
     .x = 28,
     .y = 144,
     .width = 120,
     .height = 9,
     .font = &kSubadresse2Bold},
    icon(134, "VERWTEL2A", "VerwTel2a", iconX(0), 11, 22, 20),
    icon(135, "VERWTEL2B", "VerwTel2b", iconX(1), 11, 22, 20),
    icon(136, "VERWTEL2C", "VerwTel2c", iconX(2), 11, 22, 20),
    icon(137, "VERWFAX2", "VerwFax2", iconX(3), 11, 22, 20),
    icon(138, "VERWMAIL2", "VerwMail2", iconX(4), 11, 22, 20),
    icon(139, "VERWINT2", "VerwInt2", iconX(5), 11, 22, 20),
    icon(140, "VERWSPR2A", "VerwSpr2a", 4, 89, 11, 11),
    icon(141, "VERWSPR2B", "VerwSpr2b", 4, 125, 10, 10),
};

constexpr gui::FormSpec kSubadresse2Form{.name = "SubAdresse2_vo",
                                         .width = 158,
                                         .height = 206,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kSubadresse2Rows};

// Cleared first, so a value that is not an array, or a null array pointer, leaves an empty list
// rather than old entries.
void fillList(gui::ComboBox& box, const rt::Value& list) {
    box.clear();
    if (!list.isArray() || !list.asArray()) return;
    for (const rt::Value& entry : *list.asArray()) box.addItem(entry.asString());
}

// The commands that go to the customer window rather than to the page.
bool isWindowCommand(std::string_view action) {
    // These names must equal the ones in hoverLinks; a name not listed here is sent to owner() by
    // runLink.
    return action == "PSHMAKLERAUFTRAG" || action == "PSHPROTOKOLL";
}

}  // namespace

// --- SUBADRESSE2_VO ----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(SUBADRESSE2_VO, customers::AddressPanel)

const gui::FormSpec& SUBADRESSE2_VO::form() {
    return kSubadresse2Form;
}

SUBADRESSE2_VO::SUBADRESSE2_VO(gui::Window* owner)
    : customers::AddressPanel(owner, "SubAdresse2_vo") {
    // The controls have to exist before the constructor body of SUBADRESSE2 runs, which looks up
    // its combo boxes by name.
    gui::buildForm(*this, kSubadresse2Form);
}

// --- SUBADRESSE2 -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(SUBADRESSE2, SUBADRESSE2_VO)

SUBADRESSE2::SUBADRESSE2(gui::Window* owner) : SUBADRESSE2_VO(owner) {
    fillList(*control<gui::ComboBox>("VERMITTNR"), GETGLOBAL("VERMITTLER"));
    fillList(*control<gui::ComboBox>("BETREUNR"), GETGLOBAL("BETREUER"));
    auto* mandate = control<gui::ComboBox>("MAKLERAUF");
    for (const char* m : kMandates) mandate->addItem(m);

    REFRESH();
}

// Destroying archive_ needs the complete DbServer type, which this file includes.
SUBADRESSE2::~SUBADRESSE2() = default;

// Brings the panel to the address server's present row: bound controls first, then the texts and
// icons that are set by hand. Without a server in use, what is shown stays as it is.
void SUBADRESSE2::REFRESH() {
    dbf::DbServer* db = addressServer();
    if (db == nullptr || !db->used()) return;
    if (server() != db) use(db);
    refreshControls();
    if (!archiveTried_) openArchive();

    // Each refresh returns the strip to the first channel, so the text line does not keep a value
    // of the previous record.
    pointAtChannel(0);
    // Sets the date and broker texts itself; the result is kept for the protocol icon below, which
    // is lit only for a dated row.
    const bool protocolDated = showLatestProtocol(rt::trim(db->fieldText("ADRESSNR")));
    // The return date comes from the address row, not from the archive, so it may be shown when
    // the archive has no row for the customer.
    control("TXTPRTZURUECK")->setText(rt::dtoc(db->fieldGet("PROTOZ").asDate()));
    for (const Channel& c : kSubadresse2Channels)
        customers::showIconPair(*this, c.plain, c.lit, !db->fieldTrimmed(c.field).empty());
    // Lit only when both VERMITTNR and BETREUNR are filled; one alone leaves the plain icon.
    customers::showIconPair(
        *this, "VERWSPR1A", "VERWSPR2A",
        !db->fieldTrimmed("VERMITTNR").empty() && !db->fieldTrimmed("BETREUNR").empty());
    customers::showIconPair(*this, "VERWSPR1B", "VERWSPR2B", protocolDated);
}

// The archive is only read: one server for the panel's life instead of one per record, opened
// with the first record shown (a panel without records needs none).
void SUBADRESSE2::openArchive() {
    // Set before the attempt, so that an archive that cannot be opened is not tried again with
    // every record.
    archiveTried_ = true;
    // The cast gives null for a holder of another type and for no holder at all; the general
    // customer folders are used then.
    const auto* window = dynamic_cast<const DTAADRESS*>(customerWindow());
    const std::string folder = window != nullptr ? window->folders().programFolder
                                                 : customers::customerFolders().programFolder;
    archive_ = std::make_unique<dbf::DbServer>();
    if (archive_->open(os::joinPath(folder, "ProtoA.dbf"), std::nullopt, /*readOnly=*/true)) {
        archive_->setIndex(os::joinPath(folder, "ProtoA.ntx"));
        archive_->setIndex(os::joinPath(folder, "ProtoA2.ntx"));
        // showLatestProtocol seeks by address number and depends on this order being the active
        // one.
        archive_->setOrder(1);
    } else {
        // A null archive_ means no archive; showLatestProtocol tests for it before seeking.
        archive_.reset();
    }
}

// The customer's last row in the order address number, surname and record order. A customer
// without one gets empty texts, also when the archive is empty, so that no line of the
// previous customer stays.
bool SUBADRESSE2::showLatestProtocol(const std::string& number) {
    // Starts from the empty texts, so a search that finds nothing overwrites the two controls with
    // them.
    std::string date = rt::dtoc(rt::Date{});
    std::string broker;
    bool dated = false;
    if (archive_ != nullptr && !number.empty() &&
        archive_->seek(rt::Value(number), /*soft=*/false, /*last=*/true)) {
        const rt::Date d = archive_->fieldGet("DATUM").asDate();
        date = rt::dtoc(d);
        // A row found without a date still shows its broker but reports false, which leaves the
        // icon plain.
        dated = !d.isEmpty();
        broker = rt::trim(archive_->fieldText("VERMITTNR"));
    }
    control("TXTPRTVOM")->setText(date);
    control("TXTPRTVON")->setText(broker);
    return dated;
}

// n must be 0 to 5, as it indexes the table unchecked. One arrow becomes visible and the others
// hide; the text line shows that channel's field, or nothing without a server in use.
void SUBADRESSE2::pointAtChannel(int n) {
    for (int i = 0; i < 6; ++i) control(kSubadresse2Channels[i].arrow)->setVisible(i == n);
    dbf::DbServer* db = server();
    const std::string value = db != nullptr && db->used()
                                  ? db->fieldGet(kSubadresse2Channels[n].field).asString()
                                  : std::string();
    control("TXTKOMMUNIKATION")->setText(value);
}

// Built anew for each call from where the controls stand. The commands are string literals, so the
// pointer MOUSEBUTTONDOWN takes from linkAt outlives the temporary list.
std::vector<customers::HoverLink> SUBADRESSE2::hoverLinks() const {
    std::vector<customers::HoverLink> links{
        {control("BMPSUBWECHSEL")->geometry(), "PSHSUBKOMMUNIKATIONAN"}};
    // The fax has no command and is skipped, which makes nine links in all.
    for (const Channel& c : kSubadresse2Channels)
        if (c.command != nullptr)
            links.push_back({customers::around(*this, c.plain, c.lit), c.command});
    links.push_back({control("BMPMAKLERAUFTRAG")->geometry(), "PSHMAKLERAUFTRAG"});
    links.push_back({customers::around(*this, "VERWSPR1A", "VERWSPR2A"), "PSHVERMITTLER"});
    links.push_back({customers::around(*this, "VERWSPR1B", "VERWSPR2B"), "PSHPROTOKOLL"});
    return links;
}

// Moving off the icons changes neither arrow nor text: the channel last pointed at stays until
// another icon or a REFRESH.
void SUBADRESSE2::MOUSEMOVE(const gui::MouseEvent& event) {
    SUBADRESSE2_VO::MOUSEMOVE(event);
    // Kept for MOUSEBUTTONDOWN, which looks up the link at this place instead of reading a
    // position from its own event.
    lastMouse_ = event.position;
    // Over an icon of the strip, the fax included, the arrow and the text line follow.
    for (int n = 0; n < 6; ++n) {
        if (customers::around(*this, kSubadresse2Channels[n].plain, kSubadresse2Channels[n].lit)
                .contains(lastMouse_)) {
            pointAtChannel(n);
            break;
        }
    }
    customers::showPointer(*this, hoverLinks(), lastMouse_);
}

void SUBADRESSE2::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    SUBADRESSE2_VO::MOUSEBUTTONDOWN(event);
    if (event.button != gui::MouseButton::Left) return;
    if (const auto action = customers::linkAt(hoverLinks(), lastMouse_)) runLink(*action);
}

// The page's commands of the channels and the broker come with the page's field aids; the
// mandate print and the protocol archive are the customer window's, which hands them to the
// protocol subsystem by name. A holder without the command is left alone.
void SUBADRESSE2::runLink(const char* action) {
    gui::Window* target = isWindowCommand(action) ? customerWindow() : owner();
    if (target != nullptr && target->hasCommand(action)) target->runCommand(action);
}
