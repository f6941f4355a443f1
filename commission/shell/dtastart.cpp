// The start page: its links, the highlight and description under the pointer, the link commands.

#include "commission/shell/dtastart.h"

#include <QWidget>

#include "commission/shell/winshell.h"
#include "framework/mltitel.h"
#include "platform/gui/cursor.h"
#include "platform/gui/form.h"
#include "platform/gui/screen.h"

namespace prov {

namespace {

using K = gui::ControlKind;

constexpr gui::FontSpec kStartpageBold8{"MS Sans Serif", 8, true};
// The rows hold the address of their font, so the fonts must be constants of static storage and
// not locals of the row functions.
constexpr gui::FontSpec kBold10{"MS Sans Serif", 10, true};

// One clickable line. The mouse is tested against the label's own rectangle, so the width follows
// the text and the empty space to its right does not react.
constexpr gui::ControlRow linkRow(int id, const char* name, const char* text, int y, int width) {
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = text,
            .x = 32,
            .y = y,
            .width = width,
            .height = 12};
}

// A section heading, ten units left of its links (22 against 32). It has no entry in kLinks and so
// does not react to the mouse.
constexpr gui::ControlRow headingRow(int id, const char* name, const char* text, int y) {
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = text,
            .x = 22,
            .y = y,
            .width = 156,
            .height = 12,
            .font = &kBold10};
}

// The title bar (6+453), the description box (206+253) and the button (406+53) all end at 459,
// which leaves a margin of 6 in the form's width of 465. kLinks and MOUSEMOVE find controls by
// these names, so a renaming must be made there too.
constexpr gui::ControlRow kStartpageRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 6,
     .y = 5,
     .width = 453,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "Be&enden",
     .x = 406,
     .y = 292,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = K::GroupBox,
     .name = "GRPFUNKTIONEN",
     .text = "Programmfunktionen",
     .x = 6,
     .y = 30,
     .width = 186,
     .height = 249,
     .font = &kStartpageBold8},
    {.id = 103,
     .kind = K::GroupBox,
     .name = "GRPBESCHREIBUNG",
     .text = "Funktionsbeschreibung",
     .x = 206,
     .y = 30,
     .width = 253,
     .height = 249,
     .font = &kStartpageBold8},
    {.id = 104,
     .kind = K::MultiLineEdit,
     .name = "MLEBESCHREIBUNG",
     .x = 213,
     .y = 44,
     .width = 237,
     .height = 226,
     .style = gui::style::ReadOnly},
    headingRow(105, "TXTSTAMMDATEN", "1. Einstellung der Stammdaten", 48),
    linkRow(106, "TXTANWENDER", "- Anwender", 64, 42),
    linkRow(107, "TXTKONTEN", "- Konten", 76, 34),
    linkRow(108, "TXTSTORNORESERVE", "- Stornoreserve", 88, 53),
    headingRow(109, "TXTVEREINBARUNGEN", "2. Provisionsvereinbarungen", 107),
    linkRow(110, "TXTGESELL", "- Gesellschaften", 122, 55),
    linkRow(111, "TXTVERMITTLER", "- Vermittler", 134, 37),
    linkRow(112, "TXTAGENTUR", "- Agentur/Provisionsschema", 147, 93),
    headingRow(113, "TXTABRECHNUNG", "3. Provisionsabrechnung", 165),
    linkRow(114, "TXTGESELLBELEG", "- Gesellschaftsbeleg erfassen", 180, 97),
    linkRow(115, "TXTZAHLUNG", "- Zahlungseingang buchen", 193, 88),
    linkRow(116, "TXTVERMITTLERABRECHNUNG", "- Vermittlerabrechnung erstellen", 205, 108),
};

constexpr gui::FormSpec kStartpageForm{.name = "dtaStart_vo",
                                       .caption = "Start...",
                                       .width = 465,
                                       .height = 312,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kStartpageRows};

// Ties a label to two commands: handler runs on this page at a click, command is the one the main
// window is asked about for availability. The handler method sends its command from a literal of
// its own, so both places must name the same one.
struct LinkDecl {
    const char* label;
    const char* handler;
    const char* command;
};

