// The position lists of the glass page (panes), motor page II (special accessories) and the
// machinery page (machines) run on one mechanism; one table of cases drives all three through
// the real contract dialog: adding, changing and deleting through the page's buttons and its
// modeless editor, the totals, the editor that ends with its page without writing, and the
// currency switch (once, pressed again, and back).

#include "main/lines/positionlist.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/number.h"
#include "tests/main/lines/contractdialogfixture.h"

namespace {

using contracts::DLGTABVERTRAEGE;

struct ListCase {
    const char* line;       // the contract's line of insurance
    int page;               // the line page holding the list
    const char* table;      // the position table
    const char* list;       // the list view
    const char* newButton;  // "&Neu", "&Bearbeiten", "&Löschen"
    const char* editButton;
    const char* deleteButton;
    const char* kindEdit;    // the editor's kind edit, empty: it is not typed in a change
    const char* amountEdit;  // the editor's edit of the summed amount
    const char* amountField;
    const char* totalEdit;  // the page's edit showing the total
    int kindColumn;         // the list column of the kind
    const char* pickFirst;  // the message when nothing is selected
    const char* question;   // the deletion question's beginning
};

const ListCase kCases[] = {
    {"Glas", 0, "VGlasP.dbf", "LVGLASPOS", "PSHGLASPOSNEU", "PSHGLASPOSBEARBEITEN",
     "PSHGLASPOSLOESCHEN", "SLEGART", "SLEPNETTO", "PNETTO", "SLEGPNETTO", 1,
     "Bitte klicken Sie zuerst eine Position an!", "Möchten Sie die Position \r\n"},
    {"Kraftfahrt", 1, "VKFZSZB.dbf", "LVSZB", "PSHSZBNEU", "PSHSZBBEARBEITEN", "PSHSZBLOESCHEN",
     "SLESZBART", "SLESZBWERT", "SZBWERT", "SLESZBSUMME", 0,
     "Bitte klicken Sie zuerst ein Sonderzubehör an!", "Möchten Sie das Sonderzubehör \r\n"},
    {"technische Vers.", 0, "VTMV.dbf", "LVTMV", "PSHTMVNEU", "PSHTMVBEARBEITEN", "PSHTMVLOESCHEN",
     "SLEMART", "SLEMNTOJP", "MNTOJP", "SLETMVSUMMENTOJP", 1,
     "Bitte klicken Sie zuerst eine Maschine an!", "Möchten Sie die Maschine \r\n"},
};

class PositionListTest : public linetest::ContractDialogFixture,
                         public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override {
        ContractDialogFixture::SetUp();
        const ListCase& c = GetParam();
        number_ = firstOf(c.line);
        // The glass page sums its panes in pane mode.
        if (std::string(c.line) == "Glas")
            writeRows("VGlas.dbf", number_, {{"BERECHNUNG", rt::Value("qm Scheibenfläche")}});
        // The accessory dialog shows the master list of accessory kinds.
        if (std::string(c.line) == "Kraftfahrt") {
            schema::BuildContext context;
            context.programFolder = folder_;
            schema::SZBTAB(context, "Voll");
        }
        ASSERT_GT(rows(), 0u) << "the contract has positions";
    }
    gui::Window& page(DLGTABVERTRAEGE& dialog) const { return *dialog.linePage(GetParam().page); }
    gui::ListView& list(DLGTABVERTRAEGE& dialog) const {
        return *page(dialog).control<gui::ListView>(GetParam().list);
    }
    void press(DLGTABVERTRAEGE& dialog, const char* button) const {
        page(dialog).control<gui::PushButton>(button)->click();
    }
    double total(DLGTABVERTRAEGE& dialog) const {
        return page(dialog).control<fw::SLENUMERIC>(GetParam().totalEdit)->VALUE();
    }
    // The position editors the page has open.
    static std::vector<gui::DialogWindow*> editors(gui::Window& page) {
        std::vector<gui::DialogWindow*> open;
        for (gui::Window* child : page.children())
            if (auto* d = dynamic_cast<gui::DialogWindow*>(child);
                d && dynamic_cast<lines::PositionEditor*>(child) && !d->isEnded())
                open.push_back(d);
        return open;
    }
    std::size_t rows() const { return rowsOf(GetParam().table, number_).size(); }
    std::vector<double> amounts() const {
        std::vector<double> out;
        for (const auto& row : rowsOf(GetParam().table, number_))
            out.push_back(row.at(GetParam().amountField).asNumber());
        return out;
    }
    std::vector<std::string> kinds(DLGTABVERTRAEGE& dialog) const {
        std::vector<std::string> out;
        gui::ListView& l = list(dialog);
        for (int r = 0; r < l.rowCount(); ++r) out.push_back(l.rowText(r, GetParam().kindColumn));
        return out;
    }
    int number_ = 0;
};

