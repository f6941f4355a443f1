// What a customer needs before "OK - Schliessen" stores it, through the real customer window
// over the shared customer data: a person without a last name (a firm without its first firm
// line) is questioned, and No leaves the window open on that field; a postcode is stored only
// when it fits the address's country, and one that does not is refused in a German box with the
// typed text kept, whether it was typed or pasted.

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string>

#include "framework/tabstandard.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/typing.h"

namespace {

using custtest::CustomerTest;

class CustomerRecordTest : public CustomerTest {
protected:
    std::string shownNumber() const {
        return rt::trim(window_->DB()->fieldGet("ADRESSNR").asString());
    }
    bool windowOpen() const { return window_->frameWidget()->isVisible(); }
    bool hasFocus(const char* control) const {
        return page().control(control)->widget()->hasFocus();
    }
    // A new address (F10) as the user makes it.
    std::string newAddress() {
        window_->runCommand("DATENSATZNEU");
        return shownNumber();
    }
    // The number of rows of Adressen.dbf with that number, read without index.
    int rowsOf(const std::string& number) const {
        dbf::DbServer table;
        if (!table.open(file("Adressen.dbf"))) return -1;
        int n = 0;
        for (table.goTop(); !table.eof(); table.skip(1))
            n += rt::trim(table.fieldGet("ADRESSNR").asString()) == number;
        return n;
    }
};

TEST_F(CustomerRecordTest, AnAddressWithoutTheNameItIsFoundByIsQuestionedOnOk) {
    const struct Case {
        const char* salutation;  // "" keeps "Herr" of a new address
        const char* field;       // where the keys go
        const char* keys;
        gui::BoxAnswer answer;
        const char* question;  // part of the question, "" for none
        const char* missing;   // the edit that has the focus after No
    } cases[] = {
        {"", "VNAME", "Anna^T", gui::BoxAnswer::No, "keinen Nachnamen eingetragen", "NNAME"},
        {"", "BERUF", "Tischler^T", gui::BoxAnswer::Yes, "keinen Nachnamen eingetragen", ""},
        {"Firma", "NNAME", "Muster GmbH^T", gui::BoxAnswer::No, "keinen Firmennamen", "VNAME"},
        {"Firma", "VNAME", "Muster GmbH^T", gui::BoxAnswer::Ok, "", ""},
        {"", "NNAME", "Berg^T", gui::BoxAnswer::Ok, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.salutation) + " " + c.field + " " + c.keys);
        build(4);
        openWindow();
        const std::string number = newAddress();
        if (*c.salutation != '\0') {
            auto* salutation = page().control<gui::ComboBox>("ANREDE");
            salutation->chooseItem(salutation->findItem(c.salutation));
        }
        testsupport::typeInto(page(), c.field, c.keys);
        gui::test::ModalScript script;
        if (*c.question != '\0') script.expectBox(c.answer, c.question);
        page().PSHOK();
        if (c.answer == gui::BoxAnswer::No) {
            ASSERT_NE(window_, nullptr);
            EXPECT_TRUE(windowOpen()) << "the user goes back to fill it in";
            EXPECT_TRUE(hasFocus(c.missing));
            // Filled in, the address is stored without another question.
            testsupport::typeInto(page(), c.missing, "Berg^T");
            page().PSHOK();
            closeWindow();  // OK closed it; the object goes
            EXPECT_EQ(field(number, c.missing), "Berg");
        } else {
            closeWindow();
        }
        EXPECT_EQ(rowsOf(number), 1);
        const std::string typed = rt::trim(std::string(c.keys).substr(0, std::strlen(c.keys) - 2));
        EXPECT_EQ(field(number, c.field), typed);
    }
}

// A key past the postcode's five places, or one its place does not take, is told as every edit
// tells it, naming the box, and the postcode keeps what it took; never a character dropped
// without a word.
TEST_F(CustomerRecordTest, APostcodeTypedPastItsPlacesIsToldNamingTheBox) {
    const struct {
        const char* country;
        const char* keys;
        const char* told;
        const char* stored;
    } cases[] = {
        {"", "123456", "Das Feld „L/PLZ/Ort“ nimmt höchstens 5 Zeichen auf.", "12345"},
        {"NL", "1234 AB", "Das Leerzeichen ist im Feld „L/PLZ/Ort“ an dieser Stelle nicht möglich.",
         "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        build(4);
        openWindow();
        testsupport::typeInto(page(), "LAND", std::string("^A^D") + c.country + "^T");
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, c.told);
        testsupport::typeInto(page(), "PLZ", std::string("^A^D") + c.keys + "^T");
        EXPECT_EQ(script.shown().size(), 1u) << "told once";
        EXPECT_EQ(rt::trim(page().control("PLZ")->text()), c.stored);
        page().PSHOK();
        closeWindow();
        EXPECT_EQ(field("200001", "PLZ"), c.stored);
    }
}

// A new address nobody typed into is dropped on OK as on any other way of leaving: no question.
TEST_F(CustomerRecordTest, AnUntouchedNewAddressIsDroppedWithoutAQuestion) {
    build(4);
    openWindow();
    const std::string number = newAddress();
    gui::test::ModalScript script;
    page().PSHOK();
    closeWindow();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(rowsOf(number), 0);
}

