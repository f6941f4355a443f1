// Forms built from rows: dialog units, id order and places, radio groups, registered classes.
#include "platform/gui/form.h"

#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/customcontrol.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/platform/gui/guitest.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

using gui::ControlKind;
namespace style = gui::style;

// Stands at namespace scope because kRows keeps its address in a constexpr array, which only an
// object of static storage allows. TXTNAME alone points to it; the other rows leave the font out,
// so NNAME can be tested as not bold.
constexpr gui::FontSpec kBold{.family = "MS Sans Serif", .pointSize = 8, .bold = true};

// Rows deliberately out of id order.
constexpr gui::ControlRow kRows[] = {
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 150,
     .y = 70,
     .width = 50,
     .height = 14,
     .style = style::DefaultButton},
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXTNAME",
     .text = "&Name:",
     .x = 7,
     .y = 9,
     .width = 40,
     .height = 8,
     .font = &kBold},
    {.id = 101,
     .kind = ControlKind::SingleLineEdit,
     .name = "NNAME",
     .text = "Meier",
     .x = 50,
     .y = 7,
     .width = 150,
     .height = 12,
     .tooltip = "Nachname",
     .picture = "!XXXXXXXXXXXXXXX"},
    {.id = 102,
     .kind = ControlKind::ComboBox,
     .name = "ANREDE",
     .x = 50,
     .y = 25,
     .width = 60,
     .height = 60,
     .style = style::Editable | style::Sorted},
    {.id = 103,
     .kind = ControlKind::CheckBox,
     .name = "WERBEMAIL",
     .text = "Werbung",
     .x = 120,
     .y = 25,
     .width = 80,
     .height = 10,
     .style = style::Disabled},
    {.id = 105,
     .kind = ControlKind::RadioButton,
     .name = "RADA",
     .text = "A",
     .x = 7,
     .y = 45,
     .width = 30,
     .height = 10},
    {.id = 106,
     .kind = ControlKind::RadioButton,
     .name = "RADB",
     .text = "B",
     .x = 40,
     .y = 45,
     .width = 30,
     .height = 10},
    {.id = 107,
     .kind = ControlKind::RadioButton,
     .name = "RADC",
     .text = "C",
     .x = 7,
     .y = 57,
     .width = 30,
     .height = 10,
     .style = style::Group},
    {.id = 108,
     .kind = ControlKind::SingleLineEdit,
     .name = "PW",
     .x = 50,
     .y = 70,
     .width = 60,
     .height = 12,
     .style = style::Password | style::Hidden,
     .maxLength = 8},
    {.id = 109,
     .kind = ControlKind::CustomControl,
     .name = "KALENDER",
     .x = 120,
     .y = 40,
     .width = 40,
     .height = 20,
     .className = "CALENDARCONTROL"},
};

// Leaves yFromBottom out, so y counts down from the top edge. A new row has to end within 210 by
// 90 units, since the drawing test wants every control inside the form: PSHOK, for one, ends at
// 150 + 50 = 200 across and 70 + 14 = 84 down.
constexpr gui::FormSpec kForm{.name = "DLGTEST",
                              .caption = "Test-Formular",
                              .width = 210,
                              .height = 90,
                              .font = {.family = "MS Sans Serif", .pointSize = 8},
                              .controls = kRows};

TEST(DialogUnits, ConvertFromTheFontsAverageCharacterSize) {
    // The real font is held only to a range, as its measures depend on the fonts installed; the
    // exact arithmetic is tested on a fixed size below.
    const gui::DialogUnits u = gui::DialogUnits::of(gui::Font{"MS Sans Serif", 8});
    EXPECT_GE(u.charWidth, 4);
    EXPECT_LE(u.charWidth, 8);
    EXPECT_GE(u.charHeight, 9);
    EXPECT_LE(u.charHeight, 16);
    // A unit across is a quarter of the character width, a unit down an eighth of the height, and
    // halves round away from zero. With 6 by 13, 7 units across are 10.5 and give 11, 4 down are
    // 6.5 and give 7, and -4 down give -7. Adding a half and cutting off would turn that last one
    // into -6.
    const gui::DialogUnits fixed{6, 13};
    struct Case {
        int dlu, x, y;
    } cases[] = {{0, 0, 0}, {4, 6, 7}, {8, 12, 13}, {7, 11, 11}, {-4, -6, -7}, {507, 761, 824}};
    for (const Case& c : cases) {
        EXPECT_EQ(fixed.x(c.dlu), c.x) << c.dlu;
        EXPECT_EQ(fixed.y(c.dlu), c.y) << c.dlu;
    }
    // Guards against a size that ignores the point size: both measures must grow with the font.
    const gui::DialogUnits larger = gui::DialogUnits::of(gui::Font{"MS Sans Serif", 14});
    EXPECT_GT(larger.charWidth, u.charWidth);
    EXPECT_GT(larger.charHeight, u.charHeight);
}

