// The motor pages inside the real contract dialog, over tables built by the shared customer and
// contract data, with the modal script answering every box: the row found or appended and
// published, every control saved and shown again, the key data handed over, the currency
// switch, pick lists that keep stored values, the accessory list with its dialog.

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/linepages.h"
#include "main/contracts/verticalspinner.h"
#include "main/lines/dlgkfz.h"
#include "main/lines/dlgkfz2.h"
#include "main/lines/dlgkfzszb.h"
#include "main/lines/lineclasses.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/sharedlists.h"
#include "main/shell/shellpictures.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;
using contracts::DLGTABVERTRAEGE;
using lines::DLGKFZ;
using lines::DLGKFZ2;
using lines::DLGKFZSZB;

// 85 characters long, so it cannot fit the 60 of KFZART; the cut falls inside "Urlaubsreisen". The
// number in front also serves the check that kinds sort by number.
const std::string kLongKind =
    "12 Personenkraftwagen mit Anhänger und Wohnwagen für Urlaubsreisen im In- und Ausland";

// Each test works on one motor contract, number_. It changes the stored rows first, then opens the
// dialog, drives its controls and closes it, and at last reads the tables again with motorRows.
// Rows have to be prepared before open(), because the pages find or append their motor row while
// the dialog opens.
class MotorPagesTest : public linetest::LinePageTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the lookup tables are built in folder_. They have to be
        // filled before a test opens the dialog, whose pick lists are loaded from them.
        linetest::LinePageTest::SetUp();
        fillLookup("TABHERSTDBF", "TabHerst.dbf", {"Wolfsberg", "Adlerwerk", "Zebra Motoren"});
        fillLookup("TABWKZDBF", "TabWKZ.dbf", {"112 Lieferwagen", kLongKind, "3 Krad"});
        fillLookup("SZBTAB", "SZBTAB.dbf", {"Navigationssystem", "Radio", "Radio mit CD"});
        number_ = firstOfLine("Kraftfahrt");
    }

    // A lookup table made by its builder, with these entries.
    void fillLookup(const char* builder, const char* file, const std::vector<std::string>& texts) {
        // An unknown builder name falls through to SZBTAB, so a further lookup table needs a
        // branch of its own here and, if its text field has another name, a case in the choice of
        // field below.
        schema::BuildContext ctx;
        ctx.programFolder = folder_;
        const std::string b(builder);
        if (b == "TABHERSTDBF")
            schema::TABHERSTDBF(ctx, "Voll");
        else if (b == "TABWKZDBF")
            schema::TABWKZDBF(ctx, "Voll");
        else
            schema::SZBTAB(ctx, "Voll");
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + file));
        const std::string ntx = fs::path(file).replace_extension(".ntx").string();
        ASSERT_TRUE(t.setIndex(folder_ + ntx));
        // Whatever rows the builder wrote are removed, so the lists hold exactly the given texts.
        // The tests count on that: three makers and the blank make four items. The index is set
        // before this, so that it follows both the emptying and the new rows.
        t.zap();
        const char* field = b == "SZBTAB" ? "SZBTABART" : "TABINHALT";
        for (const std::string& text : texts) {
            ASSERT_TRUE(t.append());
            t.fieldPut(field, rt::Value(text));
        }
        t.commit();
    }

    void prepareContract(const std::vector<std::pair<const char*, rt::Value>>& fields) {
        prepare(number_, fields);
    }
    // Shows the dialog modally and closes it with "&Schließen" after the action.
    void closeWith(DLGTABVERTRAEGE& dialog,
                   const std::function<void(DLGTABVERTRAEGE&)>& before = {}) {
        // The script has to exist before show(), which runs modally and returns only after the
        // scripted action has clicked PSHOK. An empty function for the action is allowed and means
        // just closing.
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", [&](gui::DialogWindow& d) {
            if (before) before(static_cast<DLGTABVERTRAEGE&>(d));
            d.control<gui::PushButton>("PSHOK")->click();
        });
        dialog.show();
    }
    // Line page 0 is DLGKFZ and line page 1 DLGKFZ2 only in a dialog opened for a motor contract.
    // The cast is not checked, so one() and two() must not be used on a dialog of another line.
    static DLGKFZ& one(DLGTABVERTRAEGE& d) { return *dynamic_cast<DLGKFZ*>(d.linePage(0)); }
    static DLGKFZ2& two(DLGTABVERTRAEGE& d) { return *dynamic_cast<DLGKFZ2*>(d.linePage(1)); }

    // The stored motor rows of the contract, read through a server of their own.
    std::vector<std::map<std::string, rt::Value>> motorRows(int number,
                                                            const char* file = "VKFZ.dbf") {
        std::vector<std::map<std::string, rt::Value>> rows;
        // No index is set, so the rows come in record order and the first result is the one with
        // the lowest record number. Tests that delete rows and count afterwards rely on deleted
        // rows not turning up here.
        dbf::DbServer t;
        // ASSERT macros need a function without a return value, so a table that cannot be opened
        // gives an empty list instead. Callers that read element 0 should check the size first.
        if (!t.open(folder_ + file)) return rows;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            if (t.fieldGet("V_NR").asNumber() != number) continue;
            std::map<std::string, rt::Value> row;
            for (int i = 1; i <= t.fCount(); ++i) row[t.fieldName(i)] = t.fieldGet(i);
            // The record number travels with the fields under "#", a key that is no field name.
            // Tests compare it with KFZAKTSATZ.
            row["#"] = rt::Value(double(t.recNo()));
            rows.push_back(std::move(row));
        }
        return rows;
    }
    static std::string text(const rt::Value& v) {
        // Field texts come back padded to the field width, hence the trim. A value that is not a
        // string reads as empty, so a comparison with a real text fails instead of raising a type
        // error.
        return v.isString() ? rt::trim(v.asString()) : "";
    }
    void screenshot(gui::DialogWindow& d, const char* tab, const char* name) {
        static_cast<DLGTABVERTRAEGE&>(d).tabs().selectTab(tab);
        // The page change is only painted once the pending events have run; without this the
        // picture could show the tab selected before.
        QApplication::processEvents();
        EXPECT_TRUE(testsupport::screenshot(d, name));
    }

    int number_ = 0;
};

