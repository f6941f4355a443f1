// The broker agreements window over real tables: the merged rows in the grid, the scheme choice
// through the grid's combo box, the rights on the cells, numbers too large for their cell, and
// the rewrite on "&OK" against "&Abbrechen".

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>

#include <gtest/gtest.h>

#include "commission/masterdata/dtastammvermittler.h"
#include "commission/shell/loginrights.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/error.h"
#include "schemetest.h"

namespace {

using schemetest::show;

class BrokerWindow : public schemetest::SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        setBrokers({"B2", "B1"});
        appendRows("ProvSV.dbf", {{{"Vermittler", rt::Value("B3")},
                                   {"Provision", rt::Value(true)},
                                   {"Schema", rt::Value("Schema 2")},
                                   {"StornoRes", rt::Value(5.0)},
                                   {"StornoMax", rt::Value(900.0)},
                                   {"StornoKto", rt::Value(12.5)}}});
        prov::ISTADMINISTRATOR = true;
    }

    // Edits a cell (row and column from 0) through the editor the grid's view makes for it.
    static void editCell(grid::Browser& grid, int row, int column,
                         const std::function<void(QWidget*)>& type) {
        QTableView* view = grid.view();
        QAbstractItemDelegate* delegate = view->itemDelegateForColumn(column);
        ASSERT_NE(delegate, nullptr);
        const QModelIndex index = grid.model()->index(row, column);
        QWidget* editor = delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index);
        ASSERT_NE(editor, nullptr);
        delegate->setEditorData(editor, index);
        type(editor);
        delegate->setModelData(editor, grid.model(), index);
        delete editor;
    }

    static void chooseScheme(grid::Browser& grid, int row, int choice) {
        editCell(grid, row, 2, [choice](QWidget* editor) {
            auto* combo = qobject_cast<QComboBox*>(editor);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->count(), 10);
            combo->setCurrentIndex(choice);
        });
    }

    static void typeNumber(grid::Browser& grid, int row, int column, const char* text) {
        editCell(grid, row, column, [text](QWidget* editor) {
            auto* line = qobject_cast<QLineEdit*>(editor);
            ASSERT_NE(line, nullptr);
            line->setText(text);
        });
    }

    static bool editable(grid::Browser& grid, int column) {
        return (grid.model()->flags(grid.model()->index(0, column)) & Qt::ItemIsEditable) != 0;
    }
};

TEST_F(BrokerWindow, ListsEveryBrokerAndHoldsTheTableUntilCancelled) {
    {
        prov::DTASTAMMVERMITTLER window(nullptr, program());
        grid::Browser* grid = window.BBVERMITTLER();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->cellText(1, 2), "B1");
        EXPECT_EQ(grid->cellText(3, 2), "B3");
        EXPECT_EQ(grid->cellCheck(1, 1), std::optional<bool>(false));
        EXPECT_EQ(grid->cellCheck(3, 1), std::optional<bool>(true));
        EXPECT_EQ(grid->cellText(3, 3), "Schema 2");
        EXPECT_EQ(grid->GetOpenColumn(4)->Caption(), "Storno-\r\nreserve %");
        EXPECT_EQ(window.SHOWICON(), "ICOCHK_OFF");

        // Another workstation cannot have the table to itself meanwhile.
        dbf::DbServer other;
        EXPECT_FALSE(other.open(data() + "ProvSV.dbf", false));

        chooseScheme(*grid, 0, 4);
        window.PSHABBRECHEN();
    }
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Schema"}),
              (std::vector<std::vector<std::string>>{{"B3", "Schema 2"}}));
    dbf::DbServer other;
    EXPECT_TRUE(other.open(data() + "ProvSV.dbf", false));
}

TEST_F(BrokerWindow, ChoosingASchemeSwitchesTheStatusAndOkWritesEveryRow) {
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    grid::Browser& grid = *window.BBVERMITTLER();
    chooseScheme(grid, 0, 3);
    EXPECT_EQ(grid.cellCheck(1, 1), std::optional<bool>(true));
    EXPECT_EQ(grid.cellText(1, 3), "Schema 3");
    EXPECT_EQ(window.SHOWICON(), "ICOCHK_ON");
    chooseScheme(grid, 2, 0);  // the blank entry
    EXPECT_EQ(grid.cellCheck(3, 1), std::optional<bool>(false));
    EXPECT_EQ(grid.cellText(3, 3), "");
    typeNumber(grid, 1, 3, "12,5");
    typeNumber(grid, 1, 5, "-250");

    window.PSHOK();
    EXPECT_EQ(
        tableText("ProvSV.dbf",
                  {"Vermittler", "Provision", "Schema", "StornoRes", "StornoKto", "UNameNeu"}),
        (std::vector<std::vector<std::string>>{{"B1", "T", "Schema 3", "0.00", "0.00", "PRUEFER"},
                                               {"B2", "F", "", "12.50", "-250.00", "PRUEFER"},
                                               {"B3", "F", "", "5.00", "12.50", "PRUEFER"}}));
}

TEST_F(BrokerWindow, ANumberTooLargeForItsCellIsRefusedWithAMessage) {
    prov::DTASTAMMVERMITTLER window(nullptr, program());
    grid::Browser& grid = *window.BBVERMITTLER();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "ist für dieses Feld zu groß");
    // Grid row 3 is broker B3, the stored agreement read first.
    typeNumber(grid, 2, 3, "100");
    EXPECT_EQ(show(window.rowSet()->valueAt(1, 4)), "5.00");
    typeNumber(grid, 2, 3, "99,99");
    EXPECT_EQ(show(window.rowSet()->valueAt(1, 4)), "99.99");
}

TEST_F(BrokerWindow, ATableThatCouldNotBeReadIsNotOverwrittenByOk) {
    dbf::DbServer holder;
    ASSERT_TRUE(holder.open(data() + "ProvSV.dbf", false));
    int reported = 0;
    const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject&) {
        ++reported;
        return rt::ErrorAnswer{rt::ErrorAnswer::Default, {}};
    });
    {
        prov::DTASTAMMVERMITTLER window(nullptr, program());
        EXPECT_EQ(window.agreements(), nullptr);
        window.PSHOK();
    }
    rt::setErrorHandler(previous);
    EXPECT_GT(reported, 0);
    holder.close();
    EXPECT_EQ(tableText("ProvSV.dbf", {"Vermittler", "Schema"}),
              (std::vector<std::vector<std::string>>{{"B3", "Schema 2"}}));
}

TEST_F(BrokerWindow, TheRightsDecideWhichCellsCanBeChanged) {
    struct Case {
        bool administrator;
        bool change;
        bool schemeEditable;
        bool accountEditable;
    };
    for (const Case& c : {Case{true, false, true, true}, Case{false, true, true, false},
                          Case{false, false, false, false}}) {
        prov::ISTADMINISTRATOR = c.administrator;
        prov::RECHTELISTE = {{rt::Symbol("STAMMVERMITT"), {true, c.change, false, false, false}}};
        prov::DTASTAMMVERMITTLER window(nullptr, program());
        grid::Browser& grid = *window.BBVERMITTLER();
        EXPECT_FALSE(editable(grid, 0));
        EXPECT_FALSE(editable(grid, 1));
        EXPECT_EQ(editable(grid, 2), c.schemeEditable);
        EXPECT_EQ(editable(grid, 3), c.schemeEditable);
        EXPECT_EQ(editable(grid, 5), c.accountEditable);
        window.PSHABBRECHEN();
    }
}

}  // namespace
