// The memo window: the overview and the fourteen reminder pages, and how fresh the data are.
#include "main/memo/dtamemo.h"

#include "framework/dlgladezeit.h"
#include "framework/inifile.h"
#include "framework/mltitel.h"
#include "framework/tabstandard.h"
#include "main/memo/dlgmemoauswahl.h"
#include "main/memo/memosettings.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "platform/gui/cursor.h"
#include "platform/runtime/strings.h"

namespace memo {

// Opens the tabbed memo window and tells how fresh its data are. The DTAMEMO constructor puts up a
// wait box, makes the overview and then a page for each registered class in the fixed tab list,
// selects the overview and fills the lines below the tabs from the two settings files; show takes
// the wait box down again. Reading the freshness flag also uses it up, so opening a window can
// change Memo.ini. Closing goes through DESTRUCT, which drops the pointer to the overview before
// the window itself ends.
const std::array<ReminderTab, 14>& reminderTabs() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order of the rows is the order of the tabs.
    static const std::array<ReminderTab, 14> tabs{{
        {"TABMEMOTERMINE", "   1   "},
        {"TABMEMOWV", "   2   "},
        {"TABMEMOTODO", "   3   "},
        {"TABMEMOABLDECK", "   4   "},
        {"TABMEMOGEBURT", "   5   "},
        {"TABMEMOKUEND", "   6   "},
        {"TABMEMOSTORNO", "   7   "},
        {"TABMEMOLFDANTRAG", "   8   "},
        {"TABMEMOLFDDECK", "   9   "},
        {"TABMEMOFEHLMAKLER", "   10   "},
        {"TABMEMOFEHLPROT", "   11   "},
        {"TABMEMOSCHADEN", "   12   "},
        {"TABMEMOPRAEMIE", "   13   "},
        {"TABMEMOABLKUEND", "   14   "},
    }};
    return tabs;
}

}  // namespace memo

namespace {

using K = gui::ControlKind;

constexpr gui::FontSpec kDtamemoBold{"MS Sans Serif", 8, true};

// TXTAKTUELL and TXTNICHTAKTUELL lie almost on top of each other (y 257 and 258), so only one may
// be visible at a time. TXTEINSTELLUNG fills the gap up to the buttons: 162 + 212 = 374, just
// short of PSHDARSTELLUNG at 378.
constexpr gui::ControlRow kDtamemoRows[] = {
    {.id = 100,
     .kind = K::TabControl,
     .name = "TABCONTROL",
     .x = 1,
     .y = 25,
     .width = 496,
     .height = 225,
     .className = "TABSTANDARD"},
    {.id = 101,
     .kind = K::FixedText,
     .name = "TXTSTANDZEIT",
     .text = "99:99:99 Uhr",
     .x = 56,
     .y = 264,
     .width = 43,
     .height = 8},
    {.id = 102,
     .kind = K::FixedText,
     .name = "TXTZEIT",
     .text = "Zeit:",
     .x = 3,
     .y = 264,
     .width = 46,
     .height = 8,
     .style = gui::style::AlignRight},
    {.id = 103,
     .kind = K::FixedText,
     .name = "TXTSTANDTAG",
     .text = "99.99.9999",
     .x = 56,
     .y = 255,
     .width = 43,
     .height = 8},
    {.id = 104,
     .kind = K::FixedText,
     .name = "TXTDATUM",
     .text = "Stand Datum:",
     .x = 3,
     .y = 255,
     .width = 46,
     .height = 8,
     .style = gui::style::AlignRight},
    {.id = 105,
     .kind = K::FixedText,
     .name = "TXTAKTUELL",
     .text = "aktuell",
     .x = 106,
     .y = 257,
     .width = 53,
     .height = 12},
    {.id = 106,
     .kind = K::FixedText,
     .name = "TXTNICHTAKTUELL",
     .text = "nicht aktuell !",
     .x = 106,
     .y = 258,
     .width = 53,
     .height = 12,
     .font = &kDtamemoBold,
     .style = gui::style::Hidden},
    {.id = 107,
     .kind = K::PushButton,
     .name = "PSHDARSTELLUNG",
     .text = "&Darstellung",
     .x = 378,
     .y = 257,
     .width = 53,
     .height = 12},
    {.id = 108,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 438,
     .y = 257,
     .width = 53,
     .height = 12},
    // Names the setting to make while the window would count nothing (no area, no horizon).
    {.id = 110,
     .kind = K::FixedText,
     .name = "TXTEINSTELLUNG",
     .x = 162,
     .y = 254,
     .width = 212,
     .height = 18},
    {.id = 109,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 2,
     .y = 2,
     .width = 493,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
};

constexpr gui::FormSpec kDtamemoForm{.name = "dtaMemo_vo",
                                     .caption = "Memoübersicht",
                                     .width = 498,
                                     .height = 275,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kDtamemoRows};

constexpr gui::Color kDtamemoRed{255, 0, 0};

}  // namespace

// --- DTAMEMO_VO -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTAMEMO_VO, fw::DTAWINDOW)

const gui::FormSpec& DTAMEMO_VO::form() {
    return kDtamemoForm;
}

DTAMEMO_VO::DTAMEMO_VO(gui::Window* owner, int id, dbf::DbServer*) : fw::DTAWINDOW(owner, id) {
    // The table names the tab control and the title bar by class name, so both kinds are
    // registered before buildForm runs.
    fw::registerTabStandard();
    fw::registerTitleBarClasses();
    gui::buildForm(*this, kDtamemoForm);
    control("TXTNICHTAKTUELL")->setTextColor(kDtamemoRed);
    control("TXTEINSTELLUNG")->setTextColor(kDtamemoRed);
    ATARVIK().applyTo(*this);
}

// --- DTAMEMO ----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTAMEMO, DTAMEMO_VO, {"FENSTERSCHLIESSEN", &DTAMEMO::FENSTERSCHLIESSEN},
                     {"PSHOK", &DTAMEMO::PSHOK}, {"PSHDARSTELLUNG", &DTAMEMO::PSHDARSTELLUNG},
                     {"TAGZEITANZEIGE", &DTAMEMO::TAGZEITANZEIGE}, {"DESTRUCT", &DTAMEMO::DESTRUCT})

