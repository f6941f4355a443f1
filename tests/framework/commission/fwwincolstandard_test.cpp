// The commission build's column helpers: cell colours by the first letter, and the in-place
// edit of a cell.

#include "framework/commission/fwwincolstandard.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include "framework/slestandard.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/singlelineedit.h"

namespace {

// Checks the two column helpers: DRAWCELL picks a cell's background and text colour from its text
// and an owner's brushes, and GETEDITOBJECT makes the edit that lies over a cell. Brushes is the
// owner passed to DRAWCELL, and its two colours differ so that a result shows which brush was
// taken. The edit test works under the shared edit look, which it saves first and puts back at the
// end.
class Brushes : public fwc::CellBrushOwner {
public:
    gui::Color BRUSHGREEN() const override { return {0, 200, 0}; }
    gui::Color BRUSHWHITE() const override { return {250, 250, 250}; }
};

TEST(fwwinCOLSTANDARD, DrawcellColoursByTheFirstLetter) {
    const Brushes window;
    struct Case {
        const char* text;
        bool green;
    };
    // Only the first letter counts, so Dora fares like D. C and D stay white, while Eigen, Z and
    // the small a turn green; a digit or an empty text is white too.
    const Case cases[] = {{"Eigen", true}, {"Z", true},  {"a", true}, {"D", false},
                          {"Dora", false}, {"C", false}, {"", false}, {"1", false}};
    for (const Case& c : cases) {
        const fwc::CellLook look = fwc::DRAWCELL(c.text, window);
        EXPECT_EQ(look.background, c.green ? window.BRUSHGREEN() : window.BRUSHWHITE()) << c.text;
        EXPECT_EQ(look.text, c.green ? fwc::predefinedColor(4) : (gui::Color{1, 1, 1})) << c.text;
    }
    EXPECT_EQ(fwc::predefinedColor(7), gui::colors::white);
    EXPECT_EQ(fwc::predefinedColor(99), gui::colors::black);
}

TEST(fwwinCOLSTANDARD, GeteditobjectMakesAFramelessOverwritingEdit) {
    const fw::EditLook previous = fw::editLook();
    fw::setEditLook({gui::Font{"Arial", 9}, std::nullopt, std::nullopt});
    gui::DialogWindow dialog(nullptr, false);
    auto edit = fwc::GETEDITOBJECT(dialog, 900, {10, 20, 80, 18}, "Meier   ",
                                   dbf::FieldSpec{"NAME", 'C', 10, 0});
    // The value comes in with three trailing blanks, and the edit must show it without them.
    EXPECT_EQ(edit->text(), "Meier");
    EXPECT_TRUE(edit->overwrite());
    EXPECT_EQ(edit->geometry(), (gui::Rect{10, 20, 80, 18}));
    EXPECT_EQ(edit->font().pointSize, 9);
    // The frame can be asked only of the Qt widget, and the assertion ends the test before a null
    // pointer would be used.
    ASSERT_NE(qobject_cast<QLineEdit*>(edit->widget()), nullptr);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(edit->widget())->hasFrame());
    fw::setEditLook(previous);
}

}  // namespace
