// The one reminder page class: a kind's rows of Memo.dbf filtered, sorted, printed, opened.
#include "main/shell/gridcaptions.h"
#include "main/memo/reminderpage.h"

#include <algorithm>

#include "framework/changegroups.h"
#include "framework/gridbrush.h"
#include "framework/tabstandard.h"
#include "framework/windowchange.h"
#include "main/documents/register.h"
#include "main/memo/dtamemo.h"
#include "main/memo/tabmemo.h"
#include "main/shell/brush.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace memo {

namespace {

// Stands for "no filter". It is the first entry of each list and is compared exactly as written,
// so the text in the box must not be altered.
const char* const kAll = "<Alle>";
// Runs parallel to kStateBoxes and states_: index 2 is "Stornogefahr", CHKSTORNOGEFAHR and
// states_[2]. The texts are compared exactly with the trimmed Vertrag field.
const char* const kStateTexts[] = {"Eigen", "Fremd", "Stornogefahr", "ruht-Anwartschaft",
                                   "ruht-beitragsfrei"};
const char* const kStateBoxes[] = {"CHKEIGEN", "CHKFREMD", "CHKSTORNOGEFAHR", "CHKRUHTA",
                                   "CHKRUHTB"};
// Serve both as endings of the button names and as the values of dayChoice_, so TAGESAUSWAHL and
// composedTitle test for the same words.
const char* const kDays[] = {"HEUTE", "MORGEN", "UEBERMORGEN", "BIS"};

const gui::Color kHeadline{0, 0, 147};
const gui::Color kSortColour{255, 0, 0};
const gui::Color kFooterFore{0, 0, 147};
const gui::Color kFooterBack{222, 222, 222};
const gui::Color kReminderpageRed{255, 0, 0};

gui::Color globalColour(std::string_view key, gui::Color fallback) {
    return shell::colorOf(GETGLOBAL(key), fallback);
}

// 2 is right and 3 is centred; any other code, 0 included, is left.
grid::ColumnAlignment alignmentOf(int code) {
    return code == 2   ? grid::ColumnAlignment::Right
           : code == 3 ? grid::ColumnAlignment::Center
                       : grid::ColumnAlignment::Left;
}

// The combo boxes of a layout, in the order of the page's lists.
std::vector<std::string> combosOf(Layout layout) {
    // Position i means the same list here, in filterFields and in lists_, so a list added to a
    // layout has to be added to both switches at the same place.
    switch (layout) {
        case Layout::Standard:
        case Layout::States:
        case Layout::Cover:
            return {"CMBGESELL", "CMBVERMITTLER", "CMBSPARTE"};
        case Layout::Birthdays:
            return {"CMBVERMITTLER", "CMBFUNKTION"};
        case Layout::Single:
            return {"CMBVERMITTLER"};
        case Layout::Calendar:
            break;
    }
    return {};
}

// The Memo.dbf field behind each combo box of the page.
std::vector<std::string> filterFields(const PageSpec& spec) {
    switch (spec.layout) {
        case Layout::Standard:
        case Layout::States:
        case Layout::Cover:
            return {"Gesell", spec.brokerField, "VersSparte"};
        case Layout::Birthdays:
            return {spec.brokerField, "Funktion"};
        case Layout::Single:
            return {spec.brokerField};
        case Layout::Calendar:
            break;
    }
    return {};
}

// The form in which two texts are compared: "Kfz " and "KFZ" count as equal.
std::string same(std::string_view s) {
    return rt::upper(rt::alltrim(s));
}

// dtos gives yyyymmdd and the cut leaves mmdd, so 24 December becomes "1224" and a text comparison
// follows the calendar within a year. The empty date gives four blanks, which sort before any real
// day.
std::string monthDay(rt::Date d) {
    return d.isEmpty() ? std::string("    ") : rt::dtos(d).substr(4);
}

// Reads the clock at each call, so a page left open over midnight works with the new day at its
// next fill.
rt::Date today() {
    return rt::clock().today();
}

std::string memoTable() {
    return shell::programFolders().inProgram("Memo.dbf");
}

// A footer for the arrears counts as well as one for the premium.
bool hasPremiumFooter(const PageSpec& spec) {
    return std::any_of(spec.columns.begin(), spec.columns.end(),
                       [](const GridColumn& c) { return c.footer != Footer::None; });
}

}  // namespace

// --- the layout --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(ReminderPageLayout, fw::TABTAB)

ReminderPageLayout::ReminderPageLayout(gui::Window* owner, const PageSpec& spec)
    : fw::TABTAB(owner), spec_(spec), form_(spec) {
    // The forms contain a control of class "bBrowser", so the grid classes are registered before
    // the form is built.
    grid::registerGridClasses();
    gui::buildForm(*this, form_.form());
    setCaption("");
    // The calendar layout has no count texts, hence the test.
    if (gui::Control* count = control("TXTANZAHLSELEKT")) count->setTextColor(kReminderpageRed);
}

