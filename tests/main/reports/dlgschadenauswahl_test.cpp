// The claim chooser over the scratch copy of a contract's claims, driven through the modal
// script: the rows in running order, the caption colours and the order after caption clicks,
// the striped rows, and the number handed back by "&Drucken", a double click and "&Abbrechen".

#include <gtest/gtest.h>

#include "main/reports/dlgschadenauswahl.h"
#include "main/shell/brush.h"
#include "main/shell/globalstore.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/recordtest.h"

namespace {

using reports::DLGSCHADENAUSWAHL;

// The sort and headline colours differ from each other and from the {1, 2, 3} that captionColor
// returns for a caption without a foreground, so an unset colour matches neither.
const gui::Color kSort{255, 0, 0};
const gui::Color kHeadline{0, 0, 160};
const gui::Color kStripe{200, 220, 240};

class ClaimChooser : public recordtest::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        SETGLOBAL("COLORFGSORTIERUNG", COLOR::make(kSort));
        SETGLOBAL("COLORFGHEADLINE", COLOR::make(kHeadline));
        SETGLOBAL("BRUSHBB", BRUSH::make(kStripe));
        const testdata::Contract* found = nullptr;
        // Takes the first contract with at least three claims: the kinds below need three records
        // to land on, and the double click later picks a row that exists only then.
        for (const testdata::Contract& c : contracts_)
            if (c.claims >= 3) {
                found = &c;
                break;
            }
        ASSERT_NE(found, nullptr);
        copyClaims(found->number, temp_);
        // Stored in reverse running order, with kinds that order differently.
        const char* const kinds[] = {"Sturm", "Brand", "Glasbruch"};
        int k = 0;
        // Numbers run down while the records run up. With four claims the records become 4 Sturm,
        // 3 Brand, 2 Glasbruch and 1 Zzz, so the order by number and the order by kind both differ
        // from the stored one.
        for (temp_.goTop(); !temp_.eof(); temp_.skip(), ++k)
            put(temp_, {{"SCHADZAHL", double(found->claims - k)},
                        {"SCHADENART", k < 3 ? kinds[k] : "Zzz"}});
        claimCount_ = found->claims;
    }
    static std::string cell(grid::Browser& b, int row, int column) {
        return rt::alltrim(b.cellText(row, column));
    }
    static gui::Color captionColor(grid::Browser& b, int column) {
        return b.GetOpenColumn(column)->CaptionView().foreground.value_or(gui::Color{1, 2, 3});
    }
    dbf::DbServer temp_;
    int claimCount_ = 0;
};

TEST_F(ClaimChooser, CaptionClicksOrderTheRowsAndADoubleClickChoosesTheRow) {
    DLGSCHADENAUSWAHL dialog(nullptr, 2, temp_, rt::Value(rt::Symbol("ADRESS")), true);
    gui::test::ModalScript script;
    // The script is set up before show(), because the lambda runs while the modal dialog is open
    // and works on that same dialog by reference.
    script.expectDialog("Schadenauswahl zum Vertrag", [&](gui::DialogWindow&) {
        grid::Browser& b = *dialog.browser();
        ASSERT_EQ(b.rowCount(), claimCount_);
        // Row r showing number r proves the sorting, since the records were stored from the
        // highest number down.
        for (int r = 1; r <= claimCount_; ++r) EXPECT_EQ(cell(b, r, 1), std::to_string(r));
        EXPECT_EQ(b.GetOpenColumn(3)->Caption(), "Art des Schadens:");
        EXPECT_EQ(captionColor(b, 1), kSort);
        for (int c = 2; c <= 5; ++c) EXPECT_EQ(captionColor(b, c), kHeadline) << c;
        EXPECT_EQ(b.rowBackground(2), std::optional<gui::Color>(kStripe));
        EXPECT_FALSE(b.rowBackground(1).has_value());

        // "Versicherungssparte:" changes nothing.
        dialog.CAPTIONCLICK({&b, 0, 4});
        EXPECT_EQ(cell(b, 1, 1), "1");
        EXPECT_EQ(captionColor(b, 1), kSort);

        dialog.CAPTIONCLICK({&b, 0, 3});
        std::vector<std::string> kinds;
        for (int r = 1; r <= claimCount_; ++r) kinds.push_back(cell(b, r, 3));
        EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
        EXPECT_EQ(cell(b, 1, 3), "Brand");
        EXPECT_EQ(captionColor(b, 3), kSort);
        EXPECT_EQ(captionColor(b, 1), kHeadline);
        // The stripe belongs to the position: row 2 holds another claim after the sorting and is
        // still striped.
        EXPECT_EQ(b.rowBackground(2), std::optional<gui::Color>(kStripe));

        // The row of "Glasbruch" (second in this order) chosen by a double click.
        ASSERT_TRUE(b.SetCurrentRow(2));
        // Ends the dialog with result 1, the same value the print button gives.
        dialog.CELLDOUBLECLICK({&b, 2, 1});
    });
    dialog.show();
    EXPECT_EQ(dialog.result(), 1);
    // "Glasbruch" went to the third record, k = 2, which was numbered claims - 2; with four claims
    // that is 2.
    EXPECT_EQ(dialog.SCHADENZAHL(), claimCount_ - 2);
    // The chooser leaves the caller's server open, so the chosen claim can still be read from it.
    EXPECT_TRUE(temp_.used());
}

TEST_F(ClaimChooser, PrintTakesTheFirstRowAndCancelHandsBackNothing) {
    struct Case {
        const char* button;
        int result;
        bool first;
    };
    for (const Case c : {Case{"PSHDRUCKEN", 1, true}, Case{"PSHABBRECHEN", 2, false}}) {
        // Each case gets its own dialog, so no result or claim number carries over from the case
        // before.
        DLGSCHADENAUSWAHL dialog(nullptr, 2, temp_, rt::Value(rt::Symbol("ADRESS")), false);
        gui::test::ModalScript script;
        script.expectDialog("Schadenauswahl zum Vertrag", [&](gui::DialogWindow& d) {
            d.control<gui::PushButton>(c.button)->click();
        });
        dialog.show();
        EXPECT_EQ(dialog.result(), c.result) << c.button;
        // Printing without a selection yields claim 1, which is stored last but shown first;
        // cancelling yields 0, which no claim carries.
        EXPECT_EQ(dialog.SCHADENZAHL(), c.first ? 1 : 0) << c.button;
    }
}

}  // namespace
