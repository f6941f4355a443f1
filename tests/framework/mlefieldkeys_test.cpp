// The multi-line edit that switches its window's field navigation off while it has the focus.

#include "framework/mlefieldkeys.h"
#include "platform/gui/singlelineedit.h"
#include "tests/framework/fwtest.h"

#include <gtest/gtest.h>

namespace {

// Moves the focus between a multi-line edit and a plain one and watches the window's field-key
// setting. The edit turns the setting off on gaining the focus and on again on losing it, provided
// it was on at the first focus. The window also counts the changes made to it, which shows whether
// the edit touched the setting at all.
struct Form {
    explicit Form(bool fieldKeys) {
        window.fieldKeys = fieldKeys;
        notes = &window.add<fw::MLEFIELDKEYS>(100, "NOTIZ");
        notes->setGeometry({5, 5, 150, 60});
        name = &window.add<gui::SingleLineEdit>(101, "NAME");
        name->setGeometry({5, 70, 150, 20});
        fwtest::activate(window);
    }
    fwtest::FieldWindow window;
    fw::MLEFIELDKEYS* notes = nullptr;
    gui::SingleLineEdit* name = nullptr;
};

TEST(MLEFIELDKEYS, SwitchesTheSettingOffWhileItHasTheFocus) {
    Form f(true);
    f.notes->setFocus();
    EXPECT_FALSE(f.window.fieldKeys);
    f.name->setFocus();
    EXPECT_TRUE(f.window.fieldKeys);
    f.notes->setFocus();
    EXPECT_FALSE(f.window.fieldKeys) << "every time it gains the focus";
    f.name->setFocus();
    EXPECT_TRUE(f.window.fieldKeys);
    // Two rounds of off and on. The starting value, assigned directly, does not count.
    EXPECT_EQ(f.window.fieldKeysChanges, 4);
}

TEST(MLEFIELDKEYS, LeavesASettingAloneThatWasOffAtItsFirstFocus) {
    Form f(false);
    f.notes->setFocus();
    f.name->setFocus();
    // The first focus decided the matter: finding the setting off, the edit leaves it alone for
    // good, even now that it is on.
    f.window.fieldKeys = true;  // switched on later by the window
    f.notes->setFocus();
    EXPECT_TRUE(f.window.fieldKeys);
    f.name->setFocus();
    EXPECT_EQ(f.window.fieldKeysChanges, 0);
}

TEST(MLEFIELDKEYS, AnOwnerWithoutTheSettingIsLeftAlone) {
    gui::Window window;
    auto& notes = static_cast<fw::MLEFIELDKEYS&>(
        window.addControl(std::make_unique<fw::MLEFIELDKEYS>(window, 100, "NOTIZ")));
    auto& name = window.addControl(std::make_unique<gui::SingleLineEdit>(window, 101, "NAME"));
    fwtest::activate(window);
    // A plain window has no such setting, so gaining and losing the focus must pass without one to
    // switch.
    notes.setFocus();
    name.setFocus();
    EXPECT_FALSE(notes.hasFocus());
}

}  // namespace
