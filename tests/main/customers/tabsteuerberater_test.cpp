// The tax-adviser page: the caption, the icons that follow the fields, the hover links that
// dial and mail through the desktop, the pictures and field widths of the edits.

#include "main/customers/tabsteuerberater.h"

#include "platform/os/recordingdesktop.h"
#include "platform/gui/modalscript.h"
#include "tests/main/customers/pagetest.h"

namespace {

class TabSteuerberaterTest : public pagetest::PageTest {
protected:
    customers::TABSTEUERBERATER* tax() {
        return host->open<customers::TABSTEUERBERATER>("TABSTEUERBERATER", " Steuer/Sonstiges ");
    }
    // A left click in the middle of the named control, as the page receives it.
    void clickOn(const char* icon) {
        const gui::Rect r = page()->control(icon)->geometry();
        gui::MouseEvent move;
        move.position = {r.x + r.width / 2, r.y + r.height / 2};
        page()->MOUSEMOVE(move);
        gui::MouseEvent down = move;
        down.button = gui::MouseButton::Left;
        page()->MOUSEBUTTONDOWN(down);
    }
    bool visible(const char* name) { return page()->control(name)->isVisible(); }
};

TEST_F(TabSteuerberaterTest, CaptionFollowsTheSalutationAndTheFirmRuleKeepsThePageEnabled) {
    const auto herr = add({{"ANREDE", rt::Value("Herr")}, {"NNAME", rt::Value("Müller")}});
    const auto empty = add({{"ANREDE", rt::Value("Herr")}});
    const auto firm = add({{"ANREDE", rt::Value("Firma")}, {"VNAME", rt::Value("Müller GmbH")}});
    tax();
    db.goTo(herr);
    EXPECT_EQ(text("TXT1"), "Steuerberater von Herrn Müller");
    db.goTo(empty);
    EXPECT_EQ(text("TXT1"), "Steuerberater von Herrn");
    db.goTo(firm);
    EXPECT_EQ(text("TXT1"), "Steuerberater von Firma Müller GmbH");
    for (gui::Control* c : page()->controls()) EXPECT_TRUE(c->isEnabled()) << c->name();
}

TEST_F(TabSteuerberaterTest, IconsAndLinksDialAndMail) {
    add({{"NNAME", rt::Value("Meier")},
         {"STNNAME", rt::Value("Kanzlei Berg")},
         {"STTEL2", rt::Value("0221 12345")},
         {"STEMAIL", rt::Value("berg@kanzlei.de")}});
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    tax();
    EXPECT_TRUE(visible("VERWTEL1"));  // first telephone empty: grey
    EXPECT_FALSE(visible("VERWTEL2A"));
    EXPECT_FALSE(visible("VERWTEL2"));  // second filled: coloured
    EXPECT_TRUE(visible("VERWTEL2B"));
    EXPECT_TRUE(visible("VERWFAX1"));
    EXPECT_TRUE(visible("VERWMAIL2"));

    clickOn("VERWTEL1");  // an empty number asks nothing of the desktop
    clickOn("VERWTEL2");
    clickOn("VERWMAIL1");
    clickOn("VERWFAX1");  // no link
    ASSERT_EQ(desktop.calls().size(), 2u);
    EXPECT_EQ(desktop.calls()[0].target, "tel:022112345");
    EXPECT_EQ(desktop.calls()[1].target, "mailto:berg@kanzlei.de");

    db.fieldPut("STFAX", rt::Value("0221 999"));  // a field change swaps the pair
    EXPECT_FALSE(visible("VERWFAX1"));
    EXPECT_TRUE(visible("VERWFAX2"));
}

TEST_F(TabSteuerberaterTest, TypedDataAreSavedWithinTheirWidths) {
    const auto rec = add({{"NNAME", rt::Value("Meier")}});
    tax();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "höchstens 3 Zeichen");
    typeInto("STLAND", "deu1");
    typeInto("STNNAME", "berg");
    typeInto("AUSORT1", "Köln");
    ASSERT_TRUE(static_cast<gui::DataWindow*>(page())->save());
    EXPECT_EQ(stored(rec, "STLAND").asString(), "DEU");
    EXPECT_EQ(rt::trim(stored(rec, "STNNAME").asString()), "Berg");
    EXPECT_EQ(rt::trim(stored(rec, "AUSORT1").asString()), "Köln");
}

// The page over a customer's tax adviser with telephone and e-mail, as build/screenshots/ keeps
// it.
TEST_F(TabSteuerberaterTest, TheAdviserWithTelephoneAndMailIsShown) {
    add({{"ANREDE", rt::Value("Herr")},
         {"NNAME", rt::Value("Müller")},
         {"STANREDE", rt::Value("Herr")},
         {"STNNAME", rt::Value("Berg")},
         {"STTEL1", rt::Value("0221 12345")},
         {"STEMAIL", rt::Value("berg@kanzlei.de")}});
    tax();
    EXPECT_EQ(text("TXT1"), "Steuerberater von Herrn Müller");
    EXPECT_EQ(rt::trim(text("STNNAME")), "Berg");
    EXPECT_FALSE(visible("VERWTEL1"));
    EXPECT_TRUE(visible("VERWTEL2A")) << "a first telephone: the coloured icon";
    EXPECT_TRUE(visible("VERWMAIL2"));
    screenshot("customer_page_tax_adviser");
}

}  // namespace
