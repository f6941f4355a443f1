// Characters typed into the customer window that the customer table may or may not hold: '€' is
// stored; a check mark is refused in one German box when the field is left and again on OK, the
// typed text stays in the field to be corrected, and the table keeps the name it held; an umlaut
// typed as a letter with a combining mark is stored as the umlaut.

#include <string>

#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using custtest::CustomerTest;

using CustomerCharactersTest = CustomerTest;

TEST_F(CustomerCharactersTest, ACheckMarkIsRefusedWithTheTypedTextKeptAndTheEuroIsStored) {
    build(6);
    const std::string before = field("200001", "NNAME");
    ASSERT_FALSE(before.empty());
    openWindow();
    const std::string refusal =
        "Das Zeichen „✓“ kann in der Tabelle Adressen.dbf nicht gespeichert werden. Bitte "
        "ersetzen Sie es.";
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, refusal).expectBox(gui::BoxAnswer::Ok, refusal);
    testsupport::typeInto(page(), "NNAME", "^E ✓^T");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, refusal);
    gui::Control* edit = page().control("NNAME");
    EXPECT_TRUE(edit->widget()->hasFocus()) << "the field keeps the focus";
    EXPECT_EQ(rt::trim(edit->text()), before + " ✓");
    EXPECT_TRUE(testsupport::screenshot(*window_, "customer_character_refused"));
    // OK says it again and leaves the window open; the table holds the old name.
    page().PSHOK();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_TRUE(window_->frameWidget()->isVisible());
    EXPECT_EQ(rt::trim(edit->text()), before + " ✓");
    EXPECT_EQ(field("200001", "NNAME"), before);
    // The euro in its place is stored, and an umlaut typed as a letter with a combining mark
    // as the one letter the table holds.
    testsupport::typeKeys(edit->widget(), "^E^B€");
    testsupport::typeInto(page(), "VNAME", "^AJo\u0308rg");
    page().PSHOK();
    window_ = nullptr;  // OK closed it
    EXPECT_EQ(field("200001", "NNAME"), before + " €");
    EXPECT_EQ(field("200001", "VNAME"), "Jörg");
}

}  // namespace