// --- the page ----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(ReminderPage, ReminderPageLayout, {"PSHERLEDIGT", &ReminderPage::PSHERLEDIGT},
                     {"DESTRUCT", &ReminderPage::DESTRUCT})

ReminderPage::ReminderPage(gui::Window* owner, const PageSpec& spec)
    : ReminderPageLayout(owner, spec), states_(5, false) {
    // One list per combo box must exist before the first fill, because gatherLists reaches them by
    // position.
    for (std::size_t i = 0; i < combosOf(spec.layout).size(); ++i) lists_.push_back({kAll});
    if (spec.layout == Layout::States) control<gui::CheckBox>("CHKALLE")->setChecked(true);
    const bool days = spec.layout == Layout::Calendar || spec.layout == Layout::Cover ||
                      spec.layout == Layout::Birthdays;
    if (days) {
        // A page of its own reads the counts and sets the horizon; it is never shown.
        TABMEMO overview(this);
        const std::string prefix = spec.countPrefix;
        for (int i = 0; i < 4; ++i) {
            const char* suffix[] = {"Heute", "Morgen", "UeberMorgen", "Bis"};
            counts_[std::size_t(i)] = overview.count(prefix + suffix[i]);
        }
        // Must come after the overview has been constructed, since that is what sets the horizon.
        until_ = MEMOBISDATUM;
        // The first three counts hold one day each and are added up for the buttons; the fourth is
        // already the total. Counts of 2, 3, 1 and 10 show as 2, 5, 6 and 10.
        const long t = counts_[0], m = counts_[1] + t, u = counts_[2] + m, b = counts_[3];
        const std::string texts[] = {"Heute (" + std::to_string(t) + ")",
                                     "Morgen (" + std::to_string(m) + ")",
                                     "Übermorgen (" + std::to_string(u) + ")",
                                     rt::dtoc(until_) + " (" + std::to_string(b) + ")"};
        for (int i = 0; i < 4; ++i)
            if (gui::Control* c = control(dayButton(kDays[i]))) c->setText(texts[i]);
        // The cover-note page enables printing by its day counts, and setCounts leaves that button
        // alone. No day is chosen at the start, so dayChoice_ stays empty until a button is
        // clicked.
        if (spec.layout == Layout::Cover) {
            control(spec.printButton)
                ->setEnabled(
                    std::any_of(counts_.begin(), counts_.end(), [](long n) { return n > 0; }));
        } else {
            // The other day pages start with the horizon button pressed, which agrees with until_
            // as set above.
            dayChoice_ = "BIS";
            control<gui::CheckBox>(dayButton("BIS"))->setChecked(true);
        }
    }
    // The first fill takes rows without asking the combo boxes, which are filled at its end.
    AUFNEHMEN();
}

ReminderPage::~ReminderPage() {
    // DESTRUCT may have run before through its command. A second run does no harm: the grid is
    // given null again and an empty list_ is reset.
    DESTRUCT();
}

grid::Browser* ReminderPage::browser() const {
    return control<grid::Browser>(spec_.grid);
}

std::string ReminderPage::dayButton(std::string_view choice) const {
    // "BIS" becomes PSHABLDECKDATUMBIS on the cover-note page; with the day word "GEBURT" it
    // becomes CHKGEBURTBIS.
    if (spec_.layout == Layout::Cover)
        return "PSHABLDECK" + std::string(choice == "BIS" ? "DATUMBIS" : choice);
    return "CHK" + std::string(spec_.dayWord) + std::string(choice);
}

std::string ReminderPage::item(std::string_view combo) const {
    const auto* box = control<gui::ComboBox>(combo);
    // A combo box that the form lacks reads as "<Alle>" and so filters nothing.
    return box != nullptr ? box->text() : std::string(kAll);
}

void ReminderPage::show(gui::ShowState state) {
    ReminderPageLayout::show(state);
    auto* window = dynamic_cast<MemoTitleOwner*>(owner());
    // The page can stand in a window that shows no title; then there is nothing to refresh.
    if (window == nullptr) return;
    window->REFRESHUEBERSCHRIFT(spec_.title[0] != '\0' ? std::string(spec_.title)
                                                       : composedTitle(true));
}

// The title on showing has its own opening text. After a day choice, "HEUTE" names a single day
// because until_ is today, and every other choice names the span from today to until_.
std::string ReminderPage::composedTitle(bool onShow) const {
    const std::string now = rt::dtoc(today());
    if (onShow) return std::string(spec_.titleShow) + now + " bis " + rt::dtoc(until_);
    if (dayChoice_ == "HEUTE") return std::string(spec_.titleToday) + rt::dtoc(until_);
    return std::string(spec_.titleRange) + now + " bis " + rt::dtoc(until_);
}