DTAMEMO::DTAMEMO(gui::Window* owner) : DTAMEMO_VO(owner) {
    setCaption("Memo - Übersicht");
    // The box goes up before any page is made, because filling the pages is the slow part. It
    // stays up after the constructor returns, until show closes it.
    wait_ = std::make_unique<fw::DLGLADEZEIT>(this, 1, 16, "MEMO");
    wait_->show();
    wait_->UPDATE(1);
    {
        // The wait cursor lasts until the end of this block and is also given back if making a
        // page throws.
        gui::ScopedWaitCursor waitCursor;
        fw::TABSTANDARD& tabs = TABCONTROL();
        overview_ = new TABMEMO(this);
        // The page frees itself along with its window, so overview_ is a plain pointer that
        // DTAMEMO must not delete.
        overview_->deleteWhenDestroyed();
        tabs.APPENDTAB("TABMEMO", "   Memo   ", overview_);
        // The reminder pages fill themselves from Memo.dbf while they are made; a page whose
        // class the program does not have gets no tab.
        int position = 2;
        for (const memo::ReminderTab& tab : memo::reminderTabs()) {
            // The step is counted before the class check, so a skipped page moves the box on as
            // well. The fourteen rows take steps 2 to 15 whatever is registered.
            wait_->UPDATE(position++);
            if (!fw::isPageClassRegistered(tab.pageClass)) continue;
            tabs.APPENDTAB(tab.pageClass, tab.caption);
            tabs.CREATEPAGE(tab.pageClass, this);
        }
        wait_->UPDATE(15);
        SETNONRESIZE();
        CENTER();
        tabs.SELECTTAB("TABMEMO");
        // Both labels start hidden, and TAGZEITANZEIGE then shows exactly one of them.
        control("TXTNICHTAKTUELL")->hide();
        control("TXTAKTUELL")->hide();
        TAGZEITANZEIGE();
        const fw::TableFolders folders = shell::programFolders();
        // Worked out once, while the window is built. PSHDARSTELLUNG does not refresh it, so the
        // hint stays as it is after a new choice.
        control("TXTEINSTELLUNG")
            ->setText(memo::missingSettingHint(
                memo::readKindSwitches(folders.inProgram(memo::kMemoAusIni)),
                memo::readHorizonSettings(folders.inProgram(memo::kMemoIni))));
        REFRESHUEBERSCHRIFT("Memo-Gesamtübersicht");
    }
}

DTAMEMO::~DTAMEMO() = default;

fw::TABSTANDARD& DTAMEMO::TABCONTROL() const {
    return *control<fw::TABSTANDARD>("TABCONTROL");
}

void DTAMEMO::show(gui::ShowState state) {
    // The window is shown first and the box closed afterwards, so the user is not left with
    // neither on the screen.
    DTAMEMO_VO::show(state);
    if (wait_ != nullptr) {
        wait_->UPDATE(17);
        wait_->ENDDIALOG();
        // Emptying the pointer makes a later show skip this part; waitBox returns nullptr from
        // here on.
        wait_.reset();
    }
}

void DTAMEMO::FENSTERSCHLIESSEN() {
    // After this, overview returns nullptr, so nobody gets at the page through it while the window
    // is closing.
    DESTRUCT();
    // If ENDWINDOW returns false, the window is destroyed directly.
    if (!ENDWINDOW()) destroy();
}

void DTAMEMO::PSHOK() {
    FENSTERSCHLIESSEN();
}

void DTAMEMO::PSHDARSTELLUNG() {
    // The dialog is a local object, so it lives only until show returns. Its result is not looked
    // at, as the dialog writes its choice itself.
    DLGMEMOAUSWAHL dialog(this);
    dialog.show();
}

void DTAMEMO::TAGZEITANZEIGE() {
    fw::INIFILE ini(shell::programFolders().inProgram(memo::kMemoIni));
    const std::string day = ini.GETSTRING("Daten", "StandTag");
    const std::string time = ini.GETSTRING("Daten", "StandZeit");
    // Kept in a local because the next line may overwrite the key, while the labels below must
    // show the state from before. The comparison is exact: a missing value counts as not fresh.
    const bool fresh = ini.GETSTRING("Daten", "Aktuell") == "Ja";
    // The flag is good for one reading. A second call on the same window, for instance through the
    // command TAGZEITANZEIGE, finds "Nein" and switches the label to "nicht aktuell !".
    if (fresh) ini.WRITESTRING("Daten", "Aktuell", "Nein");
    control("TXTSTANDTAG")->setText(rt::trim(day));
    // The unit is added after trimming, so its leading blank is kept; with no stored time the
    // label shows " Uhr" alone.
    control("TXTSTANDZEIT")->setText(rt::trim(time) + " Uhr");
    control("TXTNICHTAKTUELL")->setVisible(!fresh);
    control("TXTAKTUELL")->setVisible(fresh);
}

void DTAMEMO::DESTRUCT() {
    // The pages belong to the window layer and go with the window.
    overview_ = nullptr;
}

void DTAMEMO::REFRESHUEBERSCHRIFT(std::string_view title) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", rt::alltrim(title));
}
