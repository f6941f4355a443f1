// The memo window's overview page: per reminder kind its switch and its counts to the horizon.
#include "main/memo/tabmemo.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/mltitel.h"
#include "main/memo/memosettings.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/font.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

// Shows the memo overview page as a fixed grid of reminder kinds against today, tomorrow, the day
// after and a horizon date. TABMEMO_VO builds the controls from a constant table; TABMEMO then
// fills them by looking them up by name. Its constructor loads the switches into on_, fits the row
// titles to one font height, then sets the horizon, the day headers and the counts. MEMOREFRESH
// reloads counts_, which count() reads back, and combines it with the on_ loaded at construction.
// The horizon date is also kept in the global MEMOBISDATUM, shared by all instances of the page.
rt::Date MEMOBISDATUM;

namespace {

using K = gui::ControlKind;

// The table rows below store the addresses of these two fonts, so they have to stay at namespace
// scope: static storage lets &kCount and &kHeader be used in a constexpr table and keeps the
// pointers valid for the whole run.
constexpr gui::FontSpec kCount{"Arial", 10, true};
constexpr gui::FontSpec kHeader{"MS Sans Serif", 10, true};
constexpr std::uint32_t kCentred = gui::style::AlignCenter;

// The names are lookup keys: titles are found as CCTOPIC plus the kind number, counts through the
// labels in memo::countKeys(), headers by literals in TABMEMO. Renaming a row here means changing
// its lookup too. A title and its counts form one line by sharing y, as CCTOPIC1 and
// TXTTERMINEHEUTE do at 22, and count columns start at x 182, 239, 296 and 382. The rows from y 81
// downwards have a count in the first column only. The texts "0" and "01.01.2002" are starting
// values that the TABMEMO constructor writes over.
constexpr gui::ControlRow kTabmemoRows[] = {
    {.id = 100,
     .kind = K::FixedText,
     .name = "TXTTERMINEHEUTE",
     .text = "0",
     .x = 182,
     .y = 22,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 101,
     .kind = K::FixedText,
     .name = "TXTBIS",
     .text = "bis",
     .x = 352,
     .y = 8,
     .width = 16,
     .height = 9,
     .font = &kHeader},
    {.id = 102,
     .kind = K::FixedText,
     .name = "TXTDATUMHEUTE",
     .text = "01.01.2002",
     .x = 180,
     .y = 8,
     .width = 49,
     .height = 9,
     .font = &kHeader},
    {.id = 103,
     .kind = K::FixedText,
     .name = "TXTDATUMMORGEN",
     .text = "01.01.2002",
     .x = 237,
     .y = 8,
     .width = 48,
     .height = 9,
     .font = &kHeader},
    {.id = 104,
     .kind = K::FixedText,
     .name = "TXTDATUMUEBERMORGEN",
     .text = "01.01.2002",
     .x = 293,
     .y = 8,
     .width = 48,
     .height = 9,
     .font = &kHeader},
    {.id = 105,
     .kind = K::FixedText,
     .name = "TXTDATUMBIS",
     .text = "01.01.2002",
     .x = 375,
     .y = 8,
     .width = 50,
     .height = 9,
     .font = &kHeader},
    {.id = 106,
     .kind = K::FixedText,
     .name = "TXTTERMINEMORGEN",
     .text = "0",
     .x = 239,
     .y = 22,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 107,
     .kind = K::FixedText,
     .name = "TXTTERMINEUEBERMORGEN",
     .text = "0",
     .x = 296,
     .y = 22,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 108,
     .kind = K::FixedText,
     .name = "TXTTERMINEBIS",
     .text = "0",
     .x = 382,
     .y = 22,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 109,
     .kind = K::FixedText,
     .name = "TXTWVUEBERMORGEN",
     .text = "0",
     .x = 296,
     .y = 34,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 110,
     .kind = K::FixedText,
     .name = "TXTWVBIS",
     .text = "0",
     .x = 382,
     .y = 34,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 111,
     .kind = K::FixedText,
     .name = "TXTWVMORGEN",
     .text = "0",
     .x = 239,
     .y = 34,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 112,
     .kind = K::FixedText,
     .name = "TXTWVHEUTE",
     .text = "0",
     .x = 182,
     .y = 34,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 113,
     .kind = K::FixedText,
     .name = "TXTTODOHEUTE",
     .text = "0",
     .x = 182,
     .y = 46,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 114,
     .kind = K::FixedText,
     .name = "TXTTODOMORGEN",
     .text = "0",
     .x = 239,
     .y = 46,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 115,
     .kind = K::FixedText,
     .name = "TXTTODOUEBERMORGEN",
     .text = "0",
     .x = 296,
     .y = 46,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 116,
     .kind = K::FixedText,
     .name = "TXTTODOBIS",
     .text = "0",
     .x = 382,
     .y = 46,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 117,
     .kind = K::PushButton,
     .name = "PSHKALENDER",
     .x = 455,
     .y = 4,
     .width = 22,
     .height = 18,
     .bitmap = "verwKal1"},
    {.id = 118,
     .kind = K::FixedText,
     .name = "TXTABLDECKHEUTE",
     .text = "0",
     .x = 182,
     .y = 57,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 119,
     .kind = K::FixedText,
     .name = "TXTABLDECKMORGEN",
     .text = "0",
     .x = 239,
     .y = 57,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 120,
     .kind = K::FixedText,
     .name = "TXTABLDECKUEBERMORGEN",
     .text = "0",
     .x = 296,
     .y = 57,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 121,
     .kind = K::FixedText,
     .name = "TXTABLDECKBIS",
     .text = "0",
     .x = 382,
     .y = 57,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 122,
     .kind = K::FixedText,
     .name = "TXTGEBHEUTE",
     .text = "0",
     .x = 182,
     .y = 69,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 123,
     .kind = K::FixedText,
     .name = "TXTGEBMORGEN",
     .text = "0",
     .x = 239,
     .y = 69,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 124,
     .kind = K::FixedText,
     .name = "TXTGEBUEBERMORGEN",
     .text = "0",
     .x = 296,
     .y = 69,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 125,
     .kind = K::FixedText,
     .name = "TXTGEBBIS",
     .text = "0",
     .x = 382,
     .y = 69,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 126,
     .kind = K::FixedText,
     .name = "TXTKUENDIGUNGEN",
     .text = "0",
     .x = 182,
     .y = 81,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 127,
     .kind = K::FixedText,
     .name = "TXTSTORNO",
     .text = "0",
     .x = 182,
     .y = 92,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 128,
     .kind = K::FixedText,
     .name = "TXTLFDANTRAG",
     .text = "0",
     .x = 182,
     .y = 104,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 129,
     .kind = K::FixedText,
     .name = "TXTLFDDECK",
     .text = "0",
     .x = 182,
     .y = 116,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 130,
     .kind = K::FixedText,
     .name = "TXTFEHLMAKLER",
     .text = "0",
     .x = 182,
     .y = 128,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 131,
     .kind = K::FixedText,
     .name = "TXTFEHLPROT",
     .text = "0",
     .x = 182,
     .y = 139,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 132,
     .kind = K::FixedText,
     .name = "TXTSCHADEN",
     .text = "0",
     .x = 182,
     .y = 151,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 133,
     .kind = K::FixedText,
     .name = "TXTPRAEMIE",
     .text = "0",
     .x = 182,
     .y = 163,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
    {.id = 134,
     .kind = K::CustomControl,
     .name = "CCTOPIC1",
     .x = 2,
     .y = 22,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 135,
     .kind = K::CustomControl,
     .name = "CCTOPIC2",
     .x = 2,
     .y = 34,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 136,
     .kind = K::CustomControl,
     .name = "CCTOPIC3",
     .x = 2,
     .y = 46,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 137,
     .kind = K::CustomControl,
     .name = "CCTOPIC4",
     .x = 2,
     .y = 57,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 138,
     .kind = K::CustomControl,
     .name = "CCTOPIC5",
     .x = 2,
     .y = 69,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 139,
     .kind = K::CustomControl,
     .name = "CCTOPIC6",
     .x = 2,
     .y = 81,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 140,
     .kind = K::CustomControl,
     .name = "CCTOPIC7",
     .x = 2,
     .y = 92,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 141,
     .kind = K::CustomControl,
     .name = "CCTOPIC8",
     .x = 2,
     .y = 104,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 142,
     .kind = K::CustomControl,
     .name = "CCTOPIC9",
     .x = 2,
     .y = 116,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 143,
     .kind = K::CustomControl,
     .name = "CCTOPIC10",
     .x = 2,
     .y = 128,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 144,
     .kind = K::CustomControl,
     .name = "CCTOPIC11",
     .x = 2,
     .y = 139,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 145,
     .kind = K::CustomControl,
     .name = "CCTOPIC12",
     .x = 2,
     .y = 151,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 146,
     .kind = K::CustomControl,
     .name = "CCTOPIC13",
     .x = 2,
     .y = 163,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 147,
     .kind = K::CustomControl,
     .name = "CCTOPIC14",
     .x = 2,
     .y = 174,
     .width = 166,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 148,
     .kind = K::FixedText,
     .name = "TXTABLKUEND",
     .text = "0",
     .x = 182,
     .y = 174,
     .width = 40,
     .height = 12,
     .font = &kCount,
     .style = kCentred},
};

// Has static storage because form() hands out a reference to it, which must outlive any single
// page.
constexpr gui::FormSpec kTabmemoForm{.name = "tabMemo_vo",
                                     .caption = "",
                                     .width = 482,
                                     .height = 201,
                                     .font = {"MS Shell Dlg", 8},
                                     .controls = kTabmemoRows};

constexpr gui::Color kTabmemoRed{255, 0, 0};
constexpr gui::Color kBlack{0, 0, 0};

// Kind numbers start at 1 in the control names, so kind 14 gives "CCTOPIC14". A number without a
// row in the table still yields a name, and the constructor skips that kind when the lookup
// returns null.
std::string titleBarName(int kind) {
    return "CCTOPIC" + std::to_string(kind);
}

// The largest font height at which the title fits its bar beside the icon.
std::uint32_t fittingFontHeight(const fw::MLTITEL& bar) {
    // The terms reduce to width - height - 4, so a taller bar leaves less room for its title. A
    // bar 300 wide and 20 high has 300 - 22 - 2 = 276 left.
    const int available = bar.size().width - (8 + bar.size().height - 6) - 2;
    QFont font(QString::fromStdString(gui::fontFamilyFor(bar.fontFace())));
    std::uint32_t height = bar.fontHeight();
    // Starts at the bar's own height and shrinks one step at a time, so the result is never larger
    // than the current font. If 12, 11 and 10 are too wide and 9 fits, 9 is returned. The floor of
    // 6 is returned without being measured, and a bar that already starts at 6 or less keeps its
    // height.
    for (; height > 6; --height) {
        font.setPixelSize(int(height));
        // The metrics object is made anew in each pass because QFontMetrics describes the font as
        // it was at construction and would not follow a later setPixelSize.
        if (QFontMetrics(font).horizontalAdvance(QString::fromStdString(bar.title())) <= available)
            break;
    }
    return height;
}

}  // namespace

// --- TABMEMO_VO -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABMEMO_VO, fw::TABTAB)

const gui::FormSpec& TABMEMO_VO::form() {
    return kTabmemoForm;
}

TABMEMO_VO::TABMEMO_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    // Must come before buildForm, since the CCTOPIC rows request their control class by name.
    fw::registerTitleBarClasses();
    gui::buildForm(*this, kTabmemoForm);
}

