// The customer search driven through the real customer window: its search command opens the
// dialog over the address page's own server; one hit, a chosen row of the list and a customer
// number move the window and lock the record; no hit and no criterion are told; a record locked
// elsewhere is refused; and every way out without a hand-over (button, close box, Escape) gives
// the server back with its filter, order, record, lock and notifications.

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include <set>

#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/search/dlgsuchadresse.h"
#include "framework/mendata.h"
#include "platform/gui/combobox.h"
#include "platform/gui/menu.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/search/seektest.h"
#include "tests/support/screenshot.h"

namespace {

using search::DLGSUCHADRESSE;

class CustomerSearch : public seektest::SeekCustomerTest {
protected:
    // The window over 6 customers and the search people; the server of its address page.
    dbf::DbServer& open(bool selection = false) {
        build(selection ? 12 : 6, selection);
        people_ = seektest::addSearchPeople(folder_, selection ? "AdrTemp.dbf" : "Adressen.dbf");
        openWindow(selection);
        server_ = page().SERVER();
        EXPECT_NE(server_, nullptr);
        return *server_;
    }
    // Runs the window's search command with the script's dialog part.
    // box: a part of the message the search shows, if it shows one.
    void search(gui::test::ModalScript& script, std::function<void(DLGSUCHADRESSE&)> steps,
                const std::string& box = {}) {
        script.expectDialog("DLGSUCHADRESSE", [steps](gui::DialogWindow& d) {
            auto* dialog = dynamic_cast<DLGSUCHADRESSE*>(&d);
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
            if (!dialog->isEnded()) dialog->PSHABBRECHEN();
        });
        if (!box.empty()) script.expectBox(gui::BoxAnswer::Ok, box);
        window_->DATENSATZSUCHEN();
    }
    static void type(DLGSUCHADRESSE& d, const char* edit, const char* text) {
        d.control(edit)->setText(text);
    }
    static void click(DLGSUCHADRESSE& d, const char* button) {
        d.control<gui::PushButton>(button)->click();
    }
    // The user makes a row of the hit list current.
    static void selectRow(DLGSUCHADRESSE& d, int row) {
        QTableView* v = d.BBADRESSEN()->view();
        v->selectionModel()->setCurrentIndex(
            v->model()->index(row - 1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Another station holds the record.
    std::unique_ptr<dbf::DbServer> lockElsewhere(std::uint32_t record, const char* table) {
        auto other = std::make_unique<dbf::DbServer>();
        EXPECT_TRUE(other->open(folder_ + table));
        EXPECT_TRUE(other->rlock(record));
        return other;
    }
    // The window shows the record and holds its lock; the server tells its clients again.
    void expectShown(std::uint32_t record) {
        EXPECT_EQ(server_->recNo(), record);
        EXPECT_TRUE(server_->isLocked(record));
        EXPECT_EQ(server_->suspended(), 0);
        EXPECT_EQ(rt::trim(page().control("TXTINFO")->text()),
                  rt::trim(server_->fieldGet("ADRESSNR").asString()));
    }

    seektest::SearchPeople people_;
    dbf::DbServer* server_ = nullptr;
};

TEST_F(CustomerSearch, OneHitMovesTheWindowInNameOrder) {
    dbf::DbServer& server = open();
    gui::test::ModalScript script;
    search(script, [](DLGSUCHADRESSE& d) {
        // The window's record was released when the dialog opened, and nothing is heard of
        // the search until the hand-over.
        EXPECT_FALSE(d.ownerServer()->isLocked());
        EXPECT_GT(d.ownerServer()->suspended(), 0);
        EXPECT_FALSE(d.control("PSHUEBERNEHMEN")->isEnabled());
        type(d, "SLENACHNAME", "meyerhaus");
        click(d, "PSHSUCHEN");
        EXPECT_TRUE(d.isEnded());
        EXPECT_EQ(d.result(), 1);
    });
    expectShown(people_.berit);
    EXPECT_EQ(server.order(), 2);
    EXPECT_FALSE(server.hasFilter());
}

TEST_F(CustomerSearch, CustomerNumberFoundOrTold) {
    dbf::DbServer& server = open();
    server.goTo(people_.firm);
    server.notify(dbf::Notification::RecordChange);
    gui::test::ModalScript script;
    search(script, [](DLGSUCHADRESSE& d) {
        type(d, "SLEKUNDENNUMMER", "2000");
        type(d, "SLENACHNAME", "Quappendorf");  // the number decides
        click(d, "PSHSUCHEN");
    });
    expectShown(1);

    search(
        script,
        [](DLGSUCHADRESSE& d) {
            type(d, "SLEKUNDENNUMMER", " 9999");
            click(d, "PSHSUCHEN");
            EXPECT_FALSE(d.isEnded()) << "the dialog stays open for another search";
        },
        "Die von Ihnen gesuchte Kundennummer «9999» wurde nicht gefunden!");
    ASSERT_GE(script.shown().size(), 2u);
    EXPECT_EQ(script.shown().back().title, "Hinweis zur Suche...");
    expectShown(1);
}

TEST_F(CustomerSearch, SeveralHitsAreListedAndTheChosenRowTaken) {
    open();
    gui::test::ModalScript script;
    search(script, [this](DLGSUCHADRESSE& d) {
        type(d, "SLENACHNAME", "QUAPP");
        click(d, "PSHSUCHEN");
        ASSERT_FALSE(d.isEnded());
        EXPECT_TRUE(d.control("TXTTREFFER")->isVisible());
        EXPECT_EQ(d.control("TXTTREFFER")->text(),
                  "Es wurden 3 übereinstimmende Einträge gefunden!");
        grid::Browser& grid = *d.BBADRESSEN();
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.ColumnOpenList().size(), 8u);
        // The first row is marked, so it can be taken at once.
        EXPECT_TRUE(d.control("PSHUEBERNEHMEN")->isEnabled());

        // A click on the e-mail caption orders by e-mail address: Berit's capital B first.
        grid::BrowserEvent email{&grid, 0, 8};
        d.CAPTIONCLICK(email);
        EXPECT_EQ(rt::trim(grid.cellText(1, 8)), "Berit@Quapp.de");
        // "Funktion:" orders nothing.
        d.CAPTIONCLICK({&grid, 0, 4});
        EXPECT_EQ(rt::trim(grid.cellText(1, 8)), "Berit@Quapp.de");

        EXPECT_TRUE(testsupport::screenshot(d, "dlgsuchadresse_list"));

        selectRow(d, 3);
        EXPECT_TRUE(d.control("PSHUEBERNEHMEN")->isEnabled());
        EXPECT_EQ(rt::trim(grid.cellText(3, 3)), "Peterus");
        click(d, "PSHUEBERNEHMEN");
        EXPECT_EQ(d.handedOver(), people_.annegret);
    });
    expectShown(people_.annegret);
}

// The list opens with its first row marked: "Übernehmen" takes that row without a click, and
// after a search without hits it still takes the row of the list shown.
TEST_F(CustomerSearch, TheMarkedFirstRowIsTakenWithoutAClick) {
    open();
    gui::test::ModalScript script;
    std::uint32_t first = 0;
    search(
        script,
        [&](DLGSUCHADRESSE& d) {
            type(d, "SLEORT", "zwergental");
            click(d, "PSHSUCHEN");
            grid::Browser& grid = *d.BBADRESSEN();
            ASSERT_EQ(grid.rowCount(), 2);
            const QModelIndex current = grid.view()->currentIndex();
            EXPECT_EQ(current.row(), 0);
            EXPECT_TRUE(grid.view()->selectionModel()->isRowSelected(0, {}));
            EXPECT_TRUE(d.control("PSHUEBERNEHMEN")->isEnabled());
            first = rt::trim(grid.cellText(1, 1)) == "300001" ? people_.annegret : people_.berit;
            // A search that finds nothing leaves the list and the button as they are.
            d.control("SLEORT")->setText("");
            type(d, "SLENACHNAME", "Niemand");
            click(d, "PSHSUCHEN");
            EXPECT_TRUE(d.control("PSHUEBERNEHMEN")->isEnabled());
            click(d, "PSHUEBERNEHMEN");
            EXPECT_TRUE(d.isEnded());
        },
        "Der von Ihnen gesuchte Nachname «Niemand» wurde nicht gefunden!");
    ASSERT_NE(first, 0u);
    expectShown(first);
}

TEST_F(CustomerSearch, NoCriterionAndNoHitAreTold) {
    open();
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSUCHADRESSE",
                      [](gui::DialogWindow& d) {
                          auto& s = dynamic_cast<DLGSUCHADRESSE&>(d);
                          s.PSHSUCHEN();
                          s.control("SLEORT")->setText("Atlantis");
                          s.PSHSUCHEN();
                          EXPECT_FALSE(s.isEnded());
                          s.PSHABBRECHEN();
                      })
        .expectBox(gui::BoxAnswer::Ok, "Bitte geben Sie zuerst ein Suchkriterium ein!")
        .expectBox(gui::BoxAnswer::Ok, "Der von Ihnen gesuchte Ort «Atlantis» wurde nicht");
    window_->DATENSATZSUCHEN();
}

// A hand-over clears the filter the page had: its filter list and menu item say so.
TEST_F(CustomerSearch, HandOverShowsTheFilterCleared) {
    dbf::DbServer& server = open();
    ASSERT_TRUE(server.setFilter("KENNZ = \"K\"", dbf::ExprScope::Stored));
    gui::Menu* menu = window_->menu();
    menu->setItemChecked(fw::mendata::DATEIFILTER, true);
    gui::test::ModalScript script;
    search(script, [](DLGSUCHADRESSE& d) {
        type(d, "SLENACHNAME", "meyerhaus");
        click(d, "PSHSUCHEN");
    });
    expectShown(people_.berit);
    EXPECT_FALSE(server.hasFilter());
    EXPECT_FALSE(menu->isItemChecked(fw::mendata::DATEIFILTER));
    EXPECT_EQ(page().control<gui::ComboBox>("CMBFILTER")->text(), " alle Datensätze");
}

// Every way out without a hand-over puts back what the search changed.
TEST_F(CustomerSearch, EveryWayOutGivesTheServerBack) {
    dbf::DbServer& server = open();
    const std::string filter = "KENNZ = \"K\"";
    ASSERT_TRUE(server.setFilter(filter, dbf::ExprScope::Stored));
    server.setOrder(3);
    server.goTo(people_.firm);
    server.notify(dbf::Notification::RecordChange);
    ASSERT_TRUE(server.isLocked(people_.firm));

    enum class Way { Button, CloseBox, Escape };
    for (const Way way : {Way::Button, Way::CloseBox, Way::Escape}) {
        gui::test::ModalScript script;
        search(script, [way](DLGSUCHADRESSE& d) {
            type(d, "SLESTRASSE", "am ringwall");  // a list: filter, order and position moved
            click(d, "PSHSUCHEN");
            ASSERT_EQ(d.hits().size(), 2u);
            switch (way) {
                case Way::Button:
                    click(d, "PSHABBRECHEN");
                    break;
                case Way::CloseBox:
                    EXPECT_TRUE(d.close());
                    break;
                case Way::Escape: {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(d.frameWidget(), &press);
                    break;
                }
            }
            EXPECT_TRUE(d.isEnded());
            EXPECT_EQ(d.result(), 0);
        });
        EXPECT_EQ(server.recNo(), people_.firm) << static_cast<int>(way);
        EXPECT_EQ(server.order(), 3);
        EXPECT_TRUE(server.hasFilter());
        EXPECT_EQ(server.filterText(), filter);
        EXPECT_TRUE(server.isLocked(people_.firm));
        EXPECT_EQ(server.suspended(), 0);
    }
}

TEST_F(CustomerSearch, RecordLockedElsewhereIsRefused) {
    dbf::DbServer& server = open();
    const std::uint32_t start = server.recNo();
    const auto other = lockElsewhere(people_.berit, "Adressen.dbf");
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSUCHADRESSE",
                      [](gui::DialogWindow& d) {
                          auto& s = dynamic_cast<DLGSUCHADRESSE&>(d);
                          s.control("SLEEMAIL")->setText("BERIT");
                          s.PSHSUCHEN();
                          EXPECT_FALSE(s.isEnded()) << "another row can be chosen";
                          EXPECT_EQ(s.handedOver(), 0u);
                          s.PSHABBRECHEN();
                      })
        .expectBox(gui::BoxAnswer::Ok,
                   "Der Kundensatz von  Quappendorf Berit\r\nwird durch einen anderen Benutzer "
                   "gesperrt! \r\nEine Bearbeitung ist derzeit nicht möglich.");
    window_->DATENSATZSUCHEN();
    EXPECT_EQ(script.shown().back().title, "Adressverwaltung");
    expectShown(start);
}

// While the window shows a selection, only the selection is searched.
TEST_F(CustomerSearch, SelectionWindowSearchesTheSelection) {
    dbf::DbServer& server = open(true);
    EXPECT_NE(rt::upper(server.path()).find("ADRTEMP.DBF"), std::string::npos);
    std::set<std::string> selected;
    {
        dbf::DbServer table;
        ASSERT_TRUE(table.open(file("AdrTemp.dbf")));
        for (table.goTop(); !table.eof(); table.skip(1))
            selected.insert(table.fieldGet("ADRESSNR").asString());
    }
    const testdata::Customer* outside = nullptr;
    const testdata::Customer* inside = nullptr;
    for (const testdata::Customer& c : customers_) {
        if (selected.count(c.number) == 0 && outside == nullptr) outside = &c;
        if (selected.count(c.number) != 0 && inside == nullptr && c.number != "200001") inside = &c;
    }
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(inside, nullptr);

    gui::test::ModalScript script;
    search(
        script,
        [outside](DLGSUCHADRESSE& d) {
            type(d, "SLEKUNDENNUMMER", outside->number.c_str());
            click(d, "PSHSUCHEN");
        },
        "«" + outside->number + "» wurde nicht gefunden!");
    search(script, [inside](DLGSUCHADRESSE& d) {
        type(d, "SLEKUNDENNUMMER", inside->number.c_str());
        click(d, "PSHSUCHEN");
    });
    EXPECT_EQ(server.fieldGet("ADRESSNR").asString(), inside->number);
    expectShown(server.recNo());
    // The people added to the selection are found by name there.
    search(script, [](DLGSUCHADRESSE& d) {
        type(d, "SLENACHNAME", "Meyerhaus");
        click(d, "PSHSUCHEN");
    });
    expectShown(people_.berit);
}

}  // namespace
