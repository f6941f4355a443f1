// Texts typed and pasted into the customer window as clerks type and paste them, and what reaches
// Adressen.dbf: every edit stops at its field's width, a paste cut there says so once, tabs and
// line breaks become blanks in one-line fields, the typographic characters of letters arrive as
// their plain equivalents; and a note holding a character the table cannot hold is never lost:
// page switch, Ctrl+F4 and the close box each refuse once, and the clerk stays in the note.

#include <QApplication>
#include <QClipboard>

#include <string>

#include "framework/tabstandard.h"
#include "main/customers/dtaadress.h"
#include "main/customers/subkommunikation.h"
#include "main/customers/tabadress1.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/typing.h"

namespace {

using custtest::CustomerTest;

class CustomerTextsTest : public CustomerTest {
protected:
    gui::Window& notesPage() { return *window_->selectPage("TABNOTIZ"); }
    static void putOnClipboard(const std::string& text) {
        QApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
};

TEST_F(CustomerTextsTest, TypedAndPastedTextsReachTheTableAsTheClerkMeantThem) {
    build(4);
    openWindow();
    const std::string number = rt::trim(window_->DB()->fieldGet("ADRESSNR").asString());
    page().PSHSUBKOMMUNIKATIONAN();
    gui::Window& panel = *page().subKommunikation();
    const std::string surname270 = "Hohenzollern-Sigmaringen" + std::string(246, 'x');
    const std::string url =
        "^Awww.mueller-und-soehne-versicherungsmakler-gmbh-nordbayern.de/kontakt";
    std::string pasted2000;
    while (pasted2000.size() < 2000) pasted2000 += "Bemerkung zum Kunden. ";
    struct Case {
        gui::Window* window;
        const char* field;
        std::string clipboard;
        const char* keys;    // ^A: select all, ^V: Ctrl+V
        std::string stored;  // Adressen.dbf afterwards
        const char* notice;  // part of the one notice, nullptr for none
    };
    const Case cases[] = {
        {&page(), "NNAME", surname270, "^A^V", surname270.substr(0, 35), "die ersten 35 Zeichen"},
        {&page(), "SONSTIGES", pasted2000, "^A^V", pasted2000.substr(0, 30),
         "die ersten 30 Zeichen"},
        {&page(), "VNAME", "", "^AJörg – Peter", "Jörg - Peter", nullptr},
        {&page(), "STRASSE", "Am Markt\t4\r\n", "^A^V", "Am Markt 4", nullptr},
        {&page(), "ORT", "„Bad“ Tölz…", "^A^V", "\"Bad\" Tölz...", nullptr},
        {&page(), "BERUF", "Kaufmann\u00A0‚Export’", "^A^V", "Kaufmann 'Export'", nullptr},
        {&panel, "INTERNET", "", url.c_str(), url.substr(2, 50), "höchstens 50 Zeichen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        putOnClipboard(c.clipboard);
        gui::test::ModalScript script;
        if (c.notice != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.notice);
        testsupport::typeInto(*c.window, c.field, c.keys);
        EXPECT_EQ(script.shown().size(), c.notice != nullptr ? 1u : 0u);
    }
    // The notes on the "Historie" page, pasted from a letter on top of the notes there.
    const std::string notesBefore = value(number, "MEMO").asString();
    putOnClipboard("Rückruf – „dringend“ … ok\r\n» Angebot «\r\n");
    testsupport::typeInto(notesPage(), "MEMO", "^V");
    window_->TABCONTROL().chooseTab("TABADRESS1");
    ASSERT_EQ(window_->currentPage(), &page());
    page().PSHOK();
    window_ = nullptr;  // OK closed it
    for (const Case& c : cases) EXPECT_EQ(field(number, c.field), c.stored) << c.field;
    EXPECT_EQ(value(number, "MEMO").asString(),
              "Rückruf - \"dringend\" ... ok\r\n\" Angebot \"\r\n" + notesBefore);
}

TEST_F(CustomerTextsTest, ANoteTheTableCannotHoldIsRefusedOncePerActionAndNeverLost) {
    build(4);
    openWindow();
    const std::string number = rt::trim(window_->DB()->fieldGet("ADRESSNR").asString());
    const std::string refusal = "Das Zeichen „✓“ kann in der Tabelle Adressen.dbf nicht";
    const std::string notesBefore = value(number, "MEMO").asString();
    gui::Window& notes = notesPage();
    testsupport::typeInto(notes, "MEMO", "^AAngebot ✓ – versandt");
    gui::Control* memo = notes.control("MEMO");
    const std::string typed = "Angebot ✓ - versandt";
    ASSERT_EQ(memo->text(), typed);

    struct Leave {
        const char* how;
        void (*act)(DTAADRESS&);
    };
    const Leave leaves[] = {
        {"page switch", [](DTAADRESS& w) { w.TABCONTROL().chooseTab("TABADRESS1"); }},
        {"Ctrl+F4", [](DTAADRESS& w) { w.runCommand("FENSTERSCHLIESSEN"); }},
        {"close box", [](DTAADRESS& w) { w.close(); }},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.how);
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, refusal);
        leave.act(*window_);
        QApplication::processEvents();
        EXPECT_EQ(script.shown().size(), 1u) << "told once";
        ASSERT_TRUE(window_->frameWidget()->isVisible()) << "the window stays";
        EXPECT_EQ(window_->currentPage(), &notes) << "the notes stay in front";
        EXPECT_EQ(memo->text(), typed) << "with the text";
        EXPECT_TRUE(memo->widget()->hasFocus()) << "and the clerk in it";
    }
    EXPECT_EQ(value(number, "MEMO").asString(), notesBefore) << "the table keeps its notes";

    // The clerk puts a plain "v" for the check mark; now the page and the window are left.
    testsupport::typeKeys(memo->widget(), "^A" + std::string("Angebot v – versandt"));
    window_->TABCONTROL().chooseTab("TABADRESS1");
    EXPECT_EQ(window_->currentPage(), &page());
    window_->runCommand("FENSTERSCHLIESSEN");
    window_ = nullptr;
    EXPECT_EQ(value(number, "MEMO").asString(), "Angebot v - versandt");
}

}  // namespace
