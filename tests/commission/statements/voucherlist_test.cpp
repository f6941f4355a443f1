// The voucher list window over real tables: its filters, footers and order, new, edit and
// delete with rights and locks, the allocation hand-over to the main window, and the voucher
// search on the listed vouchers.

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/shell/winshell.h"
#include "commission/statements/statementsregister.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "commission/statements/dlgsuchenbeleg.h"
#include "framework/commission/serverobject.h"
#include "framework/commission/dtawindow.h"
#include "framework/changegroups.h"
#include "framework/serviceregistry.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/strings.h"
#include "platform/grid/browser.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/files.h"
#include "statementstest.h"
#include "tests/support/formcheck.h"
#include "tests/support/fulldisk.h"
#include "tests/support/gateheld.h"
#include "tests/support/screenshot.h"

namespace {

using gui::BoxAnswer;
using statementstest::VoucherRow;

using statementstest::day;

class VoucherList : public statementstest::StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        addAgreement("Alsenia", true);
        addAgreement("ALSENIA ", true);
        addAgreement("Harle Leben", true);
        addAgreement("Ohne Vertrag", false);
        // Missing, done, begun, missing, without voucher date, dated after 2029.
        addVoucher({.id = 1,
                    .gesell = "Alsenia",
                    .gesDatum = day(10, 1, 2026),
                    .provBetrag = 100,
                    .provStoRes = 10,
                    .provSumme = 110});
        addVoucher({.id = 2,
                    .gesell = "Harle Leben",
                    .gesDatum = day(11, 1, 2026),
                    .provBetrag = 200,
                    .zuOrdnung = true,
                    .zuOrdW = 200});
        addVoucher({.id = 3,
                    .gesell = "Alsenia",
                    .gesDatum = day(12, 1, 2026),
                    .provBetrag = 300,
                    .zuOrdW = 50});
        addVoucher({.id = 4,
                    .gesell = "Alsenia",
                    .belegNr = "AZ-9",
                    .gesDatum = day(1, 1, 1980),
                    .provBetrag = 1234567.5,
                    .provSumme = 0.5});
        addVoucher({.id = 5, .gesell = "Alsenia", .provBetrag = 7});
        addVoucher({.id = 6, .gesell = "Alsenia", .gesDatum = day(1, 1, 2030), .provBetrag = 9});
        addVoucher({.id = 7,
                    .gesell = "Harle Leben",
                    .gesDatum = day(31, 12, 2029),
                    .provBetrag = 1,
                    .zuOrdnung = true});
    }

    static void choose(prov::DTAPROVGESELLPA& window, const char* list, const std::string& text) {
        auto* combo = window.control<gui::ComboBox>(list);
        combo->chooseItem(combo->findItem(text));
    }

    static void typeDate(prov::DTAPROVGESELLPA& window, const char* edit, const char* text) {
        gui::Control* control = window.control(edit);
        control->setText(text);
        window.EDITFOCUSCHANGE({control, false});
    }

    // Narrows the list to the vouchers dated 1980 to 2029: voucher 4, then 1.
    static void datedFrom1980To2029(prov::DTAPROVGESELLPA& window) {
        typeDate(window, "SLEBELEGDATUMVON", "01.01.1980");
        typeDate(window, "SLEBELEGDATUMBIS", "31.12.2029");
    }
};

