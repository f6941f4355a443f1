// Entering customers through the real customer window: a new record (F10) that is left without
// anything typed stores no customer, one that was typed into or that has a contract stays; a
// child's gender chosen before the child's first name is kept with the record; names and places
// of the address page begin with a capital.

#include <string>

#include "framework/tabstandard.h"
#include "main/customers/dtaadress.h"
#include "main/customers/subkinder.h"
#include "main/customers/tabfamilie.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/typing.h"

namespace {

using custtest::CustomerTest;

class CustomerEntryTest : public CustomerTest {
protected:
    // The address numbers of the records the table shows, in record order.
    std::string liveNumbers() const {
        dbf::DbServer table;
        std::string numbers;
        if (!table.open(file("Adressen.dbf"))) return "cannot open";
        for (table.goTop(); !table.eof(); table.skip(1))
            numbers += rt::trim(table.fieldGet("ADRESSNR").asString()) + " ";
        return numbers;
    }
    dbf::DbServer& db() const { return *window_->DB(); }
    // A contract of the address written as the contract page writes one.
    void addContract(const std::string& number) const {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(file("Vertrag.dbf")));
        for (std::string_view index : schema::contractIndexFiles())
            ASSERT_TRUE(contracts.setIndex(file(std::string(index).c_str())));
        ASSERT_TRUE(contracts.append());
        contracts.fieldPut("ADRESSNR", rt::Value(number));
        ASSERT_TRUE(contracts.commit());
    }
};

TEST_F(CustomerEntryTest, ANewRecordLeftWithoutTypingStoresNoCustomer) {
    build(4);
    const std::string before = liveNumbers();
    ASSERT_EQ(before, "200001 200002 200003 200004 ");
    struct Case {
        const char* leave;  // how the record is left
        const char* typed;  // keys typed into the surname first ("" for none)
        bool contract;      // a contract of the new number was entered meanwhile
        const char* after;  // the records then shown by the table
    };
    const Case cases[] = {
        {"SKIPPREVIOUS", "", false, "200001 200002 200003 200004 "},
        {"GOTOP", "", false, "200001 200002 200003 200004 "},
        {"close", "", false, "200001 200002 200003 200004 "},
        {"DATENSATZNEU", "", false, "200001 200002 200003 200004 "},  // F10 twice: still none
        {"SKIPPREVIOUS", "Neumann", false, "200001 200002 200003 200004 200005 "},
        {"close", "Neumann^T", false, "200001 200002 200003 200004 200005 "},
        {"close", "", true, "200001 200002 200003 200004 200005 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leave) + " after '" + c.typed + "'" +
                     (c.contract ? " and a contract" : ""));
        build(4);
        openWindow();
        window_->runCommand("DATENSATZNEU");  // F10
        ASSERT_EQ(rt::trim(db().fieldGet("ADRESSNR").asString()), "200005");
        if (*c.typed != '\0') testsupport::typeInto(page(), "NNAME", c.typed);
        if (c.contract) addContract("200005");
        if (std::string(c.leave) == "close") {
            window_->close();  // as its close box does
        } else {
            window_->runCommand(c.leave);
            if (std::string(c.leave) == "DATENSATZNEU") window_->runCommand("GOTOP");
        }
        closeWindow();
        EXPECT_EQ(liveNumbers(), c.after);
        if (*c.typed != '\0') {
            EXPECT_EQ(field("200005", "NNAME"), "Neumann");
        }
    }
}

TEST_F(CustomerEntryTest, AChildsGenderChosenBeforeItsNameIsKept) {
    build(6);
    openWindow();
    const std::string number = rt::trim(db().fieldGet("ADRESSNR").asString());
    auto* family =
        dynamic_cast<customers::TABFAMILIE*>(window_->TABCONTROL().SELECTPAGE("TABFAMILIE"));
    ASSERT_NE(family, nullptr);
    int child = 0;
    for (int c = 5; c >= 1 && child == 0; --c)
        if (rt::trim(db().fieldGet("KIND" + std::to_string(c)).asString()).empty()) child = c;
    ASSERT_NE(child, 0) << "a customer with a free child column";
    const std::string n = std::to_string(child);

    customers::SUBKINDER& panel = family->children();
    panel.control<gui::RadioButton>("RDBGESCHL" + n + "M")->click();
    testsupport::typeInto(panel, ("KIND" + n).c_str(), "Paul");
    window_->runCommand("SKIPNEXT");  // the record is left with the name still in its edit
    closeWindow();
    EXPECT_EQ(field(number, ("KIND" + n).c_str()), "Paul");
    EXPECT_EQ(field(number, ("KIND" + n + "GESCH").c_str()), "m");

    openWindow();
    ASSERT_EQ(rt::trim(db().fieldGet("ADRESSNR").asString()), number);
    family = dynamic_cast<customers::TABFAMILIE*>(window_->TABCONTROL().SELECTPAGE("TABFAMILIE"));
    ASSERT_NE(family, nullptr);
    EXPECT_TRUE(family->children().control<gui::RadioButton>("RDBGESCHL" + n + "M")->isChecked());
}

// First name, street and place begin with a capital as typed on the address page; the rest
// stays as typed, and the surname (no picture) keeps what was typed.
TEST_F(CustomerEntryTest, NamesAndPlacesBeginWithACapitalWhateverIsTyped) {
    build(4);
    openWindow();
    window_->runCommand("DATENSATZNEU");
    ASSERT_EQ(rt::trim(db().fieldGet("ADRESSNR").asString()), "200005");
    const struct {
        const char* control;
        const char* typed;
        const char* stored;
    } cases[] = {{"VNAME", "anna", "Anna"},
                 {"NNAME", "von berg", "von berg"},
                 {"STRASSE", "am gänsemarkt 4a", "Am gänsemarkt 4a"},
                 {"ORT", "österreich-süd", "Österreich-süd"}};
    for (const auto& c : cases)
        testsupport::typeInto(page(), c.control, std::string(c.typed) + "^T");
    window_->runCommand("SKIPPREVIOUS");
    closeWindow();
    for (const auto& c : cases) EXPECT_EQ(field("200005", c.control), c.stored) << c.control;
}

}  // namespace
