// The forms of the reminder pages, made from each page's table: the standard layout with its
// three filter lists, the contract-state row, the day pages, the cover-note and birthday pages
// and the pages with one broker list.

#include <deque>

#include "main/memo/reminderpage.h"
#include "main/memo/reminderform.h"
#include "platform/grid/browser.h"

namespace memo::detail {

namespace {

using K = gui::ControlKind;

// Rows hold a pointer to this font, so it stands at namespace scope and outlives every form.
constexpr gui::FontSpec kReminderformBold{"MS Sans Serif", 8, true};

}  // namespace

// Owns the control names that are put together at run time. A deque does not move its elements
// when it grows at the end, so the pointers from keep stay valid until the FormRows object goes; a
// vector could move short strings and leave the rows with dangling names.
struct FormRows::Names {
    std::deque<std::string> texts;
    const char* keep(std::string text) { return texts.emplace_back(std::move(text)).c_str(); }
};

// Appends the rows of the page's layout one by one and wraps them in the form at the end.
// ReminderPage later finds the controls by name, so a name changed here must change there as well.
FormRows::FormRows(const PageSpec& spec) : names_(std::make_unique<Names>()) {
    const std::string word = spec.dayWord;
    // The defaults describe a plain control without style, window class or own font. Lists and
    // grids pass a null text.
    auto add = [this](int id, K kind, const char* name, const char* text, int x, int y, int w,
                      int h, std::uint32_t style = 0, const char* className = nullptr,
                      const gui::FontSpec* font = nullptr) {
        rows_.push_back({.id = id,
                         .kind = kind,
                         .name = name,
                         .text = text,
                         .x = x,
                         .y = y,
                         .width = w,
                         .height = h,
                         .font = font,
                         .style = style,
                         .className = className});
    };
    // Takes four ids in a row, from id to id + 3. The "99999" is a filler that setCounts
    // overwrites with the number of listed rows and the total.
    auto counts = [&](int id, int y) {
        add(id, K::FixedText, "TXTANZAHLSELEKT", "99999", 0, y, 23, 12, gui::style::AlignRight);
        add(id + 1, K::FixedText, "TXTVON", "von", 26, y, 14, 12);
        add(id + 2, K::FixedText, "TXTANZAHLGESAMT", "99999", 39, y, 23, 12,
            gui::style::AlignRight);
        add(id + 3, K::FixedText, "TXTSELEKTIERT", "selektiert", 66, y, 48, 12);
    };
    // Combo boxes take the height of their closed field; the list drops down below it.
    auto lists = [&](int id) {
        // Takes three ids in a row. The names are those combosOf returns for the layouts with
        // three lists.
        add(id, K::ComboBox, "CMBGESELL", nullptr, 49, 1, 100, 12);
        add(id + 1, K::ComboBox, "CMBVERMITTLER", nullptr, 223, 1, 79, 12);
        add(id + 2, K::ComboBox, "CMBSPARTE", nullptr, 380, 1, 103, 12);
    };
    // Takes three ids in a row, so labels(101) is followed by lists(104) and the grid at 107.
    auto labels = [&](int id) {
        add(id, K::FixedText, "TXTSPARTE", "Sparte:", 350, 2, 26, 10);
        add(id + 1, K::FixedText, "TXTBETREUER", "Betreuer:", 188, 2, 34, 10);
        add(id + 2, K::FixedText, "TXTGESELL", "Gesellschaft:", 2, 2, 43, 10);
    };
    // Both names come from the page's table, and the page uses the same two entries to find its
    // grid and its print button.
    const char* print = spec.printButton;
    const char* grid = spec.grid;
    switch (spec.layout) {
        case Layout::Standard:
            add(100, K::PushButton, print, "&Drucken", 430, 181, 53, 12);
            labels(101);
            lists(104);
            add(107, K::CustomControl, grid, nullptr, 2, 18, 481, 159, 0, "bBrowser");
            counts(108, 181);
            break;
        case Layout::States:
            add(100, K::PushButton, print, "&Drucken", 430, 181, 53, 12);
            labels(101);
            lists(104);
            // The grid starts 13 units lower than in the standard layout and is 13 units shorter,
            // which makes room for the row of check boxes while its lower edge stays at 177.
            add(107, K::CustomControl, grid, nullptr, 2, 31, 481, 146, 0, "bBrowser");
            add(108, K::FixedText, "TXTVERTRAG", "Verträge:", 2, 17, 37, 12);
            add(109, K::CheckBox, "CHKALLE", "Alle", 46, 17, 31, 11);
            // The five state boxes carry the names listed in kStateBoxes, in the same order.
            add(110, K::CheckBox, "CHKEIGEN", "Eigen", 100, 17, 39, 11);
            add(111, K::CheckBox, "CHKFREMD", "Fremd", 160, 17, 41, 11);
            add(112, K::CheckBox, "CHKSTORNOGEFAHR", "Stornogefahr", 223, 17, 59, 11);
            add(113, K::CheckBox, "CHKRUHTA", "ruht-Anwartschaft", 304, 17, 78, 11);
            add(114, K::CheckBox, "CHKRUHTB", "ruht-beitragsfrei", 414, 17, 73, 11);
            counts(115, 181);
            break;
        case Layout::Calendar: {
            const char* group = spec.kind == 1   ? "Termine anzeigen bis"
                                : spec.kind == 2 ? "Wiedervorlagen anzeigen bis"
                                                 : "«to do's» anzeigen bis";
            // This name is built from the day word, so it must go through keep; the temporary
            // string is gone after the call.
            add(100, K::GroupBox, names_->keep("GRP" + word + "ANZEIGEN"), group, 2, 172, 293, 25,
                0, nullptr, &kReminderformBold);
            add(101, K::PushButton, print, "&Drucken", 432, 181, 53, 12);
            add(102, K::CustomControl, grid, nullptr, 1, 4, 484, 166, 0, "bBrowser");
            // These endings match kDays in the page code, where dayButton joins them to "CHK" and
            // the day word to find the buttons again.
            const char* days[] = {"HEUTE", "MORGEN", "UEBERMORGEN", "BIS"};
            const char* texts[] = {"Heute", "Morgen", "Übermorgen", "Termin"};
            // Buttons stand 73 units apart, with one extra unit from the third on: x is 5, 78, 152
            // and 225. The last one ends at 291, inside the group box that ends at 295.
            for (int i = 0; i < 4; ++i)
                add(103 + i, K::CheckBox, names_->keep("CHK" + word + days[i]), texts[i],
                    5 + 73 * i + (i >= 2 ? 1 : 0), 181, 66, 12, gui::style::ToggleButton);
            // Only a page with a table to mark gets the done button. The entry must be an empty
            // string and not null when there is none.
            if (spec.doneTable[0] != '\0')
                add(107, K::PushButton, "PSHERLEDIGT", "&Erledigt", 372, 181, 53, 12);
            break;
        }
        case Layout::Cover:
            add(100, K::GroupBox, "GRPWVANZEIGEN", "Ablauf Deckungszusagen anzeigen bis", 128, 172,
                293, 25, 0, nullptr, &kReminderformBold);
            add(101, K::PushButton, print, "&Drucken", 430, 181, 53, 12);
            // These day buttons are push buttons and keep no pressed state, unlike the toggles of
            // the other day layouts. The horizon button ends in DATUMBIS instead of BIS, a case
            // dayButton handles.
            add(102, K::PushButton, "PSHABLDECKDATUMBIS", "Termin", 351, 181, 66, 12);
            add(103, K::PushButton, "PSHABLDECKUEBERMORGEN", "&Übermorgen", 278, 181, 66, 12);
            add(104, K::PushButton, "PSHABLDECKMORGEN", "&Morgen", 204, 181, 66, 12);
            add(105, K::PushButton, "PSHABLDECKHEUTE", "&Heute", 131, 181, 66, 12);
            add(106, K::FixedText, "TXTSPARTE", "Sparte:", 350, 2, 25, 10);
            add(107, K::FixedText, "TXTBETREUER", "Betreuer:", 188, 2, 34, 10);
            add(108, K::FixedText, "TXTGESELL", "Gesellschaft:", 2, 2, 44, 10);
            lists(109);
            add(112, K::CustomControl, grid, nullptr, 2, 17, 481, 150, 0, "bBrowser");
            counts(113, 181);
            break;
        case Layout::Birthdays:
            add(100, K::GroupBox, "GRPGEBURTANZEIGEN", "Geburtstage anzeigen bis", 114, 172, 293,
                25, 0, nullptr, &kReminderformBold);
            add(101, K::PushButton, print, "&Drucken", 432, 181, 53, 12);
            add(102, K::FixedText, "TXTFUNKTION", "Funktion =", 159, 5, 38, 10);
            add(103, K::FixedText, "TXTBETREUER", "Betreuer =", 2, 5, 38, 10);
            add(104, K::CustomControl, grid, nullptr, 1, 19, 484, 151, 0, "bBrowser");
            add(105, K::ComboBox, "CMBVERMITTLER", nullptr, 41, 4, 115, 12);
            add(106, K::ComboBox, "CMBFUNKTION", nullptr, 196, 4, 187, 12);
            // The names are fixed here, while dayButton builds them from the day word, so a page
            // of this layout needs the day word "GEBURT".
            add(107, K::CheckBox, "CHKGEBURTHEUTE", "Heute", 117, 181, 66, 12,
                gui::style::ToggleButton);
            add(108, K::CheckBox, "CHKGEBURTMORGEN", "Morgen", 190, 181, 66, 12,
                gui::style::ToggleButton);
            add(109, K::CheckBox, "CHKGEBURTUEBERMORGEN", "Übermorgen", 264, 181, 66, 12,
                gui::style::ToggleButton);
            add(110, K::CheckBox, "CHKGEBURTBIS", "Termin", 337, 181, 66, 12,
                gui::style::ToggleButton);
            counts(111, 182);
            break;
        // One list only, so combosOf and filterFields return a single entry for this layout.
        case Layout::Single:
            add(100, K::PushButton, print, "&Drucken", 430, 181, 53, 12);
            add(101, K::FixedText, "TXTBETREUER", "Betreuer:", 368, 2, 34, 10);
            add(102, K::ComboBox, "CMBVERMITTLER", nullptr, 403, 1, 79, 12);
            add(103, K::CustomControl, grid, nullptr, 2, 18, 481, 159, 0, "bBrowser");
            counts(104, 181);
            break;
    }
    // Set after the switch, once all rows are in place. The size is the same for every layout, so
    // positions must stay within 488 by 198.
    form_ = gui::FormSpec{.name = spec.resource,
                          .caption = "",
                          .width = 488,
                          .height = 198,
                          .font = {"MS Sans Serif", 8},
                          .controls = rows_};
}

// Defined here because the unique_ptr needs the full Names type to delete it, and the header only
// declares that type.
FormRows::~FormRows() = default;

}  // namespace memo::detail
