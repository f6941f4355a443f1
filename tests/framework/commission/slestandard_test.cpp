// The commission program's start-up defaults and its single-line edit, which takes its font and
// its two backgrounds from the value store those defaults fill.

#include "framework/commission/fwctlgraphics.h"
#include "framework/commission/fwctlregistration.h"
#include "framework/commission/fwctlstartup.h"
#include "framework/commission/slestandard.h"
#include "framework/globalstore.h"
#include "platform/gui/form.h"
#include "tests/framework/fwtest.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fwtest::FieldWindow;

// The background that fwc::__START stores under BRUSHFOCUS; the tests compare both the stored
// brush and the painted pixels with it.
constexpr gui::Color kFwctlslestandardFocus{230, 240, 200};
constexpr gui::Color kWhite{255, 255, 255};

// A fresh value store for each test, released again afterwards.
class StoreScope {
public:
    // The stores are global to the process. Emptying them on both sides keeps values of earlier
    // tests out and leaves none behind for later ones.
    StoreScope() { shell::resetGlobalStores(); }
    ~StoreScope() { shell::resetGlobalStores(); }
};

// The colour the edit shows a little inside its right edge, halfway down: its background.
gui::Color shownBackground(const gui::Control& c) {
    // Renders the control and reads one pixel. For an edit of 120 by 20 at normal scale that is x
    // 114, y 10: inside the frame and clear of a short text at the left.
    const QImage image = c.widget()->grab().toImage();
    const QColor px = image.pixelColor(image.width() - 6, image.height() / 2);
    return gui::Color::rgb(std::uint8_t(px.red()), std::uint8_t(px.green()),
                           std::uint8_t(px.blue()));
}

TEST(CommissionStartupDefaults, FillTheValueStoreForTheEdits) {
    StoreScope store;
    // A value that is already there must not survive the start-up defaults, so a different colour
    // is put under the name first.
    SETGLOBAL("BRUSHFOCUS", fwc::BRUSH::make({1, 2, 3}));  // replaced, not kept
    fwc::__START();

    const rt::Value font = GETGLOBAL("EDITFONT");
    ASSERT_TRUE(font.isObject());
    EXPECT_EQ(font.asObject()->className(), "FONT");
    // Although the object is destroyed, storedFont must still be able to read family, size and
    // weight from it, as the next checks show.
    EXPECT_TRUE(static_cast<const fwc::FONT&>(*font.asObject()).destroyed())
        << "the font object is destroyed right after it is stored";
    ASSERT_TRUE(fwc::storedFont("EDITFONT"));
    EXPECT_EQ(fwc::storedFont("EDITFONT")->family, "Arial");
    EXPECT_EQ(fwc::storedFont("EDITFONT")->pointSize, 9);
    EXPECT_FALSE(fwc::storedFont("EDITFONT")->bold);
    EXPECT_EQ(GETGLOBAL("BRUSHFOCUS").asObject()->className(), "BRUSH");
    EXPECT_EQ(fwc::storedColor("BRUSHFOCUS"), kFwctlslestandardFocus);
    EXPECT_EQ(fwc::storedColor("BRUSHNOTFOCUS"), kWhite);

    // Keeps a value of its own, so that the brush can still be examined after AXITGLOBAL has run.
    const rt::Value focus = GETGLOBAL("BRUSHFOCUS");
    AXITGLOBAL();
    EXPECT_TRUE(static_cast<const fwc::BRUSH&>(*focus.asObject()).destroyed())
        << "program end gives the brushes back";
    EXPECT_FALSE(fwc::colorOf(focus)) << "a destroyed brush paints nothing";
}

class CommissionSleTest : public ::testing::Test {
protected:
    // The number in next serves as control id and as row: 100 is placed at y 10, 101 at y 35. With
    // a height of 20 the edits do not overlap.
    fwc::SLESTANDARD& add(const char* name) {
        auto& e = window.add<fwc::SLESTANDARD>(next, name);
        e.setGeometry({10, 10 + 25 * (next - 100), 120, 20});
        ++next;
        return e;
    }

    // Declared before the window and therefore destroyed after it, so the edits are gone before
    // the stores are emptied.
    StoreScope store;
    FieldWindow window;
    int next = 100;
};