// --- TABMEMO ----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABMEMO, TABMEMO_VO, {"PSHKALENDER", &TABMEMO::PSHKALENDER})

TABMEMO::TABMEMO(gui::Window* owner, int id, dbf::DbServer* server)
    : TABMEMO_VO(owner, id, server) {
    const fw::TableFolders folders = shell::programFolders();
    // Indexed by kind number. It has to be filled before the icons are chosen below and before
    // MEMOREFRESH, which decides by it whether a count or dashes appear.
    on_ = memo::readKindSwitches(folders.inProgram(memo::kMemoAusIni));
    std::vector<fw::MLTITEL*> bars;
    for (const memo::KindInfo& kind : memo::reminderKinds()) {
        auto* bar = control<fw::MLTITEL>(titleBarName(kind.kind));
        // A kind without a title bar in the form is passed over, so bars holds no null pointers
        // and the loops below need no check.
        if (bar == nullptr) continue;
        bar->TITEL(kind.overviewText);
        bar->ICON(on_[kind.kind] ? ICOCHKON().pixmap() : ICOCHKOFF().pixmap());
        bars.push_back(bar);
    }
    // The longest title sets the one font height of all rows, so that none is cut.
    std::uint32_t height = bars.empty() ? 0 : bars.front()->fontHeight();
    // Runs only after all titles are set, because the fit depends on the text. Fitting heights of
    // 12, 9 and 11 give 9 for all rows. The first bar's own height is the upper limit, and with no
    // bars the 0 is never applied.
    for (const fw::MLTITEL* bar : bars) height = std::min(height, fittingFontHeight(*bar));
    // Kept apart from the measuring loop: the common height is known only once the last bar has
    // been measured, and setting it earlier would change the height from which fittingFontHeight
    // starts.
    for (fw::MLTITEL* bar : bars) {
        bar->FONTHEIGHT(height);
        bar->REFRESH();
    }
    EINSTELLUNGDATUMLESEN();
    DATUMANZEIGEN();
    MEMOREFRESH();
}

