// The start window: a grid of picture tiles, each running one of the main window's commands.
#include "main/shell/dtastart.h"

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include "framework/shellhooks.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "main/shell/startpictures.h"
#include "main/shell/winshell.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/fixedimage.h"
#include "platform/gui/form.h"
#include "platform/gui/screen.h"
#include "platform/runtime/strings.h"

namespace {

// Shows the program's main functions as picture tiles and turns a click into a command of the main
// window. The constructor builds the form, registers the window with the shell, applies the
// display mode and then records each tile's rectangle in tiles_. A left click is matched against
// those rectangles and runs the tile's PSH method by name; that method calls send, which asks the
// main window whether the command is available and passes it on. The same availability question
// decides at construction which tiles are greyed. destroy and the destructor share registered_, so
// the window is unregistered once.
constexpr gui::FontSpec kBold8{"MS Sans Serif", 8, true};
constexpr gui::FontSpec kBold24{"MS Sans Serif", 24, true};
constexpr gui::FontSpec kBold18{"MS Sans Serif", 18, true};
constexpr gui::FontSpec kArial8{"Arial", 8};

// All tiles share one size, 133 by 24, so a row needs only its id, name, picture and corner.
// Changing the size here affects every tile; the columns start at 36, 192 and 349, which leaves
// gaps of 23 and 24 between them.
constexpr gui::ControlRow tileRow(int id, const char* name, const char* picture, int x, int y) {
    return {.id = id,
            .kind = gui::ControlKind::FixedBitmap,
            .name = name,
            .x = x,
            .y = y,
            .width = 133,
            .height = 24,
            .bitmap = picture};
}

constexpr gui::ControlRow kDtastartRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::FixedIcon,
     .x = 462,
     .y = 246,
     .width = 21,
     .height = 19,
     .bitmap = "Tarvik"},
    tileRow(101, "BMPSTARTMEMO", "bmpStartMemo", 36, 54),
    tileRow(102, "BMPSTARTKUNDEN", "bmpStartKunden", 36, 85),
    tileRow(103, "BMPSTARTGESELL", "bmpStartGesell", 36, 116),
    tileRow(104, "BMPSTARTVERMITT", "bmpStartVermitt", 36, 147),
    tileRow(105, "BMPSTARTSCHAED", "bmpStartSchaed", 36, 177),
    tileRow(106, "BMPSTARTKALEND", "bmpStartKalend", 36, 208),
    tileRow(107, "BMPSTARTSUCHE", "bmpStartSuche", 192, 54),
    tileRow(108, "BMPSTARTAUSWERT", "bmpStartAuswert", 192, 85),
    tileRow(109, "BMPSTARTABRECH", "bmpStartAbrech", 192, 116),
    tileRow(110, "BMPSTARTVERGLEICH", "bmpStartVergleich", 192, 147),
    tileRow(111, "BMPSTARTASSEK", "bmpStartAssek", 192, 177),
    tileRow(113, "BMPSTARTHANDB", "bmpStartHandb", 349, 54),
    tileRow(114, "BMPSTARTUPDATE", "bmpStartUpdate", 349, 85),
    tileRow(115, "BMPSTARTEINSTELL", "bmpStartEinstell", 349, 116),
    tileRow(116, "BMPSTARTREORG", "bmpStartReorg", 349, 147),
    tileRow(117, "BMPSTARTDATEN", "bmpStartDaten", 349, 177),
    tileRow(118, "BMPSTARTENDE", "bmpStartEnde", 349, 208),
    {.id = 119,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTANSCHRIFT",
     .text = "Quendor Software  ·  Am Mühlbach 7  ·  54321 Lindental  ·  Telefon 01234 / 56 78-0",
     .x = 60,
     .y = 256,
     .width = 377,
     .height = 12,
     .font = &kBold8,
     .style = gui::style::AlignCenter},
    {.id = 120,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTCOPYRIGHT",
     .text = "Copyright © 1997-2024 Quendor Software",
     .x = 133,
     .y = 241,
     .width = 240,
     .height = 12,
     .font = &kBold8,
     .style = gui::style::AlignCenter},
    {.id = 121,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTTARVIK",
     .text = "Tarvik",
     .x = 36,
     .y = 14,
     .width = 76,
     .height = 25,
     .font = &kBold24},
    {.id = 122,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTVERWALTUNG",
     .text = "Vertragsverwaltung && Protokoll",
     .x = 191,
     .y = 17,
     .width = 252,
     .height = 24,
     .font = &kBold18},
    {.id = 123,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTRELEASE",
     .text = "Release",
     .x = 458,
     .y = 267,
     .width = 43,
     .height = 9,
     .font = &kArial8},
};