TEST_F(VoucherList, AFreshWindowListsTheMissingAllocationsNewestFirstWithFooters) {
    prov::DTAPROVGESELLPA window(nullptr, data());
    ASSERT_TRUE(window.opened());
    EXPECT_EQ(window.caption(), "Gesellschaft [Provisionsabrechnung]");
    EXPECT_EQ(window.insurers(), (std::vector<std::string>{"<alle>", "Alsenia", "Harle Leben"}));
    EXPECT_EQ(window.control<gui::ComboBox>("CMBBELEGSTATUS")->text(), "Belegzuordnung fehlt");
    // Without bounds every date is listed, the voucher without one as well (5).
    EXPECT_EQ(listedIds(window), (std::vector<int>{6, 5, 4, 1}));
    grid::Browser* grid = window.BBBELEGE();
    EXPECT_EQ(grid->ColumnCount(), 20);
    EXPECT_EQ(grid->cellText(1, 5), "01.01.2030");
    EXPECT_EQ(grid->cellText(2, 5), "");
    EXPECT_EQ(grid->cellText(3, 3), "Alsenia");
    EXPECT_EQ(grid->cellText(3, 5), "01.01.1980");
    EXPECT_EQ(grid->cellText(3, 13), "");
    EXPECT_EQ(grid->cellText(3, 6), "AZ-9");
    EXPECT_EQ(grid->cellText(3, 7), "1.234.567,50");
    EXPECT_EQ(grid->cellCheck(3, 8), false);
    EXPECT_EQ(grid->footerText(3), "4 Vorgänge");
    EXPECT_EQ(grid->footerText(7), "1.234.683,50");
    EXPECT_EQ(grid->footerText(17), "10,00");
    EXPECT_EQ(grid->footerText(18), "110,50");
    // The first listed voucher is current.
    EXPECT_EQ(window.vouchers()->fieldGet("BelegID").asNumber(), 6);
    EXPECT_EQ(window.SHOWICON(), "ICOCHK_OFF");
    EXPECT_TRUE(testsupport::screenshot(window, "voucherlist"));
}

// The grid reads its rows as they come into sight, so its columns are made for what they can
// show: the longest line group and insurer name, dates, and amounts of their fields' full
// width, each caption whole. The list of that insurer shows them; its empty list must be made
// as wide, with nothing in it yet to measure.
TEST_F(VoucherList, EveryColumnShowsItsCaptionAndItsWidestValueWhole) {
    addAgreement("Versicherung AG", true);
    addVoucher({.id = 8,
                .gesell = "Versicherung AG",
                .sparte = "ohne Spartentrennung",
                .belegNr = "AZ-2026-0001",
                .gesDatum = day(28, 12, 2026),
                .eingangDat = day(28, 12, 2026),
                .provBetrag = 9999999.99,
                .provStoRes = 999999.99,
                .provSumme = 9999999.99,
                .ktoBezeich = "Girokonto"});
    prov::DTAPROVGESELLPA window(nullptr, data());
    ASSERT_TRUE(window.opened());
    window.show();
    processEvents();
    choose(window, "CMBGESELLSCHAFT", "Versicherung AG");
    for (const char* state : {"Belegzuordnung fehlt", "Belegzuordnung erledigt"}) {
        SCOPED_TRACE(state);
        choose(window, "CMBBELEGSTATUS", state);
        processEvents();
        ASSERT_EQ(listedIds(window).size(), std::string_view(state).ends_with("fehlt") ? 1u : 0u);
        for (const gui::test::Misfit& misfit : gui::test::misfits(window))
            ADD_FAILURE() << gui::test::describe("DTAPROVGESELLPA", misfit);
        const QHeaderView* header = window.BBBELEGE()->view()->horizontalHeader();
        const int line = header->sectionSize(3);
        EXPECT_GE(line, QFontMetrics(window.BBBELEGE()->view()->font())
                            .horizontalAdvance("ohne Spartentrennung"));
    }
    EXPECT_TRUE(testsupport::screenshot(window, "voucherlist_widest"));
}