// Sets the window's heading again whenever the page is shown, after the base class has done its
// part. An owner that is null or does not implement MemoTitleOwner makes the cast yield null, and
// the heading is then left alone.
void TABMEMO::show(gui::ShowState state) {
    TABMEMO_VO::show(state);
    if (auto* window = dynamic_cast<memo::MemoTitleOwner*>(owner()))
        window->REFRESHUEBERSCHRIFT("Memo - Gesamtübersicht");
}

void TABMEMO::PSHKALENDER() {
    gui::Window* window = owner();
    // The outer window is fetched before the close command, because closing may end the owner and
    // this page with it. After that command only the local pointer main is used, no member.
    // Without an outer window the memo window still closes, but no calendar command is sent.
    gui::Window* main = window != nullptr ? window->owner() : nullptr;
    if (window != nullptr) window->runCommand("FENSTERSCHLIESSEN");
    if (main != nullptr) main->runCommand("DATEIMEMOKALENDER");
}

void TABMEMO::EINSTELLUNGDATUMLESEN() {
    const memo::HorizonSettings settings =
        memo::readHorizonSettings(shell::programFolders().inProgram(memo::kMemoIni));
    auto* shown = control("TXTDATUMBIS");
    // When the settings give no horizon, the label keeps the text it has, and the date below is
    // taken from that text.
    if (const auto horizon = memo::overviewHorizon(settings, rt::today()))
        shown->setText(rt::dtoc(*horizon));
    // Read back from the label rather than from the computed value, so the global matches the date
    // on display in both cases. This relies on ctod accepting the format that dtoc writes.
    MEMOBISDATUM = rt::ctod(shown->text());
}