// The order must match descriptions_, because the position of a link selects its text.
constexpr LinkDecl kLinks[] = {
    {"TXTANWENDER", "PSHANWENDER", "STAMMANWENDER"},
    {"TXTKONTEN", "PSHKONTEN", "STAMMKONTO"},
    {"TXTSTORNORESERVE", "PSHSTORNORESERVE", "EINSTELLUNGENSTORNORESERVE"},
    {"TXTGESELL", "PSHGESELL", "STAMMGESELL"},
    {"TXTVERMITTLER", "PSHVERMITTLER", "STAMMVERMITTLER"},
    {"TXTAGENTUR", "PSHAGENTUR", "STAMMAGENTURPROVISIONSSCHEMA"},
    {"TXTGESELLBELEG", "PSHGESELLBELEG", "ABRECHNUNGGESELLPA"},
    {"TXTZAHLUNG", "PSHZAHLUNG", "ABRECHNUNGGESELLPE"},
    {"TXTVERMITTLERABRECHNUNG", "PSHVERMITTLERABRECHNUNG", "ABRECHNUNGVERMITTLER"},
};

// Link colours: black for an available link, red for the one under the pointer, grey for one the
// main window does not offer.
constexpr gui::Color kBlack{0, 0, 0};
constexpr gui::Color kRed{255, 0, 0};
constexpr gui::Color kGrey{128, 128, 128};

}  // namespace

TARVIK_COMMAND_TABLE(DTASTART_VO, fwc::DTAWINDOW)

DTASTART_VO::DTASTART_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    fw::registerTitleBarClasses();
    gui::buildForm(*this, kStartpageForm);
    setCaption("Start...");
}

// MOUSEBUTTONDOWN runs the handlers by these names, so each handler in kLinks needs its entry
// here.
TARVIK_COMMAND_TABLE(DTASTART, DTASTART_VO, {"PSHOK", &DTASTART::PSHOK},
                     {"PSHANWENDER", &DTASTART::PSHANWENDER}, {"PSHKONTEN", &DTASTART::PSHKONTEN},
                     {"PSHSTORNORESERVE", &DTASTART::PSHSTORNORESERVE},
                     {"PSHGESELL", &DTASTART::PSHGESELL},
                     {"PSHVERMITTLER", &DTASTART::PSHVERMITTLER},
                     {"PSHAGENTUR", &DTASTART::PSHAGENTUR},
                     {"PSHGESELLBELEG", &DTASTART::PSHGESELLBELEG},
                     {"PSHZAHLUNG", &DTASTART::PSHZAHLUNG},
                     {"PSHVERMITTLERABRECHNUNG", &DTASTART::PSHVERMITTLERABRECHNUNG},
                     {"INITTEXTE", &DTASTART::INITTEXTE})

DTASTART::DTASTART(gui::Window* owner) : DTASTART_VO(owner) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Start...");
    // Taken while the page still has the size the form gave it, because CENTREONOWNER may shrink
    // the page and starts from the full size each time.
    fixedSize_ = size();
    setResizable(false);
    CENTREONOWNER();
    buildLinks();
    INITTEXTE();
}

DTASTART::~DTASTART() = default;

void DTASTART::CENTREONOWNER() {
    // Goes back to the full size first, so that a page shrunk in a small main window grows again
    // once there is room. The centring comes last since it uses the size keepInsideArea left.
    setSize(fixedSize_);
    // In a main window too small for it the page fills the area and scrolls.
    keepInsideArea();
    setOrigin(gui::centredOrigin(areaSize(), size()));
}

// Turns kLinks into hit rectangles taken from the labels' geometry. The list is emptied first, so
// a repeated call does not double the links.
void DTASTART::buildLinks() {
    links_.clear();
    for (const LinkDecl& decl : kLinks) {
        gui::Control* label = control(decl.label);
        if (label == nullptr) continue;
        // The texts let the mouse through to the page, which does the hit test.
        if (QWidget* widget = label->widget())
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        const gui::Rect r = label->geometry();
        // Both edges are inclusive, hence the -1: a label at x 32 with width 42 covers 32 to 73,
        // and a neighbour starting at 74 shares no position with it.
        links_.push_back(
            {label, decl.handler, decl.command, r.x, r.y, r.x + r.width - 1, r.y + r.height - 1});
        // Greys unavailable links before the first mouse move; from then on MOUSEMOVE sets the
        // colours.
        if (!linkAvailable(links_.back())) label->setTextColor(kGrey);
    }
}

