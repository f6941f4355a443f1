// The index seek dialog driven through the windows whose search command opens it: the insurer,
// broker and calendar windows seek in their first page's table, the customer window's contract
// page finds contracts by policy number or plate and moves to their customer, with the list of
// several matches. A seek that finds nothing puts the window back where it stood and says so.

#include <gtest/gtest.h>

#include <functional>

#include "main/brokers/dtavermittler.h"
#include "main/calendar/dtatermin.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/insurers/dtagesell.h"
#include "main/search/dlgseek.h"
#include "main/search/seekregistration.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/main/brokers/brokertest.h"
#include "tests/main/calendar/calendartest.h"
#include "tests/main/contracts/contractwindowtest.h"
#include "tests/main/insurers/insurertest.h"
#include "tests/main/search/seektest.h"

namespace {

using search::DLGSEEK;

// The script's part for DLGSEEK: the text typed, the index entry chosen (0: as preselected),
// then "&Suchen"; what the test wants to see of the dialog before.
void seekStep(gui::test::ModalScript& script, std::string text, int entry = 0,
              std::function<void(DLGSEEK&)> check = {}) {
    script.expectDialog("DLGSEEK", [text, entry, check](gui::DialogWindow& d) {
        auto* seek = dynamic_cast<DLGSEEK*>(&d);
        ASSERT_NE(seek, nullptr);
        if (check) check(*seek);
        seek->control("SLESUCHBEGRIFF")->setText(text);
        if (entry > 0) seek->control<gui::ListBox>("LSTINDEX")->setCurrentItem(entry - 1);
        seek->control<gui::PushButton>("PSHSUCHEN")->click();
        EXPECT_TRUE(seek->isEnded()) << "the dialog ends after every search";
    });
}

std::vector<std::string> entries(DLGSEEK& d) {
    std::vector<std::string> out;
    auto* list = d.control<gui::ListBox>("LSTINDEX");
    for (int i = 0; i < list->itemCount(); ++i) out.push_back(list->itemText(i));
    return out;
}

constexpr const char* kNotFound = "Der Suchbegriff wurde nicht gefunden!";

// --- insurer window ------------------------------------------------------------------------------

class SeekInsurer : public instest::InsurerTest {
protected:
    void SetUp() override {
        InsurerTest::SetUp();
        search::registerSeekDialogs();
    }
    std::string current(const char* field) const {
        return rt::trim(window_->DB()->fieldGet(field).asString());
    }
};

TEST_F(SeekInsurer, SeeksTheNameAsStored) {
    build();
    DTAGESELL& w = openWindow();
    gui::test::ModalScript script;
    seekStep(script, "Nord", 0, [](DLGSEEK& d) {
        EXPECT_EQ(entries(d), std::vector<std::string>{"nach Gesellschaften"});
        EXPECT_FALSE(d.control("PSHVOLLTEXT")->isEnabled());
        EXPECT_EQ(d.caption(), "Suchen nach...");
    });
    w.DATENSATZSUCHEN();
    EXPECT_EQ(current("GESELL"), "Nordstern");
    EXPECT_EQ(w.selectedTab(), "TABGESELL1");
    const std::uint32_t found = w.DB()->recNo();

    // Names are sought as stored: small letters find no insurer stored with a capital.
    seekStep(script, "nordstern");
    script.expectBox(gui::BoxAnswer::Ok, kNotFound);
    w.DATENSATZSUCHEN();
    EXPECT_EQ(w.DB()->recNo(), found);
    EXPECT_EQ(script.shown().back().title, "QUENDOR");
}

// --- broker window -------------------------------------------------------------------------------

class SeekBroker : public brokertest::BrokerTest {
protected:
    void SetUp() override {
        BrokerTest::SetUp();
        search::registerSeekDialogs();
    }
};

TEST_F(SeekBroker, FindsTheFirstNumberBeginningWithTheText) {
    for (const char* number : {"1201", "1200"})
        append("Vermitt.dbf", {{"VERMITTNR", rt::Value(number)}, {"NNAME", rt::Value("Probst")}});
    DTAVERMITTLER& w = openWindow(rt::Value(1));
    // In another order than the list offers, the one entry is chosen and its order set.
    w.DB()->setOrder(3);
    gui::test::ModalScript script;
    seekStep(script, "12", 0,
             [](DLGSEEK& d) { EXPECT_EQ(d.control<gui::ListBox>("LSTINDEX")->currentItem(), 0); });
    w.DATENSATZSUCHEN();
    EXPECT_EQ(rt::trim(w.DB()->fieldGet("VERMITTNR").asString()), "1200");
    EXPECT_EQ(w.DB()->order(), 1);

    seekStep(script, "99");
    script.expectBox(gui::BoxAnswer::Ok, kNotFound);
    w.DATENSATZSUCHEN();
    EXPECT_EQ(rt::trim(w.DB()->fieldGet("VERMITTNR").asString()), "1200");
}

// --- calendar window -----------------------------------------------------------------------------

class SeekCalendar : public caltest::CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        search::registerSeekDialogs();
    }
};

