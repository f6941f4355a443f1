// The reminder pages of the memo window over a Memo.dbf the engine built from the shared test
// data: rows, order, columns and footer totals, filters, jumps through the main window, done
// marks on the calendar rows, a new generation, and the print commands with their arguments.

#include <QApplication>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/tabstandard.h"
#include "main/memo/dlgdruckmemotermine.h"
#include "main/memo/dtamemo.h"
#include "main/memo/reminderpage.h"
#include "main/memo/tabmemo.h"
#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/arrayserverobject.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/main/memo/memowindowtest.h"
#include "tests/support/formcheck.h"
#include "tests/support/killedsave.h"
#include "tests/support/recordheld.h"
#include "tests/support/screenshot.h"

namespace {

using memotest::Row;

class ReminderPages : public memotest::MemoWindowTest {
protected:
    void SetUp() override {
        MemoWindowTest::SetUp();
        for (const char* cls : {"DTAADRESS", "DTAGESELL", "DTAVERMITTLER"}) {
            shell::registerWindowClass(cls, [this, cls](gui::Window&, const shell::Arguments& a) {
                opened.push_back(std::string(cls) + " " +
                                 rt::ntrim(a.empty() ? 0 : a[0].asNumber(), 0));
                return static_cast<gui::Window*>(nullptr);
            });
        }
        main_ = std::make_unique<WINSHELL>(nullptr, false);
    }
    void TearDown() override {
        if (window_ != nullptr && !window_->isDestroyed()) window_->destroy();
        processEvents();
        main_.reset();
        MemoWindowTest::TearDown();
    }

    DTAMEMO& open() {
        window_ = new DTAMEMO(main_.get());
        window_->deleteWhenDestroyed();
        window_->show();
        return *window_;
    }
    memo::ReminderPage& page(int kind) {
        const auto tabs = window_->TABCONTROL().PAGES();
        return *dynamic_cast<memo::ReminderPage*>(tabs.at(std::size_t(kind)).page);
    }
    // A report by name that records what it is handed.
    void record(const std::string& report) {
        shell::registerDialog(report, [this, report](gui::Window*, const shell::Arguments& a) {
            printed.push_back({report, a});
            return 1;
        });
    }
    static std::vector<std::string> column(memo::ReminderPage& p, std::string_view field) {
        std::vector<std::string> values;
        grid::ArrayServer& list = *p.ARRAYSERVER();
        for (std::uint32_t recno : list.visibleRecNos()) {
            const rt::Value v = list.valueAt(recno, list.fieldPos(field));
            values.push_back(v.isDate()     ? rt::dtos(v.asDate())
                             : v.isNumber() ? rt::ntrim(v.asNumber(), 2)
                                            : rt::trim(v.asString()));
        }
        return values;
    }
    static void choose(memo::ReminderPage& p, std::string_view combo, std::string_view text) {
        auto* box = p.control<gui::ComboBox>(combo);
        for (int i = 0; i < box->itemCount(); ++i)
            if (box->itemText(i) == text) box->chooseItem(i);
    }
    // Three contracts in arrears, two of one insurer.
    void arrears() {
        const char* rows[][4] = {{"Elbtal", "1120.50", "1030.25", "20260201"},
                                 {"Nordsee", "80.00", "12.00", "20260110"},
                                 {"Elbtal", "99.99", "5.50", "20260301"}};
        for (const auto& r : rows)
            add("Vertrag.dbf", {{"ADRESSNR", "200001"},
                                {"NNAME", "Müller"},
                                {"VERSSPARTE", "Hausrat"},
                                {"WAEHRUNG", "EUR"},
                                {"GESELL", r[0]},
                                {"BEITRAG", r[1]},
                                {"RUECKSTAND", r[2]},
                                {"RUECKDAT", r[3]}});
    }
    static void clickBox(memo::ReminderPage& p, std::string_view name) {
        p.control<gui::CheckBox>(name)->click();
    }