// Asked afresh at each use and not stored, so a changed answer of the main window shows at the
// next mouse move. With an owner that is not a WINSHELL, or with none, every link counts as
// available.
bool DTASTART::linkAvailable(const Link& link) const {
    const auto* main = dynamic_cast<const WINSHELL*>(owner());
    return main == nullptr || main->commandAvailable(link.command);
}

// One text per entry of kLinks, in the same order. Only a comma ends a text; literals without one
// between them are joined into one. A new link needs its text at the same position.
void DTASTART::INITTEXTE() {
    // Each description is one text spread over several literals, not a list missing its commas.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    descriptions_ = {
        "Stammdaten > Anwender\r\n\r\n- Anlegen neuer Anwender ...\r\n- Verwaltung bestehender "
        "Anwender ...\r\nmit den jeweiligen Programmberechtigungen",
        "Stammdaten > Konten\r\n\r\n- Anlegen und verwalten von Bankverbindungen ...\r\n\r\nLegen "
        "Sie eine Bankverbindung an, um die Zahlungseingänge\r\nder Gesellschaften zu verwalten "
        "und um geleistete Zahlungen\r\nauf Ihren Kontoauszügen schnell zu finden.",
        "Einstellungen > Stornoreserve\r\n\r\nLegen Sie hier fest, für welche Versicherungssparten "
        "eine\r\nStornoreserve bei der Vermittlerabrechnung berücksichtigt\r\nwerden soll.",
        "Stammdaten > Gesellschaften > Provisionsvereinbarungen\r\n\r\nWählen Sie hier die "
        "Gesellschaften, mit welchen Sie \r\nProvisionsvereinbarungen geschlossen haben, nur "
        "diese\r\nwerden dann bei allen weiteren Programmfunktionen\r\nberücksichtigt.",
        "Stammdaten > Vermittler > Provisionsvereinbarungen\r\n\r\nHier können Sie Ihren "
        "Vermittlern sog. Provisionsschematas\r\nzuordnen. Diese werden genutzt, um "
        "unterschiedliche \r\nBeteiligungs-/Provisionssysteme für Vermittler führen zu "
        "\r\nkönnen.\r\n\r\nLegen Sie fest, wie hoch der Anteil der max. Stornoreserve\r\nfür den "
        "einzelnen Vermittler sein soll und/oder ob bei diesem \r\neine Stornoreserve bei der "
        "Vermittlerabrechnung berücksichtigt\r\nwerden soll.\r\n\r\nEbenso ist hier der aktuelle "
        "Stornoreservekontostand des \r\nVermittlers abzulesen.",
        "Stammdaten > Agentur > Provisionsschema\r\n\r\nHier können Sie sog. Provisionsschematas "
        "verwalten.\r\nBis zu neun unterschiedliche Schematas stehen Ihnen hierbei\r\nzur "
        "Verfügung.\r\n\r\nLegen Sie fest, wie hoch der Anteil Ihrer Agenturprovision\r\nbei der "
        "Gesellschaft, der Versicherungssparte, dem versicherten\r\nRisiko ist.",
        "Abrechnungen > Gesellschaften > Provisionsabrechnung\r\n\r\nHier erfassen Sie alle "
        "erhaltenen Abrechnungen der \r\nGesellschaften und können die Zahlungen einzelnen "
        "Verträgen\r\nzuordnen.",
        "Abrechnungen > Gesellschaften > Provisionseingang buchen\r\n\r\nUm eine "
        "Vermittlerabrechnung durchführen zu können, muß\r\nder Zahlungseingang der Gesellschaft "
        "erfolgt sein. \r\nBuchen Sie hier den Zahlungseingang, sobald die Zahlung\r\nder "
        "Gesellschaft auf Ihrem Konto eingegangen ist.",
        "Abrechnungen > Vermittler > Provisionsabrechnung erstellen\r\n\r\nHier sehen Sie alle zur "
        "Auszahlung an die Vermittler\r\nrelevanten Verträge und bereits erstellte Provisions- "
        "\r\nabrechnungen.",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
}