TEST_F(SeekCalendar, SeeksTheDayTyped) {
    DTATERMIN& w = open();
    const rt::Date today = w.dayTable().fieldGet("TAG").asDate();
    gui::test::ModalScript script;
    seekStep(script, "20.03.2026", 0,
             [](DLGSEEK& d) { EXPECT_EQ(entries(d), std::vector<std::string>{"Datum"}); });
    w.DATENSATZSUCHEN();
    EXPECT_EQ(w.dayTable().fieldGet("TAG").asDate(), date(2026, 3, 20));

    // A day without a record, and a text that is no day: told, and the page stays.
    for (const char* text : {"24.12.2004", "Weihnachten"}) {
        seekStep(script, text);
        script.expectBox(gui::BoxAnswer::Ok, kNotFound);
        w.DATENSATZSUCHEN();
        EXPECT_EQ(w.dayTable().fieldGet("TAG").asDate(), date(2026, 3, 20)) << text;
    }
    EXPECT_NE(today, rt::Date());
}

// --- contract page of the customer window --------------------------------------------------------

class SeekContracts : public ctrtest::ContractWindowTest {
protected:
    void SetUp() override {
        ContractWindowTest::SetUp();
        search::registerSeekDialogs();
        build(12, 3, 40);
        // A policy number shared by three customers' contracts, one of them stored in small
        // letters, a plate, and a contract whose customer is gone.
        testdata::appendContracts(folder_, {contract(customers_[4].number, "QX-777-A", "B-ZZ 100"),
                                            contract(customers_[2].number, "QX-777-B", ""),
                                            contract(customers_[6].number, "qx-777-c", ""),
                                            contract(customers_[8].number, "SOLO-1", ""),
                                            contract("999999", "WAISE-1", "")});
        openWindow();
        server_ = page_server();
    }
    static testdata::ContractFields contract(const std::string& number, const char* policy,
                                             const char* place) {
        return {{"ADRESSNR", rt::Value(number)},
                {"NNAME", rt::Value("Vertragskunde")},
                {"VERSNR", rt::Value(policy)},
                {"ORT_S_FZKZ", rt::Value(place)},
                {"V_NR", rt::Value(900.0)}};
    }
    dbf::DbServer* page_server() const { return window_->DB(); }
    std::string shownCustomer() const { return server_->fieldGet("ADRESSNR").asString(); }
    // The list of matches answered: line `line` (1-based) taken, or 0 for "Abbruch".
    void answerList(gui::test::ModalScript& script, int line, std::vector<std::string>* shown) {
        script.expectDialog("DLGAUSWAHL", [line, shown](gui::DialogWindow& d) {
            auto* list = d.control<gui::ListBox>("LST1");
            for (int i = 0; i < list->itemCount(); ++i) shown->push_back(list->itemText(i));
            EXPECT_EQ(list->currentItem(), 0);
            if (line == 0) {
                d.control<gui::PushButton>("PSHABBRUCH")->click();
                return;
            }
            list->setCurrentItem(line - 1);
            d.control<gui::PushButton>("PSHGEHEZU")->click();
        });
    }

    dbf::DbServer* server_ = nullptr;
};

TEST_F(SeekContracts, SeveralMatchesAreListedWhateverTheirCase) {
    gui::test::ModalScript script;
    std::vector<std::string> lines;
    seekStep(script, "qx-777", 0, [](DLGSEEK& d) {
        EXPECT_EQ(entries(d), (std::vector<std::string>{"nach Versicherungsnummer",
                                                        "nach Ort/Sache/FZ-Kennz."}));
        EXPECT_EQ(d.control<gui::ListBox>("LSTINDEX")->currentItem(), 0);
    });
    answerList(script, 2, &lines);
    window_->DATENSATZSUCHEN();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], customers_[4].number + "  Vertragskunde    QX-777-A");
    EXPECT_EQ(search::choiceNumber(lines[1]), customers_[2].number);
    EXPECT_EQ(shownCustomer(), customers_[2].number);
    EXPECT_EQ(server_->order(), 1);

    // Leaving the list without a choice takes the first contract's customer.
    lines.clear();
    seekStep(script, "QX-777");
    answerList(script, 0, &lines);
    window_->DATENSATZSUCHEN();
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(shownCustomer(), customers_[4].number);
}