// --- the fill ------------------------------------------------------------------------------------

bool ReminderPage::takes(dbf::DbServer& memo) {
    // A line marked done here stays away until the next generation leaves it out.
    if (spec_.layout == Layout::Calendar) return !memo.fieldGet("MemoErl").asLogic();
    if (spec_.layout == Layout::Birthdays) {
        // Only real birth dates are counted and listed, the children born this year as well.
        const rt::Date birth = memo.fieldGet("GebDat").asDate();
        if (birth.isEmpty() || birth.year() <= 1900) return false;
        // The filter holds days such as "0312 0313 ". The blank between them matters: without it
        // "1203" would be found across the two. Rows refused here do not enter the total.
        if (!birthdayFilter_.empty() && birthdayFilter_.find(monthDay(birth)) == std::string::npos)
            return false;
    }
    // The total counts rows before the filters below, so it stays the same while the user changes
    // a list or a state. Calendar rows have returned already and are not counted.
    ++total_;
    // In the first pass the combo boxes still have no entries, so no filter is asked.
    if (firstPass_) return true;
    // A row passes when its state is one of the ticked ones. With neither "Alle" nor a state
    // ticked, no row passes and the list is empty.
    if (spec_.layout == Layout::States && !all_) {
        const std::string state = rt::alltrim(memo.fieldGet("Vertrag").asString());
        bool any = false;
        for (int i = 0; i < 5; ++i)
            any = any || (states_[std::size_t(i)] && state == kStateTexts[i]);
        if (!any) return false;
    }
    // Only the later end is tested, so cover notes that ran out before today stay in the list.
    if (spec_.layout == Layout::Cover && memo.fieldGet("VorlDeckB").asDate() > until_) return false;
    if (spec_.layout == Layout::Birthdays) {
        const std::string md = monthDay(memo.fieldGet("GebDat").asDate());
        const rt::Date now = today();
        // Days are compared without the year, which fails when the span crosses the new year. From
        // 20 December to 10 January, "1224" lies above "0110" but is kept as it is not before
        // "1220"; "0601" fails both tests and is dropped.
        const bool wraps = now.month() == 12 && until_.month() == 1;
        if (md > monthDay(until_) && !(wraps && md >= monthDay(now))) return false;
    }
    // Broker (or account manager) first, then the insurer and the line.
    const std::vector<std::string> combos = combosOf(spec_.layout);
    const std::vector<std::string> fields = filterFields(spec_);
    std::vector<std::size_t> order(combos.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Moves the broker list to the front and keeps the others in order, so indexes 0, 1, 2 become
    // 1, 0, 2. They still point into combos and fields. The order does not change which rows pass,
    // since every chosen list must match.
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t i) { return combos[i] == "CMBVERMITTLER"; });
    for (std::size_t i : order) {
        const std::string chosen = item(combos[i]);
        if (chosen == kAll) continue;
        if (same(memo.fieldGet(fields[i]).asString()) != same(chosen)) return false;
    }
    return true;
}

std::vector<rt::Value> ReminderPage::rowOf(dbf::DbServer& memo) {
    std::vector<rt::Value> row;
    // Values are placed by position and must match the structure ANZEIGEN builds from the same
    // fields. A field without a source needs a branch of its own below; otherwise it adds no value
    // and the later ones shift.
    for (const ListField& f : spec_.fields) {
        if (f.source != nullptr) {
            row.push_back(memo.fieldGet(f.source));
            continue;
        }
        const std::string name = f.name;
        if (name == "Alter") {
            // The age reached at the listed birthday: a January birthday listed in December
            // comes in the next year.
            const rt::Date birth = memo.fieldGet("GebDat").asDate();
            const rt::Date now = today();
            int year = now.year();
            // For a birth on 5 January 1980 listed in December 2030, "0105" lies before today, so
            // the year becomes 2031 and the age 51.
            if (monthDay(birth) < monthDay(now)) ++year;
            row.push_back(rt::Value(std::to_string(year - birth.year())));
        } else if (name == "Firma") {
            row.push_back(rt::Value(rt::alltrim(memo.fieldGet("Firma1").asString()) + " " +
                                    rt::alltrim(memo.fieldGet("Firma2").asString())));
        } else if (name == "Vermittler") {
            // An account manager's row holds the broker number the broker window opens on.
            std::string broker = memo.fieldGet("Vermittler").asString();
            if (rt::alltrim(broker).empty()) broker = memo.fieldGet("VermittNr").asString();
            row.push_back(rt::Value(broker));
        }
    }
    return row;
}

void ReminderPage::gatherLists(dbf::DbServer& memo) {
    const std::vector<std::string> fields = filterFields(spec_);
    // Runs before takes, so the lists also offer values of rows that takes refuses. Empty values
    // are left out and each value is stored once, compared exactly with upper and lower case.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string value = rt::alltrim(memo.fieldGet(fields[i]).asString());
        if (!value.empty() &&
            std::find(lists_[i].begin(), lists_[i].end(), value) == lists_[i].end())
            lists_[i].push_back(value);
    }
}

