// The second date field: the same typing as PEDATESLE (its + and - step the day), and the
// test of the text typed so far.

#include "framework/sledatum.h"
#include "tests/framework/fwtest.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(SLEDATUM, TypesLikeTheDateFieldAndStepsWithPlusAndMinus) {
    fwtest::FieldWindow w;
    auto& field = w.add<fw::SLEDATUM>(100, "DATUM");
    EXPECT_EQ(field.text(), "  .  .    ");
    fwtest::type(field.widget(), "28022024");
    EXPECT_EQ(field.text(), "28.02.2024");
    fwtest::type(field.widget(), "++");
    EXPECT_EQ(field.text(), "01.03.2024") << "in this field + steps the day";
    fwtest::type(field.widget(), "-");
    EXPECT_EQ(field.text(), "29.02.2024");
    // Ctrl+V pastes a date as in every date edit.
    QGuiApplication::clipboard()->setText("24.12.2026");
    fwtest::type(field.widget(), "~V");
    EXPECT_EQ(field.text(), "24.12.2026");
}

TEST(SLEDATUM, ISVALIDDATUM) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"01.02.2024", true},  {"01.02.24", true},     // eight characters with a two-digit year
        {"  .  .    ", false},                         // the empty date
        {"1.2.24", false},                             // six characters
        {"01.02.24  ", true},                          // trailing blanks do not count
        {"31.02.2024", false}, {"01.02.202 ", false},  // nine characters
    };
    for (const Case& c : cases) {
        fwtest::FieldWindow w;
        auto& field = w.add<fw::SLEDATUM>(100, "DATUM");
        field.setText(c.text);
        EXPECT_EQ(field.ISVALIDDATUM(), c.valid) << c.text;
    }
}

TEST(SLEDATUM, AnotherTypeCodeIsAPlainEdit) {
    fwtest::FieldWindow w;
    auto& field = w.add<fw::SLEDATUM>(100, "TEXT", "C");
    EXPECT_EQ(field.text(), "");
    fwtest::type(field.widget(), "ab T");
    EXPECT_EQ(field.text(), "ab T");
    EXPECT_TRUE(field.ISVALIDDATUM());
}

}  // namespace