// A label of n lines needs n times eight units down, in every font the forms use; the text
// layout rounds a line's height up, so a unit from the font's rounded height comes out short.
TEST(DialogUnits, EightUnitsDownHoldALineOfText) {
    const gui::Font fonts[] = {{"MS Sans Serif", 8}, {"MS Sans Serif", 8, true},
                               {"MS Shell Dlg", 8},  {"MS Sans Serif", 12, true},
                               {"Arial", 18, true},  {"Courier New", 10}};
    for (const gui::Font& font : fonts) {
        const gui::DialogUnits u = gui::DialogUnits::of(font);
        const QFontMetrics fm(gui::detail::toQFont(font));
        // "X" reaches up and "g" reaches below the baseline, so each line takes its full height.
        // The loop adds one such line per round.
        QString text = QStringLiteral("Xg");
        for (int lines = 1; lines <= 4; ++lines, text += QStringLiteral("\nXg")) {
            // Without flags the text breaks only at its newlines, and the 1000 by 1000 rectangle
            // is far larger than four lines need, so the height measured is that of the text
            // alone.
            const int needed = fm.boundingRect(QRect(0, 0, 1000, 1000), 0, text).height();
            // Eight units come to exactly one charHeight, as (8 * 13 + 4) / 8 = 13, so rounding
            // cannot hide a height that is too small. Four lines would show a shortfall of even a
            // fraction of a pixel per line once it adds up to a whole one.
            EXPECT_LE(needed, u.y(8 * lines))
                << font.family << " " << font.pointSize << ", " << lines << " lines";
        }
    }
}

class FormTest : public ::testing::Test {
protected:
    gui::testing::RecordingWindow window;
    // Must stay declared after window: members are initialised in the order of their declaration,
    // and this initialiser already builds the form into the window. GoogleTest makes a new fixture
    // for each test, so a text or click from one test does not reach the next.
    gui::DialogUnits units = gui::buildForm(window, kForm);
};

TEST_F(FormTest, ControlsAreCreatedInIdOrderAtTheirConvertedPlaces) {
    std::vector<int> ids;
    for (gui::Control* c : window.controls()) ids.push_back(c->id());
    // The rows begin with 104, so this order can only come from sorting by id.
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));

    const gui::Size client = window.clientSize();
    EXPECT_EQ(client.width, units.x(210));
    EXPECT_EQ(client.height, units.y(90));
    EXPECT_EQ(window.caption(), "Test-Formular");
    for (const gui::ControlRow& row : kRows) {
        // The drop-down list's 60 units are its opened list; closed it is one line high.
        const int height = row.kind == ControlKind::ComboBox ? gui::kComboBoxHeight : row.height;
        // Worked out here by hand rather than through units.x and units.y, so that a wrong
        // conversion cannot confirm itself. Place and size are each rounded on their own. Adding 4
        // before dividing by 8 rounds to the nearest pixel, which holds because no row has a
        // negative value: at 6 by 13, x = 50 gives 604 / 8 = 75.
        const gui::Rect expected{
            (row.x * units.charWidth * 2 + 4) / 8, (row.y * units.charHeight + 4) / 8,
            (row.width * units.charWidth * 2 + 4) / 8, (height * units.charHeight + 4) / 8};
        EXPECT_EQ(window.control(row.id)->geometry(), expected) << row.name;
    }
    EXPECT_TRUE(window.events.empty()) << "building sends the window no events";
}