TEST_F(VoucherList, TheChoicesNarrowTheListAndItsFooters) {
    prov::DTAPROVGESELLPA window(nullptr, data());
    struct Case {
        const char* insurer;
        const char* state;
        const char* from;
        const char* to;
        std::vector<int> ids;
        const char* count;
    };
    const Case cases[] = {
        // Empty bounds do not restrict: the voucher without a date (5) and the one dated
        // 2030 (6) are listed.
        {"<alle>", "<alle>", "", "", {7, 6, 5, 4, 3, 2, 1}, "7 Vorgänge"},
        {"Alsenia", "<alle>", "", "", {6, 5, 4, 3, 1}, "5 Vorgänge"},
        {"<alle>", "Belegzuordnung erledigt", "", "", {7, 2}, "2 Vorgänge"},
        {"Harle Leben", "Belegzuordnung erledigt", "", "", {7, 2}, "2 Vorgänge"},
        {"<alle>", "Belegzuordnung begonnen", "", "", {3}, "1 Vorgang"},
        {"Harle Leben", "Belegzuordnung fehlt", "", "", {}, "keine Vorgänge"},
        // Both bounds are included.
        {"<alle>", "<alle>", "11.01.2026", "12.01.2026", {3, 2}, "2 Vorgänge"},
        // One bound: a voucher without a date lies in no range.
        {"<alle>", "<alle>", "13.01.2026", "", {7, 6}, "2 Vorgänge"},
        {"<alle>", "<alle>", "01.01.2030", "", {6}, "1 Vorgang"},
        {"<alle>", "<alle>", "", "31.12.2029", {7, 4, 3, 2, 1}, "5 Vorgänge"},
        {"<alle>", "<alle>", "", "31.12.2030", {7, 6, 4, 3, 2, 1}, "6 Vorgänge"},
    };
    for (const Case& c : cases) {
        // The beginning cleared first, so that no step leaves a range ending before it begins.
        typeDate(window, "SLEBELEGDATUMVON", "  .  .    ");
        typeDate(window, "SLEBELEGDATUMBIS", c.to[0] ? c.to : "  .  .    ");
        typeDate(window, "SLEBELEGDATUMVON", c.from[0] ? c.from : "  .  .    ");
        choose(window, "CMBGESELLSCHAFT", c.insurer);
        choose(window, "CMBBELEGSTATUS", c.state);
        EXPECT_EQ(listedIds(window), c.ids) << c.insurer << " " << c.state << " " << c.from;
        EXPECT_EQ(window.BBBELEGE()->footerText(3), c.count) << c.insurer << " " << c.state;
        if (c.ids.empty()) {
            for (int column : {7, 9, 10, 17, 18})
                EXPECT_EQ(window.BBBELEGE()->footerText(column), "0,00");
        } else {
            EXPECT_EQ(window.vouchers()->fieldGet("BelegID").asNumber(), c.ids.front());
        }
    }
    // A date typed but not left yet changes nothing.
    window.control("SLEBELEGDATUMVON")->setText("01.01.2027");
    EXPECT_EQ(listedIds(window).size(), 6u);
    // A date that does not exist is refused with a notice; the list keeps its bounds.
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok, "Das Datum \"31.02.2026\" gibt es nicht.");
    typeDate(window, "SLEBELEGDATUMVON", "31.02.2026");
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(listedIds(window).size(), 6u);
    choose(window, "CMBBELEGSTATUS", "Belegzuordnung erledigt");
    EXPECT_EQ(listedIds(window), (std::vector<int>{7, 2}));
}

// A range whose end lies before its beginning lists nothing: the list asks. "Nein" keeps the
// list as it was and the end as typed for correcting; "Ja" takes the range as it stands.
TEST_F(VoucherList, ARangeEndingBeforeItBeginsIsAskedAbout) {
    prov::DTAPROVGESELLPA window(nullptr, data());
    choose(window, "CMBBELEGSTATUS", "<alle>");
    typeDate(window, "SLEBELEGDATUMVON", "11.01.2026");
    const std::vector<int> fromThe11th{7, 6, 3, 2};
    EXPECT_EQ(listedIds(window), fromThe11th);
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::No,
                     "Das Belegdatum bis liegt vor dem Belegdatum von.\r\n(11.01.2026 bis "
                     "10.01.2026)\r\nSollen die Daten trotzdem so übernommen werden?");
    typeDate(window, "SLEBELEGDATUMBIS", "10.01.2026");
    EXPECT_EQ(listedIds(window), fromThe11th);
    EXPECT_EQ(window.control("SLEBELEGDATUMBIS")->text(), "10.01.2026");
    // Whatever applies the filter while the end waits for correcting keeps the bounds taken.
    choose(window, "CMBGESELLSCHAFT", "Alsenia");
    EXPECT_EQ(listedIds(window), (std::vector<int>{6, 3}));
    choose(window, "CMBGESELLSCHAFT", "<alle>");
    window.FILTERSETZEN();
    EXPECT_EQ(listedIds(window), fromThe11th);
    script.expectBox(BoxAnswer::Yes, "(12.01.2026 bis 10.01.2026)");
    typeDate(window, "SLEBELEGDATUMVON", "12.01.2026");
    EXPECT_TRUE(listedIds(window).empty());
    EXPECT_EQ(script.shown().size(), 2u);
}

