// "Änderungen rückgängig" on the address page: what the user changed in the record is not
// stored, the window closes, and the record keeps its stored values.

#include <string>

#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/typing.h"

namespace {

using custtest::CustomerTest;

using CustomerUndoTest = CustomerTest;

TEST_F(CustomerUndoTest, UndoKeepsTheStoredRecord) {
    build(6);
    const std::string before = rt::trim(value("200001", "BERUF").asString());
    ASSERT_NE(before, "Dachdecker");
    // Typed into one field and left with Tab, then into another without leaving it.
    for (const char* keys : {"^ADachdecker^T", "^ADachdecker"}) {
        openWindow();
        testsupport::typeInto(page(), "BERUF", keys);
        page().PSHABBRECHEN();
        window_ = nullptr;  // the button closed it
        EXPECT_EQ(rt::trim(value("200001", "BERUF").asString()), before) << keys;
    }
}

}  // namespace
