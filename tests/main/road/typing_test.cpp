// What a clerk types and pastes into the main program, run through its real windows as the
// program opens them (the customer window from the menu, the contract dialog from its contract
// page, the premium dialog from the contract dialog, the firm's contact persons from the firm
// page, the calendar's day planner and resubmissions) for every edit kind: each case of the one
// table (tests/support/typingcases.h) reaches the table exactly as meant, or is refused with a
// German message, the typed text kept and the table left as it was; and no case opens the
// technical error window. Every pair of dates asks before it stores an end before its beginning.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/tabstandard.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/dtatermin1.h"
#include "main/calendar/tabwv.h"
#include "main/brokers/dtavermittler.h"
#include "main/brokers/subvermittler.h"
#include "main/brokers/tabvermittler1.h"
#include "main/contracts/dlgschaden1.h"
#include "main/contracts/dlgtabschaden.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/customers/subadresse2.h"
#include "main/customers/tabadress1.h"
#include "main/schema/tabledecl.h"
#include "main/shell/app.h"
#include "main/shell/settingspage.h"
#include "main/shell/tabeinstell.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/date.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/calendardata.h"
#include "tests/support/customerdata.h"
#include "tests/support/typing.h"
#include "tests/support/typingcases.h"

namespace {

using typingcases::Case;
using typingcases::Edit;

// The clerk's work on the window that holds the edit, given the window's way of saving.
using Work = std::function<void(gui::Window&, const typingcases::Save&)>;

class MainTyping : public roadtest::RoadTest {
protected:
    using Road = void (MainTyping::*)(const Work&);

    struct Target {
        const char* where;  // the window and field, named in a failure
        const char* control;
        Edit edit;
        const char* table;
        const char* field;
        Road road;
        // An amount edit narrower than its field: the edit's length (0: the field's).
        int editLength = 0;
        // The table holds a row per day: the case meets today's (else record 1).
        bool today = false;
        // A date field whose window asks about a date after today (a birth date): the cases
        // that store one are not run on it.
        bool asksAhead = false;
    };

    void SetUp() override {
        RoadTest::SetUp();
        // One customer with one contract: every window below opens on record 1 of its table.
        testdata::buildCustomerData(folder().string() + "/", {.customers = 1, .contractsEach = 1});
        main_ = &startPastSettings();
        // A contract with its insurer and risk key, which the premium dialog computes from the
        // net typed.
        put("Vertrag.dbf", "GESELL", rt::Value("Allgemeine"));
        put("Vertrag.dbf", "RISIKONR", rt::Value("120"));
        put("Vertrag.dbf", "VERSSPARTE", rt::Value("Hausrat"));
        put("Vertrag.dbf", "ERFNETTO", rt::Value(true));
        // A beginning before every end the cases type.
        put("Vertrag.dbf", "BEGINN", rt::Value(rt::makeDate(1950, 1, 1)));
        // A resubmission of today.
        testdata::addResubmission(folder().string() + "/",
                                  {rt::makeDate(2026, 3, 17), "Angebot", "prüfen"});
    }

public:
    // --- the roads to the edits (public: the tests name them)
    // ---------------------------------------------------------------