// --- the row, the pages, saving ----------------------------------------------------------------

TEST_F(MotorPagesTest, ThePagesShowEditAndSaveTheirRowAndASecondOpeningAppendsNothing) {
    // Read before the dialog opens, so that the record number published by the page can be
    // compared with the row that was already there and not with one it appended.
    const auto before = motorRows(number_);
    ASSERT_EQ(before.size(), 1u);
    auto dialog = open(number_);
    ASSERT_EQ(dialog->tabs().tabCaption("DLGKFZ"), "  KFZ-Daten I ");
    ASSERT_EQ(dialog->tabs().tabCaption("DLGKFZ2"), " KFZ-Daten II ");
    DLGKFZ& p1 = one(*dialog);
    DLGKFZ2& p2 = two(*dialog);
    EXPECT_EQ(GETSETGLOBAL("KFZAKTVNR").asNumber(), number_);
    // Opening the dialog publishes both the contract number and the record number of its motor
    // row. The second must be the row counted above, which shows that it was found by the page and
    // not made anew.
    EXPECT_EQ(GETSETGLOBAL("KFZAKTSATZ").asNumber(), before[0].at("#").asNumber());
    EXPECT_EQ(p1.control("CMBHERSTELLER")->text(), "Wolfsberg");
    EXPECT_EQ(p1.control("SLEKFZKZ")->text(), text(table_.fieldGet("ORT_S_FZKZ")).substr(0, 11));
    // The builder's accessories and their total.
    EXPECT_EQ(p2.control<gui::ListView>("LVSZB")->rowCount(), 3);
    EXPECT_EQ(p2.control("SLESZBSUMME")->text(), "2.400,00");

    // Type into every kind of control of both pages.
    p1.control("SLEDECKKARTE")->setText("DK-99");
    p1.control("SLEAUSGEDAT")->setText("01.02.2026");
    p1.control<gui::ComboBox>("CMBAN")->setText("Zulassungsstelle");
    p1.control<gui::ComboBox>("CMBKFZART")->setText("3 Krad");
    // This maker is not among the three of the lookup table, so the box has to accept free text
    // and save it as typed.
    p1.control<gui::ComboBox>("CMBHERSTELLER")->setText("Eigenbau Müller");
    p1.control<gui::ComboBox>("CMBTARIFGRUPP")->setText("öffentl.Dienst");
    p1.control<fw::SLENUMERIC>("SLENEUWERT")->VALUE(20000);
    p1.control<fw::SLENUMERIC>("SLEKW")->VALUE(85);
    p1.control<fw::SLENUMERIC>("SLEKMPROJAHR")->VALUE(15000);
    p1.control("SLEABWSTO")->setText("Garage Hinterhof");
    p1.control("SLEIVGUELTIG")->setText("31.12.2027");
    p2.control<gui::ComboBox>("CMBNUTZUNG")->setText("überwiegend privat");
    p2.control<gui::ComboBox>("CMBNUTZER")->setText("Nachbarin");
    p2.control<gui::ComboBox>("CMBSTELLPLATZ")->setText("Carport");
    p2.control<gui::CheckBox>("CHKKAT")->setChecked(true);
    p2.control("SLEVORGES")->setText("Altversich.");
    closeWith(*dialog);

    // Not const, because the checks below read the fields with operator[], which a const map does
    // not have. A misspelt field name would therefore add an empty value to this copy instead of
    // throwing as at() does.
    auto after = motorRows(number_);
    ASSERT_EQ(after.size(), 1u);
    auto& row = after[0];
    EXPECT_EQ(text(row["DECKKARTE"]), "DK-99");
    // The page takes day, month, year: "01.02.2026" is the first of February, not the second of
    // January.
    EXPECT_EQ(row["AUSGEDAT"].asDate(), rt::makeDate(2026, 2, 1));
    EXPECT_EQ(row["IVGUELTIG"].asDate(), rt::makeDate(2027, 12, 31));
    EXPECT_EQ(text(row["AN"]), "Zulassungsstelle");
    EXPECT_EQ(text(row["KFZART"]), "3 Krad");
    EXPECT_EQ(text(row["HERSTELLER"]), "Eigenbau Müller");
    EXPECT_EQ(text(row["TARIFGRUPP"]), "öffentl.Dienst");
    EXPECT_DOUBLE_EQ(row["NEUWERT"].asNumber(), 20000);
    EXPECT_DOUBLE_EQ(row["KW"].asNumber(), 85);
    EXPECT_DOUBLE_EQ(row["KMPROJAHR"].asNumber(), 15000);
    EXPECT_EQ(text(row["ABWSTO"]), "Garage Hinterhof");
    EXPECT_EQ(text(row["NUTZUNG"]), "überwiegend privat");
    EXPECT_EQ(text(row["NUTZER"]), "Nachbarin");
    EXPECT_EQ(text(row["STELLPLATZ"]), "Carport");
    EXPECT_TRUE(row["KAT"].asLogic());
    // HALTER was never touched, so ticking KAT must not have set it as well.
    EXPECT_FALSE(row["HALTER"].asLogic());
    EXPECT_EQ(text(row["VORGES"]), "Altversich.");
    // Nobody typed this total. It is the sum of the accessories, 400 + 800 + 1200, and is stored
    // in the motor row together with the page.
    EXPECT_DOUBLE_EQ(row["SZBSUMME"].asNumber(), 2400);
    EXPECT_EQ(text(row["VERSSPARTE"]), "Kraftfahrt");

    // Reopened: the same row, the values shown again.
    auto again = open(number_);
    // Only the first five characters are compared, so blanks that the control may show behind the
    // text do not matter.
    EXPECT_EQ(one(*again).control("SLEDECKKARTE")->text().substr(0, 5), "DK-99");
    EXPECT_EQ(one(*again).control("CMBHERSTELLER")->text(), "Eigenbau Müller");
    EXPECT_EQ(one(*again).control("SLENEUWERT")->text(), "20.000,00");
    EXPECT_EQ(two(*again).control("CMBSTELLPLATZ")->text(), "Carport");
    EXPECT_TRUE(two(*again).control<gui::CheckBox>("CHKKAT")->isChecked());
    closeWith(*again);
    EXPECT_EQ(motorRows(number_).size(), 1u);
}