    std::unique_ptr<WINSHELL> main_;
    DTAMEMO* window_ = nullptr;
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, shell::Arguments>> printed;
};

double sum(const std::vector<std::string>& values) {
    double s = 0;
    for (const std::string& v : values) s += rt::val(v);
    return rt::round(s, 2);
}

// The contract pages list every row of their kind in their initial order, with the premium
// total in the footer; the filters combine and the totals follow them.
TEST_F(ReminderPages, ContractPagesListSortFilterAndTotal) {
    switchOn({6, 7, 8, 9, 12, 13, 14});
    arrears();
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    open();
    struct Case {
        int kind;
        const char* sortField;
        std::size_t columns;
        int freeze;
    };
    for (const Case& c : {Case{7, "NName", 8, 2}, Case{8, "Beginn", 9, 3}, Case{9, "Beginn", 8, 3},
                          Case{12, "NName", 9, 2}, Case{13, "Rueckdat", 12, 2},
                          Case{6, "Datum", 9, 3}, Case{14, "Datum", 10, 2}}) {
        SCOPED_TRACE(c.kind);
        memo::ReminderPage& p = page(c.kind);
        const std::size_t all = rows(c.kind, {"ADRESSNR"}).size();
        EXPECT_EQ(p.ARRAYSERVER()->countVisible(), all);
        EXPECT_EQ(p.control("TXTANZAHLSELEKT")->text(), std::to_string(all));
        EXPECT_EQ(p.control("TXTANZAHLGESAMT")->text(), std::to_string(all));
        EXPECT_EQ(p.browser()->ColumnOpenList().size(), c.columns);
        EXPECT_EQ(p.browser()->Freeze(), c.freeze);
        std::vector<std::string> order = column(p, c.sortField);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        if (c.kind != 12) {
            const double total = sum(column(p, "Beitrag"));
            EXPECT_DOUBLE_EQ(p.BEITRAGSUMME(), total);
            int premium = 0;
            const auto& open = p.browser()->ColumnOpenList();
            for (std::size_t i = 0; i < open.size(); ++i)
                if (rt::upper(open[i]->FieldSym().name()) == "BEITRAG") premium = int(i) + 1;
            EXPECT_EQ(p.browser()->footerText(premium), rt::germanAmount(total));
            // The arrears' total reads as every amount does: "1.300,49", never "1300,49".
            if (c.kind == 13) {
                EXPECT_EQ(p.browser()->footerText(premium), "1.300,49");
            }
        }
        EXPECT_EQ(p.control(p.spec().printButton)->isEnabled(), all > 0);
    }

    // Arrears: an insurer filter keeps that insurer's rows, with both totals over them only.
    memo::ReminderPage& arrears = page(13);
    const std::vector<std::string> insurers = column(arrears, "Gesell");
    ASSERT_FALSE(insurers.empty());
    const std::string& insurer = insurers.front();
    choose(arrears, "CMBGESELL", insurer);
    EXPECT_EQ(column(arrears, "Gesell"),
              std::vector<std::string>(
                  std::size_t(std::count(insurers.begin(), insurers.end(), insurer)), insurer));
    EXPECT_EQ(arrears.control("TXTANZAHLGESAMT")->text(), std::to_string(insurers.size()));
    EXPECT_DOUBLE_EQ(arrears.RUECKSTANDSUMME(), sum(column(arrears, "Rueckstand")));
    EXPECT_EQ(arrears.browser()->footerText(10), rt::germanAmount(arrears.RUECKSTANDSUMME()));
    EXPECT_EQ(arrears.browser()->footerText(10), insurer == "Elbtal" ? "1.035,75" : "12,00");
    // A caption click sorts by the column; a column without a sort key changes nothing.
    arrears.CAPTIONCLICK({arrears.browser(), 0, 2});
    std::vector<std::string> names = column(arrears, "NName");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    arrears.CAPTIONCLICK({arrears.browser(), 0, 3});  // "Vorname:"
    EXPECT_EQ(column(arrears, "NName"), names);
}

// Every reminder page shows its captions and its dates and amounts whole: the form check over
// the open pages' grids ("Beginn:" dates were cut to "01.09....").
TEST_F(ReminderPages, EveryPageShowsItsCaptionsDatesAndAmountsWhole) {
    switchOn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    arrears();
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    open();
    for (int kind = 1; kind <= 14; ++kind) {
        SCOPED_TRACE(kind);
        memo::ReminderPage& p = page(kind);
        std::string misfits;
        for (const gui::test::Misfit& m : gui::test::misfits(p))
            if (m.control.find('[') != std::string::npos)
                misfits += gui::test::describe(p.spec().pageClass, m) + "\n";
        EXPECT_TRUE(misfits.empty()) << misfits;
    }
    EXPECT_TRUE(testsupport::screenshot(page(8), "memo_page_8_dates"));
}

// The contract-state boxes of the cancellation pages: "Alle" lists every row; unchecking it
// with no state checked lists none; checked states are or-ed and combine with the lists; the
// print command gets the flags in its own order.
TEST_F(ReminderPages, ContractStateBoxes) {
    switchOn({14});
    int number = 900;
    for (const char* state : {"Eigen", "Fremd", "Stornogefahr", "Eigen"})
        add("Vertrag.dbf", {{"ADRESSNR", "200001"},
                            {"NNAME", "Müller"},
                            {"WAEHRUNG", "EUR"},
                            {"VERSSPARTE", "Hausrat"},
                            {"ENDE", "19990101"},
                            {"VERTRAG", state},
                            {"GEKUENDIGT", "F"},
                            {"KUENDSCHR", "F"},
                            {"VTGVERL", "F"},
                            {"KUEFRIST", "3"},
                            {"V_NR", std::to_string(++number)},
                            {"BEITRAG", "50"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    open();
    memo::ReminderPage& p = page(14);
    const std::vector<std::string> states = column(p, "Vertrag");
    const auto count = [&](const char* state) {
        return std::size_t(std::count(states.begin(), states.end(), state));
    };
    ASSERT_GE(count("Eigen"), 2u);
    EXPECT_TRUE(p.control<gui::CheckBox>("CHKALLE")->isChecked());

    clickBox(p, "CHKALLE");  // unchecked, no state checked: nothing
    EXPECT_EQ(p.ARRAYSERVER()->countVisible(), 0u);
    EXPECT_EQ(p.control("TXTANZAHLSELEKT")->text(), "0");
    EXPECT_EQ(p.control("TXTANZAHLGESAMT")->text(), std::to_string(states.size()));
    EXPECT_EQ(p.browser()->footerText(8), "0,00");
    EXPECT_FALSE(p.control("PSHMEMOABLKUENDDRUCKEN")->isEnabled());

    clickBox(p, "CHKEIGEN");
    EXPECT_EQ(column(p, "Vertrag"), std::vector<std::string>(count("Eigen"), "Eigen"));
    clickBox(p, "CHKSTORNOGEFAHR");
    EXPECT_EQ(p.ARRAYSERVER()->countVisible(), count("Eigen") + count("Stornogefahr"));
    EXPECT_FALSE(p.control<gui::CheckBox>("CHKALLE")->isChecked());

    record("RPTMEMOABLKUEND");
    p.control<gui::PushButton>("PSHMEMOABLKUENDDRUCKEN")->click();
    ASSERT_EQ(printed.size(), 1u);
    const shell::Arguments& a = printed[0].second;
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(grid::arrayServerOf(a[1]), p.ARRAYSERVER());
    // Alle, Eigen, Fremd, ruht-Anwartschaft, ruht-beitragsfrei, Stornogefahr; the total.
    const std::vector<bool> flags{a[5].asLogic(), a[6].asLogic(), a[7].asLogic(),
                                  a[8].asLogic(), a[9].asLogic(), a[10].asLogic()};
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, false, false, true}));
    EXPECT_DOUBLE_EQ(a[11].asNumber(), p.BEITRAGSUMME());

    clickBox(p, "CHKALLE");
    EXPECT_FALSE(p.control<gui::CheckBox>("CHKEIGEN")->isChecked());
    EXPECT_EQ(p.ARRAYSERVER()->countVisible(), states.size());
}

// The contract rule opens the customer window on its contract list page; the address pages
// open its first page; the print buttons hand rows, filter texts and totals to the report.
TEST_F(ReminderPages, JumpsAndListPrints) {
    switchOn({10, 13});
    arrears();
    add("Adressen.dbf", {{"ADRESSNR", "200099"},
                         {"NNAME", "Ohnemandat"},
                         {"MAKLERAUF", "fehlt"},
                         {"BETREUNR", "Z9"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    open();
    memo::ReminderPage& arrears = page(13);
    ASSERT_GT(arrears.ARRAYSERVER()->countVisible(), 0u);
    arrears.browser()->SetCurrentRow(1);
    const std::string customer = column(arrears, "AdressNr").front();
    arrears.CELLDOUBLECLICK({arrears.browser(), 1, 1});
    EXPECT_EQ(GETSETGLOBAL("GESELLADRESSNR").asString(), customer);
    EXPECT_EQ(opened, (std::vector<std::string>{"DTAADRESS 8"}));

    memo::ReminderPage& mandates = page(10);
    const std::vector<std::string> numbers = column(mandates, "AdressNr");
    ASSERT_NE(std::find(numbers.begin(), numbers.end(), "200099"), numbers.end());
    const auto at = std::find(numbers.begin(), numbers.end(), "200099") - numbers.begin();
    mandates.ARRAYSERVER()->goTo(mandates.ARRAYSERVER()->visibleRecNos().at(std::size_t(at)));
    mandates.CELLDOUBLECLICK({mandates.browser(), 1, 1});
    EXPECT_EQ(GETSETGLOBAL("GESELLADRESSNR").asString(), "200099");
    EXPECT_EQ(opened.back(), "DTAADRESS 1");

    record("RPTMEMOPRAEMIE");
    record("RPTMEMOFEHLMAKLER");
    arrears.control<gui::PushButton>("PSHMEMOPRAEMIEDRUCKEN")->click();
    choose(mandates, "CMBVERMITTLER", "Z9");
    mandates.control<gui::PushButton>("PSHMEMOFEHLMAKLERDRUCKEN")->click();
    ASSERT_EQ(printed.size(), 2u);
    const shell::Arguments& a = printed[0].second;
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[0].asNumber(), 2);  // preview
    EXPECT_EQ(grid::arrayServerOf(a[1]), arrears.ARRAYSERVER());
    EXPECT_EQ(a[2].asString(), "<Alle>");
    EXPECT_EQ(a[3].asString(), "<Alle>");
    EXPECT_EQ(a[4].asString(), "<Alle>");
    EXPECT_DOUBLE_EQ(a[5].asNumber(), arrears.BEITRAGSUMME());
    EXPECT_DOUBLE_EQ(a[6].asNumber(), arrears.RUECKSTANDSUMME());
    const shell::Arguments& m = printed[1].second;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[2].asString(), "Z9");
    // The report is handed the page's list as it shows it: the broker's one row.
    ASSERT_EQ(grid::arrayServerOf(m[1]), mandates.ARRAYSERVER());
    EXPECT_EQ(column(mandates, "AdressNr"), std::vector<std::string>{"200099"});
}

// Two resubmissions with the same day and text: the done mark reaches the row of the chosen
// line, not the first row of that content; a new generation shows at the next fill.
TEST_F(ReminderPages, DoneMarkReachesTheRowOfTheLine) {
    switchOn({2, 3});
    horizonDays(10);
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "K 200001 Anruf"}, {"WVGRUND", "erste"}});
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "K 200001 Anruf"}, {"WVGRUND", "zweite"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    open();
    memo::ReminderPage& wv = page(2);
    ASSERT_EQ(column(wv, "WVGrund"), (std::vector<std::string>{"erste", "zweite"}));
    wv.ARRAYSERVER()->goTo(2);
    EXPECT_EQ(wv.sourceRecord(), 2u);
    wv.PSHERLEDIGT();
    dbf::DbServer calendar;
    ASSERT_TRUE(calendar.open(file("Datwv.dbf"), true, true));
    calendar.goTo(1);
    EXPECT_EQ(rt::trim(calendar.fieldGet("ERLEDIGT").asString()), "");
    calendar.goTo(2);
    EXPECT_EQ(rt::trim(calendar.fieldGet("ERLEDIGT").asString()), "X");
    calendar.close();
    EXPECT_EQ(rows(2, {"WVGRUND", "MEMOERL"}),
              (std::vector<Row>{{{"WVGRUND", "erste"}, {"MEMOERL", "F"}},
                                {{"WVGRUND", "zweite"}, {"MEMOERL", "T"}}}));

    // A jump by the text's kind letter: the customer window on its first page.
    wv.ARRAYSERVER()->goTo(1);
    wv.CELLDOUBLECLICK({wv.browser(), 1, 1});
    EXPECT_EQ(GETSETGLOBAL("GESELLADRESSNR").asString(), "200001");
    EXPECT_EQ(opened, (std::vector<std::string>{"DTAADRESS 1"}));

    // A new generation while the window is open; the next selection lists the new data.
    add("Datodo.dbf", {{"TAG", "20260318"}, {"TODO", "G 0001 Musterversicherung"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(column(wv, "WVGrund"), (std::vector<std::string>{"erste"}));
    clickBox(wv, "CHKWVHEUTE");
    EXPECT_EQ(column(wv, "WVGrund"), (std::vector<std::string>{"erste"}));
    memo::ReminderPage& todo = page(3);
    clickBox(todo, "CHKTODOMORGEN");
    ASSERT_EQ(column(todo, "Todo"), (std::vector<std::string>{"G 0001 Musterversicherung"}));
    todo.CELLDOUBLECLICK({todo.browser(), 1, 1});
    EXPECT_EQ(GETSETGLOBAL("GESELLSCHAFT").asString(), "Musterversicherung");
    EXPECT_EQ(opened.back(), "DTAGESELL 1");
}

// A resubmission's done mark killed at each kind of its writes (the calendar row, the reminder's
// row, the journal), in a process of its own (the window made there), then the next start: the
// calendar row and the reminder are both marked or neither is.
TEST_F(ReminderPages, AKilledDoneMarkIsAfterTheNextStartWholeOrNotAtAll) {
    switchOn({2});
    horizonDays(10);
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "K 200001 Anruf"}, {"WVGRUND", "erste"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    const auto state = [&] {
        dbf::DbServer calendar;
        if (!calendar.open(file("Datwv.dbf"), true, true) || !calendar.goTo(1))
            return std::string("(unreadable)");
        return rt::trim(calendar.fieldGet("ERLEDIGT").asString()) + " | " +
               rows(2, {"MEMOERL"}).at(0).at("MEMOERL");
    };
    const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
        folder_, {"datwv.dbf", "memo.dbf", "vertrag.dbu"},
        [&] {
            open();
            memo::ReminderPage& wv = page(2);
            wv.ARRAYSERVER()->goTo(1);
            wv.PSHERLEDIGT();
            return state() == "X | T";
        },
        state);
    EXPECT_EQ(killedsave::problems(rounds), "");
    EXPECT_EQ(rounds.before, " | F");
    EXPECT_EQ(rounds.after, "X | T");
    EXPECT_GT(rounds.killed, 2);
}

// Another workstation (a process of its own) holds the reminder's row while the clerk marks the
// line done: the calendar's mark, written first, is taken back, the clerk is told, and the line
// stays open. Once the other lets go, both are marked.
TEST_F(ReminderPages, ADoneMarkRefusedByAnotherWorkstationMarksNothing) {
    switchOn({2});
    horizonDays(10);
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "K 200001 Anruf"}, {"WVGRUND", "erste"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    open();
    memo::ReminderPage& wv = page(2);
    testsupport::RecordHeldElsewhere other(file("Memo.dbf"), 1);
    ASSERT_TRUE(other.held());
    rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Der Eintrag wurde nicht als erledigt markiert.");
    wv.ARRAYSERVER()->goTo(1);
    wv.PSHERLEDIGT();
    EXPECT_EQ(script.pending(), 0u);
    const auto calendarMark = [&] {
        dbf::DbServer calendar;
        EXPECT_TRUE(calendar.open(file("Datwv.dbf"), true, true) && calendar.goTo(1));
        return rt::trim(calendar.fieldGet("ERLEDIGT").asString());
    };
    EXPECT_EQ(calendarMark(), "");
    EXPECT_EQ(rows(2, {"MEMOERL"}), (std::vector<Row>{{{"MEMOERL", "F"}}}));

    other.letGo();
    wv.ARRAYSERVER()->goTo(1);
    wv.PSHERLEDIGT();
    EXPECT_EQ(calendarMark(), "X");
    EXPECT_EQ(rows(2, {"MEMOERL"}), (std::vector<Row>{{{"MEMOERL", "T"}}}));
    rt::setErrorHandler(std::move(previous));
}

// The print choice through the modal script: boxes of one kind exclude each other, the
// appointment report gets the day (it reads its own data), and the close box prints nothing.
TEST_F(ReminderPages, PrintChoiceOfTheDayPages) {
    switchOn({1, 2, 3});
    horizonDays(10);
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "heute"}});
    add("Datwv.dbf", {{"TAG", "20260320"}, {"WV", "später"}});
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "heute"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    open();
    for (const char* r : {"RPTMEMOTERMIN", "RPTMEMOWV", "RPTMEMOTODO", "RPTMEMOTERMINLISTEBIS",
                          "RPTMEMOWVLISTEBIS", "RPTMEMOTODOLISTEBIS"})
        record(r);
    memo::ReminderPage& wv = page(2);
    {
        gui::test::ModalScript script;
        script.expectDialog("DLGDRUCKMEMOTERMINE", [](gui::DialogWindow& d) {
            EXPECT_FALSE(d.control("CHKTERMINEAKTUELL")->isEnabled());  // no appointments
            EXPECT_FALSE(d.control("PSHPREVIEW")->isEnabled());
            EXPECT_EQ(d.control("CHKWVAKTUELL")->text(), "Wiedervorlagen vom 17.03.2026 drucken");
            d.control<gui::CheckBox>("CHKWVAKTUELL")->click();
            EXPECT_TRUE(d.control("PSHPREVIEW")->isEnabled());
            d.control<gui::CheckBox>("CHKWVLISTEBIS")->click();
            EXPECT_FALSE(d.control<gui::CheckBox>("CHKWVAKTUELL")->isChecked());
            d.control<gui::CheckBox>("CHKTODOAKTUELL")->click();
            d.control<gui::PushButton>("PSHPREVIEW")->click();
        });
        wv.control<gui::PushButton>("PSHMEMOWVDRUCKEN")->click();
    }
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].first, "RPTMEMOTODO");
    EXPECT_EQ(printed[0].second.size(), 2u);
    EXPECT_EQ(printed[0].second[0].asNumber(), 2);
    EXPECT_EQ(printed[0].second[1].asDate(), rt::makeDate(2026, 3, 17));
    EXPECT_EQ(printed[1].first, "RPTMEMOWVLISTEBIS");
    EXPECT_EQ(printed[1].second.size(), 3u);
    EXPECT_EQ(printed[1].second[2].asDate(), MEMOBISDATUM);
    EXPECT_EQ(wv.ADRUCKAUSWAHL(), (std::vector<bool>{false, false, true, false, true, false}));

    // Closed by its frame: nothing is handed over, nothing printed.
    printed.clear();
    {
        gui::test::ModalScript script;
        script.expectDialog("DLGDRUCKMEMOTERMINE", [](gui::DialogWindow& d) {
            d.control<gui::CheckBox>("CHKTODOLISTEBIS")->click();
            d.close();
        });
        page(3).control<gui::PushButton>("PSHMEMOTODODRUCKEN")->click();
    }
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(page(3).ADRUCKAUSWAHL().empty());
    // "&Abbruch" hands the choice over and prints nothing either.
    {
        gui::test::ModalScript script;
        script.expectDialog("DLGDRUCKMEMOTERMINE", [](gui::DialogWindow& d) {
            d.control<gui::CheckBox>("CHKTODOLISTEBIS")->click();
            d.control<gui::PushButton>("PSHABBRUCH")->click();
        });
        page(3).control<gui::PushButton>("PSHMEMOTODODRUCKEN")->click();
    }
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(page(3).ADRUCKAUSWAHL().size(), 6u);
}