constexpr gui::FormSpec kDtastartForm{.name = "dtaStart_vo",
                                      .caption = "Start",
                                      .width = 507,
                                      .height = 276,
                                      .font = {"MS Shell Dlg", 8},
                                      .controls = kDtastartRows};

// The tiles in the order of the tile table: control, method, main-window command.
struct TileDecl {
    // Name of the picture control in kDtastartRows; a row whose control is not found gets no entry
    // in tiles_.
    const char* control;
    // Key in the command table of DTASTART, looked up by string when the tile is clicked, so it
    // must match an entry there exactly.
    const char* method;
    // Used to ask whether the tile is available. It must be the command that the method hands to
    // send, otherwise the greying and the effect of a click would disagree.
    const char* command;
};
// Two tiles share DATEIGESELLSCHAFTEN and are therefore greyed together; their methods differ in
// the argument, 0 for PSHGESELL and 7 for PSHSCHADEN.
constexpr TileDecl kDtastartTiles[] = {
    {"BMPSTARTMEMO", "PSHMEMO", "DATEIMEMO"},
    {"BMPSTARTKUNDEN", "PSHKUNDEN", "DATEIADRESSEN"},
    {"BMPSTARTGESELL", "PSHGESELL", "DATEIGESELLSCHAFTEN"},
    {"BMPSTARTVERMITT", "PSHVERMITTLER", "DATEIVERMITTLER"},
    {"BMPSTARTSCHAED", "PSHSCHADEN", "DATEIGESELLSCHAFTEN"},
    {"BMPSTARTKALEND", "PSHTERMINE", "DATEITERMIN"},
    {"BMPSTARTSUCHE", "PSHSCHNELLSUCHE", "DATEISCHNELLSUCHE"},
    {"BMPSTARTAUSWERT", "PSHAUSWERTUNGEN", "DATEIAUSWERTUNGEN"},
    {"BMPSTARTABRECH", "PSHABRECHNUNG", "DATEIABRECHNUNG"},
    {"BMPSTARTVERGLEICH", "PSHVERGLEICH", "DATEIVERGLEICH"},
    {"BMPSTARTASSEK", "PSHASSEKURANZ", "DATEIASSEKURANZ"},
    {"BMPSTARTHANDB", "PSHPROGDOKU", "HILFEINDEX"},
    {"BMPSTARTUPDATE", "PSHUPDATE", "HILFEUPDATE"},
    {"BMPSTARTEINSTELL", "PSHEINSTELLUNGEN", "DATEIEINSTELLUNGEN"},
    {"BMPSTARTREORG", "PSHREORGA", "DATEIREORGANISATION"},
    {"BMPSTARTDATEN", "PSHIMPORT", "DATEIIMPORT"},
    {"BMPSTARTENDE", "PSHENDE", "DATEIENDE"},
};

// Hidden in "HIGH" mode and coloured grey otherwise. TXTRELEASE is not in the list, so the version
// stays visible in both modes.
const char* const kTitleTexts[] = {"TXTTARVIK", "TXTVERWALTUNG", "TXTCOPYRIGHT", "TXTANSCHRIFT"};