TEST_F(MotorPagesTest, ARowBehindManyRowsOfTheCustomerIsFoundAndAMissingOneAppended) {
    // The contract's row moved behind 120 rows of the same customer.
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "VKFZ.dbf"));
        ASSERT_TRUE(t.setIndex(folder_ + "VKFZ.ntx"));
        ASSERT_TRUE(t.setIndex(folder_ + "VKFZ2.ntx"));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.fieldGet("V_NR").asNumber() == number_) t.deleteRecord();
        // Runs 121 times: rows 0 to 119 get the contract numbers 90000 to 90119, and the last one
        // gets number_. All carry the same customer, so a search that stops at the customer's
        // first rows would miss the right one.
        for (int i = 0; i <= 120; ++i) {
            ASSERT_TRUE(t.append());
            t.fieldPut("ADRESSNR", rt::Value(contract(number_).adressnr));
            t.fieldPut("NNAME", rt::Value(contract(number_).nname));
            t.fieldPut("V_NR", rt::Value(i < 120 ? 90000.0 + i : double(number_)));
            // Marks the one row that belongs to the contract. If the page failed to find it and
            // appended another, the control would come up without "Golfer".
            if (i == 120) t.fieldPut("TYPREIHE", rt::Value("Golfer"));
        }
        t.commit();
    }
    auto dialog = open(number_);
    EXPECT_EQ(one(*dialog).control("SLETYPREIHE")->text().substr(0, 6), "Golfer");
    closeWith(*dialog);
    ASSERT_EQ(motorRows(number_).size(), 1u);

    // Without a row: one is appended with the key data and the plate, and shown empty.
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "VKFZ.dbf"));
        ASSERT_TRUE(t.setIndex(folder_ + "VKFZ.ntx"));
        ASSERT_TRUE(t.setIndex(folder_ + "VKFZ2.ntx"));
        // Only the contract's row goes; the 120 others of this customer stay. The page thus meets
        // many rows of the customer and must still see that none is the contract's, rather than
        // take over a neighbour.
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.fieldGet("V_NR").asNumber() == number_) t.deleteRecord();
        t.commit();
    }
    // Has to be stored before open(), since the appended row takes its plate from the contract.
    // The first 11 characters are "HH-AB 1234 " and the blank at the end is trimmed, so
    // "Zweitwagen" is left out.
    prepareContract({{"ORT_S_FZKZ", rt::Value("HH-AB 1234 Zweitwagen")}});
    auto fresh = open(number_);
    EXPECT_EQ(one(*fresh).control("SLEKFZKZ")->text(), "HH-AB 1234");
    EXPECT_EQ(one(*fresh).control("SLENEUWERT")->text(), "0,00");
    EXPECT_EQ(one(*fresh).control("CMBAN")->text(), "");
    closeWith(*fresh);
    const auto rows = motorRows(number_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(text(rows[0].at("ADRESSNR")), contract(number_).adressnr);
    EXPECT_EQ(text(rows[0].at("KFZKZ")), "HH-AB 1234");
    EXPECT_EQ(text(rows[0].at("GESELL")), contract(number_).insurer);
    // For an appended row the published record number must be the new one, or later steps that go
    // by KFZAKTSATZ would meet the deleted row.
    EXPECT_EQ(GETSETGLOBAL("KFZAKTSATZ").asNumber(), rows[0].at("#").asNumber());
}