TEST_F(VoucherList, TheCurrentVoucherStaysUntilAChoiceChanges) {
    addAccount(1, "Sparkasse", true);
    prov::DTAPROVGESELLPA window(nullptr, data());
    datedFrom1980To2029(window);
    window.show();
    processEvents();
    grid::Browser* grid = window.BBBELEGE();
    ASSERT_EQ(listedIds(window), (std::vector<int>{4, 1}));
    ASSERT_TRUE(grid->SetCurrentRow(2));
    const auto current = [&window] {
        return int(window.vouchers()->fieldGet("BelegID").asNumber());
    };
    // Activating, resizing, leaving a date edit untouched and choosing the same entries again.
    window.DEACTIVATE({});
    window.ACTIVATE({});
    const gui::Size size = window.clientSize();
    window.setClientSize({size.width + 30, size.height + 20});
    processEvents();
    datedFrom1980To2029(window);
    choose(window, "CMBGESELLSCHAFT", "<alle>");
    choose(window, "CMBBELEGSTATUS", "Belegzuordnung fehlt");
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(grid->CurrentRow(), 2);
    // The edit works on the voucher the user chose, and it stays current after saving.
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("SLEBELEGID")->text(), "1");
        d.control("SLEBEMERKUNG")->setText("geprüft");
        d.control<gui::PushButton>("PSHOK")->click();
    });
    window.control<gui::PushButton>("PSHBEARBEITEN")->click();
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(grid->recNoOfRow(grid->CurrentRow()), window.vouchers()->recNo());
    script.expectDialog("DLGPROVGESELL", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("SLEBELEGID")->text(), "1");
        d.control<gui::PushButton>("PSHABBRECHEN")->click();
    });
    window.CELLDOUBLECLICK({});
    // A changed choice applies the filter and starts at the top.
    typeDate(window, "SLEBELEGDATUMVON", "01.01.1981");
    EXPECT_EQ(listedIds(window), (std::vector<int>{1}));
    EXPECT_EQ(current(), 1);
    typeDate(window, "SLEBELEGDATUMVON", "  .  .    ");
    EXPECT_EQ(current(), 4);
}

TEST_F(VoucherList, WithoutInsurerAgreementsTheWindowDoesNotOpen) {
    std::filesystem::remove(dataFile("ProvSG.dbf"));
    prov::registerStatementServices();
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok,
                     "Es existieren noch keine Gesellschaften, bei welchen\r\n"
                     "die Markierung für eine vorhandene Provisionsverein-\r\nbarung");
    gui::Window owner;
    EXPECT_EQ(fw::createWindow("DTAPROVGESELLPA", owner), nullptr);
    processEvents();
    EXPECT_EQ(script.shown().at(0).title, "Hinweis");
}

TEST_F(VoucherList, AMissingVoucherTableIsMadeAndAnAgreementlessListHoldsOnlyAll) {
    std::filesystem::remove(dataFile("ProvGB.dbf"));
    std::filesystem::remove(dataFile("ProvSG.dbf"));
    ASSERT_TRUE(prov::STAMMPROVGESELL(data(), "Voll"));
    addAgreement("Ohne Vertrag", false);
    prov::DTAPROVGESELLPA window(nullptr, data());
    ASSERT_TRUE(window.opened());
    EXPECT_TRUE(os::fileExists(dataFile("ProvGB.dbf")));
    EXPECT_EQ(window.insurers(), (std::vector<std::string>{"<alle>"}));
    EXPECT_EQ(window.BBBELEGE()->rowCount(), 0);
    EXPECT_EQ(window.BBBELEGE()->footerText(3), "keine Vorgänge");
}

