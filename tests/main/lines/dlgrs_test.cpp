// The legal protection page inside the real contract dialog: every field saved, "Deckung
// unbegrenzt" switching the cover sum off and on without clearing it, and the cover sum and
// deductible through a currency switch.

#include "main/lines/dlgrs.h"

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/pagetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;

class LegalPage : public linetest::PageTest<lines::DLGRS> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        number_ = firstOfLine("Rechtsschutz");
    }
    rt::Value field(const char* name) { return stored("VRS.dbf", number_, name); }
    int number_ = 0;
};

constexpr const char* kFeatures[] = {"ANWALT",  "WELTWEIT",   "PAUSCHAL",
                                     "MITVERS", "PARKVERBOT", "MIETERRS"};

TEST_F(LegalPage, SavesEveryFieldAndTheUnlimitedCoverKeepsTheSum) {
    {
        auto dialog = open(number_);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGRS"), "  Rechtsschutz  ");
        lines::DLGRS& p = page(*dialog);
        EXPECT_TRUE(p.control("SLEDECKSUMME")->isEnabled());
        EXPECT_EQ(number(*dialog, "SLEDECKSUMME").text(), "0,00");
        number(*dialog, "SLEDECKSUMME").VALUE(200000);
        number(*dialog, "SLESB").VALUE(300);
        number(*dialog, "SLENACHLASS").VALUE(10);
        for (const char* f : kFeatures) box(*dialog, (std::string("CHK") + f).c_str()).click();
        p.control("SLEVORGES")->setText("Rheinlöwe");
        p.control("SLEVORVERSNR")->setText("RS-77");
        p.control("SLEVORSCHAD")->setText("1 Verkehrsunfall");
        box(*dialog, "CHKUNBEGRENZT").click();
        EXPECT_FALSE(p.control("SLEDECKSUMME")->isEnabled());
        EXPECT_EQ(number(*dialog, "SLEDECKSUMME").text(), "200.000,00");
        dialog->tabs().selectTab("DLGRS");
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "line_dlgrs"));
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VRS.dbf", number_), 1);
    EXPECT_EQ(rt::trim(field("VERSSPARTE").asString()), "Rechtsschutz");
    EXPECT_DOUBLE_EQ(field("DECKSUMME").asNumber(), 200000);
    EXPECT_TRUE(field("UNBEGRENZT").asLogic());
    EXPECT_DOUBLE_EQ(field("SB").asNumber(), 300);
    EXPECT_DOUBLE_EQ(field("NACHLASS").asNumber(), 10);
    for (const char* f : kFeatures) EXPECT_TRUE(field(f).asLogic()) << f;
    EXPECT_EQ(rt::trim(field("VORGES").asString()), "Rheinlöwe");
    EXPECT_EQ(rt::trim(field("VORVERSNR").asString()), "RS-77");
    EXPECT_EQ(rt::trim(field("VORSCHAD").asString()), "1 Verkehrsunfall");

    // Opened again: the box ticked, the sum shown and switched off; clearing the box switches
    // it on at once.
    auto dialog = open(number_);
    EXPECT_TRUE(box(*dialog, "CHKUNBEGRENZT").isChecked());
    EXPECT_FALSE(page(*dialog).control("SLEDECKSUMME")->isEnabled());
    EXPECT_EQ(number(*dialog, "SLEDECKSUMME").text(), "200.000,00");
    box(*dialog, "CHKUNBEGRENZT").click();
    EXPECT_TRUE(page(*dialog).control("SLEDECKSUMME")->isEnabled());
    close(*dialog);
    EXPECT_FALSE(field("UNBEGRENZT").asLogic());
    EXPECT_EQ(rowsWith("VRS.dbf", number_), 1);
}

// Cover sum and deductible follow the currency on the stored row; the discount stays; the
// re-read sets the cover-sum edit by the stored box again.
TEST_F(LegalPage, ConvertsCoverSumAndDeductible) {
    auto dialog = open(number_);
    number(*dialog, "SLEDECKSUMME").VALUE(200000);
    number(*dialog, "SLESB").VALUE(300);
    number(*dialog, "SLENACHLASS").VALUE(10);
    page(*dialog).PSHSPEICHERN();
    box(*dialog, "CHKUNBEGRENZT").click();  // not saved
    dialog->SPARTEDEM2EUR();
    EXPECT_EQ(number(*dialog, "SLEDECKSUMME").text(), "102.258,38");
    EXPECT_EQ(number(*dialog, "SLESB").text(), "153,39");
    EXPECT_EQ(number(*dialog, "SLENACHLASS").text(), "10,00");
    EXPECT_FALSE(box(*dialog, "CHKUNBEGRENZT").isChecked());
    EXPECT_TRUE(page(*dialog).control("SLEDECKSUMME")->isEnabled());
    close(*dialog);
    EXPECT_DOUBLE_EQ(field("DECKSUMME").asNumber(), 102258.38);
    EXPECT_DOUBLE_EQ(field("NACHLASS").asNumber(), 10);
}

}  // namespace