    DTAADRESS& customers() {
        main_->DATEIADRESSEN();
        processEvents();
        auto* w = dynamic_cast<DTAADRESS*>(main_->FINDCHILDCLASS("DTAADRESS"));
        if (w == nullptr) throw std::runtime_error("no customer window");
        return *w;
    }
    // The customer window's address page; "OK - Schliessen" saves and closes the window.
    void addressPage(const Work& work) {
        DTAADRESS& w = customers();
        auto* page = dynamic_cast<TABADRESS1*>(w.selectPage("TABADRESS1"));
        ASSERT_NE(page, nullptr);
        work(*page, [this, page] {
            page->control<gui::PushButton>("PSHOK")->click();
            processEvents();
            return main_->FINDCHILDCLASS("DTAADRESS") == nullptr;
        });
    }
    // The contract dialog's general page, opened by "Bearbeiten" on the customer's contract
    // page; "Schließen" saves.
    void contractDialog(const Work& work) {
        DTAADRESS& w = customers();
        auto* page = dynamic_cast<contracts::TABVERTRAEGE*>(w.selectPage("TABVERTRAEGE"));
        ASSERT_NE(page, nullptr);
        page->listView().chooseRow(0);
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", [&work](gui::DialogWindow& d) {
            auto& dialog = static_cast<contracts::DLGTABVERTRAEGE&>(d);
            work(*dialog.general(), [&d] {
                d.control<gui::PushButton>("PSHOK")->click();
                return d.isEnded();
            });
        });
        page->control<gui::PushButton>("PSHBEARBEITEN")->click();
        processEvents();
        w.close();
        processEvents();
    }
    // The premium dialog, opened by "Beitrag" on the contract dialog; its "OK" saves.
    void premiumDialog(const Work& work) {
        contractDialog([&work](gui::Window& general, const typingcases::Save& closeContract) {
            gui::test::ModalScript script;
            script.expectDialog("DLGVBEITRAG", [&work](gui::DialogWindow& d) {
                work(d, [&d] {
                    d.control<gui::PushButton>("PSHOK")->click();
                    return d.isEnded();
                });
            });
            general.control<gui::PushButton>("PSHBEITRAG")->click();
            EXPECT_TRUE(closeContract()) << "the contract dialog closed";
        });
    }

    // The premium dialog of a contract whose premium is entered gross ("Beitrag"), the net
    // computed behind it (without a fee, which a small premium would not cover).
    void grossPremiumDialog(const Work& work) {
        put("Vertrag.dbf", "ERFNETTO", rt::Value(false));
        put("Vertrag.dbf", "GEBUEHR", rt::Value(0.0));
        premiumDialog(work);
        put("Vertrag.dbf", "ERFNETTO", rt::Value(true));
    }

    // The calendar's resubmission page, opened from the menu; a field is written when the
    // clerk leaves it, and the calendar is closed.
    void resubmissionPage(const Work& work) {
        main_->DATEITERMIN();
        processEvents();
        auto* w = dynamic_cast<DTATERMIN*>(main_->FINDCHILDCLASS("DTATERMIN"));
        ASSERT_NE(w, nullptr);
        w->TABCONTROL().SELECTTAB("TABWV");
        ASSERT_NE(w->resubmissionPage(), nullptr);
        work(*w->resubmissionPage(), [this, w] {
            w->close();
            processEvents();
            return main_->FINDCHILDCLASS("DTATERMIN") == nullptr;
        });
    }

    // The calendar's day planner, opened from the menu on today; closing the calendar writes the
    // day.
    void dayPlanner(const Work& work) {
        main_->DATEITERMIN();
        processEvents();
        auto* w = dynamic_cast<DTATERMIN*>(main_->FINDCHILDCLASS("DTATERMIN"));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->dayPlanner(), nullptr);
        w->TABCONTROL().SELECTTAB("DTATERMIN1");
        work(*w->dayPlanner(), [this, w] {
            w->close();
            processEvents();
            return main_->FINDCHILDCLASS("DTATERMIN") == nullptr;
        });
    }

    // The firm's contact persons, opened by "Geschäftsführer" on the customer's firm page; the
    // dialog's "Schließen" saves.
    void firmContacts(const Work& work) {
        DTAADRESS& w = customers();
        gui::Window* page = w.selectPage("TABFIRMA");
        ASSERT_NE(page, nullptr);
        gui::test::ModalScript script;
        script.expectDialog("DLGFIRMANEU", [&work](gui::DialogWindow& d) {
            work(d, [&d] {
                d.control<gui::PushButton>("PSHOK")->click();
                return d.isEnded();
            });
        });
        page->control<gui::PushButton>("PSHGF")->click();
        processEvents();
        w.close();
        processEvents();
    }

    // The claims of the contract, opened by "Schäden" on the customer's contract page on its
    // first claim; the dialog's "OK" saves.
    void claimPage(const Work& work) {
        DTAADRESS& w = customers();
        auto* page = dynamic_cast<contracts::TABVERTRAEGE*>(w.selectPage("TABVERTRAEGE"));
        ASSERT_NE(page, nullptr);
        page->listView().chooseRow(0);
        gui::test::ModalScript script;
        script.expectDialog("DLGTABSCHADEN", [&work](gui::DialogWindow& d) {
            auto& dialog = static_cast<contracts::DLGTABSCHADEN&>(d);
            work(dialog.claimPage(), [&d] {
                d.control<gui::PushButton>("PSHOK")->click();
                return d.isEnded();
            });
        });
        page->control<gui::PushButton>("PSHSCHADEN")->click();
        processEvents();
        w.close();
        processEvents();
    }

    // The settings' page of the licensee, opened from the menu; "OK" stores the page and closes
    // the settings.
    void licenseePage(const Work& work) {
        main_->DATEIEINSTELLUNGEN();
        processEvents();
        auto* w = dynamic_cast<TABEINSTELL*>(main_->FINDCHILDCLASS("TABEINSTELL"));
        ASSERT_NE(w, nullptr);
        w->tabs().chooseTab("TABLIZENZ");
        processEvents();
        work(*w->page("TABLIZENZ"), [this, w] {
            w->control<gui::PushButton>("PSHOK")->click();
            processEvents();
            return main_->FINDCHILDCLASS("TABEINSTELL") == nullptr;
        });
    }

    // The broker window's details panel, opened from the menu on the first broker; the page's
    // "OK - Schliessen" saves and closes the window.
    void brokerPanel(const Work& work) {
        main_->DATEIVERMITTLER();
        processEvents();
        auto* w = dynamic_cast<DTAVERMITTLER*>(main_->FINDCHILDCLASS("DTAVERMITTLER"));
        ASSERT_NE(w, nullptr);
        auto* page = dynamic_cast<TABVERMITTLER1*>(w->selectPage("TABVERMITTLER1"));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->subVermittler(), nullptr);
        work(*page->subVermittler(), [this, page] {
            page->control<gui::PushButton>("PSHOK")->click();
            processEvents();
            return main_->FINDCHILDCLASS("DTAVERMITTLER") == nullptr;
        });
    }