TEST_F(VoucherList, NewNeedsABankAccountAndSavesOverEveryVoucher) {
    prov::DTAPROVGESELLPA window(nullptr, data());
    datedFrom1980To2029(window);
    {
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok,
                         "Zur Erfassung von Gesellschaftsbelegen ist eine Bankverbindung");
        window.control<gui::PushButton>("PSHNEU")->click();
    }
    addAccount(1, "Sparkasse", true);
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [](gui::DialogWindow& d) {
        auto* insurer = d.control<gui::ComboBox>("CMBGESELL");
        insurer->setCurrentItem(insurer->findItem("Harle Leben"));
        d.control("SLEGESDATUM")->setText("01.02.2026");
        d.control<fw::SLENUMERIC>("SLEPROVBETRAG")->VALUE(50);
        d.control<fw::SLENUMERIC>("SLEPROVSUMME")->VALUE(50);
        d.control<gui::PushButton>("PSHOK")->click();
    });
    window.PSHNEU();
    // Numbered after the highest voucher, not the highest listed one; the list shows it first.
    EXPECT_EQ(listedIds(window), (std::vector<int>{8, 4, 1}));
    EXPECT_EQ(window.BBBELEGE()->footerText(3), "3 Vorgänge");
    // A cancelled dialog leaves the list filtered as before.
    script.expectDialog("DLGPROVGESELL", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHABBRECHEN")->click();
    });
    window.PSHNEU();
    EXPECT_EQ(listedIds(window), (std::vector<int>{8, 4, 1}));
}

TEST_F(VoucherList, RightsAndLocksGuardNewEditAndDelete) {
    prov::ISTADMINISTRATOR = false;
    prov::RECHTELISTE = {{rt::Symbol("PROVGESELLPA"), {true, false, false, false, false}}};
    prov::DTAPROVGESELLPA window(nullptr, data());
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok, "\"Anlegen von Gesellschafts-Provisionsabrechnungen\"")
        .expectBox(BoxAnswer::Ok, "\"Ändern von Gesellschafts-Provisionsabrechnungen\"")
        .expectBox(BoxAnswer::Ok, "\"Löschen von Gesellschafts-Provisionsabrechnungen\"");
    window.PSHNEU();
    window.PSHBEARBEITEN();
    window.PSHLOESCHEN();
    EXPECT_EQ(script.shown().at(0).title, "Berechtigung fehlt...");

    prov::ISTADMINISTRATOR = true;
    dbf::DbServer other;
    ASSERT_TRUE(other.open(dataFile("ProvGB.dbf"), true));
    const std::uint32_t record = window.vouchers()->recNo();
    ASSERT_TRUE(other.rlock(record));
    script.expectBox(BoxAnswer::Ok, "Benutzer bearbeitet und kann daher nicht geöffnet werden!")
        .expectBox(BoxAnswer::Ok, "Benutzer bearbeitet und kann daher nicht gelöscht werden!");
    window.CELLDOUBLECLICK({});
    window.PSHLOESCHEN();
    EXPECT_EQ(script.shown().back().title, "Netzwerkmeldung");
    other.close();
    EXPECT_EQ(voucherRows(), 7u);
}

TEST_F(VoucherList, EditingHoldsTheLockUntilTheDialogCloses) {
    prov::DTAPROVGESELLPA window(nullptr, data());
    datedFrom1980To2029(window);
    const std::uint32_t record = window.vouchers()->recNo();
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [this, record](gui::DialogWindow& d) {
        EXPECT_FALSE(voucherLockable(record));
        d.control("SLEBEMERKUNG")->setText("geprüft");
        d.control<gui::PushButton>("PSHOK")->click();
    });
    window.PSHBEARBEITEN();
    EXPECT_EQ(plainVoucherField("Bemerkung", record), "geprüft");
    EXPECT_TRUE(voucherLockable(record));
}