TEST_F(CommissionSleTest, TakesFontAndBackgroundsFromTheStartupDefaults) {
    // Made before the defaults exist. An edit takes its font when it is made, so this one must not
    // change when __START runs later.
    auto& before = add("VORHER");
    const gui::Font formFont = before.font();
    fwc::__START();
    auto& name = add("NAME");
    auto& city = add("ORT");
    EXPECT_EQ(name.font().family, gui::fontFamilyFor("Arial"));
    EXPECT_EQ(name.font().pointSize, 9);
    EXPECT_EQ(before.font(), formFont) << "an edit made before the defaults keeps its font";

    // Focus can be given just in an active window; without this step the edits would not show
    // their focus colour.
    fwtest::activate(window);
    name.setFocus();
    fwtest::settle();
    EXPECT_EQ(name.background(), kFwctlslestandardFocus);
    EXPECT_EQ(shownBackground(name), kFwctlslestandardFocus);
    // The tab key moves on to the edit added next. Leaving gives name the white brush, and city
    // takes the focus brush.
    fwtest::type(name.widget(), "~T");
    fwtest::settle();
    ASSERT_TRUE(city.hasFocus());
    EXPECT_EQ(name.background(), kWhite);
    EXPECT_EQ(shownBackground(name), kWhite);
    EXPECT_EQ(city.background(), kFwctlslestandardFocus);

    // The start routine puts the edit colour of the settings file under BRUSHFOCUS.
    ADDGLOBAL("BRUSHFOCUS", fwc::BRUSH::make({200, 220, 255}));
    // The edit was made long before the new brush was stored, so the new colour shows that the
    // brush is looked up when the focus arrives and is not kept from construction.
    name.setFocus();
    fwtest::settle();
    EXPECT_EQ(name.background(), (gui::Color{200, 220, 255}));
    EXPECT_EQ(city.background(), kWhite);

    city.READONLY(true);
    EXPECT_EQ(city.background(), kWhite);
    // The check before this one holds for any edit without the focus. It takes the focus to show
    // that read-only wins over the focus brush.
    city.setFocus();
    fwtest::settle();
    EXPECT_EQ(city.background(), kWhite) << "a read-only edit keeps the not-focused brush";
}

TEST_F(CommissionSleTest, AFailingExitCheckSetsTheOwnersValidAndCurrentControl) {
    fwc::__START();
    auto& amount = add("BETRAG");
    auto& other = add("ANDERES");
    bool ok = false;
    // Captures ok by reference, so the same check can fail first and pass later without being set
    // again.
    amount.VALIDBLOCK([&](fw::SLESTANDARD&) { return rt::Value(ok); });
    fwtest::activate(window);
    amount.setFocus();
    fwtest::type(amount.widget(), "~T");
    fwtest::settle();
    EXPECT_TRUE(amount.hasFocus()) << "the focus stays in the failing edit";
    // The owner learns of the failure in two ways: valid turns false, and currentControl names the
    // edit that failed. The next successful exit sets valid back to true.
    EXPECT_FALSE(window.valid);
    EXPECT_EQ(window.currentControl(), &amount);
    EXPECT_EQ(amount.background(), kFwctlslestandardFocus);

    ok = true;
    fwtest::type(amount.widget(), "~T");
    fwtest::settle();
    EXPECT_TRUE(other.hasFocus());
    EXPECT_TRUE(window.valid);
}

// The class name of a row decides which class is built. The kind alone would not ask for the
// commission program's edit.
constexpr gui::ControlRow kFwctlslestandardRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEBENUTZER",
     .x = 5,
     .y = 5,
     .width = 80,
     .height = 12,
     .className = "SLESTANDARD"},
};
constexpr gui::FormSpec kFwctlslestandardForm{
    .name = "DLGTEST", .width = 100, .height = 30, .controls = kFwctlslestandardRows};

TEST_F(CommissionSleTest, FormRowsOfTheClassBuildTheCommissionEdit) {
    fwc::__START();
    // Has to run before buildForm, which looks up the class name of the row. __START comes earlier
    // still, because the edit takes its font while it is built.
    fwc::registerCtlClasses();
    gui::Window dialog;
    gui::buildForm(dialog, kFwctlslestandardForm);
    auto* edit = dialog.control<fwc::SLESTANDARD>("SLEBENUTZER");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->font().family, gui::fontFamilyFor("Arial"));
}

}  // namespace
