// The places of a contract: added, edited and deleted in the dialog, written back on every way
// of closing, and never removed from Vertrago.dbf while the dialog is open.

#include <QItemSelectionModel>
#include <QTableView>

#include "main/contracts/dlgorte.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/main/contracts/contracttest.h"
#include "tests/support/customerdata.h"
#include "tests/support/press.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGORTE;

using testsupport::press;

grid::Browser& grid(gui::DialogWindow& d) {
    return *d.control<grid::Browser>("BROWSERORTE");
}

// The user makes the row current, as a click does.
void userSelects(gui::DialogWindow& d, int row) {
    QTableView* v = grid(d).view();
    v->selectionModel()->setCurrentIndex(
        v->model()->index(row - 1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

class PlacesDialog : public ctrtest::ContractTest {
protected:
    void SetUp() override {
        ContractTest::SetUp();
        testdata::buildCustomerData(folder_, {.customers = 2, .contractsEach = 2});
        buildTables({"VERTRAGODBF"});
        ASSERT_TRUE(contracts_.open(file("Vertrag.dbf")));
        // The first customer's two contracts, numbered 501 and 502.
        for (std::uint32_t r : {1u, 2u}) {
            ASSERT_TRUE(contracts_.goTo(r));
            ASSERT_TRUE(contracts_.rlock());
            contracts_.fieldPut("V_NR", rt::Value(500.0 + r));
            contracts_.fieldPut("VERSSPARTE", rt::Value(r == 1 ? "Kraftfahrt" : "Hausrat"));
            ASSERT_TRUE(contracts_.unlock());
        }
        ASSERT_TRUE(places_.open(file("Vertrago.dbf")));
        ASSERT_TRUE(places_.setIndex(file("Vertrago.ntx")));
    }
    void TearDown() override {
        places_.close();
        contracts_.close();
        ContractTest::TearDown();
    }
    void place(double contract, const std::string& text) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file("Vertrago.dbf")));
        ASSERT_TRUE(t.setIndex(file("Vertrago.ntx")));
        ctrtest::appendRow(t, {{"ADRESSNR", "200001"},
                               {"V_NR", rt::ntrim(contract)},
                               {"VERSSPARTE", "Kraftfahrt"},
                               {"ORT_S_FZKZ", text}});
    }
    // The texts of a contract's rows in Vertrago.dbf, read through a server of its own.
    std::vector<std::string> placesOf(double contract) {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("Vertrago.dbf")));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.fieldGet("V_NR").asNumber() == contract)
                out.push_back(rt::trim(t.fieldText("ORT_S_FZKZ")));
        return out;
    }
    int run(gui::test::ModalScript& modal, const gui::ScriptedModalDriver::DialogScript& script) {
        contracts_.goTo(1);
        modal.expectDialog("DLGORTE", script);
        DLGORTE dialog(nullptr, contracts_, places_);
        dialog.show();
        return dialog.result();
    }

    dbf::DbServer contracts_;
    dbf::DbServer places_;
};

TEST_F(PlacesDialog, AContractWithoutPlacesGetsItsFirst) {
    gui::test::ModalScript modal;
    const int result = run(modal, [](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Orte / Sachen / KFZ-Kennzeichen");
        EXPECT_FALSE(d.control("SLEORTE")->isEnabled());
        EXPECT_FALSE(d.control("TXT1")->isEnabled());
        press(d, "PSHNEU");
        EXPECT_TRUE(d.control("SLEORTE")->isEnabled());
        d.control("SLEORTE")->setText("M-AB 1234");
        press(d, "PSHNEU");
        d.control("SLEORTE")->setText("Anhänger M-XY 77");
        EXPECT_EQ(grid(d).rowCount(), 2);
        EXPECT_TRUE(testsupport::screenshot(d.frameWidget(), "places_dialog"));
        press(d, "PSHOK");
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(placesOf(501), (std::vector<std::string>{"M-AB 1234", "Anhänger M-XY 77"}));
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("Vertrago.dbf")));
    t.goTop();
    EXPECT_EQ(rt::trim(t.fieldText("ADRESSNR")), "200001");
    EXPECT_EQ(rt::trim(t.fieldText("VERSSPARTE")), "Kraftfahrt");
}