void ReminderPage::fillLists() {
    const std::vector<std::string> combos = combosOf(spec_.layout);
    for (std::size_t i = 0; i < combos.size(); ++i) {
        // Sorted by character code, which puts "<Alle>" ahead of entries that begin with a letter.
        std::sort(lists_[i].begin(), lists_[i].end());
        auto* box = control<gui::ComboBox>(combos[i]);
        if (box == nullptr) continue;
        box->clear();
        for (const std::string& value : lists_[i]) box->addItem(value);
        // Clearing the box also removed its text, and item must read "<Alle>" until the user
        // chooses.
        box->setText(kAll);
    }
}

// Builds the page anew from Memo.dbf; the constructor, each filter or day choice and a done mark
// all end here. The order is fixed: reset, read, fill the lists once, set the counts, then rebuild
// the grid from rows_.
void ReminderPage::AUFNEHMEN() {
    gui::ScopedWaitCursor wait;
    rows_.clear();
    lines_.clear();
    // The sums and counts are added up row by row below, so a refill must start them at zero.
    premium_ = arrears_ = 0;
    shown_ = total_ = 0;
    dbf::DbServer memo;
    // Before the first generation there is no table: the page stays empty.
    if (os::fileExists(memoTable()) && memo.open(memoTable(), true, true) &&
        memo.setIndex(shell::programFolders().inProgram("Memo.ntx"))) {
        memo.goTop();
        // The index leads with the kind: the seek lands on its first row and the loop walks on
        // until another kind begins. Rows of one kind must therefore lie together in Memo.ntx.
        const bool found = memo.seek(rt::Value(double(spec_.kind)));
        const bool dated = spec_.layout == Layout::Calendar;
        for (; found && !memo.eof() && int(memo.fieldGet("MemoItem").asNumber()) == spec_.kind;
             memo.skip(1)) {
            // Ends the loop instead of skipping the row, which relies on the index keeping the
            // rows of a calendar kind in day order.
            if (dated && memo.fieldGet("Tag").asDate() > until_) break;
            if (firstPass_) gatherLists(memo);
            if (!takes(memo)) continue;
            rows_.push_back(rowOf(memo));
            // lines_ runs parallel to rows_: entry i belongs to list record i + 1. The source
            // record is kept only on pages with a done table; 0 means there is none.
            lines_.push_back({memo.recNo(), spec_.doneTable[0] != '\0'
                                                ? std::uint32_t(memo.fieldGet("V_Nr").asNumber())
                                                : 0u});
            // Added after takes, so the footers sum the listed rows and not the whole kind.
            premium_ += memo.fieldGet("Beitrag").asNumber();
            arrears_ += memo.fieldGet("Rueckstand").asNumber();
            ++shown_;
        }
    }
    // The list works on the values in rows_ from here on, so the table does not stay open while
    // the page stands.
    memo.close();
    // Adding many doubles leaves small binary remainders; rounding to cents keeps them out of the
    // footers and the printed sums.
    premium_ = rt::round(premium_, 2);
    arrears_ = rt::round(arrears_, 2);
    // Filled once only, so a later filter neither shortens the choices nor resets what the user
    // picked. The test must come before firstPass_ is cleared.
    if (firstPass_ && spec_.layout != Layout::Calendar) fillLists();
    firstPass_ = false;
    setCounts();
    ANZEIGEN();
}

void ReminderPage::setCounts() {
    if (gui::Control* c = control("TXTANZAHLSELEKT")) c->setText(std::to_string(shown_));
    if (gui::Control* c = control("TXTANZAHLGESAMT")) c->setText(std::to_string(total_));
    // These three layouts allow printing only while rows are listed. The day layouts are left out,
    // so an empty day does not disable their button here.
    const bool frameRule = spec_.layout == Layout::Standard || spec_.layout == Layout::States ||
                           spec_.layout == Layout::Single;
    if (frameRule) control(spec_.printButton)->setEnabled(shown_ != 0);
}

// --- the display ---------------------------------------------------------------------------------