TEST_F(MotorPagesTest, ThePolicyNumberTypedOnTheGeneralPageReachesTheMotorRow) {
    auto dialog = open(number_);
    dialog->general()->control("SLEVERSNR")->setText("KFZ-0815");
    closeWith(*dialog);
    // The number is typed on the general page, which does not own the motor table, so closing the
    // dialog has to pass it on to the motor row.
    EXPECT_EQ(text(motorRows(number_)[0].at("VERSNR")), "KFZ-0815");
}

// --- pick lists ---------------------------------------------------------------------------------

TEST_F(MotorPagesTest, PickListsKeepStoredValuesTheyDoNotOfferAndFitTheirFields) {
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "VKFZ.dbf"));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.fieldGet("V_NR").asNumber() == number_) {
                t.fieldPut("AN", rt::Value("Werkstatt"));
                t.fieldPut("TARIFGRUPP", rt::Value("Beamte alt"));
                // These are 25 characters, the list entry cut off by the field. The page must
                // recognise the full entry "Tiefgarage mit verschließbarer Gitterbox" by this
                // beginning and show it, yet the cut text is what stands in the table again after
                // saving.
                t.fieldPut("STELLPLATZ", rt::Value("Tiefgarage mit verschließ"));
                t.fieldPut("NUTZUNG", rt::Value("Taxi"));
            }
        t.commit();
    }
    auto dialog = open(number_);
    DLGKFZ& p1 = one(*dialog);
    DLGKFZ2& p2 = two(*dialog);
    EXPECT_EQ(p1.control("CMBAN")->text(), "Werkstatt");
    EXPECT_EQ(p1.control("CMBTARIFGRUPP")->text(), "Beamte alt");
    EXPECT_EQ(p2.control("CMBSTELLPLATZ")->text(), "Tiefgarage mit verschließbarer Gitterbox");
    EXPECT_EQ(p2.control("CMBNUTZUNG")->text(), "Taxi");
    // The sorted lists; vehicle kinds by their numbers, cut to the 60 characters of KFZART.
    auto* tariffs = p1.control<gui::ComboBox>("CMBTARIFGRUPP");
    // The stored "Beamte alt" is not offered by the list, so it was added, and it was sorted in
    // rather than put at the end: it comes before "Landwirt".
    EXPECT_EQ(tariffs->itemText(0), "Beamte alt");
    EXPECT_EQ(tariffs->itemText(1), "Landwirt");
    auto* kinds = p1.control<gui::ComboBox>("CMBKFZART");
    ASSERT_GE(kinds->itemCount(), 4);
    // Sorted as numbers, 3 comes before 12 and 112; sorted as texts, "112 Lieferwagen" would be
    // first. The blank entry stands behind the numbered kinds here, while the list of makers
    // begins with it.
    EXPECT_EQ(kinds->itemText(0), "3 Krad");
    EXPECT_EQ(kinds->itemText(1), rt::trim(rt::left(kLongKind, 60)));
    EXPECT_EQ(kinds->itemText(3), " ");
    EXPECT_EQ(p1.control<gui::ComboBox>("CMBHERSTELLER")->itemText(0), " ");
    kinds->setCurrentItem(1);
    closeWith(*dialog);
    const auto row = motorRows(number_)[0];
    EXPECT_EQ(text(row.at("AN")), "Werkstatt");
    EXPECT_EQ(text(row.at("TARIFGRUPP")), "Beamte alt");
    EXPECT_EQ(text(row.at("STELLPLATZ")), "Tiefgarage mit verschließ");
    EXPECT_EQ(text(row.at("NUTZUNG")), "Taxi");
    EXPECT_EQ(text(row.at("KFZART")), rt::trim(rt::left(kLongKind, 60)));
    // The cut text has to be found in the list again on reopening. That works because the list
    // entries are cut to the same 60 characters as the field.
    auto again = open(number_);
    EXPECT_EQ(one(*again).control("CMBKFZART")->text(), rt::trim(rt::left(kLongKind, 60)));
    closeWith(*again);
}