// Edits and deletions reach the table only when the dialog closes; until then every row is
// there, and the rows of the customer's other contract are never touched.
TEST_F(PlacesDialog, EditedAndDeletedPlacesWrittenBackOnClose) {
    place(501, "München");
    place(502, "Ferienhaus Tegernsee");
    place(501, "Augsburg");
    place(501, "Garage Pasing");
    gui::test::ModalScript modal;
    const int result = run(modal, [this](gui::DialogWindow& d) {
        EXPECT_EQ(grid(d).rowCount(), 3);
        EXPECT_EQ(rt::rtrim(d.control("SLEORTE")->text()), "München");
        // The user picks the second entry: the edit follows it.
        userSelects(d, 2);
        EXPECT_EQ(rt::rtrim(d.control("SLEORTE")->text()), "Augsburg");
        d.control("SLEORTE")->setText("Augsburg-Haunstetten");
        userSelects(d, 3);
        EXPECT_EQ(rt::rtrim(d.control("SLEORTE")->text()), "Garage Pasing");
        // Deleting the last entry shows the new last one.
        press(d, "PSHLOESCHEN");
        EXPECT_EQ(rt::rtrim(d.control("SLEORTE")->text()), "Augsburg-Haunstetten");
        EXPECT_EQ(grid(d).rowCount(), 2);
        EXPECT_EQ(placesOf(501),
                  (std::vector<std::string>{"München", "Augsburg", "Garage Pasing"}));
        press(d, "PSHOK");
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(placesOf(501), (std::vector<std::string>{"München", "Augsburg-Haunstetten"}));
    EXPECT_EQ(placesOf(502), (std::vector<std::string>{"Ferienhaus Tegernsee"}));
    // The caller's server keeps the restriction to the contract's rows.
    EXPECT_EQ(ctrtest::column(places_, "ORT_S_FZKZ"),
              (std::vector<std::string>{"München", "Augsburg-Haunstetten"}));
}

TEST_F(PlacesDialog, DeletingTheOnlyPlaceEndsWithoutPlaces) {
    place(501, "München");
    gui::test::ModalScript modal;
    const int result = run(modal, [](gui::DialogWindow& d) {
        press(d, "PSHLOESCHEN");
        EXPECT_EQ(grid(d).rowCount(), 0);
        press(d, "PSHOK");
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(placesOf(501).empty());
}

// The close box (and Escape, which takes the same road) loses nothing: the places as the
// dialog shows them are in the table afterwards, and the result tells the caller about them.
TEST_F(PlacesDialog, ClosingByTheCloseBoxLosesNothing) {
    place(501, "München");
    place(501, "Augsburg");
    gui::test::ModalScript modal;
    const int result = run(modal, [](gui::DialogWindow& d) {
        d.control("SLEORTE")->setText("München-Pasing");
        press(d, "PSHNEU");
        d.control("SLEORTE")->setText("Dachau");
        d.close();
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(placesOf(501), (std::vector<std::string>{"München-Pasing", "Augsburg", "Dachau"}));

    // Opened and closed without a change: the rows stay as they are, none is added twice.
    run(modal, [](gui::DialogWindow& d) { d.close(); });
    EXPECT_EQ(placesOf(501), (std::vector<std::string>{"München-Pasing", "Augsburg", "Dachau"}));
}

// A place whose text holds a character no table holds is said by name and kept in the dialog:
// neither a new entry, another entry nor closing leaves it, and Vertrago.dbf gains no row
// without its text.
TEST_F(PlacesDialog, ARefusedPlaceIsNotWrittenBack) {
    place(501, "München");
    const auto records = [this] {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("Vertrago.dbf")));
        return t.lastRec();
    };
    const std::uint32_t before = records();
    gui::test::ModalScript modal;
    const int result = run(modal, [&modal](gui::DialogWindow& d) {
        modal.expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“ kann in der Tabelle Vertrago.dbf")
            .expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“")
            .expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“");
        press(d, "PSHNEU");
        d.control("SLEORTE")->setText("Garage ✓");
        press(d, "PSHNEU");
        userSelects(d, 1);
        EXPECT_EQ(rt::rtrim(d.control("SLEORTE")->text()), "Garage ✓");
        press(d, "PSHOK");
        EXPECT_FALSE(d.isEnded());
        d.control("SLEORTE")->setText("Garage");
        press(d, "PSHOK");
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(records(), before + 1);
    EXPECT_EQ(placesOf(501), (std::vector<std::string>{"München", "Garage"}));
}

}  // namespace