protected:
    // A row of the table through its indexes, with these fields.
    void append(const char* table, const std::vector<std::pair<const char*, rt::Value>>& fields) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        for (const schema::IndexDecl& index : schema::declaredTable(table).indexes)
            ASSERT_TRUE(t.setIndex(file(std::string(index.fileName)))) << index.fileName;
        ASSERT_TRUE(t.append());
        for (const auto& [field, value] : fields) ASSERT_TRUE(t.fieldPut(field, value)) << field;
        ASSERT_TRUE(t.commit());
    }

    // --- the table ----------------------------------------------------------------------------

    // The record a case meets: today's in a table of days, else the first.
    static bool goToCase(dbf::DbServer& t, bool today) {
        if (!today) return t.goTo(1);
        for (t.goTop(); !t.eof(); t.skip())
            if (t.fieldGet("TAG").asDate() == rt::today()) return true;
        return false;
    }
    rt::Value get(const char* table, const char* field, bool today = false) const {
        dbf::DbServer t;
        if (!t.open(file(table)) || !goToCase(t, today)) return {};
        return t.fieldGet(field);
    }
    // Writes through every index of the table, as the program does; today's row of a table of
    // days is made when it is not there yet.
    void put(const char* table, const char* field, const rt::Value& value,
             bool today = false) const {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        for (const schema::IndexDecl& index : schema::declaredTable(table).indexes)
            ASSERT_TRUE(t.setIndex(file(std::string(index.fileName)))) << index.fileName;
        if (!goToCase(t, today)) {
            ASSERT_TRUE(today && t.append());
            ASSERT_TRUE(t.fieldPut("TAG", rt::Value(rt::today())));
        }
        ASSERT_TRUE(t.fieldPut(field, value)) << field;
        ASSERT_TRUE(t.commit());
    }
    // Bytes as another program may leave them, through every index of the table.
    void putRaw(const char* table, const char* field, const std::string& bytes) const {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        for (const schema::IndexDecl& index : schema::declaredTable(table).indexes)
            ASSERT_TRUE(t.setIndex(file(std::string(index.fileName)))) << index.fileName;
        ASSERT_TRUE(t.goTo(1));
        ASSERT_TRUE(t.fieldPutRaw(field, bytes)) << field;
        ASSERT_TRUE(t.commit());
    }
    std::string raw(const char* table, const char* field) const {
        dbf::DbServer t;
        if (!t.open(file(table)) || !t.goTo(1)) return {};
        return t.fieldGetRaw(field);
    }
    dbf::FieldSpec spec(const char* table, const char* field) const {
        dbf::DbServer t;
        if (!t.open(file(table))) return {};
        for (const dbf::FieldSpec& f : t.structure())
            if (rt::upper(f.name) == rt::upper(field)) return f;
        ADD_FAILURE() << "no field " << field << " in " << table;
        return {};
    }
    // The case's `before` in the field's type.
    static rt::Value typed(const char* text, const dbf::FieldSpec& f) {
        if (f.type == 'D') return rt::Value(rt::ctod(text));
        if (f.type == 'N') {
            const auto n = rt::readTypedNumber(text);
            return rt::Value(n ? n->value : 0.0);
        }
        return rt::Value(std::string(text));
    }

    void run(const Target& target, const Case& tableCase) {
        const dbf::FieldSpec f = spec(target.table, target.field);
        const Case c = typingcases::forField(
            tableCase, target.editLength != 0 ? target.editLength : f.length, f.decimals);
        SCOPED_TRACE(std::string(target.where) + ": " + c.what);
        put(target.table, target.field, typed(c.before, f), target.today);
        typingcases::putClipboard(c);
        (this->*target.road)([&](gui::Window& w, const typingcases::Save& save) {
            typingcases::clerkTypes(w, target.control, c, f.length, save);
        });
        processEvents();
        EXPECT_EQ(
            typingcases::asCaseText(get(target.table, target.field, target.today), f.decimals),
            typingcases::expectedStored(c, f.length, f.decimals));
    }

    void runEveryCase(const Target& target, const std::vector<Case>& cases = typingcases::cases()) {
        const int width = spec(target.table, target.field).length;
        for (const Case& c : cases) {
            if (c.edit != target.edit || c.negative) continue;
            if (!typingcases::meantForWidth(c, target.editLength != 0 ? target.editLength : width))
                continue;
            if (target.asksAhead && typingcases::storesDateAhead(c)) continue;
            run(target, c);
            if (HasFatalFailure()) return;
        }
    }

    // --- pairs of dates -----------------------------------------------------------------------

    struct DatePair {
        const char* where;
        const char* begin;  // the edits
        const char* end;
        const char* table;
        const char* beginField;
        const char* endField;
        Road road;
    };

    // The control of that name in the window or any window it holds.
    static const gui::Control* controlIn(gui::Window& w, const char* name) {
        if (const gui::Control* c = w.control(name)) return c;
        for (gui::Window* child : w.children())
            if (const gui::Control* c = controlIn(*child, name)) return c;
        return nullptr;
    }

    // The window that holds the edit: the window itself or its panel (the address page's).
    static gui::Window& holderOf(gui::Window& w, const char* control) {
        if (w.control(control) == nullptr)
            if (auto* page = dynamic_cast<TABADRESS1*>(&w); page && page->subAdresse2())
                return *page->subAdresse2();
        return w;
    }

    // The clerk types an end before the beginning and saves: "Nein" keeps the window open with
    // the clerk in the end and the table as it was; "Ja" stores it.
    void runPair(const DatePair& pair) {
        SCOPED_TRACE(pair.where);
        const rt::Date begin = rt::makeDate(2020, 1, 1);
        const rt::Date end = rt::makeDate(2030, 12, 31);
        put(pair.table, pair.beginField, rt::Value(begin));
        put(pair.table, pair.endField, rt::Value(end));
        (this->*pair.road)([&](gui::Window& w, const typingcases::Save& save) {
            gui::Control* edit = holderOf(w, pair.end).control(pair.end);
            ASSERT_NE(edit, nullptr) << pair.end;
            ASSERT_NE(holderOf(w, pair.begin).control(pair.begin), nullptr) << pair.begin;
            QWidget* widget = edit->widget();
            fwtest::activate(w);
            QApplication::setActiveWindow(w.frameWidget()->window());
            fwtest::clickInto(widget, QPoint(8, widget->height() / 2));
            fwtest::settle();
            testsupport::typeKeys(widget, "^A01.01.2019^T");
            fwtest::settle();
            {
                gui::test::ModalScript boxes;
                boxes.expectBox(gui::BoxAnswer::No, "liegt vor");
                EXPECT_FALSE(save()) << "the window stayed open after \"Nein\"";
                EXPECT_EQ(boxes.shown().size(), 1u) << "asked once";
            }
            fwtest::settle();
            EXPECT_TRUE(widget->hasFocus()) << "the clerk is back in the end";
            EXPECT_EQ(rt::trim(edit->text()), "01.01.2019");
            EXPECT_EQ(get(pair.table, pair.endField).asDate(), end) << "nothing stored yet";
            gui::test::ModalScript boxes;
            boxes.expectBox(gui::BoxAnswer::Yes, "liegt vor");
            EXPECT_TRUE(save()) << "\"Ja\" saved the window";
        });
        processEvents();
        EXPECT_EQ(get(pair.table, pair.beginField).asDate(), begin);
        EXPECT_EQ(get(pair.table, pair.endField).asDate(), rt::makeDate(2019, 1, 1));
        // In order again for the next pair of the window.
        put(pair.table, pair.endField, rt::Value(end));
    }

    WINSHELL* main_ = nullptr;
};