TEST_P(PositionListTest, AddsChangesAndDeletesThroughTheEditorWithTheTotal) {
    const ListCase& c = GetParam();
    writeRows(c.table, number_, {{c.amountField, rt::Value(10.10)}});
    const std::size_t before = rows();
    auto dialog = open(number_);
    gui::Window& p = page(*dialog);
    ASSERT_EQ(std::size_t(list(*dialog).rowCount()), before);
    EXPECT_DOUBLE_EQ(total(*dialog), 10.10 * double(before));

    // Nothing selected: the message, and no editor.
    list(*dialog).clear();
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, c.pickFirst)
            .expectBox(gui::BoxAnswer::Ok, c.pickFirst);
        press(*dialog, c.editButton);
        press(*dialog, c.deleteButton);
    }
    EXPECT_TRUE(editors(p).empty());

    // Added: written by the editor, listed and summed in whole cents.
    press(*dialog, c.newButton);
    ASSERT_EQ(editors(p).size(), 1u);
    gui::DialogWindow& added = *editors(p)[0];
    added.control(c.kindEdit)->setText("Neuzugang");
    added.control<fw::SLENUMERIC>(c.amountEdit)->VALUE(0.20);
    added.control<gui::PushButton>("PSHOK")->click();
    EXPECT_TRUE(editors(p).empty());
    ASSERT_EQ(rows(), before + 1);
    ASSERT_EQ(kinds(*dialog).size(), before + 1);
    EXPECT_EQ(kinds(*dialog).back(), "Neuzugang");
    EXPECT_EQ(total(*dialog), rt::round(10.10 * double(before) + 0.20, 2));

    // Changed: the editor shows the row and rewrites it; no row is added.
    list(*dialog).chooseRow(int(before));
    press(*dialog, c.editButton);
    ASSERT_EQ(editors(p).size(), 1u);
    gui::DialogWindow& changed = *editors(p)[0];
    EXPECT_DOUBLE_EQ(changed.control<fw::SLENUMERIC>(c.amountEdit)->VALUE(), 0.20);
    changed.control<fw::SLENUMERIC>(c.amountEdit)->VALUE(5.55);
    changed.control<gui::PushButton>("PSHOK")->click();
    ASSERT_EQ(rows(), before + 1);
    EXPECT_DOUBLE_EQ(amounts().back(), 5.55);
    EXPECT_EQ(total(*dialog), rt::round(10.10 * double(before) + 5.55, 2));

    // Deleted only on Yes, at once.
    list(*dialog).chooseRow(int(before));
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, std::string(c.question) + "Neuzugang")
            .expectBox(gui::BoxAnswer::Yes, "Neuzugang\r\nwirklich aus dem Vertrag löschen?");
        press(*dialog, c.deleteButton);
        EXPECT_EQ(rows(), before + 1);
        press(*dialog, c.deleteButton);
    }
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(kinds(*dialog).size(), before);
    EXPECT_DOUBLE_EQ(total(*dialog), 10.10 * double(before));
    close(*dialog);
}

// An editor belongs to its page: when the contract dialog goes, the open editors go with it
// and write nothing, whatever was typed into them.
TEST_P(PositionListTest, AnOpenEditorEndsWithItsPageWithoutWriting) {
    const ListCase& c = GetParam();
    const std::size_t before = rows();
    const std::vector<double> stored = amounts();
    auto dialog = open(number_);
    gui::Window& p = page(*dialog);
    press(*dialog, c.newButton);
    list(*dialog).chooseRow(0);
    press(*dialog, c.editButton);
    ASSERT_EQ(editors(p).size(), 2u);
    std::vector<QPointer<QWidget>> frames;
    for (gui::DialogWindow* editor : editors(p)) {
        if (editor->control(c.kindEdit)->isEnabled())
            editor->control(c.kindEdit)->setText("nie gespeichert");
        editor->control<fw::SLENUMERIC>(c.amountEdit)->VALUE(99.99);
        frames.emplace_back(editor->frameWidget());
    }
    close(*dialog);
    dialog.reset();
    QApplication::processEvents();
    for (const QPointer<QWidget>& frame : frames) EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(amounts(), stored);
}

// The positions are converted with the contract, in the same step, exactly once per switch;
// the total follows; pressing the same switch again on a euro contract converts nothing.
TEST_P(PositionListTest, TheCurrencySwitchConvertsEveryPositionOnceAndBack) {
    const ListCase& c = GetParam();
    prepare(number_, {{"WAEHRUNG", rt::Value("DEM")}});
    writeRows(c.table, number_, {{c.amountField, rt::Value(100.00)}});
    const std::size_t n = rows();
    auto dialog = open(number_);
    gui::test::ModalScript script;
    // Motor page III asks to check the cover texts after each conversion it makes.
    if (std::string(c.line) == "Kraftfahrt")
        script.expectBox(gui::BoxAnswer::Ok, "Selbstbeteiligung und Deckungssummen")
            .expectBox(gui::BoxAnswer::Ok, "Selbstbeteiligung und Deckungssummen");
    dialog->general()->control<gui::PushButton>("PSHDEM2EUR")->click();
    EXPECT_EQ(amounts(), std::vector<double>(n, 51.13)) << "stored before the dialog closes";
    EXPECT_DOUBLE_EQ(total(*dialog), rt::round(51.13 * double(n), 2));
    dialog->general()->control<gui::PushButton>("PSHDEM2EUR")->click();
    EXPECT_EQ(amounts(), std::vector<double>(n, 51.13));
    dialog->general()->control<gui::PushButton>("PSHEUR2DEM")->click();
    EXPECT_EQ(amounts(), std::vector<double>(n, 100.00));
    EXPECT_DOUBLE_EQ(total(*dialog), 100.00 * double(n));
    close(*dialog);
    EXPECT_EQ(amounts(), std::vector<double>(n, 100.00));
}

std::string caseName(const ::testing::TestParamInfo<ListCase>& param) {
    const std::string table = param.param.table;
    return table == "VGlasP.dbf" ? "Panes" : table == "VTMV.dbf" ? "Machines" : "Accessories";
}

INSTANTIATE_TEST_SUITE_P(Lists, PositionListTest, ::testing::ValuesIn(kCases), caseName);

}  // namespace
