// The employer page: firm customers see it disabled, the captions, the icons after a field
// change, the hover links, the employer letter's values (the spouse's own surname among them)
// and the typed data saved into the record.

#include "main/customers/tabbetrieb.h"

#include <QWidget>

#include "platform/gui/radiobutton.h"
#include "platform/os/recordingdesktop.h"
#include "platform/gui/modalscript.h"
#include "tests/main/customers/pagetest.h"

namespace {

// Drives the employer page: which controls are enabled, how icons and captions follow the record,
// what a click on a link sends to the desktop, and how an employer letter is put together. The
// page tests add their rows, open the page with employer() and then move the record, write fields
// or type. Mouse input goes straight to the page's handlers, at positions taken from the icons'
// geometry. The letter test needs no page, since letterFor() works on the table alone.
class TabBetriebTest : public pagetest::PageTest {
protected:
    customers::TABBETRIEB* employer() {
        return host->open<customers::TABBETRIEB>("TABBETRIEB", " Betrieb ");
    }
    // Aims at the middle of the icon: one at x 100 with width 20 is hit at x 110. The move is sent
    // first, so that the press arrives with the pointer already over the icon, as with a real
    // mouse.
    void clickOn(const char* icon) {
        const gui::Rect r = page()->control(icon)->geometry();
        gui::MouseEvent e;
        e.position = {r.x + r.width / 2, r.y + r.height / 2};
        page()->MOUSEMOVE(e);
        e.button = gui::MouseButton::Left;
        page()->MOUSEBUTTONDOWN(e);
    }
};

TEST_F(TabBetriebTest, FirmCustomersSeeTheWholePageDisabled) {
    const auto firm = add({{"ANREDE", rt::Value("Firma")}, {"VNAME", rt::Value("Müller GmbH")}});
    const auto herr = add({{"ANREDE", rt::Value("Herr")}, {"NNAME", rt::Value("Müller")}});
    const auto frau = add({{"ANREDE", rt::Value("Frau")}, {"NNAME", rt::Value("Müller")}});
    employer();
    db.goTo(firm);
    // Goes through all controls of the page, so a control added later is held to the firm rule
    // too.
    for (gui::Control* c : page()->controls()) EXPECT_FALSE(c->isEnabled()) << c->name();
    EXPECT_EQ(text("TXT1"), "");
    EXPECT_EQ(text("TXT2"), "");
    db.goTo(herr);
    // The same page after leaving the firm: the disabling must be taken back and the captions
    // filled again.
    for (gui::Control* c : page()->controls()) EXPECT_TRUE(c->isEnabled()) << c->name();
    EXPECT_EQ(text("TXT1"), "Herr Müller");
    // TXT2 names the partner, with the salutation of the other sex and the customer's surname.
    EXPECT_EQ(text("TXT2"), "Frau Müller");
    db.goTo(frau);
    EXPECT_EQ(text("TXT1"), "Frau Müller");
    EXPECT_EQ(text("TXT2"), "Herr Müller");
}

TEST_F(TabBetriebTest, IconsFollowTheFieldsAndTheLinksDialAndMail) {
    add({{"ANREDE", rt::Value("Herr")},
         {"NNAME", rt::Value("Müller")},
         {"BETRIEB", rt::Value("Bäckerei Korn")},
         {"BGMAIL", rt::Value("anna müller@post.de")}});
    // Takes the place of the real desktop, so that dialling and mailing are only recorded in
    // calls(). The guard is declared after it and is therefore destroyed first, while the desktop
    // it refers to still exists.
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    employer();
    // BETRTEL is still empty, so the plain icon shows; writing the number below swaps it for
    // VERWTEL2A without a move of the record.
    EXPECT_TRUE(page()->control("VERWTEL1")->isVisible());
    EXPECT_FALSE(page()->control("VERWTEL2A")->isVisible());
    db.fieldPut("BETRTEL", rt::Value("0221 4711"));
    EXPECT_FALSE(page()->control("VERWTEL1")->isVisible());
    EXPECT_TRUE(page()->control("VERWTEL2A")->isVisible());
    EXPECT_TRUE(page()->control("VERWMAIL2B")->isVisible());

    // The hand pointer over a link, the arrow again right of it.
    const gui::Rect tel = page()->control("VERWTEL1")->geometry();
    gui::MouseEvent move;
    move.position = {tel.x + 2, tel.y + 2};
    page()->MOUSEMOVE(move);
    QWidget* surface = static_cast<customers::TABBETRIEB*>(page())->SURFACE();
    // Qt reports BitmapCursor for a cursor made from a picture, which tells the page's own hand
    // from the standard shapes.
    EXPECT_EQ(surface->cursor().shape(), Qt::BitmapCursor);
    // Forty pixels beyond the right edge of the icon, at the same height.
    move.position = {tel.x + tel.width + 40, tel.y + 2};
    page()->MOUSEMOVE(move);
    EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor);

    // VERWTEL1 has been hidden since the number was written, yet its place still works as the
    // link, because the page is given a position and not a control.
    clickOn("VERWTEL1");
    clickOn("VERWMAIL2");
    clickOn("VERWFAX1");  // not a link
    // Three clicks but two calls: the fax icon must start nothing. The blank is dropped from the
    // telephone number, while in the mail address it becomes %20 and "ü" its two UTF-8 bytes,
    // %C3%BC.
    ASSERT_EQ(desktop.calls().size(), 2u);
    EXPECT_EQ(desktop.calls()[0].target, "tel:02214711");
    EXPECT_EQ(desktop.calls()[1].target, "mailto:anna%20m%C3%BCller@post.de");
}