TEST_F(MainTyping, TheCustomerWindowStoresWhatWasMeantOrRefusesWithAWord) {
    const Target targets[] = {
        {"customer surname", "NNAME", Edit::Text, "Adressen.dbf", "NNAME",
         &MainTyping::addressPage},
        {"customer's other notes", "SONSTIGES", Edit::Text, "Adressen.dbf", "SONSTIGES",
         &MainTyping::addressPage},
        {"customer's profession", "BERUF", Edit::Text, "Adressen.dbf", "BERUF",
         &MainTyping::addressPage},
        {"customer title", "TITEL", Edit::Text, "Adressen.dbf", "TITEL", &MainTyping::addressPage},
        {"customer birth date", "GEBDAT", Edit::Date, "Adressen.dbf", "GEBDAT",
         &MainTyping::addressPage, 0, false, true},
        {"customer postcode", "PLZ", Edit::Postcode, "Adressen.dbf", "PLZ",
         &MainTyping::addressPage},
    };
    for (const Target& t : targets) runEveryCase(t);
    // What a German keyboard types with AltGr, in two one-line edits and the title's combo box.
    for (const Target& t : {targets[1], targets[2], targets[3]})
        runEveryCase(t, typingcases::keyboardCases());
}

// The premium dialog opens with the focus in the net premium: the clerk's click into it selects
// the old amount all the same.
TEST_F(MainTyping, TheContractAndPremiumDialogsStoreWhatWasMeantOrRefuseWithAWord) {
    const Target targets[] = {
        {"contract policy number", "SLEVERSNR", Edit::Text, "Vertrag.dbf", "VERSNR",
         &MainTyping::contractDialog},
        {"contract end", "SLEENDE", Edit::Date, "Vertrag.dbf", "ENDE", &MainTyping::contractDialog},
        {"contract notes", "MLENOTIZEN", Edit::Notes, "Vertrag.dbf", "NOTIZEN",
         &MainTyping::contractDialog},
        {"net premium", "SLENETTO", Edit::Amount, "Vertrag.dbf", "NETTO",
         &MainTyping::premiumDialog},
        {"premium fee", "SLEGEBUEHR", Edit::Amount, "Vertrag.dbf", "GEBUEHR",
         &MainTyping::premiumDialog},
        {"gross premium", "SLEBEITRAG", Edit::Amount, "Vertrag.dbf", "BEITRAG",
         &MainTyping::grossPremiumDialog},
    };
    for (const Target& t : targets) runEveryCase(t);
}

