// The memo window over a generated reminder set: the overview's counts against the keys of
// Memo.ini, kinds switched off, the freshness of the data, the horizon and day headers, and a
// picture of the overview.

#include <QImage>

#include <algorithm>
#include <memory>

#include "framework/dlgladezeit.h"
#include "framework/inifile.h"
#include "framework/mltitel.h"
#include "framework/tabstandard.h"
#include "main/memo/dtamemo.h"
#include "main/memo/memocounts.h"
#include "main/shell/iconclasses.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/memo/memowindowtest.h"
#include "tests/support/screenshot.h"

namespace {

using memotest::CommandRecorder;

class MemoWindow : public memotest::MemoWindowTest {
protected:
    // A memo window of the recorder, shown as the main window shows it.
    DTAMEMO& open() {
        window_ = new DTAMEMO(&main_);
        window_->deleteWhenDestroyed();
        window_->show();
        return *window_;
    }
    void TearDown() override {
        if (window_ != nullptr && !window_->isDestroyed()) window_->destroy();
        processEvents();
        MemoWindowTest::TearDown();
    }
    static std::string text(const gui::Window& w, std::string_view name) {
        return w.control(name)->text();
    }
    static bool sameIcon(const QPixmap& a, const QPixmap& b) {
        return !a.isNull() && a.toImage() == b.toImage();
    }