TEST_F(TabBetriebTest, LetterValues) {
    struct Case {
        const char* what;
        pagetest::Fields fields;
        bool spouse;
        customers::EmployerLetter expected;
    };
    using V = rt::Value;
    // "Herr" becomes "Herrn" in the address line but stays "Herr" in the greeting, which takes
    // title and surname without the first name. For the spouse, EHENNAME goes before NNAME: "Eva
    // Schmidt" with it, "Eva Müller" without. Empty parts keep their separators, so a missing
    // postcode and town give " " and a missing salutation leaves two blanks in "Sehr geehrte
    // Müller".
    const Case cases[] = {
        {"customer with title",
         {{"ANREDE", V("Herr")},
          {"TITEL", V("Dr.")},
          {"VNAME", V("Hans")},
          {"NNAME", V("Müller")},
          {"BETRIEB", V("Korn KG")},
          {"BETRANSPR", V("Frau Lang")},
          {"BETRSTRASS", V("Ring 1")},
          {"BETRPLZ", V("50667")},
          {"BETRORT", V("Köln")}},
         false,
         {"Herrn", "Dr. Hans Müller", "Korn KG", "Frau Lang", "Ring 1", "50667 Köln",
          "Sehr geehrter Herr Dr. Müller"}},
        {"spouse without salutation",
         {{"ANREDE", V("Herr")},
          {"NNAME", V("Müller")},
          {"EHEGATTE", V("Eva")},
          {"BGESCHAEFT", V("Stadt")}},
         true,
         {"", "Eva Müller", "Stadt", "", "", " ", "Sehr geehrte  Müller"}},
        {"spouse with a surname of her own",
         {{"ANREDE", V("Herr")},
          {"NNAME", V("Müller")},
          {"EHEG", V("Frau")},
          {"EHEGATTE", V("Eva")},
          {"EHENNAME", V("Schmidt")},
          {"BGPLZ", V("10115")},
          {"BGORT", V("Berlin")}},
         true,
         {"Frau", "Eva Schmidt", "", "", "", "10115 Berlin", "Sehr geehrte Frau Schmidt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // letterFor() reads the record in front, so each case relies on add() leaving its new row
        // current.
        add(c.fields);
        const customers::EmployerLetter l = customers::TABBETRIEB::letterFor(db, c.spouse);
        EXPECT_EQ(l.addressLine, c.expected.addressLine);
        EXPECT_EQ(l.name, c.expected.name);
        EXPECT_EQ(l.business, c.expected.business);
        EXPECT_EQ(l.contact, c.expected.contact);
        EXPECT_EQ(l.street, c.expected.street);
        EXPECT_EQ(l.place, c.expected.place);
        EXPECT_EQ(l.salutationLine, c.expected.salutationLine);
    }
}

TEST_F(TabBetriebTest, TypedEmployerIsSavedAndTheFirstRadioButtonIsPressed) {
    const auto rec = add({{"ANREDE", rt::Value("Frau")}, {"NNAME", rt::Value("Lang")}});
    employer();
    // Checked directly after opening, before anything has been typed or clicked.
    EXPECT_TRUE(page()->control<gui::RadioButton>("RDB1")->isChecked());
    EXPECT_FALSE(page()->control<gui::RadioButton>("RDB2")->isChecked());
    typeInto("BETRIEB", "bäckerei korn");
    gui::test::ModalScript script;
    // The text is longer than the 25 places of BGSTRASSE. "Lange Straße 100 im Hinte" is exactly
    // 25 characters with "ß" counted as one, and the rest is refused with the box.
    script.expectBox(gui::BoxAnswer::Ok, "höchstens 25 Zeichen");
    typeInto("BGSTRASSE", "Lange Straße 100 im Hinterhaus links");  // C25
    ASSERT_TRUE(static_cast<gui::DataWindow*>(page())->save());
    EXPECT_EQ(rt::trim(stored(rec, "BETRIEB").asString()), "Bäckerei korn");
    EXPECT_EQ(stored(rec, "BGSTRASSE").asString(), "Lange Straße 100 im Hinte");
}

// The page over a customer's employer with a telephone number, as build/screenshots/ keeps it.
TEST_F(TabBetriebTest, TheEmployerAndItsTelephoneAreShown) {
    add({{"ANREDE", rt::Value("Herr")},
         {"NNAME", rt::Value("Müller")},
         {"BETRIEB", rt::Value("Bäckerei Korn")},
         {"BETRTEL", rt::Value("0221 4711")}});
    employer();
    EXPECT_EQ(text("TXT1"), "Herr Müller");
    // Character fields come back padded with blanks to their width, hence the trim.
    EXPECT_EQ(rt::trim(text("BETRIEB")), "Bäckerei Korn");
    EXPECT_TRUE(page()->control("VERWTEL2A")->isVisible()) << "a number: the coloured icon";
    EXPECT_FALSE(page()->control("VERWTEL1")->isVisible());
    screenshot("customer_page_employer");
}

}  // namespace