// While another workstation's save holds the commission tables' gate (an allocation that may be
// giving the voucher lines), the voucher is not deleted: the deletion says why and keeps it.
TEST_F(VoucherList, WhileAnotherWorkstationSavesAVoucherIsNotDeleted) {
    fw::registerDialog("DLGLOESCHEN", [](gui::Window*, const fw::Arguments&) { return 1; });
    prov::DTAPROVGESELLPA window(nullptr, data());
    datedFrom1980To2029(window);
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().changeGateWaitMilliseconds = 300;
    {
        const testsupport::GateHeldElsewhere other(
            fw::commissionChanges(prov::programFolder(), data()));
        ASSERT_TRUE(other.held());
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok, "wurde nicht gelöscht.");
        window.PSHLOESCHEN();
        EXPECT_NE(script.shown().at(0).text.find("anderen Arbeitsplatz"), std::string::npos);
    }
    dbf::dbSettings() = saved;
    EXPECT_EQ(voucherRows(), 7u);
}

// On a full disk (tests/support/fulldisk.h) a voucher's deletion says so and what to do; the
// voucher stays.
TEST_F(VoucherList, OnAFullDiskADeletionNamesTheFullDiskAndKeepsTheVoucher) {
    fw::registerDialog("DLGLOESCHEN", [](gui::Window*, const fw::Arguments&) { return 1; });
    using fulldisk::Point;
    fulldisk::runRows(fulldisk::inFolder(
        data(), {{"a voucher's deletion", fulldisk::kEveryPoint, [] {},
                  [&] { return std::to_string(voucherRows()); },
                  [&] {
                      prov::DTAPROVGESELLPA window(nullptr, data());
                      datedFrom1980To2029(window);
                      gui::test::ModalScript script;
                      script.expectBox(BoxAnswer::Ok, "nicht gelöscht");
                      window.PSHLOESCHEN();
                      return script.shown().empty() ? std::string() : script.shown()[0].text;
                  }}}));
}

TEST_F(VoucherList, AVoucherWithLinesIsNotDeletedAndDeletingNeverPacks) {
    {
        dbf::DbServer lines;
        ASSERT_TRUE(prov::openMasterTable(lines, data(), "TabProZ.dbf", 2));
        for (int i = 0; i < 2; ++i) {
            lines.append();
            lines.fieldPut("BelegID", 4);
            lines.commit();
        }
        // A line taken back (deleted) no longer binds voucher 1.
        lines.append();
        lines.fieldPut("BelegID", 1);
        lines.commit();
        lines.deleteRecord();
        lines.commit();
        lines.close();
    }
    std::vector<std::string> questions;
    int answer = 2;
    fw::registerDialog("DLGLOESCHEN", [&](gui::Window*, const fw::Arguments& args) {
        questions.push_back(args.at(0).asString());
        return answer;
    });
    prov::DTAPROVGESELLPA window(nullptr, data());
    datedFrom1980To2029(window);
    ASSERT_EQ(window.vouchers()->fieldGet("BelegID").asNumber(), 4);
    const std::uint32_t recordOf4 = window.vouchers()->recNo();
    {
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok,
                         "Der Provisionsbeleg 4 kann nicht gelöscht werden,\r\nweil ihm noch 2 "
                         "Verträge zugeordnet sind.\r\nBitte heben Sie zuerst die Zuordnung auf.");
        window.control<gui::PushButton>("PSHLOESCHEN")->click();
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(voucherRows(), 7u);
    EXPECT_TRUE(voucherLockable(recordOf4));
    // Voucher 1 has no lines left: asked, refused, asked again and deleted.
    ASSERT_TRUE(window.BBBELEGE()->SetCurrentRow(2));
    window.PSHLOESCHEN();
    EXPECT_EQ(voucherRows(), 7u);
    answer = 1;
    window.PSHLOESCHEN();
    EXPECT_EQ(questions, (std::vector<std::string>{"Provisionsbeleg 1", "Provisionsbeleg 1"}));
    EXPECT_EQ(voucherRows(), 6u);
    EXPECT_EQ(listedIds(window), (std::vector<int>{4}));
    EXPECT_EQ(window.BBBELEGE()->footerText(3), "1 Vorgang");
    // The shared table is not packed: every record keeps its number, the deleted one stays
    // marked until the reorganisation.
    dbf::DbServer raw;
    ASSERT_TRUE(raw.open(dataFile("ProvGB.dbf"), true));
    EXPECT_EQ(raw.lastRec(), 7u);
    ASSERT_TRUE(raw.goTo(1));
    EXPECT_TRUE(raw.deleted());
    EXPECT_EQ(raw.fieldGet("BelegID").asNumber(), 1);
    ASSERT_TRUE(raw.goTo(recordOf4));
    EXPECT_EQ(raw.fieldGet("BelegID").asNumber(), 4);
    raw.close();
    EXPECT_TRUE(voucherLockable(1));
}