// The contract dialog's editable combo boxes are held to their fields' widths as its edits are,
// with the keys of a German keyboard too, and store what they show. The reason of a
// cancellation is open once the contract is cancelled.
TEST_F(MainTyping, TheContractDialogsComboBoxesStoreWhatWasMeantOrRefuseWithAWord) {
    put("Vertrag.dbf", "GEKUENDIGT", rt::Value(true));
    const Target targets[] = {
        {"contract broker", "CMBVERMITTLER", Edit::Text, "Vertrag.dbf", "VERMITTLER",
         &MainTyping::contractDialog},
        {"contract change reason", "CMBABGGRUND", Edit::Text, "Vertrag.dbf", "ABGGRUND",
         &MainTyping::contractDialog},
        {"contract cancellation reason", "CMBKUEGRUND", Edit::Text, "Vertrag.dbf", "KUEGRUND",
         &MainTyping::contractDialog},
    };
    for (const Target& t : targets) {
        runEveryCase(t);
        runEveryCase(t, typingcases::keyboardCases());
    }
}

// The claim's kind and who reported it how: editable combo boxes held to their fields.
TEST_F(MainTyping, TheClaimsComboBoxesStoreWhatWasMeantOrRefuseWithAWord) {
    append("Schaden.dbf", {{"ADRESSNR", get("Vertrag.dbf", "ADRESSNR")},
                           {"NNAME", get("Vertrag.dbf", "NNAME")},
                           {"VERSSPARTE", get("Vertrag.dbf", "VERSSPARTE")},
                           {"V_NR", get("Vertrag.dbf", "V_NR")},
                           {"SCHADZAHL", rt::Value(1.0)},
                           {"SCHADENNR", rt::Value("S-1")},
                           {"ERLEDIGT", rt::Value("unerledigt")}});
    const Target targets[] = {
        {"claim kind", "CMBSCHADENART", Edit::Text, "Schaden.dbf", "SCHADENART",
         &MainTyping::claimPage},
        {"claim reported by", "CMBVON", Edit::Text, "Schaden.dbf", "VON", &MainTyping::claimPage},
        {"claim reported per", "CMBPER", Edit::Text, "Schaden.dbf", "PER", &MainTyping::claimPage},
    };
    for (const Target& t : targets) {
        runEveryCase(t);
        runEveryCase(t, typingcases::keyboardCases());
    }
}