    CommandRecorder main_;
    DTAMEMO* window_ = nullptr;
};

TEST_F(MemoWindow, OverviewShowsTheCountsOfTheKeysAndTheStandOfTheData) {
    switchOn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    horizonDays(10);
    add("Datodo.dbf", {{"TAG", "20260317"}, {"TODO", "heute"}});
    add("Datodo.dbf", {{"TAG", "20260318"}, {"TODO", "morgen"}});
    add("Datwv.dbf", {{"TAG", "20260319"}, {"WV", "übermorgen"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);

    DTAMEMO& w = open();
    EXPECT_EQ(w.caption(), "Memo - Übersicht");
    EXPECT_EQ(w.waitBox(), nullptr);  // closed once the window is shown
    const auto tabs = w.TABCONTROL().PAGES();
    ASSERT_EQ(tabs.size(), 15u);  // the overview and the fourteen reminder pages
    EXPECT_EQ(tabs[0].symbol, "TABMEMO");
    EXPECT_EQ(tabs[0].caption, "   Memo   ");
    EXPECT_EQ(tabs[7].symbol, "TABMEMOSTORNO");
    EXPECT_EQ(tabs[7].caption, "   7   ");
    EXPECT_EQ(tabs[14].caption, "   14   ");
    EXPECT_EQ(w.control<fw::MLTITEL>("CCUEBERSCHRIFT")->title(), "Memo-Gesamtübersicht");

    TABMEMO& page = *w.overview();
    const fw::INIFILE ini(file("Memo.ini"));
    int nonZero = 0;
    for (const memo::CountKey& key : memo::countKeys()) {
        const std::string stored = ini.GETSTRING("Daten", key.key);
        ASSERT_FALSE(stored.empty()) << key.key;
        EXPECT_EQ(text(page, key.label), stored) << key.label;
        EXPECT_EQ(page.count(key.key), std::stol(stored)) << key.key;
        if (stored != "0") ++nonZero;
    }
    EXPECT_GE(nonZero, 5);  // the builders' customers and contracts give more than the to-dos
    EXPECT_EQ(text(page, "TXTTODOHEUTE"), "1");
    EXPECT_EQ(text(page, "TXTTODOMORGEN"), "1");
    EXPECT_EQ(text(page, "TXTWVUEBERMORGEN"), "1");
    EXPECT_EQ(page.DWANZAHLTODOBIS(), 2);
    EXPECT_EQ(text(page, "TXTDATUMHEUTE"), "17.03.2026");
    EXPECT_EQ(text(page, "TXTDATUMBIS"), "27.03.2026");
    EXPECT_EQ(MEMOBISDATUM, rt::makeDate(2026, 3, 27));
    for (int kind = 1; kind <= 14; ++kind) {
        const auto* bar = page.control<fw::MLTITEL>("CCTOPIC" + std::to_string(kind));
        EXPECT_TRUE(sameIcon(bar->icon(), ICOCHKON().pixmap())) << kind;
    }
    EXPECT_EQ(page.control<fw::MLTITEL>("CCTOPIC8")->title(), "08 lfd. Antragsvorgänge");

    // The first window after a generation shows the data as fresh and says so in the file.
    EXPECT_EQ(text(w, "TXTSTANDTAG"), "17.03.2026");
    EXPECT_EQ(text(w, "TXTSTANDZEIT"), "07:45:12 Uhr");
    EXPECT_TRUE(w.control("TXTAKTUELL")->isVisible());
    EXPECT_FALSE(w.control("TXTNICHTAKTUELL")->isVisible());
    EXPECT_EQ(ini.GETSTRING("Daten", "Aktuell"), "Nein");
    EXPECT_TRUE(testsupport::screenshot(w.frameWidget(), "memo_overview"));

    // "&Schliessen", and the next window without a new generation: not fresh any more.
    w.control<gui::PushButton>("PSHOK")->click();
    EXPECT_TRUE(w.isDestroyed());
    window_ = nullptr;
    processEvents();
    DTAMEMO& again = open();
    EXPECT_FALSE(again.control("TXTAKTUELL")->isVisible());
    EXPECT_TRUE(again.control("TXTNICHTAKTUELL")->isVisible());
    EXPECT_EQ(ini.GETSTRING("Daten", "Aktuell"), "Nein");
}

// A kind switched off shows "---" and the empty box, while its access still gives the number
// the file keeps; a count that is no number is 0. Without settings the horizon is the form's.
TEST_F(MemoWindow, KindsSwitchedOffAndOddKeys) {
    switchOn({1, 2, 3, 6, 12});
    writeIni("MemoAus.ini", "Katalog", "Top03", " ja ");
    writeIni("MemoAus.ini", "Katalog", "Top12", "J");
    writeIni("Memo.ini", "Daten", "ToDoHeute", "12");
    writeIni("Memo.ini", "Daten", "Kuendigungen", "viele");
    writeIni("Memo.ini", "Daten", "Schaden", "4");

    DTAMEMO& w = open();
    TABMEMO& page = *w.overview();
    EXPECT_EQ(text(page, "TXTTODOHEUTE"), "12");
    EXPECT_EQ(text(page, "TXTTODOBIS"), "0");
    EXPECT_EQ(text(page, "TXTKUENDIGUNGEN"), "0");
    EXPECT_EQ(text(page, "TXTSCHADEN"), "---");
    EXPECT_EQ(page.DWANZAHLSCHADEN(), 4);
    for (const char* label : {"TXTGEBHEUTE", "TXTGEBMORGEN", "TXTGEBUEBERMORGEN", "TXTGEBBIS"})
        EXPECT_EQ(text(page, label), "---") << label;
    EXPECT_TRUE(sameIcon(page.control<fw::MLTITEL>("CCTOPIC3")->icon(), ICOCHKON().pixmap()));
    EXPECT_TRUE(sameIcon(page.control<fw::MLTITEL>("CCTOPIC12")->icon(), ICOCHKOFF().pixmap()));
    EXPECT_EQ(text(page, "TXTDATUMBIS"), "01.01.2002");
    EXPECT_EQ(MEMOBISDATUM, rt::makeDate(2002, 1, 1));
    // No generation ever: no stand and not fresh; nothing is written.
    EXPECT_EQ(text(w, "TXTSTANDTAG"), "");
    EXPECT_EQ(text(w, "TXTSTANDZEIT"), " Uhr");
    EXPECT_TRUE(w.control("TXTNICHTAKTUELL")->isVisible());
    EXPECT_EQ(fw::INIFILE(file("Memo.ini")).GETSTRING("Daten", "Aktuell"), "");
}

// Weekend days are red in the headers; the horizon follows the calendar settings.
TEST_F(MemoWindow, DayHeadersAndHorizon) {
    struct Case {
        rt::Date today;
        bool red[3];
    };
    const Case cases[] = {
        {rt::makeDate(2026, 3, 19), {false, false, true}},  // Thursday
        {rt::makeDate(2026, 3, 20), {false, true, true}},   // Friday
        {rt::makeDate(2026, 3, 21), {true, true, false}},   // Saturday
        {rt::makeDate(2026, 3, 22), {true, false, false}},  // Sunday
    };
    const gui::Color red{255, 0, 0};
    for (const Case& c : cases) {
        clock_.setToday(c.today);
        TABMEMO page(&main_);
        const char* headers[] = {"TXTDATUMHEUTE", "TXTDATUMMORGEN", "TXTDATUMUEBERMORGEN"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(text(page, headers[i]), rt::dtoc(c.today + i));
            EXPECT_EQ(page.control(headers[i])->textColor() == red, c.red[i])
                << rt::dtoc(c.today) << " " << headers[i];
        }
    }
    clock_.setToday(rt::makeDate(2028, 2, 15));
    writeIni("Memo.ini", "Kalender", "Standard", "Ja");
    EXPECT_EQ(text(TABMEMO(&main_), "TXTDATUMBIS"), "29.02.2028");
    writeIni("Memo.ini", "Kalender", "Datum", "Ja");
    writeIni("Memo.ini", "Kalender", "DatumBis", "kein Datum");
    {
        TABMEMO page(&main_);
        EXPECT_TRUE(MEMOBISDATUM.isEmpty());
    }
    writeIni("Memo.ini", "Kalender", "PersAuswahl", "Ja");
    writeIni("Memo.ini", "Kalender", "Auswahl", "21");
    EXPECT_EQ(text(TABMEMO(&main_), "TXTDATUMBIS"), "07.03.2028");
    EXPECT_EQ(MEMOBISDATUM, rt::makeDate(2028, 3, 7));
}

// The overview's calendar button closes the memo window before it asks the main window for the
// calendar settings; "&Darstellung" opens the choice of the kinds and leaves the window as is.
TEST_F(MemoWindow, CalendarButtonAndDarstellung) {
    DTAMEMO& w = open();
    gui::test::ModalScript script;
    script.expectDialog("DLGMEMOAUSWAHL", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    w.control<gui::PushButton>("PSHDARSTELLUNG")->click();
    EXPECT_FALSE(w.isDestroyed());

    w.overview()->control<gui::PushButton>("PSHKALENDER")->click();
    EXPECT_TRUE(w.isDestroyed());
    window_ = nullptr;
    EXPECT_EQ(main_.sent, std::vector<std::string>{"DATEIMEMOKALENDER"});
}

// A window that would count nothing used to show zeros and "bis 01.01.2002" without a word:
// it names the setting to make, and says nothing once both are made.
TEST_F(MemoWindow, ItNamesTheSettingToMakeWhileItWouldCountNothing) {
    {
        DTAMEMO& w = open();
        EXPECT_NE(text(w, "TXTEINSTELLUNG").find("Keine Memobereiche ausgewählt"),
                  std::string::npos);
        EXPECT_NE(text(w, "TXTEINSTELLUNG").find("„Darstellung“"), std::string::npos);
        testsupport::screenshot(w, "memo_without_areas");
        w.FENSTERSCHLIESSEN();
        processEvents();
    }
    switchOn({1});
    {
        DTAMEMO& w = open();
        EXPECT_NE(text(w, "TXTEINSTELLUNG").find("Kein Anzeigezeitraum eingestellt"),
                  std::string::npos);
        EXPECT_NE(text(w, "TXTEINSTELLUNG").find("Kalendersymbol"), std::string::npos);
        w.FENSTERSCHLIESSEN();
        processEvents();
    }
    horizonDays(7);
    DTAMEMO& w = open();
    EXPECT_EQ(text(w, "TXTEINSTELLUNG"), "");
}

TEST_F(MemoWindow, HeadingWithoutBlanks) {
    DTAMEMO& w = open();
    w.REFRESHUEBERSCHRIFT("   Termine heute  ");
    EXPECT_EQ(w.control<fw::MLTITEL>("CCUEBERSCHRIFT")->title(), "Termine heute");
    w.TABCONTROL().SELECTTAB("TABMEMO");
    w.overview()->show();
    EXPECT_EQ(w.control<fw::MLTITEL>("CCUEBERSCHRIFT")->title(), "Memo - Gesamtübersicht");
}

}  // namespace