// A tile that cannot be used: its picture faded to grey.
QPixmap greyed(const QPixmap& picture) {
    // The conversion guarantees 32 bits per pixel, which the cast of a scan line to QRgb below
    // relies on.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(line[x]);
            // Keeps a third of the distance to white: black (0) becomes 255 - 85 = 170, a grey of
            // 100 becomes 255 - 51 = 204, and white stays 255. The result lies between 170 and
            // 255, so the picture remains recognisable but pale.
            const int light = 255 - (255 - g) / 3;
            // qRgb sets full opacity, so transparency in the source picture is not carried over.
            line[x] = qRgb(light, light, light);
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace

TARVIK_COMMAND_TABLE(DTASTART_VO, gui::DataWindow)

TARVIK_COMMAND_TABLE(DTASTART, DTASTART_VO, {"PSHAUSWERTUNGEN", &DTASTART::PSHAUSWERTUNGEN},
                     {"PSHENDE", &DTASTART::PSHENDE}, {"PSHREORGA", &DTASTART::PSHREORGA},
                     {"PSHEINSTELLUNGEN", &DTASTART::PSHEINSTELLUNGEN},
                     {"PSHKUNDEN", &DTASTART::PSHKUNDEN}, {"PSHGESELL", &DTASTART::PSHGESELL},
                     {"PSHVERMITTLER", &DTASTART::PSHVERMITTLER},
                     {"PSHSCHADEN", &DTASTART::PSHSCHADEN}, {"PSHTERMINE", &DTASTART::PSHTERMINE},
                     {"PSHPROGDOKU", &DTASTART::PSHPROGDOKU}, {"PSHUPDATE", &DTASTART::PSHUPDATE},
                     {"PSHVERGLEICH", &DTASTART::PSHVERGLEICH}, {"PSHMEMO", &DTASTART::PSHMEMO},
                     {"PSHIMPORT", &DTASTART::PSHIMPORT},
                     {"PSHSCHNELLSUCHE", &DTASTART::PSHSCHNELLSUCHE},
                     {"PSHASSEKURANZ", &DTASTART::PSHASSEKURANZ},
                     {"PSHABRECHNUNG", &DTASTART::PSHABRECHNUNG},
                     {"PSHKUNDEN2", &DTASTART::PSHKUNDEN2}, {"PSHXREORGA", &DTASTART::PSHXREORGA})

DTASTART_VO::DTASTART_VO(gui::Window* owner, const rt::Value&) : gui::DataWindow(owner) {
    // The tile rows refer to their pictures by name, so the pictures are registered before
    // buildForm creates the controls.
    shell::registerStartPictures();
    gui::buildForm(*this, kDtastartForm);
    setCaption("Start");
    ATARVIK().applyTo(*this);
}

// The order matters: the base class has created the controls by the time this body runs, and the
// tile table comes last because it reads their geometry. The mode is stored in upper case, so
// "high" and "HIGH" mean the same; any other text selects the plain look.
DTASTART::DTASTART(gui::Window* owner, const rt::Value& second, std::string_view displayMode)
    : DTASTART_VO(owner, second), displayMode_(rt::upper(displayMode)) {
    // Centred in the main window's client area, never beyond its top-left corner.
    setOrigin(gui::centredOrigin(areaSize(), size()));

    // An owner without shell hooks is allowed; the window then simply stays unregistered, and
    // registered_ records that there is nothing to undo.
    if (auto* hooks = fw::shellHooks(owner)) {
        hooks->REGISTERCHILD(this);
        registered_ = true;
    }

    setResizable(false);
    frameWidget()->setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    if (auto* release = control("TXTRELEASE")) release->setText(rt::trim(VERSIONKURZ));

    if (displayMode_ == "HIGH") {
        // The pixmap becomes a texture brush, which Qt repeats if the surface is larger than the
        // picture.
        background_ = QBrush(BMPSTARTBS().pixmap());
        QPalette palette = surface()->palette();
        palette.setBrush(surface()->backgroundRole(), background_);
        surface()->setPalette(palette);
        // A child widget in Qt does not by itself fill its area from the palette; without this the
        // brush set above might not be painted.
        surface()->setAutoFillBackground(true);
        for (const char* name : kTitleTexts)
            if (auto* text = control(name)) text->hide();
    } else {
        for (const char* name : kTitleTexts)
            if (auto* text = control(name)) text->setTextColor(gui::Color{102, 102, 102});
    }

    buildTileTable();
    // Must follow buildTileTable, since it walks the entries that call has just made.
    markUnavailableTiles();
}

// Covers a window that is deleted without destroy having run. After destroy the flag is already
// false and nothing happens here.
DTASTART::~DTASTART() {
    if (registered_) {
        if (auto* hooks = fw::shellHooks(owner())) hooks->UNREGISTERCHILD(this);
        registered_ = false;
    }
}

void DTASTART::buildTileTable() {
    tiles_.clear();
    for (const TileDecl& decl : kDtastartTiles) {
        gui::Control* tile = control(decl.control);
        if (tile == nullptr) continue;
        // The rectangle is copied, not followed: if a tile is moved or resized later, the table
        // has to be built again for clicks to hit it.
        const gui::Rect r = tile->geometry();
        // The last column and row are inclusive, hence the minus one: a tile at x 36 with width
        // 133 covers 36 to 168.
        tiles_.push_back(
            {tile, decl.method, decl.command, r.x, r.y, r.x + r.width - 1, r.y + r.height - 1});
    }
}

bool DTASTART::tileAvailable(const Tile& tile) const {
    const auto* main = dynamic_cast<const WINSHELL*>(owner());
    // Under an owner that is not a WINSHELL there is nobody to ask, so the tile counts as
    // available; send likewise skips the question in that case.
    return main == nullptr || main->commandAvailable(tile.command);
}

// Changes pictures only, and runs once from the constructor. A greyed tile still receives clicks;
// they come to nothing because send asks again, which also takes account of changes since the
// window opened.
void DTASTART::markUnavailableTiles() {
    for (const Tile& tile : tiles_) {
        if (tileAvailable(tile)) continue;
        if (auto* picture = dynamic_cast<gui::FixedImage*>(tile.control)) {
            // Starts from the picture registered under the tile's name, not from what is shown at
            // the moment, so repeated calls would not fade it further.
            picture->setPixmap(greyed(gui::bitmap(picture->pictureName())));
        }
    }
}

void DTASTART::CLOSE(const gui::Event& event) {
    DTASTART_VO::CLOSE(event);
}

// Undoes the constructor's work before the base class goes on: it unregisters while the owner can
// still be reached and clears registered_ so that the destructor does not do it again.
void DTASTART::destroy() {
    if (registered_) {
        if (auto* hooks = fw::shellHooks(owner())) hooks->UNREGISTERCHILD(this);
        registered_ = false;
    }
    if (displayMode_ == "HIGH") background_ = QBrush();
    // The entries hold raw pointers to controls of this window. Dropping them first means no tile
    // can be matched once the base class has torn the window down.
    tiles_.clear();
    DTASTART_VO::destroy();
}

// The one way from the tile methods to the owner. The argument reaches only the two commands that
// are called directly; for the others, and for an owner that is not a WINSHELL, it is dropped.
void DTASTART::send(std::string_view command, const rt::Value& argument) {
    auto* main = dynamic_cast<WINSHELL*>(owner());
    if (main == nullptr) {
        if (owner() != nullptr) owner()->runCommand(command);
        return;
    }
    // This is what actually blocks an unavailable command, whether the call came from a greyed
    // tile or through the command table.
    if (!main->commandAvailable(command)) return;
    // Called as a method because running a command by name takes no argument. Another command that
    // needs one must get its own branch here.
    if (command == "DATEIADRESSEN") {
        main->DATEIADRESSEN(argument);
    } else if (command == "DATEIGESELLSCHAFTEN") {
        main->DATEIGESELLSCHAFTEN(argument);
    } else {
        main->runCommand(command);
    }
}

void DTASTART::PSHMEMO() {
    send("DATEIMEMO");
}
void DTASTART::PSHKUNDEN() {
    // The argument separates this from PSHKUNDEN2, which sends the same command with 8.
    send("DATEIADRESSEN", 1);
}
void DTASTART::PSHKUNDEN2() {
    // No row of the tile table names this method; it is reached by name through the command table.
    send("DATEIADRESSEN", 8);
}
void DTASTART::PSHGESELL() {
    send("DATEIGESELLSCHAFTEN", 0);
}
void DTASTART::PSHVERMITTLER() {
    send("DATEIVERMITTLER");
}
void DTASTART::PSHSCHADEN() {
    send("DATEIGESELLSCHAFTEN", 7);
}
void DTASTART::PSHTERMINE() {
    send("DATEITERMIN");
}
void DTASTART::PSHSCHNELLSUCHE() {
    send("DATEISCHNELLSUCHE");
}
void DTASTART::PSHAUSWERTUNGEN() {
    send("DATEIAUSWERTUNGEN");
}
void DTASTART::PSHABRECHNUNG() {
    send("DATEIABRECHNUNG");
}
void DTASTART::PSHVERGLEICH() {
    send("DATEIVERGLEICH");
}
void DTASTART::PSHASSEKURANZ() {
    send("DATEIASSEKURANZ");
}
void DTASTART::PSHPROGDOKU() {
    send("HILFEINDEX");
}
void DTASTART::PSHUPDATE() {
    send("HILFEUPDATE");
}
void DTASTART::PSHEINSTELLUNGEN() {
    send("DATEIEINSTELLUNGEN");
}
void DTASTART::PSHREORGA() {
    send("DATEIREORGANISATION");
}
void DTASTART::PSHIMPORT() {
    send("DATEIIMPORT");
}
void DTASTART::PSHENDE() {
    send("DATEIENDE");
}

// Remembers the pointer position for MOUSEBUTTONDOWN; pointerSeen_ keeps the initial value of
// lastPointer_ from being taken for a real position.
void DTASTART::MOUSEMOVE(const gui::MouseEvent& event) {
    DTASTART_VO::MOUSEMOVE(event);
    lastPointer_ = event.position;
    pointerSeen_ = true;
}

void DTASTART::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    if (event.button == gui::MouseButton::Left) {
        // The position of the latest move; a press before any move is taken where it is.
        const gui::Point at = pointerSeen_ ? lastPointer_ : event.position;
        // A tile's command may end the window (program end): work on a copy of the table.
        const std::vector<Tile> tiles = tiles_;
        for (const Tile& tile : tiles) {
            // Both ends are inclusive, matching the minus one in buildTileTable. The loop does not
            // stop at a hit, which is harmless while the tiles do not overlap: the first column
            // ends at 168 in form units and the next starts at 192. Overlapping tiles would each
            // run their method on one click.
            if (at.x >= tile.firstX && at.x <= tile.lastX && at.y >= tile.firstY &&
                at.y <= tile.lastY) {
                runCommand(tile.method);
            }
        }
    }
    DTASTART_VO::MOUSEBUTTONDOWN(event);
}