TEST_F(MainTyping, TheLicenseeSettingsStoreWhatWasMeantOrRefuseWithAWord) {
    const Target targets[] = {
        {"licensee's internet address", "SLEINTERNET", Edit::Text, "Steuer.dbf", "ANUMMER",
         &MainTyping::licenseePage},
        {"licensee's court", "SLEGERICHT", Edit::Text, "Steuer.dbf", "GERICHT",
         &MainTyping::licenseePage},
    };
    for (const Target& t : targets) {
        runEveryCase(t);
        runEveryCase(t, typingcases::keyboardCases());
    }
}

// The kind of broker contract is stored as typed, not only as chosen from its list.
TEST_F(MainTyping, TheBrokersContractKindStoresWhatWasMeantOrRefusesWithAWord) {
    append("Vermitt.dbf", {{"VERMITTNR", rt::Value("V100")}, {"NNAME", rt::Value("Vogt")}});
    const Target kind{"broker's contract kind", "CMBVERTRAGSART", Edit::Text, "Vermitt.dbf", "VART",
                      &MainTyping::brokerPanel};
    runEveryCase(kind);
    runEveryCase(kind, typingcases::keyboardCases());
}

TEST_F(MainTyping, TheCalendarsResubmissionStoresWhatWasMeantOrRefusesWithAWord) {
    const Target targets[] = {

        {"resubmission text", "SLEWV", Edit::Text, "Datwv.dbf", "WV",
         &MainTyping::resubmissionPage},
        {"resubmission reason", "SLEWVGRUND", Edit::Text, "Datwv.dbf", "WVGRUND",
         &MainTyping::resubmissionPage},
    };
    for (const Target& t : targets) runEveryCase(t);
    runEveryCase(targets[0], typingcases::keyboardCases());
}

