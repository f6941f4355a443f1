// The selection dialog of the contract statistics: state, month, line group, insurer, broker.
#include "main/search/dlgauswertungdatum.h"

#include <optional>
#include <vector>

#include "framework/aatarvik.h"
#include "framework/contractstates.h"
#include "main/insurers/workinglist.h"
#include "main/search/dlgauswertungen.h"
#include "main/search/rptauswertung1.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kDlgauswertungdatumBold{"MS Sans Serif", 8, true};
// The boxes with this style take typed text that may match no entry, so PSHOK range-checks the
// month's position and reads the other lists as text.
constexpr std::uint32_t kList = gui::style::Editable;

// The names tie the layout to the code: fillLists and PSHOK look the lists up by name, and the
// command table binds PSHOK and PSHABBRUCH by theirs. A renamed list is not found and its filling
// is silently skipped. CMBMONAT must stay without the Sorted style that CMBSTATUS has, because the
// position of a month in it is its number.
constexpr gui::ControlRow kDlgauswertungdatumRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GRPSELEKTION",
     .text = "Selektionsmonat / Vertragsbeginn",
     .x = 4,
     .y = 54,
     .width = 292,
     .height = 46,
     .font = &kDlgauswertungdatumBold},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTSELEKTION",
     .text = "Es erfolgt eine separate Anzeige der Verträge mit Vertragsbeginn im Monat",
     .x = 10,
     .y = 64,
     .width = 280,
     .height = 16},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbruch",
     .x = 186,
     .y = 236,
     .width = 52,
     .height = 13},
    {.id = 103,
     .kind = ControlKind::GroupBox,
     .name = "GRPSTATUS",
     .text = "Vertragsstatus",
     .x = 4,
     .y = 4,
     .width = 292,
     .height = 46,
     .font = &kDlgauswertungdatumBold},
    {.id = 104,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT1",
     .text = "Wählen Sie den Vertragsstatus, welcher in der Auswertung angezeigt werden soll",
     .x = 10,
     .y = 14,
     .width = 280,
     .height = 16},
    {.id = 105,
     .kind = ControlKind::GroupBox,
     .name = "GRPSPARTEGESELL",
     .text = "Sparte / Versicherungsgesellschaft",
     .x = 4,
     .y = 104,
     .width = 292,
     .height = 76,
     .font = &kDlgauswertungdatumBold},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .name = "TXTSPARTE",
     .text = "Wählen Sie eine Sparte ",
     .x = 10,
     .y = 114,
     .width = 280,
     .height = 8},
    {.id = 107,
     .kind = ControlKind::FixedText,
     .name = "TXTGESELL",
     .text = "... und/oder ...                                   eine Gesellschaft, auf welche "
             "sich die Selektion beschränken soll",
     .x = 10,
     .y = 140,
     .width = 280,
     .height = 16},
    {.id = 108,
     .kind = ControlKind::GroupBox,
     .name = "GRPVERMITTLER",
     .text = "Vermittler",
     .x = 4,
     .y = 184,
     .width = 292,
     .height = 46,
     .font = &kDlgauswertungdatumBold},
    {.id = 109,
     .kind = ControlKind::FixedText,
     .name = "TXTVERMITTLER",
     .text = "Wählen Sie einen Vermittler, so können Sie die Selektion nochmals einschränken",
     .x = 10,
     .y = 194,
     .width = 280,
     .height = 16},
    {.id = 110,
     .kind = ControlKind::ComboBox,
     .name = "CMBSTATUS",
     .x = 10,
     .y = 31,
     .width = 150,
     .height = 120,
     .style = kList | gui::style::Sorted},
    {.id = 111,
     .kind = ControlKind::ComboBox,
     .name = "CMBMONAT",
     .x = 10,
     .y = 81,
     .width = 150,
     .height = 120,
     .style = kList},
    {.id = 112,
     .kind = ControlKind::ComboBox,
     .name = "CMBSPARTE",
     .x = 10,
     .y = 124,
     .width = 150,
     .height = 100,
     .style = kList},
    {.id = 113,
     .kind = ControlKind::ComboBox,
     .name = "CMBGESELL",
     .x = 10,
     .y = 159,
     .width = 150,
     .height = 120,
     .style = kList},
    {.id = 114,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERMITTLER",
     .x = 10,
     .y = 211,
     .width = 150,
     .height = 120,
     .style = kList},
    {.id = 115,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 244,
     .y = 236,
     .width = 52,
     .height = 13,
     .style = gui::style::DefaultButton},
};

constexpr gui::FormSpec kDlgauswertungdatumForm{.name = "dlgAuswertungDatum_vo",
                                                .caption = "Auswertung - Selektion",
                                                .width = 300,
                                                .height = 253,
                                                .font = {"MS Sans Serif", 8},
                                                .controls = kDlgauswertungdatumRows};