TEST_F(MotorPagesTest, AContractLockedElsewhereShowsItsRowAndWritesNothing) {
    // The stored row is shown; nothing reaches it while the contract is locked elsewhere.
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "VKFZ.dbf"));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.fieldGet("V_NR").asNumber() == number_) t.fieldPut("TYPREIHE", rt::Value("Alt"));
        t.commit();
    }
    // Changes no field. The lock below takes table_.recNo() right after it and relies on table_
    // standing on the contract's row.
    prepare(number_, {});
    dbf::DbServer other;
    ASSERT_TRUE(other.open(folder_ + "Vertrag.dbf"));
    // The lock is held by a second server and has to be in place before the dialog opens, because
    // opening decides on READONLY. It stays until the dialog is closed, so saving on the way out
    // is covered too.
    ASSERT_TRUE(other.rlock(table_.recNo()));
    gui::test::ModalScript script;
    // Queued before open(), as the message that the contract is locked comes up while the dialog
    // is being opened.
    script.expectBox(gui::BoxAnswer::Ok, "gesperrt");
    auto dialog = open(number_);
    ASSERT_TRUE(dialog->READONLY());
    EXPECT_EQ(one(*dialog).control("SLETYPREIHE")->text().substr(0, 3), "Alt");
    EXPECT_FALSE(one(*dialog).control("SLETYPREIHE")->isEnabled());
    EXPECT_FALSE(two(*dialog).control("PSHSZBNEU")->isEnabled());
    // Setting the text from the program works even though the control is disabled. The three calls
    // after it go straight to the pages' methods, past the disabled buttons, so each of them has
    // to respect the read-only state itself.
    one(*dialog).control("SLETYPREIHE")->setText("Neu");
    one(*dialog).ZWISCHENSPEICHERNNR("X-1");
    one(*dialog).PSHSPEICHERN();
    two(*dialog).PSHDEM2EUR();
    script.expectDialog("DLGTABVERTRAEGE",
                        [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHOK")->click(); });
    dialog->show();
    other.close();
    const auto rows = motorRows(number_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(text(rows[0].at("TYPREIHE")), "Alt");
    EXPECT_NE(text(rows[0].at("VERSNR")), "X-1");
    // The first accessory still has its 400; a conversion that got through would have left 204.52.
    EXPECT_DOUBLE_EQ(motorRows(number_, "VKFZSZB.dbf")[0].at("SZBWERT").asNumber(), 400);
}

// --- lookup lists --------------------------------------------------------------------------------

TEST_F(MotorPagesTest, TheMakerListIsReloadedAfterItsLookupDialogKeepingTheShownMaker) {
    auto dialog = open(number_);
    DLGKFZ& p1 = one(*dialog);
    auto* makers = p1.control<gui::ComboBox>("CMBHERSTELLER");
    EXPECT_EQ(makers->itemCount(), 4);
    p1.control<gui::PushButton>("PSHHERSTELLER")->click();
    int lookups = 0;
    // The lookup dialog is not modal: the click returns with it open, and it is found among the
    // children of the page.
    for (gui::Window* w : p1.children()) lookups += w->isA("DLGDATENTABELLE");
    EXPECT_EQ(lookups, 1);
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "TabHerst.dbf"));
        ASSERT_TRUE(t.setIndex(folder_ + "TabHerst.ntx"));
        ASSERT_TRUE(t.append());
        t.fieldPut("TABINHALT", rt::Value("Bergwagen"));
        t.commit();
    }
    // What the lookup dialog sends when it is left with OK.
    ASSERT_TRUE(p1.runCommand("HERSTELLERREFRESH"));
    EXPECT_EQ(makers->itemCount(), 5);
    // Sorted, the list is now blank, Adlerwerk, Bergwagen, Wolfsberg, Zebra Motoren. The new maker
    // takes index 2, where Wolfsberg stood, so the shown maker has to be kept by its text; keeping
    // the index would switch it to Bergwagen.
    EXPECT_EQ(makers->itemText(2), "Bergwagen");
    EXPECT_EQ(makers->text(), "Wolfsberg");
    closeWith(*dialog);
}