TEST_F(CustomerRecordTest, APostcodeIsStoredOnlyWhenItFitsTheCountry) {
    const char* german = "keine deutsche Postleitzahl";
    const char* foreign = "Es sind höchstens fünf Ziffern möglich";
    const struct Case {
        const char* country;    // typed into LAND first
        const char* clipboard;  // pasted with Ctrl+V over the postcode (nullptr: keys typed)
        const char* keys;
        const char* refusal;  // part of the box, "" when stored
        const char* stored;   // PLZ afterwards when stored
    } cases[] = {
        {"", nullptr, "80331", "", "80331"},
        {"D", nullptr, "01067", "", "01067"},
        {"", nullptr, "123", german, ""},
        {"DE", nullptr, "-1245", german, ""},
        {"D", "D-12a4b5", "", "das Zeichen \"D\" ist hier nicht möglich", ""},
        {"", "80331 Münch", "", "das Leerzeichen ist hier nicht möglich", ""},
        {"", "803314", "", "ist für das Feld „L/PLZ/Ort“ zu lang", ""},
        {"", " 80331\r\n", "", "", "80331"},
        {"A", nullptr, "1010", "", "1010"},
        {"CH", "8001", "", "", "8001"},
        {"NL", nullptr, "12-4", foreign, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.country + "' " + (c.clipboard ? c.clipboard : c.keys));
        build(4);
        openWindow();
        ASSERT_EQ(shownNumber(), "200001");
        const std::string before = field("200001", "PLZ");
        const std::string shownBefore = page().control("PLZ")->text();
        testsupport::typeInto(page(), "LAND", std::string("^A^D") + c.country + "^T");
        gui::test::ModalScript script;
        if (*c.refusal != '\0') script.expectBox(gui::BoxAnswer::Ok, c.refusal);
        if (c.clipboard != nullptr) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
            testsupport::typeInto(page(), "PLZ", "^A^V^T");
        } else {
            testsupport::typeInto(page(), "PLZ", std::string("^A^D") + c.keys + "^T");
        }
        if (*c.refusal == '\0') {
            page().PSHOK();
            closeWindow();
            EXPECT_EQ(field("200001", "PLZ"), c.stored);
            continue;
        }
        EXPECT_EQ(script.shown().size(), 1u) << "told once";
        if (c.clipboard != nullptr) {
            // A refused paste leaves the postcode as it was.
            EXPECT_EQ(page().control("PLZ")->text(), shownBefore);
            page().PSHOK();
            closeWindow();
            EXPECT_EQ(field("200001", "PLZ"), before);
            continue;
        }
        // A typed postcode that does not fit stays in the field with the focus; OK says it
        // again and keeps the window open without storing it.
        EXPECT_EQ(rt::trim(page().control("PLZ")->text()), c.keys);
        EXPECT_TRUE(hasFocus("PLZ"));
        script.expectBox(gui::BoxAnswer::Ok, c.refusal);
        page().PSHOK();
        EXPECT_TRUE(windowOpen());
        EXPECT_EQ(field("200001", "PLZ"), before);
        page().PSHABBRECHEN();
        closeWindow();
    }
}

// The tax adviser has a country of his own. The employers have none and may lie abroad: their
// postcodes keep the field's own rule (an Austrian 1010 was refused as no German postcode, and
// could not be stored at all).
TEST_F(CustomerRecordTest, TheAdvisersAndTheEmployersPostcodesFollowTheirAddressesRules) {
    const struct Case {
        const char* page;
        const char* countryField;  // nullptr: the page has none
        const char* country;
        const char* postcode;
        const char* keys;
        bool stored;
    } cases[] = {
        {"TABSTEUERBERATER", "STLAND", "", "STPLZ", "123", false},
        {"TABSTEUERBERATER", "STLAND", "A", "STPLZ", "1010", true},
        {"TABBETRIEB", nullptr, "", "BETRPLZ", "1010", true},
        {"TABBETRIEB", nullptr, "", "BETRPLZ", "50667", true},
        {"TABBETRIEB", nullptr, "", "BGPLZ", "8001", true},
        {"TABBETRIEB", nullptr, "", "BGPLZ", "50667", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.postcode) + " " + c.keys);
        build(4);
        openWindow();
        ASSERT_EQ(shownNumber(), "200001");
        const std::string before = field("200001", c.postcode);
        gui::Window* page = window_->TABCONTROL().SELECTPAGE(c.page);
        ASSERT_NE(page, nullptr);
        if (c.countryField != nullptr)
            testsupport::typeInto(*page, c.countryField, std::string("^A^D") + c.country + "^T");
        gui::test::ModalScript script;
        if (!c.stored) script.expectBox(gui::BoxAnswer::Ok, "keine deutsche Postleitzahl");
        testsupport::typeInto(*page, c.postcode, std::string("^A^D") + c.keys + "^T");
        if (c.stored) {
            window_->runCommand("SKIPNEXT");
            closeWindow();
            EXPECT_EQ(field("200001", c.postcode), c.keys);
            continue;
        }
        EXPECT_EQ(rt::trim(page->control(c.postcode)->text()), c.keys);
        EXPECT_TRUE(page->control(c.postcode)->widget()->hasFocus());
        window_->ABBRECHEN();
        closeWindow();
        EXPECT_EQ(field("200001", c.postcode), before);
    }
}

}  // namespace