TEST_F(SeekContracts, OneMatchMovesStraightAndNoneIsTold) {
    gui::test::ModalScript script;
    seekStep(script, "solo");
    window_->DATENSATZSUCHEN();
    EXPECT_EQ(shownCustomer(), customers_[8].number);

    seekStep(script, "b-zz", 2);  // the plate, typed in small letters
    window_->DATENSATZSUCHEN();
    EXPECT_EQ(shownCustomer(), customers_[4].number);

    // Nothing found, and a contract whose customer is gone: the window stays where it was.
    for (const char* text : {"NIRGENDS", "WAISE-1"}) {
        seekStep(script, text);
        script.expectBox(gui::BoxAnswer::Ok, "nicht gefunden!");
        window_->DATENSATZSUCHEN();
        EXPECT_EQ(shownCustomer(), customers_[4].number) << text;
        EXPECT_FALSE(server_->eof());
    }
}

// --- the address context and the full-text search ----------------------------------------------

// No window passes the address context; the dialog is run here on the address page directly.
class SeekAddressContext : public seektest::SeekCustomerTest {
protected:
    void SetUp() override {
        SeekCustomerTest::SetUp();
        build(6);
        people_ = seektest::addSearchPeople(folder_, "Adressen.dbf");
        openWindow();
        server_ = page().SERVER();
        server_->setOrder(1);
        server_->goTop();
    }
    void run() { search::runIndexSeek(&page(), "dtaAdressen"); }
    // The list of matches: its lines kept, line `line` (1-based) taken.
    void choose(gui::test::ModalScript& script, int line, std::vector<std::string>* shown) {
        script.expectDialog("DLGAUSWAHL", [line, shown](gui::DialogWindow& d) {
            auto* list = d.control<gui::ListBox>("LST1");
            for (int i = 0; i < list->itemCount(); ++i) shown->push_back(list->itemText(i));
            list->doubleClickItem(line - 1);
            EXPECT_TRUE(d.isEnded());
        });
    }

    seektest::SearchPeople people_;
    dbf::DbServer* server_ = nullptr;
};

TEST_F(SeekAddressContext, NameListAndNumberSeek) {
    gui::test::ModalScript script;
    std::vector<std::string> lines;
    seekStep(script, "quapp", 0, [](DLGSEEK& d) {
        EXPECT_EQ(entries(d).size(), 5u);
        EXPECT_EQ(d.control<gui::ListBox>("LSTINDEX")->currentItem(), 1) << "nach Nachnamen";
        EXPECT_EQ(d.control("TXTSUCHENNACH")->text(), "Kundensuche nach...");
        EXPECT_TRUE(d.control("PSHVOLLTEXT")->isEnabled());
    });
    choose(script, 2, &lines);
    run();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "300001  Annegret Quappendorf am Ringwall 3 10115 Zwergental");
    EXPECT_EQ(server_->recNo(), people_.berit);
    EXPECT_EQ(server_->order(), 2);
    EXPECT_EQ(server_->suspended(), 0);

    seekStep(script, "300003", 1);
    run();
    EXPECT_EQ(server_->recNo(), people_.firm);
}

TEST_F(SeekAddressContext, FullTextSearchInBothNameLines) {
    const std::uint32_t start = server_->recNo();
    gui::test::ModalScript script;
    std::vector<std::string> lines;
    // Nothing found: told, the dialog stays; "&Abbruch" puts the server back.
    script.expectDialog("DLGSEEK", [](gui::DialogWindow& d) {
        d.control("SLESUCHBEGRIFF")->setText("xyzzy");
        d.control<gui::PushButton>("PSHVOLLTEXT")->click();
        EXPECT_FALSE(d.isEnded());
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    script.expectDialog("DLGSEEK2", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("SLESUCHBEGRIFF")->text(), "xyzzy");
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBGESAMT")->isChecked());
        d.control<gui::PushButton>("PSHSUCHEN")->click();
        EXPECT_FALSE(d.isEnded());
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    script.expectBox(gui::BoxAnswer::Ok, "Keinen Eintrag gefunden!");
    run();
    EXPECT_EQ(server_->recNo(), start);

    // Found inside a name in any case: the list, then the dialog goes with the choice.
    script.expectDialog("DLGSEEK", [](gui::DialogWindow& d) {
        d.control("SLESUCHBEGRIFF")->setText("BAU");
        d.control<gui::PushButton>("PSHVOLLTEXT")->click();
        EXPECT_TRUE(d.isEnded());
    });
    script.expectDialog("DLGSEEK2", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHSUCHEN")->click();
        EXPECT_EQ(d.result(), 1);
    });
    choose(script, 1, &lines);
    run();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(server_->recNo(), people_.firm);
    EXPECT_EQ(server_->suspended(), 0);
}

TEST(SeekContexts, NamesAndChoices) {
    EXPECT_EQ(search::seekContextOf("dtaGesell"), search::SeekContext::Insurers);
    EXPECT_EQ(search::seekContextOf("TABVERTRAEGE"), search::SeekContext::Contracts);
    EXPECT_EQ(search::seekContextOf("sonstwas"), search::SeekContext::Unknown);
    EXPECT_EQ(search::seekIndexChoices(search::SeekContext::Addresses).size(), 5u);
    EXPECT_EQ(search::choiceNumber("200004  Anna"), "200004");
}

}  // namespace