TEST_F(MainTyping, TheCalendarsDayPlannerStoresWhatWasMeantOrRefusesWithAWord) {
    const Target targets[] = {
        {"appointment at eight", "TERMIN08", Edit::Text, "Datermin.dbf", "TERMIN08",
         &MainTyping::dayPlanner, 0, true},
        {"appointment at nine in the evening", "TERMIN21", Edit::Text, "Datermin.dbf", "TERMIN21",
         &MainTyping::dayPlanner, 0, true},
    };
    for (const Target& t : targets) runEveryCase(t);
}

// The firm contact dialog reads its birth date's text itself: it checks it on "Schließen" as
// the date edits do on leaving.
TEST_F(MainTyping, TheFirmsContactPersonsStoreWhatWasMeantOrRefuseWithAWord) {
    put("Adressen.dbf", "ANREDE", rt::Value("Firma"));
    {
        dbf::DbServer contacts;
        ASSERT_TRUE(contacts.open(file("AdressG.dbf")));
        for (const schema::IndexDecl& index : schema::declaredTable("AdressG.dbf").indexes)
            ASSERT_TRUE(contacts.setIndex(file(std::string(index.fileName))));
        ASSERT_EQ(contacts.countVisible(), 0u);
        ASSERT_TRUE(contacts.append());
        ASSERT_TRUE(contacts.fieldPut("ADRESSNR", get("Adressen.dbf", "ADRESSNR")));
        ASSERT_TRUE(contacts.fieldPut("ANREDE", rt::Value("Herr")));
        ASSERT_TRUE(contacts.commit());
    }
    const Target targets[] = {
        {"contact person's surname", "SLENNAME", Edit::Text, "AdressG.dbf", "NNAME",
         &MainTyping::firmContacts},
        {"contact person's first name", "SLEVNAME", Edit::Text, "AdressG.dbf", "VNAME",
         &MainTyping::firmContacts},
        {"contact person's birth date", "SLEGEBDAT", Edit::Date, "AdressG.dbf", "GEBDAT",
         &MainTyping::firmContacts},
    };
    for (const Target& t : targets) runEveryCase(t);
}