void ReminderPage::ANZEIGEN() {
    grid::Browser* grid = browser();
    std::vector<grid::ArrayField> structure;
    for (const ListField& f : spec_.fields)
        structure.push_back({f.name, f.type, f.length, f.decimals});
    auto fresh = std::make_unique<grid::ArrayServer>(std::move(structure), rows_);
    // Notifications stay off until the columns, order and colours are set, so the grid does not
    // react to a half-built state.
    grid->SuspendNotification();
    // The grid gets the new server before list_ takes it over. The other way round, the old server
    // would be destroyed while the grid still used it.
    grid->Use(fresh.get(), std::vector<std::string>{});
    list_ = std::move(fresh);
    grid->Grid(1);
    grid->EnableCaptionClick(true);
    grid->ViewLogicAs(1284);
    grid->Editable(false);
    const bool footer = hasPremiumFooter(spec_);
    for (const GridColumn& c : spec_.columns) {
        auto column = std::make_unique<grid::Column>(c.field);
        // The null test comes first because a string cannot be made from a null pointer. The
        // column of the initial order gets the sort colour in its caption.
        const bool sortColumn = c.sortKey != nullptr && std::string(c.sortKey) == spec_.initialSort;
        column->CaptionView({sortColumn ? globalColour("COLORFGSORTIERUNG", kSortColour)
                                        : globalColour("COLORFGHEADLINE", kHeadline),
                             std::nullopt, alignmentOf(c.captionAlign)});
        column->Caption(c.caption);
        column->Width(c.width);
        column->Alignment(alignmentOf(c.cellAlign));
        column->Editable(false);
        if (c.footer != Footer::None) {
            column->FooterVisible(true);
            column->FooterView({globalColour("COLORFGFOOTER", kFooterFore),
                                globalColour("COLORBGFOOTER", kFooterBack), alignmentOf(2)});
            column->Footer(rt::germanAmount(c.footer == Footer::Premium ? premium_ : arrears_));
        }
        grid->OpenColumn(grid->AddColumn(std::move(column)));
    }
    grid->CaptionHeight(35);
    grid->Freeze(spec_.freeze);
    grid->CurrentMode(49);
    grid->RowHeight(20);
    grid->FooterHeight(footer ? 20 : 0);
    // Every fill returns to the initial order, which matches the caption coloured above; an order
    // chosen by a click on a caption is not kept.
    SORTIERUNG(spec_.initialSort);
    // The condition is tied to the server of this fill, so the one of the previous fill has to go
    // first.
    grid->ColorCondition().Clear();
    // Shades every second line by its place in the current order and not by its record, so the
    // stripes stay regular after a new sort. Without a brush the lines remain plain.
    if (auto brush = fw::gridBrush())
        grid->ColorCondition().Add(
            grid::ColorCondition("Server:OrderKeyNo%2==0", list_.get(), std::nullopt, *brush));
    grid->Recalculate();
    grid->GoTop();
    grid->ResetNotification();
    grid->Refresh(true);
    // A long line of business or risk shows whole.
    grid->FitColumnsToRows();
}

void ReminderPage::SORTIERUNG(std::string_view key) {
    const std::string k = rt::alltrim(key);
    // A blank key leaves the rows in the order of the fill. DRUCKEN relies on this when it
    // restores a page that had no order.
    if (k.empty() || list_ == nullptr) return;
    list_->CreateOrder(k, {}, {}, false);
    list_->goTop();
}

void ReminderPage::CAPTIONCLICK(const grid::BrowserEvent& event) {
    grid::Column* clicked = event.col();
    if (clicked == nullptr || list_ == nullptr) return;
    // The name is put in capitals before the comparison, so the fields in the page's column table
    // must be written in capitals to be found.
    const std::string field = rt::upper(clicked->FieldSym().name());
    const GridColumn* entry = nullptr;
    for (const GridColumn& c : spec_.columns)
        if (c.sortKey != nullptr && field == c.field) entry = &c;
    // A column without a sort key ignores the click.
    if (entry == nullptr) return;
    shell::resortByCaption(*browser(), *list_, *clicked, [&] { SORTIERUNG(entry->sortKey); });
}

// --- events --------------------------------------------------------------------------------------

void ReminderPage::LISTBOXSELECT(const gui::ControlEvent& event) {
    ReminderPageLayout::LISTBOXSELECT(event);
    const std::vector<std::string> combos = combosOf(spec_.layout);
    // Only the lists of this layout cause a refill.
    if (std::find(combos.begin(), combos.end(), event.name()) != combos.end()) AUFNEHMEN();
}

void ReminderPage::BUTTONCLICK(const gui::ControlEvent& event) {
    const std::string name = event.name();
    if (name == spec_.printButton) {
        DRUCKEN();
        return;
    }
    // The cover-note buttons have no pressed state, so a click goes straight to the day choice.
    if (spec_.layout == Layout::Cover) {
        for (const char* day : kDays)
            if (name == dayButton(day)) {
                TAGESAUSWAHL(day);
                return;
            }
    }
    if (spec_.layout == Layout::Calendar || spec_.layout == Layout::Birthdays) {
        for (const char* day : kDays)
            if (name == dayButton(day)) {
                // A toggle has already changed when the click arrives, so isChecked tells whether
                // it was pressed or released.
                dayButtonClicked(day, control<gui::CheckBox>(name)->isChecked());
                return;
            }
    }
    if (spec_.layout == Layout::States &&
        (name == "CHKALLE" || std::find(std::begin(kStateBoxes), std::end(kStateBoxes), name) !=
                                  std::end(kStateBoxes))) {
        stateBoxClicked(name, control<gui::CheckBox>(name)->isChecked());
        return;
    }
    ReminderPageLayout::BUTTONCLICK(event);
}