// --- currency ----------------------------------------------------------------------------------

TEST_F(MotorPagesTest, TheCurrencySwitchConvertsNewValueAccessoriesAndTotalTogether) {
    // The contract has to be in DM before the dialog opens, so that the first switch below really
    // goes from DM to euro.
    prepareContract({{"WAEHRUNG", rt::Value("DEM")}});
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "VKFZ.dbf"));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (t.fieldGet("V_NR").asNumber() == number_) t.fieldPut("NEUWERT", rt::Value(20000.0));
        t.commit();
    }
    auto dialog = open(number_);
    DLGKFZ& p1 = one(*dialog);
    // The third motor page converts its cover texts too and asks to check those it could not.
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Selbstbeteiligung und Deckungssummen")
        .expectBox(gui::BoxAnswer::Ok, "Selbstbeteiligung und Deckungssummen");
    // Typed but not saved: replaced by the converted stored value.
    p1.control<fw::SLENUMERIC>("SLENEUWERT")->VALUE(5);
    dialog->general()->control<gui::PushButton>("PSHDEM2EUR")->click();
    // 20000 / 1.95583 rounds to 10225.84. Had the typed 5 been converted, 2,56 would stand here.
    EXPECT_EQ(p1.control("SLENEUWERT")->text(), "10.225,84");
    // 400, 800, 1200 DM: each converted, the total of the converted values.
    EXPECT_EQ(two(*dialog).control("SLESZBSUMME")->text(), "1.227,10");
    // Column 1 holds the value: 400 / 1.95583 gives 204.52. The other two rows become 409.03 and
    // 613.55, and the three make the 1227.10 shown as total.
    EXPECT_EQ(two(*dialog).control<gui::ListView>("LVSZB")->rowText(0, 1), "204,52");
    // Already written, whatever way the dialog is left.
    EXPECT_DOUBLE_EQ(motorRows(number_)[0].at("SZBSUMME").asNumber(), 1227.10);
    double sum = 0;
    for (const auto& r : motorRows(number_, "VKFZSZB.dbf")) sum += r.at("SZBWERT").asNumber();
    EXPECT_DOUBLE_EQ(sum, 1227.10);

    dialog->general()->control<gui::PushButton>("PSHEUR2DEM")->click();
    // 10225.84 * 1.95583 is 20000.0046, which rounds to the old amount. A single value need not
    // come back so exactly: the first accessory returns as 400.01.
    EXPECT_EQ(p1.control("SLENEUWERT")->text(), "20.000,00");
    // 400.01 + 799.99 + 1200.00: the rows converted back, not the total.
    EXPECT_EQ(two(*dialog).control("SLESZBSUMME")->text(), "2.400,00");
    closeWith(*dialog);
    EXPECT_DOUBLE_EQ(motorRows(number_)[0].at("NEUWERT").asNumber(), 20000.00);
    EXPECT_DOUBLE_EQ(motorRows(number_)[0].at("SZBSUMME").asNumber(), 2400.00);
}

// --- accessories --------------------------------------------------------------------------------