// Birthdays over the year end: the age reached at the listed birthday, a child born this year
// listed as counted, the account manager's row opening the broker window on its number, and
// the print leaving the page's filter and order as they were.
TEST_F(ReminderPages, BirthdaysOverTheYearEnd) {
    empty("Adressen.dbf");
    empty("AdressG.dbf");
    empty("Vermitt.dbf");
    setToday(2026, 12, 20);
    switchOn({5});
    writeIni("Memo.ini", "Kalender", "Datum", "Ja");
    writeIni("Memo.ini", "Kalender", "Datumbis", "10.01.2027");
    add("Adressen.dbf", {{"ADRESSNR", "300001"},
                         {"VNAME", "Hans"},
                         {"NNAME", "Jäger"},
                         {"BETREUNR", "B7"},
                         {"GEBDAT", "19601220"},
                         {"KIND1", "Mia"},
                         {"KIND1GEB", "20261222"},
                         {"EHEGATTE", "Erna"},
                         {"EHEGEBDAT", "19700110"}});
    add("Vermitt.dbf", {{"VERMITTNR", "V200"},
                        {"BETREUNR", "B9"},
                        {"VNAME", "Jörg"},
                        {"NNAME", "Lenz"},
                        {"GEBDAT", "19751221"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    DTAMEMO& w = open();
    memo::ReminderPage& p = page(5);
    EXPECT_EQ(column(p, "Funktion"),
              (std::vector<std::string>{"Ehepartner", "VN", "Betreuer", "Kind"}));
    EXPECT_EQ(column(p, "Alter"), (std::vector<std::string>{"57", "66", "51", "0"}));
    EXPECT_EQ(p.control("TXTANZAHLSELEKT")->text(), "4");
    EXPECT_EQ(p.control("TXTANZAHLGESAMT")->text(), "4");

    p.ARRAYSERVER()->goTo(4);  // the account manager, written last
    p.CELLDOUBLECLICK({p.browser(), 2, 1});
    EXPECT_EQ(GETSETGLOBAL("VERMITTLERADRESSE").asString(), "V200");
    EXPECT_EQ(opened, (std::vector<std::string>{"DTAVERMITTLER 1"}));

    // "Morgen": today's and tomorrow's birthdays; sorted by name, then printed.
    clickBox(p, "CHKGEBURTMORGEN");
    EXPECT_EQ(column(p, "NName").size(), 2u);
    p.CAPTIONCLICK({p.browser(), 0, 4});
    const std::vector<std::string> before = column(p, "NName");
    record("RPTMEMOGEBURT");
    p.control<gui::PushButton>("PSHMEMOGEBURTDRUCKEN")->click();
    ASSERT_EQ(printed.size(), 1u);
    const shell::Arguments& a = printed[0].second;
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[2].asString(), "<Alle>");
    EXPECT_EQ(a[3].asString(), "<Alle>");
    EXPECT_EQ(a[4].asDate(), rt::makeDate(2026, 12, 21));
    EXPECT_EQ(a[5].asSymbol().name(), "MORGEN");
    EXPECT_EQ(column(p, "NName"), before);

    w.TABCONTROL().SELECTTAB("TABMEMOGEBURT");
    clickBox(p, "CHKGEBURTBIS");
    processEvents();
    EXPECT_TRUE(testsupport::screenshot(w.frameWidget(), "memo_birthdays_page"));
}

}  // namespace