// Exactly one day button stays pressed. Releasing the pressed one presses the horizon button
// (the today button when the horizon button was released) and leaves the list as it is.
void ReminderPage::dayButtonClicked(const std::string& choice, bool pressed) {
    auto set = [this](const char* day, bool on) {
        control<gui::CheckBox>(dayButton(day))->setChecked(on);
    };
    // Only the other buttons are cleared; the clicked one already shows its new state.
    for (const char* day : kDays)
        if (choice != day) set(day, false);
    if (pressed) {
        TAGESAUSWAHL(choice);
    } else {
        set(choice == "BIS" ? "HEUTE" : "BIS", true);
    }
}

void ReminderPage::TAGESAUSWAHL(std::string_view choice) {
    const rt::Date now = today();
    // Any choice other than the first three, "BIS" included, means the horizon.
    until_ = choice == "HEUTE"         ? now
             : choice == "MORGEN"      ? now + 1
             : choice == "UEBERMORGEN" ? now + 2
                                       : MEMOBISDATUM;
    // Set before the title is composed, because composedTitle reads both until_ and dayChoice_.
    dayChoice_ = std::string(choice);
    if (auto* window = dynamic_cast<MemoTitleOwner*>(owner()))
        window->REFRESHUEBERSCHRIFT(composedTitle(false));
    if (spec_.layout == Layout::Birthdays) {
        birthdayFilter_.clear();
        // "BIS" gives 0 days and leaves the filter empty, so takes tests the end date alone.
        // "MORGEN" on 31 December gives "1231 0101 ", which is right over the new year too.
        const int days = choice == "HEUTE"         ? 1
                         : choice == "MORGEN"      ? 2
                         : choice == "UEBERMORGEN" ? 3
                                                   : 0;
        for (int i = 0; i < days; ++i) birthdayFilter_ += monthDay(now + i) + " ";
        // The lists go back to "<Alle>" before the refill, so a new day starts with all its
        // birthdays.
        for (const std::string& combo : combosOf(spec_.layout))
            if (auto* box = control<gui::ComboBox>(combo)) box->setText(kAll);
    }
    AUFNEHMEN();
}

void ReminderPage::stateBoxClicked(const std::string& name, bool checked) {
    auto box = [this](const char* n) { return control<gui::CheckBox>(n); };
    if (name == "CHKALLE") {
        all_ = checked;
        // Ticking "Alle" clears the five states. Unticking it leaves them as they are.
        if (checked) {
            for (int i = 0; i < 5; ++i) {
                box(kStateBoxes[i])->setChecked(false);
                states_[std::size_t(i)] = false;
            }
        }
    } else {
        // Touching a state box ends "Alle" in either direction. The flags are read again from all
        // five boxes, so they cannot drift from what the user sees.
        all_ = false;
        for (int i = 0; i < 5; ++i) {
            states_[std::size_t(i)] = box(kStateBoxes[i])->isChecked();
            if (states_[std::size_t(i)]) box("CHKALLE")->setChecked(false);
        }
    }
    AUFNEHMEN();
}

std::vector<bool> ReminderPage::stateFlags() const {
    // The order differs from kStateTexts: index 2, "Stornogefahr", goes last. DRUCKEN passes the
    // flags on by position, so this order is part of the call.
    return {all_, states_[0], states_[1], states_[3], states_[4], states_[2]};
}

// --- jumps ---------------------------------------------------------------------------------------

void ReminderPage::openMain(std::string_view command, int page) {
    // The shell is two owners up: the page belongs to the memo window, and that one to the main
    // window. Where the chain ends differently the jump does nothing.
    gui::Window* memoWindow = owner();
    gui::Window* main = memoWindow != nullptr ? memoWindow->owner() : nullptr;
    auto* shell = dynamic_cast<WINSHELL*>(main);
    if (shell == nullptr) return;
    if (command == "DATEIADRESSEN")
        shell->DATEIADRESSEN(rt::Value(page));
    else if (command == "DATEIGESELLSCHAFTEN")
        shell->DATEIGESELLSCHAFTEN(rt::Value(page));
    else if (command == "DATEIVERMITTLER")
        shell->DATEIVERMITTLER(rt::Value(page));
    else if (command == "DATEITEXTVERARBEITUNG") {
        // The resubmission's document as the register keeps it, and as the clerk allows it.
        const std::optional<std::string> document =
            documents::documentToUse(this, list_->fieldGet("DAblage").asString(),
                                     shell::programFolders(), documents::kResubmissionSource);
        // No document, or an empty name, means that nothing is opened.
        if (document && !document->empty()) shell->DATEITEXTVERARBEITUNG(*document);
    }
}