TEST_F(FormTest, RowsSetTextsFontsAndStyles) {
    EXPECT_EQ(window.control<gui::FixedText>("TXTNAME")->shownText(), "Name:");
    // A name from the tables shows its "&" as typed; the form's caption marks its access key.
    window.control("TXTNAME")->setText("Müller & Söhne");
    EXPECT_EQ(window.control<gui::FixedText>("TXTNAME")->shownText(), "Müller & Söhne");
    EXPECT_TRUE(window.control("TXTNAME")->font().bold);
    EXPECT_FALSE(window.control("NNAME")->font().bold);
    // The lower-case name finds NNAME too, so the lookup ignores case. The picture sets the length
    // of the text, and the five letters are filled up with blanks.
    EXPECT_EQ(window.control("nname")->text(), "Meier           ") << "fitted to its picture";
    EXPECT_EQ(window.control("NNAME")->toolTip(), "Nachname");
    EXPECT_TRUE(window.control<gui::ComboBox>("ANREDE")->isEditable());
    EXPECT_TRUE(window.control<gui::ComboBox>("ANREDE")->isSorted());
    EXPECT_FALSE(window.control("WERBEMAIL")->isEnabled());
    EXPECT_TRUE(window.control<gui::PushButton>("PSHOK")->isDefault());
    auto* pw = window.control<gui::SingleLineEdit>("PW");
    EXPECT_TRUE(pw->isPassword());
    EXPECT_FALSE(pw->isVisible());
    EXPECT_EQ(pw->maxLength(), 8);
    auto* custom = window.control<gui::CustomControl>("KALENDER");
    // Has to stop the test here, because the next line dereferences the pointer.
    ASSERT_NE(custom, nullptr);
    // No class of this name is registered in these tests, so the row yields the general custom
    // control, which reports the row's class name as its kind.
    EXPECT_EQ(custom->kindName(), "CALENDARCONTROL");
}

TEST_F(FormTest, ConsecutiveRadioButtonsFormAGroupUntilOneStartsANewOne) {
    auto* a = window.control<gui::RadioButton>("RADA");
    auto* b = window.control<gui::RadioButton>("RADB");
    auto* c = window.control<gui::RadioButton>("RADC");
    // The order matters: A is checked first so that B has something to clear, and C is checked
    // before B so that B's click would clear it if all three shared one group.
    a->click();
    c->click();
    b->click();
    EXPECT_FALSE(a->isChecked()) << "A and B exclude each other";
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(c->isChecked()) << "C starts a group of its own";
}

TEST_F(FormTest, ShownFormDrawsItsControlsInsideItself) {
    window.show();
    QApplication::processEvents();
    const QImage image = window.surface()->grab().toImage();
    // Equal sizes also mean that one image pixel is one form pixel, which the loops below rely on
    // when they read the image at the controls' coordinates.
    EXPECT_EQ(image.width(), window.clientSize().width);
    EXPECT_EQ(image.height(), window.clientSize().height);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 5) << "the form is not blank";

    const gui::Rect form{0, 0, window.clientSize().width, window.clientSize().height};
    for (gui::Control* c : window.controls()) {
        // Asked of hidden controls as well, so PW must lie inside the form although it is not
        // drawn.
        EXPECT_TRUE(form.contains(c->geometry())) << c->name();
        if (c->isVisible() && c->kind() != ControlKind::CustomControl) {
            EXPECT_TRUE(c->widget()->isVisible()) << c->name();
            // Something is drawn inside the control's rectangle.
            const gui::Rect r = c->geometry();
            // A rectangle of one single colour means that nothing was drawn there, so two colours
            // are the least a visible control must show.
            QSet<QRgb> inside;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) inside.insert(image.pixel(x, y));
            EXPECT_GT(inside.size(), 1) << c->name();
        }
    }
}

TEST(Form, YMeasuredFromTheBottomIsConvertedOnce) {
    // Static because the constexpr form below refers to these rows, and a constant may only hold
    // the address of an object with static storage.
    static constexpr gui::ControlRow rows[] = {
        {.id = 1,
         .kind = ControlKind::PushButton,
         .name = "UNTEN",
         .x = 10,
         .y = 0,
         .width = 40,
         .height = 10},
        {.id = 2,
         .kind = ControlKind::PushButton,
         .name = "OBEN",
         .x = 10,
         .y = 90,
         .width = 40,
         .height = 10},
    };
    static constexpr gui::FormSpec form{
        .width = 100, .height = 100, .yFromBottom = true, .controls = rows};
    gui::Window window;
    const gui::DialogUnits u = gui::buildForm(window, form);
    // The row is turned over in dialog units, 100 - 0 - 10 = 90, and only then converted. Turning
    // it over in pixels would round twice: with a character height of 13 the form is 163 high and
    // the button 16, which gives 147 instead of 146.
    EXPECT_EQ(window.control("UNTEN")->geometry().y, u.y(90)) << "lies on the bottom edge";
    EXPECT_EQ(window.control("OBEN")->geometry().y, 0) << "lies on the top edge";
}

