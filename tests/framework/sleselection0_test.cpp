// The overwriting edit, made directly and from a form row that names its class.

#include "framework/editclasses.h"
#include "framework/mlefieldkeys.h"
#include "framework/pedatesle.h"
#include "framework/sledatum.h"
#include "framework/sleselection0.h"
#include "framework/slenumeric.h"
#include "framework/slestandard.h"
#include "platform/gui/form.h"
#include "tests/framework/fwtest.h"

#include <gtest/gtest.h>

namespace {

// The letters go in as key events at a set caret. Position 1 lies between "M" and "a", so the
// typed "e" takes the place of the "a". Position 5 lies behind the last letter, where there is
// nothing to replace, so the text grows from five characters to six.
TEST(SLESELECTION0, TypingInTheMiddleReplaces) {
    fwtest::FieldWindow w;
    auto& field = w.add<fw::SLESELECTION0>(100, "NAME");
    EXPECT_TRUE(field.overwrite());
    field.setText("Maier");
    field.setCaretPosition(1);
    fwtest::type(field.widget(), "e");
    EXPECT_EQ(field.text(), "Meier");
    field.setCaretPosition(5);
    fwtest::type(field.widget(), "s");
    EXPECT_EQ(field.text(), "Meiers") << "at the end it appends";
}

// The className of a row picks the class to be built, while kind stays the plain edit type. The
// BETRAG row spells its class in lower case, so the lookup has to ignore case for the test below
// to pass.
constexpr gui::ControlRow kRows[] = {
    {.id = 101,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "NAME",
     .x = 5,
     .y = 5,
     .width = 80,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 102,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "DATUM",
     .x = 5,
     .y = 20,
     .width = 50,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 103,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "BETRAG",
     .x = 5,
     .y = 35,
     .width = 50,
     .height = 12,
     .className = "slenumeric"},
    {.id = 104,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "ORT",
     .x = 5,
     .y = 50,
     .width = 80,
     .height = 12,
     .className = "SLESTANDARD"},
    {.id = 105,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "AB",
     .x = 5,
     .y = 65,
     .width = 50,
     .height = 12,
     .className = "SLEDATUM"},
    {.id = 106,
     .kind = gui::ControlKind::MultiLineEdit,
     .name = "NOTIZ",
     .x = 5,
     .y = 80,
     .width = 80,
     .height = 30,
     .className = "MLEFIELDKEYS"},
};
constexpr gui::FormSpec kForm{.name = "DLGTEST", .width = 100, .height = 120, .controls = kRows};

// Registration comes before buildForm, which needs the class names when it makes the controls. It
// is called twice because a repeated call must do no harm.
TEST(EditClasses, FormRowsNamingAClassGetIt) {
    fw::registerEditClasses();
    fw::registerEditClasses();
    fwtest::FieldWindow w;
    gui::buildForm(w, kForm);
    // The cast gives null if the form made a control of another class. This one is an ASSERT
    // because the pointer is used further down; the others are only compared.
    auto* name = dynamic_cast<fw::SLESELECTION0*>(w.control("NAME"));
    ASSERT_NE(name, nullptr);
    EXPECT_NE(dynamic_cast<fw::PEDATESLE*>(w.control("DATUM")), nullptr);
    EXPECT_NE(dynamic_cast<fw::SLENUMERIC*>(w.control("BETRAG")), nullptr);
    EXPECT_NE(dynamic_cast<fw::SLESTANDARD*>(w.control("ORT")), nullptr);
    EXPECT_NE(dynamic_cast<fw::SLEDATUM*>(w.control("AB")), nullptr);
    EXPECT_NE(dynamic_cast<fw::MLEFIELDKEYS*>(w.control("NOTIZ")), nullptr);

    // The form applies its row after the constructor; the field still starts overwriting.
    fwtest::settle();
    EXPECT_TRUE(name->overwrite());
    // Typing again shows that the mode really works on a field made from a row, beyond what
    // overwrite() reports.
    name->setText("Maier");
    name->setCaretPosition(1);
    fwtest::type(name->widget(), "e");
    EXPECT_EQ(name->text(), "Meier");
}

}  // namespace