void ReminderPage::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    if (list_ == nullptr || list_->eof()) return;
    switch (spec_.jump) {
        case Jump::Contract:
        case Jump::CustomerFirst: {
            const std::string number = rt::alltrim(list_->fieldGet("AdressNr").asString());
            // A customer number has exactly six characters; any other length stops the jump before
            // the global store is touched.
            if (number.size() != 6) return;
            // openMain passes only the page number, so the record to show must be in the global
            // store before the call.
            GETSETGLOBAL("GESELLADRESSNR", number);
            openMain("DATEIADRESSEN", spec_.jumpPage);
            break;
        }
        case Jump::KindLetter:
            jumpByText();
            break;
        case Jump::Person:
            jumpToPerson();
            break;
    }
}

void ReminderPage::jumpByText() {
    const std::string text = rt::alltrim(list_->fieldGet(spec_.textField).asString());
    const bool wv = spec_.kind == 2;
    const std::string filed = wv ? rt::alltrim(list_->fieldGet("DAblage").asString()) : "";
    if (text.empty()) return;
    // The type is one letter followed by a blank. "K 004711 Anruf" gives "K ", and without the
    // blank "K"; a text starting with "Ko" gives "KO" and matches no type.
    std::string kind = rt::upper(text.substr(0, std::min<std::size_t>(2, text.size())));
    kind.erase(std::remove(kind.begin(), kind.end(), ' '), kind.end());
    // Appointments open another page of the target window than the other kinds, for example 8
    // instead of 1 for an address.
    const int page1 = spec_.kind == 1;
    auto part = [&](std::size_t from, std::size_t count) {
        // substr throws when the start lies behind the end, so a text that is too short gives an
        // empty part. In "K 004711 Anruf", part(2, 6) is "004711".
        return from <= text.size() ? text.substr(from, count) : std::string();
    };
    if (kind == "K" || kind == "I") {
        GETSETGLOBAL("GESELLADRESSNR", part(2, 6));
        openMain("DATEIADRESSEN", page1 ? 8 : 1);
    } else if (kind == "G") {
        GETSETGLOBAL("GESELLSCHAFT", part(7, std::string::npos));
        openMain("DATEIGESELLSCHAFTEN", page1 ? 5 : 1);
    } else if (kind == "V") {
        GETSETGLOBAL("VERMITTLERADRESSE", part(2, 10));
        openMain("DATEIVERMITTLER", page1 ? 4 : 1);
    } else if (wv && !filed.empty()) {
        openMain("DATEITEXTVERARBEITUNG", 0);
    }
}

void ReminderPage::jumpToPerson() {
    // An account manager's birthday opens the broker window with the number rowOf chose; any other
    // person is looked up by address number.
    if (same(list_->fieldGet("Funktion").asString()) == "BETREUER") {
        GETSETGLOBAL("VERMITTLERADRESSE", rt::alltrim(list_->fieldGet("Vermittler").asString()));
        openMain("DATEIVERMITTLER", 1);
    } else {
        GETSETGLOBAL("GESELLADRESSNR", rt::alltrim(list_->fieldGet("Adressnr").asString()));
        openMain("DATEIADRESSEN", 1);
    }
}

// --- lines and done marks --------------------------------------------------------------------

std::uint32_t ReminderPage::memoRecord() const {
    // Record 0 must be refused before 1 is subtracted, since the unsigned result would wrap round
    // to a huge index.
    if (list_ == nullptr || list_->eof() || list_->recNo() == 0) return 0;
    // The record number belongs to the row and not to its place on the screen, so the link to
    // lines_ holds after sorting. A result of 0 means there is no such line.
    const std::size_t i = list_->recNo() - 1;
    return i < lines_.size() ? lines_[i].memo : 0;
}

std::uint32_t ReminderPage::sourceRecord() const {
    if (list_ == nullptr || list_->eof() || list_->recNo() == 0) return 0;
    const std::size_t i = list_->recNo() - 1;
    return i < lines_.size() ? lines_[i].source : 0;
}