TEST(Form, RowsNamingARegisteredClassGetIt) {
    // Adds nothing to a push button, so its type alone tells whether the registered factory made
    // the control.
    class Marked : public gui::PushButton {
    public:
        using gui::PushButton::PushButton;
    };
    // Has to come before buildForm, which looks the class up while it makes the controls. The name
    // is registered in capitals and the row writes "markedButton", so case must not count.
    gui::registerControlClass("MARKEDBUTTON", [](gui::Window& w, const gui::ControlRow& r) {
        return std::make_unique<Marked>(w, r.id, r.name);
    });
    static constexpr gui::ControlRow rows[] = {
        {.id = 1,
         .kind = ControlKind::PushButton,
         .name = "A",
         .width = 10,
         .height = 10,
         .className = "markedButton"},
        {.id = 2,
         .kind = ControlKind::PushButton,
         .name = "B",
         .width = 10,
         .height = 10,
         .className = "UNKNOWN"},
    };
    static constexpr gui::FormSpec form{.width = 50, .height = 20, .controls = rows};
    gui::Window window;
    gui::buildForm(window, form);
    EXPECT_NE(dynamic_cast<Marked*>(window.control("A")), nullptr);
    EXPECT_EQ(dynamic_cast<Marked*>(window.control("B")), nullptr);
    // Needed beside the cast above, which would also give null if B had not been created at all.
    EXPECT_NE(window.control<gui::PushButton>("B"), nullptr) << "falls back to its kind";
}

}  // namespace

// The box of a check box drawn with its text on the left stands at the right edge; the box
// still ticks as before.
TEST(Form, CheckBoxesCanShowTheirTextLeftOfTheBox) {
    // The two rows differ only in their place and in TextLeft, so a difference in where the box
    // stands comes from the style. The names ControlKind and style still work here, after the
    // unnamed namespace has closed, because its members stay visible in the rest of the file.
    static constexpr gui::ControlRow rows[] = {
        {.id = 1,
         .kind = ControlKind::CheckBox,
         .name = "LINKS",
         .text = "Unterversicherungsverzicht",
         .x = 5,
         .y = 5,
         .width = 120,
         .height = 10,
         .style = style::TextLeft},
        {.id = 2,
         .kind = ControlKind::CheckBox,
         .name = "RECHTS",
         .text = "Unterversicherungsverzicht",
         .x = 5,
         .y = 20,
         .width = 120,
         .height = 10},
    };
    static constexpr gui::FormSpec form{
        .name = "DLGCHECK", .width = 130, .height = 35, .controls = rows};
    gui::testing::RecordingWindow window;
    gui::buildForm(window, form);
    window.show();
    QApplication::processEvents();
    // Asks the widget's own Qt style where it puts the box instead of searching the pixels.
    // initFrom takes over the widget's rectangle and layout direction, on which that place
    // depends. The result counts from the widget's left edge, which is why it is compared with
    // half the control's width and not with its place on the form.
    const auto boxCentre = [&](const char* name) {
        auto* check = window.control<gui::CheckBox>(name);
        QStyleOptionButton option;
        option.initFrom(check->widget());
        option.text = check->widget()->property("text").toString();
        const QRect box = check->widget()->style()->subElementRect(QStyle::SE_CheckBoxIndicator,
                                                                   &option, check->widget());
        return box.center().x();
    };
    auto* left = window.control<gui::CheckBox>("LINKS");
    auto* right = window.control<gui::CheckBox>("RECHTS");
    EXPECT_TRUE(left->textLeft());
    EXPECT_FALSE(right->textLeft());
    EXPECT_GT(boxCentre("LINKS"), left->geometry().width / 2) << "the box at the right edge";
    EXPECT_LT(boxCentre("RECHTS"), right->geometry().width / 2);
    EXPECT_EQ(left->text(), "Unterversicherungsverzicht");
    left->click();
    EXPECT_TRUE(left->isChecked());
}