TEST_F(MotorPagesTest, AccessoriesAreTakenOverChangedAndDeletedThroughTheirDialog) {
    auto dialog = open(number_);
    DLGKFZ2& p2 = two(*dialog);
    auto* list = p2.control<gui::ListView>("LVSZB");
    // Collects the accessory dialogs still open under the page. An ended dialog can remain among
    // the children, so isDestroyed() is asked as well. Call it anew after each click, since the
    // result is only a snapshot.
    auto dialogs = [&] {
        std::vector<DLGKFZSZB*> out;
        for (gui::Window* w : p2.children())
            if (auto* d = dynamic_cast<DLGKFZSZB*>(w); d && !d->isDestroyed()) out.push_back(d);
        return out;
    };

    // Nothing selected: the message, nothing opened.
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst ein Sonderzubehör an!");
        p2.control<gui::PushButton>("PSHSZBBEARBEITEN")->click();
    }
    EXPECT_TRUE(dialogs().empty());

    // New: a value is needed first, then a kind; the master kind picked, taken over.
    p2.control<gui::PushButton>("PSHSZBNEU")->click();
    ASSERT_EQ(dialogs().size(), 1u);
    DLGKFZSZB& add = *dialogs()[0];
    EXPECT_EQ(add.caption(), "Tabelle KFZ-Sonderzubehör");
    auto* master = add.control<gui::ListView>("LVSZBTAB");
    ASSERT_EQ(master->rowCount(), 3);
    EXPECT_TRUE(master->gridLines());
    {
        // The value is checked before the kind. The first click has neither and gets the message
        // about the value; the second has 350 but no kind and gets the other one. The boxes must
        // be queued in this order.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "nicht ohne Wert")
            .expectBox(gui::BoxAnswer::Ok, "Bitte wählen Sie vorher ein Sonderzubehör");
        add.control<gui::PushButton>("PSHOK")->click();
        add.control<fw::SLENUMERIC>("SLESZBWERT")->VALUE(350);
        add.control<gui::PushButton>("PSHOK")->click();
    }
    // Row 1 is "Radio", as the master list is sorted: Navigationssystem, Radio, Radio mit CD.
    // Selecting alone fills nothing in; the button after it copies the kind into the dialog's
    // field.
    master->selectRow(1);
    add.control<gui::PushButton>("PSHAUSWAHLSZBTAB")->click();
    EXPECT_EQ(add.control("SLESZBART")->text(), "Radio");
    add.control<gui::PushButton>("PSHOK")->click();
    EXPECT_TRUE(dialogs().empty());
    // The new row stands last, because accessories are listed in the order added. The total
    // follows at once: 2400 + 350 = 2750.
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_EQ(list->rowText(3, 0), "Radio");
    EXPECT_EQ(p2.control("SLESZBSUMME")->text(), "2.750,00");

    // Change the value of the selected line: only the value can change.
    list->selectRow(3);
    p2.control<gui::PushButton>("PSHSZBBEARBEITEN")->click();
    ASSERT_EQ(dialogs().size(), 1u);
    DLGKFZSZB& change = *dialogs()[0];
    // The same dialog class serves for adding and for changing, and the mode decides which. In
    // this one the kind is locked and the stored value is shown for editing.
    EXPECT_EQ(change.mode(), DLGKFZSZB::Mode::AccessoryChange);
    EXPECT_FALSE(change.control("SLESZBART")->isEnabled());
    EXPECT_EQ(change.control("SLESZBWERT")->text(), "350,00");
    change.control<fw::SLENUMERIC>("SLESZBWERT")->VALUE(499.5);
    change.control<gui::PushButton>("PSHOK")->click();
    EXPECT_EQ(list->rowText(3, 1), "499,50");

    // Delete: No keeps it, Yes removes it at once.
    list->selectRow(3);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, "wirklich aus dem Vertrag löschen?")
            .expectBox(gui::BoxAnswer::Yes, "Radio");
        p2.control<gui::PushButton>("PSHSZBLOESCHEN")->click();
        EXPECT_EQ(list->rowCount(), 4);
        // Selected again after the refused deletion, so the second click does not depend on the
        // selection having survived the question.
        list->selectRow(3);
        p2.control<gui::PushButton>("PSHSZBLOESCHEN")->click();
    }
    EXPECT_EQ(list->rowCount(), 3);
    // Checked before the dialog is closed: the deletion is already in the table and does not wait
    // for the contract to be saved.
    EXPECT_EQ(motorRows(number_, "VKFZSZB.dbf").size(), 3u);
    closeWith(*dialog);
}