TEST_F(VoucherList, AllocationHandsTheServerOnTheCurrentVoucherToTheMainWindow) {
    std::vector<std::vector<rt::Value>> arguments;
    std::vector<std::uint32_t> vouchersSeen;
    fw::registerWindowClass(
        "DTAPROVGESELLZUORDNEN",
        [&](gui::Window& owner, const fw::Arguments& args) -> gui::Window* {
            arguments.push_back(args);
            if (dbf::DbServer* server = fwc::serverOf(args.at(0)))
                vouchersSeen.push_back(std::uint32_t(server->fieldGet("BelegID").asNumber()));
            auto* window = new fwc::DTAWINDOW(&owner);
            window->deleteWhenDestroyed();
            return window;
        });
    prov::WINSHELL mainWindow;
    auto* window = new prov::DTAPROVGESELLPA(&mainWindow, data());
    window->deleteWhenDestroyed();
    datedFrom1980To2029(*window);
    window->vouchers()->skip(1);
    window->control<gui::PushButton>("PSHZUORDNEN")->click();
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(fwc::serverOf(arguments[0][0]), window->vouchers());
    EXPECT_EQ(vouchersSeen, (std::vector<std::uint32_t>{1}));
    // The list is refreshed after the hand-over; the allocated voucher stays current.
    EXPECT_EQ(window->vouchers()->fieldGet("BelegID").asNumber(), 1);
    // An empty list hands nothing over.
    auto* insurer = window->control<gui::ComboBox>("CMBGESELLSCHAFT");
    insurer->chooseItem(insurer->findItem("Harle Leben"));
    ASSERT_EQ(window->BBBELEGE()->rowCount(), 0);
    window->PSHZUORDNEN();
    EXPECT_EQ(arguments.size(), 1u);
    window->close();
    processEvents();
}