void ReminderPage::PSHERLEDIGT() {
    if (spec_.doneTable[0] == '\0') return;
    const std::uint32_t source = sourceRecord();
    const std::uint32_t memoRec = memoRecord();
    // Both records are needed, because the mark is set in the calendar and in the reminder table.
    if (source == 0 || memoRec == 0) return;
    // Day and text identify the entry. They are read from the list now and compared with the
    // calendar row before it is written.
    const rt::Date day = list_->fieldGet("Tag").asDate();
    const std::string text = rt::rtrim(list_->fieldGet(spec_.textField).asString());
    // The calendar's mark and the reminder's go as one change: a kill or a refused write leaves
    // neither.
    fw::WindowChange change(this, fw::contractChanges(shell::programFolders().programFolder()),
                            "Der Eintrag wurde nicht als erledigt markiert.");
    if (!change.ready()) return;
    // The calendar row of this very line; it must still be the entry the line shows (the
    // calendar may have been reorganised since the reminders were generated).
    dbf::DbServer calendar;
    const std::string path = shell::programFolders().inAddress(spec_.doneTable);
    // The record number alone is not enough, as it may now belong to another entry. The text is
    // compared without trailing blanks, which a fixed-width field adds.
    if (!(calendar.open(path, true, false) && calendar.goTo(source) &&
          calendar.fieldGet("TAG").asDate() == day &&
          rt::rtrim(calendar.fieldGet(rt::upper(spec_.textField)).asString()) == text)) {
        calendar.close();
        change.change().takeBack();  // nothing written; the gate goes before the box shows
        gui::messageBox(this, gui::BoxKind::Information, "Memo",
                        "Der Eintrag konnte nicht als erledigt markiert werden: er wurde "
                        "inzwischen geändert oder gelöscht. Bitte die Memodaten neu aufbereiten.");
        return;
    }
    // The chain stops at the first step that fails, and the reminder table is not opened when the
    // calendar could not be written.
    bool written = calendar.fieldPut("ERLEDIGT", rt::Value("X")) && calendar.commit();
    dbf::DbServer memo;
    written = written && memo.open(memoTable(), true, false) && memo.goTo(memoRec) &&
              memo.fieldPut("MemoErl", rt::Value(true)) && memo.commit();
    calendar.close();
    memo.close();
    // The outcome of both writes decides the change. After a failure the list is left as it is.
    if (!change.commit(written)) return;
    // takes now refuses the marked row, so the refill removes it from the page.
    AUFNEHMEN();
}

// --- print ---------------------------------------------------------------------------------------

void ReminderPage::DRUCKEN() {
    auto* window = dynamic_cast<DTAMEMO*>(owner());
    if (window == nullptr || list_ == nullptr) return;
    const std::string command = spec_.printCommand;
    if (spec_.layout == Layout::Calendar) {
        // Emptied before the dialog, so the choice of an earlier print cannot carry over.
        choice_.clear();
        DLGDRUCKMEMOTERMINE dialog(this, spec_.dialogKind);
        dialog.show();
        const int result = dialog.result();
        window->MEMOTERMINEDRUCKEN(choice_, result, *list_, until_, dayChoice_);
        return;
    }
    // The report works on the page's own list and may move or sort it, so the current line and the
    // order are noted first.
    const std::uint32_t current = list_->recNo();
    const std::string order = list_->OrderInfo(grid::ArrayOrderInfo::Expression).asString();
    std::vector<rt::Value> further;
    // The values are passed by position: the list choices, then end date and day, the state flags,
    // the premium sum and the arrears. A new value must not be put between existing ones without
    // changing the receiver.
    for (const std::string& combo : combosOf(spec_.layout)) further.push_back(item(combo));
    if (spec_.layout == Layout::Cover || spec_.layout == Layout::Birthdays) {
        further.push_back(until_);
        // Before a day button has been used on the cover-note page, the day goes over as an empty
        // value.
        further.push_back(dayChoice_.empty() ? rt::Value() : rt::Value(rt::Symbol(dayChoice_)));
    }
    if (spec_.layout == Layout::States)
        for (bool flag : stateFlags()) further.push_back(flag);
    if (hasPremiumFooter(spec_) && spec_.layout != Layout::Cover) further.push_back(premium_);
    if (spec_.kind == 13) further.push_back(arrears_);
    window->printList(command, *list_, further);
    // Whatever the report does, the page keeps its order and current line.
    if (list_->OrderInfo(grid::ArrayOrderInfo::Expression).asString() != order) {
        // Cleared first because SORTIERUNG returns at once for a blank key; a page without an
        // order would otherwise keep the one of the report.
        list_->clearOrder();
        SORTIERUNG(order);
    }
    // Comes last, since SORTIERUNG moves to the top.
    list_->goTo(current);
}

void ReminderPage::DESTRUCT() {
    // The grid lets go of the server before it is destroyed. The cast tells the compiler which Use
    // is meant for a null pointer.
    if (grid::Browser* grid = browser()) grid->Use(static_cast<grid::ArrayServer*>(nullptr));
    list_.reset();
}

// --- registration --------------------------------------------------------------------------------

void registerReminderPages() {
    for (const PageSpec* spec : pageSpecs()) {
        // One class serves all pages and differs only by its table entry. The lambda keeps the
        // pointer, so the entries must live as long as the registration. The new page is handed to
        // the caller as a plain pointer.
        fw::registerPageClass(spec->pageClass, [spec](gui::Window* owner, int) -> gui::Window* {
            return new ReminderPage(owner, *spec);
        });
    }
}

}  // namespace memo