TEST_F(MotorPagesTest, TheMasterListIsKeptInTheAccessoryDialog) {
    auto dialog = open(number_);
    DLGKFZ2& p2 = two(*dialog);
    p2.control<gui::PushButton>("PSHSZBNEU")->click();
    DLGKFZSZB* d = nullptr;
    for (gui::Window* w : p2.children())
        if (auto* x = dynamic_cast<DLGKFZSZB*>(w)) d = x;
    ASSERT_NE(d, nullptr);
    auto* master = d->control<gui::ListView>("LVSZBTAB");
    // New entry.
    d->control<gui::PushButton>("PSHNEUSZBTAB")->click();
    EXPECT_EQ(d->control("GRPARTSZB")->text(), "Zur Übernahme in Stammdaten");
    // PSHOK changes its task with the mode: here it saves the entry to the master list, in
    // take-over mode it hands the kind to the contract. The list is disabled meanwhile, so the
    // selection cannot change under the edit.
    EXPECT_EQ(d->control("PSHOK")->text(), "&Speichern");
    EXPECT_FALSE(d->control("LVSZBTAB")->isEnabled());
    // A kind the list cannot hold is said before it is appended, and stays to be corrected.
    d->control("SLESZBART")->setText("Dachbox ✓");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“ kann in der Tabelle");
        d->control<gui::PushButton>("PSHOK")->click();
    }
    // The refused text must leave the dialog in the mode for new entries. Falling back to
    // take-over would make the next click on PSHOK hand over a kind instead of saving it.
    EXPECT_EQ(d->mode(), DLGKFZSZB::Mode::NewEntry);
    EXPECT_EQ(d->control("SLESZBART")->text(), "Dachbox ✓");
    d->control("SLESZBART")->setText("Dachbox");
    d->control<gui::PushButton>("PSHOK")->click();
    EXPECT_EQ(d->mode(), DLGKFZSZB::Mode::TakeOver);
    EXPECT_EQ(d->control("PSHOK")->text(), "Übe&rnehmen");
    EXPECT_EQ(d->control("SLESZBART")->text(), "");
    ASSERT_EQ(master->rowCount(), 4);
    // Three entries and the new one make four, and "Dachbox" sorts in front of
    // "Navigationssystem".
    EXPECT_EQ(master->rowText(0, 0), "Dachbox");
    // Changed.
    master->selectRow(0);
    d->control<gui::PushButton>("PSHBEARBEITENSZBTAB")->click();
    EXPECT_EQ(d->control("SLESZBART")->text(), "Dachbox");
    d->control("SLESZBART")->setText("Dachbox gross");
    d->control<gui::PushButton>("PSHOK")->click();
    EXPECT_EQ(master->rowText(0, 0), "Dachbox gross");
    // Deleted after the question; the contract's rows stay.
    master->selectRow(0);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, "Möchten Sie das Sonderzubehör \r\nDachbox gross");
        d->control<gui::PushButton>("PSHLOESCHENSZBTAB")->click();
    }
    EXPECT_EQ(master->rowCount(), 3);
    // The master list and the contracts' accessories are separate tables; deleting a kind from the
    // first must not touch rows that use it.
    EXPECT_EQ(motorRows(number_, "VKFZSZB.dbf").size(), 3u);
    // "&Abbrechen" in take-over mode ends it without writing.
    d->control<gui::PushButton>("PSHABBRUCH")->click();
    // The object can still be asked here although its window has ended, which is why searches
    // through the children have to look at isDestroyed().
    EXPECT_TRUE(d->isDestroyed());
    closeWith(*dialog);
}

TEST_F(MotorPagesTest, AnOpenAccessoryDialogEndsWithItsPageAndWritesNothing) {
    auto dialog = open(number_);
    two(*dialog).control<gui::PushButton>("PSHSZBNEU")->click();
    closeWith(*dialog);
    // The contract dialog goes while its accessory dialog was never closed by hand. The events are
    // then worked off, so that the list of top-level windows below no longer shows ones that are
    // just going away.
    dialog.reset();
    QApplication::processEvents();
    EXPECT_EQ(motorRows(number_, "VKFZSZB.dbf").size(), 3u);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == "Tabelle KFZ-Sonderzubehör");
}

// Both pages and the accessories' table as the modal dialog shows them, kept in
// build/screenshots/: the builder's vehicle on the first page, its accessories and their total on
// the second, the accessory kinds in the table.
TEST_F(MotorPagesTest, BothPagesAndTheAccessoryTableAsShown) {
    auto dialog = open(number_);
    gui::test::ModalScript script;
    // Counts the accessory dialogs met inside the script. Without it the test would pass even if
    // the button opened none, because the loop with its checks would simply not run.
    int tables = 0;
    script.expectDialog("DLGTABVERTRAEGE", [&](gui::DialogWindow& d) {
        screenshot(d, "DLGKFZ", "motor_page_1");
        EXPECT_EQ(one(*dialog).control("CMBHERSTELLER")->text(), "Wolfsberg");
        screenshot(d, "DLGKFZ2", "motor_page_2");
        EXPECT_EQ(two(*dialog).control<gui::ListView>("LVSZB")->rowCount(), 3);
        EXPECT_EQ(two(*dialog).control("SLESZBSUMME")->text(), "2.400,00");
        two(*dialog).control<gui::ListView>("LVSZB")->selectRow(0);
        two(*dialog).control<gui::PushButton>("PSHSZBNEU")->click();
        for (gui::Window* w : two(*dialog).children())
            if (auto* a = dynamic_cast<DLGKFZSZB*>(w); a != nullptr && !a->isDestroyed()) {
                ++tables;
                QApplication::processEvents();
                EXPECT_EQ(a->caption(), "Tabelle KFZ-Sonderzubehör");
                EXPECT_EQ(a->control<gui::ListView>("LVSZBTAB")->rowCount(), 3);
                EXPECT_TRUE(testsupport::screenshot(*a, "motor_accessories"));
                // Left with "&Abbrechen", so nothing is added to the contract before the outer
                // dialog is closed.
                a->control<gui::PushButton>("PSHABBRUCH")->click();
            }
        d.control<gui::PushButton>("PSHOK")->click();
    });
    // Everything in the script above runs inside this call, which returns once PSHOK has been
    // clicked; only then does the count hold its final value.
    dialog->show();
    EXPECT_EQ(tables, 1);
}

}  // namespace