TEST_F(MainTyping, AnEndBeforeItsBeginningIsAskedBeforeItIsStored) {
    const DatePair pairs[] = {
        {"contract", "SLEBEGINN", "SLEENDE", "Vertrag.dbf", "BEGINN", "ENDE",
         &MainTyping::contractDialog},
        {"provisional cover", "SLEVORLDECKV", "SLEVORLDECKB", "Vertrag.dbf", "VORLDECKV",
         "VORLDECKB", &MainTyping::contractDialog},
        {"customer's mandate", "MABEGINN", "MAENDE", "Adressen.dbf", "MABEGINN", "MAENDE",
         &MainTyping::addressPage},
    };
    for (const DatePair& pair : pairs) {
        runPair(pair);
        if (HasFatalFailure()) return;
    }
}

// Bytes another program left in a date or number field that are none (the date "20261345", a
// number too wide shown as stars) show as unreadable in the customer window and the contract
// dialog, named once, never as an empty date or 0; saving keeps them as stored.
TEST_F(MainTyping, AStoredValueThatIsNoNumberOrDateShowsAsUnreadableAndStays) {
    putRaw("Adressen.dbf", "GEBDAT", "20261345");
    const std::string stars(std::size_t(spec("Vertrag.dbf", "KUEFRIST").length), '*');
    putRaw("Vertrag.dbf", "BEGINN", "20261345");
    putRaw("Vertrag.dbf", "KUEFRIST", stars);
    putRaw("Vertrag.dbf", "RUECKSTAND", "    1.2.3");
    {
        gui::test::ModalScript boxes;
        boxes.expectBox(gui::BoxAnswer::Ok,
                        "Im Datensatz 1 der Tabelle Adressen.dbf enthält das Feld „Geb/FSta/Nat“ "
                        "keinen lesbaren Wert");
        addressPage([](gui::Window& page, const typingcases::Save& save) {
            EXPECT_EQ(holderOf(page, "GEBDAT").control("GEBDAT")->text(), "########");
            // The customer's arrears add up the contract's, which is none: no figure, no 1,20.
            const gui::Control* arrears = controlIn(*page.owner(), "TXTRUECKDM");
            ASSERT_NE(arrears, nullptr);
            EXPECT_EQ(arrears->text(), "########");
            EXPECT_TRUE(save()) << "the customer window was saved";
        });
        processEvents();
        EXPECT_EQ(boxes.shown().size(), 1u) << "told once";
    }
    EXPECT_EQ(raw("Adressen.dbf", "GEBDAT"), "20261345");
    {
        // The customer window opened again tells again; the contract dialog tells once it is
        // up, over it.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Adressen.dbf enthält das Feld „Geb/FSta/Nat“");
        DTAADRESS& w = customers();
        auto* page = dynamic_cast<contracts::TABVERTRAEGE*>(w.selectPage("TABVERTRAEGE"));
        ASSERT_NE(page, nullptr);
        page->listView().chooseRow(0);
        script
            .expectDialog("DLGTABVERTRAEGE",
                          [](gui::DialogWindow& d) {
                              QApplication::processEvents();
                              gui::Window& general =
                                  *static_cast<contracts::DLGTABVERTRAEGE&>(d).general();
                              EXPECT_EQ(general.control("SLEBEGINN")->text(), "########");
                              EXPECT_EQ(general.control("SLEKUEFRIST")->text(), "########");
                              d.control<gui::PushButton>("PSHOK")->click();
                              EXPECT_TRUE(d.isEnded()) << "the contract dialog was saved";
                          })
            .expectBox(gui::BoxAnswer::Ok,
                       "Im Datensatz 1 der Tabelle Vertrag.dbf enthalten die Felder „Beginn“, "
                       "„Rückstand“ und „Kündigung“ keine lesbaren Werte");
        page->control<gui::PushButton>("PSHBEARBEITEN")->click();
        processEvents();
        w.close();
        processEvents();
    }
    EXPECT_EQ(raw("Vertrag.dbf", "BEGINN"), "20261345");
    EXPECT_EQ(raw("Vertrag.dbf", "KUEFRIST"), stars);
    EXPECT_EQ(raw("Vertrag.dbf", "RUECKSTAND"), "    1.2.3");
}

}  // namespace