// The requested state is ignored: the page opens in the normal state, centred anew for the present
// size of the area.
void DTASTART::show(gui::ShowState) {
    CENTREONOWNER();
    DTASTART_VO::show(gui::ShowState::Normal);
}

// A WINSHELL gets the command only when it is available, which is what stops a click on a grey
// link, since MOUSEBUTTONDOWN does not test for it. Another owner gets it unchecked, and without
// an owner nothing happens.
void DTASTART::send(const std::string& command) {
    auto* main = dynamic_cast<WINSHELL*>(owner());
    if (main == nullptr) {
        if (owner() != nullptr) owner()->runCommand(command);
        return;
    }
    if (main->commandAvailable(command)) main->runCommand(command);
}

// Ends the program through the owner, not just this page. It does not go through send, so
// availability is not asked here.
void DTASTART::PSHOK() {
    if (owner() != nullptr) owner()->runCommand("SYSTEMENDE");
}
void DTASTART::PSHANWENDER() {
    send("STAMMANWENDER");
}
void DTASTART::PSHKONTEN() {
    send("STAMMKONTO");
}
void DTASTART::PSHSTORNORESERVE() {
    send("EINSTELLUNGENSTORNORESERVE");
}
void DTASTART::PSHGESELL() {
    send("STAMMGESELL");
}
void DTASTART::PSHVERMITTLER() {
    send("STAMMVERMITTLER");
}
void DTASTART::PSHAGENTUR() {
    send("STAMMAGENTURPROVISIONSSCHEMA");
}
// For recording a company's statement, while PSHZAHLUNG below is for booking its payment; the two
// commands differ only in the last letter, PA and PE.
void DTASTART::PSHGESELLBELEG() {
    send("ABRECHNUNGGESELLPA");
}
void DTASTART::PSHZAHLUNG() {
    send("ABRECHNUNGGESELLPE");
}
void DTASTART::PSHVERMITTLERABRECHNUNG() {
    send("ABRECHNUNGVERMITTLER");
}

// Works out the hovered link from scratch on every move and recolours the labels, so the one left
// behind loses its red without having to be remembered.
void DTASTART::MOUSEMOVE(const gui::MouseEvent& event) {
    DTASTART_VO::MOUSEMOVE(event);
    lastPointer_ = event.position;
    pointerSeen_ = true;
    // Zero means no link; otherwise it is the index plus one, so the third link gives 3 and reads
    // descriptions_[2].
    hovered_ = 0;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const Link& link = links_[i];
        const bool on = event.position.x >= link.left && event.position.x <= link.right &&
                        event.position.y >= link.lower && event.position.y <= link.upper;
        // An unavailable link under the pointer counts as not hit: it stays grey, with the arrow
        // cursor and an empty panel.
        if (on && linkAvailable(link)) {
            hovered_ = int(i) + 1;
        } else {
            link.label->setTextColor(linkAvailable(link) ? kBlack : kGrey);
        }
    }
    gui::Control* panel = control("MLEBESCHREIBUNG");
    if (hovered_ > 0) {
        setCursor(gui::Cursor::Hand);
        if (panel != nullptr) panel->setText(descriptions_[std::size_t(hovered_ - 1)]);
        links_[std::size_t(hovered_ - 1)].label->setTextColor(kRed);
    } else {
        setCursor(gui::Cursor::Arrow);
        if (panel != nullptr) panel->setText("");
    }
}

// Finds the link at the remembered pointer position and runs its handler on this page, which then
// sends the command to the owner. Presses of other buttons reach only the base class.
void DTASTART::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    DTASTART_VO::MOUSEBUTTONDOWN(event);
    // The position of the latest move, not of the press; without a move no link is hit.
    if (event.button != gui::MouseButton::Left || !pointerSeen_) return;
    // A command may end the page (program end): work on a copy.
    const std::vector<Link> links = links_;
    for (const Link& link : links) {
        if (lastPointer_.x >= link.left && lastPointer_.x <= link.right &&
            lastPointer_.y >= link.lower && lastPointer_.y <= link.upper) {
            // The page may be gone when this returns, so the method leaves at once and touches no
            // member afterwards.
            runCommand(link.handler);
            return;
        }
    }
}

}  // namespace prov