// "Alle" must stay first, since fillLists preselects entry 0. The other entries are recognised by
// how they begin in categoryOf, so an entry renamed here without a matching change there would
// list the insurers of all categories.
constexpr const char* kLineGroups[] = {"Alle",
                                       "Krankenversicherer",
                                       "Lebensversicherer",
                                       "Investmentgesellschaften",
                                       "Sachversicherer",
                                       "Bausparkassen"};

// Leaves the box as it is when the text is not among its entries (a negative position) or when
// there is no box.
void chooseText(gui::ComboBox* box, std::string_view text) {
    if (box == nullptr) return;
    const int at = box->findItem(text);
    if (at >= 0) box->setCurrentItem(at);
}

}  // namespace

// --- DLGAUSWERTUNGDATUM_VO ---------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGAUSWERTUNGDATUM_VO, gui::DialogWindow)

const gui::FormSpec& DLGAUSWERTUNGDATUM_VO::form() {
    return kDlgauswertungdatumForm;
}

DLGAUSWERTUNGDATUM_VO::DLGAUSWERTUNGDATUM_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    // The controls must exist before the settings are applied to them, and before the derived
    // constructor fills the lists.
    gui::buildForm(*this, kDlgauswertungdatumForm);
    fw::AATARVIK().applyTo(*this);
}

// --- DLGAUSWERTUNGDATUM ------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGAUSWERTUNGDATUM, DLGAUSWERTUNGDATUM_VO,
                     {"PSHOK", &DLGAUSWERTUNGDATUM::PSHOK},
                     {"PSHABBRUCH", &DLGAUSWERTUNGDATUM::PSHABBRUCH})

DLGAUSWERTUNGDATUM::DLGAUSWERTUNGDATUM(gui::Window* owner) : DLGAUSWERTUNGDATUM_VO(owner) {
    fillLists();
}

void DLGAUSWERTUNGDATUM::fillLists() {
    if (auto* states = control<gui::ComboBox>("CMBSTATUS")) {
        for (const char* s : fw::contractStates()) states->addItem(s);
        // The contracts saved without a state have a statistics of their own.
        states->addItem(kOhneStatus);
        // Selected by text because the list is sorted, so the order of adding does not give the
        // position. It comes after the last addItem, so no later entry can shift it.
        chooseText(states, "Eigen");
    }
    if (auto* months = control<gui::ComboBox>("CMBMONAT")) {
        for (int m = 1; m <= 12; ++m) months->addItem(rt::monthName(m));
        // Positions count from 0 and months from 1: in March, month() is 3 and entry 2 is
        // selected. PSHOK adds the 1 again.
        months->setCurrentItem(rt::clock().today().month() - 1);
    }
    if (auto* groups = control<gui::ComboBox>("CMBSPARTE")) {
        for (const char* g : kLineGroups) groups->addItem(g);
        groups->setCurrentItem(0);
    }
    // Fills the insurers directly to match the preselected "Alle", without counting on a selection
    // event from the line above.
    REFRESHGESELL("Alle");
    if (auto* brokers = control<gui::ComboBox>("CMBVERMITTLER")) {
        // Added before the table is tried, so the list has an entry to select even when
        // Vermitt.dbf is missing or does not open.
        brokers->addItem("Alle");
        const std::string table = os::joinPath(PROGRAMMPFAD, "Vermitt.dbf");
        dbf::DbServer list;
        if (os::fileExists(table) && list.open(table, std::nullopt, true)) {
            const std::string index = os::joinPath(PROGRAMMPFAD, "Vermitt.ntx");
            // The index gives the brokers their order; without it they are still listed, in the
            // order of the table.
            if (os::fileExists(index)) list.setIndex(index);
            for (list.goTop(); !list.eof(); list.skip(1))
                brokers->addItem(list.fieldTrimmed("VERMITTNR"));
            list.close();
        }
        brokers->setCurrentItem(0);
    }
}

// Compares beginnings, with case: "Lebensversicherer" gives "LV". "Alle", an empty text and typed
// text that fits no group, such as "leben", all end in "Alle", which means no restriction. The
// results are compared with the SPARTE field in REFRESHGESELL, so they must be spelled as in that
// table.
std::string DLGAUSWERTUNGDATUM::categoryOf(const std::string& lineGroup) {
    const auto begins = [&](std::string_view word) {
        // substr stops at the end of a shorter text, so "Kra" is simply unequal to "Kranken" and
        // nothing is read past the end.
        return std::string_view(lineGroup).substr(0, word.size()) == word;
    };
    if (begins("Kranken")) return "KV";
    if (begins("Leben")) return "LV";
    if (begins("Sach")) return "Sach";
    if (begins("Invest")) return "Invest";
    if (begins("Bau")) return "Bausp";
    return "Alle";
}

