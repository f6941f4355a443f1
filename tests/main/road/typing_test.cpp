// What a clerk types and pastes into the main program, run through its real windows as the
// program opens them (the customer window from the menu, the contract dialog from its contract
// page, the premium dialog from the contract dialog) for every edit kind: each case of the one
// table (tests/support/typingcases.h) reaches the table exactly as meant, or is refused with a
// German message, the typed text kept and the table left as it was; and no case opens the
// technical error window.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "main/calendar/dtatermin.h"
#include "main/calendar/tabwv.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/schema/tabledecl.h"
#include "main/shell/app.h"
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
    };

    void SetUp() override {
        RoadTest::SetUp();
        // One customer with one contract: every window below opens on record 1 of its table.
        testdata::buildCustomerData(folder().string() + "/", {.customers = 1, .contractsEach = 1});
        gui::test::ModalScript script;
        app_ = std::make_unique<APP>(folder().string());
        app_->startUp();
        main_ = &app_->openMainWindow();
        for (gui::Window* w : std::vector<gui::Window*>(main_->children()))
            if (w->className() == "TABEINSTELL") w->close();
        processEvents();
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

protected:
    // --- the table ----------------------------------------------------------------------------

    rt::Value get(const char* table, const char* field) const {
        dbf::DbServer t;
        if (!t.open(file(table)) || !t.goTo(1)) return {};
        return t.fieldGet(field);
    }
    // Writes through every index of the table, as the program does.
    void put(const char* table, const char* field, const rt::Value& value) const {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        for (const schema::IndexDecl& index : schema::declaredTable(table).indexes)
            ASSERT_TRUE(t.setIndex(file(std::string(index.fileName)))) << index.fileName;
        ASSERT_TRUE(t.goTo(1));
        ASSERT_TRUE(t.fieldPut(field, value)) << field;
        ASSERT_TRUE(t.commit());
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
        put(target.table, target.field, typed(c.before, f));
        typingcases::putClipboard(c);
        (this->*target.road)([&](gui::Window& w, const typingcases::Save& save) {
            typingcases::clerkTypes(w, target.control, c, f.length, save);
        });
        processEvents();
        EXPECT_EQ(typingcases::asCaseText(get(target.table, target.field), f.decimals),
                  typingcases::expectedStored(c, f.length, f.decimals));
    }

    void runEveryCase(const Target& target) {
        for (const Case& c : typingcases::cases()) {
            if (c.edit != target.edit || c.negative) continue;
            run(target, c);
            if (HasFatalFailure()) return;
        }
    }

    WINSHELL* main_ = nullptr;
};

TEST_F(MainTyping, TheCustomerWindowStoresWhatWasMeantOrRefusesWithAWord) {
    const Target targets[] = {
        {"customer surname", "NNAME", Edit::Text, "Adressen.dbf", "NNAME",
         &MainTyping::addressPage},
        {"customer's other notes", "SONSTIGES", Edit::Text, "Adressen.dbf", "SONSTIGES",
         &MainTyping::addressPage},
        {"customer birth date", "GEBDAT", Edit::Date, "Adressen.dbf", "GEBDAT",
         &MainTyping::addressPage},
        {"customer postcode", "PLZ", Edit::Postcode, "Adressen.dbf", "PLZ",
         &MainTyping::addressPage},
    };
    for (const Target& t : targets) runEveryCase(t);
}

// The premium dialog opens with the focus in the net premium: the clerk's click into it selects
// the old amount all the same.
TEST_F(MainTyping, TheContractAndPremiumDialogsStoreWhatWasMeantOrRefuseWithAWord) {
    const Target targets[] = {
        {"contract policy number", "SLEVERSNR", Edit::Text, "Vertrag.dbf", "VERSNR",
         &MainTyping::contractDialog},
        {"contract end", "SLEENDE", Edit::Date, "Vertrag.dbf", "ENDE", &MainTyping::contractDialog},
        {"net premium", "SLENETTO", Edit::Amount, "Vertrag.dbf", "NETTO",
         &MainTyping::premiumDialog},
        {"premium fee", "SLEGEBUEHR", Edit::Amount, "Vertrag.dbf", "GEBUEHR",
         &MainTyping::premiumDialog},
    };
    for (const Target& t : targets) runEveryCase(t);
}

TEST_F(MainTyping, TheCalendarsResubmissionStoresWhatWasMeantOrRefusesWithAWord) {
    const Target targets[] = {
        {"resubmission text", "SLEWV", Edit::Text, "Datwv.dbf", "WV",
         &MainTyping::resubmissionPage},
        {"resubmission reason", "SLEWVGRUND", Edit::Text, "Datwv.dbf", "WVGRUND",
         &MainTyping::resubmissionPage},
    };
    for (const Target& t : targets) runEveryCase(t);
}

}  // namespace