void TABMEMO::DATUMANZEIGEN() {
    // Fetched once, so the three headers stay consecutive days even if midnight passes during the
    // loop.
    const rt::Date today = rt::today();
    const char* headers[] = {"TXTDATUMHEUTE", "TXTDATUMMORGEN", "TXTDATUMUEBERMORGEN"};
    // The index is both the position in headers and the offset in days, so the array must stay in
    // day order.
    for (int day = 0; day < 3; ++day) {
        const rt::Date date = today + day;
        gui::Control* header = control(headers[day]);
        header->setText(rt::dtoc(date));
        const int dow = date.dow();  // 1 Sunday ... 7 Saturday
        // Black is set explicitly so that a header coloured red by an earlier call turns back on a
        // weekday. On a Friday the three values are 6, 7 and 1, which gives black, red, red.
        header->setTextColor(dow == 1 || dow == 7 ? kTabmemoRed : kBlack);
    }
}

void TABMEMO::MEMOREFRESH() {
    // Reads the counts afresh on each call, whereas the switches remain those loaded by the
    // constructor.
    counts_ = memo::readCounts(shell::programFolders().inProgram(memo::kMemoIni));
    for (int i = 0; i < memo::kCountKeys; ++i) {
        const memo::CountKey& key = memo::countKeys()[i];
        // Two different indexes meet here: i is the position among the count keys, while key.kind
        // picks the switch, so several counts of one kind share a switch. A kind that is off shows
        // dashes, though its number stays in counts_. Each label must name a control in the form,
        // as the lookup result is used directly.
        control(key.label)->setText(on_[key.kind] ? std::to_string(counts_[i]) : "---");
    }
}

// Returns the number from the last MEMOREFRESH without looking at on_, so a kind shown as dashes
// still reports its count. An unknown key gives 0 and cannot be told apart from a real count of
// zero.
long TABMEMO::count(std::string_view key) const {
    const int index = memo::countKeyIndex(key);
    return index < 0 ? 0 : counts_[index];
}