void DLGAUSWERTUNGDATUM::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGAUSWERTUNGDATUM_VO::LISTBOXSELECT(event);
    // The insurer list depends on the line group alone; choices in the other lists are not acted
    // on until OK.
    if (event.name() != "CMBSPARTE") return;
    if (auto* groups = control<gui::ComboBox>("CMBSPARTE"))
        REFRESHGESELL(categoryOf(groups->text()));
}

void DLGAUSWERTUNGDATUM::REFRESHGESELL(const std::string& category) {
    // Starting with "Alle" gives the list its first entry even without a table, and makes
    // names.back() below valid for the first record.
    std::vector<std::string> names = {"Alle"};
    const std::string& folder = PROGRAMMPFAD;
    const std::string table = os::joinPath(folder, "GesTemp.dbf");
    const std::string index = os::joinPath(folder, "GesTemp.ntx");
    // Both files are needed, so the absence of either one rebuilds the list. The table is checked
    // again afterwards because the build may not have produced it.
    if (!os::fileExists(table) || !os::fileExists(index)) insurers::EIGENEEINLESEN(folder);
    dbf::DbServer list;
    if (os::fileExists(table) && list.open(table, std::nullopt, true)) {
        if (os::fileExists(index)) list.setIndex(index);
        const std::string wanted = rt::alltrim(category);
        for (list.goTop(); !list.eof(); list.skip(1)) {
            if (wanted != "Alle" && list.fieldTrimmed("SPARTE") != wanted) continue;
            // An insurer with rows for several categories is listed once.
            const std::string name = list.fieldTrimmed("GESELL");
            // Compares with the last name taken, which relies on rows of one insurer following
            // each other in the reading order. Rows A, A, B give "Alle", A, B.
            if (name != names.back()) names.push_back(name);
        }
        list.close();
    }
    auto* box = control<gui::ComboBox>("CMBGESELL");
    if (box == nullptr) return;
    box->clear();
    for (const std::string& name : names) box->addItem(name);
    // A refill drops the insurer chosen before and returns to "Alle", as the old choice may not
    // belong to the new category.
    box->setCurrentItem(0);
}

// Reads the lists into selection_, computes the statistics while the windows are blocked, then
// passes the result on for the preview. If the computation gives no result, the dialog stays open
// with its choices and the user can press OK again.
void DLGAUSWERTUNGDATUM::PSHOK() {
    const auto text = [&](const char* name) {
        auto* box = control<gui::ComboBox>(name);
        return box != nullptr ? rt::alltrim(box->text()) : std::string();
    };
    auto* months = control<gui::ComboBox>("CMBMONAT");
    // Entry 2 becomes month 3. A missing list gives 0 and no selected entry (-1) also gives 0; the
    // next line replaces such a value with the current month, so selection_.month stays within 1
    // to 12.
    const int month = months != nullptr ? months->currentItem() + 1 : 0;
    selection_.month = month >= 1 && month <= 12 ? month : rt::clock().today().month();
    selection_.state = text("CMBSTATUS");
    selection_.lineGroup = text("CMBSPARTE");
    selection_.insurer = text("CMBGESELL");
    selection_.broker = text("CMBVERMITTLER");

    // Null when the owner is of another class; the dialog then blocks only itself and prints the
    // report on its own.
    auto* list = dynamic_cast<DLGAUSWERTUNGEN*>(owner());
    std::optional<StatisticsResult> result;
    {
        const gui::ScopedWaitCursor wait;
        std::vector<gui::Window*> blocked = {this};
        if (list != nullptr) blocked.push_back(list);
        // Lives only to the end of this block, so the bar is gone and the windows take input again
        // before the message or the report appears.
        EvaluationRun run(list != nullptr ? static_cast<gui::Window*>(list) : this, blocked);
        result =
            AUSWERTUNG1(shell::programFolders(), selection_, evaluationCurrency(), run.progress());
    }
    if (!result) {
        gui::infoBox(this, "QUENDOR",
                     "Die Vertragsdatei 'Vertrag.dbf' konnte nicht geöffnet werden!\r\n"
                     "Die Auswertung wurde nicht erstellt.");
        return;
    }
    // The dialog goes from the screen before the report opens; it ends after the preview.
    hide();
    if (list != nullptr) {
        list->AUSWERTUNGANZEIGEN(selection_, std::move(*result));
    } else {
        // Moving the rows out leaves withoutState untouched, so it can still be read in the same
        // call.
        RPTAUSWERTUNG1 report(owner(), 2, selection_, std::move(result->rows),
                              evaluationCurrency().code, result->withoutState);
    }
    // Must come last: the report calls above use selection_, a member of this dialog, and the list
    // may have asked for the dialog to be deleted once it is destroyed.
    endDialog(1);
}

void DLGAUSWERTUNGDATUM::PSHABBRUCH() {
    // The result 0 tells cancelling from the 1 that PSHOK ends with; selection_ is not touched.
    endDialog(0);
}

}  // namespace search