TEST_F(VoucherList, TheSearchFindsOnlyListedVouchers) {
    prov::DTAPROVGESELLPA window(nullptr, data());
    datedFrom1980To2029(window);
    struct Case {
        const char* id;
        const char* insurer;
        const char* number;
        const char* date;
        double amount;
        std::vector<const char*> boxes;
        int found;  // voucher id, 0 for none
    };
    const Case cases[] = {
        {"1", "Harle Leben", "", "", 0, {}, 1},
        // A completely allocated voucher is not listed under "Belegzuordnung fehlt".
        {"2",
         "",
         "",
         "",
         0,
         {"Der gesuchte Beleg mit der ID-Nr. 2\r\nkonnte nicht gefunden werden!",
          "Es konnte kein Beleg mit übereinstimmenden Daten gefunden werden!"},
         0},
        {"99", "Alsenia", "", "", 0, {"ID-Nr. 99"}, 1},
        {"", "", "", "", 0, {}, 4},
        {"", "alsenia", " az-9 ", "", 0, {}, 4},
        {"", "", "", "10.01.2026", 100, {}, 1},
        {"", "", "", "10.01.2026", 100.01, {"Es konnte kein Beleg"}, 0},
    };
    for (const Case& c : cases) {
        window.FILTERSETZEN();
        gui::test::ModalScript script;
        script.expectDialog("DLGSUCHENBELEG", [&c](gui::DialogWindow& d) {
            EXPECT_EQ(d.control<gui::ComboBox>("CMBGESELL")->text(), "<alle>");
            d.control("SLEBELEGID")->setText(c.id);
            if (c.insurer[0]) {
                auto* list = d.control<gui::ComboBox>("CMBGESELL");
                const std::string wanted = c.insurer;
                for (int i = 0; i < list->itemCount(); ++i)
                    if (rt::upper(list->itemText(i)) == rt::upper(wanted)) list->setCurrentItem(i);
            }
            d.control("SLEGESBELEGNR")->setText(c.number);
            if (c.date[0]) d.control("SLEGESDATUM")->setText(c.date);
            d.control<fw::SLENUMERIC>("SLEPROVBETRAG")->VALUE(c.amount);
            d.control<gui::PushButton>("PSHSUCHEN")->click();
            if (!d.isEnded()) d.control<gui::PushButton>("PSHSCHLIESSEN")->click();
        });
        for (const char* box : c.boxes) script.expectBox(BoxAnswer::Ok, box);
        window.PSHSUCHEN();
        EXPECT_EQ(window.vouchers()->order(), prov::kOrderAbsBelegId) << c.id;
        const int current = int(window.vouchers()->fieldGet("BelegID").asNumber());
        // Without a hit the server stands on the first listed voucher.
        EXPECT_EQ(current, c.found ? c.found : 4) << c.id << c.number;
        EXPECT_EQ(window.BBBELEGE()->recNoOfRow(window.BBBELEGE()->CurrentRow()),
                  window.vouchers()->recNo());
    }
}

TEST_F(VoucherList, ResizingMovesAndStretchesTheControlsByTheirFlags) {
    prov::DTAPROVGESELLPA window(nullptr, data());
    window.show();
    const gui::Rect grid = window.control("BBBELEGE")->geometry();
    const gui::Rect insurer = window.control("CMBGESELLSCHAFT")->geometry();
    const gui::Rect close = window.control("PSHOK")->geometry();
    const gui::Rect fresh = window.control("PSHNEU")->geometry();
    const gui::Size size = window.clientSize();
    window.setClientSize({size.width + 100, size.height + 40});
    processEvents();
    EXPECT_EQ(window.control("BBBELEGE")->geometry().width, grid.width + 100);
    EXPECT_EQ(window.control("BBBELEGE")->geometry().height, grid.height + 40);
    EXPECT_EQ(window.control("CMBGESELLSCHAFT")->geometry().x, insurer.x + 100);
    EXPECT_EQ(window.control("CMBGESELLSCHAFT")->geometry().y, insurer.y);
    EXPECT_EQ(window.control("PSHOK")->geometry().x, close.x + 100);
    EXPECT_EQ(window.control("PSHOK")->geometry().y, close.y + 40);
    EXPECT_EQ(window.control("PSHNEU")->geometry().x, fresh.x);
    EXPECT_EQ(window.control("PSHNEU")->geometry().y, fresh.y + 40);
}

TEST_F(VoucherList, TheWindowsAreReachedByName) {
    prov::registerStatementServices();
    gui::Window owner;
    for (const char* name : {"DTAPROVGESELLPA", "DTAPROVGESELLPE", "DTAPROVGESELLSEL"}) {
        gui::Window* window = fw::createWindow(name, owner);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(window->isA(name));
        window->close();
    }
    processEvents();
    EXPECT_TRUE(fw::hasDialog("DLGPROVGESELL"));
}

}  // namespace
